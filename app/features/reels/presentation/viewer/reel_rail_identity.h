#pragma once

// The rail's first and last buttons: the author's round avatar, which opens the member card,
// and the "⋯" that opens the reel's settings.

#include <QAbstractButton>
#include <QImage>

#include <memory>
#include <optional>

class ImageCache;

// The first character (a whole code point) of the trimmed name, else "•".
QString reelIdentityInitial(const std::optional<QString>& name);

// A circle with a faint gold fill, the picture when it loads, else the initial in gold.
class ReelIdentityAvatar : public QWidget {
    Q_OBJECT
public:
    ReelIdentityAvatar(std::shared_ptr<ImageCache> images, std::optional<QString> avatarUrl, std::optional<QString> name, qreal radius,
                       QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString initial_;
    qreal radius_;
    QImage picture_;
};

class ReelAuthorRailButton : public QAbstractButton {
    Q_OBJECT
public:
    ReelAuthorRailButton(std::shared_ptr<ImageCache> images, std::optional<QString> avatarUrl, std::optional<QString> name,
                         bool opensCard, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {52, 46}; }

protected:
    void paintEvent(QPaintEvent*) override;
};
