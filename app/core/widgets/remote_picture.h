#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class ImageCache;

// A picture from an address, drawn to fill its rounded box (cropped, never stretched). It
// asks the shared image cache once, when first shown; until then, and when the address does
// not load, the box shows its fill colour.
class RemotePicture : public QWidget {
    Q_OBJECT
public:
    RemotePicture(std::shared_ptr<ImageCache> cache, QString url, qreal radius, QColor fill, QWidget* parent = nullptr);
    bool hasPicture() const { return !image_.isNull(); }
    // An icon of the set drawn in the middle of the box while there is no picture (a person
    // for an avatar), `share` of the box's shorter side.
    void setPlaceholderIcon(QString name, QColor color, qreal share = 0.6);
    const QString& url() const { return url_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<ImageCache> cache_;
    QString url_;
    qreal radius_;
    QColor fill_;
    QImage image_;
    QString placeholder_;
    QColor placeholderColor_;
    qreal placeholderShare_ = 0.6;
    bool asked_ = false;
};
