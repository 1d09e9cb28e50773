/*
 * Shows a member's full page: a header that scrolls together with a grid of moments, three to a
 * row. Each controller state goes through onState(), which picks the skeleton, the message or the
 * grid, and fills the header before the grid is laid out. The header is a real widget placed over
 * row 0 of the list, so the model, the delegate and placeHeader() have to agree on that row. Taps
 * go to the controller, and the buttons take their look from the state that comes back. The series
 * row is loaded on its own, and a failure there leaves the rest untouched.
 */
#include "app/features/reels/members/widgets/knight_page_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/presentation/conversation/chat_viewable_photo.h"
#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/features/reels/members/widgets/knight_moments_viewer.h"
#include "app/features/reels/members/widgets/member_look.h"
#include "app/features/reels/members/widgets/reel_creator_sheets.h"
#include "app/platform/platform_providers.h"

namespace {

// Used between the skeleton's bars; the real grid gets its gaps from the list spacing below.
constexpr int kKnightGridGap = 3;
// The list's spacing, kept on both sides of every item.
constexpr int kKnightGridSpacing = 1;

QToolButton* knightBackButton(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("knight_back"));
    b->setFixedSize(40, 40);
    // The arrow is picked once from the parent's direction, so the parent must have its layout
    // direction before this is called.
    symbols::setGlyph(b, symbols::backName(parent ? parent->layoutDirection() : Qt::LeftToRight), 22);
    b->setAccessibleName(tr2(QStringLiteral("العودة"), QStringLiteral("Back")));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{background:rgba(0,0,0,0.45);color:#F2F0F5;border:1px solid rgba(255,255,255,0.25);border-radius:20px;}"));
    return b;
}

void knightTilePlaceholder(QPainter& p, const QRectF& box) {
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(0x2A, 0x24, 0x33));
    g.setColorAt(1, QColor(0x15, 0x13, 0x1A));
    p.fillRect(box, g);
    symbols::paint(p, u"movie", QRectF(box.center().x() - 14, box.center().y() - 14, 28, 28), QColor(255, 255, 255, 60));
}

}  // namespace

// One decimal below ten units and none from there on: 999 stays "999", 1234 gives "1.2K", 45678
// gives "46K" and 2500000 gives "2.5M".
QString knightCompact(qint64 n) {
    const auto scaled = [](double q, const char* suffix) {
        return QString::number(q, 'f', q < 10 ? 1 : 0) + QLatin1String(suffix);
    };
    if (n >= 1000000) return scaled(double(n) / 1000000.0, "M");
    if (n < 1000) return QString::number(n);
    return scaled(double(n) / 1000.0, "K");
}

QString knightCardName(const std::optional<QString>& displayName) {
    const QString t = displayName.value_or(QString()).trimmed();
    // Trimmed first, so a name of blanks counts as empty. A name such as "@lina9" is a handle, not
    // a name to show, and gives the general title too.
    if (t.isEmpty() || t.startsWith(QLatin1Char('@'))) return tr2(QStringLiteral("فارس Corvel"), QStringLiteral("Corvel knight"));
    return t;
}

// ---- buttons -----------------------------------------------------------------------------

KnightFollowButton::KnightFollowButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("knight_follow_button"));
    setCheckable(true);
    setMinimumWidth(168);
    setCursor(Qt::PointingHandCursor);
    // Gives the button a text, icon and style before the first state arrives.
    setFollowing(false);
}

// A click flips a checkable button by itself, so setChecked() brings it back in line with the
// controller's state. It does not emit clicked(), so no new follow request results. The pill is
// highlighted while not following, when the button invites a tap.
void KnightFollowButton::setFollowing(bool following) {
    setChecked(following);
    setText(following ? tr2(QStringLiteral("تتابعه"), QStringLiteral("Following")) : tr2(QStringLiteral("متابعة"), QStringLiteral("Follow")));
    setAccessibleName(text());
    symbols::setButtonIcon(this, following ? u"check" : u"person_add");
    member_look::stylePill(this, !following);
}

KnightConnectButton::KnightConnectButton(std::shared_ptr<KnightPageController> controller, QWidget* parent)
    : QPushButton(parent), controller_(std::move(controller)) {
    setObjectName(QStringLiteral("knight_connect_button"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // These two taps would undo something, so they ask first; the other two states go straight
        // to the controller.
        const bool ask = connection_ == KnightConnection::requested || connection_ == KnightConnection::connected;
        run(QPointer<KnightConnectButton>(this), controller_, ask);
    });
    setConnection(KnightConnection::none);
}

