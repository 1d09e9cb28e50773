#pragma once

#include <QWidget>

class AppText;
class GoldCtaButton;
class OutlinedAuthButton;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// The welcome page of a signed-out user: the window's mark, title and tagline, Sign in and
// Create a new account, and the language toggle.
class AuthEntryScreen : public QWidget {
    Q_OBJECT
public:
    explicit AuthEntryScreen(QWidget* parent = nullptr);

private:
    void attach(di::ProviderContainer& container);
    void retranslate();

    di::ProviderContainer* container_ = nullptr;
    QVBoxLayout* column_;
    AppText* title_;
    AppText* tagline_;
    QWidget* dealNote_ = nullptr;
    AppText* dealText_ = nullptr;
    GoldCtaButton* signIn_;
    OutlinedAuthButton* create_;
};

// The tagline under the welcome title for a window and brand.
QString authEntryTagline(int window, int brand);
