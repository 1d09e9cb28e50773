#pragma once

#include <QString>

#include <optional>
#include <vector>

// Every account number a "dev" page shows for someone other than the signed-in person, with the
// name it is shown under: whatever takes an account number in "dev" (a quote, a lookup) answers
// for each of them, so a number copied from one page is known on every other.

struct SampleAccount {
    QString number;
    QString nameAr;  // empty where the samples show the number alone
    QString nameEn;
};

const std::vector<SampleAccount>& sampleAccounts();
// The sample account with this number; the signed-in person's own number is not among them.
std::optional<SampleAccount> sampleAccount(const QString& number);
// A sample account's name in the language shown now, whichever language it was written in;
// any other name (one a person typed) as it is.
QString sampleAccountNameShown(const QString& name);
// The sample account that goes by this name in either language.
std::optional<SampleAccount> sampleAccountNamed(const QString& name);