void KnightConnectButton::setConnection(KnightConnection c) {
    connection_ = c;
    struct Look {
        const char* en;
        const char* ar;
        const char16_t* icon;
        bool highlighted;
    };
    // Indexed by the enum's value, so the rows must stay in the order of KnightConnection. A new
    // state needs a row here, or the lookup reads past the end.
    static const Look looks[] = {{"Connect", "تواصل", u"handshake", false},
                                 {"Requested", "طُلب التواصل", u"schedule", false},
                                 {"Accept", "اقبل التواصل", u"handshake", true},
                                 {"Connected", "متواصلان", u"handshake", false}};
    const Look& l = looks[int(c)];
    setText(tr2(QString::fromUtf8(l.ar), QString::fromUtf8(l.en)));
    setAccessibleName(text());
    symbols::setButtonIcon(this, QStringView(l.icon));
    member_look::stylePill(this, l.highlighted);
}

// For a caller that already has the answer: no question is asked, and false does nothing.
void KnightConnectButton::act(bool confirmed) {
    if (!confirmed) return;
    run(QPointer<KnightConnectButton>(this), controller_, false);
}

// Feels the tap, asks if needed, sends it and reports a refusal. It is static because the button
// can be deleted at either wait, for example when the card redraws; `self` is checked after each
// one, and the controller is held by value so the request can finish without the button.
QCoro::Task<> KnightConnectButton::run(QPointer<KnightConnectButton> self, std::shared_ptr<KnightPageController> controller, bool ask) {
    if (!self) co_return;
    // Without a provider scope around the button the haptic is skipped and the tap goes on.
    if (auto* c = di::ProviderScope::of(self)) c->read(platform::hapticsProvider)->selectionClick();
    if (ask) {
        AppConfirmDialogOptions o;
        // The same dialog serves both cases; the state at this moment decides whether it speaks of
        // a request or of a connection.
        o.title = self->connection_ == KnightConnection::requested ? tr2(QStringLiteral("سحب طلب التواصل؟"), QStringLiteral("Withdraw the request?"))
                                                                   : tr2(QStringLiteral("إنهاء التواصل؟"), QStringLiteral("Remove the connection?"));
        o.message = tr2(QStringLiteral("لن يُبلَّغ الطرف الآخر، وتبقى المتابعة كما هي."), QStringLiteral("They will not be told, and following stays as it is."));
        o.confirmLabel = tr2(QStringLiteral("نعم"), QStringLiteral("Yes"));
        o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
        o.confirmKey = QStringLiteral("knight_connect_confirm");
        o.confirmColor = member_look::kGold;
        o.accentColor = member_look::kGold;
        const bool yes = co_await showAppConfirmDialog(self, o);
        // If the button went away while the dialog was open, even a yes is dropped.
        if (!yes || !self) co_return;
    }
    // No target state is passed: the controller works out from its own state what the tap means.
    const ConnectOutcome outcome = co_await controller->connectionTap();
    if (!self) co_return;
    // Other outcomes show no message; the new look comes through setConnection() with the next
    // state.
    if (outcome == ConnectOutcome::blocked) showAppSnack(self, tr2(QStringLiteral("لا يمكن التواصل مع هذا الفارس."), QStringLiteral("You can't connect with this Knight.")));
    else if (outcome == ConnectOutcome::failed) showAppSnack(self, tr2(QStringLiteral("تعذّر الآن، حاول بعد قليل."), QStringLiteral("Couldn't do that now, try again shortly.")));
}

// ---- grid --------------------------------------------------------------------------------

