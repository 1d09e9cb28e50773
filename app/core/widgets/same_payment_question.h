#pragma once

#include <QWidget>

#include <memory>

class MoneyIntents;

// Installs the session's same-payment question: a dialog over `window` with the question's words,
// "Yes, the same one" (the kept key goes) and "No, a new one"; closing it sends nothing.
void installSamePaymentQuestion(const std::shared_ptr<MoneyIntents>& intents, QWidget* window);

class QDateTime;

// The new-payment question in a page's own words (`MoneyWrite::setNewPaymentWords`): `earlier`
// names the attempt that can no longer be checked as the user knows it ("An earlier promotion of
// «Summer sale» for EGP 50.00"), `again` asks for the new one ("Start a new promotion?"); both
// already in the shown language. The time of the earlier attempt goes between them.
QString newPaymentWordsOf(const QString& earlier, const QDateTime& at, const QString& again);
// The same for a step named by `earlier` ("An earlier top-up of the company wallet"): the amount
// `minor` follows it when it names one ("… of EGP 50.00"), then `again` ("Top it up again?").
QString newPaymentStepWords(const QString& earlier, const QString& minor, const QDateTime& at, const QString& again);
// An intent's amount (minor units) as the questions say it ("EGP 50.00"); empty when it names none.
QString newPaymentMoneyText(const QString& minor);
// A name the user gave, quoted for the question («Summer sale»); empty when there is none.
QString newPaymentQuoted(const QString& name);
