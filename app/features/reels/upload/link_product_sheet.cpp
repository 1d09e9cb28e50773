/*
 * Lets the member pick one of the showroom's products for a clip, and provides the row that
 * displays the product picked. LinkProductSheet loads the store's state through loadLinkProducts
 * and then shows a failure text, one of two invitations or the product list. A tap becomes a
 * LinkProductSheetAnswer, which openLinkProductSheet stores before it closes the overlay and then
 * returns to its awaiting caller. The list's delegate paints straight from the model's vector, so
 * the two have to live together. LinkProductRow stands apart from the sheet: it is fed through
 * setProduct and reports taps through its callbacks.
 */
#include "app/features/reels/upload/link_product_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/vector_list_model.h"
#include "app/features/reels/live/presentation/live_widgets.h"
#include "app/features/reels/browse/reel_tile_grid.h"

namespace {

// Leaves 10 above and below the 48 high thumbnail. The sheet also multiplies it to work out the
// list's minimum height.
constexpr int kLinkRowHeight = 68;
const QColor kLinkGold(0xD9, 0xB4, 0x5A);

QRectF linkThumbRect(const QRect& row, bool rtl) { return QRectF(rtl ? row.right() - 16 - 48 : row.left() + 16, row.top() + 10, 48, 48); }

}  // namespace

// Shared by the list's delegate and LinkProductRow. The save and restore around it keep the clip
// path from cutting off what the caller paints next.
void paintLinkProductThumb(QPainter& p, const QRectF& box, const std::optional<QImage>& image) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 10, 10);
    p.fillPath(rounded, QColor(0x26, 0x23, 0x2E));
    // No image yet and an image that could not be decoded look the same: the placeholder symbol.
    if (image && !image->isNull()) {
        p.setClipPath(rounded);
        // Covers the box rather than fitting inside it: a 200 by 100 picture in a 48 box becomes
        // 96 by 48 and loses 24 on the left and on the right.
        const QSizeF s = QSizeF(image->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height()), *image);
    } else {
        symbols::paint(p, u"inventory_2", box.adjusted(12, 12, -12, -12), QColor(255, 255, 255, 150));
    }
    p.restore();
}

namespace {

// Reads the products through a pointer to the model's own vector, so no second copy can fall out
// of step. That vector must stay at the same address for as long as the delegate paints.
class LinkProductDelegate : public QStyledItemDelegate {
public:
    LinkProductDelegate(std::shared_ptr<ImageCache> images, const std::vector<MerchantProduct>* products, std::optional<QString> linked,
                        QObject* parent)
        : QStyledItemDelegate(parent), images_(std::move(images)), products_(products), linked_(std::move(linked)) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return fullWidthRowSize(parent(), kLinkRowHeight); }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Guards the direct access into the vector against a row it does not hold.
        if (index.row() >= int(products_->size())) return;
        const MerchantProduct& product = (*products_)[std::size_t(index.row())];
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect row = option.rect;
        if (option.state & QStyle::State_MouseOver) p->fillRect(row, QColor(255, 255, 255, 12));
        const QRectF thumb = linkThumbRect(row, rtl);
        const QString url = product.coverImageUrl.value_or(QString()).trimmed();
        // The view and index go along with the address. asked_ is shared by all rows of this
        // delegate and is mutable because paint() is const.
        paintLinkProductThumb(*p, thumb, reelBrowsePicture(images_, url, qobject_cast<QAbstractItemView*>(parent()), index, asked_));
        const bool linked = linked_ && *linked_ == product.id;
        // The room for the check mark is reserved in every row, linked or not, so titles and
        // prices line up down the list.
        const QRectF check(rtl ? row.left() + 16 : row.right() - 16 - 22, row.center().y() - 11, 22, 22);
        if (linked) symbols::paint(*p, u"check_circle", check, kLinkGold);
        // The text fills what lies between picture and check mark, with the two swapped in a
        // right-to-left layout. In a left-to-right row 360 wide the thumbnail ends at 64, so text
        // starts at 76; the check mark starts at 321, so text ends at 309.
        const qreal start = rtl ? check.right() + 12 : thumb.right() + 12;
        const qreal end = rtl ? thumb.left() - 12 : check.left() - 12;
        // Absolute: the painter flips a plain right alignment in a right-to-left widget.
        const Qt::Alignment side = rtl ? (Qt::AlignRight | Qt::AlignAbsolute) : (Qt::AlignLeft | Qt::AlignAbsolute);
        QFont f = option.font;
        f.setPixelSize(14);
        f.setBold(true);
        p->setFont(f);
        p->setPen(option.palette.color(QPalette::WindowText));
        const QFontMetricsF fm(f);
        p->drawText(QRectF(start, row.top() + 12, end - start, fm.height()), side | Qt::AlignVCenter,
                    fm.elidedText(product.title, Qt::ElideRight, end - start));
        QFont small = option.font;
        small.setPixelSize(12);
        p->setFont(small);
        p->setPen(kLinkGold);
        // Placed 2 below the title by the title font's measured height, so the two lines do not
        // overlap when the font family changes.
        p->drawText(QRectF(start, row.top() + 14 + fm.height(), end - start, QFontMetricsF(small).height()), side | Qt::AlignVCenter,
                    formatMinorUnits(MinorUnits(product.priceMinor)));
        p->setPen(QColor(255, 255, 255, 20));
        p->drawLine(QPointF(row.left() + 16, row.bottom()), QPointF(row.right() - 16, row.bottom()));
        p->restore();
    }

