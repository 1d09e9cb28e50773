#pragma once

// A photo that opens full screen on a tap when it has an address, and the round avatar the
// chat pages show inside it. Pictures come through `chatPhotoBytesProvider`: the backend's
// HTTP client (the session token goes only to the API's own origin), a painted sample in dev.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/core/di/provider_container.h"

using ChatPhotoBytesLoader = std::function<QCoro::Task<QByteArray>(QString url)>;
ChatPhotoBytesLoader buildChatPhotoBytesLoader(di::Ref& ref);
extern const di::Provider<ChatPhotoBytesLoader> chatPhotoBytesProvider;

// The full-screen viewer a tap on a photo opens; the profile module gives the account's viewer,
// the chat's own photo page otherwise.
using ChatPhotoViewerOpener = std::function<void(QWidget* context, QString url, std::optional<QString> name, QString heroTag)>;
ChatPhotoViewerOpener defaultChatPhotoViewerOpener();
extern const di::Provider<ChatPhotoViewerOpener> chatPhotoViewerOpenerProvider;

class ViewablePhoto : public QWidget {
    Q_OBJECT
public:
    // Takes `child` over. A blank `url` leaves the child as it is, not tappable.
    ViewablePhoto(std::optional<QString> url, QWidget* child, std::optional<QString> name = std::nullopt,
                  std::optional<QString> heroTag = std::nullopt, QWidget* parent = nullptr);
    bool isViewable() const { return !url_.isEmpty(); }
    QString url() const { return url_; }
    QString heroTag() const { return heroTag_; }
    // What a tap does: the full-screen viewer over this window.
    void open();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString url_;
    std::optional<QString> name_;
    QString heroTag_;
    bool pressed_ = false;
};

// The full-screen photo viewer: a black page with the name as title; completes when closed.
QCoro::Task<> showChatPhotoViewer(QWidget* context, QString url, std::optional<QString> name, QString heroTag);

// A round avatar: the picture at `url` when it loads, else `glyph` (a person when empty) on
// the muted surface.
class ChatPhotoCircle : public QWidget {
    Q_OBJECT
public:
    ChatPhotoCircle(std::optional<QString> url, QString glyph, int diameter, QWidget* parent = nullptr);
    bool hasPicture() const { return !picture_.isNull(); }
    void setPicture(const QPixmap& picture) {
        picture_ = picture;
        update();
    }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    QString url_;
    QString glyph_;
    QPixmap picture_;
    bool asked_ = false;
};
