/*
 * Builds the card shown over a reel for one member and hands over to whatever is picked from it.
 * The body fills its column from the member's page controller at each state change; the trust
 * record comes from a second provider and queues another redraw when it arrives. Taps leave the
 * body through three callbacks that the sheet wires up, and a drag to the top is the fourth way
 * out. The four share one guard, which closes the overlay first and then opens the next place, so
 * the sheet needs attach() right after it is opened.
 */
#include "app/features/reels/members/widgets/knight_card_sheet.h"
#include "app/core/l10n/shown_dates.h"
#include "app/features/reels/members/widgets/knight_moments_viewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/draggable_sheet.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/features/reels/members/widgets/knight_page_screen.h"
#include "app/features/reels/members/widgets/member_look.h"
#include "app/platform/platform_providers.h"

namespace {

// One latest clip on the card's strip.
class KnightClipTile : public QPushButton {
public:
    // `reel` is moved into reel_ first, so the constructor reads reel_ from here on. The painter
    // is given a callback that repaints this tile.
    KnightClipTile(std::shared_ptr<ImageCache> images, FeedReel reel, QWidget* parent)
        : QPushButton(parent), reel_(std::move(reel)), thumbs_(std::move(images), [this] { update(); }) {
        setObjectName(QStringLiteral("knight_card_clip_") + reel_.id);
        setFixedSize(84, 150);
        setCursor(Qt::PointingHandCursor);
        // The button carries no text, so a screen reader depends on this name; a missing and an
        // empty title both fall back to the general word.
        setAccessibleName(reel_.title && !reel_.title->isEmpty() ? *reel_.title : tr2(QStringLiteral("مقطع"), QStringLiteral("A clip")));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        // Set before the picture is drawn, so the thumbnail and the placeholder are both cut to
        // the rounded corners.
        p.setClipPath(clip);
        // The lambda draws the placeholder: with a tile of 84 by 150 the centre is (42, 75), so
        // the 24-pixel icon starts at (30, 63).
        thumbs_.paint(p, QRectF(rect()), reel_.thumbnailUrl, reel_.videoUrl, [](QPainter& q, const QRectF& b) {
            q.fillRect(b, member_look::kSurface);
            symbols::paint(q, u"movie", QRectF(b.center().x() - 12, b.center().y() - 12, 24, 24), member_look::kMuted);
        });
    }

private:
    FeedReel reel_;
    ReelThumbnailPainter thumbs_;
};

// One figure over its caption. The figure is laid out left to right even in Arabic, so "4.6 ★"
// keeps the star after the number.
QWidget* knightFact(const QString& value, const QString& label, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto* top = member_look::label(value, 16, true, member_look::kText, w);
    top->setLayoutDirection(Qt::LeftToRight);
    top->setAlignment(Qt::AlignCenter);
    auto* bottom = member_look::label(label, 12, false, member_look::kMuted, w);
    bottom->setAlignment(Qt::AlignCenter);
    v->addWidget(top);
    v->addWidget(bottom);
    return w;
}

}  // namespace

// A missing record counts as facts, so the card shows no warning while the record is still on its
// way. Any standing other than the exact texts ACTIVE and CLOSED, an unknown one included, gives
// the suspended warning.
KnightStanding knightStandingOf(const std::optional<PublicTrustRecordDto>& record) {
    if (!record || record->standing == u"ACTIVE") return KnightStanding::facts;
    if (record->standing == u"CLOSED") return KnightStanding::closed;
    return KnightStanding::suspended;
}

// The record, its ratings and the score may each be absent, and each gap gives the dash. A score
// is rounded to one decimal: 4.56 becomes "4.6 ★".
QString knightRatingText(const std::optional<PublicTrustRecordDto>& record) {
    if (!record || !record->ratings || !record->ratings->averageScore) return QStringLiteral("—");
    return QString::number(*record->ratings->averageScore, 'f', 1) + QStringLiteral(" ★");
}

