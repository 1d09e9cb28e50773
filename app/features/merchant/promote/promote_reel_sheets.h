#pragma once

// A product's deal put into a published clip (a business advert or one of the member's reels),
// and products turned into clips. The product screens place these; the reels feature fills
// the hooks they use (promote_reel_hooks.h).

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/promote/promote_reel_hooks.h"

class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace promote {

// "1 product is ready to become a Zenvar clip" and the other counts, by the language's rule.
QString clipNudgeTitle(qint64 count, bool english);

// One clip the deal can go into: busy from the tap to the answer, added once it went in.
class AttachDealRow : public QWidget {
    Q_OBJECT
public:
    AttachDealRow(di::ProviderContainer& c, MerchantProduct product, MerchantAdvert advert, QWidget* parent = nullptr);
    AttachDealRow(di::ProviderContainer& c, MerchantProduct product, PromoteOwnReel reel, QWidget* parent = nullptr);
    QCoro::Task<void> attach();
    bool busy() const { return busy_; }
    bool added() const { return added_; }
    QPushButton* button() const { return button_; }

private:
    void build(const std::optional<QString>& title, const QString& key, bool underReview);
    void refresh();
    di::ProviderContainer* c_;
    MerchantProduct product_;
    QString clipId_;
    bool ownReel_ = false;
    bool approved_ = true;
    bool busy_ = false;
    bool added_ = false;
    QPushButton* button_ = nullptr;
};

class AttachDealSheet : public QWidget {
    Q_OBJECT
public:
    AttachDealSheet(di::ProviderContainer& c, MerchantProduct product, QWidget* parent = nullptr);

private:
    void rebuild();
    di::ProviderContainer* c_;
    MerchantProduct product_;
    QVBoxLayout* list_;
    di::Bindings bindings_{this};
};
QCoro::Task<void> showAttachDealToReelSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product);

// Makes a clip of a product through the style sheet and tells where it went. `closeSheet` (the
// detail sheet's) is closed once published; the clip sheet passes none and reloads its list.
QCoro::Task<void> makeProductClip(QPointer<QWidget> context, di::ProviderContainer& c, QString productId, std::function<void()> closeSheet,
                                  bool fromClipSheet);

// The detail sheet's "Turn it into a Zenvar clip": the clip style sheet for the product; a
// published clip closes the detail sheet through `closeSheet`.
QWidget* makeProductToClipButton(di::ProviderContainer& c, const MerchantProduct& product, std::function<void()> closeSheet);

class ProductClipSheet : public QWidget {
    Q_OBJECT
public:
    explicit ProductClipSheet(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void rebuild();
    di::ProviderContainer* c_;
    QVBoxLayout* list_;
    di::Bindings bindings_{this};
};

// The products screen's card counting what could still become clips; no room when none.
class ProductClipNudgeCard : public QWidget {
    Q_OBJECT
public:
    explicit ProductClipNudgeCard(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void rebuild();
    di::ProviderContainer* c_;
    QHBoxLayout* row_;
    di::Bindings bindings_{this};
};

// Opens the clip sheet over `context`; completes when it closes.
QCoro::Task<void> showProductClipSheet(QWidget* context, di::ProviderContainer& c);

extern const di::FutureProvider<std::vector<ProductClipCandidate>> productClipCandidatesProvider;

}  // namespace promote
