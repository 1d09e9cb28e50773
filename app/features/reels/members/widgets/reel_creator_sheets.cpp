/*
 * Builds the chips under a reel and the bottom sheets they open: a series' episodes, or the clips
 * that answer a reel. Pressing a chip opens a sheet in an overlay, pushes the answered clip's
 * route or opens the upload page with this reel as the one replied to. Both sheets are one widget,
 * set up by a factory that fills in its fields and then starts the load. The load runs as a
 * coroutine and hands its outcome back to the widget, which picks one of four stacked pages:
 * spinner, empty text, failure text or list.
 */
#include "app/features/reels/members/widgets/reel_creator_sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/members/widgets/member_look.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/reels/upload/reel_upload_screen.h"

namespace {

// The position is tested for presence, not for value, so position 0 is still printed. Position 3
// with title "Rain" gives "3. Rain"; with no position the title stands alone, and a missing title
// counts as empty text.
QString creatorRowTitle(const FeedReel& r) {
    const QString title = r.title.value_or(QString());
    return r.seriesPos ? QString::number(*r.seriesPos) + QStringLiteral(". ") + title : title;
}

// Reads reels straight from the model by row number instead of through data(), so it only works
// with a CreatorReelsModel. Being a child of the view, it is deleted along with it. The thumbnail
// callback repaints the viewport, because that is the widget the rows are drawn on.
class CreatorReelsDelegate : public QStyledItemDelegate {
public:
    CreatorReelsDelegate(const CreatorReelsModel* model, std::shared_ptr<ImageCache> images, QListView* view)
        : QStyledItemDelegate(view), model_(model), thumbs_(std::move(images), [view] { view->viewport()->update(); }) {}
    // The height matches the geometry in paint(): 6 above the thumbnail, 64 for it and 6 below
    // make 76. Change them together.
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex&) const override { return {o.rect.width(), 76}; }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF row = o.rect;
        const MirroredGeometry g(o.direction, row);
        if (model_->isSelected(index.row())) p->fillRect(row, QColor(255, 255, 255, 18));
        const FeedReel& r = model_->reel(index.row());
        const QRectF thumb = g.rect(QRectF(row.left() + 16, row.top() + 6, 40, 64));
        QPainterPath clip;
        clip.addRoundedRect(thumb, 6, 6);
        p->setClipPath(clip);
        thumbs_.paint(*p, thumb, r.thumbnailUrl, QString(), [](QPainter& q, const QRectF& b) {
            q.fillRect(b, QColor(255, 255, 255, 20));
            symbols::paint(q, u"play_arrow", QRectF(b.center().x() - 10, b.center().y() - 10, 20, 20), member_look::kMuted);
        });
        // The rounded clip is meant for the thumbnail alone; left on, it would cut away the title,
        // which lies outside it.
        p->setClipping(false);
        QFont f = p->font();
        f.setPixelSize(13);
        f.setBold(true);
        p->setFont(f);
        p->setPen(member_look::kText);
        // The text starts at 68, which is the 16 margin, the 40 thumbnail and a gap of 12; taking
        // 84 off the width leaves 16 at the far edge. A row 360 wide gives text 276 wide, from 68
        // to 344.
        const QRectF text = g.rect(QRectF(row.left() + 68, row.top() + 8, row.width() - 84, 60));
        // The title may wrap, so it is elided to roughly two lines' length rather than one: a text
        // width of 276 allows 542 pixels. The 10 held back leaves some room for what word wrapping
        // wastes at the end of the first line.
        p->drawText(text, g.horizontal(Qt::AlignLeading) | Qt::AlignVCenter | Qt::TextWordWrap,
                    QFontMetricsF(f).elidedText(creatorRowTitle(r), Qt::ElideRight, text.width() * 2 - 10));
        p->restore();
    }

private:
    const CreatorReelsModel* model_;
    // Mutable because paint() is const but has to call the painter's own drawing method.
    mutable ReelThumbnailPainter thumbs_;
};

}  // namespace

QString reelReplyWithClipText() { return tr2(QStringLiteral("ردّ بمقطع"), QStringLiteral("Reply with a clip")); }

void openReelReplyUpload(di::ProviderContainer& container, const FeedReel& reel) {
    auto router = container.read(goRouterProvider);
    if (!router) return;
    ReelUploadArgs args;
    args.replyTo = reel;
    // The arguments travel in a std::any, so the receiver has to cast to exactly ReelUploadArgs.
    router->pushNamed(QStringLiteral("reel-upload"), {}, {}, std::any(std::move(args)));
}

