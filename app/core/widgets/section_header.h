#pragma once

#include <QWidget>
#include <functional>

class AppLinkButton;
class AppText;

// A one-line section title with an optional gold link at its end.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeader(const QString& title, const QString& actionLabel = QString(),
                           std::function<void()> action = {}, QWidget* parent = nullptr);

    AppText* titleText() const { return title_; }
    // Null without an action label.
    AppLinkButton* actionButton() const { return action_; }

private:
    AppText* title_;
    AppLinkButton* action_ = nullptr;
    std::function<void()> onAction_;
};
