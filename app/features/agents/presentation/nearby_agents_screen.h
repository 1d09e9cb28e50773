#pragma once

// The agent places nearest to the device, one painted card each; a card opens its detail.

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/agents/presentation/agents_controllers.h"

namespace agents {
class AgentsPage;

// The cards of the places, in the list's order; keys "agent_<placeId>".
std::vector<PaintedCard> nearbyAgentCards(const NearbyAgentsBundle& bundle);

class NearbyAgentsScreen : public QWidget {
    Q_OBJECT
public:
    explicit NearbyAgentsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    PaintedCardList* list() const { return list_; }
    // Opens the detail of the place at `row` as a tap does.
    void openRow(int row);

private:
    void show(const NearbyAgentsState& s);
    void refresh();
    di::ProviderContainer* container_;
    AgentsPage* page_;
    PaintedCardList* list_ = nullptr;
    NearbyAgentsState state_;
    di::Bindings bindings_{this};
};

}  // namespace agents
