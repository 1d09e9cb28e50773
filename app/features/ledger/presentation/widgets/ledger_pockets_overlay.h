#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/core/di/queued_result.h"
#include "app/features/ledger/presentation/controllers/ledger_pockets_state.h"

class LedgerPocketsOverlay;
class QVariantAnimation;

// What the thread tells the overlay when it lifts a message.
struct LedgerPocketsRequest {
    std::optional<QRectF> anchor;  // the bubble's rectangle in global coordinates
    bool isImage = false;
    bool isOwn = false;
    LedgerPocketsMode mode = LedgerPocketsMode::pockets;
    bool copyOffered = true;
    bool forwardOffered = false;
    std::optional<LedgerPocket> suggested;
    std::optional<QString> text;
};

// The handle the chat thread drives an overlay through: it forwards the pointer's moves
// and release, and awaits one result (none when closed without a choice).
class LedgerPocketsSession {
public:
    static std::shared_ptr<LedgerPocketsSession> show(QWidget* context, LedgerPocketsRequest request);
    // A session over an overlay placed by the caller (tests, the screenshot tool).
    static std::shared_ptr<LedgerPocketsSession> attach(LedgerPocketsOverlay* overlay);

    bool isOpen() const { return !result_.isSet(); }
    void move(const QPointF& global);
    void release(const QPointF& global);
    void dismiss();
    di::QueuedResult<std::optional<LedgerPocketResult>>::Awaiter completion() const { return result_.wait(); }
    std::optional<LedgerPocketResult> result() const { return result_.isSet() ? result_.value() : std::nullopt; }
    LedgerPocketsOverlay* overlay() const { return overlay_; }
    std::shared_ptr<LedgerPocketsState> state() const { return state_; }

private:
    void close(std::optional<LedgerPocketResult> result);
    std::shared_ptr<LedgerPocketsState> state_;
    QPointer<LedgerPocketsOverlay> overlay_;
    di::QueuedResult<std::optional<LedgerPocketResult>> result_;
};

// The dimmed layer with the pockets (or the pill), the lifted message and the actions.
class LedgerPocketsOverlay : public QWidget {
    Q_OBJECT
public:
    LedgerPocketsOverlay(QWidget* parent, LedgerPocketsRequest request, std::shared_ptr<LedgerPocketsState> state);
    const LedgerPocketsLayout& layoutNow() const { return layout_; }
    std::shared_ptr<LedgerPocketsState> state() const { return state_; }
    QStringList actions() const { return actions_; }
    QString liftedText() const;
    // Global boxes of the pockets (empty when not laid out).
    QRectF mineBox() const;
    QRectF theirsBox() const;
    void tapAt(const QPointF& local);
    void setInsets(qreal top, qreal bottom);
    // Skips the fade (the screenshot tool).
    void showAtOnce();
    static constexpr int kLookMs = 120;
    // How far each pocket has turned to its hovered look (0 to 1).
    qreal mineLook() const { return mineLook_; }
    qreal theirsLook() const { return theirsLook_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();
    void animateLook();
    LedgerPocketsRequest request_;
    std::shared_ptr<LedgerPocketsState> state_;
    LedgerPocketsLayout layout_;
    QStringList actions_;
    qreal topInset_ = 0;
    qreal bottomInset_ = 0;
    qreal opacity_ = 0;
    qreal mineLook_ = 0;
    qreal theirsLook_ = 0;
    QPointer<QVariantAnimation> lookAnim_;
};
