/*
 * Builds the frame the agents screens draw into: a fixed header row, and below it a scrolling body
 * made of two columns. The lead column is filled by the caller and left alone here, while the
 * state column holds one widget at a time. Screens react to a new state by building a spinner, a
 * message or their own content and passing it to showWidget(), which throws out the previous one.
 * The two message builders only create widgets, so their result has no place on screen until it is
 * passed on.
 */
#include "app/features/agents/presentation/agents_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/page_header.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/state_message.h"

namespace agents {

namespace {

const QColor kAgentsMuted(0x9A, 0xA0, 0xAE);

}  // namespace

AgentsPage::AgentsPage(di::ProviderContainer& c, const QString& objectName, const QString& title, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    // Created before the header and the scroll area because Qt stacks later siblings on top, which
    // leaves the halo behind them.
    new ScreenHalo(this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The shared top row of pushed pages: back while the router can go back, the title, refresh.
    std::function<void()> back;
    if (auto router = c.read(goRouterProvider); router && router->canPop()) {
        di::ProviderContainer* cp = &c;
        // Whether a back action exists is settled once, here, but the router is read again on each
        // press: by then the stack may have changed, and a pop without history must not happen.
        // The container has to outlive the page.
        back = [cp] {
            if (auto r = cp->read(goRouterProvider); r && r->canPop()) r->pop();
        };
    }
    auto* header = new PageHeader(title, std::move(back), objectName + QStringLiteral("Back"), this);
    title_ = header->title();
    title_->setObjectName(objectName + QStringLiteral("Title"));
    // A page without a refresh (an empty function) shows no refresh action.
    if (refresh) header->addAction(pageRefreshAction(this, objectName + QStringLiteral("Refresh"), std::move(refresh)));
    col->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the inner widget both give up their background, otherwise either would
    // cover the halo.
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget();
    inner->setAutoFillBackground(false);
    auto* body = new QVBoxLayout(inner);
    body->setContentsMargins(16, 8, 16, 24);
    body->setSpacing(12);
    lead_ = new QVBoxLayout();
    lead_->setSpacing(12);
    state_ = new QVBoxLayout();
    state_->setSpacing(12);
    body->addLayout(lead_);
    body->addLayout(state_);
    // Takes the spare height, so short content stays at the top instead of spreading out.
    body->addStretch(1);
    scroll->setWidget(inner);
    col->addWidget(scroll, 1);
}

void AgentsPage::setTitle(const QString& title) { title_->setText(title); }

// The layout becomes the owner's route to `w`: adding it gives it a parent. Taking an item out
// frees neither the item nor its widget, so both are deleted here. The widget goes through
// deleteLater() because the call can come from its own signal, such as a retry press. Callers must
// drop pointers to the old widget.
void AgentsPage::showWidget(QWidget* w) {
    while (QLayoutItem* item = state_->takeAt(0)) {
        if (QWidget* old = item->widget()) old->deleteLater();
        delete item;
    }
    state_->addWidget(w);
}

void AgentsPage::showLoading() {
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("agentsLoading"));
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 32, 0, 32);
    l->addWidget(new AppSpinner(box), 0, Qt::AlignCenter);
    showWidget(box);
}

QWidget* agentsMessageCard(const QString& icon, const QString& text, const QString& key) {
    auto* inner = new QWidget();
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* glyph = new QLabel(inner);
    symbols::setGlyph(glyph, icon, 24);
    glyph->setStyleSheet(QStringLiteral("color: %1;").arg(kAgentsMuted.name()));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* label = new AppText(text, AppTextStyle{}, inner);
    label->setObjectName(key + QStringLiteral("Text"));
    row->addWidget(label, 1);
    auto* card = new AppCard(inner);
    card->setObjectName(key);
    return card;
}

QWidget* agentsStateMessage(const QString& icon, const QString& text, std::function<void()> retry, const QString& key) {
    auto* m = new StateMessage(symbols::icon(icon), text, std::move(retry));
    m->setObjectName(key);
    return m;
}

}  // namespace agents
