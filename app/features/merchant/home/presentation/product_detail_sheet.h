#pragma once

// The detail sheet of one product: photos, price, terms and every action on it. Actions
// that lead to another sheet close this one first and open the next from the page beneath.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/core/di/provider.h"
#include "app/features/merchant/domain/merchant_records.h"

class ModalOverlay;
namespace di {
class ProviderContainer;
}

// What other parts of the merchant workspace put on the detail sheet: the marketer
// commission sheet, the deal-in-a-video sheet and the product-to-clip button (given how to
// close the detail sheet once a clip is published). Each opener is called with the page
// beneath the sheet; empty until its owner fills it.
struct ProductSheetHooks {
    using Opener = std::function<void(QWidget* page, di::ProviderContainer& c, const MerchantProduct& product)>;
    Opener commission;
    Opener attachToReel;
    std::function<QWidget*(di::ProviderContainer& c, const MerchantProduct& product, std::function<void()> closeSheet)> clipButton;
};
extern const di::Provider<ProductSheetHooks> productSheetHooksProvider;

// The creators' ad request for a product, opened above the detail sheet (`context`). The creator
// market, which sits above the merchant, fills it; empty, the button says it is not available.
using ProductAdRequestOpener = std::function<void(QWidget* context, di::ProviderContainer& c, const MerchantProduct& product)>;
extern const di::Provider<ProductAdRequestOpener> productAdRequestOpenerProvider;

namespace merchant_home {

class ProductPictures;

// Which of the detail sheet's controls show for a product.
struct DetailControls {
    bool clipButton = false;
    bool pin = false;
    bool hide = false;
    bool show = false;
};
DetailControls detailControlsFor(const MerchantProduct& p);

class ProductDetailSheet : public QWidget {
    Q_OBJECT
public:
    // `page`: where the sheets that follow open once this one has closed.
    ProductDetailSheet(di::ProviderContainer& c, MerchantProduct product, ModalOverlay* overlay, QWidget* page, QWidget* parent = nullptr);

    QCoro::Task<void> act(QString action);
    QCoro::Task<void> confirmDelete();
    void editDeal();
    void collect();
    QCoro::Task<void> invite();
    const MerchantProduct& product() const { return product_; }

private:
    void closeThenOpen(const ProductSheetHooks::Opener& next);
    void closeSheet();

    di::ProviderContainer& container_;
    MerchantProduct product_;
    QPointer<ModalOverlay> overlay_;
    QPointer<QWidget> page_;
    ProductPictures* pictures_ = nullptr;
};

// Opens the sheet over `context`; completes when it closes.
QCoro::Task<void> showProductDetailSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product);

}  // namespace merchant_home