void KnightMomentsModel::setPage(const KnightMomentsPage& page, bool loadingMore) {
    // True when the new list is longer and starts with the ids already held. The size test has to
    // come first, because std::equal() reads as many items from the new list as the old one has.
    const bool grew = page.reels.size() > reels_.size() && std::equal(reels_.begin(), reels_.end(), page.reels.begin(),
                                                                      [](const FeedReel& a, const FeedReel& b) { return a.id == b.id; });
    // An empty list is left to the reset below, since its "no moments" row would have to go as
    // well. A change of the loading flag also takes that way.
    if (grew && !reels_.empty() && loadingMore_ == loadingMore) {
        // Later pages are appended rows; the header and the loaded tiles stay.
        const int first = 1 + int(reels_.size());
        // The last row is inclusive. With 12 tiles loaded and 24 arriving, rows 13 to 24 are
        // inserted and the footer moves from 13 to 25.
        beginInsertRows({}, first, first + int(page.reels.size() - reels_.size()) - 1);
        reels_ = page.reels;
        endInsertRows();
        return;
    }
    // Covers a shorter, reordered or equally long list. The view may lose its place here, which is
    // why onState() puts the scroll position back.
    beginResetModel();
    reels_ = page.reels;
    loadingMore_ = loadingMore;
    endResetModel();
}

// Header, then the tiles or a single "no moments" row, then the footer: 3 rows for an empty list
// and 14 for 12 reels. A valid parent has no children, as this is a flat list.
int KnightMomentsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return 1 + (reels_.empty() ? 1 : int(reels_.size())) + 1;
}

// The two ends are tested first, so the rows between them are tiles or, in an empty list, the one
// text row.
KnightMomentsModel::Row KnightMomentsModel::kind(int row) const {
    if (row == 0) return Row::header;
    if (row == rowCount() - 1) return Row::footer;
    return reels_.empty() ? Row::empty : Row::tile;
}

// Row 1 is the first reel, because the header takes row 0. Null tells the caller that the row is
// no tile; the pointer holds until the next setPage().
const FeedReel* KnightMomentsModel::reelAt(int row) const {
    return kind(row) == Row::tile ? &reels_[std::size_t(row - 1)] : nullptr;
}

QVariant KnightMomentsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != KeyRole) return {};
    if (const FeedReel* r = reelAt(index.row())) {
        const QString title = r->title.value_or(QString()).trimmed();
        if (role == KeyRole) return title.isEmpty() ? QVariant() : QVariant(QStringLiteral("knight_moment_title_") + r->id);
        // The shown text is the bare title. The accessible text of a repost goes on to the badge:
        // "Sunset · Reposted", or just "Reposted" without a title.
        if (role == Qt::DisplayRole || !r->isRepost) return title;
        // The repost badge is read out with the tile.
        const QString badge = tr2(QStringLiteral("معاد نشرها"), QStringLiteral("Reposted"));
        return title.isEmpty() ? badge : title + QStringLiteral(" · ") + badge;
    }
    if (kind(index.row()) == Row::empty) return tr2(QStringLiteral("لا لحظات بعد"), QStringLiteral("No moments yet"));
    return {};
}

// The thumbnail painter's callback goes through the `repaint` hook, which the screen sets later;
// it is tested because it may still be unset.
KnightMomentsDelegate::KnightMomentsDelegate(const KnightMomentsModel* model, std::shared_ptr<ImageCache> images, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), thumbnails_(std::move(images), [this] {
          if (repaint) repaint();
      }) {}

QSize KnightMomentsDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // Asked anew for each size, so a new layout after a resize uses the current width. The fixed
    // number serves a delegate with no hook set.
    const int w = viewportWidth ? viewportWidth() : 420;
    // Edge to edge: the header row and a row of three tiles take the viewport's whole width.
    const int full = std::max(100, w - 2 * kKnightGridSpacing);
    switch (model_->kind(index.row())) {
    case KnightMomentsModel::Row::header:
        // The row takes the header widget's own height, so it grows and shrinks with the header's
        // content at the next layout.
        return {full, headerHeight ? headerHeight() : 300};
    case KnightMomentsModel::Row::empty:
        return {full, 220};
    case KnightMomentsModel::Row::footer:
        // The footer is a row of the model but takes no height.
        return {full, 0};
    case KnightMomentsModel::Row::tile: {
        // The list keeps its spacing on both sides of every tile and wraps one that would end
        // on the edge: one pixel to spare.
        const int tile = (std::max(100, w) - 6 * kKnightGridSpacing - 1) / 3;
        // The ratio is 9 to 16. A viewport of 420 gives tiles of (420 - 6 - 1) / 3 = 137 by 243,
        // and three of them with their spacing take 417.
        return {tile, int(tile / 0.5625)};
    }
    }
    return {};
}

