/*
 * Decides which chat messages lift over the ledger's pockets, what the overlay offers and where it
 * lies, which pocket is under the pointer and what a drop records. The mode chosen for a message
 * drives the layout; the shared state then follows the pointer through box functions set by the
 * overlay, and the chosen pocket becomes a drop. Only that state object keeps anything between
 * calls.
 */
#include "app/features/ledger/presentation/controllers/ledger_pockets_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/core/router/app_routes.h"
#include "app/features/chat/domain/chat_message.h"
#include "app/features/ledger/domain/ledger_rules.h"

QStringList ledgerPocketActions(bool copyOffered, bool forwardOffered) {
    QStringList out{QStringLiteral("reply")};
    if (copyOffered) out << QStringLiteral("copy");
    if (forwardOffered) out << QStringLiteral("forward");
    out << QStringLiteral("more");
    return out;
}

LedgerPocketsLayout ledgerPocketsLayout(const LedgerPocketsMetrics& m, const std::optional<QRectF>& anchor,
                                        LedgerPocketsMode mode, int actionRows, bool ownMessage) {
    LedgerPocketsLayout out;
    // The band is 48 high with a gap of 8 before the bubble; without a band the bubble moves up by
    // all 56.
    const qreal b = mode == LedgerPocketsMode::none ? 0 : 56;
    const qreal w = anchor ? anchor->width() : std::clamp(m.screen.width() - 24, 0.0, 320.0);
    const qreal h = anchor ? std::clamp(anchor->height(), 40.0, 220.0) : 90.0;
    // The top edge of the actions area computed below. With a height of 800, three rows and no
    // inset it is 800 - 170 = 630.
    const qreal lowestLine = m.screen.height() - (50.0 * actionRows + 20 + m.bottomInset);
    const qreal wanted = anchor ? anchor->top() - b : (lowestLine - h - b) / 2;
    const qreal lowestTop = lowestLine - 8 - h - b;
    const qreal highestTop = m.topInset + 8;
    // Keeps the bubble 8 above the actions: with that 630, a 100 high bubble and a band, lowestTop
    // is 466, so an anchor at 600 (wanted 544) is pulled up to 466. std::clamp needs ordered
    // bounds, so on a short screen the top limit wins.
    const qreal top = lowestTop > highestTop ? std::clamp(wanted, highestTop, lowestTop) : highestTop;
    out.bandTop = top;
    out.band = QRectF(12, top, std::max(0.0, m.screen.width() - 24), 48);
    if (mode == LedgerPocketsMode::pockets) {
        // A 420 wide screen gives a 396 wide band and two pockets of 193, with 10 between them.
        const qreal each = std::max(0.0, (out.band.width() - 10) / 2);
        out.theirs = QRectF(out.band.left(), top, each, 48);
        out.mine = QRectF(out.band.left() + each + 10, top, each, 48);
    }
    qreal left = anchor ? anchor->left() : (m.screen.width() - w) / 2;
    Q_UNUSED(ownMessage);
    out.bubble = QRectF(left, top + b, w, h);
    const qreal actionsHeight = 10 + 50.0 * actionRows + 10 + m.bottomInset;
    out.actions = QRectF(0, m.screen.height() - actionsHeight, m.screen.width(), actionsHeight);
    return out;
}

namespace {
bool ledgerHolds(const QRectF& box, const QPointF& p) {
    // Must come before the box is grown, or an unset box would become a 16 by 16 target at the
    // origin.
    if (box.isEmpty()) return false;
    const QRectF grown = box.adjusted(-8, -8, 8, 8);
    return p.x() >= grown.left() && p.y() >= grown.top() && p.x() < grown.right() && p.y() < grown.bottom();
}
}  // namespace

std::optional<LedgerPocket> ledgerPocketAt(const QRectF& mineBox, const QRectF& theirsBox, const QPointF& point) {
    if (ledgerHolds(mineBox, point)) return LedgerPocket::mine;
    if (ledgerHolds(theirsBox, point)) return LedgerPocket::theirs;
    return std::nullopt;
}

