#pragma once

#include <QWidget>

#include "app/features/auth/domain/auth_state.h"

class AppText;
class AuthSpinner;
class GoldCtaButton;
class WindowBrandMark;
class QVBoxLayout;

// Stands while the stored session is restored; offers Retry when the backend was out of reach.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void attach(class di::ProviderContainer& container);
    void apply(const AuthState& state);
    void retranslate();

    di::ProviderContainer* container_ = nullptr;
    QVBoxLayout* column_;
    QWidget* mark_ = nullptr;
    AppText* title_;
    AppText* slogan_;
    AppText* failure_;
    GoldCtaButton* retry_;
    AuthSpinner* spinner_;
    AuthStatus status_ = AuthStatus::restoring;
};
