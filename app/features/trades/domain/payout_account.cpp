/*
 * Converts payout accounts, banks and wallet providers between JSON and typed values, and checks
 * what a user types for them. Reading is lenient, with a default for an unknown account type,
 * while the functions in PayoutAccountRules are strict and return nothing for input they refuse.
 * When they accept, they return the normalised text, and that is the value to keep rather than the
 * raw input.
 */
#include "app/features/trades/domain/payout_account.h"

#include <QRegularExpression>

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"

using R = ContractRead;

QString payoutAccountTypeWire(PayoutAccountType type) {
    switch (type) {
    case PayoutAccountType::mobileWallet: return QStringLiteral("MOBILE_WALLET");
    case PayoutAccountType::bankAccount: return QStringLiteral("BANK_ACCOUNT");
    case PayoutAccountType::instapay: return QStringLiteral("INSTAPAY");
    case PayoutAccountType::corvelWallet: break;
    }
    return QStringLiteral("CORVEL_WALLET");
}

// Compares against payoutAccountTypeWire(), so each wire text is written only once. A new type
// must be added to this list too, because text that matches none is read as corvelWallet.
PayoutAccountType payoutAccountTypeFromWire(const QString& text) {
    for (PayoutAccountType t : {PayoutAccountType::corvelWallet, PayoutAccountType::mobileWallet,
                                PayoutAccountType::bankAccount, PayoutAccountType::instapay})
        if (payoutAccountTypeWire(t) == text) return t;
    return PayoutAccountType::corvelWallet;
}

PayoutAccount PayoutAccount::fromJson(const json::Object& j) {
    PayoutAccount a;
    a.type = payoutAccountTypeFromWire(R::str(j, u"type"));
    a.provider = R::strOrNull(j, u"provider");
    a.mobileNumber = R::strOrNull(j, u"mobile_number");
    a.iban = R::strOrNull(j, u"iban");
    a.bankCode = R::strOrNull(j, u"bank_code");
    a.bankName = R::strOrNull(j, u"bank_name");
    a.instapayAddress = R::strOrNull(j, u"instapay_address");
    a.accountName = R::strOrNull(j, u"account_name");
    const json::Value& v = j.value(u"is_verified");
    // Only a JSON true counts as verified. A missing value, the text "true" or the number 1 leaves
    // the account unverified.
    a.isVerified = v.isBool() && v.toBool();
    return a;
}

// Writes only the fields that belong to the account's type, so leftovers from another type are not
// sent. An absent value goes out as an empty string, keeping the key present. The bank name and
// the verified flag are read but not written.
json::Object PayoutAccount::toJson() const {
    const auto s = [](const std::optional<QString>& v) { return v.value_or(QString()); };
    json::Object o{{QStringLiteral("type"), payoutAccountTypeWire(type)}};
    switch (type) {
    case PayoutAccountType::mobileWallet:
        o.insert(QStringLiteral("provider"), s(provider));
        o.insert(QStringLiteral("mobile_number"), s(mobileNumber));
        o.insert(QStringLiteral("account_name"), s(accountName));
        break;
    case PayoutAccountType::bankAccount:
        o.insert(QStringLiteral("iban"), s(iban));
        o.insert(QStringLiteral("bank_code"), s(bankCode));
        o.insert(QStringLiteral("account_name"), s(accountName));
        break;
    case PayoutAccountType::instapay:
        o.insert(QStringLiteral("instapay_address"), s(instapayAddress));
        o.insert(QStringLiteral("account_name"), s(accountName));
        break;
    case PayoutAccountType::corvelWallet: break;
    }
    return o;
}

std::optional<QString> PayoutAccount::maskedReference() const {
    std::optional<QString> ref;
    switch (type) {
    case PayoutAccountType::corvelWallet: return std::nullopt;
    case PayoutAccountType::mobileWallet: ref = mobileNumber; break;
    case PayoutAccountType::bankAccount: ref = iban; break;
    case PayoutAccountType::instapay: ref = instapayAddress; break;
    }
    if (!ref || ref->isEmpty()) return std::nullopt;
    // An InstaPay address with "@" is shown whole, as its last four characters would say little
    // about it. One without "@" is shortened like a number.
    if (type == PayoutAccountType::instapay && ref->contains(QLatin1Char('@'))) return ref;
    // With four characters or fewer, the tail would be the entire reference, so only the dots are
    // shown.
    if (ref->size() <= 4) return QStringLiteral("••••");
    return QStringLiteral("•••• ") + ref->right(4);
}

PayoutBank PayoutBank::fromJson(const json::Object& j) { return {R::str(j, u"code"), R::str(j, u"name_ar"), R::str(j, u"name_en")}; }

