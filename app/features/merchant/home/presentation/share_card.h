#pragma once

// One product as a picture: photo, title, price, the showroom's name and a QR code of the
// product's showroom link. Rendered off screen at three pixels per point and saved as a PNG.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/domain/merchant_records.h"

class GoldCtaButton;
class QVBoxLayout;

namespace merchant_home {

class ProductPictures;

// A QR code of `text`, error correction L, square modules in dark slate on white with a
// quiet zone; null when it cannot be made.
QImage productQr(const QString& text, int pixels);

class ProductShareCard : public QWidget {
    Q_OBJECT
public:
    ProductShareCard(const MerchantProduct& product, const QString& showroomName, const QString& link, ProductPictures* pictures,
                     QWidget* parent = nullptr);
    // The card drawn off screen at three device pixels per point.
    QImage picture();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

class ProductShareSheet : public QWidget {
    Q_OBJECT
public:
    ProductShareSheet(di::ProviderContainer& c, MerchantProduct product, QWidget* parent = nullptr);
    QCoro::Task<void> share();
    bool busy() const { return busy_; }
    bool hasCard() const { return card_ != nullptr; }

private:
    void showStats(const di::AsyncValue<MerchantStats>& v);
    void refreshButton();
    di::ProviderContainer& container_;
    MerchantProduct product_;
    bool busy_ = false;
    QString link_;
    ProductShareCard* card_ = nullptr;
    QVBoxLayout* area_ = nullptr;
    GoldCtaButton* button_ = nullptr;
    ProductPictures* pictures_ = nullptr;
    di::Bindings bindings_{this};
};

QCoro::Task<void> showProductShareCardSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product);

}  // namespace merchant_home
