#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>

#include "app/features/app_update/data/app_update_manifest.h"

class AppText;
class GoldCtaButton;
class QLabel;

// Opens the download address in the browser, only when it is an https address; anything
// else does nothing. Gives whether it was handed to the browser.
bool launchAppUpdateDownload(const QString& url);
// Where launchAppUpdateDownload hands an address; tests replace it.
void setAppUpdateUrlOpener(std::function<bool(const QUrl&)> opener);

// The full-window page that stands in for every page until the user updates.
class ForcedUpdateScreen : public QWidget {
    Q_OBJECT
public:
    ForcedUpdateScreen(QString downloadUrl, std::optional<QString> notes, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void retranslate();
    QString url_;
    std::optional<QString> notes_;
    AppText* title_;
    AppText* body_;
    GoldCtaButton* button_;
};

// Outermost around every page: shows the child unless the check says the build must update.
class ForcedUpdateGate : public QStackedWidget {
    Q_OBJECT
public:
    explicit ForcedUpdateGate(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }
    bool isBlocking() const { return currentWidget() != child_; }

private:
    QWidget* child_;
    QPointer<ForcedUpdateScreen> screen_;
};

// Under the home header: the important or not-yet-dismissed optional update.
class AppUpdateBanner : public QWidget {
    Q_OBJECT
public:
    explicit AppUpdateBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void apply(const struct AppUpdateState* state);
    QColor accent_;
    AppText* title_;
    AppText* notes_;
    GoldCtaButton* download_;
    class AuthLinkButton* later_;
    QString url_;
};

// The account page's tile: the running version and the newest one when there is one.
class AppUpdateSettingsTile : public QWidget {
    Q_OBJECT
public:
    explicit AppUpdateSettingsTile(QWidget* parent = nullptr);

private:
    void apply(const struct AppUpdateState* state);
    AppText* version_;
    AppText* notes_;
    GoldCtaButton* download_;
    AppText* latest_;
    QString url_;
};