std::optional<LedgerPocket> LedgerPocketsState::pocketAt(const QPointF& global) const {
    // Before the overlay has set its box functions, empty boxes stand in and no pocket is hit.
    return ledgerPocketAt(mineBox ? mineBox() : QRectF(), theirsBox ? theirsBox() : QRectF(), global);
}

void LedgerPocketsState::moveTo(const QPointF& global) {
    if (disposed_) return;
    const std::optional<LedgerPocket> at = pocketAt(global);
    // Moves within one pocket end here, so the tick comes once per entry. Leaving a pocket redraws
    // without a tick.
    if (at == hovered_) return;
    hovered_ = at;
    if (at && selectTick) selectTick();
    if (changed) changed();
}

void LedgerPocketsState::settle() {
    if (disposed_) return;
    hovered_.reset();
    if (changed) changed();
}

void LedgerPocketsState::dispose() {
    // Later moves and settles return early, and clearing the callbacks releases what they
    // captured.
    disposed_ = true;
    changed = nullptr;
    selectTick = nullptr;
}

bool ledgerPocketable(const ChatMessage& m, bool ledgerOn) {
    if (!ledgerOn || m.pending || m.failed) return false;
    if (m.type == ChatMessageType::excerpt && m.excerpt) return false;
    return m.type != ChatMessageType::phoneNumber && m.type != ChatMessageType::contact &&
           m.type != ChatMessageType::location;
}

bool ledgerIsImageMessage(const ChatMessage& m) {
    if (m.type == ChatMessageType::image) return true;
    for (const ChatAttachment& a : m.attachments)
        if (a.kind == ChatMessageType::image || (a.mime && a.mime->startsWith(QLatin1String("image/")))) return true;
    return false;
}

LedgerPocketsMode ledgerPocketsModeFor(const ChatMessage& m, const QStringList& recorded, bool force, bool fromWord) {
    // Comes first, so even force cannot offer the pockets again for a recorded message.
    if (recorded.contains(m.id)) return LedgerPocketsMode::recorded;
    if (force || fromWord || ledgerIsImageMessage(m)) return LedgerPocketsMode::pockets;
    if (firstLedgerAmount(m.body.value_or(QString()))) return LedgerPocketsMode::pockets;
    return LedgerPocketsMode::none;
}

LedgerPocket ledgerPocketForWord(const LedgerWord& word, bool ownMessage) {
    return ledgerDirectionOf(word.side, ownMessage) == ledger_wire::owesMe ? LedgerPocket::mine : LedgerPocket::theirs;
}

LedgerDrop ledgerDropFor(const ChatMessage& m, LedgerPocket pocket, const std::optional<LedgerWord>& word) {
    LedgerDrop d;
    // The pocket decides the direction, even when the word's side says otherwise; the word adds
    // only amount, currency and page.
    d.direction = ledgerPocketDirection(pocket);
    d.messageId = m.id;
    d.body = m.body;
    d.isImage = ledgerIsImageMessage(m);
    if (word) {
        d.amountMinor = word->amountMinor;
        d.currency = word->currency;
        d.pageName = word->pageName;
    }
    return d;
}

bool ledgerShouldAutoRecord(const ChatMessage& m, bool seenBefore, const QDateTime& now, const QStringList& recorded) {
    if (seenBefore || m.pending || m.failed || recorded.contains(m.id)) return false;
    // Qt's secsTo gives 0 for an invalid time, which would pass the check below as just sent.
    if (!m.sentAt || !m.sentAt->isValid()) return false;
    // Either sign counts, so a sender's clock may run ahead: 60 seconds off passes, 61 does not.
    return std::abs(m.sentAt->secsTo(now)) <= 60;
}

QString ledgerNotebookLocation(const QString& conversationId, const std::optional<ChatLedgerDto>& ledger) {
    if (ledger)
        if (const auto page = ledgerNotebookPage(*ledger, std::nullopt, std::nullopt)) return AppRoutes::chatLedgerPagePath(page->id);
    return AppRoutes::chatLedgerPath(conversationId);
}
