/*
 * Turns an account lookup's reply into a PublicAccount and supplies the sentences shown for failed
 * lookups. Each optional text passes a type check and then a trim that makes blank text absent, so
 * a text stored by a reading is not blank. The account number is required, and a text of the wrong
 * type ends the reading with PublicAccountFormatError, while the account type and the verified
 * flag fall back quietly. Failure codes become sentences in the current language through tr2.
 */
#include "app/features/profile/reputation/domain/public_account.h"

#include "app/core/l10n/runtime_localizations.h"

namespace {

// Text or absent; any other value fails the reading.
std::optional<QString> lookupTextOrFail(const json::Object& data, QStringView key) {
    const json::Value& v = data.value(key);
    if (v.isNull()) return std::nullopt;
    // A number under display_name, say, throws here and no part of the account is returned.
    if (!v.isString()) throw PublicAccountFormatError("PublicAccount.fromLookupJson: bad \"" + key.toString().toStdString() + "\"");
    return v.toString();
}

// Blank counts as absent: "  " gives nullopt and " Shop " gives "Shop".
std::optional<QString> lookupClean(const std::optional<QString>& t) {
    if (!t) return std::nullopt;
    const QString s = t->trimmed();
    if (s.isEmpty()) return std::nullopt;
    return s;
}

QString lookupShow(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }

}  // namespace

PublicAccount PublicAccount::fromLookupJson(const json::Object& data) {
    const json::Value& id = data.value(u"public_account_id");
    if (!id.isString() || id.toString().trimmed().isEmpty())
        throw PublicAccountFormatError("PublicAccount.fromLookupJson: missing \"public_account_id\"");
    PublicAccount a;
    a.publicAccountId = id.toString().trimmed();
    a.displayName = lookupClean(lookupTextOrFail(data, u"display_name"));
    a.avatarUrl = lookupClean(lookupTextOrFail(data, u"avatar_url"));
    // Without a country both fields stay empty; " sa " is stored as "SA", and fromIso is given
    // that upper-case form.
    if (auto country = lookupClean(lookupTextOrFail(data, u"country"))) {
        a.countryIso = country->toUpper();
        a.countryCode = CountryCode::fromIso(*a.countryIso);
    }
    const json::Value& type = data.value(u"account_type");
    // Unlike the texts above, a value of another type is ignored here and accountType stays
    // absent.
    if (type.isString() && !type.toString().trimmed().isEmpty()) a.accountType = type.toString().trimmed().toUpper();
    // Only a JSON true verifies the account; the text "true" or the number 1 leaves it unverified.
    a.isVerified = data.value(u"is_verified").isBool() && data.value(u"is_verified").toBool();
    return a;
}

QString PublicAccount::toString() const {
    return QStringLiteral("PublicAccount(publicAccountId: ") + publicAccountId +
           QStringLiteral(", displayName: ") + lookupShow(displayName) + QStringLiteral(", avatarUrl: ") + lookupShow(avatarUrl) +
           QStringLiteral(", countryCode: ") + (countryCode ? countryCode->iso() : QStringLiteral("null")) +
           QStringLiteral(", countryIso: ") + lookupShow(countryIso) + QStringLiteral(", accountType: ") + lookupShow(accountType) +
           QStringLiteral(", isVerified: ") + (isVerified ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

// code_ must be initialised before what_, since toString reads it; the class declares them in that
// order.
AccountLookupException::AccountLookupException(QString code) : code_(std::move(code)), what_(toString().toStdString()) {}

QString accountLookupErrorText(const QString& code) {
    if (code == u"lookup_not_found") return tr2(QStringLiteral("لا يوجد حساب بهذا الرقم."), QStringLiteral("No account matches this number."));
    if (code == u"lookup_rate_limited")
        return tr2(QStringLiteral("محاولات كثيرة. انتظر لحظة ثم حاول مجدداً."), QStringLiteral("Too many searches. Wait a moment and try again."));
    if (code == u"lookup_network_error")
        return tr2(QStringLiteral("تعذّر الاتصال. تحقّق من الإنترنت وحاول مجدداً."),
                   QStringLiteral("Connection failed. Check your internet and try again."));
    if (code == u"lookup_invalid")
        return tr2(QStringLiteral("أدخل رقم حساب صحيحاً، مثل KX-XXXXXX."), QStringLiteral("Enter a valid account number, like KX-XXXXXX."));
    // Covers "lookup_unavailable", the default code of AccountLookupState::error, as well as
    // unknown codes.
    return tr2(QStringLiteral("تعذّر إتمام البحث. حاول مرة أخرى."), QStringLiteral("Couldn't complete the search. Please try again."));
}

QString publicAccountShownName(const std::optional<QString>& displayName) {
    const QString n = displayName.value_or(QString()).trimmed();
    if (!n.isEmpty()) return n;
    return tr2(QStringLiteral("من فرسان CorvelPay"), QStringLiteral("A Knight of Corvel Pay"));
}