// Draws the tiles and the "no moments" row. Header and footer draw nothing here; the header's
// widget covers its row. The painter is shared by the rows, so its clip, pen and font are restored
// at the end.
void KnightMomentsDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto kind = model_->kind(index.row());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF box = option.rect;
    if (kind == KnightMomentsModel::Row::empty) {
        symbols::paint(*p, u"movie", QRectF(box.center().x() - 20, box.center().y() - 40, 40, 40), member_look::kMuted);
        p->setPen(member_look::kMuted);
        p->drawText(box.adjusted(0, 20, 0, 0), Qt::AlignCenter, tr2(QStringLiteral("لا لحظات بعد"), QStringLiteral("No moments yet")));
    } else if (kind == KnightMomentsModel::Row::tile) {
        const FeedReel& reel = *model_->reelAt(index.row());
        // Keeps a picture larger than the tile from running over its neighbours.
        p->setClipRect(box);
        thumbnails_.paint(*p, box, reel.thumbnailUrl, reel.videoUrl, knightTilePlaceholder);
        // A dark fade of at most 86 pixels, laid over the picture and under the white text so that
        // it can be read on a bright thumbnail.
        const qreal shade = std::min<qreal>(86, box.height());
        QLinearGradient g(box.left(), box.bottom() - shade, box.left(), box.bottom());
        g.setColorAt(0, QColor(0, 0, 0, 0));
        g.setColorAt(1, QColor(0, 0, 0, 170));
        p->fillRect(QRectF(box.left(), box.bottom() - shade, box.width(), shade), g);
        const MirroredGeometry m(option.direction, box);
        if (reel.isRepost) {
            // Placed as for left to right, then mirrored by the row's direction.
            const QRectF badge = m.rect(QRectF(box.left() + 6, box.top() + 6, 22, 22));
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0, 0, 0, 150));
            p->drawRoundedRect(badge, 6, 6);
            symbols::paint(*p, u"repeat", badge.adjusted(3, 3, -3, -3), QColor(255, 255, 255));
        }
        QFont f = p->font();
        f.setPixelSize(11);
        f.setBold(true);
        p->setFont(f);
        p->setPen(QColor(255, 255, 255));
        const QString title = reel.title.value_or(QString()).trimmed();
        if (!title.isEmpty()) {
            // The box is as tall as the wrapped title: Arabic lines stand taller than the font's
            // own line height, and a fixed box clipped their top line.
            const QFontMetricsF fm(f);
            // Cut to about two lines' worth of text: a tile 137 wide gives (137 - 12) * 2 - 8 =
            // 242 pixels. The 8 allow for room that wrapping leaves unused at a line's end.
            const QString shown = fm.elidedText(title, Qt::ElideRight, (box.width() - 12) * 2 - 8);
            // The same flags measure and draw the title; with different ones the measured height
            // would not fit the drawn text.
            const int flags = int(m.horizontal(Qt::AlignLeading) | Qt::AlignBottom | Qt::TextWordWrap);
            // The height given is far more than a title needs, so the result is that of the text
            // itself.
            const qreal lines = fm.boundingRect(QRectF(0, 0, box.width() - 12, 1e4), flags, shown).height() + 2;
            // Ends 22 pixels above the tile's bottom, just over the play icon, which starts at 20,
            // and grows upwards with the number of lines.
            p->drawText(QRectF(box.left() + 6, box.bottom() - 22 - lines, box.width() - 12, lines), flags, shown);
        }
        // The view count reads left to right in both languages.
        const QRectF play(box.left() + 6, box.bottom() - 20, 14, 14);
        symbols::paint(*p, u"play_arrow", play, QColor(255, 255, 255));
        p->drawText(QRectF(play.right() + 2, play.top() - 1, box.width() - 24, 16), Qt::AlignLeft | Qt::AlignVCenter, knightCompact(reel.viewCount));
    }
    p->restore();
}

// ---- screen ------------------------------------------------------------------------------

