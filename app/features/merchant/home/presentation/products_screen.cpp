/*
 * Builds the showroom page: a two-column grid of painted deal cards, the loading, empty and error
 * messages that take its place, and the frame with its buttons. A change in the products or visits
 * provider calls apply(), which reads both and chooses what to show. Filling the model resets it,
 * the reset makes the grid lay itself out again, and the delegate paints each item from
 * dealCardLook() at the size cellSize() gives. Model and delegate share one ProductPictures, whose
 * arrived signal repaints the cards. Mouse, keyboard and screen-reader activation all end in the
 * grid's onTap callback.
 */
#include "app/features/merchant/home/presentation/products_screen.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/painted_action_buttons.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/core/di/future_refresh.h"
#include "app/core/router/app_router.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/product_detail_sheet.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/merchant/home/presentation/product_pieces.h"
#include "app/features/merchant/presentation/home/merchant_visits_card.h"
#include "app/features/merchant/promote/promote_reel_sheets.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/features/workspaces/presentation/workspace_targets.h"
#include "app/platform/platform_providers.h"
#include "app/platform/share_service.h"

namespace merchant_home {

DealCardModel::DealCardModel(ProductPictures* pictures, QObject* parent) : QAbstractListModel(parent), pictures_(pictures) {
    if (pictures_)
        connect(pictures_, &ProductPictures::arrived, this, [this] {
            // Without rows the last index would be invalid, hence the check. data() has nothing
            // for this role: the signal only makes the view repaint, and the delegate then fetches
            // the picture from pictures() itself.
            if (!items_.empty()) Q_EMIT dataChanged(index(0), index(int(items_.size()) - 1), {Qt::DecorationRole});
        });
}

// Replaces the whole list in one reset, which the grid also uses as its cue to lay out again. A
// product without a visits record keeps an empty optional. showVisits says whether visits are
// known at all, so unknown figures are left out instead of being shown as zero.
void DealCardModel::setItems(std::vector<MerchantProduct> products, const QHash<QString, BizVisitByProductDto>& visits, bool showVisits) {
    beginResetModel();
    items_.clear();
    items_.reserve(products.size());
    for (MerchantProduct& p : products) {
        DealCardItem item{std::move(p), std::nullopt};
        if (auto it = visits.constFind(item.product.id); it != visits.constEnd()) item.visits = *it;
        items_.push_back(std::move(item));
    }
    // Set before endResetModel(), because the reset signal makes listeners read the model straight
    // away.
    showVisits_ = showVisits;
    endResetModel();
}

// A valid parent means a child of a card, and a flat list has none.
int DealCardModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QVariant DealCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const DealCardItem& it = items_[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return it.product.title;
    // The same key that the grid gives the card's keyboard action, so both name a card alike.
    if (role == Qt::UserRole) return QStringLiteral("merchantProductCard_") + it.product.id;
    return {};
}

// A linear search that returns the first match, or -1 when the product is not in the list.
int DealCardModel::rowOf(const QString& productId) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].product.id == productId) return int(i);
    return -1;
}

// Turns a product into the texts and flags of its card without painting anything. The delegate and
// the accessible actions both use it, so what is read aloud matches what is drawn.
DealCardLook dealCardLook(const DealCardItem& item, bool showVisits) {
    const MerchantProduct& p = item.product;
    DealCardLook look;
    look.opacity = p.isActive ? 1.0 : 0.5;
    look.pinBadge = p.isPinned;
    if (const std::optional<StockPill> pill = stockPill(p)) {
        look.stockPill = pill->text;
        look.soldOut = pill->soldOut;
    }
    look.hiddenPill = !p.isActive;
    look.title = p.title;
    look.price = productPrice(p.priceMinor);
    // When visits are known, a product missing from them counts as 0 views and 0 buy clicks. When
    // they are not, the line stays empty and the card draws none.
    if (showVisits) look.visitsLine = cardVisitsLine(item.visits ? item.visits->views : 0, item.visits ? item.visits->buyClicks : 0);
    return look;
}

void DealCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const DealCardModel*>(index.model());
    // Other models, a proxy around this one included, fail the cast and paint nothing.
    if (!model) return;
    const DealCardItem& item = model->item(index.row());
    const DealCardLook look = dealCardLook(item, model->showVisits());
    const auto* grid = qobject_cast<const DealCardGrid*>(option.widget);
    const QSize cell = grid ? grid->cellSize() : option.rect.size();
    // The card is centred across the item's rectangle: in one 179 wide, a card of 167 starts 6
    // from the left. The accessible actions work out the same rectangle, so change both together.
    const QRectF card(QPointF(option.rect.left() + (option.rect.width() - cell.width()) / 2.0, option.rect.top()), QSizeF(cell));
    const bool rtl = option.direction == Qt::RightToLeft;
    QPainter& p = *painter;
    p.save();
    // The opacity covers everything up to the restore, so a hidden product's picture, pills and
    // text all fade together.
    p.setOpacity(look.opacity);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    p.fillPath(shape, domain_look::panelFill());
    // The clip gives the square picture the card's rounded top corners; that is why it is painted
    // below with a radius of 0.
    p.setClipPath(shape);
    const QRectF image(card.left(), card.top(), card.width(), card.width());
    const QString url = item.product.coverImageUrl.value_or(QString());
    std::optional<QImage> picture = model->pictures() ? model->pictures()->picture(url) : std::nullopt;
    paintProductPicture(p, image, picture, !url.isEmpty(), PictureFit::cover, 0);
    const qreal pad = 8;
    if (look.pinBadge) {
        const qreal w = capsuleWidth(QString(), QStringLiteral("push_pin"));
        // The pin goes to the top end corner. Left to right on a picture 160 wide, it starts at
        // 160 - 8 - 25 = 127.
        const qreal x = rtl ? image.left() + pad : image.right() - pad - w;
        paintCapsule(p, QPointF(x, image.top() + pad), QString(), QStringLiteral("push_pin"), QColor::fromRgba(kPinGold));
    }
    // Both pills share this line, 8 above the picture's bottom edge, with 20 for their own height.
    // Stock takes the start side and hidden the end side, so a product can show both.
    const qreal pillY = image.bottom() - pad - 20;
    if (look.stockPill) {
        const qreal w = capsuleWidth(*look.stockPill, QString());
        const qreal x = rtl ? image.right() - pad - w : image.left() + pad;
        paintCapsule(p, QPointF(x, pillY), *look.stockPill, QString(), QColor::fromRgba(look.soldOut ? kSoldOutRed : kStockTeal));
    }
    if (look.hiddenPill) {
        const QString hidden = tr2(QStringLiteral("مخفيّ"), QStringLiteral("hidden"));
        const qreal w = capsuleWidth(hidden, QString());
        const qreal x = rtl ? image.left() + pad : image.right() - pad - w;
        paintCapsule(p, QPointF(x, pillY), hidden, QString(), QColor::fromRgba(kHiddenGrey));
    }
    QRectF text(card.left() + 10, image.bottom() + 8, card.width() - 20, card.bottom() - image.bottom() - 12);
    QFont title = option.font;
    title.setPixelSize(13);
    title.setBold(true);
    p.setFont(title);
    p.setPen(domain_look::textMain());
    // AlignAbsolute keeps Qt from mirroring left and right by itself in a right-to-left layout;
    // the side has already been chosen here.
    const Qt::Alignment side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const QFontMetricsF fm(title);
    // At most two lines, the second cut with an ellipsis.
    QString t = look.title;
    QRectF titleBox(text.left(), text.top(), text.width(), fm.lineSpacing() * 2);
    QTextOption wrap(side);
    wrap.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The extra 1 absorbs rounding, so a title that fills exactly two lines is not shortened.
    if (fm.boundingRect(QRectF(0, 0, text.width(), 1000), Qt::TextWordWrap, t).height() > titleBox.height() + 1) {
        // The ellipsis is measured along with the text on every pass, so there is still room for
        // it after the last cut. At least one character is kept.
        while (t.size() > 1 && fm.boundingRect(QRectF(0, 0, text.width(), 1000), Qt::TextWordWrap, t + QStringLiteral("…")).height() > titleBox.height() + 1)
            t.chop(1);
        t += QStringLiteral("…");
    }
    p.drawText(titleBox, t, wrap);
    // Counted from the two-line box and not from the drawn text, so prices line up across a row
    // even beside a one-line title.
    qreal y = titleBox.bottom() + 4;
    QFont price = option.font;
    price.setPixelSize(13);
    price.setWeight(QFont::ExtraBold);
    p.setFont(price);
    p.setPen(QColor::fromRgba(kDotGold));
    p.drawText(QRectF(text.left(), y, text.width(), 18), side | Qt::AlignVCenter, look.price);
    y += 20;
    if (look.visitsLine) {
        symbols::paint(p, u"visibility", QRectF(rtl ? text.right() - 12 : text.left(), y + 3, 12, 12), domain_look::textMuted());
        QFont small = option.font;
        small.setPixelSize(11);
        p.setFont(small);
        p.setPen(domain_look::textMuted());
        // The icon takes 12 and a gap of 4 follows, so the text gives up 16 on the start side and
        // is cut with an ellipsis when the rest is too narrow.
        const QRectF line(rtl ? text.left() : text.left() + 16, y, text.width() - 16, 18);
        p.drawText(line, side | Qt::AlignVCenter, QFontMetricsF(small).elidedText(*look.visitsLine, Qt::ElideRight, line.width()));
    }
    p.restore();
}

