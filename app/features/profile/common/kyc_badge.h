#pragma once

#include <QWidget>

#include "app/features/auth/domain/auth_user.h"

class StatePill;

// The identity-check pill of an account, labelled as one element for assistive technology.
class KycBadge : public QWidget {
    Q_OBJECT
public:
    explicit KycBadge(KycStatus status, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QColor color() const;

    static QString textFor(KycStatus status);

private:
    QString text_;
    StatePill* pill_;
};
