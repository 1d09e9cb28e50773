/*
 * Supplies the defaults in force until a module overrides these providers: a session still being
 * restored, with an empty user id and phone.
 */
#include "app/core/session/sign_in_status.h"

const di::Provider<AuthStatus> signInStatusProvider{"signInStatusProvider",
                                                           [](di::Ref&) { return AuthStatus::restoring; }};

const di::Provider<QString> signedInUserIdProvider{"signedInUserIdProvider", [](di::Ref&) { return QString(); }};

const di::Provider<QString> signedInPhoneProvider{"signedInPhoneProvider", [](di::Ref&) { return QString(); }};