QString PayoutBank::localizedName() const {
    const bool en = RuntimeLocalizations::isEnglish();
    // Tries the name in the current language, then the other one, and skips names made of spaces.
    // The code is the last resort.
    for (const QString& n : {en ? nameEn : nameAr, en ? nameAr : nameEn})
        if (!n.trimmed().isEmpty()) return n;
    return code;
}

PayoutWalletProvider PayoutWalletProvider::fromJson(const json::Object& j) {
    return {R::str(j, u"code"), R::str(j, u"name_ar"), R::str(j, u"name_en")};
}

// Unlike PayoutBank, this does not turn to the other language's name. A blank name leads to the
// built-in labels, and a code not listed there is returned as it is.
QString PayoutWalletProvider::localizedName() const {
    const QString own = RuntimeLocalizations::isEnglish() ? nameEn : nameAr;
    if (!own.trimmed().isEmpty()) return own;
    static const struct {
        const char* code;
        const char* en;
        const char* ar;
    } labels[] = {
        {"VODAFONE_CASH", "Vodafone Cash", "فودافون كاش"},
        {"ETISALAT_CASH", "e& cash", "اتصالات كاش"},
        {"ORANGE_CASH", "Orange Cash", "أورنج كاش"},
        {"WE_PAY", "WE Pay", "وي باي"},
    };
    for (const auto& l : labels)
        if (code == QLatin1String(l.code)) return tr2(QString::fromUtf8(l.ar), QString::fromUtf8(l.en));
    return code;
}

namespace PayoutAccountRules {

// Maps Arabic-Indic and Persian digits to ASCII by their distance from zero: U+0663 is 3 above
// U+0660 and becomes "3". The patterns below accept only 0 to 9, so this has to run before them.
QString asciiDigits(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669) out += QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9) out += QChar(u'0' + (u - 0x06F0));
        else out += c;  // surrogate halves are copied as they are
    }
    return out;
}

std::optional<QString> egIban(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression shape(QStringLiteral("^EG[0-9]{27}$"));
    QString n = asciiDigits(text);
    n.remove(spaces);
    n = n.toUpper();
    // Fixes the length at 29 characters and leaves E and G as the only letters, which the
    // arithmetic below relies on.
    if (!shape.match(n).hasMatch()) return std::nullopt;
    // The standard IBAN check: the first four characters move to the end, letters count as numbers
    // from A = 10, and the whole number modulo 97 must be 1.
    const QString moved = n.mid(4) + n.left(4);
    int remainder = 0;
    for (QChar c : moved) {
        if (c.isDigit()) {
            remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
        } else {
            const int value = c.unicode() - u'A' + 10;
            // A letter stands for two digits, E for 14 and G for 16, hence the factor 100 instead
            // of 10. Reducing at each character keeps the value small, where the full number would
            // overflow an int.
            remainder = (remainder * 100 + value) % 97;
        }
    }
    if (remainder != 1) return std::nullopt;
    return n;
}

std::optional<QString> egMobile(const QString& text) {
    static const QRegularExpression noise(QStringLiteral("[\\s\\-().]"));
    static const QRegularExpression shape(QStringLiteral("^01[0125][0-9]{8}$"));
    QString n = asciiDigits(text);
    n.remove(noise);
    if (n.startsWith(QLatin1Char('+'))) n.remove(0, 1);
    // Brings the country prefix to the local form: "+20 10 1234 5678" loses its spaces and plus,
    // then "20" gives way to "0", leaving 01012345678. The length test limits this to complete
    // numbers.
    if (n.startsWith(QStringLiteral("0020"))) n = QStringLiteral("0") + n.mid(4);
    else if (n.startsWith(QStringLiteral("20")) && n.size() == 12) n = QStringLiteral("0") + n.mid(2);
    if (!shape.match(n).hasMatch()) return std::nullopt;
    return n;
}

std::optional<QString> name(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    QString n = text;
    n.replace(runs, QStringLiteral(" "));
    n = n.trimmed();
    // Measured after runs of spaces are joined and the ends trimmed, in UTF-16 units, so a letter
    // outside the basic plane counts as two.
    if (n.size() < 2 || n.size() > 100) return std::nullopt;
    // At least one letter is required, so a name of digits or punctuation alone is refused.
    for (QChar c : n)
        if (c.isLetter()) return n;
    // Letters outside the basic plane come as surrogate pairs.
    for (qsizetype i = 0; i + 1 < n.size(); ++i)
        if (n[i].isHighSurrogate() && QChar::isLetter(QChar::surrogateToUcs4(n[i], n[i + 1]))) return n;
    return std::nullopt;
}

}  // namespace PayoutAccountRules
