#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class AppFilledButton;
class AppText;

// The route of the identity-document capture.
inline const QString kIdentityVerificationRoute = QStringLiteral("kycDocuments");

// Opens the identity-document capture over the current page.
void openIdentityVerification(QWidget* context);

// The inline notice placed where money cannot leave, or a document cannot be made, before
// the user has verified their identity.
class VerifyIdentityCard : public QWidget {
    Q_OBJECT
public:
    explicit VerifyIdentityCard(const QString& message, bool showAction, QWidget* parent = nullptr);
    AppText* messageText() const { return message_; }
    // Null without the action.
    AppFilledButton* actionButton() const { return action_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void retranslate();

    AppText* message_;
    AppFilledButton* action_ = nullptr;
};

QString verifyIdentityLabel();

// Explains why verification is needed and offers to start it; completes when it closes.
// Its button closes the sheet first, then opens the capture over the caller's page.
QCoro::Task<void> showVerifyIdentitySheet(QWidget* context, QString message);
class ModalOverlay;
ModalOverlay* openVerifyIdentitySheet(QWidget* context, const QString& message);
