/*
 * Builds the comments sheet, with its header, body and composer, and the button that opens it. The
 * sheet holds no comments itself: it listens to a comments controller and a count controller, and
 * each change comes back through onState or onCount to be shown. User actions go the other way, as
 * coroutines that hold the controller by shared pointer and the sheet by QPointer, because the
 * sheet may close while one is waiting. After each wait they check the pointer before touching a
 * widget. Failures end as a short message over the sheet.
 */
#include "app/features/reels/members/widgets/reel_comments_sheet.h"
#include "app/core/theme/app_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/members/widgets/reel_identity_sheet.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"
#include "app/platform/platform_providers.h"

namespace {

// Prefers the server's own reason for refusing, in the current language, and falls back to the
// given sentence when the error carries none.
QString commentsRefusalOr(std::exception_ptr error, const QString& fallback) {
    return ServerRefusals::forError(error, RuntimeLocalizations::localeCode()).value_or(fallback);
}

QToolButton* commentsIconButton(QStringView glyph, const QString& label, QWidget* parent) {
    auto* b = new QToolButton(parent);
    symbols::setGlyph(b, glyph, 22);
    b->setToolTip(label);
    b->setAccessibleName(label);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("QToolButton{color:#F2F0F5;border:none;background:transparent;padding:4px;}"));
    return b;
}

// A full-width row of the comment actions sheet.
QPushButton* commentsActionRow(QStringView glyph, const QString& text, bool destructive, QWidget* parent) {
    auto* b = new IconLabelButton(glyph, text, parent);
    // The red reads on the sheet's dark surface.
    const QColor ink = destructive ? readableOn(member_look::kRed, QColor::fromRgba(AppPalette::dark().surface), AppPalette::dark()) : member_look::kText;
    b->setIconColor(ink);
    b->setIconSize(QSize(20, 20));
    b->setContentAlignment(Qt::AlignLeading);
    b->setStyleSheet(QStringLiteral("QPushButton{padding:12px 20px;border:none;background:transparent;font-weight:800;color:%1;}"
                                    "QPushButton:hover{background:rgba(255,255,255,0.05);}")
                         .arg(ink.name()));
    return b;
}

