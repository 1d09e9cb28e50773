#pragma once

// The company workspace's texts shared by its screens: the error table, legal forms, paper
// types and the picture rules of a paper photo.

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

// The company workspace's message for a failure code, tried in its order; any other code
// gives the server's own text when one was learned, else the generic text.
QString companySetupErrorText(const QString& code);
// The code of a company failure, "" for anything else.
QString companyErrorCodeOf(std::exception_ptr error);

inline const std::vector<QString>& companyLegalForms() {
    static const std::vector<QString> forms{QStringLiteral("LLC"), QStringLiteral("JSC"), QStringLiteral("SOLE"),
                                            QStringLiteral("BRANCH"), QStringLiteral("NGO")};
    return forms;
}
QString companyLegalFormLabel(const QString& form);

inline const std::vector<QString>& companyPaperTypes() {
    static const std::vector<QString> types{QStringLiteral("COMMERCIAL_REGISTER"), QStringLiteral("TAX_CARD"),
                                            QStringLiteral("SIGNATORY_PROOF"), QStringLiteral("OTHER")};
    return types;
}
QString companyPaperLabel(const QString& type);

inline constexpr qint64 kCompanyPaperMaxBytes = 8 * 1024 * 1024;

// A paper photo ready to send: its bytes and the type they truly are.
struct CompanyPaperPhoto {
    QByteArray bytes;
    QString contentType;
};
// The type by the file's name (after the last "\" or "/", lower case): PNG, WEBP, else JPEG.
QString companyPaperContentType(const QString& path);

// A role's text by its wire value; a value outside the table as it is, none as "—".
QString companyRoleLabel(const std::optional<QString>& wire);

struct CompanyDeal;

// A supplier deal's state text, tested in order; statuses compare exactly, any other
// status is shown as it is.
QString companyDealStatusLabel(const CompanyDeal& deal);

// A typed deal amount in minor units: trimmed, every "," dropped, then a plain decimal
// (optional sign, digits, optional "." and digits; no exponent), times 100 rounded to the
// nearest unit with halves away from zero. Nothing when the text is not such a number.
std::optional<long long> companyDealAmountMinor(const QString& typed);

// What a typed amount that cannot be read is told.
QString companyUnreadableAmountText();

// The smallest deal, and the bounds of one top-up, in minor units, and what an amount
// outside them is told (the amount written as every money figure is).
inline constexpr long long kCompanyDealMinMinor = 5000;
inline constexpr long long kCompanyTopupMinMinor = 100;
inline constexpr long long kCompanyTopupMaxMinor = 10'000'000;
QString companyDealBelowMinimumText();
QString companyTopupBelowMinimumText();
QString companyTopupAboveMaximumText();

// Whether the supplier field holds a phone number (after trimming and dropping spaces):
// an Egyptian mobile number, with or without its "0" and "+", or anything after "+20".
bool companyDealSupplierIsPhone(const QString& supplier);
