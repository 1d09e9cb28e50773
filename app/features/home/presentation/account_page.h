#pragma once

#include <QWidget>

#include "app/core/di/provider_scope.h"

// The least account page: the user's name, the account settings this build has (language,
// notification preferences, complaints, fees, region status, feedback, terms) and sign-out.
class AccountPage : public QWidget {
    Q_OBJECT
public:
    explicit AccountPage(di::ProviderContainer& c, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
