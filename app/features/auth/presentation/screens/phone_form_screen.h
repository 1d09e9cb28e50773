/*
 * Declares the shared phone form and two thin subclasses that fix its mode. All behaviour lives in
 * the base class, so a change there affects both pages.
 */
#pragma once

#include <QWidget>

#include <optional>

#include "app/features/auth/domain/auth_state.h"

class AppText;
class AppTextField;
class AuthLinkButton;
class CountrySelector;
class GoldCtaButton;
class PhoneField;
namespace di {
class ProviderContainer;
}

// The sign-in and sign-up forms: country, phone number (and the full name for sign-up),
// checked here before the controller requests the code.
class PhoneFormScreen : public QWidget {
    Q_OBJECT
public:
    // The trailing underscore is needed because register is a reserved word in C++.
    enum class Mode { login, register_ };

    explicit PhoneFormScreen(Mode mode, QWidget* parent = nullptr);

    void submit();
    void selectCountry(CountryCode country);
    CountryCode country() const { return country_; }

private:
    void attach(di::ProviderContainer& container);
    void apply(const AuthState& state);
    void retranslate();
    void refreshError();
    void go(const QString& location);

    // Set once by the constructor and never changed afterwards, which is what lets code rely on it
    // to know whether name_ exists.
    Mode mode_;
    di::ProviderContainer* container_ = nullptr;
    AuthState state_;
    // Starts as eg; only selectCountry changes it.
    CountryCode country_ = CountryCode::eg;
    // The key of a problem found by submit's own checks. While set, it is shown in place of
    // state_.errorKey.
    std::optional<QString> localError_;

    AppText* title_;
    AppText* subtitle_;
    AppText* countryCaption_;
    CountrySelector* countries_;
    AppText* phoneCaption_;
    PhoneField* phone_;
    // Null in login mode, as is name_; both are created only for sign-up.
    AppText* nameCaption_ = nullptr;
    AppTextField* name_ = nullptr;
    AppText* error_;
    GoldCtaButton* submit_;
    AppText* otherPrompt_;
    AuthLinkButton* otherLink_;
};

// Gives the login form a constructor that takes only a parent.
class LoginScreen : public PhoneFormScreen {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr) : PhoneFormScreen(Mode::login, parent) {}
};

class RegisterScreen : public PhoneFormScreen {
    Q_OBJECT
public:
    explicit RegisterScreen(QWidget* parent = nullptr) : PhoneFormScreen(Mode::register_, parent) {}
};
