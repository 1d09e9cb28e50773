#pragma once

// The activation screen (the current step, the free-line journey or the closing card), the
// home activation card and the eSIM check screen.

#include <QPointer>
#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/activation/domain/activation_state.h"
#include "app/features/activation/domain/esim_eligibility.h"

class QVBoxLayout;

enum class ActivationCardVariant { hidden, compact, full, continueJourney };

// First match wins: nothing to show, no reels yet, a fresh account (full or compact), else continue.
ActivationCardVariant resolveActivationCardVariant(bool dismissed, bool reelsSeen, const ActivationState* state);

// The texts and icon of a later step shown as "coming soon".
struct ActivationComingSoonCopy {
    QString icon;
    QString title;
    QString body;
};
ActivationComingSoonCopy activationComingSoonCopy(ActivationStepKey key);

// A page title row with a back button when there is a page to go back to.
QWidget* activationAppBar(di::ProviderContainer& c, const QString& title, QWidget* parent);

class ActivationScreen : public QWidget {
    Q_OBJECT
public:
    explicit ActivationScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild(const di::AsyncValue<ActivationState>& v);
    QWidget* buildBody(const ActivationState& state);
    di::ProviderContainer* container_;
    QVBoxLayout* body_;
    QPointer<QWidget> content_;
    // What the body shows now; the journey is kept while it stays the body.
    enum class Face { none, loading, error, closing, journey, comingSoon };
    Face face_ = Face::none;
    std::optional<ActivationStep> shownStep_;
    di::Bindings bindings_{this};
};

class HomeActivateCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeActivateCard(di::ProviderContainer& c, QWidget* parent = nullptr);
    ActivationCardVariant variant() const { return variant_; }

private:
    void rebuild();
    di::ProviderContainer* container_;
    QVBoxLayout* body_;
    QPointer<QWidget> content_;
    ActivationCardVariant variant_ = ActivationCardVariant::hidden;
    di::Bindings bindings_{this};
};

class EsimEligibilityScreen : public QWidget {
    Q_OBJECT
public:
    explicit EsimEligibilityScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild(const EsimEligibilityUiState& s);
    di::ProviderContainer* container_;
    QVBoxLayout* body_;
    QPointer<QWidget> content_;
    di::Bindings bindings_{this};
};

// The eSIM screen's texts in the runtime language.
namespace esim_eligibility_copy {
QString screenTitle();
QString checking();
QString forStatus(EsimEligibilityStatus status);
QString backendFinalNote();
// "label: value" chips in order, the last two only when known.
QStringList diagnostics(const DeviceEsimEligibilityResult& r);
}  // namespace esim_eligibility_copy
