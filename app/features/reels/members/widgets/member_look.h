#pragma once

// What the members' sheets and pages share: their dark look, a plain-text label, the round
// identity avatar (a picture or the name's first letter), a small spinner, and pictures from
// the image cache that repaint their owner once loaded.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ImageCache;
class QLabel;
class QPainter;
class QTimer;

namespace member_look {
inline const QColor kGround(0x15, 0x13, 0x1A);
inline const QColor kSurface(0x22, 0x1F, 0x28);
inline const QColor kGold(0xD9, 0xB4, 0x5A);
inline const QColor kText(0xF2, 0xF0, 0xF5);
inline const QColor kMuted(0x9A, 0x97, 0xA3);
inline const QColor kDivider(0x33, 0x30, 0x3A);
inline const QColor kRed(0xE5, 0x39, 0x35);

// Plain text (names and comments are never read as markup).
QLabel* label(const QString& text, int px, bool bold, const QColor& colour, QWidget* parent = nullptr);
// A rounded button: `filled` gold with dark text, else a faint outline.
QPushButton* pillButton(const QString& text, bool filled, QWidget* parent = nullptr);
void stylePill(QPushButton* button, bool filled);
// The first letter of the trimmed name, "#" when blank.
QString initialOf(const QString& name);
// A circle on a dark fill: the picture cropped to fill, else the initial in gold.
void paintAvatar(QPainter& p, const QRectF& circle, const QString& name, const std::optional<QImage>& picture);
// The picture cropped to fill `box`.
void paintCover(QPainter& p, const QRectF& box, const QImage& picture);
}  // namespace member_look

// Pictures by address for one owner: a cached one at once, else loaded once and `ready` called.
class MemberPictures {
public:
    MemberPictures(std::shared_ptr<ImageCache> cache, std::function<void()> ready) : cache_(std::move(cache)), ready_(std::move(ready)) {}
    std::optional<QImage> get(const std::optional<QString>& url);

private:
    struct Shared {
        QHash<QString, bool> asked;
        std::function<void()> ready;
    };
    std::shared_ptr<ImageCache> cache_;
    std::function<void()> ready_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// A round avatar widget.
class MemberAvatar : public QWidget {
    Q_OBJECT
public:
    MemberAvatar(std::shared_ptr<ImageCache> cache, int diameter, bool goldRing, QWidget* parent = nullptr);
    void setIdentity(QString name, std::optional<QString> url);
    QSize sizeHint() const override { return {diameter_ + 6, diameter_ + 6}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MemberPictures pictures_;
    int diameter_;
    bool ring_;
    QString name_;
    std::optional<QString> url_;
};

// A turning arc.
class MemberSpinner : public QWidget {
    Q_OBJECT
public:
    explicit MemberSpinner(int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int size_;
    int angle_ = 0;
    QTimer* timer_;
};