// The identity entry of the composer: the reels avatar, else a person icon.
class CommentsIdentityButton : public QAbstractButton {
public:
    // Repaints for two reasons: a picture has finished loading, or the reel profile has changed.
    CommentsIdentityButton(di::ProviderContainer& c, QWidget* parent)
        : QAbstractButton(parent), pictures_(c.read(imageCacheProvider), [this] { update(); }) {
        setObjectName(QStringLiteral("reel_identity_entry"));
        const QString label = tr2(QStringLiteral("هويتي في Zenvar"), QStringLiteral("My zenvar identity"));
        setToolTip(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(36, 36);
        auto profiles = c.read(reelProfileControllerProvider.notifier);
        // Kept as a weak pointer, so the button does not prolong the controller's life; both paint
        // and the destructor lock it before use.
        profile_ = profiles;
        listener_ = profiles->addListener([this](const auto&, const auto&) { update(); });
    }
    ~CommentsIdentityButton() override {
        // The listener captures this, so it has to go before the button does. If the controller is
        // already gone there is nothing to remove.
        if (auto p = profile_.lock()) p->removeListener(listener_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(2, 2, 32, 32);
        auto profiles = profile_.lock();
        // Null while the profile has no value to show, and then the person icon is drawn.
        const ReelProfile* profile = profiles ? profiles->state().valueOrNull() : nullptr;
        if (!profile) {
            p.setPen(Qt::NoPen);
            p.setBrush(member_look::kSurface);
            p.drawEllipse(circle);
            symbols::paint(p, u"person", circle.adjusted(7, 7, -7, -7), member_look::kMuted);
            return;
        }
        // The reels name comes first, then the account's name. With neither, the name is empty and
        // paintAvatar falls back to "#" unless there is a picture.
        const QString name = profile->effectiveDisplayName.value_or(profile->accountDisplayName.value_or(QString()));
        member_look::paintAvatar(p, circle, name, pictures_.get(profile->effectiveAvatarUrl));
    }

private:
    MemberPictures pictures_;
    std::weak_ptr<ReelProfileController> profile_;
    int listener_ = 0;
};

}  // namespace

// An author id that is present but empty counts as missing, so the seller id is used. The result
// is empty when the reel names neither, and commentRightsFor has to cope with that.
QString reelOwnerId(const FeedReel& reel) {
    if (reel.authorUserId && !reel.authorUserId->isEmpty()) return *reel.authorUserId;
    return reel.sellerId.value_or(QString());
}

// Works out which rows the actions sheet offers. Pin and unpin belong to the reel's owner, apply
// to top-level comments only and exclude each other. Delete and report are opposites: one's own
// comment can be deleted, another's reported, and owning the reel does not add delete. For
// example, an owner looking at someone else's pinned top-level comment gets unpin and report.
CommentRights commentRightsFor(const ReelComment& comment, bool own, const QString& userId, const QString& reelOwner) {
    CommentRights r;
    // Without the isEmpty test, a viewer with no user id would match a reel with no owner id,
    // since both are empty strings.
    const bool owner = !userId.isEmpty() && userId == reelOwner;
    const bool topLevel = !comment.parentId;
    r.pin = owner && topLevel && !comment.isPinned;
    r.unpin = owner && topLevel && comment.isPinned;
    r.remove = own;
    r.report = !own;
    return r;
}

// ---- sheet -------------------------------------------------------------------------------

ReelCommentsSheet::ReelCommentsSheet(di::ProviderContainer& container, FeedReel reel, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(container), reel_(std::move(reel)), overlay_(overlay) {
    setObjectName(QStringLiteral("reelCommentsSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#reelCommentsSheet{background:%1;}").arg(member_look::kGround.name()));
    const auto member = reelCommentsControllerProvider(reel_.id);
    // The listener ignores the values; what counts is the subscription kept in keepAlive_, which
    // is taken before the controller is read.
    keepAlive_ = container_.listen<std::shared_ptr<ReelCommentsController>, QString>(
        member, [](const std::shared_ptr<ReelCommentsController>*, const std::shared_ptr<ReelCommentsController>&) {});
    controller_ = container_.read(member);
    counts_ = container_.read(reelCommentCountControllerProvider.notifier);
    // Without a current user userId_ stays empty, and the pin rights are then withheld.
    if (const auto user = container_.read(currentUserProvider)) userId_ = user->userId;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Drag handle.
    auto* handle = new QWidget(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.25);border-radius:2px;"));
    column->addSpacing(8);
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 8, 8);
    header->addWidget(member_look::label(tr2(QStringLiteral("التعليقات"), QStringLiteral("Comments")), 16, true, member_look::kText, this));
    header->addSpacing(8);
    count_ = member_look::label(QString(), 14, true, member_look::kMuted, this);
    count_->setObjectName(QStringLiteral("reelCommentsCount"));
    // The compact count is laid out left to right in Arabic as well.
    count_->setLayoutDirection(Qt::LeftToRight);
    header->addWidget(count_);
    header->addStretch();
    auto* close = commentsIconButton(u"close", tr2(QStringLiteral("العودة"), QStringLiteral("Back")), this);
    close->setObjectName(QStringLiteral("reelCommentsClose"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        // Without an overlay the button has nothing to dismiss and does nothing.
        if (overlay_) overlay_->dismiss();
    });
    header->addWidget(close);
    column->addLayout(header);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:%1;").arg(member_look::kDivider.name()));
    column->addWidget(divider);

    // Body.
    body_ = new QStackedWidget(this);
    // The pages are told apart by their order: 0 is the spinner, 1 the message, 2 the list.
    // onState and bodyText use these numbers, so a new page belongs at the end or they must change
    // too.
    auto* spinnerPage = new QWidget(body_);
    auto* spinnerBox = new QVBoxLayout(spinnerPage);
    spinnerBox->addWidget(new MemberSpinner(28, spinnerPage), 0, Qt::AlignCenter);
    body_->addWidget(spinnerPage);
    auto* messagePage = new QWidget(body_);
    auto* messageBox = new QVBoxLayout(messagePage);
    messageBox->setContentsMargins(24, 24, 24, 24);
    messageBox->addStretch();
    messageIcon_ = new QLabel(messagePage);
    messageIcon_->setStyleSheet(QStringLiteral("color:%1;").arg(member_look::kMuted.name()));
    messageBox->addWidget(messageIcon_, 0, Qt::AlignHCenter);
    messageBox->addSpacing(12);
    messageTitle_ = member_look::label(QString(), 15, true, member_look::kText, messagePage);
    messageTitle_->setAlignment(Qt::AlignCenter);
    messageTitle_->setObjectName(QStringLiteral("reelCommentsMessage"));
    messageBox->addWidget(messageTitle_);
    messageSubtitle_ = member_look::label(QString(), 13, false, member_look::kMuted, messagePage);
    messageSubtitle_->setAlignment(Qt::AlignCenter);
    messageBox->addWidget(messageSubtitle_);
    auto* retry = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), messagePage);
    retry->setObjectName(QStringLiteral("reelCommentsRetry"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(QStringLiteral("QPushButton{color:#D9B45A;background:transparent;border:none;font-weight:800;padding:12px;}"));
    connect(retry, &QAbstractButton::clicked, this, &ReelCommentsSheet::retry);
    messageRetry_ = retry;
    messageBox->addWidget(retry, 0, Qt::AlignHCenter);
    messageBox->addStretch();
    body_->addWidget(messagePage);
    // No clock is passed, so the delegate takes the current time for its "ago" texts.
    list_ = new ReelCommentsView(container_.read(imageCacheProvider), nullptr, body_);
    list_->onHit = [this](int row, CommentHit hit) { onHit(row, hit); };
    // This can run many times while the user scrolls near the end; each call goes straight to the
    // controller.
    list_->onNearEnd = [this] { controller_->loadMore(); };
    body_->addWidget(list_);
    column->addWidget(body_, 1);

    // Composer.
    auto* composer = new QWidget(this);
    composer->setObjectName(QStringLiteral("reelCommentsComposer"));
    composer->setAttribute(Qt::WA_StyledBackground);
    composer->setStyleSheet(QStringLiteral("#reelCommentsComposer{border-top:1px solid %1;}").arg(member_look::kDivider.name()));
    auto* composerBox = new QVBoxLayout(composer);
    composerBox->setContentsMargins(12, 8, 12, 10);
    composerBox->setSpacing(6);
    replyBanner_ = new QWidget(composer);
    auto* bannerRow = new QHBoxLayout(replyBanner_);
    bannerRow->setContentsMargins(4, 0, 0, 0);
    replyLabel_ = member_look::label(QString(), 12, false, member_look::kMuted, replyBanner_);
    replyLabel_->setWordWrap(false);
    replyLabel_->setObjectName(QStringLiteral("reelCommentsReplyingTo"));
    bannerRow->addWidget(replyLabel_, 1);
    auto* cancel = commentsIconButton(u"close", tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), replyBanner_);
    connect(cancel, &QAbstractButton::clicked, this, &ReelCommentsSheet::cancelReply);
    bannerRow->addWidget(cancel);
    replyBanner_->hide();
    composerBox->addWidget(replyBanner_);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* identity = new CommentsIdentityButton(container_, composer);
    identity_ = identity;
    connect(identity, &QAbstractButton::clicked, this, [this] {
        container_.read(platform::hapticsProvider)->selectionClick();
        showReelIdentitySheet(this, container_);
    });
    row->addWidget(identity, 0, Qt::AlignBottom);
    input_ = new QPlainTextEdit(composer);
    alignWithReading(input_);
    input_->setObjectName(QStringLiteral("reelCommentsInput"));
    // Tab moves on to the send button instead of typing a tab, so the keyboard can leave the
    // field.
    input_->setTabChangesFocus(true);
    input_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard's place shows as the gold frame the other fields take, not the caret alone.
    input_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:1px solid %3;border-radius:18px;padding:6px 10px;font-size:14px;}"
                                         "QPlainTextEdit:focus{border:2px solid #D9B45A;padding:5px 9px;}")
                              .arg(member_look::kSurface.name(), member_look::kText.name(), member_look::kDivider.name()));
    input_->setAccessibleName(tr2(QStringLiteral("تعليقك"), QStringLiteral("Your comment")));
    connect(input_, &QPlainTextEdit::textChanged, this, &ReelCommentsSheet::fitInput);
    // Enter breaks the line here: a comment goes only by its send button.
    row->addWidget(input_, 1, Qt::AlignBottom);
    auto* send = new QToolButton(composer);
    send->setObjectName(QStringLiteral("reelCommentsSend"));
    send->setAccessibleName(tr2(QStringLiteral("إرسال"), QStringLiteral("Send")));
    send->setToolTip(send->accessibleName());
    send->setFixedSize(42, 42);
    symbols::setGlyph(send, u"send", 20);
    send->setCursor(Qt::PointingHandCursor);
    send->setStyleSheet(QStringLiteral("QToolButton{background:#D9B45A;color:#15131A;border:none;border-radius:21px;}"
                                       "QToolButton:disabled{background:#4A4550;color:#8A8590;}"));
    connect(send, &QAbstractButton::clicked, this, &ReelCommentsSheet::submit);
    send_ = send;
    row->addWidget(send, 0, Qt::AlignBottom);
    composerBox->addLayout(row);
    column->addWidget(composer);
    // Puts the composer into its plain state, which sets the first placeholder, and fitInput then
    // gives the field its first height.
    cancelReply();
    fitInput();

    // Registered last, because both callbacks write to widgets built above. The two direct calls
    // afterwards show what the controllers already hold, which may be a loaded list.
    stateListener_ = controller_->addListener([this](const auto&, const ReelCommentsState& next) { onState(next); });
    countListener_ = counts_->addListener([this](const auto&, const auto&) { onCount(); });
    onState(controller_->state());
    onCount();
}

