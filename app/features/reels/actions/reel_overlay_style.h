#pragma once

// The look shared by the texts and buttons over a reel's video.

#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace reel_style {

inline const QColor kGold(0xD4, 0xAF, 0x37);
inline const QColor kCaptionWhite(0xF7, 0xF7, 0xF7);
inline const QColor kCaptionDim(255, 255, 255, 199);

// A font of `px` logical pixels (the sizes the overlay is drawn in).
QFont overlayFont(qreal px, int weight);

}  // namespace reel_style

// A flat button of gold text (the caption's translate toggle).
class ReelTextButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ReelTextButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A full-width rounded button over the video: filled in a colour or outlined, an icon before
// the label (a small spinner in its place while busy), one line cut with an ellipsis.
class ReelOverlayButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { filled, outlined };
    ReelOverlayButton(Kind kind, QString icon, QString label, QWidget* parent = nullptr);
    void setLook(QString icon, QString label);
    void setBusy(bool busy);
    bool busy() const { return busy_; }
    void setFill(QColor fill, QColor ink);
    QString label() const { return text(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {60, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind kind_;
    QString icon_;
    QColor fill_;
    QColor ink_;
    bool busy_ = false;
    qreal spin_ = 0;
    class QVariantAnimation* spinner_ = nullptr;
};