private:
    std::shared_ptr<ImageCache> images_;
    const std::vector<MerchantProduct>* products_;
    std::optional<QString> linked_;
    mutable QSet<QString> asked_;
};

}  // namespace

// The two functions given to the model supply each row's title and an identifier built from the
// product id. The model is made before the delegate, which takes the address of its items.
LinkProductList::LinkProductList(std::shared_ptr<ImageCache> images, std::optional<QString> linkedId, QWidget* parent)
    : QListView(parent),
      model_(new Model([](const MerchantProduct& p) { return p.title; },
                       [](const MerchantProduct& p) { return QStringLiteral("linkProduct_") + p.id; }, this)) {
    setObjectName(QStringLiteral("linkProductList"));
    setAccessibleName(tr2(QStringLiteral("المنتجات"), QStringLiteral("Products")));
    setModel(model_);
    setItemDelegate(new LinkProductDelegate(std::move(images), &model_->items, std::move(linkedId), this));
    // A tap is an answer in itself, so no row stays selected; the linked product is marked by the
    // delegate instead.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);  // rows follow the width
    setStyleSheet(QStringLiteral("QListView{background:transparent;border:none;}"));
    // Passes on the row number, which the receiver looks up in products().
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Q_EMIT picked(i.row()); });
}

void LinkProductList::setProducts(std::vector<MerchantProduct> products) {
    model_->reset(std::move(products));
}

const std::vector<MerchantProduct>& LinkProductList::products() const { return model_->items; }

// Gives -1 when the product is not in the list, which includes the time before the products are
// loaded.
int LinkProductList::rowOf(const QString& productId) const {
    for (std::size_t i = 0; i < model_->items.size(); ++i)
        if (model_->items[i].id == productId) return int(i);
    return -1;
}