KnightPageScreen::KnightPageScreen(di::ProviderContainer& container, QString userId, QWidget* parent)
    : QWidget(parent), container_(container), userId_(std::move(userId)) {
    setObjectName(QStringLiteral("KnightPageScreen"));
    // A plain QWidget subclass does not draw a style sheet's background without this. The sheet
    // selects by object name, so the children do not take on the gradient.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#KnightPageScreen{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #221C2B,stop:1 #0B0A0E);}"));
    // Set before the children are made, since the back buttons choose their arrow from it.
    setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    // Lets the screen take the keyboard focus, which the refresh key depends on.
    setFocusPolicy(Qt::StrongFocus);
    controller_ = container_.read(knightPageControllerProvider(userId_));
    if (const auto user = container_.read(currentUserProvider)) viewerId_ = user->userId;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Pages are addressed by number: 0 the skeleton, 1 the message, 2 the grid. The order of the
    // addWidget() calls below must match onState() and messageText().
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_);

    // Skeleton.
    auto* skeleton = new QWidget(pages_);
    // Its bars are cut off below the fold rather than making the window taller.
    skeleton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* sk = new QVBoxLayout(skeleton);
    auto* skBack = knightBackButton(skeleton);
    connect(skBack, &QAbstractButton::clicked, this, &KnightPageScreen::dismiss);
    sk->addWidget(skBack, 0, Qt::AlignLeading);
    const auto bar = [skeleton](int w, int h, int r) {
        auto* b = new QWidget(skeleton);
        b->setFixedSize(w, h);
        b->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.08);border-radius:%1px;").arg(r));
        return b;
    };
    // A radius of half the side makes this bar a circle, in the avatar's place.
    sk->addWidget(bar(94, 94, 47), 0, Qt::AlignHCenter);
    sk->addWidget(bar(160, 18, 6), 0, Qt::AlignHCenter);
    sk->addWidget(bar(200, 14, 6), 0, Qt::AlignHCenter);
    auto* skGrid = new QGridLayout;
    skGrid->setSpacing(kKnightGridGap);
    for (int i = 0; i < 9; ++i) skGrid->addWidget(bar(128, 227, 0), i / 3, i % 3);
    sk->addLayout(skGrid);
    sk->addStretch();
    pages_->addWidget(skeleton);

    // Message.
    auto* msg = new QWidget(pages_);
    auto* mv = new QVBoxLayout(msg);
    auto* msgBack = knightBackButton(msg);
    connect(msgBack, &QAbstractButton::clicked, this, &KnightPageScreen::dismiss);
    mv->addWidget(msgBack, 0, Qt::AlignLeading);
    mv->addStretch();
    message_ = member_look::label(QString(), 15, false, member_look::kText, msg);
    message_->setObjectName(QStringLiteral("knight_message"));
    message_->setAlignment(Qt::AlignCenter);
    mv->addWidget(message_);
    retry_ = member_look::pillButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), false, msg);
    symbols::setButtonIcon(retry_, u"refresh");
    connect(retry_, &QAbstractButton::clicked, this, [this] { controller_->retry(); });
    mv->addWidget(retry_, 0, Qt::AlignHCenter);
    mv->addStretch();
    pages_->addWidget(msg);

    // Body: the header as the first row of the grid.
    grid_ = new QListView(pages_);
    grid_->setObjectName(QStringLiteral("knight_moments_grid"));
    grid_->setAccessibleName(tr2(QStringLiteral("اللحظات"), QStringLiteral("Moments")));
    model_ = new KnightMomentsModel(grid_);
    // The delegate keeps a bare pointer to the model; the grid owns both.
    delegate_ = new KnightMomentsDelegate(model_, container_.read(imageCacheProvider), grid_);
    grid_->setModel(model_);
    grid_->setItemDelegate(delegate_);
    grid_->setViewMode(QListView::ListMode);
    grid_->setFlow(QListView::LeftToRight);
    // Flow and wrapping together turn the list into a grid: the header is as wide as the viewport
    // and gets a line to itself, then three tiles fit on each line.
    grid_->setWrapping(true);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setMovement(QListView::Static);
    grid_->setSpacing(kKnightGridSpacing);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    // Scrolling by pixels lets the tall header glide out of view, and makes the scroll bar's
    // values pixels, which maybeLoadMore() counts on.
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its room kept always (the style draws no handle while nothing scrolls): a bar shown as
    // needed makes the list lay rows out narrower than the viewport it leaves, by the style's
    // extent rather than the bar's width, and the third tile of a row wrapped.
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    grid_->viewport()->setAutoFillBackground(false);
    delegate_->repaint = [this] { grid_->viewport()->update(); };
    delegate_->viewportWidth = [this] { return grid_->viewport()->width(); };
    connect(grid_, &QListView::clicked, this, [this](const QModelIndex& i) {
        // The header, the footer and the "no moments" row give null, so clicks on them do nothing.
        if (const FeedReel* r = model_->reelAt(i.row())) openMoment(*r);
    });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &KnightPageScreen::maybeLoadMore);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &KnightPageScreen::placeHeader);
    // The tile sizes follow the viewport's width, so its resizes are watched, not the screen's.
    grid_->viewport()->installEventFilter(this);
    pages_->addWidget(grid_);

    // A child of the viewport, so it is clipped with the rows and its buttons get the clicks that
    // fall on row 0.
    header_ = new QWidget(grid_->viewport());
    header_->setObjectName(QStringLiteral("knight_header"));
    auto* hv = new QVBoxLayout(header_);
    hv->setContentsMargins(8, 8, 8, 8);
    hv->setSpacing(8);
    auto* back = knightBackButton(header_);
    connect(back, &QAbstractButton::clicked, this, &KnightPageScreen::dismiss);
    hv->addWidget(back, 0, Qt::AlignLeading);
    avatar_ = new MemberAvatar(container_.read(imageCacheProvider), 88, true, header_);
    avatar_->setObjectName(QStringLiteral("knight_avatar"));
    auto* avatarButton = new QPushButton(header_);
    avatarButton->setObjectName(QStringLiteral("knight_avatar_button"));
    avatarButton->setAccessibleName(tr2(QStringLiteral("الصورة الشخصية"), QStringLiteral("Profile picture")));
    avatarButton->setFlat(true);
    avatarButton->setFixedSize(avatar_->sizeHint());
    avatarButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    // Moved into the button and made transparent for the mouse, so the button gets the clicks; it
    // was sized from the avatar above.
    avatar_->setParent(avatarButton);
    avatar_->move(0, 0);
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(avatarButton, &QAbstractButton::clicked, this, [this] {
        // Full screen only when there is a photo.
        if (!avatarUrl_ || avatarUrl_->trimmed().isEmpty()) return;
        // The viewer gets the same trimmed address that was just tested.
        container_.read(chatPhotoViewerOpenerProvider)(this, avatarUrl_->trimmed(), name_->text(), QStringLiteral("knight_avatar_") + userId_);
    });
    hv->addWidget(avatarButton, 0, Qt::AlignHCenter);
    name_ = member_look::label(QString(), 20, true, member_look::kText, header_);
    name_->setAlignment(Qt::AlignCenter);
    name_->setObjectName(QStringLiteral("knight_name"));
    hv->addWidget(name_);
    pro_ = new ZenvarProBadge(header_);
    pro_->setObjectName(QStringLiteral("knight_pro"));
    pro_->hide();
    hv->addWidget(pro_, 0, Qt::AlignHCenter);
    auto* statsRow = new QHBoxLayout;
    statsRow->addStretch();
    for (int i = 0; i < 3; ++i) {
        // A thin rule goes before the second and the third figure, so none stands at either end.
        if (i > 0) {
            auto* rule = new QWidget(header_);
            rule->setFixedSize(1, 26);
            rule->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.18);"));
            statsRow->addSpacing(16);
            statsRow->addWidget(rule);
            statsRow->addSpacing(16);
        }
        stats_[i] = new QLabel(header_);
        stats_[i]->setTextFormat(Qt::RichText);
        stats_[i]->setAlignment(Qt::AlignCenter);
        stats_[i]->setStyleSheet(QStringLiteral("background:transparent;"));
        statsRow->addWidget(stats_[i]);
    }
    statsRow->addStretch();
    hv->addLayout(statsRow);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    follow_ = new KnightFollowButton(header_);
    connect(follow_, &QAbstractButton::clicked, this, [this] {
        container_.read(platform::hapticsProvider)->selectionClick();
        controller_->toggleFollow();
    });
    actions->addWidget(follow_);
    connect_ = new KnightConnectButton(controller_, header_);
    actions->addWidget(connect_);
    actions->addStretch();
    hv->addLayout(actions);
    connections_ = member_look::label(QString(), 13, false, member_look::kMuted, header_);
    connections_->setObjectName(QStringLiteral("knight_connection_count"));
    connections_->setAlignment(Qt::AlignCenter);
    hv->addWidget(connections_);
    seriesRow_ = new QWidget(header_);
    seriesRow_->setObjectName(QStringLiteral("knightSeriesRow"));
    // Left empty for now; loadSeries() fetches this layout from the row and casts it to a
    // QVBoxLayout.
    new QVBoxLayout(seriesRow_);
    seriesRow_->hide();
    hv->addWidget(seriesRow_);
    // Measured from the widget at each layout, so a change to the header needs doItemsLayout()
    // before its row fits again.
    delegate_->headerHeight = [this] { return header_->sizeHint().height(); };

    // Comes after the widgets are built, since onState() touches the header, the model and the
    // stacked pages. The direct call shows the state the controller already has.
    listener_ = controller_->addListener([this](const auto&, const KnightPageState& s) { onState(s); });
    onState(controller_->state());
    // Asked for once per screen; a refresh of the page does not load the series again.
    loadSeries(QPointer<KnightPageScreen>(this), container_.read(reelSeriesRepositoryProvider), userId_);
}