// left_ is set before close() runs, so a size report or tap that arrives during the closing finds
// the guard shut. The opener is looked at after close(), because closing may take it away; the
// call still returns true then, with `then` skipped. This object has to outlive close() for the
// same reason.
bool KnightCardLeaving::leave(const std::function<void()>& close, const std::function<void(QWidget*)>& then) {
    if (left_) return false;
    left_ = true;
    if (close) close();
    if (opener_ && then) then(opener_);
    return true;
}

// ---- body --------------------------------------------------------------------------------

KnightCardBody::KnightCardBody(di::ProviderContainer& container, QString userId, QWidget* parent)
    : QWidget(parent), container_(container), userId_(std::move(userId)) {
    setObjectName(QStringLiteral("knight_card"));
    controller_ = container_.read(knightPageControllerProvider(userId_));
    // Stays empty when there is no current user, which rebuild() treats as looking at somebody
    // else's card.
    if (const auto user = container_.read(currentUserProvider)) viewerId_ = user->userId;
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 8, 16, 16);
    column_->setSpacing(12);
    // The listener holds a bare `this`, so the destructor has to remove it. The direct rebuild()
    // after it draws the state the controller already has.
    listener_ = controller_->addListener([this](const auto&, const auto&) { rebuild(); });
    rebuild();
}

// The controller is shared and can outlive the card; a listener left behind would call rebuild()
// on a destroyed widget.
KnightCardBody::~KnightCardBody() { controller_->removeListener(listener_); }

QString KnightCardBody::text() const {
    QStringList out;
    // Searches nested widgets as well, but looks at labels alone: the captions of the push buttons
    // are not part of the text.
    for (const QLabel* l : findChildren<QLabel*>())
        if (!l->text().isEmpty()) out << l->text();
    return out.join(QLatin1Char('\n'));
}