// Both controllers are shared and can outlive the sheet, while the listeners capture this; left
// registered, they would call into a destroyed widget.
ReelCommentsSheet::~ReelCommentsSheet() {
    controller_->removeListener(stateListener_);
    counts_->removeListener(countListener_);
}

void ReelCommentsSheet::showEvent(QShowEvent*) {
    // A widget can be shown more than once in its life; only the first time starts the load.
    if (started_) return;
    started_ = true;
    // The first page is asked for once the sheet is on screen, afresh at every opening.
    QTimer::singleShot(0, this, [this] {
        // The timer has the sheet as its context, so nothing runs if the sheet is gone by then. A
        // load already running or finished is left alone, because only the initial status starts
        // one.
        if (controller_->state().status == CommentsStatus::initial) controller_->loadInitial(reel_.commentCount);
    });
}

// Unlike the first load, this does not look at the status; the button is visible only on the error
// message.
void ReelCommentsSheet::retry() { controller_->loadInitial(reel_.commentCount); }

QString ReelCommentsSheet::countText() const { return count_->text(); }

// Empty unless the message page is showing.
QString ReelCommentsSheet::bodyText() const {
    if (body_->currentIndex() == 1) return messageTitle_->text();
    return {};
}

void ReelCommentsSheet::onCount() {
    // The shared live count wins; until there is one for this reel, the number that came with the
    // reel is shown.
    count_->setText(reelCompactCount(counts_->countFor(reel_.id).value_or(reel_.commentCount)));
}