// The listener holds a bare `this`, and the shared controller may live on after the screen.
KnightPageScreen::~KnightPageScreen() { controller_->removeListener(listener_); }

// visualRect() is in viewport coordinates: scrolled down by 120 pixels, row 0 starts at -120, and
// the header goes there. It has to run after each layout and each scroll step.
void KnightPageScreen::placeHeader() {
    // The header rides over the grid's first row, so it scrolls with the moments.
    header_->setGeometry(grid_->visualRect(model_->index(0)));
    header_->show();
}

bool KnightPageScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::Resize) {
        // The sizes depend on the width, so the rows are laid out anew. The header follows from
        // the event loop, as this filter runs before the viewport has handled the resize itself;
        // the queued call is dropped if the screen is destroyed first.
        grid_->doItemsLayout();
        QMetaObject::invokeMethod(this, [this] { placeHeader(); }, Qt::QueuedConnection);
    }
    // The event is passed on, so the grid still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Empty unless the message page is the one on show, even if the label still holds an older text.
QString KnightPageScreen::messageText() const { return pages_->currentIndex() == 1 ? message_->text() : QString(); }

// A settled error comes first and replaces even a page already shown. While a load runs the error
// is passed over: a value still held stays on the grid, and without one the skeleton shows.
void KnightPageScreen::onState(const KnightPageState& s) {
    if (s.hasError() && !s.isLoading()) {
        message_->setText(tr2(QStringLiteral("تعذّر تحميل الصفحة. حاول مرة أخرى."), QStringLiteral("Couldn't load this page. Please try again.")));
        retry_->show();
        pages_->setCurrentIndex(1);
        return;
    }
    const auto* value = s.valueOrNull();
    if (!value) {
        pages_->setCurrentIndex(0);
        return;
    }
    if (!*value) {
        message_->setText(tr2(QStringLiteral("هذه الصفحة غير متاحة"), QStringLiteral("This page is unavailable")));
        // The load itself succeeded and there is no page, so trying again is not offered.
        retry_->hide();
        pages_->setCurrentIndex(1);
        return;
    }
    // Filled before the layout below, which measures the header to size its row.
    fillHeader(**value);
    // Read before the model changes, since a reset can send the list back to the top.
    const int keep = grid_->verticalScrollBar()->value();
    model_->setPage(**value, controller_->loadingMore());
    grid_->doItemsLayout();
    // The bar clamps the value to its range, so the layout has to be done first. If the list
    // became shorter, the view ends at the new bottom.
    grid_->verticalScrollBar()->setValue(keep);
    pages_->setCurrentIndex(2);
    placeHeader();
}

