#pragma once

// The link-a-product sheet (the member's active showroom products, or an invitation to add
// the merchant domain or a first product) and the upload page's product row.

#include <QListView>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/widgets/vector_list_model.h"
#include "app/features/reels/upload/clip_product_link.h"

class ImageCache;
class QLabel;
class QStackedWidget;
class QToolButton;

// Paints a product's 48-pixel thumbnail: its picture cropped to fill, else a product-box
// symbol on a dark square.
void paintLinkProductThumb(QPainter& p, const QRectF& box, const std::optional<QImage>& image);

// The products of the sheet: a model and a painted row each (thumbnail, title, price, the
// check mark of the linked one).
class LinkProductList : public QListView {
    Q_OBJECT
public:
    LinkProductList(std::shared_ptr<ImageCache> images, std::optional<QString> linkedId, QWidget* parent = nullptr);
    void setProducts(std::vector<MerchantProduct> products);
    const std::vector<MerchantProduct>& products() const;
    // The row of a product id, -1 when absent.
    int rowOf(const QString& productId) const;

Q_SIGNALS:
    void picked(int row);

private:
    using Model = VectorListModel<MerchantProduct>;
    Model* model_;
};

class LinkProductSheet : public QWidget {
    Q_OBJECT
public:
    enum class View { loading, failed, notMerchant, noProducts, products };
    LinkProductSheet(std::shared_ptr<MerchantStoreRepository> store, std::shared_ptr<ImageCache> images,
                     std::optional<QString> linkedId, std::function<void(LinkProductSheetAnswer)> answer, QWidget* parent = nullptr);
    View view() const { return view_; }
    LinkProductList* list() const { return list_; }
    void show(const LinkProductsData& data);
    void showFailed();

private:
    static QCoro::Task<> runLoad(QPointer<LinkProductSheet> self, std::shared_ptr<MerchantStoreRepository> store);
    QWidget* invite(const QString& key, QStringView icon, const QString& title, const QString& text, const QString& action,
                    LinkProductDetour detour);

    std::optional<QString> linkedId_;
    std::function<void(LinkProductSheetAnswer)> answer_;
    View view_ = View::loading;
    QStackedWidget* pages_ = nullptr;
    LinkProductList* list_ = nullptr;
};

// Opens the sheet in the app's bottom sheet (at most 80 % of the window's height).
QCoro::Task<LinkProductSheetAnswer> openLinkProductSheet(QWidget* context, std::shared_ptr<MerchantStoreRepository> store,
                                                         std::shared_ptr<ImageCache> images, std::optional<QString> linkedId);

// The upload page's row: the linked product with a way to remove it, or the invitation to
// link one. Inert while not enabled.
class LinkProductRow : public QWidget {
    Q_OBJECT
public:
    LinkProductRow(std::shared_ptr<ImageCache> images, std::function<void()> tap, std::function<void()> clear, QWidget* parent = nullptr);
    void setProduct(const std::optional<MerchantProduct>& product, bool enabled);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideTitle();
    std::shared_ptr<ImageCache> images_;
    std::function<void()> tap_, clear_;
    std::optional<MerchantProduct> product_;
    std::optional<QImage> image_;
    bool enabled_ = true;
    QLabel* title_ = nullptr;
    QLabel* line_ = nullptr;
    QLabel* icon_ = nullptr;
    QWidget* thumb_ = nullptr;
    QToolButton* clearButton_ = nullptr;
};