// Picks the page for the status. An error offers Retry, while "unavailable" and an empty list do
// not. The list view receives the state exactly once per call, whichever page is shown.
void ReelCommentsSheet::onState(const ReelCommentsState& s) {
    const auto message = [this](QStringView glyph, const QString& title, const QString& subtitle, bool retry) {
        symbols::setGlyph(messageIcon_, glyph, 32);
        messageTitle_->setText(title);
        messageSubtitle_->setText(subtitle);
        // An empty subtitle is hidden rather than left blank, so it takes no room under the title.
        messageSubtitle_->setVisible(!subtitle.isEmpty());
        messageRetry_->setVisible(retry);
        body_->setCurrentIndex(1);
    };
    switch (s.status) {
    case CommentsStatus::initial:
    case CommentsStatus::loading:
        body_->setCurrentIndex(0);
        break;
    case CommentsStatus::error:
        message(u"cloud_off", tr2(QStringLiteral("تعذّر تحميل التعليقات. حاول مرة أخرى."), QStringLiteral("Couldn't load comments. Please try again.")),
                QString(), true);
        break;
    case CommentsStatus::unavailable:
        message(u"forum", tr2(QStringLiteral("التعليقات غير متاحة حالياً."), QStringLiteral("Comments aren't available right now.")), QString(), false);
        break;
    case CommentsStatus::loaded:
        if (s.threads.empty()) {
            message(u"chat_bubble_outline", tr2(QStringLiteral("لا توجد تعليقات بعد"), QStringLiteral("No comments yet")),
                    tr2(QStringLiteral("كن أول من يعلّق"), QStringLiteral("Be the first to comment")), false);
        } else {
            // Filled before the page is switched, so the list does not appear with its previous
            // rows.
            list_->setState(s);
            body_->setCurrentIndex(2);
        }
        break;
    }
    // The other cases feed the hidden list too. Otherwise it would keep rows of an earlier state,
    // and rightsAt and openActions read their comments from that model.
    if (s.status != CommentsStatus::loaded || s.threads.empty()) list_->setState(s);
}

