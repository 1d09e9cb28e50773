#include "app/core/router/screen_registry.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/app_typography.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"

// A second registration under the same name replaces the first, and pages already built keep the
// widget they have.
void ScreenRegistry::setScreen(const QString& page, ScreenFactory factory) { screens_.insert(page, std::move(factory)); }

void ScreenRegistry::setWrapper(const QString& wrapper, WrapperFactory factory) {
    wrappers_.insert(wrapper, std::move(factory));
}

QWidget* ScreenRegistry::build(const PageRequest& request) const {
    QWidget* w = nullptr;
    if (auto it = screens_.constFind(request.page); it != screens_.cend()) w = (*it)(request);
    if (!w && standIn_) w = standIn_(request);
    if (!w) w = makePlaceholderPage(request);
    // The list names the outermost wrapper first, so it is walked from its end: with "a", "b" the
    // page goes into b, and b into a. The signed index lets an empty list start at -1 and skip the
    // loop.
    for (qsizetype i = request.wrappers.size() - 1; i >= 0; --i) {
        auto it = wrappers_.constFind(request.wrappers[i]);
        if (it == wrappers_.cend()) continue;
        // A wrapper that answers null leaves the widget built so far in place.
        if (QWidget* outer = (*it)(w, request)) w = outer;
    }
    return w;
}

QWidget* ScreenRegistry::build(const RouterEntry& entry) const {
    if (entry.page)
        if (QWidget* w = entry.page()) return w;
    // The request overload never answers null, so an entry with a route never reaches the message
    // page below.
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

QString notInThisEditionText() {
    return tr2(QStringLiteral("هذه الميزة ليست جزءًا من هذا الإصدار"), QStringLiteral("This feature is not part of this edition"));
}

QString notInThisEditionLaterText() {
    return tr2(QStringLiteral("ستصل في إصدار لاحق من التطبيق."), QStringLiteral("It will come with a later version of the app."));
}

QWidget* makePlaceholderPage(const PageRequest& request) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("placeholder_") + request.page);
    auto* layout = new QVBoxLayout(page);
    // The shell's frame of a pushed page gives it its back arrow.
    layout->addStretch();
    layout->addWidget(new AppIconView(symbols::icon(u"info"), 40,
                                      [](const QWidget* w) { return QColor::fromRgba(AppTheme::of(w).palette.textMuted); }, page),
                      0, Qt::AlignHCenter);
    AppTextStyle ts = AppTypography::stateLabel().withSize(15);
    ts.weight = 700;
    auto* note = new AppText(notInThisEditionText(),
                             ts, page);
    note->setObjectName(QStringLiteral("placeholderNote"));
    note->setMaxLines(3);
    note->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(note);
    AppTextStyle ls = AppTypography::stateLabel().withSize(13);
    // The style's own colour is cleared so that the fallback role set below decides it.
    ls.color.reset();
    auto* later = new AppText(notInThisEditionLaterText(),
                              ls, page);
    later->setFallbackColor(AppText::ColorRole::textSecondary);
    later->setMaxLines(3);
    later->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(later);
    // Together with the stretch at the top this keeps the icon and both texts in the middle of the
    // height.
    layout->addStretch();
    return page;
}
