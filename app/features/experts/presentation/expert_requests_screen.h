#pragma once

// The expert workspace's home: every request in which the user is the expert, the ones to act
// on first, each card with the one move it calls for and, once the buyer decided, publishing
// the inspection video.

#include <QFrame>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/inspections/domain/expert_records.h"

namespace insp {
class InspListPane;
}

namespace experts {

class ExpertRequestsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpertRequestsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    insp::InspListPane* pane_;
    di::Bindings bindings_{this};
};

class ExpertRequestCard : public QFrame {
    Q_OBJECT
public:
    ExpertRequestCard(di::ProviderContainer& c, insp::InspectionRequest request, QWidget* parent = nullptr);
    bool busy() const { return busy_; }

private:
    void render();
    void renderContent();
    QCoro::Task<void> runMove();
    QCoro::Task<void> publish();
    di::ProviderContainer* container_;
    insp::InspectionRequest request_;
    bool busy_ = false;
    MoneyWrite money_;
};

}  // namespace experts
