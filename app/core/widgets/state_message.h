#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>

class AppIconView;
class AppLinkButton;
class AppText;

// An empty or failed state: icon, message and a "Retry" link, as a column.
class StateMessage : public QWidget {
    Q_OBJECT
public:
    enum class Alignment { start, center };

    StateMessage(const QIcon& icon, const QString& message, std::function<void()> onRetry,
                 Alignment alignment = Alignment::center, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    AppLinkButton* retryButton() const { return retry_; }
    AppText* messageText() const { return message_; }
    AppIconView* iconView() const { return icon_; }

private:
    void retranslate();

    AppIconView* icon_;
    AppText* message_;
    AppLinkButton* retry_;
    std::function<void()> onRetry_;
};
