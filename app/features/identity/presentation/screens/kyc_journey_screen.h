#pragma once

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/identity/presentation/controllers/kyc_journey_controller.h"

class QVBoxLayout;

// The scripted identity journey at "/kyc": one page per state from the keyed text book, and
// outside "prod" the preview strip and the context and page menus. It sends nothing and
// changes no account state.
class KycJourneyScreen : public QWidget {
    Q_OBJECT
public:
    explicit KycJourneyScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void rebuild();
    QWidget* page(const KycJourneyState& s);
    void previewNotice();
    void exit();
    KycJourneyController* controller() const;

    di::ProviderContainer* container_;
    QVBoxLayout* pageHost_ = nullptr;
    bool preview_ = false;
    KycCopyBook book_;
    KycJourneyState state_;
    di::Bindings bindings_{this};
};
