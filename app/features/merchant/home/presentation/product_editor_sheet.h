/*
 * Declares the form that creates or changes one product. The text inputs live in child widgets,
 * while the delivery method, cover address, gallery and progress flags are kept in members.
 * draft() gathers the current state into one value without changing the sheet. pickImage() and
 * submit() are coroutines, so saving() and uploading() let a caller see work still in flight
 * between their steps.
 */
#pragma once

// The editor of one ready deal (a product): cover, up to five gallery photos, name, price,
// quantity, delivery, and behind "More details" category, description and terms.

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/home/presentation/product_pictures.h"

class ModalOverlay;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class GoldCtaButton;
namespace di {
class ProviderContainer;
}
namespace showroom {
class PictureSource;
}

namespace merchant_home {

class ProductEditorSheet : public QWidget {
    Q_OBJECT
public:
    ProductEditorSheet(di::ProviderContainer& c, std::optional<MerchantProduct> existing, ModalOverlay* overlay, QWidget* parent = nullptr);

    QCoro::Task<void> pickImage(bool cover);
    QCoro::Task<void> submit();
    // What Save would send now.
    MerchantProductDraft draft() const;
    bool editing() const { return existing_.has_value(); }
    bool saving() const { return saving_; }
    bool uploading() const { return uploading_; }
    // This getter and the ones for the gallery, upload error and delivery method return references
    // to members: a kept reference shows later edits and must not outlive the sheet. An empty
    // optional means there is no cover.
    const std::optional<QString>& coverUrl() const { return coverUrl_; }
    const QStringList& gallery() const { return gallery_; }
    const std::optional<QString>& uploadError() const { return uploadError_; }
    const QString& deliveryMethod() const { return deliveryMethod_; }
    void setDeliveryMethod(const QString& method);
    void removeCover();
    void removeGalleryAt(int index);
    void toggleDetails();

private:
    void refresh();
    void closeSheet();
    QWidget* coverTile();
    QWidget* galleryStrip();

    // Held by reference, so the container has to outlive the sheet and any coroutine of it that
    // still reads this.
    di::ProviderContainer& container_;
    std::optional<MerchantProduct> existing_;
    // A QPointer turns null when the overlay is destroyed, so test it before use, above all after
    // a co_await.
    QPointer<ModalOverlay> overlay_;
    QLineEdit* title_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLineEdit* qty_ = nullptr;
    QLineEdit* deliveryDays_ = nullptr;
    QLineEdit* category_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QPlainTextEdit* terms_ = nullptr;
    QString deliveryMethod_;
    std::optional<QString> coverUrl_;
    QStringList gallery_;
    bool saving_ = false;
    bool detailsOpen_ = false;
    bool uploading_ = false;
    std::optional<QString> uploadError_;
    ProductPictures* pictures_ = nullptr;
    QVBoxLayout* coverBox_ = nullptr;
    QVBoxLayout* galleryBox_ = nullptr;
    QWidget* details_ = nullptr;
    QPushButton* detailsToggle_ = nullptr;
    std::vector<QPushButton*> chips_;
    GoldCtaButton* save_ = nullptr;
};

// Opens the editor over `context` (a new product without `existing`); completes when it closes.
QCoro::Task<void> showProductSheet(QWidget* context, di::ProviderContainer& c, std::optional<MerchantProduct> existing);

}  // namespace merchant_home