// Builds all pages up front, then starts the load that decides which one is shown. The answer
// callback is the one way out of the sheet for a choice, a removal or a detour.
LinkProductSheet::LinkProductSheet(std::shared_ptr<MerchantStoreRepository> store, std::shared_ptr<ImageCache> images,
                                   std::optional<QString> linkedId, std::function<void(LinkProductSheetAnswer)> answer, QWidget* parent)
    : QWidget(parent), linkedId_(std::move(linkedId)), answer_(std::move(answer)) {
    setObjectName(QStringLiteral("linkProductSheet"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 16, 0, 16);
    // show() and showFailed() turn a View value straight into a page index, so pages must be added
    // in the order of that enumeration: loading, failed, not a merchant, no products, products.
    pages_ = new QStackedWidget(this);
    v->addWidget(pages_);

    auto* loading = new QWidget;
    auto* lv = new QVBoxLayout(loading);
    lv->setContentsMargins(0, 40, 0, 40);
    lv->addWidget(new AppSpinner(loading), 0, Qt::AlignCenter);
    pages_->addWidget(loading);

    auto* failed = live_ui::label(clip_link::loadFailedText(), 14, false, nullptr);
    failed->setObjectName(QStringLiteral("linkProductFailed"));
    failed->setAlignment(Qt::AlignCenter);
    failed->setContentsMargins(24, 40, 24, 40);
    pages_->addWidget(failed);

    pages_->addWidget(invite(QStringLiteral("linkProductInviteMerchant"), u"storefront",
                             tr2(QStringLiteral("اربط منتجاتك بمقاطعك وبِع منها مباشرة"), QStringLiteral("Link your products to your clips and sell from them")),
                             tr2(QStringLiteral("ربط منتج بالمقطع لأصحاب مجال تاجر. أضف مجال تاجر مجّانًا، ثمّ تعود إلى هنا لتختار منتجك."),
                                 QStringLiteral("Putting a product in a clip is for merchant-domain holders. Add the merchant domain for free, then come back here to pick your product.")),
                             tr2(QStringLiteral("أضف مجال تاجر"), QStringLiteral("Add the merchant domain")), LinkProductDetour::addMerchant));
    pages_->addWidget(invite(QStringLiteral("linkProductInviteFirst"), u"add_box",
                             tr2(QStringLiteral("أضف أوّل منتج في معرضك"), QStringLiteral("Add the first product to your showroom")),
                             tr2(QStringLiteral("معرضك جاهز ولا منتجات فيه بعد. أضف منتجًا، ثمّ تعود إلى هنا لتربطه بالمقطع."),
                                 QStringLiteral("Your showroom is ready but has no products yet. Add one, then come back here to link it to the clip.")),
                             tr2(QStringLiteral("أضف منتجًا"), QStringLiteral("Add a product")), LinkProductDetour::addProduct));

    auto* products = new QWidget;
    auto* pv = new QVBoxLayout(products);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(6);
    auto* title = live_ui::label(tr2(QStringLiteral("اربط منتجًا بالمقطع"), QStringLiteral("Link a product to the clip")), 18, true, products);
    title->setContentsMargins(16, 0, 16, 0);
    pv->addWidget(title);
    auto* hint = live_ui::label(tr2(QStringLiteral("يظهر داخل المقطع المنتج وسعره وزرّ «ابدأ صفقة»."),
                                   QStringLiteral("The product, its price and «Start a deal» show inside the clip.")),
                               13, false, products);
    hint->setContentsMargins(16, 0, 16, 6);
    hint->setStyleSheet(QStringLiteral("color:#9A97A3;"));
    pv->addWidget(hint);
    // linkedId_ is copied, not moved: the removal button below still depends on it.
    list_ = new LinkProductList(std::move(images), linkedId_, products);
    connect(list_, &LinkProductList::picked, this, [this](int row) {
        // The row is checked against the products as they are now, and a sheet without a callback
        // ignores the tap.
        if (row < 0 || row >= int(list_->products().size()) || !answer_) return;
        // The choice carries its own copy of the product, so it stays valid after the sheet and
        // its list are gone.
        answer_(LinkProductChoice{list_->products()[std::size_t(row)], false});
    });
    pv->addWidget(list_, 1);
    // Offered just when the clip already has a product; otherwise there is nothing to remove.
    if (linkedId_) {
        auto* remove = new IconLabelButton(tr2(QStringLiteral("أزل المنتج من المقطع"), QStringLiteral("Remove the product from the clip")), products);
        remove->setObjectName(QStringLiteral("linkProductRemove"));
        remove->setFlat(true);
        remove->setStyleSheet(QStringLiteral("color:#E5484D;"));
        remove->setIcon(symbols::icon(u"link_off", QColor(0xE5, 0x48, 0x4D)));
        connect(remove, &QAbstractButton::clicked, this, [this] {
            if (answer_) answer_(LinkProductChoice{std::nullopt, true});
        });
        pv->addWidget(remove, 0, Qt::AlignHCenter);
    }
    pages_->addWidget(products);
    // Last on purpose: if the load ends without having to wait, it goes straight on to show(),
    // which needs the list and all pages.
    runLoad(QPointer<LinkProductSheet>(this), std::move(store));
}

// Builds one invitation page: symbol, title, text and a button that answers with the given detour.
// The box has no parent until the caller adds it to the stack.
QWidget* LinkProductSheet::invite(const QString& key, QStringView icon, const QString& title, const QString& text, const QString& action,
                                  LinkProductDetour detour) {
    auto* box = new QWidget;
    box->setObjectName(key);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(24, 8, 24, 8);
    v->setSpacing(10);
    auto* symbol = new QLabel(box);
    symbols::setGlyph(symbol, icon, 44);
    symbol->setStyleSheet(QStringLiteral("color:#D9B45A;"));
    symbol->setAlignment(Qt::AlignCenter);
    v->addWidget(symbol);
    auto* t = live_ui::label(title, 18, true, box);
    t->setAlignment(Qt::AlignCenter);
    v->addWidget(t);
    auto* body = live_ui::label(text, 13, false, box);
    body->setAlignment(Qt::AlignCenter);
    v->addWidget(body);
    auto* go = new QPushButton(action, box);
    go->setObjectName(QStringLiteral("linkProductInviteAction"));
    go->setMinimumHeight(46);
    go->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:#D9B45A;color:#15131A;border:none;border-radius:12px;font-weight:700;}"));
    // Ends the sheet's work with the detour itself as the answer. The sheet does not navigate;
    // opening the other screen is left to whoever awaits the answer.
    connect(go, &QAbstractButton::clicked, this, [this, detour] {
        if (answer_) answer_(detour);
    });
    v->addWidget(go);
    return box;
}

// Holds the sheet weakly and the store by shared pointer, so closing the sheet during the request
// lets the request finish and its result be dropped. Any error leaves data empty and leads to the
// failure page.
QCoro::Task<> LinkProductSheet::runLoad(QPointer<LinkProductSheet> self, std::shared_ptr<MerchantStoreRepository> store) {
    std::optional<LinkProductsData> data;
    try {
        auto task = loadLinkProducts(store);
        data = co_await std::move(task);
    } catch (...) {
    }
    if (!self) co_return;
    if (data) self->show(*data);
    else self->showFailed();
}

void LinkProductSheet::show(const LinkProductsData& data) {
    // The store is tested before the products, because a member without a store may have an empty
    // list too and needs the other invitation.
    if (!data.merchant) view_ = View::notMerchant;
    else if (data.products.empty()) view_ = View::noProducts;
    else view_ = View::products;
    if (view_ == View::products) {
        list_->setProducts(data.products);
        // Tall enough for the rows, within the sheet's limit; the list scrolls beyond.
        list_->setMinimumHeight(std::min(int(data.products.size()), 6) * kLinkRowHeight);
    }
    pages_->setCurrentIndex(int(view_));
}

void LinkProductSheet::showFailed() {
    view_ = View::failed;
    pages_->setCurrentIndex(int(view_));
}

// Opens the sheet and waits until it is closed. The answer lives in a shared object because the
// sheet's callback writes it while this coroutine, suspended, reads it later.
QCoro::Task<LinkProductSheetAnswer> openLinkProductSheet(QWidget* context, std::shared_ptr<MerchantStoreRepository> store,
                                                         std::shared_ptr<ImageCache> images, std::optional<QString> linkedId) {
    auto answer = std::make_shared<LinkProductSheetAnswer>();
    auto builder = [store, images, linkedId, answer](ModalOverlay* sheet) -> QWidget* {
        sheet->setMaxHeightFraction(0.8);
        // Weak, so an answer given when the overlay is already gone does not reach a dead object.
        QPointer<ModalOverlay> overlay(sheet);
        // The answer is read where the sheet made it: a by-value copy here was one more variant
        // for the optimizer to move, which it took for one maybe unset.
        return new LinkProductSheet(store, images, linkedId, [overlay, answer](const LinkProductSheetAnswer& a) {
            *answer = a;
            // The value only says that an answer was given; the answer itself is stored
            // beforehand, since closing may resume the waiting coroutine at once.
            if (overlay) overlay->close(true);
        });
    };
    auto task = showAppBottomSheet(context, builder);
    const std::optional<QVariant> closed = co_await std::move(task);
    // Closed without a value means dismissed, which the caller sees as the empty monostate.
    if (!closed) co_return LinkProductSheetAnswer{};
    co_return *answer;
}

// Sets up one row for both of its states, with and without a product; setProduct switches between
// them by showing and hiding parts.
LinkProductRow::LinkProductRow(std::shared_ptr<ImageCache> images, std::function<void()> tap, std::function<void()> clear, QWidget* parent)
    : QWidget(parent), images_(std::move(images)), tap_(std::move(tap)), clear_(std::move(clear)) {
    setObjectName(QStringLiteral("reel_upload_link_product"));
    setAttribute(Qt::WA_StyledBackground, false);
    setCursor(Qt::PointingHandCursor);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(12);
    icon_ = new QLabel(this);
    symbols::setGlyph(icon_, u"add_link", 22);
    icon_->setStyleSheet(QStringLiteral("color:#D9B45A;"));
    h->addWidget(icon_);
    // Just holds the place in the layout. The row paints the picture itself at this widget's
    // position, and mouse events pass through so that a tap on the picture counts as a tap on the
    // row.
    thumb_ = new QWidget(this);
    thumb_->setFixedSize(48, 48);
    thumb_->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(thumb_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = live_ui::label(QString(), 14, true, this);
    title_->setWordWrap(false);
    // The title is elided to the room it is given: its own length must not widen the row.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title_);
    line_ = live_ui::label(QString(), 12, false, this);
    texts->addWidget(line_);
    h->addLayout(texts, 1);
    clearButton_ = new QToolButton(this);
    clearButton_->setObjectName(QStringLiteral("reel_upload_link_product_clear"));
    clearButton_->setAutoRaise(true);
    clearButton_->setToolTip(tr2(QStringLiteral("أزل المنتج من المقطع"), QStringLiteral("Remove the product from the clip")));
    symbols::setButtonIcon(clearButton_, u"close");
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        // The clear button obeys the same flag as the row, so neither acts while the row is
        // disabled.
        if (enabled_ && clear_) clear_();
    });
    h->addWidget(clearButton_);
    // Gives the empty row its texts and visibility; it touches every part, so it comes after all
    // of them exist.
    setProduct(std::nullopt, true);
}

