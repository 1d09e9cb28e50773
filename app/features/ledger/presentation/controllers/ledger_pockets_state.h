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

// --- the chat thread's side: which messages lift, what the overlay is told, what is
// recorded. The thread calls these through its ledger hooks. ---

struct ChatMessage;

// A row lifts over the pockets: the ledger is on, the message is neither pending nor
// failed, is no excerpt carrying excerpt data, and is no phone number, contact or location.
bool ledgerPocketable(const ChatMessage& message, bool ledgerOn);
// An image message, or one with an image attachment.
bool ledgerIsImageMessage(const ChatMessage& message);
// recorded, else pockets (forced, from a word, an image, or an amount in the text), else none.
LedgerPocketsMode ledgerPocketsModeFor(const ChatMessage& message, const QStringList& recordedMessageIds, bool force,
                                       bool fromWord);
// The pocket a tapped ledger word suggests: "Mine" when the other person owes.
LedgerPocket ledgerPocketForWord(const LedgerWord& word, bool ownMessage);
// What a drop hands to the recorder.
LedgerDrop ledgerDropFor(const ChatMessage& message, LedgerPocket pocket, const std::optional<LedgerWord>& word);
// The automatic recorder takes a message seen for the first time, neither pending nor
// failed, sent within 60 seconds of `now`, and not yet in the ledger.
bool ledgerShouldAutoRecord(const ChatMessage& message, bool seenBefore, const QDateTime& now,
                            const QStringList& recordedMessageIds);
// Where the notebook opens: the current page, else the conversation's ledger.
QString ledgerNotebookLocation(const QString& conversationId, const std::optional<ChatLedgerDto>& ledger);
