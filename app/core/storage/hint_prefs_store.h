#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// One-time hint flags; failures are absorbed.
class HintPrefsStore {
public:
    virtual ~HintPrefsStore() = default;
    virtual QCoro::Task<bool> isDismissed(QString hintId) = 0;
    virtual QCoro::Task<> dismiss(QString hintId) = 0;
};
