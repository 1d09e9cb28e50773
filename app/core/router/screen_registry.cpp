#include "app/core/router/screen_registry.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"

void ScreenRegistry::setScreen(const QString& page, ScreenFactory factory) { screens_.insert(page, std::move(factory)); }

void ScreenRegistry::setWrapper(const QString& wrapper, WrapperFactory factory) {
    wrappers_.insert(wrapper, std::move(factory));
}

QWidget* ScreenRegistry::build(const PageRequest& request) const {
    QWidget* w = nullptr;
    if (auto it = screens_.constFind(request.page); it != screens_.cend()) w = (*it)(request);
    if (!w) w = makePlaceholderPage(request);
    for (qsizetype i = request.wrappers.size() - 1; i >= 0; --i) {
        auto it = wrappers_.constFind(request.wrappers[i]);
        if (it == wrappers_.cend()) continue;
        if (QWidget* outer = (*it)(w, request)) w = outer;
    }
    return w;
}

QWidget* ScreenRegistry::build(const RouterEntry& entry) const {
    if (entry.route) return build(entry.route->request(entry.state, *entry.routeTable));
    auto* page = new QWidget;
    page->setObjectName(entry.error == RouterEntry::Error::tooManyRedirects ? QStringLiteral("routerRedirectLimit")
                                                                            : QStringLiteral("routerNotFound"));
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(entry.error == RouterEntry::Error::tooManyRedirects
                                 ? tr2(QStringLiteral("تعذّر فتح الصفحة"), QStringLiteral("This page could not be opened"))
                                 : tr2(QStringLiteral("الصفحة غير موجودة"), QStringLiteral("Page not found")),
                             page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

QWidget* makePlaceholderPage(const PageRequest& request) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("placeholder_") + request.page);
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(request.page, page);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(title);
    QStringList details;
    for (const PageArg& a : request.args)
        details << a.name + QStringLiteral(": ") + (a.value.isValid() ? a.value.toString() : QStringLiteral("—"));
    if (!details.isEmpty()) {
        auto* args = new QLabel(details.join(QLatin1Char('\n')), page);
        args->setAlignment(Qt::AlignCenter);
        args->setTextFormat(Qt::PlainText);
        layout->addWidget(args);
    }
    layout->addStretch();
    return page;
}