void KnightPageScreen::fillHeader(const KnightMomentsPage& page) {
    const KnightIdentity& k = page.knight;
    avatarUrl_ = k.avatarUrl;
    avatar_->setIdentity(k.displayName.value_or(QString()), k.avatarUrl);
    name_->setText(k.displayName.value_or(QString()));
    pro_->setVisible(k.isPro);
    const auto stat = [](qint64 n, const QString& label) {
        // The left-to-right mark keeps "1.2K" in order within Arabic text. The caption is escaped
        // because the label reads its text as HTML.
        return QStringLiteral("<div style='color:#F2F0F5;font-size:18px;font-weight:800'>&lrm;%1</div><div style='color:#9A97A3;font-size:12px'>%2</div>")
            .arg(knightCompact(n), label.toHtmlEscaped());
    };
    // The member's total, which may be more than the moments loaded so far.
    stats_[0]->setText(stat(page.total, tr2(QStringLiteral("لحظة"), QStringLiteral("Moments"))));
    stats_[1]->setText(stat(k.followerCount, tr2(QStringLiteral("متابِع"), QStringLiteral("Followers"))));
    stats_[2]->setText(stat(page.totalViews, tr2(QStringLiteral("مشاهدة"), QStringLiteral("Views"))));
    follow_->setFollowing(k.isFollowing);
    connect_->setConnection(k.connection);
    // Nobody connects with themselves. Without a current user the ids differ and the button shows.
    connect_->setVisible(viewerId_ != userId_);
    // The line is hidden at zero. Unlike the figures above, the number is written out in full.
    connections_->setVisible(k.connectionCount > 0);
    connections_->setText(QString::number(k.connectionCount) + tr2(QStringLiteral(" تواصل"), QStringLiteral(" connections")));
}

