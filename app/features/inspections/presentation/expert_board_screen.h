#pragma once

// The experts' board (open inspection requests an expert may offer on) and the buyer's side of
// the same market: one expert's offer with its "Choose this expert" button.

#include <QFrame>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/core/di/provider_scope.h"
#include "app/features/inspections/domain/expert_records.h"

class QVBoxLayout;

namespace insp {

class InspListPane;

class ExpertBoardScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpertBoardScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    InspListPane* pane_;
    di::Bindings bindings_{this};
};

class OpenRequestCard : public QFrame {
    Q_OBJECT
public:
    OpenRequestCard(di::ProviderContainer& c, OpenInspectionRequest request, QWidget* parent = nullptr);

private:
    void render();
    void renderContent();
    QCoro::Task<void> offer();
    di::ProviderContainer* container_;
    OpenInspectionRequest request_;
    bool busy_ = false;
};

// One offer in the buyer's offers sheet; `chosen` closes the sheet.
class ExpertOfferRow : public QFrame {
    Q_OBJECT
public:
    ExpertOfferRow(di::ProviderContainer& c, ExpertOffer offer, std::function<void()> chosen, QWidget* parent = nullptr);

private:
    void render();
    void renderContent();
    QCoro::Task<void> choose();
    di::ProviderContainer* container_;
    ExpertOffer offer_;
    std::function<void()> chosen_;
    bool busy_ = false;
};

// The offer's price line: whole pounds with two decimals, no grouping, and the currency.
QString expertOfferFacts(const ExpertOffer& offer);

}  // namespace insp