// The keys do double duty: they become the buttons' object names and choose the action in the
// bar's click handler, so a new key needs a branch there too. A series reel without a position is
// labelled as episode 1.
std::vector<CreatorChip> creatorChipsFor(const FeedReel& reel) {
    std::vector<CreatorChip> out;
    if (reel.seriesId)
        out.push_back({QStringLiteral("reelSeriesChip"), QStringLiteral("video_library"),
                       tr2(QStringLiteral("الحلقة "), QStringLiteral("Episode ")) + QString::number(reel.seriesPos.value_or(1)) + QStringLiteral(" · ") +
                           reel.seriesTitle.value_or(QString())});
    if (reel.replyToReelId)
        out.push_back({QStringLiteral("reelReplyToChip"), QStringLiteral("reply"), tr2(QStringLiteral("ردّ على مقطع"), QStringLiteral("Reply to a clip"))});
    if (reel.replyCount > 0)
        out.push_back({QStringLiteral("reelRepliesChip"), QStringLiteral("forum"),
                       tr2(QString::number(reel.replyCount) + QStringLiteral(" ردود بالمقاطع"), QString::number(reel.replyCount) + QStringLiteral(" clip replies"))});
    out.push_back({QStringLiteral("reelReplyWithClip"), QStringLiteral("videocam"), reelReplyWithClipText()});
    return out;
}

// Gives nothing when there is no current reel, when it isn't in the list or when it is the last
// one. With episodes a, b, c, current b gives 2 and current c gives nothing.
std::optional<int> nextEpisodeIndex(const std::vector<FeedReel>& episodes, const std::optional<QString>& current) {
    if (!current) return std::nullopt;
    for (int i = 0; i < int(episodes.size()); ++i)
        if (episodes[std::size_t(i)].id == *current) return i + 1 < int(episodes.size()) ? std::optional<int>(i + 1) : std::nullopt;
    return std::nullopt;
}

// ---- bar ---------------------------------------------------------------------------------

ReelCreatorBar::ReelCreatorBar(di::ProviderContainer& container, FeedReel reel, QWidget* parent)
    : QWidget(parent), container_(container), reel_(std::move(reel)) {
    setObjectName(QStringLiteral("reelCreatorBar"));
    setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    auto* row = new FlowLayout(this, 6);
    for (const CreatorChip& c : creatorChipsFor(reel_)) {
        auto* b = new IconLabelButton(this);
        b->setObjectName(c.key);
        b->setCursor(Qt::PointingHandCursor);
        b->setMaximumWidth(190 + 40);
        QFont f = b->font();
        f.setPixelSize(12);
        f.setBold(true);
        // This font is only used for measuring; the button draws with the style sheet below. Keep
        // the size and weight of the two in step, or labels will be cut too early or overrun. The
        // tooltip and accessible name keep the full label.
        b->setText(QFontMetrics(f).elidedText(c.label, Qt::ElideRight, 190));
        b->setToolTip(c.label);
        b->setAccessibleName(c.label);
        symbols::setButtonIcon(b, c.icon);
        b->setStyleSheet(QStringLiteral("QPushButton{background:rgba(0,0,0,0.4);color:white;font-weight:800;font-size:12px;border:none;border-radius:14px;padding:5px 10px;}"));
        const QString key = c.key;
        // The series and answered-clip ids are dereferenced without a check because those chips
        // are only created when the ids are present. The key is captured by value, since the chip
        // list is gone once the constructor ends.
        connect(b, &QAbstractButton::clicked, this, [this, key] {
            if (key == u"reelSeriesChip") showSeriesSheet(this, container_, *reel_.seriesId, reel_.id);
            else if (key == u"reelReplyToChip") container_.read(goRouterProvider)->push(AppRoutes::reelsByIdPath(*reel_.replyToReelId));
            else if (key == u"reelRepliesChip") showReelRepliesSheet(this, container_, reel_);
            else openReelReplyUpload(container_, reel_);
        });
        row->addWidget(b);
    }
}

// Null when the reel has no such chip.
QPushButton* ReelCreatorBar::chip(const QString& key) const { return findChild<QPushButton*>(key); }

// ---- sheets ------------------------------------------------------------------------------

void CreatorReelsModel::setReels(std::vector<FeedReel> reels, std::optional<QString> selected) {
    // Reels and selected id change inside one reset, so the view never pairs the new rows with the
    // old highlight.
    beginResetModel();
    reels_ = std::move(reels);
    selected_ = std::move(selected);
    endResetModel();
}

QVariant CreatorReelsModel::data(const QModelIndex& index, int role) const {
    // The delegate doesn't use this; it gives accessibility tools the same text that is painted.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return creatorRowTitle(reel(index.row()));
    return {};
}