void KnightPageScreen::maybeLoadMore() {
    const QScrollBar* bar = grid_->verticalScrollBar();
    // Starts 800 pixels before the end: with a maximum of 5000, from 4200 on. It runs at each
    // change of the bar's value, so loadMore() is called many times while the view stays near the
    // end.
    if (bar->maximum() - bar->value() <= 800) controller_->loadMore();
}

void KnightPageScreen::keyPressEvent(QKeyEvent* event) {
    // The desktop's pull to refresh.
    if (event->key() == Qt::Key_F5 || event->matches(QKeySequence::Refresh)) {
        // Handled here and not passed on; other keys go to the base class.
        controller_->refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KnightPageScreen::dismiss() {
    container_.read(platform::hapticsProvider)->selectionClick();
    auto router = container_.read(goRouterProvider);
    // A page that was opened directly has nothing beneath it, so leaving it goes to the home page.
    if (router->canPop()) router->pop();
    else router->goNamed(QStringLiteral("home"));
}

void KnightPageScreen::openMoment(const FeedReel& reel) {
    container_.read(platform::hapticsProvider)->selectionClick();
    const auto page = controller_->current();
    // The viewer gets the list the controller has loaded and starts at the tapped one. If no page
    // is held, the tapped reel is a list of its own.
    std::vector<FeedReel> reels = page ? page->reels : std::vector<FeedReel>{reel};
    openKnightMomentsViewer(this, container_, userId_, std::move(reels), reel.id);
}

// Static, as the screen may be closed before the answer comes; the repository and the id are held
// by value until then.
QCoro::Task<> KnightPageScreen::loadSeries(QPointer<KnightPageScreen> self, std::shared_ptr<ReelSeriesRepository> repo, QString userId) {
    std::vector<KnightSeries> series;
    try {
        series = co_await repo->knightSeries(userId);
    } catch (...) {
        co_return;  // a failed request hides the row
    }
    // With no series the row stays hidden, as the constructor left it.
    if (!self || series.empty()) co_return;
    auto* box = static_cast<QVBoxLayout*>(self->seriesRow_->layout());
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(member_look::label(tr2(QStringLiteral("السلاسل"), QStringLiteral("Series")), 14, true, member_look::kText, self->seriesRow_));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const KnightSeries& s : series) {
        auto* chip = member_look::pillButton(s.title + QStringLiteral(" · ") + QString::number(s.episodeCount) +
                                                 tr2(QStringLiteral(" حلقات"), QStringLiteral(" episodes")),
                                             false, self->seriesRow_);
        chip->setObjectName(QStringLiteral("knightSeries_") + s.id);
        symbols::setButtonIcon(chip, u"video_library");
        // A copy for the handler: `series` ends with this coroutine, while the chip lives on.
        const QString id = s.id;
        QObject::connect(chip, &QAbstractButton::clicked, self, [self, id] {
            if (self) showSeriesSheet(self, self->container_, id, std::nullopt);
        });
        chips->addWidget(chip);
    }
    chips->addStretch();
    box->addLayout(chips);
    // The row makes the header taller, so the grid is laid out again to enlarge row 0, and then
    // the header takes the new rectangle. Without these steps it would be squeezed into its old
    // height.
    self->seriesRow_->show();
    self->grid_->doItemsLayout();
    self->placeHeader();
}
