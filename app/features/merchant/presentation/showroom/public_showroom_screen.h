#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/presentation/showroom/showroom_texts.h"

class ModalOverlay;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace showroom {
class OfferingsView;
class PictureSource;
}  // namespace showroom

// A seller's showroom as a shopper sees it: trust card, away banner, facts, offerings,
// buyers' photos and the basket bar. The offering the link names opens once per visit.
class PublicShowroomScreen : public QWidget {
    Q_OBJECT
public:
    PublicShowroomScreen(di::ProviderContainer& container, QString slug, QString status, QString offer, QWidget* parent = nullptr);

    // Opens the buy sheet of one offering with the inputs of this moment.
    ModalOverlay* openOffering(const MerchantProduct& product);
    void refresh();
    QString title() const;
    showroom::OfferingsView* offeringsView() const { return offerings_; }

    // Tests: the clock the away test reads.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void apply(const di::AsyncValue<PublicShowroom>& value);
    void openPendingOffers();
    void leave();

    di::ProviderContainer& container_;
    QString slug_, status_, offer_;
    std::function<QDateTime()> now_;
    std::optional<PublicShowroom> loaded_;
    // The keyed one-shot openers: a key present in the list opens once; it opens again only
    // after the offering left the list and came back.
    QSet<QString> offerKeys_;
    QSet<QString> openedKeys_;
    QLabel* title_;
    QToolButton* back_;
    QStackedWidget* body_;
    QVBoxLayout* header_;
    showroom::OfferingsView* offerings_;
    QLabel* empty_;
    QVBoxLayout* footer_;
    showroom::PictureSource* pictures_;
    di::Bindings bindings_{this};
};

// Resolves "/offer/:templateId" into the seller's showroom opened on that offering.
class OfferLinkScreen : public QWidget {
    Q_OBJECT
public:
    OfferLinkScreen(di::ProviderContainer& container, QString templateId, QWidget* parent = nullptr);
    QCoro::Task<void> resolve();
    bool failed() const { return failed_; }

private:
    di::ProviderContainer& container_;
    QString templateId_;
    bool failed_ = false;
    QStackedWidget* body_;
};
