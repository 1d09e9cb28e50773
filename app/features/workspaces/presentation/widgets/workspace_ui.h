#pragma once

// Small building blocks the workspace screens share.

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppText;
class GoldCtaButton;
class PageHeader;
class QLabel;
class QLineEdit;
class QPushButton;
class AppRouter;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;
namespace di {
class ProviderContainer;
}

namespace workspace_ui {

AppText* text(const QString& value, qreal size, int weight = 400, int maxLines = 1, std::optional<QColor> color = std::nullopt);
// The router of the container, or null where none exists (tests, scenes without one).
AppRouter* router(di::ProviderContainer& c);
void pushNamed(di::ProviderContainer& c, const QString& name);
// A vertically scrolling, transparent page; its column is returned in `column`.
QScrollArea* scrollPage(QVBoxLayout** column, QWidget* parent = nullptr);
// A widget added to a shown page is shown at once (Qt would show it only on a later turn).
void showWithParent(QWidget* w);
// Replaces what `slot` shows in `layout` by `next`.
void replaceIn(QVBoxLayout* layout, QWidget*& slot, QWidget* next);
// Puts `next` where `shown` stands in `layout` (at `index` the first time) and leaves the rest of
// the column alone: what a page makes once there (its quick actions) keeps a press held on it.
void replaceAt(QVBoxLayout* layout, QPointer<QWidget>& shown, QWidget* next, int index = 0);

// The pieces of a workspace sheet: its column padded 16, a label over a one-line field (the
// field carries `objectName`), the red error line (hidden while empty) and the main button,
// which shows a ring and takes no press while busy.
QWidget* sheetBody(QVBoxLayout** column);
QLineEdit* field(QVBoxLayout* column, const QString& label, const QString& objectName, const QString& hint = QString());
// The field's text margin on each side, over the style's own frame: the text stands as far in
// from the edge as in the app's other fields (a border and 8 of padding).
inline constexpr int kWorkspaceFieldInset = 8;
QLabel* errorLine();
void setError(QLabel* line, const std::optional<QString>& text);
void setBusy(GoldCtaButton* button, bool busy, std::function<void()> action);
// An icon button of a workspace's app bar, drawn as the frame's own (back, bell, messages):
// every workspace's header actions come from here, never from a style of their own.
QToolButton* headerAction(const QString& icon, const QString& tip, const QString& objectName);
// The app bar's refresh action: the header action with "refresh", also run by F5 on `page`.
QToolButton* refreshAction(QWidget* page, const QString& objectName, std::function<void()> refresh);
// The top row of a page pushed inside a workspace: the shared page header, its back arrow
// (shown while the router can go back) popping the router.
PageHeader* pageHeader(di::ProviderContainer& c, const QString& title, const QString& backObjectName);
// A page's extended floating button, wide enough for its icon and label in either language.
QPushButton* floatingButton(const QString& name, const QString& label, const char16_t* icon);

}  // namespace workspace_ui
