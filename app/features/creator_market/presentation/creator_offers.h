#pragma once

// The offers screen: offers received on the user's listings (answer, counter, decline) and
// offers the user sent.

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/creator_market/domain/creator_records.h"

class QAbstractButton;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace creator_offers {
// "Bought by Corvel" or the buyer's name, then the kind.
QString whoLine(const ClipOffer& o);
// "Offer 40 EGP — your price 45 EGP"; an absent list price shows as 0.
QString amountsLine(const ClipOffer& o);
// The card's buttons: accept and decline for an open received offer, counter unless Corvel's.
struct Buttons {
    bool accept = false;
    bool counter = false;
    bool decline = false;
};
Buttons buttonsFor(const ClipOffer& o, bool incoming);
}  // namespace creator_offers

class CreatorOffersList : public QWidget {
    Q_OBJECT
public:
    CreatorOffersList(di::ProviderContainer& c, bool incoming, QWidget* parent = nullptr);
    ~CreatorOffersList() override;

private:
    QWidget* card(const ClipOffer& o);
    void refreshBusy();
    QCoro::Task<void> respond(QString offerId, QString action, QString amountMinor);

    di::ProviderContainer* c_;
    bool incoming_;
    QVBoxLayout* body_ = nullptr;
    bool hasContent_ = false;
    std::shared_ptr<MoneyWrite> accept_;
    QSet<QString> busyOffers_;
    QList<QPointer<QAbstractButton>> answerButtons_;
    di::Bindings bindings_{this};
};

class CreatorOffersScreen : public QWidget {
    Q_OBJECT
public:
    explicit CreatorOffersScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
};