// Builds the frame common to both sheets but loads nothing. The factories must set the id and kind
// first, then call load().
ReelCreatorSheet::ReelCreatorSheet(di::ProviderContainer& c, ModalOverlay* overlay) : container_(c), overlay_(overlay) {
    setObjectName(QStringLiteral("reelCreatorSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#reelCreatorSheet{background:%1;}").arg(member_look::kGround.name()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 12, 0, 12);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 16, 8);
    auto* titles = new QVBoxLayout;
    title_ = member_look::label(QString(), 16, true, member_look::kText, this);
    subtitle_ = member_look::label(QString(), 12, false, member_look::kMuted, this);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    header->addLayout(titles, 1);
    next_ = member_look::pillButton(tr2(QStringLiteral("الحلقة التالية"), QStringLiteral("Next episode")), true, this);
    next_->setObjectName(QStringLiteral("reelSeriesNext"));
    symbols::setButtonIcon(next_, u"skip_next");
    next_->hide();
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (replyTo_) {
            // Copies are taken so that nothing after dismiss() touches the sheet's members, and
            // the upload page opens whether or not the sheet outlives its overlay.
            const FeedReel reel = *replyTo_;
            di::ProviderContainer& c = container_;
            if (overlay_) overlay_->dismiss();
            openReelReplyUpload(c, reel);
        } else if (nextId_) {
            openReel(*nextId_);
        }
    });
    header->addWidget(next_);
    col->addLayout(header);
    body_ = new QStackedWidget(this);
    auto* spin = new QWidget(body_);
    (new QVBoxLayout(spin))->addWidget(new MemberSpinner(24, spin), 0, Qt::AlignCenter);
    // The order of adding pages is a contract: 0 spinner, 1 empty, 2 failed, 3 list. load(),
    // show() and stateText() refer to them by these numbers.
    body_->addWidget(spin);
    empty_ = member_look::label(QString(), 13, false, member_look::kMuted, body_);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(24, 24, 24, 24);
    body_->addWidget(empty_);
    auto* failedPage = new QWidget(body_);
    auto* fv = new QVBoxLayout(failedPage);
    failed_ = member_look::label(tr2(QStringLiteral("تعذّر التحميل. حاول مرة أخرى."), QStringLiteral("Couldn't load. Please try again.")), 13, false,
                                 member_look::kText, failedPage);
    failed_->setAlignment(Qt::AlignCenter);
    fv->addWidget(failed_);
    auto* retry = member_look::pillButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), false, failedPage);
    retry->setObjectName(QStringLiteral("reelCreatorRetry"));
    connect(retry, &QAbstractButton::clicked, this, &ReelCreatorSheet::load);
    fv->addWidget(retry, 0, Qt::AlignHCenter);
    body_->addWidget(failedPage);
    list_ = new QListView(body_);
    model_ = new CreatorReelsModel(list_);
    list_->setModel(model_);
    list_->setItemDelegate(new CreatorReelsDelegate(model_, c.read(imageCacheProvider), list_));
    list_->setFrameShape(QFrame::NoFrame);
    // Qt's selection is off because the highlighted row comes from the model's selected id, not
    // from clicks.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    list_->viewport()->setAutoFillBackground(false);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& i) { openReel(model_->reel(i.row()).id); });
    body_->addWidget(list_);
    col->addWidget(body_, 1);
    setMinimumHeight(240);
}

ReelCreatorSheet* ReelCreatorSheet::series(di::ProviderContainer& c, QString seriesId, std::optional<QString> currentReelId, ModalOverlay* overlay) {
    auto* s = new ReelCreatorSheet(c, overlay);
    s->isSeries_ = true;
    s->id_ = std::move(seriesId);
    s->current_ = std::move(currentReelId);
    s->list_->setObjectName(QStringLiteral("reelSeriesList"));
    s->list_->setAccessibleName(tr2(QStringLiteral("السلاسل"), QStringLiteral("Series")));
    s->empty_->setText(tr2(QStringLiteral("لا سلاسل بعد. اجمع مقاطعك في حلقات يتابعها الناس."),
                           QStringLiteral("No series yet. Group your clips into episodes people follow.")));
    // Must come last: the load passes on the kind and id set above, and its result is matched
    // against the current reel.
    s->load();
    return s;
}

ReelCreatorSheet* ReelCreatorSheet::replies(di::ProviderContainer& c, FeedReel reel, ModalOverlay* overlay) {
    auto* s = new ReelCreatorSheet(c, overlay);
    s->id_ = reel.id;
    s->list_->setObjectName(QStringLiteral("reelRepliesList"));
    s->list_->setAccessibleName(tr2(QStringLiteral("الردود"), QStringLiteral("Replies")));
    s->title_->setText(tr2(QStringLiteral("الردود بالمقاطع"), QStringLiteral("Clip replies")));
    s->subtitle_->hide();
    // The header's filled button answers with a clip, as the bar's chip does.
    s->next_->setObjectName(QStringLiteral("reelRepliesSheetReply"));
    s->next_->setText(reelReplyWithClipText());
    s->next_->setAccessibleName(reelReplyWithClipText());
    symbols::setButtonIcon(s->next_, u"videocam");
    s->next_->show();
    // Setting this is what turns the header button into the reply action; its click handler tests
    // it before the next episode's id.
    s->replyTo_ = reel;
    s->empty_->setText(tr2(QStringLiteral("لا ردود بعد. كن أوّل من يردّ بمقطع."), QStringLiteral("No replies yet. Be the first to answer with a clip.")));
    s->load();
    return s;
}

