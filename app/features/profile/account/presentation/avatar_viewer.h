#pragma once

// The full-screen photo viewer: double-click zooms about the point, a zoomed picture pans,
// and an unzoomed one closes when dragged down far or fast enough. Optional action buttons
// close it with their value.

#include <QPixmap>
#include <QPointer>
#include <QTransform>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/queued_result.h"

class QTimer;
class QVariantAnimation;

struct AvatarViewerAction {
    QString icon;
    QString label;
    QVariant value;
    bool destructive = false;
};

class AvatarViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kCloseDistance = 120;
    static constexpr qreal kCloseSpeed = 900;  // logical pixels a second, downward
    static constexpr qreal kZoomFactor = 2.6;
    static constexpr int kZoomMs = 220;

    AvatarViewer(QWidget* window, QString heroTag, QString url, std::optional<QString> title, std::vector<AvatarViewerAction> actions);
    ~AvatarViewer() override;

    // Ends the viewer with an action's value, or with nothing.
    void finish(std::optional<QVariant> value);
    di::QueuedResult<std::optional<QVariant>>::Awaiter result() { return result_.wait(); }

    void toggleZoom(QPointF at);
    // Jumps to the end of a running zoom (tests).
    void finishZoom();
    bool isZoomed() const { return zoomed_; }
    QTransform zoomTransform() const { return transform_; }
    qreal dragOffset() const { return drag_; }
    bool isBarShown() const { return barShown_; }
    void setBarShown(bool shown);
    QString heroTag() const { return heroTag_; }
    // Milliseconds for the release speed; tests move time by hand.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    void setPicture(const QPixmap& picture);
    void setLoadFailed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTransform(const QTransform& t);
    void placeBar();
    void dragEnd(qreal speed);

    QString heroTag_;
    QString url_;
    QPointer<QWidget> window_;
    QWidget* bar_;
    QTimer* singleTap_;
    QVariantAnimation* zoomAnim_;
    QTransform transform_;
    QTransform zoomFrom_, zoomTo_;
    QPointF lastDoubleTap_;
    qreal drag_ = 0;
    bool barShown_ = true;
    bool zoomed_ = false;
    QPixmap picture_;
    bool failed_ = false;
    bool pressed_ = false;
    bool moved_ = false;
    QPointF lastPos_;
    qint64 lastMoveMs_ = 0;
    qreal lastSpeed_ = 0;
    std::function<qint64()> clock_;
    di::QueuedResult<std::optional<QVariant>> result_;
};

// Opens the viewer over `context`'s window; the pressed action's value, or nothing.
QCoro::Task<std::optional<QVariant>> showAvatarViewer(QWidget* context, QString heroTag, QString url, std::optional<QString> title,
                                                      std::vector<AvatarViewerAction> actions = {});
AvatarViewer* openAvatarViewer(QWidget* context, const QString& heroTag, const QString& url, const std::optional<QString>& title,
                               std::vector<AvatarViewerAction> actions);
