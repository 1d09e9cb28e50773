#pragma once

// The small pieces the product pages compose: a product picture tile, the painted capsules
// of the deal card (badge and pill), the detail sheet's gallery, summary row and section.

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLayout;
class QPainter;

namespace merchant_home {

class ProductPictures;

inline constexpr QRgb kPinGold = 0xFFAF8B3A;
inline constexpr QRgb kStockTeal = 0xFF4DD2B5;
inline constexpr QRgb kSoldOutRed = 0xFFE26B6B;
inline constexpr QRgb kHiddenGrey = 0xFF8C95A7;
inline constexpr QRgb kDotGold = 0xFFD4B074;

enum class PictureFit { cover, contain };

// A picture in a rounded dark tile: the image, else an image icon (a broken-image icon for
// an address whose picture failed), centred.
void paintProductPicture(QPainter& p, const QRectF& box, const std::optional<QImage>& image, bool hasUrl, PictureFit fit, qreal radius);
// A capsule of black at 80 %: an icon or a small extra-bold text in `color`. Returns its width.
qreal paintCapsule(QPainter& p, const QPointF& topLeft, const QString& text, const QString& icon, const QColor& color);
qreal capsuleWidth(const QString& text, const QString& icon);

class ProductImageTile : public QWidget {
    Q_OBJECT
public:
    using Fit = PictureFit;
    ProductImageTile(std::optional<QImage> image, QString url, Fit fit, qreal radius, QWidget* parent = nullptr);
    void setBorder(const QColor& c);
    void setBusy(bool busy);
    void setEmptyText(const QString& text, const QString& icon);
    // A tap runs it; none: the tile takes no taps.
    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(action_); }
    // Keeps `w` in the top-end corner.
    void placeAtTopEnd(QWidget* w);
    void click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    std::optional<QImage> image_;
    QString url_;
    Fit fit_;
    qreal radius_;
    std::optional<QColor> border_;
    QString emptyText_, emptyIcon_;
    std::function<void()> action_;
    QWidget* spinner_ = nullptr;
    QWidget* corner_ = nullptr;
};

// 260 high: one page per picture (contain fit), arrows to turn pages, dots from two up.
class ProductGallery : public QWidget {
    Q_OBJECT
public:
    ProductGallery(QStringList urls, ProductPictures* pictures, QWidget* parent = nullptr);
    int page() const { return page_; }
    void setPage(int page);
    int pageCount() const { return int(urls_.size()); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QStringList urls_;
    ProductPictures* pictures_;
    int page_ = 0;
};

// Icon, label taking the free width, bold value; a rule under it unless last.
// Empties a layout whose widgets may be running the handler that asked for it: they go on the
// next turn, hidden and nameless at once (so a lookup by name finds only the new ones).
void clearLayoutLater(QLayout* layout);

QWidget* summaryRow(const QString& icon, const QString& label, const QString& value, bool last);
QWidget* textSection(const QString& title, const QString& body);

}  // namespace merchant_home
