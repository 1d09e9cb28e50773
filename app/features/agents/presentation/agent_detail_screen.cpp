/*
 * Shows one agent place and its reviews, and takes a new review from the user. The constructor
 * builds the page from top to bottom, then binds the reviews state to show(), which swaps the
 * page's body each time a state arrives. Writing a review is one coroutine: the sheet gives a
 * rating and comment as a map, a dialog asks for a yes, and the controller sends it. busy_ is true
 * only during that last step, so it is tested again after each wait before it. A review that went
 * through is also counted into the place card and makes an existing nearby list load again.
 */
#include "app/features/agents/presentation/agent_detail_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/agents/presentation/agents_l10n.h"
#include "app/features/agents/presentation/agents_ui.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/reading_side_text.h"

namespace agents {

namespace {

const QColor kAgentsGold(0xD4, 0xB0, 0x74);
const QColor kAgentsLight(0xB8, 0xBD, 0xC8);

// The result has no parent yet; the layout it is added to gives it one. The key becomes the object
// name, so each fact on the card can be found by itself.
QWidget* agentsIconText(const QString& icon, const QString& text, const QColor& iconColor, const QColor& textColor, const QString& key) {
    auto* w = new QWidget();
    w->setObjectName(key);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* glyph = new QLabel(w);
    symbols::setGlyph(glyph, icon, 16);
    glyph->setStyleSheet(QStringLiteral("color: %1;").arg(iconColor.name()));
    row->addWidget(glyph);
    AppTextStyle ts;
    ts.size = 13;
    ts.color = textColor;
    // The text takes all the spare width, which keeps the icon tight against it at the start of
    // the row.
    row->addWidget(new AppText(text, ts, w), 1);
    return w;
}

// Builds the whole card from the place as it is now, and a missing fact leaves out its row rather
// than showing a blank. Nothing here updates a card later: countReview() builds a new one and
// swaps it in.
QWidget* agentsPlaceHeader(const AgentPlace& p) {
    auto* inner = new QWidget();
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    AppTextStyle ns;
    ns.size = 17;
    ns.weight = 800;
    auto* name = new AppText(p.placeName.value_or(AgentsL10n::placeWithoutName()), ns, inner);
    name->setObjectName(QStringLiteral("agentPlaceName"));
    col->addWidget(name);
    const QColor text(0xEE, 0xEE, 0xF2);
    if (p.address) col->addWidget(agentsIconText(QStringLiteral("place"), *p.address, kAgentsLight, text, QStringLiteral("agentPlaceAddress")));
    auto* facts = new QHBoxLayout();
    facts->setSpacing(16);
    // The text is absent when the place has no average or no reviews, so a new place shows no star
    // at all rather than a zero.
    if (auto r = AgentsL10n::rating(p)) facts->addWidget(agentsIconText(QStringLiteral("star"), *r, kAgentsGold, kAgentsLight, QStringLiteral("agentPlaceRating")));
    if (auto d = AgentsL10n::distance(p.distanceKm)) facts->addWidget(agentsIconText(QStringLiteral("near_me"), *d, kAgentsLight, text, QStringLiteral("agentPlaceDistance")));
    if (p.hours) facts->addWidget(agentsIconText(QStringLiteral("schedule"), *p.hours, kAgentsLight, text, QStringLiteral("agentPlaceHours")));
    facts->addStretch(1);
    col->addLayout(facts);
    if (!p.services.isEmpty()) {
        AppTextStyle ls;
        ls.size = 13;
        ls.weight = 700;
        auto* label = new AppText(AgentsL10n::services(), ls, inner);
        label->setObjectName(QStringLiteral("agentPlaceServicesLabel"));
        col->addWidget(label);
        auto* tags = new QHBoxLayout();
        tags->setSpacing(6);
        for (const QString& s : p.services) {
            // In the order received; the code stays in the name for automation.
            auto* tag = new QLabel(AgentsL10n::service(s), inner);
            tag->setObjectName(QStringLiteral("agentService_") + s);
            tag->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; padding: 2px 8px; color: %2; font-size: 11px; }")
                                   .arg(kAgentsGold.name(), kAgentsLight.name()));
            tags->addWidget(tag);
        }
        // The stretch takes the spare width, so the tags keep their own size and stay together at
        // the start.
        tags->addStretch(1);
        col->addLayout(tags);
    }
    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("agentPlaceHeader"));
    return card;
}

QPushButton* agentsSheetButton(const QString& key, const QString& label, bool filled, QWidget* parent) {
    auto* b = new QPushButton(label, parent);
    b->setObjectName(key);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    if (filled) styleAsGoldButton(b);
    else styleAsGoldOutlineButton(b);
    return b;
}

}  // namespace

