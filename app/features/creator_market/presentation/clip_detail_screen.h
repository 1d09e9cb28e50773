#pragma once

// One listing and everything its viewer can do with it: preview, creator, ownership record,
// buying, offers, the buyer's and the owner's boxes, sharing and reporting.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/features/creator_market/domain/creator_records.h"

class QAbstractButton;
class QVBoxLayout;
class ClipMoneyActions;
class ClipFlowUi;
namespace di {
class ProviderContainer;
}

class ClipDetailScreen : public QWidget {
    Q_OBJECT
public:
    ClipDetailScreen(di::ProviderContainer& c, QString listingId, QWidget* parent = nullptr);
    ~ClipDetailScreen() override;

    const ClipMoneyActions& moneyActions() const { return *actions_; }
    void refreshMoneyBusy();

private:
    void rebuild(const di::AsyncValue<ClipDetail>& v);
    void showDetail(const ClipDetail& d);
    QWidget* buyBox(const ClipDetail& d, bool ownsCopy);
    QWidget* purchaseBox(const ClipDetail& d);
    QWidget* ownerBox(const ClipDetail& d);
    QWidget* myOfferBox(const ClipDetail& d, const ClipMyOffer& o);
    QAbstractButton* moneyButton(QAbstractButton* b);
    QWidget* lostAnswerBox();

    QCoro::Task<void> confirmBuy(QString kind, QString price, QString currency, qint64 copiesSold);
    QCoro::Task<void> offerSheet(ClipCard card);
    QCoro::Task<void> report(QString kind);
    QCoro::Task<void> complain(QString purchaseId);
    QCoro::Task<void> rate(QString purchaseId);
    QCoro::Task<void> editPrices(ClipCard card);
    QCoro::Task<void> setVisibility(QString visibility);
    QCoro::Task<void> withdraw(QString offerId);
    QCoro::Task<void> postOnZenvar();

    di::ProviderContainer* c_;
    QString id_;
    QVBoxLayout* body_ = nullptr;
    std::shared_ptr<ClipFlowUi> ui_;
    std::unique_ptr<ClipMoneyActions> actions_;
    QList<QPointer<QAbstractButton>> moneyButtons_;
    QPointer<QWidget> lostBox_;
    bool hasContent_ = false;
    // A failed reload held back while a money action of the page is under way.
    bool errorHeld_ = false;
    di::Bindings bindings_{this};
};