void ReelCommentsSheet::fitInput() {
    // One to four lines; past four the field scrolls.
    const QFontMetrics fm(input_->font());
    // For a QPlainTextEdit the document's height is a number of lines, wrapped ones included, not
    // pixels. With a line spacing of 17, two lines give 2 * 17 + 28 = 62 pixels; six lines are
    // held at four, 96 pixels, and the scroll bar is allowed.
    const int lines = int(input_->document()->size().height());
    input_->setVerticalScrollBarPolicy(lines > 4 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    input_->setFixedHeight(std::clamp(lines, 1, 4) * fm.lineSpacing() + 28);
}

// parentId is the comment at the head of the thread, even when the user answers a reply, so
// threads stay one level deep; the banner still names the person actually answered. Text already
// typed is kept and will be sent as the reply.
void ReelCommentsSheet::startReply(const ReelComment& comment, const QString& parentId) {
    replyToId_ = parentId;
    replyToName_ = comment.author.displayName;
    replyLabel_->setText(tr2(QStringLiteral("الرد على "), QStringLiteral("Replying to ")) + replyToName_);
    replyBanner_->show();
    input_->setPlaceholderText(tr2(QStringLiteral("أضف رداً…"), QStringLiteral("Add a reply…")));
    input_->setAccessibleName(tr2(QStringLiteral("ردّك على ") + replyToName_, QStringLiteral("Your reply to ") + replyToName_));
    input_->setFocus();
}

// Also used by the constructor and after a successful post. It drops the reply target but leaves
// the typed text, so a cancelled reply becomes a draft for an ordinary comment.
void ReelCommentsSheet::cancelReply() {
    replyToId_.reset();
    replyToName_.clear();
    replyBanner_->hide();
    input_->setPlaceholderText(tr2(QStringLiteral("أضف تعليقاً…"), QStringLiteral("Add a comment…")));
    input_->setAccessibleName(tr2(QStringLiteral("تعليقك"), QStringLiteral("Your comment")));
}

void ReelCommentsSheet::setPosting(bool posting) {
    posting_ = posting;
    // Disabled with the keyboard on it, the button would pass it round to the sheet's top: it
    // waits in the field, where the next comment is written.
    if (posting && send_->hasFocus()) input_->setFocus(Qt::OtherFocusReason);
    send_->setEnabled(!posting);
}

void ReelCommentsSheet::submit() {
    const QString text = input_->toPlainText().trimmed();
    // Blank text is ignored, and so is a second press while a comment is on its way.
    // setPosting(false) at the end of runSubmit opens the way again.
    if (text.isEmpty() || posting_) return;
    setPosting(true);
    // QCoro starts the coroutine at once, and it carries on after the returned task is dropped.
    // The reply target is copied now, so cancelling the reply while it is being sent does not
    // change where it goes.
    runSubmit(QPointer<ReelCommentsSheet>(this), controller_, replyToId_, text);
}

// Everything it needs comes in by value, because references into the sheet could dangle after a
// wait. The shared pointer keeps the controller alive until the request ends, even when the sheet
// has closed.
QCoro::Task<> ReelCommentsSheet::runSubmit(QPointer<ReelCommentsSheet> self, std::shared_ptr<ReelCommentsController> c,
                                           std::optional<QString> parent, QString text) {
    try {
        if (parent) co_await c->reply(*parent, text);
        else co_await c->post(text);
        // The field and the reply target are reset only after success; on failure both stay, so
        // the user can send again without retyping.
        if (self) {
            self->input_->clear();
            self->cancelReply();
            // A new top-level comment brings the list back to its start. A reply leaves the
            // position, since the user is reading further down.
            if (!parent) self->list_->verticalScrollBar()->setValue(0);
        }
    } catch (...) {
        if (self)
            showAppSnack(self, commentsRefusalOr(std::current_exception(), tr2(QStringLiteral("تعذّر نشر تعليقك. حاول مرة أخرى."),
                                                                              QStringLiteral("Couldn't post your comment. Please try again."))));
    }
    // Reached after success and failure alike, because the catch swallows every exception; without
    // it the send button would stay disabled.
    if (self) self->setPosting(false);
}

// Handles the toggles first, as their rows have a thread but no comment of their own. The footer
// spinner has no thread and stops at the first check.
void ReelCommentsSheet::onHit(int row, CommentHit hit) {
    const ReelCommentsModel* model = list_->commentsModel();
    const CommentThread* thread = model->threadAt(row);
    if (!thread) return;
    if (hit == CommentHit::toggle) {
        controller_->toggleReplies(thread->comment.id);
        return;
    }
    if (hit == CommentHit::loadMore) {
        controller_->loadMoreReplies(thread->comment.id);
        return;
    }
    const ReelComment* comment = model->commentAt(row);
    // A comment still being sent cannot be answered, liked or opened. The keyboard controls are
    // switched off for it too, but a mouse hit still arrives here.
    if (!comment || comment->pending) return;
    if (hit == CommentHit::reply) {
        // The thread's head, not the row's own comment, becomes the parent.
        startReply(*comment, thread->comment.id);
    } else if (hit == CommentHit::more) {
        openActions(row);
    } else if (hit == CommentHit::like) {
        container_.read(platform::hapticsProvider)->selectionClick();
        // Only the id goes along, copied into the coroutine, since the row may have moved or gone
        // when the answer comes.
        runLike(QPointer<ReelCommentsSheet>(this), controller_, comment->id);
    }
}

// Does nothing to the list itself; a changed like shows when the controller publishes a new state.
// Only a failure is reported here, and only while the sheet exists.
QCoro::Task<> ReelCommentsSheet::runLike(QPointer<ReelCommentsSheet> self, std::shared_ptr<ReelCommentsController> c, QString id) {
    try {
        co_await c->toggleLike(id);
    } catch (...) {
        if (self)
            showAppSnack(self, commentsRefusalOr(std::current_exception(), tr2(QStringLiteral("تعذّر تحديث الإعجاب. حاول مرة أخرى."),
                                                                              QStringLiteral("Couldn't update your like. Please try again."))));
    }
}

CommentRights ReelCommentsSheet::rightsAt(int row) const {
    const ReelComment* c = list_->commentsModel()->commentAt(row);
    // A row without a comment gets no rights at all.
    if (!c) return {};
    return commentRightsFor(*c, controller_->isOwn(*c), userId_, reelOwnerId(reel_));
}

void ReelCommentsSheet::openActions(int row) {
    const ReelComment* found = list_->commentsModel()->commentAt(row);
    if (!found) return;
    // Copied, because found points into the model's state and the next state would leave it
    // dangling while the actions sheet is still open. The rights are fixed at the same moment for
    // the same reason.
    const ReelComment comment = *found;
    const CommentRights rights = rightsAt(row);
    QPointer<ReelCommentsSheet> self(this);
    openAppBottomSheet(
        this,
        [self, comment, rights](ModalOverlay* sheet) -> QWidget* {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("reelCommentActions"));
            auto* col = new QVBoxLayout(box);
            col->setContentsMargins(0, 8, 0, 12);
            col->setSpacing(0);
            auto* handle = new QWidget(box);
            handle->setFixedSize(40, 4);
            handle->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.25);border-radius:2px;"));
            col->addWidget(handle, 0, Qt::AlignHCenter);
            col->addSpacing(8);
            // This helper captures by reference and is used only while the sheet is being built.
            // The click handler inside it runs later, so it takes its own copies of sheet and act.
            const auto add = [&](QStringView glyph, const QString& text, bool destructive, const char* name, std::function<void()> act) {
                auto* b = commentsActionRow(glyph, text, destructive, box);
                b->setObjectName(QString::fromLatin1(name));
                QObject::connect(b, &QAbstractButton::clicked, box, [sheet, act] {
                    // The actions sheet is dismissed before the action runs, so a confirm dialog
                    // is not opened while that sheet is still up.
                    sheet->dismiss();
                    act();
                });
                col->addWidget(b);
            };
            // Each action checks self again, because the comments sheet may have been destroyed
            // while the actions were showing.
            add(u"content_copy", tr2(QStringLiteral("نسخ"), QStringLiteral("Copy")), false, "reelCommentCopyAction", [self, comment] {
                if (self) self->copyComment(comment);
            });
            // One row serves both directions; its label comes from rights.unpin, and pinComment
            // asks for the opposite of the copied isPinned.
            if (rights.pin || rights.unpin)
                add(u"push_pin",
                    rights.unpin ? tr2(QStringLiteral("إلغاء التثبيت"), QStringLiteral("Unpin"))
                                 : tr2(QStringLiteral("تثبيت التعليق"), QStringLiteral("Pin comment")),
                    false, "reelCommentPinAction", [self, comment] {
                        if (self) self->pinComment(comment);
                    });
            if (rights.remove)
                add(u"delete_outline", tr2(QStringLiteral("حذف"), QStringLiteral("Delete")), true, "reelCommentDeleteAction", [self, comment] {
                    if (self) self->deleteComment(comment);
                });
            if (rights.report)
                add(u"flag", tr2(QStringLiteral("إبلاغ"), QStringLiteral("Report")), false, "reelCommentReportAction", [self, comment] {
                    if (self) self->reportComment(comment);
                });
            return box;
        },
        member_look::kGround, std::nullopt);
}

