/*
 * Declares the code entry page, which joins the controller's AuthState with a few values of its
 * own: a local error, an edit flag and the resend countdown.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "app/features/auth/domain/auth_state.h"

class AppText;
class AuthLinkButton;
class DigitsLineEdit;
class GoldCtaButton;
class QLabel;
class QTimer;
namespace di {
class ProviderContainer;
}

// Takes the six-digit one-time code; Resend with a 30 s countdown; back to change the number.
class OtpScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResendSeconds = 30;

    explicit OtpScreen(QWidget* parent = nullptr);

    // Above 0 while the resend link is replaced by the countdown text; 0 before the first resend
    // and after the last tick.
    int countdown() const { return countdown_; }
    bool resendInProgress() const { return resending_; }

    void verify();
    void fillDevCode();
    void resend();
    void changeNumber();

private:
    void attach(di::ProviderContainer& container);
    void apply(const AuthState& state);
    void retranslate();
    void refreshError();
    void refreshButtons();
    void tick();
    // Takes a QPointer in place of this, so the task can outlive the page.
    static QCoro::Task<> resendTask(QPointer<OtpScreen> self, di::ProviderContainer* container, CountryCode country,
                                    QString phone);

    // Null until attach runs; verify, resend and changeNumber return early while it is.
    di::ProviderContainer* container_ = nullptr;
    AuthState state_;
    // An error key found by the page itself, such as for an empty code. It takes priority over
    // state_.errorKey.
    std::optional<QString> localError_;
    // The code was edited after the last failure: its error no longer applies.
    bool errorEdited_ = false;
    int countdown_ = 0;
    // Tells a resend apart from a verification, as both show up as isSubmitting in the state.
    bool resending_ = false;
    bool showDevBox_ = false;
    QTimer* timer_;

    AppText* heading_;
    AppText* sentTo_;
    QLabel* sentNumber_;
    DigitsLineEdit* field_;
    AppText* error_;
    QWidget* devBox_;
    AppText* devLabel_;
    QLabel* devCode_;
    GoldCtaButton* verify_;
    AuthLinkButton* resendLink_;
    AppText* countdownText_;
    AuthLinkButton* changeLink_;
};
