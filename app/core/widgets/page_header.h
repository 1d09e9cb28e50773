#pragma once

// The top row of a page pushed over another, the same on every screen and in every workspace:
// the back arrow at the reading start (when the page can go back), the title, then the page's
// own icon actions. Esc and Alt with the back-pointing arrow go back through the shell.
//
//   auto* header = new PageHeader(title, [router] { router->pop(); }, QStringLiteral("ordersBack"));
//   header->addAction(pageRefreshAction(page, QStringLiteral("ordersRefresh"), [this] { reload(); }));

#include <QPushButton>
#include <QString>
#include <QStringView>
#include <QToolButton>
#include <QWidget>

#include <functional>

class AppText;
class QHBoxLayout;

// An icon button of a page's top row, in the button's own ink (it follows a change of look).
QToolButton* pageHeaderAction(QStringView icon, const QString& tip, const QString& objectName);
// The refresh action: the header action with "refresh", also run by F5 on `page`.
QToolButton* pageRefreshAction(QWidget* page, const QString& objectName, std::function<void()> refresh);
// The title of a top row: one line shrunk to fit, or up to two lines when it has several words.
AppText* pageHeaderTitle(const QString& title);
// The flat 36 px back arrow of a page that builds its own title row, pointing against `reading`
// and named "رجوع" / "Back"; the page gives it its look and what it does.
QPushButton* titleRowBackButton(Qt::LayoutDirection reading, const QString& objectName, QWidget* parent = nullptr);

class PageHeader : public QWidget {
    Q_OBJECT
public:
    // Without `back` the row shows no arrow (a page at the bottom of the stack).
    PageHeader(const QString& title, std::function<void()> back, const QString& backObjectName = QStringLiteral("pageBack"),
               QWidget* parent = nullptr);
    void setTitle(const QString& title);
    AppText* title() const { return title_; }
    QToolButton* backButton() const { return back_; }
    // Adds a widget at the end of the row (after the title and earlier actions).
    void addAction(QWidget* action);
    // Adds a widget just before `before` (one of the row's actions), or at the end without it.
    void insertAction(QWidget* action, QWidget* before);

protected:
    void changeEvent(QEvent* event) override;

private:
    void pointBack();

    QHBoxLayout* row_;
    QToolButton* back_ = nullptr;
    AppText* title_;
};
