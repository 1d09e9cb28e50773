#pragma once

#include <QHash>
#include <QString>

#include <functional>

#include "app/core/router/page_request.h"

class QWidget;
struct RouterEntry;

// Which widget each page of the route table builds. Features register their screens
// and page wrappers here; a page nobody registered opens the edition's stand-in (a feature
// fills it: the chat's "not part of this edition" page), else the plain one below, and a
// wrapper nobody registered leaves its child as it is.
class ScreenRegistry {
public:
    using ScreenFactory = std::function<QWidget*(const PageRequest&)>;
    using WrapperFactory = std::function<QWidget*(QWidget* child, const PageRequest&)>;

    void setScreen(const QString& page, ScreenFactory factory);
    void setWrapper(const QString& wrapper, WrapperFactory factory);
    // The page of every route whose screen this edition does not build.
    void setStandIn(ScreenFactory factory) { standIn_ = std::move(factory); }
    // Whether the page's own screen is built (a stand-in does not count).
    bool hasScreen(const QString& page) const { return screens_.contains(page); }

    // The page with its wrappers (outermost first); never null.
    QWidget* build(const PageRequest& request) const;
    // The page of a router entry (a page pushed without a route builds itself), or the plain
    // page for a location without one.
    QWidget* build(const RouterEntry& entry) const;

private:
    QHash<QString, ScreenFactory> screens_;
    QHash<QString, WrapperFactory> wrappers_;
    ScreenFactory standIn_;
};

// A plain page saying the feature is not part of this edition (objectName "placeholder_" +
// page; the page's name is never shown); pushed, it gets the shell's back arrow.
QWidget* makePlaceholderPage(const PageRequest& request);
// Its words, which every stand-in for a page of this edition says.
QString notInThisEditionText();
QString notInThisEditionLaterText();