// Brings the row in line with the given product, or with none. The picture comes from the cache
// when it is there, otherwise a load is started and the placeholder shows until it arrives.
void LinkProductRow::setProduct(const std::optional<MerchantProduct>& product, bool enabled) {
    // Compared before product_ is overwritten. A repeated call with the same cover, for instance
    // just to disable the row, keeps the picture instead of loading it again.
    const bool newPicture = !product || !product_ || product->coverImageUrl != product_->coverImageUrl;
    product_ = product;
    enabled_ = enabled;
    icon_->setVisible(!product);
    thumb_->setVisible(product.has_value());
    clearButton_->setVisible(product.has_value());
    clearButton_->setEnabled(enabled);
    if (newPicture) image_.reset();
    if (product) {
        title_->setWordWrap(false);
        title_->setToolTip(product->title);
        // Reads the title from product_, which therefore has to be set above. The full title
        // remains available as the tooltip.
        elideTitle();
        line_->setText(tr2(QStringLiteral("سيظهر داخل المقطع مع زرّ «ابدأ صفقة»"), QStringLiteral("Shows inside the clip with «Start a deal»")));
        line_->show();
        const QString url = product->coverImageUrl.value_or(QString()).trimmed();
        if (!url.isEmpty() && images_ && !image_) {
            if (auto cached = images_->cached(url)) image_ = cached;
            else {
                // The load may outlast the row, so the coroutine holds the row weakly and the
                // cache by shared pointer.
                QPointer<LinkProductRow> self(this);
                auto images = images_;
                // Everything is passed as parameters, not captured: the closure is gone at the end
                // of this statement, while parameters live on in the coroutine.
                [](QPointer<LinkProductRow> self, std::shared_ptr<ImageCache> images, QString url) -> QCoro::Task<> {
                    auto task = images->load(url);
                    const std::optional<QImage> got = co_await std::move(task);
                    // The row may show another product by now. If cover A is still loading when
                    // the product with cover B is set, A's picture is dropped here instead of
                    // appearing under B's title.
                    if (!self || !self->product_ || self->product_->coverImageUrl.value_or(QString()).trimmed() != url) co_return;
                    self->image_ = got;
                    self->update();
                }(self, images, url);
            }
        }
    } else {
        title_->setText(tr2(QStringLiteral("اربط منتجًا من معرضك ليظهر زرّ «ابدأ صفقة»"),
                            QStringLiteral("Link a product from your showroom to show «Start a deal»")));
        title_->setToolTip(QString());
        // The invitation text may take several lines, whereas a product title stays on one and is
        // elided.
        title_->setWordWrap(true);
        line_->hide();
    }
    update();
}

