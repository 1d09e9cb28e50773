/*
 * Builds the wallet pages' shared widgets and wraps their navigation and click-started coroutines.
 * The builders return widgets without a parent, so the caller must place them in a layout or
 * parent to give them an owner. The navigation helpers look up the router in the container on
 * every call and keep no state.
 */
#include "app/core/di/error_report.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_card.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"

namespace wallet_ui {

// The row has no parent yet when the arrow is chosen, so it follows the application's layout
// direction at that moment and doesn't turn if the direction changes later.
QWidget* pageHeader(const QString& title, std::function<void()> back, QWidget* trailing) {
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(12, 10, 16, 6);
    l->setSpacing(8);
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("walletPageBack"));
    button->setAccessibleName(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
    button->setToolTip(button->accessibleName());
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    // The arrow points to the start side of the text direction.
    button->setIcon(symbols::icon(symbols::backName(row->layoutDirection()), QColor::fromRgba(AppPalette::dark().textPrimary)));
    button->setIconSize(QSize(22, 22));
    // The connection keeps its own copy of `back` until the button is destroyed, so whatever it
    // captures must live that long. An empty function is allowed; calling it unchecked would
    // throw.
    QObject::connect(button, &QPushButton::clicked, button, [back] {
        if (back) back();
    });
    l->addWidget(button);
    l->addWidget(text(title, 20, 800), 1);
    if (trailing) l->addWidget(trailing);
    return row;
}

// `column` is written without a check and must not be null. The content follows the viewport's
// width, and with the horizontal bar off, anything wider is cut.
QWidget* scrollPage(QVBoxLayout** column) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(16, 8, 16, 24);
    l->setSpacing(14);
    // The layout must be installed before this call, or the content may not show. The scroll area
    // owns the content from here on.
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setObjectName(QStringLiteral("walletScrollContent"));
    // The id selectors keep the transparency from spreading to the widgets inside the page, so the
    // content's object name must match the one used here.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#qt_scrollarea_viewport, QWidget#walletScrollContent { background: transparent; }"));
    *column = l;
    return scroll;
}

QWidget* centredProgress() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("walletProgress"));
    // An equal minimum and maximum of 0 makes Qt show a busy indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(120);
    l->addStretch();
    l->addWidget(bar, 0, Qt::AlignHCenter);
    l->addStretch();
    return w;
}

QWidget* centredHint(const QString& message) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    AppText* t = text(message, 14, 400, 6);
    t->setObjectName(QStringLiteral("walletHint"));
    t->setAlignment(Qt::AlignCenter);
    t->setFallbackColor(AppText::ColorRole::textSecondary);
    l->addStretch();
    l->addWidget(t);
    l->addStretch();
    return w;
}

// The line limit also picks the class: the header's title with 1 line is a plain AppText, while
// the hint with 6 lines wraps and gets a line height of 1.4.
AppText* text(const QString& value, qreal size, int weight, int maxLines) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    if (maxLines > 1) s.lineHeight = 1.4;
    auto* t = maxLines > 1 ? new WrappingAppText(value, s) : new AppText(value, s);
    t->setMaxLines(maxLines);
    return t;
}

QWidget* card(QWidget* content, int padding) {
    AppCardOptions o;
    o.padding = QMargins(padding, padding, padding, padding);
    return new AppCard(content, o);
}

void pushNamed(di::ProviderContainer& c, const QString& name, const QHash<QString, QString>& params) {
    if (auto router = c.read(goRouterProvider)) router->pushNamed(name, params);
}

// Goes back if the router has a page to return to, otherwise goes to `fallbackRoute`, which is a
// route name and not a location.
void popOr(di::ProviderContainer& c, const QString& fallbackRoute) {
    auto router = c.read(goRouterProvider);
    if (!router) return;
    if (router->canPop()) router->pop();
    else router->goNamed(fallbackRoute);
}

void pushLocation(di::ProviderContainer& c, const QString& location) {
    if (auto router = c.read(goRouterProvider)) router->push(location);
}

// Both parameters are taken by value so the coroutine frame owns them; references could dangle
// once the click handler returns. Only failures carried by the task are caught, not ones thrown
// while the caller is still creating it.
QCoro::Task<> runReported(QCoro::Task<> step, QString context) {
    try {
        co_await std::move(step);
    } catch (...) {
        di::reportError(std::current_exception(), context);
    }
}

}  // namespace wallet_ui
