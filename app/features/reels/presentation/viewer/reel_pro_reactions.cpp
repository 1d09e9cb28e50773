/*
 * Shows the offer reactions as a wrapping row of chips and opens that row in a bottom sheet. The
 * code list fixes the order for everything else: chips_[i] belongs to the code at index i. A click
 * goes through toggle() to the shared reaction controller, whose listener runs refresh() to set
 * each chip's text, check and colours from the controller's state and the reel's own values. A
 * failed toggle ends in a snack message.
 */
#include "app/features/reels/presentation/viewer/reel_pro_reactions.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/platform/haptics.h"

const std::vector<QString>& reelProReactionCodes() {
    static const std::vector<QString> codes{QStringLiteral("HELPFUL"), QStringLiteral("SAVED_ME_MONEY"), QStringLiteral("WILL_TRY")};
    return codes;
}

// Any code other than the first two gets the last label, so a code added to the list needs its own
// branch here.
QString reelProReactionLabel(const QString& code) {
    if (code == u"HELPFUL") return tr2(QStringLiteral("مفيد"), QStringLiteral("Helpful"));
    if (code == u"SAVED_ME_MONEY") return tr2(QStringLiteral("وفّر لي مالًا"), QStringLiteral("Saved me money"));
    return tr2(QStringLiteral("سأجرّبه"), QStringLiteral("I will try it"));
}

// HELPFUL with 12 gives "Helpful · 12"; with 0 the label stands alone.
QString reelProReactionText(const QString& code, qint64 count) {
    if (count < 1) return reelProReactionLabel(code);
    return reelProReactionLabel(code) + QStringLiteral(" · ") + QString::number(count);
}

namespace {
// A code that the reel does not list counts as 0.
qint64 reelProOwnCount(const FeedReel& reel, const QString& code) {
    for (const auto& [c, n] : reel.reactionCounts)
        if (c == code) return n;
    return 0;
}

QCoro::Task<> reelProRun(QPointer<QWidget> chips, QCoro::Task<> action) {
    try {
        co_await std::move(action);
    } catch (...) {
        // The sheet may have been closed before the failure arrives; with the chips gone there is
        // nowhere to show the message.
        if (chips)
            showAppSnack(chips, tr2(QStringLiteral("تعذّر تحديث التفاعل. حاول مرة أخرى."), QStringLiteral("Couldn't update your reaction. Please try again.")));
    }
}
}  // namespace

ReelProReactions::ReelProReactions(std::shared_ptr<ReelReactionController> reactions, std::shared_ptr<platform::Haptics> haptics,
                                   FeedReel reel, QWidget* parent)
    : QWidget(parent), reactions_(std::move(reactions)), haptics_(std::move(haptics)), reel_(std::move(reel)) {
    setObjectName(QStringLiteral("reel_pro_sheet"));
    auto* row = new FlowLayout(this, 6);
    for (const QString& code : reelProReactionCodes()) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("reelProReaction_") + code);
        // Qt flips the check of a checkable button by itself on a click, before clicked is
        // emitted; refresh() then puts it back in line with the controller.
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QAbstractButton::clicked, this, [this, code] { toggle(code); });
        row->addWidget(b);
        chips_.push_back(b);
    }
    // Added after the loop because refresh() indexes chips_ by code position and needs a chip for
    // each code.
    listener_ = reactions_->addListener([this](const auto&, const auto&) { refresh(); });
    refresh();
}

// The listener captures this and the controller is shared, so it has to go before the widget does.
ReelProReactions::~ReelProReactions() { reactions_->removeListener(listener_); }

// Null for a code outside the list.
QAbstractButton* ReelProReactions::chip(const QString& code) const {
    const auto& codes = reelProReactionCodes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return chips_[i];
    return nullptr;
}

bool ReelProReactions::reacted(const QString& code) const {
    return reel_reactions::reactedFor(reactions_->state(), reel_.id, code, reel_.myReactions);
}

qint64 ReelProReactions::count(const QString& code) const {
    return reel_reactions::countFor(reactions_->state(), reel_.id, code, reelProOwnCount(reel_, code));
}

// The chips wrap, so a narrow sheet needs more rows; the flow layout works out the height for the
// given width.
int ReelProReactions::heightForWidth(int width) const { return layout()->heightForWidth(width); }

void ReelProReactions::refresh() {
    const auto& codes = reelProReactionCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        auto* b = chips_[i];
        const bool on = reacted(codes[i]);
        b->setText(reelProReactionText(codes[i], count(codes[i])));
        b->setAccessibleName(b->text());
        // setChecked() emits toggled but not clicked, so a refresh cannot start another toggle.
        b->setChecked(on);
        b->setStyleSheet(on ? QStringLiteral("QPushButton{background:rgba(255,255,255,0.92);color:black;font-weight:700;font-size:12px;"
                                             "border:1px solid rgba(255,255,255,0.55);border-radius:14px;padding:6px 12px;}")
                            : QStringLiteral("QPushButton{background:rgba(0,0,0,0.42);color:white;font-weight:700;font-size:12px;"
                                             "border:1px solid rgba(255,255,255,0.55);border-radius:14px;padding:6px 12px;}"));
    }
    // A new count changes a chip's width and perhaps the wrapping, so the parent layout has to ask
    // for the size again.
    updateGeometry();
}

void ReelProReactions::toggle(const QString& code) {
    if (haptics_) haptics_->selectionClick();
    // Count and flag are the reel's own values, not the shown ones. The task is dropped and runs
    // on by itself, holding the chips only by QPointer.
    reelProRun(QPointer<QWidget>(this), reactions_->toggle(reel_.id, code, reelProOwnCount(reel_, code), reel_.myReactions.contains(code)));
    refresh();  // a refused toggle leaves the overlay as it was: the chip's check follows it
}

// The pointers and the reel come by value because the coroutine may outlive the caller's
// variables; context is used only before the wait.
QCoro::Task<> showReelProReactionsSheet(QWidget* context, std::shared_ptr<ReelReactionController> reactions,
                                        std::shared_ptr<platform::Haptics> haptics, FeedReel reel) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("reelProReactionsSheet"));
    body->setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 16, 16, 20);
    col->setSpacing(12);
    auto* title = new QLabel(tr2(QStringLiteral("ما رأيك في هذا العرض؟"), QStringLiteral("What do you think of this offer?")), body);
    title->setStyleSheet(QStringLiteral("color:white;font-size:15px;font-weight:700;"));
    col->addWidget(title);
    // The chips take over the moved arguments, so none of them may be used below. Title and chips
    // are children of body and are destroyed with it.
    col->addWidget(new ReelProReactions(std::move(reactions), std::move(haptics), std::move(reel), body));
    overlay->setPanel(new AppSheetPanel(body, QColor(10, 10, 12, 242), 18), 0.7);
    overlay->open();
    // Keeps the task unfinished until the overlay delivers its result, so a caller can await the
    // closing; the result itself is not used.
    co_await ModalOverlay::result(overlay);
}