void ReelCommentsSheet::copyComment(const ReelComment& comment) {
    container_.read(platform::clipboardServiceProvider)->setText(comment.text);
    showAppSnack(this, tr2(QStringLiteral("نُسخ التعليق"), QStringLiteral("Comment copied")));
}

// The new state is worked out from the comment as it was when the actions sheet opened: pinned
// then means unpin now.
void ReelCommentsSheet::pinComment(const ReelComment& comment) {
    runPin(QPointer<ReelCommentsSheet>(this), container_.read(zenvarRepositoryProvider), controller_, reel_.id, comment.id, !comment.isPinned);
}

// Unlike the other actions, this one calls the repository directly and then tells the controller.
QCoro::Task<> ReelCommentsSheet::runPin(QPointer<ReelCommentsSheet> self, std::shared_ptr<ZenvarRepository> repo,
                                        std::shared_ptr<ReelCommentsController> c, QString reelId, QString id, bool pinned) {
    try {
        co_await repo->setCommentPin(reelId, id, pinned);
        // Applied only after the server has accepted, so a failed pin leaves the list as it was.
        // It runs even if the sheet has closed, because c is held by the coroutine.
        c->applyPin(id, pinned);
    } catch (...) {
        if (self) showAppSnack(self, tr2(QStringLiteral("تعذّر التثبيت الآن"), QStringLiteral("Could not pin right now")));
    }
}