// Empties the column and fills it again from the controller's state and record_. It ends early
// with a spinner or with the unavailable text, so the code past those two exits can count on a
// page.
void KnightCardBody::rebuild() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once, because deleteLater() keeps the widget until control is back in the
            // event loop. A plain delete could destroy the button whose click led to this redraw.
            w->hide();
            w->deleteLater();
        }
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (inner->widget()) {
                    inner->widget()->hide();
                    inner->widget()->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
    // The old button is about to be deleted, and messageButton() must not hand it out. It is set
    // again further down if this card offers messages.
    message_ = nullptr;
    auto* handle = new QWidget(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.25);border-radius:2px;"));
    column_->addWidget(handle, 0, Qt::AlignHCenter);
    const KnightPageState& s = controller_->state();
    const auto* value = s.valueOrNull();
    // The spinner is for the first load. During a reload the value already held stays on show.
    if (!value && s.isLoading()) {
        column_->addWidget(new MemberSpinner(28, this), 0, Qt::AlignHCenter);
        column_->addStretch();
        return;
    }
    // Three cases end here: no value at all, a value that holds no page, and an error with no load
    // running. An error whose retry is under way keeps showing the page it has.
    if (!value || !*value || (s.hasError() && !s.isLoading())) {
        auto* l = member_look::label(tr2(QStringLiteral("هذه الصفحة غير متاحة"), QStringLiteral("This page is unavailable")), 14, false, member_look::kMuted, this);
        l->setAlignment(Qt::AlignCenter);
        column_->addWidget(l);
        column_->addStretch();
        return;
    }
    // A copy, so `k` and the clip handlers do not depend on the controller's state object, which
    // the next change may replace.
    const KnightMomentsPage page = **value;
    const KnightIdentity& k = page.knight;
    // The trust record of the member's public account, fetched afresh for each card.
    if (k.publicAccountId && trustFor_ != k.publicAccountId) {
        // Noted before listening: the answer triggers another rebuild(), and without this mark
        // that one would subscribe again, and so on without end. A different account id passes the
        // test and replaces the subscription.
        trustFor_ = k.publicAccountId;
        QPointer<KnightCardBody> self(this);
        trust_ = container_.listen<di::AsyncValue<std::optional<PublicTrustRecordDto>>, QString>(
            publicTrustRecordProvider(*k.publicAccountId),
            [self](const auto*, const di::AsyncValue<std::optional<PublicTrustRecordDto>>& v) {
                // The answer may come after the card is gone. Loading states are skipped so that
                // the record already shown is kept.
                if (!self || v.isLoading()) return;
                // An answer without a value empties record_; the card then shows 0 deals and a
                // dash for the rating.
                self->record_ = v.valueOrNull() ? *v.valueOrNull() : std::nullopt;
                // Queued, because a direct call could land in the middle of the rebuild() that is
                // subscribing here and tear down a half-built column. The card is checked again,
                // since it may close before the queued call runs.
                QMetaObject::invokeMethod(self, [self] {
                    if (self) self->rebuild();
                }, Qt::QueuedConnection);
            },
            true);
    }
    // The test for an empty id keeps a missing user from ever matching the member.
    const bool self = !viewerId_.isEmpty() && viewerId_ == userId_;

    auto* identity = new QHBoxLayout;
    auto* avatar = new MemberAvatar(container_.read(imageCacheProvider), 64, true, this);
    avatar->setIdentity(knightCardName(k.displayName), k.avatarUrl);
    identity->addWidget(avatar);
    auto* names = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    auto* name = member_look::label(knightCardName(k.displayName), 18, true, member_look::kText, this);
    name->setWordWrap(false);
    nameRow->addWidget(name);
    if (k.isPro) {
        auto* pro = new ZenvarProBadge(this);
        pro->setObjectName(QStringLiteral("knight_card_pro"));
        nameRow->addWidget(pro, 0, Qt::AlignVCenter);
    }
    // The Pro badge comes with the page, but this mark and the joining date need the trust record,
    // so they appear with a later redraw.
    if (record_ && record_->verified) {
        auto* mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("knight_card_verified"));
        symbols::setGlyph(mark, u"verified", 18);
        mark->setStyleSheet(QStringLiteral("color:#D9B45A;background:transparent;"));
        nameRow->addWidget(mark);
    }
    nameRow->addStretch();
    names->addLayout(nameRow);
    // Converted to local time before the day is taken: 22:30 UTC is already the next day for a
    // viewer at UTC+3.
    if (record_ && record_->memberSince)
        names->addWidget(member_look::label(tr2(QStringLiteral("عضو منذ "), QStringLiteral("Member since ")) +
                                                shown::day(record_->memberSince->toLocalTime().date()),
                                            12, false, member_look::kMuted, this));
    identity->addLayout(names, 1);
    column_->addLayout(identity);

    // The two warnings take the place of the figures, so a closed or suspended account shows no
    // deals or rating beside them.
    switch (knightStandingOf(record_)) {
    case KnightStanding::facts: {
        auto* facts = new QHBoxLayout;
        // Zero when the record or its trust part is absent. The follower count below comes from
        // the page and does not wait for the record.
        const qint64 deals = record_ && record_->trust ? record_->trust->completedTrades : 0;
        facts->addWidget(knightFact(QString::number(deals), tr2(QStringLiteral("صفقات مكتملة"), QStringLiteral("Completed deals")), this), 1);
        facts->addWidget(knightFact(knightRatingText(record_), tr2(QStringLiteral("التقييم"), QStringLiteral("Rating")), this), 1);
        facts->addWidget(knightFact(QString::number(k.followerCount), tr2(QStringLiteral("متابِع"), QStringLiteral("Followers")), this), 1);
        column_->addLayout(facts);
        break;
    }
    case KnightStanding::closed:
        column_->addWidget(member_look::label(tr2(QStringLiteral("أُغلق هذا الحساب. لا ترسل مالًا لمن يدّعي أنّه صاحبه."),
                                                  QStringLiteral("This account is closed. Do not send money to anyone who claims to own it.")),
                                              13, true, member_look::kRed, this));
        break;
    case KnightStanding::suspended:
        column_->addWidget(member_look::label(
            tr2(QStringLiteral("هذا الحساب موقوف حاليًّا، ولا يمكن بدء صفقة معه الآن. لا ترسل لصاحبه مالًا خارج CorvelPay مهما كان السبب."),
                QStringLiteral("This account is suspended for now and no deal can be started with it. Do not send its owner money outside Corvel Pay, whatever the reason.")),
            13, true, member_look::kRed, this));
        break;
    }

    if (!self) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        auto* follow = new KnightFollowButton(this);
        // The button asks for 168 pixels by default; here it shares a narrow row with up to two
        // others.
        follow->setMinimumWidth(0);
        follow->setFollowing(k.isFollowing);
        auto c = controller_;
        connect(follow, &QAbstractButton::clicked, this, [this, c] {
            container_.read(platform::hapticsProvider)->selectionClick();
            c->toggleFollow();
        });
        actions->addWidget(follow);
        auto* connectButton = new KnightConnectButton(controller_, this);
        connectButton->setConnection(k.connection);
        actions->addWidget(connectButton);
        // The conversation is created by public account id, not by userId_, so a member without
        // one gets no message button.
        if (k.publicAccountId) {
            message_ = member_look::pillButton(tr2(QStringLiteral("راسله"), QStringLiteral("Message")), false, this);
            message_->setObjectName(QStringLiteral("knight_card_message"));
            symbols::setButtonIcon(message_, u"chat_bubble_outline");
            const QString account = *k.publicAccountId;
            connect(message_, &QAbstractButton::clicked, this, [this, account] {
                // Drops a second tap while the first request runs. The flag sits on the card, not
                // on the button, so it still holds after a redraw has replaced the button.
                if (messageBusy_) return;
                messageBusy_ = true;
                openChat(QPointer<KnightCardBody>(this), container_.read(chatRepositoryProvider), account);
            });
            actions->addWidget(message_);
        }
        actions->addStretch();
        column_->addLayout(actions);
    }

    if (!page.reels.empty()) {
        column_->addWidget(member_look::label(tr2(QStringLiteral("أحدث مقاطعه"), QStringLiteral("Latest clips")), 14, true, member_look::kText, this));
        auto* strip = new QHBoxLayout;
        strip->setSpacing(6);
        // At most nine tiles: 25 loaded clips give 9, and 4 give 4.
        const int n = std::min<int>(9, int(page.reels.size()));
        for (int i = 0; i < n; ++i) {
            auto* tile = new KnightClipTile(container_.read(imageCacheProvider), page.reels[std::size_t(i)], this);
            const FeedReel reel = page.reels[std::size_t(i)];
            // The whole page is captured, so the viewer can go through the loaded clips beyond the
            // nine shown here.
            connect(tile, &QAbstractButton::clicked, this, [this, page, reel] {
                if (onClipTap) onClipTap(page, reel);
            });
            strip->addWidget(tile);
        }
        strip->addStretch();
        auto* stripBox = new QWidget(this);
        // The box gets its layout before it goes into the scroll area, which does not resize its
        // widget here and takes the size from that layout.
        stripBox->setLayout(strip);
        auto* scroller = new QScrollArea(this);
        scroller->setWidget(stripBox);
        scroller->setFixedHeight(160);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
        column_->addWidget(scroller);
    }
    auto* full = member_look::pillButton(tr2(QStringLiteral("صفحته الكاملة"), QStringLiteral("Full page")), false, this);
    full->setObjectName(QStringLiteral("knight_card_full_page"));
    symbols::setButtonIcon(full, u"open_in_full");
    connect(full, &QAbstractButton::clicked, this, [this] {
        // Looked up at the tap, because the callbacks are assigned after the constructor has
        // already run its first rebuild().
        if (onFullPage) onFullPage();
    });
    // Centred at its own width: stretched across the card, the icon and the text drift apart.
    column_->addWidget(full, 0, Qt::AlignHCenter);
    column_->addStretch();
}

