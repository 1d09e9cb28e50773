/*
 * Builds the frame that ledger screens stand in (top bar, page, scrolling column, centred text)
 * and moves between pages through the container's router. Both the push and the pop ask
 * ledgerRouter first and do nothing when it gives null. ledgerPushThen also leaves a watcher on
 * the router, which looks for the pushed entry's id at each stack change and runs the callback
 * when that id is gone. The scrolling column hands its layout back through a pointer, so that its
 * owner can fill it and later empty it with ledgerClearLayout.
 */
#include "app/features/ledger/presentation/widgets/ledger_chrome.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"

namespace {
// A child of the router, so it dies with the router at the latest; before that it deletes itself
// after the first change that finds the entry gone.
class LedgerReturnWatcher : public QObject {
public:
    LedgerReturnWatcher(AppRouter* router, quint64 entryId, QObject* guard, std::function<void()> onReturn)
        : QObject(router), router_(router), guard_(guard), entryId_(entryId), onReturn_(std::move(onReturn)) {
        connect(router, &AppRouter::changed, this, [this] { check(); });
    }

private:
    void check() {
        // The whole stack is searched, not just its top: a further page pushed over the watched
        // one leaves the id in the stack, and the wait goes on.
        for (const RouterEntry& e : router_->stack())
            if (e.id == entryId_) return;
        // The callback runs last, after the disconnect, because it may navigate itself; the
        // router's next change signal then can't enter this check again and run it twice.
        // deleteLater keeps this object valid until the slot has returned.
        std::function<void()> f = std::move(onReturn_);
        const bool alive = !guard_.isNull();
        deleteLater();
        disconnect(router_, nullptr, this, nullptr);
        if (alive && f) f();
    }
    QPointer<AppRouter> router_;
    QPointer<QObject> guard_;
    quint64 entryId_;
    std::function<void()> onReturn_;
};
}  // namespace

AppRouter* ledgerRouter(di::ProviderContainer& container) {
    if (!container.exists(goRouterProvider)) return nullptr;
    return container.read(goRouterProvider).get();
}

void ledgerPushThen(di::ProviderContainer& container, const QString& location, QObject* guard,
                    std::function<void()> onReturn) {
    AppRouter* router = ledgerRouter(container);
    // Without a router the callback is dropped, not run at once.
    if (!router) return;
    router->push(location);
    // The id is read after the push, so that it is the new page's and not that of the page
    // underneath.
    new LedgerReturnWatcher(router, router->current().id, guard, std::move(onReturn));
}

void ledgerPop(di::ProviderContainer& container) {
    if (AppRouter* r = ledgerRouter(container); r && r->canPop()) r->pop();
}

LedgerAppBar::LedgerAppBar(di::ProviderContainer& container, const QString& title, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    auto* back = new QPushButton;
    back->setIcon(symbols::icon(symbols::backName(QGuiApplication::layoutDirection()), ChatAppColors::textPrimary()));
    back->setIconSize(QSize(22, 22));
    back->setObjectName(QStringLiteral("ledgerBack"));
    back->setFlat(true);
    back->setFixedSize(36, 36);
    // The click handler keeps the container's address, so the container has to outlive the bar.
    di::ProviderContainer* c = &container;
    connect(back, &QPushButton::clicked, this, [c] { ledgerPop(*c); });
    row->addWidget(back);
    auto* col = new QVBoxLayout;
    col->setSpacing(0);
    title_ = ledgerLabel(title, 17, 700, ChatAppColors::textPrimary(), false);
    title_->setObjectName(QStringLiteral("ledgerTitle"));
    subtitle_ = ledgerLabel(QString(), 12, 400, ChatAppColors::textSecondary(), false);
    subtitle_->setObjectName(QStringLiteral("ledgerSubtitle"));
    subtitle_->hide();
    col->addWidget(title_);
    col->addWidget(subtitle_);
    row->addLayout(col, 1);
    trailing_ = new QHBoxLayout;
    row->addLayout(trailing_);
}

void LedgerAppBar::setTitle(const QString& title) { title_->setText(title); }
void LedgerAppBar::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

QWidget* ledgerScreenPage(QWidget* screen, LedgerAppBar* bar, QWidget* body, QWidget* bottom) {
    // A child widget does not fill its own background by default; without this the palette colour
    // set below would not be painted.
    screen->setAutoFillBackground(true);
    QPalette p = screen->palette();
    p.setColor(QPalette::Window, ChatAppColors::background());
    screen->setPalette(p);
    auto* col = new QVBoxLayout(screen);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(bar);
    col->addWidget(body, 1);
    if (bottom) col->addWidget(bottom);
    return screen;
}

QWidget* ledgerScrollColumn(QVBoxLayout** content) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("ledgerScrollInner"));
    // The rule names this one widget, because a bare background rule would also pass down to the
    // rows inside it.
    inner->setStyleSheet(QStringLiteral("#ledgerScrollInner{background:transparent;}"));
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(16, 12, 16, 24);
    col->setSpacing(10);
    area->setWidget(inner);
    area->viewport()->setAutoFillBackground(false);
    *content = col;
    return area;
}

void ledgerClearLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once, as deleteLater waits for the event loop and the old rows would stay
            // on screen beside the new ones. A direct delete could destroy the very button whose
            // click led here.
            w->hide();
            w->deleteLater();
        }
        // A nested row is emptied before it is deleted, since deleting a layout leaves the widgets
        // it placed alive.
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* sub = l->takeAt(0)) {
                if (QWidget* w = sub->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete sub;
            }
        }
        delete item;
    }
}

QWidget* ledgerCentred(const QString& text, QStringView icon) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->addStretch(1);
    if (!icon.isEmpty()) {
        QLabel* g = ledgerIcon(icon, 40, ChatAppColors::textMuted());
        g->setAlignment(Qt::AlignCenter);
        col->addWidget(g);
    }
    QLabel* t = ledgerLabel(text, 14, 400, ChatAppColors::textSecondary());
    t->setObjectName(QStringLiteral("ledgerCentredText"));
    t->setAlignment(Qt::AlignCenter);
    col->addWidget(t);
    col->addStretch(1);
    return w;
}
