#pragma once

// Small building blocks the workspace screens share.

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>

class AppText;
class AppRouter;
class QScrollArea;
class QVBoxLayout;
class QWidget;
namespace di {
class ProviderContainer;
}

namespace workspace_ui {

AppText* text(const QString& value, qreal size, int weight, int maxLines, std::optional<QColor> color = std::nullopt);
// The router of the container, or null where none exists (tests, scenes without one).
AppRouter* router(di::ProviderContainer& c);
void pushNamed(di::ProviderContainer& c, const QString& name);
// A vertically scrolling, transparent page; its column is returned in `column`.
QScrollArea* scrollPage(QVBoxLayout** column, QWidget* parent = nullptr);
// A widget added to a shown page is shown at once (Qt would show it only on a later turn).
void showWithParent(QWidget* w);
// Replaces what `slot` shows in `layout` by `next`.
void replaceIn(QVBoxLayout* layout, QWidget*& slot, QWidget* next);

}  // namespace workspace_ui