// Static, with its needs passed by value: the card may close while the request runs, and the
// shared pointer keeps the repository alive until it ends.
QCoro::Task<> KnightCardBody::openChat(QPointer<KnightCardBody> self, std::shared_ptr<ChatRepository> chats, QString accountId) {
    std::optional<QString> id;
    // A failure of any kind leaves `id` empty and is reported below, once the card is known to
    // exist.
    try {
        auto task = chats->createConversationWithPublicAccountIds(QStringList{accountId});
        const ChatConversation conversation = co_await std::move(task);
        id = conversation.id;
    } catch (...) {
    }
    if (!self) co_return;
    // Cleared on success and on failure alike, so the button works again after an error.
    self->messageBusy_ = false;
    if (!id) {
        showAppSnack(self, tr2(QStringLiteral("تعذّر فتح المحادثة، حاول مرّة أخرى."), QStringLiteral("Couldn't open the chat. Try again.")));
        co_return;
    }
    if (self->onChatOpened) self->onChatOpened(*id);
}

// ---- sheet -------------------------------------------------------------------------------

namespace {
// The scroll area takes ownership of the body and keeps it at its own width, so the card scrolls
// up and down.
QScrollArea* knightCardScroll(KnightCardBody* body) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    return scroll;
}
}  // namespace