// Passing confirmed as true skips the question and goes straight to the removal.
void ReelCommentsSheet::deleteComment(const ReelComment& comment, bool confirmed) {
    runDelete(QPointer<ReelCommentsSheet>(this), controller_, comment, confirmed);
}

// The comment is taken by value: the dialog can stay open for a long time, and the list may be
// rebuilt behind it.
QCoro::Task<> ReelCommentsSheet::runDelete(QPointer<ReelCommentsSheet> self, std::shared_ptr<ReelCommentsController> c, ReelComment comment,
                                           bool confirmed) {
    if (!confirmed) {
        AppConfirmDialogOptions o;
        o.title = tr2(QStringLiteral("حذف التعليق؟"), QStringLiteral("Delete comment?"));
        o.message = tr2(QStringLiteral("سيتم حذف هذا التعليق نهائياً."), QStringLiteral("This comment will be permanently removed."));
        o.confirmLabel = tr2(QStringLiteral("حذف"), QStringLiteral("Delete"));
        o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
        o.confirmColor = member_look::kRed;
        o.accentColor = member_look::kGold;
        // The dialog's task is a local awaited on its own: GCC 12 mishandles a co_await inside
        // a short-circuit expression.
        if (self) {
            auto asked = showAppConfirmDialog(self, o);
            confirmed = co_await std::move(asked);
        }
    }
    // Covers a refusal as well as a sheet that closed during the question; in both cases nothing
    // is removed.
    if (!confirmed || !self) co_return;
    try {
        // Success shows no message, while a refusal by the server or a failed request does.
        co_await c->remove(comment.id);
    } catch (...) {
        if (self)
            showAppSnack(self, commentsRefusalOr(std::current_exception(), tr2(QStringLiteral("تعذّر حذف التعليق. حاول مرة أخرى."),
                                                                              QStringLiteral("Couldn't delete the comment. Please try again."))));
    }
}

void ReelCommentsSheet::reportComment(const ReelComment& comment, bool confirmed) {
    runReport(QPointer<ReelCommentsSheet>(this), controller_, comment, confirmed);
}