// Always cuts from the full title in product_, never from the label's text, so the title grows
// back when the row gets wider.
void LinkProductRow::elideTitle() {
    if (!product_) return;
    // The room the layout gave the title; before the first layout, what the row leaves beside
    // the picture and the remove button.
    const QMargins m = layout()->contentsMargins();
    // For a row 360 wide and a clear button of 24: less 24 for margins, 48 for the picture, 24 for
    // the button and 24 for two gaps leaves 240.
    const int guess = width() - m.left() - m.right() - thumb_->width() - clearButton_->sizeHint().width() - 2 * layout()->spacing();
    // A title width of 40 or less is taken to mean that the layout has not run yet. The lower
    // bound of 40 also covers a negative guess, as a very narrow row would give.
    const int room = std::max(40, title_->width() > 40 ? title_->contentsRect().width() : guess);
    title_->setText(title_->fontMetrics().elidedText(product_->title, Qt::ElideRight, room));
}

void LinkProductRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideTitle();
    // The title is laid out after this: cut it again to the width it then has.
    QPointer<LinkProductRow> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->elideTitle();
    });
}

// Acts on release and just inside the row, so dragging off before letting go cancels the tap.
void LinkProductRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && enabled_ && tap_) tap_();
    QWidget::mouseReleaseEvent(event);
}

void LinkProductRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xD9, 0xB4, 0x5A, 150), 1));
    p.setBrush(QColor(0xD9, 0xB4, 0x5A, 20));
    // Half a pixel inwards puts the 1 wide line on whole pixels and keeps it inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // thumb_ is a direct child, so its geometry is already in this row's coordinates. Without an
    // image yet, the placeholder is drawn.
    if (product_) paintLinkProductThumb(p, QRectF(thumb_->geometry()), image_);
}
