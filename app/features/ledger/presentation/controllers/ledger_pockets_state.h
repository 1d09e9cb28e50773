#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "app/core/di/queued_result.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"

// What the overlay offers above the lifted message.
enum class LedgerPocketsMode { none, pockets, recorded };

// A session's answer: a pocket, or an action ("reply", "copy", "forward", "notebook",
// "more"); exactly one is set.
struct LedgerPocketResult {
    std::optional<LedgerPocket> pocket;
    std::optional<QString> action;
};

// The action rows in their order.
QStringList ledgerPocketActions(bool copyOffered, bool forwardOffered);

// Where everything lies, in the overlay's own coordinates (left to right in both languages).
struct LedgerPocketsLayout {
    qreal bandTop = 0;
    QRectF band;    // the pockets row or the pill's band
    QRectF theirs;  // empty in the modes without pockets
    QRectF mine;
    QRectF bubble;  // width and maximum height of the lifted message
    QRectF actions;
};
struct LedgerPocketsMetrics {
    QSizeF screen;
    qreal topInset = 0;
    qreal bottomInset = 0;
};
LedgerPocketsLayout ledgerPocketsLayout(const LedgerPocketsMetrics& metrics, const std::optional<QRectF>& anchor,
                                        LedgerPocketsMode mode, int actionRows, bool ownMessage);

// The pocket under a point: each box grown by 8 on every side, "Mine" tried first; left
// and top edges belong to a box, right and bottom edges do not. Empty boxes are never hit.
std::optional<LedgerPocket> ledgerPocketAt(const QRectF& mineBox, const QRectF& theirsBox, const QPointF& point);

// The state a session shares with its overlay. Boxes are in global coordinates.
class LedgerPocketsState {
public:
    explicit LedgerPocketsState(std::optional<LedgerPocket> suggested) : suggested_(suggested) {}
    std::optional<LedgerPocket> suggested() const { return suggested_; }
    std::optional<LedgerPocket> hovered() const { return hovered_; }
    bool disposed() const { return disposed_; }

    // Boxes, once laid out (the overlay tells them after each layout).
    std::function<QRectF()> mineBox;
    std::function<QRectF()> theirsBox;
    std::function<void()> changed;     // the overlay redraws
    std::function<void()> selectTick;  // a selection click when a pocket becomes hovered
    std::function<void(std::optional<LedgerPocketResult>)> close;  // set when the overlay starts

    void moveTo(const QPointF& global);
    void settle();
    void dispose();

private:
    std::optional<LedgerPocket> pocketAt(const QPointF& global) const;
    std::optional<LedgerPocket> suggested_;
    std::optional<LedgerPocket> hovered_;
    bool disposed_ = false;
};