// Every index gets the same size, which the grid's setUniformItemSizes(true) relies on. In a view
// that is not a DealCardGrid a fixed 180×300 is used.
QSize DealCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const auto* grid = qobject_cast<const DealCardGrid*>(option.widget);
    return grid ? grid->cellSize() : QSize(180, 300);
}

DealCardGrid::DealCardGrid(ProductPictures* pictures, qreal aspect, int gap, bool grows, std::function<void(const MerchantProduct&)> onTap,
                           QWidget* parent)
    : QListView(parent), model_(new DealCardModel(pictures, this)), aspect_(aspect), gap_(gap), grows_(grows) {
    setObjectName(QStringLiteral("merchantDealGrid"));
    // Two columns at any width: in the desktop window's wide pane the cards keep a phone's
    // size (their square pictures would push the titles and prices off the window).
    setMaximumWidth(560);
    setModel(model_);
    setItemDelegate(new DealCardDelegate(this));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setSpacing(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A growing grid is made as tall as all its rows in relayout(), so it has nothing to scroll
    // itself.
    if (grows) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setCursor(Qt::PointingHandCursor);
    // Each card, and its visits line, reached by Tab and by a screen reader.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect& rowRect) {
            std::vector<PaintedAction> out;
            const DealCardItem& item = model_->item(index.row());
            const DealCardLook look = dealCardLook(item, model_->showVisits());
            const QSize cell = cellSize();
            // Repeats the delegate's placement in whole pixels, so that the focusable area lies on
            // the painted card.
            const QRect card(QPoint(rowRect.left() + (rowRect.width() - cell.width()) / 2, rowRect.top()), cell);
            out.push_back({QStringLiteral("merchantProductCard_") + item.product.id, look.title + QStringLiteral(" · ") + look.price, card, true});
            if (look.visitsLine)
                out.push_back({QStringLiteral("merchantProductVisits_") + item.product.id, *look.visitsLine,
                               QRect(card.left() + 8, card.bottom() - 30, card.width() - 16, 22), true, true});
            return out;
        },
        [this, onTap](const QModelIndex& index, const QString&) {
            // The action's key is ignored: the card and its visits line both open the product.
            if (onTap && index.isValid()) onTap(model_->item(index.row()).product);
        });
    connect(this, &QListView::clicked, this, [this, onTap](const QModelIndex& index) {
        if (onTap && index.isValid()) onTap(model_->item(index.row()).product);
    });
    setAccessibleName(tr2(QStringLiteral("الصفقات"), QStringLiteral("Deals")));
    PaintedListAccess::attach(this, {{}, {}, [this, onTap](const QModelIndex& index) {
                                         if (onTap && index.isValid()) onTap(model_->item(index.row()).product);
                                     }});
    // Connected after setModel(), so the view has handled the reset itself before the new layout
    // is worked out. The direct call below covers the time before the first reset.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { relayout(); });
    relayout();
}

