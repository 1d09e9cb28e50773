#pragma once

// Full-screen viewers of one attachment: a picture with zoom and drag, a video with play,
// pause and a scrubbing bar. Each is a black page over the window with a close button and
// one action, handing the attachment to the system.

#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/di/queued_result.h"
#include "app/features/chat/domain/chat_attachment.h"

class QLabel;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace platform {
class MediaPlayerView;
}

// The page frame: black, a top bar with the close button, the title and the action.
class ChatMediaViewerPage : public QWidget {
    Q_OBJECT
public:
    ChatMediaViewerPage(QWidget* window, QString title, std::function<void()> openExternally, bool keyedAction);
    ~ChatMediaViewerPage() override;
    void setBody(QWidget* body);
    void closePage();
    di::QueuedResult<bool>::Awaiter closed() const { return closed_.wait(); }
    QString title() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* title_;
    di::QueuedResult<bool> closed_;
};

// The picture, fitted, zoomable from 1x (fitted) to 5x.
class ChatZoomImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 5.0;
    explicit ChatZoomImageView(QWidget* parent = nullptr);
    // False when the bytes are no picture.
    bool setImageBytes(const QByteArray& bytes);
    bool hasImage() const { return !pixmap_.isNull(); }
    double zoom() const { return zoom_; }
    void setZoom(double z);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QPixmap pixmap_;
    double zoom_ = 1.0;
    QPointF pan_;
    QPoint last_;
};

class ChatImageViewerScreen : public QWidget {
    Q_OBJECT
public:
    ChatImageViewerScreen(di::ProviderContainer& container, QString conversationId, ChatAttachment attachment, QWidget* parent = nullptr);
    enum class Phase { loading, failed, shown };
    Phase phase() const { return phase_; }
    ChatZoomImageView* imageView() const { return image_; }

private:
    void showBytes(const QByteArray& bytes);
    void showFailure();
    QStackedWidget* stack_;
    QLabel* message_;
    ChatZoomImageView* image_;
    di::Subscription entry_;
    Phase phase_ = Phase::loading;
};

class ChatVideoViewerScreen : public QWidget {
    Q_OBJECT
public:
    using UrlLoader = std::function<QCoro::Task<QUrl>()>;
    ChatVideoViewerScreen(UrlLoader loadUrl, QWidget* parent = nullptr);
    ~ChatVideoViewerScreen() override;
    bool failed() const { return failed_; }
    bool hasPlayer() const { return player_ != nullptr; }
    void togglePlay();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QCoro::Task<> start(UrlLoader loadUrl);
    void showFailure();
    void refreshButton();
    QStackedWidget* stack_;
    QLabel* message_;
    QWidget* videoBox_;
    platform::MediaPlayerView* video_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QSlider* bar_ = nullptr;
    // The view once a clip was handed to it.
    platform::MediaPlayerView* player_ = nullptr;
    bool failed_ = false;
};

// Title of a viewer: the file name, or "Photo" / "Media message".
QString chatViewerTitle(const ChatAttachment& attachment);

// Open the viewer over `context`'s window; complete when it is closed.
QCoro::Task<> pushChatImageViewer(QWidget* context, di::ProviderContainer& container, ChatAttachment attachment,
                                  QString conversationId, std::function<void()> openExternally);
QCoro::Task<> pushChatVideoViewer(QWidget* context, ChatAttachment attachment, QString conversationId,
                                  std::function<void()> openExternally, ChatVideoViewerScreen::UrlLoader loadUrl);