std::vector<PaintedCard> agentReviewCards(const AgentReviewsBundle& bundle) {
    std::vector<PaintedCard> cards;
    cards.reserve(bundle.reviews.size());
    // Keys follow the position in the bundle, not the review: the first card is agentReview_0, and
    // a reload with a newer review on top moves each key to another review.
    int i = 0;
    for (const AgentReview& r : bundle.reviews) {
        PaintedCard card;
        card.key = QStringLiteral("agentReview_") + QString::number(i++);
        // The painted list draws text only: the stars' count as "4/5".
        card.title = CardLine{QStringLiteral("%1/5").arg(r.rating), kAgentsGold, 15, 700};
        if (r.comment) card.lines.push_back(CardLine{*r.comment, QColor(0xEE, 0xEE, 0xF2), 13});
        cards.push_back(std::move(card));
    }
    return cards;
}

// The sheet's text becomes the review here: "  Good " is kept as "Good", while a comment of spaces
// alone leaves the field unset, so later code can test for a comment by its presence.
NewAgentReview agentReviewFrom(int rating, const QString& comment) {
    NewAgentReview r;
    r.rating = rating;
    const QString t = comment.trimmed();
    if (!t.isEmpty()) r.comment = t;
    return r;
}

AppConfirmDialogOptions agentReviewConfirmDialog(const NewAgentReview& review) {
    AppConfirmDialogOptions confirm;
    confirm.title = tr2(QStringLiteral("إرسال التقييم؟"), QStringLiteral("Send your review?"));
    confirm.message = tr2(QStringLiteral("التقييم: %1 من 5"), QStringLiteral("Rating: %1 of 5")).arg(review.rating);
    // The comment is added after the rating has been filled in, so a "%1" typed by the user stays
    // as typed. A rating of 4 with the comment "Good" reads "Rating: 4 of 5", then "Good" on the
    // next line.
    if (review.comment && !review.comment->trimmed().isEmpty()) confirm.message += QStringLiteral("\n") + review.comment->trimmed();
    confirm.cancelLabel = tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel"));
    confirm.confirmLabel = tr2(QStringLiteral("أرسل"), QStringLiteral("Send"));
    confirm.confirmKey = QStringLiteral("agentReviewConfirm");
    // Without colours the answer drew in black on the dark sheet.
    confirm.accentColor = kAgentsGold;
    confirm.confirmColor = kAgentsGold;
    return confirm;
}

// The sheet sends nothing itself. It hands its values to the overlay when it closes, and the
// screen that opened it does the rest.
AgentReviewSheet::AgentReviewSheet(ModalOverlay* overlay, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("agentReviewSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(12);
    AppTextStyle ts;
    ts.size = 18;
    ts.weight = 800;
    col->addWidget(new AppText(AgentsL10n::writeReview(), ts, this));
    col->addWidget(new AppText(AgentsL10n::yourRating(), AppTextStyle{}, this));
    auto* starsRow = new QHBoxLayout();
    starsRow->addStretch(1);
    for (int n = 1; n <= 5; ++n) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("agentReviewStar_") + QString::number(n));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedSize(40, 40);
        // n is captured by value, so each button keeps its own number after the loop has moved on.
        connect(b, &QPushButton::clicked, this, [this, n] { setRating(n); });
        stars_.push_back(b);
        starsRow->addWidget(b);
    }
    starsRow->addStretch(1);
    col->addLayout(starsRow);
    comment_ = new QPlainTextEdit(this);
    alignWithReading(comment_);
    comment_->setObjectName(QStringLiteral("agentReviewComment"));
    comment_->setPlaceholderText(AgentsL10n::commentHint());
    // Room for three lines in the field's own font, plus 16 pixels for the margins.
    comment_->setFixedHeight(comment_->fontMetrics().lineSpacing() * 3 + 16);
    auto* counter = new QLabel(QStringLiteral("0/%1").arg(kCommentLimit), this);
    counter->setObjectName(QStringLiteral("agentReviewCounter"));
    counter->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // Runs on each change, typed or pasted. The counter is set last, from the text after the cut,
    // so it can't show more than the limit.
    connect(comment_, &QPlainTextEdit::textChanged, this, [this, counter] {
        QString t = comment_->toPlainText();
        if (t.size() > kCommentLimit) {
            // The field holds at most the limit: what is typed or pasted past it is cut.
            const QSignalBlocker block(comment_);
            t = t.left(kCommentLimit);
            comment_->setPlainText(t);
            // setPlainText() puts the cursor back at the start; moving it to the end lets the user
            // go on typing where the text stops.
            comment_->moveCursor(QTextCursor::End);
        }
        counter->setText(QStringLiteral("%1/%2").arg(t.size()).arg(kCommentLimit));
    });
    col->addWidget(comment_);
    col->addWidget(counter);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    QPushButton* cancel = agentsSheetButton(QStringLiteral("agentReviewCancel"), AgentsL10n::cancel(), false, this);
    QPushButton* submit = agentsSheetButton(QStringLiteral("agentReviewSubmit"), AgentsL10n::submit(), true, this);
    // The overlay may be destroyed before a button is pressed. The guarded pointer is then null
    // and the press does nothing.
    QPointer<ModalOverlay> sheet(overlay);
    connect(cancel, &QPushButton::clicked, this, [sheet] {
        if (sheet) sheet->dismiss();
    });
    connect(submit, &QPushButton::clicked, this, [this, sheet] {
        if (!sheet) return;
        const NewAgentReview r = agentReviewFrom(rating_, comment_->toPlainText());
        // The map's keys are a contract with writeReviewTask(), which reads "rating" and "comment"
        // by the same names. The comment key is left out, not sent empty, when there is no
        // comment.
        QVariantMap v{{QStringLiteral("rating"), r.rating}};
        if (r.comment) v.insert(QStringLiteral("comment"), *r.comment);
        sheet->close(v);
    });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(submit, 1);
    col->addLayout(buttons);
    // Has to come after the loop that fills stars_. It draws the starting rating, which is five
    // stars.
    paintStars();
}