// The width with room kept for the scroll bar whether it shows or not: cells sized
// without it would wrap to one column the moment it appears.
int DealCardGrid::usableWidth() const {
    // A visible bar has already narrowed the viewport, so its width is taken off only while it is
    // hidden. With a bar of 14, a viewport of 360 counts as 346, and still does once the bar shows
    // and leaves 346. A growing grid has no bar and uses the full width.
    const QScrollBar* bar = verticalScrollBar();
    return viewport()->width() - (bar->isVisible() || grows_ ? 0 : bar->sizeHint().width());
}

// Each grid cell is half the width; the card leaves half a gap on each side of it, so two
// columns always fit and stand one gap apart.
QSize DealCardGrid::cellSize() const {
    // A usable width of 360 gives (360 - 2) / 2 - 12 = 167 with a gap of 12. Below 110 a card
    // shrinks no further.
    const int w = std::max(110, (usableWidth() - 2) / 2 - gap_);
    // Under the square picture: two title lines, the price and the visits line, whatever the
    // aspect leaves (a narrow card cut the visits line at its bottom).
    constexpr int kCardTextHeight = 8 + 2 * 18 + 4 + 20 + 18 + 10;
    // The text needs 96. At an aspect of 0.6 a card 167 wide is 278 high, more than 167 + 96 =
    // 263, so the aspect decides; at 130 wide it would leave 216, so 226 is used. The two meet at
    // a width of 144.
    return QSize(w, std::max(int(w / aspect_), w + kCardTextHeight));
}

void DealCardGrid::relayout() {
    const QSize cell = cellSize();
    // The grid step is the card plus one gap each way: 179×290 for a card of 167×278 with a gap of
    // 12. Two steps take 358 of 360, so both columns fit.
    setGridSize(QSize(std::max(110 + gap_, (usableWidth() - 2) / 2), cell.height() + gap_));
    if (grows_) {
        // Rounds up, so five cards take three rows and the last one is not cut off; without cards
        // the height is 0.
        const int rows = (model_->rowCount() + 1) / 2;
        setFixedHeight(std::max(0, rows * (cell.height() + gap_)));
    }
    doItemsLayout();
}

void DealCardGrid::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    // Only a new width changes the cells. relayout() may set the height, which brings another
    // resize event here, and this check keeps that from starting the layout again.
    if (e->oldSize().width() != e->size().width()) relayout();
}

// --- the screen ---

MerchantProductsBody::MerchantProductsBody(di::ProviderContainer& c, bool openClips, QWidget* parent)
    : QWidget(parent), container_(c), openClips_(openClips) {
    setObjectName(QStringLiteral("merchantProductsBody"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 12, 16, 0);
    column_->setSpacing(12);
    // First above the grid; it takes no room while there is nothing to turn into a clip.
    column_->addWidget(new promote::ProductClipNudgeCard(c));
    auto* pictures = new ProductPictures(c, this);
    di::ProviderContainer* container = &c;
    // An aspect of 0.6, a gap of 12 and no growing: this grid takes the free height and scrolls by
    // itself.
    grid_ = new DealCardGrid(pictures, 0.6, 12, false, [this, container](const MerchantProduct& p) { openProductDetail(this, *container, p); });
    // Stays hidden until apply() has products to show.
    grid_->hide();
    column_->addWidget(grid_, 1);
    auto* reload = new QShortcut(QKeySequence::Refresh, this);
    connect(reload, &QShortcut::activated, this, [this] { refresh(); });
    // Both bindings ignore the value they receive and call apply(), which reads the two providers
    // afresh, so it doesn't matter which of them changes first.
    di::bindTo<di::AsyncValue<std::vector<MerchantProduct>>>(bindings_, c, merchantProductsProvider,
                                                             [this](const di::AsyncValue<std::vector<MerchantProduct>>&) { apply(); });
    di::bindTo<di::AsyncValue<BizVisitsDto>>(bindings_, c, merchantVisitsProvider, [this](const di::AsyncValue<BizVisitsDto>&) { apply(); });
}

// Run by the standard refresh shortcut. The first two providers are the ones bound in the
// constructor, so their changes come back through apply().
void MerchantProductsBody::refresh() {
    container_.invalidate(merchantProductsProvider);
    container_.invalidate(merchantVisitsProvider);
    container_.invalidate(promote::productClipCandidatesProvider);
}

void MerchantProductsBody::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!openClips_) return;
    // Once per screen, after the frame that first shows it, and only while it is still shown.
    openClips_ = false;
    // The flag is cleared before the timer is queued, so hiding and showing the page again cannot
    // open the sheet twice. Inside the callback self is tested before the page is used.
    QPointer<MerchantProductsBody> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible()) return;
        // The task is not awaited; a QCoro coroutine starts at once and runs on after this handle
        // is gone.
        auto t = promote::showProductClipSheet(self, self->container_);
    });
}

