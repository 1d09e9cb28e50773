#pragma once

#include <QHash>
#include <QString>

#include <functional>

#include "app/core/router/page_request.h"

class QWidget;
struct RouterEntry;

// Which widget each page of the route table builds. Features register their screens
// and page wrappers here; a page nobody registered yet opens a plain placeholder page
// that names it, and a wrapper nobody registered leaves its child as it is.
class ScreenRegistry {
public:
    using ScreenFactory = std::function<QWidget*(const PageRequest&)>;
    using WrapperFactory = std::function<QWidget*(QWidget* child, const PageRequest&)>;

    void setScreen(const QString& page, ScreenFactory factory);
    void setWrapper(const QString& wrapper, WrapperFactory factory);
    bool hasScreen(const QString& page) const { return screens_.contains(page); }

    // The page with its wrappers (outermost first); never null.
    QWidget* build(const PageRequest& request) const;
    // The page of a router entry, or the plain page for a location without one.
    QWidget* build(const RouterEntry& entry) const;

private:
    QHash<QString, ScreenFactory> screens_;
    QHash<QString, WrapperFactory> wrappers_;
};

// A plain page naming the screen it stands for (objectName "placeholder_" + page).
QWidget* makePlaceholderPage(const PageRequest& request);