// The base class is built first, so `userId` is copied for the body before it is moved into
// userId_. The sheet opens at 62 % and can rest at 35 % or at the full height.
KnightCardSheet::KnightCardSheet(di::ProviderContainer& container, QString userId, QWidget* opener, QWidget* parent)
    : DraggableSheet(knightCardScroll(new KnightCardBody(container, userId)), QColor(0x17, 0x15, 0x1C), 22, {0.35, 0.62, 1.0}, 0.62, parent),
      container_(container),
      userId_(std::move(userId)),
      leaving_(QPointer<QWidget>(opener)) {
    // The body was created inside the base class's arguments, so it is found through the child
    // tree.
    body_ = findChild<KnightCardBody*>();
    const QString id = userId_;
    di::ProviderContainer* c = &container_;
    // The inner lambda holds the container and the id instead of `this`, since it runs after the
    // overlay was told to close.
    body_->onFullPage = [this, c, id] { leave([c, id](QWidget*) { openKnightFullPage(*c, id); }); };
    body_->onClipTap = [this, c, id](const KnightMomentsPage& page, const FeedReel& reel) {
        // Copied out first: both references belong to the tapped tile's handler, which goes with
        // the card.
        const QString reelId = reel.id;
        std::vector<FeedReel> reels = page.reels;
        leave([c, id, reels, reelId](QWidget* opener) { openKnightMomentsViewer(opener, *c, id, reels, reelId); });
    };
    body_->onChatOpened = [this, c](const QString& conversationId) {
        leave([c, conversationId](QWidget*) { c->read(goRouterProvider)->push(AppRoutes::chatThreadPath(conversationId)); });
    };
    // The size is told many times during one drag; only the first time at the top leaves.
    connect(this, &DraggableSheet::sizeChanged, this, [this, c, id](qreal f) {
        // A report of 0.96 keeps the card and 0.97 leaves, so the drag need not reach exactly 1.0.
        if (f >= 0.97) leave([c, id](QWidget*) { openKnightFullPage(*c, id); });
    });
}

void KnightCardSheet::leave(std::function<void(QWidget*)> then) {
    // A copy for the lambda, so closing does not go through the sheet's own member. With no
    // overlay attached the dismissal is skipped and `then` still runs.
    QPointer<ModalOverlay> overlay = overlay_;
    leaving_.leave([overlay] {
        if (overlay) overlay->dismiss();
    }, then);
}

void showKnightCard(QWidget* context, di::ProviderContainer& container, QString userId) {
    container.read(platform::hapticsProvider)->selectionClick();
    auto* card = new KnightCardSheet(container, std::move(userId), context);
    // The overlay exists once the sheet is opened, so it is handed over afterwards; until then
    // leave() has nothing to dismiss.
    card->attach(openDraggableSheet(context, card));
}

void openKnightFullPage(di::ProviderContainer& container, const QString& userId) {
    container.read(platform::hapticsProvider)->selectionClick();
    container.read(goRouterProvider)->push(AppRoutes::knightPagePath(userId));
}
