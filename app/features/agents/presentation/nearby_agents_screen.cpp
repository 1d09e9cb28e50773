/*
 * Shows the state of the nearby agents provider as a spinner, a message or a list of painted
 * cards. Control runs in a circle: the binding hands a state to show(), which keeps a copy and
 * rebuilds the body, and refresh() merely asks the controller for new data, whose state comes back
 * through the same binding. Taps are resolved by row number against the kept copy, so the cards
 * and the stored agents must have the same order and length.
 */
#include "app/features/agents/presentation/nearby_agents_screen.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/core/network/path_segment.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/features/agents/presentation/agents_l10n.h"
#include "app/features/agents/presentation/agents_ui.h"

namespace agents {

namespace {

const QColor kAgentsLineGreen(0x4C, 0xC3, 0x8A);
const QColor kAgentsSoft(0xB8, 0xBD, 0xC8);

}  // namespace

// No place is skipped, even one without a name or address, so card 3 is always agents[3].
// openRow() relies on this; filtering or sorting has to happen in the bundle, not here.
std::vector<PaintedCard> nearbyAgentCards(const NearbyAgentsBundle& bundle) {
    std::vector<PaintedCard> cards;
    cards.reserve(bundle.agents.size());
    for (const AgentPlace& p : bundle.agents) {
        PaintedCard card;
        card.key = QStringLiteral("agent_") + p.placeId;
        card.title.text = p.placeName.value_or(AgentsL10n::placeWithoutName());
        card.title.weight = 700;
        card.title.pixelSize = 15;
        if (auto d = AgentsL10n::distance(p.distanceKm)) {
            card.trailing = CardLine{*d, QColor(0xD4, 0xB0, 0x74), 12, 600};
            card.trailingPill = true;
        }
        if (p.address) card.lines.push_back(CardLine{*p.address, kAgentsSoft, 13});
        const std::optional<QString> rating = AgentsL10n::rating(p);
        // Rating and hours share one line. Joining a list puts the separator only between two
        // parts: with a rating of "4.6 (23)" and no hours the line is just "4.6 (23)", and with
        // neither there is no line.
        if (rating || p.hours) {
            QStringList parts;
            if (rating) parts << *rating;
            if (p.hours) parts << *p.hours;
            card.lines.push_back(CardLine{parts.join(QStringLiteral("  ·  ")), kAgentsSoft, 13});
        }
        if (p.linesAvailable > 0) card.lines.push_back(CardLine{AgentsL10n::linesAvailable(p.linesAvailable), kAgentsLineGreen, 13, 600});
        cards.push_back(std::move(card));
    }
    return cards;
}

NearbyAgentsScreen::NearbyAgentsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("nearbyAgentsScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    page_ = new AgentsPage(c, QStringLiteral("nearbyAgents"), AgentsL10n::nearbyTitle(), [this] { refresh(); }, this);
    col->addWidget(page_);
    // Bound last, because show() draws into page_, which must exist by the time the first state
    // arrives.
    di::bindTo<NearbyAgentsState>(bindings_, c, nearbyAgentsControllerProvider, [this](const NearbyAgentsState& s) { show(s); });
}

void NearbyAgentsScreen::refresh() {
    auto task = container_->read(nearbyAgentsControllerProvider.notifier)->refresh();
    Q_UNUSED(task);
}

void NearbyAgentsScreen::show(const NearbyAgentsState& s) {
    state_ = s;
    // Cleared before any branch, since each one replaces the body and so schedules the old list
    // for deletion. list() is therefore null unless agents are on screen.
    list_ = nullptr;
    const auto retry = [this] { refresh(); };
    switch (s.phase) {
    case NearbyAgentsPhase::loading: page_->showLoading(); return;
    case NearbyAgentsPhase::locationBlocked:
        page_->showWidget(agentsStateMessage(QStringLiteral("location_off"), AgentsL10n::location(s.locationStatus), retry, QStringLiteral("agentsLocationBlocked")));
        return;
    case NearbyAgentsPhase::error:
        // This failure gets a card without a retry and a fixed message; the other errors show the
        // text of their own code and can be retried.
        if (s.isUnavailable())
            page_->showWidget(agentsMessageCard(QStringLiteral("lock"), AgentsL10n::error(QStringLiteral("agents_not_authorized")), QStringLiteral("agentsUnavailable")));
        else
            page_->showWidget(agentsStateMessage(QStringLiteral("storefront"), AgentsL10n::error(s.errorCode.value_or(QString())), retry, QStringLiteral("agentsError")));
        return;
    case NearbyAgentsPhase::ready: break;
    }
    if (s.isEmpty()) {
        page_->showWidget(agentsMessageCard(QStringLiteral("storefront"), AgentsL10n::noAgents(), QStringLiteral("agentsEmpty")));
        return;
    }
    list_ = new PaintedCardList();
    list_->setObjectName(QStringLiteral("nearbyAgentsList"));
    list_->setAccessibleName(tr2(QStringLiteral("الوكلاء القريبون"), QStringLiteral("Nearby agents")));
    list_->setFitsContent(true);
    list_->setCardInset(0);
    list_->setCards(nearbyAgentCards(s.bundle));
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) { openRow(i.row()); });
    // Activation reports a card key, not an index, so it is turned back into a row to share
    // openRow() with clicks. The member is read at that moment, and a null one means the list has
    // been replaced.
    connect(list_, &PaintedCardList::cardActivated, this, [this](const QString& key) {
        if (list_) openRow(list_->rowOf(key));
    });
    page_->showWidget(list_);
}

void NearbyAgentsScreen::openRow(int row) {
    // An invalid model index has row -1, and the kept bundle may be shorter than the row asked
    // for; both end here without navigation.
    if (row < 0 || size_t(row) >= state_.bundle.agents.size()) return;
    // A copy, so the place stays intact if navigating leads to a new state that overwrites state_.
    // It also travels with the route, next to the id in the path.
    const AgentPlace place = state_.bundle.agents[size_t(row)];
    // "." or ".." would name another page once the location is read back.
    if (!isAllowedPathSegment(place.placeId)) return;
    if (auto router = container_->read(goRouterProvider)) router->push(AppRoutes::agentDetailPath(place.placeId), std::any(place));
}

}  // namespace agents