// Shows exactly one of four things: the grid, the empty message, the error or the progress. Safe
// to repeat, since each call replaces the message left by the one before.
void MerchantProductsBody::apply() {
    const di::AsyncValue<std::vector<MerchantProduct>> products = container_.read(merchantProductsProvider);
    const di::AsyncValue<BizVisitsDto> visits = container_.read(merchantVisitsProvider);
    QWidget* next = nullptr;
    bool showGrid = false;
    // Data with an error beside it still counts while a reload is running, so the cards don't
    // vanish in the meantime. Once loading has ended with the error, the error message replaces
    // them.
    if (products.hasData() && !(products.hasError() && !products.isLoading())) {
        if (products.data()->empty()) {
            next = new DomainMessage(tr2(QStringLiteral("لا صفقات جاهزة بعد. أضف أوّل صفقة لتظهر في معرضك."),
                                         QStringLiteral("No ready deals yet. Add your first one to show it in your showroom.")));
            next->setObjectName(QStringLiteral("merchantProductsEmpty"));
        } else {
            showGrid = true;
            // Visits never hold the cards back: while they are loading or after they have failed,
            // the grid shows without the visits lines.
            const bool known = visits.hasData();
            grid_->cards()->setItems(*products.data(), known ? visitsByProduct(*visits.data()) : QHash<QString, BizVisitByProductDto>{}, known);
        }
    } else if (products.hasError()) {
        di::ProviderContainer* c = &container_;
        next = new DomainMessage(books::loadFailureText(products.error()), [c] { c->invalidate(merchantProductsProvider); });
        next->setObjectName(QStringLiteral("merchantProductsError"));
    } else {
        next = books_ui::progress(QStringLiteral("merchantProductsLoading"));
    }
    if (message_) {
        // The call may come from the old message's own retry handler, so it is deleted later and
        // not at once. Hiding it and clearing its name takes it out of view and out of lookups by
        // name right away.
        message_->hide();
        message_->setObjectName(QString());
        message_->deleteLater();
    }
    message_ = next;
    if (next) {
        // Position 0 is the clip card and the grid follows, so the message takes the grid's place
        // while that is hidden.
        column_->insertWidget(1, next, 1);  // under the clip card
        workspace_ui::showWithParent(next);
    }
    grid_->setVisible(showGrid);
}

