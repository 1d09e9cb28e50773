#pragma once

// The frame of the free-line journey: the activation method choice, then one step screen
// per journey step, rebuilt from the journey state.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/activation/presentation/controllers/activation_journey_controller.h"

class QVBoxLayout;
class JourneyPrimaryButton;

// What the step screens decide, apart from widgets.
namespace journey_rules {
// Continue on a number list: the chosen number must be one of the list shown.
bool numberContinueEnabled(const ActivationJourneyState& state, const std::vector<FreePlanNumberOption>* shown);
bool holderContinueEnabled(const ActivationJourneyState& state);
bool addressContinueEnabled(const QString& text);
bool canConfirmReceipt(const ActivationJourneyState& state);
// The lines under a holder's name, in order (area or address, distance, fee, count).
QStringList holderDetails(const FreePlanFulfillmentHolder& holder);
// The place shown on the location confirmation; empty without one.
QString confirmPlace(const ActivationJourneyState& state);
// "Step 1 of 8" in the runtime language, Western digits.
QString stepLabel(int number, int total);
}  // namespace journey_rules

// Picks the method choice, the free-line journey or the current-line placeholder.
class ActivationJourneyView : public QWidget {
    Q_OBJECT
public:
    ActivationJourneyView(di::ProviderContainer& c, QString stepLabel, QWidget* parent = nullptr);

private:
    void show(ActivationMethod method);
    di::ProviderContainer* container_;
    QString stepLabel_;
    QVBoxLayout* body_;
    QPointer<QWidget> content_;
    std::optional<ActivationMethod> shown_;
    di::Bindings bindings_{this};
};

// Starts the journey from the held decision and shows the current step's screen.
class FreeLineJourneyView : public QWidget {
    Q_OBJECT
public:
    FreeLineJourneyView(di::ProviderContainer& c, QString stepLabel, QWidget* parent = nullptr);
    const ActivationJourneyState& state() const;

private:
    void start();
    void rebuild();
    void scheduleRebuild();
    QWidget* buildStep(const ActivationJourneyState& s);
    QWidget* buildPreparing();
    QWidget* buildNumberList(const ActivationJourneyState& s);
    QWidget* buildLocationOrAddress(const ActivationJourneyState& s);
    QWidget* buildLocationConfirm(const ActivationJourneyState& s);
    QWidget* buildFulfillmentChoice(const ActivationJourneyState& s);
    QWidget* buildHolderSelection(const ActivationJourneyState& s);
    QWidget* buildNumberSelected(const ActivationJourneyState& s);
    QWidget* buildReserved(const ActivationJourneyState& s);
    QWidget* buildHandoff(const ActivationJourneyState& s);
    QWidget* buildLineReady(const ActivationJourneyState& s);
    QWidget* buildWalletPending(const ActivationJourneyState& s);
    QWidget* buildKycRequired();
    void close();

    di::ProviderContainer* container_;
    std::shared_ptr<ActivationJourneyController> controller_;
    QString stepLabel_;
    QVBoxLayout* body_;
    QPointer<QWidget> content_;
    QString addressText_;
    std::optional<JourneyStep> lastStep_;
    bool rebuildPending_ = false;
    di::Subscription prefetch_;
    di::Bindings bindings_{this};
};
