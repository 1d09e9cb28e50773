#pragma once

#include <QString>

#include "app/core/network/http_types.h"

// Turns the client's failures of the sign-in calls into client codes.
class AuthErrorMapper {
public:
    static QString forSendOtp(const HttpFailure& failure);
    static QString forVerifyOtp(const HttpFailure& failure);
    static QString forLoginPin(const HttpFailure& failure);
    static QString forMe(const HttpFailure& failure);
    static QString forRefresh(const HttpFailure& failure);

    // A time-out, a connection error, no reply, or a 5xx.
    static bool isNetwork(const HttpFailure& failure);
};