void AgentReviewSheet::setRating(int rating) {
    // A value outside the range is pulled in: 0 becomes 1 and 9 becomes 5. The sheet therefore has
    // no state for "not rated yet".
    rating_ = std::clamp(rating, 1, 5);
    paintStars();
}

void AgentReviewSheet::paintStars() {
    for (int n = 1; n <= int(stars_.size()); ++n) {
        QPushButton* b = stars_[size_t(n - 1)];
        // With a rating of 3, buttons 1 to 3 get the full star and 4 and 5 the outline. Buttons
        // count from 1 but the vector from 0, hence n - 1 above.
        symbols::setGlyph(b, n <= rating_ ? QStringLiteral("star") : QStringLiteral("star_border"), 30);
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }").arg(kAgentsGold.name()));
        // The style sheet doesn't use this property; it lets other code read a star's state
        // without looking at its glyph.
        b->setProperty("filled", n <= rating_);
    }
}

AgentDetailScreen::AgentDetailScreen(di::ProviderContainer& c, QString placeId, std::optional<AgentPlace> place, QWidget* parent)
    : QWidget(parent), container_(&c), placeId_(std::move(placeId)), place_(std::move(place)) {
    setObjectName(QStringLiteral("agentDetailScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Reads the member, not the parameter, because place has already been moved from. The general
    // title stands in when there is no place or it has no name.
    const QString title = place_ && place_->placeName ? *place_->placeName : AgentsL10n::detailTitle();
    page_ = new AgentsPage(c, QStringLiteral("agentDetail"), title, [this] { refresh(); }, this);
    col->addWidget(page_);
    // Without a place no card is built and placeHeader_ stays null, which countReview() takes as
    // nothing to update. The reviews need only the id.
    if (place_) {
        placeHeader_ = agentsPlaceHeader(*place_);
        page_->lead()->addWidget(placeHeader_);
    }
    auto* header = new QWidget();
    header->setObjectName(QStringLiteral("agentReviewsHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 0);
    AppTextStyle hs;
    hs.size = 16;
    hs.weight = 800;
    row->addWidget(new AppText(AgentsL10n::reviews(), hs, header), 1);
    write_ = new IconLabelButton(u"rate_review", AgentsL10n::writeReview(), header);
    write_->setObjectName(QStringLiteral("agentWriteReview"));
    write_->setFlat(true);
    write_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-weight: 700; }").arg(kAgentsGold.name()));
    connect(write_, &QPushButton::clicked, this, [this] { writeReview(); });
    busyMark_ = new AppSpinner(AppSpinner::Look{.size = 16}, header);
    busyMark_->setObjectName(QStringLiteral("agentWriteReviewBusy"));
    row->addWidget(busyMark_);
    row->addWidget(write_);
    page_->lead()->addWidget(header);
    // Sets the first look of both widgets, so it must follow the creation of the button and the
    // spinner.
    setBusy(false);
    // Bound last, because show() puts its widgets into page_, which must exist by the time a state
    // arrives.
    di::bindTo<AgentReviewsState, QString>(bindings_, c, agentReviewsControllerProvider(placeId_), [this](const AgentReviewsState& s) { show(s); });
}

// The review just sent counts in the place's rating here and in the nearby list behind.
void AgentDetailScreen::countReview(int rating) {
    if (place_ && placeHeader_) {
        // The new rating is worked into this screen's own copy of the place, with no request for
        // the place itself.
        place_ = place_->withReview(rating);
        QWidget* fresh = agentsPlaceHeader(*place_);
        // The layout hands back the old header's item, which is no longer its own.
        delete page_->lead()->replaceWidget(placeHeader_, fresh);
        placeHeader_->deleteLater();
        // The pointer must move to the new card, or the next review would try to replace one that
        // is already being deleted.
        placeHeader_ = fresh;
    }
    // Reading the provider would create the controller, and with it a location request, so it is
    // read only when one already exists.
    if (container_->exists(nearbyAgentsControllerProvider.notifier)) {
        auto reload = container_->read(nearbyAgentsControllerProvider.notifier)->refresh();
        Q_UNUSED(reload);
    }
}

void AgentDetailScreen::setBusy(bool busy) {
    busy_ = busy;
    // A small spinner shows the work under way; the button takes no press meanwhile.
    busyMark_->setVisible(busy);
    write_->setEnabled(!busy);
}

void AgentDetailScreen::refresh() {
    // The task is dropped on purpose: a QCoro coroutine starts at once and runs on without its
    // task object. The outcome comes back through the bound state.
    auto task = container_->read(agentReviewsControllerProvider.notifier(placeId_))->refresh();
    Q_UNUSED(task);
}

void AgentDetailScreen::show(const AgentReviewsState& s) {
    // Cleared before the body is replaced, so list() gives null in every phase but a ready one
    // with reviews and can't point to the previous list.
    list_ = nullptr;
    switch (s.phase) {
    case AgentReviewsPhase::loading: page_->showLoading(); return;
    case AgentReviewsPhase::error:
        // Only a failed load ends here. A failed submit is thrown to writeReviewTask() and shown
        // in a snack bar.
        page_->showWidget(agentsStateMessage(QStringLiteral("reviews"), AgentsL10n::error(s.errorCode.value_or(QString())), [this] { refresh(); },
                                             QStringLiteral("agentReviewsError")));
        return;
    case AgentReviewsPhase::ready: break;
    }
    if (s.isEmpty()) {
        page_->showWidget(agentsMessageCard(QStringLiteral("reviews"), AgentsL10n::noReviews(), QStringLiteral("agentReviewsEmpty")));
        return;
    }
    list_ = new PaintedCardList();
    list_->setObjectName(QStringLiteral("agentReviewsList"));
    list_->setAccessibleName(tr2(QStringLiteral("التقييمات"), QStringLiteral("Reviews")));
    list_->setFitsContent(true);
    list_->setCardInset(0);
    list_->setCards(agentReviewCards(s.bundle));
    page_->showWidget(list_);
}

void AgentDetailScreen::writeReview() {
    if (busy_) return;
    auto task = writeReviewTask();
    Q_UNUSED(task);
}

// Each wait returns to the event loop, where the screen may be closed or another review started.
// After each one, self is tested before any member is touched.
QCoro::Task<void> AgentDetailScreen::writeReviewTask() {
    QPointer<AgentDetailScreen> self(this);
    auto ask = showAppBottomSheet(this, [](ModalOverlay* sheet) -> QWidget* { return new AgentReviewSheet(sheet); }, std::nullopt);
    const std::optional<QVariant> answer = co_await std::move(ask);
    // No answer means the sheet was closed without a review. busy_ is read again because it was
    // still false while the sheet was open, so another call may have reached the sending step.
    if (!self || !answer || busy_) co_return;
    const QVariantMap v = answer->toMap();
    NewAgentReview review;
    // A missing rating counts as 5, the same value the sheet starts with.
    review.rating = v.value(QStringLiteral("rating"), 5).toInt();
    if (v.contains(QStringLiteral("comment"))) review.comment = v.value(QStringLiteral("comment")).toString();
    // A review is public once sent: the user sees it whole and says yes first.
    auto asked = showAppConfirmDialog(this, agentReviewConfirmDialog(review));
    const bool yes = co_await std::move(asked);
    // A "no" drops the review with its comment, since by now it is held only in this coroutine.
    if (!self || !yes || busy_) co_return;
    setBusy(true);
    // The shared pointer keeps the controller alive until the send is over, even if the screen
    // closes and the provider lets go of it.
    std::shared_ptr<AgentReviewsController> controller = container_->read(agentReviewsControllerProvider.notifier(placeId_));
    QString message;
    // Copied now because the review is moved into submit() below and countReview() still needs the
    // number.
    const int rating = review.rating;
    bool sent = false;
    try {
        auto send = controller->submit(std::move(review));
        // submit() also reloads the list, so the spinner stays until that is done. A reload that
        // fails doesn't throw, so the review still counts as sent.
        co_await std::move(send);
        message = AgentsL10n::reviewSent();
        sent = true;
    } catch (...) {
        message = AgentsL10n::error(failureCode(std::current_exception()));
    }
    // The review may have been stored by now, but with the screen gone there is nothing left to
    // update or to show the message on.
    if (!self) co_return;
    setBusy(false);
    if (sent) countReview(rating);
    if (AppSnackHost* host = AppSnackHost::of(this)) host->show(message);
}

}  // namespace agents