// Follows the same steps as runDelete: ask unless already confirmed, stop if refused or if the
// sheet is gone, then send.
QCoro::Task<> ReelCommentsSheet::runReport(QPointer<ReelCommentsSheet> self, std::shared_ptr<ReelCommentsController> c, ReelComment comment,
                                           bool confirmed) {
    if (!confirmed) {
        AppConfirmDialogOptions o;
        o.title = tr2(QStringLiteral("الإبلاغ عن التعليق؟"), QStringLiteral("Report comment?"));
        o.message = tr2(QStringLiteral("سيقوم فريقنا بمراجعة هذا التعليق."), QStringLiteral("Our team will review this comment."));
        o.confirmLabel = tr2(QStringLiteral("إبلاغ"), QStringLiteral("Report"));
        o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
        o.confirmColor = member_look::kGold;
        o.accentColor = member_look::kGold;
        // The dialog's task is a local awaited on its own: GCC 12 mishandles a co_await inside
        // a short-circuit expression.
        if (self) {
            auto asked = showAppConfirmDialog(self, o);
            confirmed = co_await std::move(asked);
        }
    }
    if (!confirmed || !self) co_return;
    try {
        co_await c->report(comment.id);
        // A report is acknowledged in words, since this code changes nothing in the list that
        // would show it went through.
        if (self) showAppSnack(self, tr2(QStringLiteral("شكراً — سنراجع التعليق."), QStringLiteral("Thanks — we'll review it.")));
    } catch (...) {
        if (self)
            showAppSnack(self, commentsRefusalOr(std::current_exception(), tr2(QStringLiteral("تعذّر الإبلاغ عن التعليق. حاول مرة أخرى."),
                                                                              QStringLiteral("Couldn't report the comment. Please try again."))));
    }
}

// Asks for far more height than the content needs, so the sheet does not grow or shrink with the
// number of comments; the panel around it decides what it really gets.
QSize ReelCommentsSheet::sizeHint() const { return QSize(QWidget::sizeHint().width(), 4000); }

// The returned task finishes when the overlay gives its result, so a caller can wait for the sheet
// to close or drop the task and let it run.
QCoro::Task<> showReelCommentsSheet(QWidget* context, di::ProviderContainer& container, FeedReel reel) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor(0, 0, 0, 140));
    auto* sheet = new ReelCommentsSheet(container, std::move(reel), overlay);
    // The panel is in place before the overlay opens.
    overlay->setPanel(new AppSheetPanel(sheet, member_look::kGround, 20), 0.9);
    overlay->open();
    co_await ModalOverlay::result(overlay);
}

// ---- button ------------------------------------------------------------------------------

ReelCommentButton::ReelCommentButton(std::shared_ptr<ReelCommentCountController> counts, FeedReel reel, QWidget* parent)
    : ReelRailButton(parent), counts_(std::move(counts)), reel_(std::move(reel)) {
    setObjectName(QStringLiteral("reel_comment_button"));
    // The button follows the same shared count as the sheet's header, so both change together. The
    // refresh after it draws the first number.
    listener_ = counts_->addListener([this](const auto&, const auto&) { refresh(); });
    refresh();
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click rather than in the constructor, when the button may not yet sit
        // in its final parent. Outside any scope the click does nothing.
        di::ProviderContainer* c = di::ProviderScope::of(this);
        if (!c) return;
        c->read(platform::hapticsProvider)->selectionClick();
        // The sheet is opened over the whole window, not just the button, and its task is not
        // waited for.
        showReelCommentsSheet(window(), *c, reel_);
    });
}

// The listener captures this, and the count controller is shared, so it may live on after the
// button.
ReelCommentButton::~ReelCommentButton() { counts_->removeListener(listener_); }

void ReelCommentButton::refresh() {
    const qint64 next = counts_->countFor(reel_.id).value_or(reel_.commentCount);
    // An unchanged count is not drawn again. The exceptions are a button whose listener is not
    // registered yet and one with glyphShown_ still set; that flag is cleared just below, so it
    // forces a single redraw.
    if (next == count() && listener_ != 0 && !glyphShown_) return;
    glyphShown_ = false;
    show(QStringLiteral("chat_bubble_outline"), QColor(255, 255, 255), next, tr2(QStringLiteral("التعليقات"), QStringLiteral("Comments")));
}

// The count controller is read once and shared by the buttons this factory makes. The function
// returned keeps that shared pointer and not the container, which each button finds for itself
// when clicked.
ReelCommentButtonFactory reelCommentButtonFactory(di::ProviderContainer& container) {
    auto counts = container.read(reelCommentCountControllerProvider.notifier);
    return [counts](const FeedReel& reel, QWidget* parent) -> QWidget* { return new ReelCommentButton(counts, reel, parent); };
}
