#pragma once

// The display pieces of the showroom and its sheets.

#include <QAbstractListModel>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/presentation/showroom/showroom_texts.h"

class ImageCache;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace showroom {

QColor toneColor(const QWidget* w, Tone tone);
QLabel* label(const QString& text, int px = 13, bool bold = false, QWidget* parent = nullptr);
void setTextColor(QLabel* l, const QColor& c);
void clearLayout(QVBoxLayout* layout);

// Minus, the value, plus; holds no state, the owner rebuilds it.
class QuantityStepper : public QWidget {
    Q_OBJECT
public:
    QuantityStepper(qint64 value, qint64 max, std::function<void(qint64)> changed, QWidget* parent = nullptr);
    QToolButton* minus() const { return minus_; }
    QToolButton* plus() const { return plus_; }

private:
    QToolButton* minus_;
    QToolButton* plus_;
};

// A capsule of its colour: 13% fill, 40% border, icon and bold label in the full colour.
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(QString text, QString icon, Tone tone, QWidget* parent = nullptr);
    QString text() const { return text_; }
    Tone tone() const { return tone_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_, icon_;
    Tone tone_;
};

// Nothing for a product without a stock figure.
QWidget* availabilityPill(const MerchantProduct& p);

QWidget* trustCard(const PublicShowroom& s);
QWidget* awayBanner(const QDateTime& until, const std::optional<QString>& note);
// Null when there is no fact.
QWidget* factsLine(const PublicShowroom& s);

// The public questions of one product, and a field to ask when asking is allowed.
class ProductQuestionsBlock : public QWidget {
    Q_OBJECT
public:
    ProductQuestionsBlock(di::ProviderContainer& container, QString productId, bool askingAllowed, QWidget* parent = nullptr);
    QCoro::Task<void> ask();

private:
    void show(const std::vector<ShowroomQuestionDto>& questions);
    di::ProviderContainer& container_;
    QString productId_;
    QVBoxLayout* list_;
    QLineEdit* field_ = nullptr;
    QPushButton* askButton_ = nullptr;
    bool busy_ = false;
    di::Bindings bindings_{this};
};

// Pictures from the shared loader, kept by address; a failed one stays absent.
class PictureSource : public QObject {
    Q_OBJECT
public:
    PictureSource(std::shared_ptr<ImageCache> cache, QObject* parent = nullptr);
    // The picture when it is here; otherwise asks for it once and says `arrived` later.
    std::optional<QImage> picture(const QString& url);

Q_SIGNALS:
    void arrived(const QString& url);

private:
    static QCoro::Task<void> fetch(QPointer<PictureSource> self, std::shared_ptr<ImageCache> cache, QString url);
    std::shared_ptr<ImageCache> cache_;
    QSet<QString> asked_;
};

class BuyerPhotosModel : public QAbstractListModel {
    Q_OBJECT
public:
    BuyerPhotosModel(std::vector<BuyerPhoto> photos, PictureSource* pictures, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const BuyerPhoto& photo(int row) const { return photos_[std::size_t(row)]; }
    PictureSource* pictures() const { return pictures_; }

private:
    std::vector<BuyerPhoto> photos_;
    PictureSource* pictures_;
};

// "Photos from buyers" and a row of 96 px squares with their star score; a tap opens the
// photo whole in a zoomable dialog. Null when there are no photos.
QWidget* buyerPhotosStrip(const std::vector<BuyerPhoto>& photos, PictureSource* pictures);

// One photo on black, fitted whole; the wheel zooms, dragging pans.
class PhotoZoomDialog : public QDialog {
    Q_OBJECT
public:
    PhotoZoomDialog(QImage image, QWidget* parent = nullptr);
    qreal zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QImage image_;
    qreal zoom_ = 1.0;
    QPointF pan_;
    QPointF last_;
};

}  // namespace showroom