// Waits for the store's figures, then shares the public address of the showroom. Each way of
// failing ends in a short message and none leaves the coroutine, since the button that starts it
// does not wait for a result.
QCoro::Task<void> MerchantProductsBody::shareShowroom() {
    QPointer<MerchantProductsBody> self(this);
    // Looked up before the first co_await, as the page may be closed during the wait. From here on
    // only self, snacks and c are used, not members, and the message is skipped if its host has
    // gone.
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    di::ProviderContainer* c = &container_;
    try {
        auto statsTask = di::settledFutureValue(*c, merchantStatsProvider);
        const std::optional<MerchantStats> read = co_await std::move(statsTask);
        // No figures are treated like any other failure: the throw lands in the catch below and
        // shows the same text.
        if (!read) throw MerchantDataException(QStringLiteral("unavailable"));
        const MerchantStats& stats = *read;
        // Without a slug there is no address to share, so the user is told there is no store yet
        // and nothing is sent to the share service.
        if (!stats.businessSlug || stats.businessSlug->isEmpty()) {
            if (snacks) snacks->show(noStoreYetText());
            co_return;
        }
        auto share = c->read(platform::shareServiceProvider);
        auto t = share->shareText(self, showroomShareText(stats.businessName, AppRoutes::showroomShareUrl(*stats.businessSlug)));
        co_await std::move(t);
    } catch (...) {
        if (snacks) snacks->show(actionFailedText());
    }
}

QCoro::Task<void> MerchantProductsBody::addProduct() {
    // No existing product means the editor opens for a new one. Nothing is added to the grid from
    // here; it changes when the products provider does.
    auto t = showProductSheet(this, container_, std::nullopt);
    co_await std::move(t);
}

// Puts the page together: the body with the grid, three icon buttons for the top and the add
// button, all handed to the scaffold through its options. The openClips flag is passed on to the
// body, which acts on it when first shown.
QWidget* makeMerchantProductsScreen(di::ProviderContainer& c, bool openClips) {
    auto* body = new MerchantProductsBody(c, openClips);
    auto action = [](const QString& key, const QString& icon, const QString& tip) {
        auto* b = new QToolButton;
        b->setObjectName(key);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        symbols::setGlyph(b, icon, 20);
        b->setAutoRaise(true);
        b->setFixedSize(32, 32);
        return b;
    };
    QToolButton* questions = action(QStringLiteral("merchantQuestionsOpen"), QStringLiteral("question_answer"),
                                    tr2(QStringLiteral("أسئلة الزبائن"), QStringLiteral("Customer questions")));
    QToolButton* share = action(QStringLiteral("merchantShowroomShareTop"), QStringLiteral("share"), tr2(QStringLiteral("مشاركة"), QStringLiteral("Share")));
    QToolButton* view = action(QStringLiteral("merchantShowroomPublicView"), QStringLiteral("visibility"),
                               tr2(QStringLiteral("شاهد معرضك كما يراه المشتري"), QStringLiteral("See your showroom as a buyer sees it")));
    di::ProviderContainer* container = &c;
    // With the body as context, this connection and the ones below end when the body is destroyed.
    // The container is captured as a plain pointer and has to outlive the page.
    QObject::connect(questions, &QToolButton::clicked, body, [container] {
        if (AppRouter* r = workspace_ui::router(*container)) r->push(QStringLiteral("/workspaces/merchant/questions"));
    });
    // The returned task is dropped, which does not stop it: sharing goes on after the click
    // handler has returned.
    QObject::connect(share, &QToolButton::clicked, body, [body] { body->shareShowroom(); });
    QObject::connect(view, &QToolButton::clicked, body,
                     [container, body] { WorkspaceTargets::open(*container, body, QStringLiteral("merchant.showroom.public")); });
    auto* add = new IconLabelButton(QStringLiteral("add"), tr2(QStringLiteral("أضف صفقة جاهزة"), QStringLiteral("Add a ready deal")));
    add->setObjectName(QStringLiteral("merchantProductAdd"));
    add->setMinimumHeight(44);
    QObject::connect(add, &QPushButton::clicked, body, [body] { body->addProduct(); });

    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("المعرض"), QStringLiteral("Showroom"));
    frame.body = body;
    frame.actions = {questions, share, view};
    frame.floatingActionButton = add;
    frame.currentKey = QStringLiteral("merchant.showroom");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantProductsScreen"));
    return page;
}

void openProductDetail(QWidget* context, di::ProviderContainer& c, const MerchantProduct& product) { showProductDetailSheet(context, c, product); }

}  // namespace merchant_home
