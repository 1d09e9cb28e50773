#include "app/features/auth/data/auth_error_mapper.h"

#include <QHash>

#include "app/core/network/reply_envelope.h"

namespace {

const QString kNetwork = QStringLiteral("network_error");
const QString kUnknown = QStringLiteral("unknown_error");

QString byCode(const HttpFailure& f, const QHash<QString, QString>& table) {
    if (AuthErrorMapper::isNetwork(f)) return kNetwork;
    const std::optional<QString> code = envelope::refusalCode(f.response()->body);
    if (code) {
        auto it = table.constFind(*code);
        if (it != table.cend()) return *it;
    }
    return f.status() == 0 ? kNetwork : kUnknown;
}

QString byStatus(const HttpFailure& f, std::initializer_list<int> statuses) {
    if (AuthErrorMapper::isNetwork(f)) return kNetwork;
    for (int s : statuses)
        if (f.status() == s) return QStringLiteral("session_expired");
    return f.status() == 0 ? kNetwork : kUnknown;
}

}  // namespace

bool AuthErrorMapper::isNetwork(const HttpFailure& f) {
    if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError) return true;
    if (!f.response()) return true;
    return f.status() >= 500;
}

QString AuthErrorMapper::forSendOtp(const HttpFailure& f) {
    return byCode(f, {{QStringLiteral("OTP_RATE_LIMITED"), QStringLiteral("rate_limited")},
                      {QStringLiteral("VALIDATION_ERROR"), QStringLiteral("invalid_phone")}});
}

QString AuthErrorMapper::forVerifyOtp(const HttpFailure& f) {
    return byCode(f, {{QStringLiteral("OTP_INVALID_OR_EXPIRED"), QStringLiteral("invalid_otp")},
                      {QStringLiteral("OTP_RATE_LIMITED"), QStringLiteral("rate_limited")},
                      {QStringLiteral("ACCOUNT_FROZEN"), QStringLiteral("account_frozen")},
                      {QStringLiteral("VALIDATION_ERROR"), QStringLiteral("invalid_otp")}});
}

QString AuthErrorMapper::forLoginPin(const HttpFailure& f) {
    return byCode(f, {{QStringLiteral("PIN_INCORRECT"), QStringLiteral("pin_incorrect")},
                      {QStringLiteral("LOCKED"), QStringLiteral("pin_locked")},
                      {QStringLiteral("LOGIN_CHALLENGE_INVALID"), QStringLiteral("login_expired")},
                      {QStringLiteral("ACCOUNT_FROZEN"), QStringLiteral("account_frozen")},
                      {QStringLiteral("VALIDATION_ERROR"), QStringLiteral("pin_incorrect")}});
}

QString AuthErrorMapper::forMe(const HttpFailure& f) { return byStatus(f, {401, 404}); }
QString AuthErrorMapper::forRefresh(const HttpFailure& f) { return byStatus(f, {401}); }