// Empty while the spinner or the list is showing.
QString ReelCreatorSheet::stateText() const {
    if (body_->currentIndex() == 1) return empty_->text();
    if (body_->currentIndex() == 2) return failed_->text();
    return {};
}

void ReelCreatorSheet::load() {
    ++requests_;
    // The spinner goes up before run(), which starts executing at once; an answer that arrived
    // without suspending would otherwise be hidden behind it.
    body_->setCurrentIndex(0);
    run(QPointer<ReelCreatorSheet>(this), container_.read(reelSeriesRepositoryProvider), isSeries_, id_);
}

// Static, with all it needs passed by value, so the coroutine never relies on the sheet still
// existing while it waits.
QCoro::Task<> ReelCreatorSheet::run(QPointer<ReelCreatorSheet> self, std::shared_ptr<ReelSeriesRepository> repo, bool series, QString id) {
    std::optional<SeriesEpisodes> answer;
    // Any exception leaves the answer unset, which show() treats as a failure. A successful
    // request with no reels is a set answer holding an empty list, and gets the empty page
    // instead.
    try {
        if (series) {
            answer = co_await repo->fetchSeries(id);
        } else {
            // Replies are wrapped in the series type so that show() can take either; only the
            // reels are filled in.
            SeriesEpisodes replies;
            replies.reels = co_await repo->fetchReplies(id);
            answer = std::move(replies);
        }
    } catch (...) {
    }
    // The pointer turns null if the sheet was deleted during the wait, and the answer is then
    // dropped.
    if (self) self->show(std::move(answer));
}

// Fills in the sheet and picks its page; it does not make the widget visible. The name hides
// QWidget::show() for calls made through this class.
void ReelCreatorSheet::show(std::optional<SeriesEpisodes> answer) {
    if (!answer) {
        body_->setCurrentIndex(2);
        // Replying needs only the reel known from the start, so that button survives a failed
        // load. The next episode depends on the answer, so a series sheet hides its button.
        next_->setVisible(replyTo_.has_value());
        return;
    }
    if (isSeries_) {
        title_->setText(answer->title);
        subtitle_->setText(tr2(QString::number(answer->reels.size()) + QStringLiteral(" حلقات"), QString::number(answer->reels.size()) + QStringLiteral(" episodes")));
        const auto next = nextEpisodeIndex(answer->reels, current_);
        // The id is copied out here, before the reels are moved into the model below. With three
        // episodes and the second one current, this is the third's id; on the last episode it is
        // cleared and the button hides.
        nextId_ = next ? std::optional<QString>(answer->reels[std::size_t(*next)].id) : std::nullopt;
        next_->setVisible(next.has_value());
    }
    // Checked after the header is filled, so a series without episodes still shows its title and a
    // count of 0.
    if (answer->reels.empty()) {
        body_->setCurrentIndex(1);
        return;
    }
    model_->setReels(std::move(answer->reels), isSeries_ ? current_ : std::nullopt);
    body_->setCurrentIndex(3);
}

void ReelCreatorSheet::openReel(const QString& id) {
    auto router = container_.read(goRouterProvider);
    if (overlay_) overlay_->dismiss();
    router->push(AppRoutes::reelsByIdPath(id));
}

namespace {
// The sheet is made through a callback because it needs the overlay to dismiss, while the overlay
// needs the sheet as its panel. The callback runs before the first wait, and the task finishes
// once the overlay has its result.
QCoro::Task<> creatorShow(QWidget* context, std::function<ReelCreatorSheet*(ModalOverlay*)> make) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new AppSheetPanel(make(overlay), member_look::kGround, 20), 0.7);
    overlay->open();
    co_await ModalOverlay::result(overlay);
}
}  // namespace

QCoro::Task<> showSeriesSheet(QWidget* context, di::ProviderContainer& container, QString seriesId, std::optional<QString> currentReelId) {
    co_await creatorShow(context, [&container, seriesId, currentReelId](ModalOverlay* o) {
        return ReelCreatorSheet::series(container, seriesId, currentReelId, o);
    });
}

QCoro::Task<> showReelRepliesSheet(QWidget* context, di::ProviderContainer& container, FeedReel reel) {
    co_await creatorShow(context, [&container, reel](ModalOverlay* o) { return ReelCreatorSheet::replies(container, reel, o); });
}
