#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// A "dev" money exit asks as the shared client asks before its HTTP call: the process's
// money-exit authorizer (the PIN sheet in the running program). False when the user did not
// authorize; the sample then refuses as the server would, with kSampleMoneyExitCancelled.
// With no authorizer installed (a test driving the samples alone) nothing is asked.
QCoro::Task<bool> sampleMoneyExitAuthorized(QString action, QString targetId);

inline constexpr const char* kSampleMoneyExitCancelled = "ACTION_AUTHORIZATION_CANCELLED";
