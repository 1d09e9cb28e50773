#pragma once

#include <QWidget>

#include "app/features/auth/domain/auth_state.h"

class AppText;
class AuthLinkButton;
class DigitsLineEdit;
class GoldCtaButton;
namespace di {
class ProviderContainer;
}

// Asks for the six-digit PIN when the code was accepted on a phone the backend does not know.
class LoginPinScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginPinScreen(QWidget* parent = nullptr);

    void submit();
    void showForgot();
    void cancel();

private:
    void attach(di::ProviderContainer& container);
    void apply(const AuthState& state);
    void retranslate();
    void refreshButton();

    di::ProviderContainer* container_ = nullptr;
    AuthState state_;
    AppText* heading_;
    AppText* body_;
    DigitsLineEdit* field_;
    AppText* error_;
    GoldCtaButton* submit_;
    AuthLinkButton* forgot_;
    AuthLinkButton* cancel_;
};
