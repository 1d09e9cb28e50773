#pragma once

// How the account pages report a result: a toned message bar and a one-button dialog.

#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/widgets/app_snack.h"

class QWidget;

enum class AccountFeedbackTone { success, info, warning, error };

QColor accountToneColor(AccountFeedbackTone tone);
QString accountToneIcon(AccountFeedbackTone tone);

// The account message bar: the tone's icon and the message on the dark surface, bordered in
// the tone's colour; shown for 3 s.
class AccountSnackBar : public AppSnackBar {
    Q_OBJECT
public:
    static constexpr int kShowMs = 3000;
    AccountSnackBar(const QString& message, AccountFeedbackTone tone, QWidget* parent = nullptr);
    AccountFeedbackTone tone() const { return tone_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AccountFeedbackTone tone_;
};

AccountSnackBar* buildAccountSnack(const QString& message, AccountFeedbackTone tone = AccountFeedbackTone::success);
// Shows the bar in `context`'s window in place of the one showing.
void showAccountSnack(QWidget* context, const QString& message, AccountFeedbackTone tone = AccountFeedbackTone::success);

// A modal information dialog with one "OK"; completes when it closes. The tone's icon unless
// `icon` names another.
QCoro::Task<> showAccountInfoDialog(QWidget* context, QString title, QString message, AccountFeedbackTone tone,
                                    std::optional<QString> icon = std::nullopt);
