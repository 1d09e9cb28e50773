#pragma once

// The form with which a user applies to become an arbitrator. It closes with the answer
// "sent" only when the service received the application; the domain catalogue goes on with
// the arbitrator domain only then.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/core/di/provider_scope.h"

class GoldCtaButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace arbitration {

class ArbTextInput;
struct ArbitrationCategory;

// Where the page hands its answer: set to true once the application was received.
struct ArbitratorApplicationAnswer {
    bool sent = false;
};

class ArbitratorApplicationScreen : public QWidget {
    Q_OBJECT
public:
    // `close` leaves the page after a received application (the router's back, in the app).
    ArbitratorApplicationScreen(di::ProviderContainer& c, std::shared_ptr<ArbitratorApplicationAnswer> answer,
                                std::function<void()> close, QWidget* parent = nullptr);
    bool busy() const { return busy_; }
    // The chosen category codes in the order they were chosen.
    const QStringList& chosen() const { return chosen_; }

private:
    void showCategories(const std::vector<ArbitrationCategory>& categories);
    void setBusy(bool busy);
    QCoro::Task<void> submit();

    di::ProviderContainer* container_;
    std::shared_ptr<ArbitratorApplicationAnswer> answer_;
    std::function<void()> close_;
    std::vector<ArbTextInput*> inputs_;
    QWidget* categoryBox_;
    QCheckBox* video_;
    QCheckBox* neutral_;
    QCheckBox* confidential_;
    GoldCtaButton* submit_;
    QStringList chosen_;
    bool busy_ = false;
    di::Bindings bindings_{this};
};

}  // namespace arbitration
