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
    // `quietFirst`: the page the window starts on shows only its ground until the restore has
    // taken `kQuietMs` (or failed), so a restore that ends at once (nothing stored, or a stored
    // session's home) opens its page without the splash flashing by, and the start's first
    // frame lays out and draws no text, mark or spinner.
    enum Start { showAtOnce, quietFirst };
    static constexpr int kQuietMs = 300;
    explicit SplashScreen(QWidget* parent = nullptr, Start start = showAtOnce);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void attach(class di::ProviderContainer& container);
    void apply(const AuthState& state);
    void retranslate();
    void reveal();

    di::ProviderContainer* container_ = nullptr;
    QWidget* content_;
    QVBoxLayout* column_;
    QWidget* mark_ = nullptr;
    AppText* title_;
    AppText* slogan_;
    AppText* failure_;
    GoldCtaButton* retry_;
    AuthSpinner* spinner_;
    AuthStatus status_ = AuthStatus::restoring;
};
