/*
 * Builds the two bottom sheets of a showroom, one for buying a single offering and one for the
 * basket, plus the bar that opens the basket. Both sheets keep their state in members and redraw
 * from it, in refresh() and show(). Their purchases run as coroutines that may outlive the sheet,
 * so they hold guarded pointers and local copies across each await. A finished purchase closes the
 * sheet, opens the deal and invalidates the showroom once that page is left. Basket edits go to
 * showroomCartProvider and come back through the binding.
 */
#include "app/features/merchant/presentation/showroom/showroom_sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/presentation/showroom/showroom_nav.h"
#include "app/features/merchant/presentation/showroom/showroom_widgets.h"

namespace showroom {

namespace {

// Rethrows the stored error to look at its type, so the pointer must not be null. Anything but a
// "malformed" MerchantDataException yields false, and the calling sheet then stays open for
// another try.
bool sheetDealMadeWithoutId(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const MerchantDataException& m) {
        return m.code() == u"malformed";  // only a 2xx reply is read, so the deal may exist
    } catch (...) {
        return false;
    }
}

// The host is held weakly because a message can follow an await, by which time the host may be
// gone; the text is then dropped.
void sheetSay(const QPointer<AppSnackHost>& host, const QString& text) {
    if (host) host->show(text);
}

// As tall as the content at the width the sheet gives it, up to most of a small window; the
// rest scrolls. A height taken from the content before the sheet had its width left an empty
// band under the content of a wide sheet (its wrapped lines take fewer lines there).
class SheetScroll : public QScrollArea {
public:
    bool hasHeightForWidth() const override { return true; }
    // Adds 8 pixels to the content and stops at 620: content of 300 gives 308, content of 900
    // gives 620 and scrolls. Content that does not wrap falls back to its size hint.
    int heightForWidth(int width) const override {
        const QWidget* content = widget();
        if (!content) return 0;
        const int h = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return std::min(h + 8, 620);
    }
    // Before the area has a width, 420 stands in, so that the wrapped lines can still be measured.
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), heightForWidth(width() > 0 ? width() : 420)}; }
};

QWidget* sheetScroll(QWidget* content) {
    auto* scroll = new SheetScroll;
    // Lets the content follow the width of the scroll area, which the wrapping and
    // heightForWidth() rely on.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return scroll;
}

}  // namespace

// Both strings are taken by value because the coroutine outlives its caller. After the wait the
// raw container pointer is no longer touched; the reload goes through the LiveContainer made
// beforehand.
QCoro::Task<void> openDealThenReloadShowroom(di::ProviderContainer* container, QString tradeId, QString slug) {
    const di::LiveContainer live(container);
    std::shared_ptr<ShowroomNav> nav = container->read(showroomNavProvider);
    auto t = nav->pushAndWait(AppRoutes::tradeDetailPath(tradeId));
    co_await std::move(t);
    live.invalidate(publicShowroomProvider(slug));
}

// Without an id there is no deal page to open, so the list of trades is shown instead. The
// returned task is not awaited: it starts at once and runs on by itself.
void afterDealWithoutId(di::ProviderContainer& container, const QString& slug) {
    container.invalidate(publicShowroomProvider(slug));
    container.read(showroomNavProvider)->pushAndWait(QStringLiteral("/trades"));
}

// The product's photo across the sheet, as wide as the sheet is: its middle, filling the band.
class OfferingCover : public QWidget {
public:
    OfferingCover() {
        setFixedHeight(180);
        // The width hint is ignored, so the cover takes the width it is given and does not widen
        // the sheet.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void setImage(const QImage& image) {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        p.setClipPath(clip);
        // Finds the largest part of the image with the band's proportions, then centres it. A band
        // of 400 by 180 over an 800 by 800 image gives a part of 800 by 360, starting at 0, 220,
        // so nothing is stretched.
        const QSizeF shown = QSizeF(size()).scaled(image_.size(), Qt::KeepAspectRatio);
        const QRectF source(QPointF((image_.width() - shown.width()) / 2, (image_.height() - shown.height()) / 2), shown);
        p.drawImage(QRectF(rect()), image_, source);
    }

private:
    QImage image_;
};

// The buy sheet.

OfferingSheet::OfferingSheet(di::ProviderContainer& container, OfferingInputs inputs, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(container), in_(std::move(inputs)), overlay_(overlay) {
    setObjectName(QStringLiteral("showroomOfferingSheet"));
    // Read from in_, because the inputs parameter has already been moved from. in_ is a snapshot:
    // price, stock and away state stay as they were when the sheet was opened.
    const MerchantProduct& p = in_.product;
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(10);

    const QString cover = p.coverImageUrl.value_or(QString());
    if (!cover.isEmpty()) {
        pictures_ = new PictureSource(container_.read(imageCacheProvider), this);
        auto* picture = new OfferingCover;
        picture->setObjectName(QStringLiteral("showroomOfferingCover"));
        picture->hide();  // a picture that does not load leaves no space
        const auto place = [picture](const QImage& image) {
            picture->setImage(image);
            picture->show();
        };
        // An image already at hand is placed right away; otherwise the connection below places it
        // on arrival.
        if (const auto image = pictures_->picture(cover)) place(*image);
        connect(pictures_, &PictureSource::arrived, picture, [this, place, cover](const QString& url) {
            // The signal reports whichever address has arrived, so those of other pictures are
            // passed over.
            if (url != cover) return;
            if (const auto image = pictures_->picture(url)) place(*image);
        });
        col->addWidget(picture);
    }
    auto* title = label(bidi::onReadingSide(p.title, layoutDirection()), 20, true);
    title->setObjectName(QStringLiteral("showroomOfferingTitle"));
    col->addWidget(title);
    auto* price = label(amount(p.priceMinor), 17, true);
    setTextColor(price, QColor::fromRgba(BrandColors::gold));
    col->addWidget(price);
    if (const QString d = p.description.value_or(QString()).trimmed(); !d.isEmpty()) col->addWidget(label(bidi::onReadingSide(d, layoutDirection())));
    if (QWidget* pill = availabilityPill(p)) col->addWidget(pill);

    qtyRow_ = new QWidget;
    qtyRow_->setObjectName(QStringLiteral("showroomQtyRow"));
    auto* qr = new QHBoxLayout(qtyRow_);
    qr->setContentsMargins(0, 0, 0, 0);
    qr->addWidget(label(tr2(QStringLiteral("الكمّية"), QStringLiteral("Quantity")), 14, true), 1);
    // Left empty here; refresh() puts the stepper in.
    stepperBox_ = new QVBoxLayout;
    qr->addLayout(stepperBox_);
    col->addWidget(qtyRow_);
    total_ = label(QString(), 14, true);
    total_->setObjectName(QStringLiteral("showroomQtyTotal"));
    setTextColor(total_, QColor::fromRgba(BrandColors::gold));
    col->addWidget(total_);

    if (p.soldOut() && !in_.viewerIsSeller) {
        notify_ = new QPushButton;
        notify_->setObjectName(QStringLiteral("showroomNotifyMe"));
        connect(notify_, &QPushButton::clicked, this, [this] { toggleNotify(); });
        col->addWidget(notify_);
        // A value that is loading for the first time or has failed is stored as "unknown" rather
        // than "not waiting"; waitingShown() later treats the two alike.
        di::bindTo<di::AsyncValue<bool>, QString>(bindings_, container_, restockWaitingProvider(p.id), [this](const di::AsyncValue<bool>& v) {
            waiting_ = v.hasData() && !v.hasError() ? std::optional<bool>(*v.data()) : std::nullopt;
            refresh();
        });
    }
    // These controls exist for buyers only. For the seller their pointers stay unset, which is why
    // refresh() tests them before use.
    if (!in_.viewerIsSeller) {
        proposeOpen_ = new IconLabelButton(tr2(QStringLiteral("أريد تعديلًا قبل الشراء"), QStringLiteral("I want a change before buying")));
        proposeOpen_->setObjectName(QStringLiteral("showroomProposeOpen"));
        proposeOpen_->setFlat(true);
        symbols::setButtonIcon(proposeOpen_, u"edit");
        connect(proposeOpen_, &QPushButton::clicked, this, &OfferingSheet::openProposal);
        col->addWidget(proposeOpen_);
        proposal_ = new QWidget;
        auto* pc = new QVBoxLayout(proposal_);
        pc->setContentsMargins(0, 0, 0, 0);
        auto* hint = label(tr2(QStringLiteral("اقترح سعرًا أو اكتب طلبك، وتُرسل الصفقة للبائع ليوافق أو يرفض. اتركهما فارغين لتشتري بالسعر المعروض."),
                               QStringLiteral("Propose a price or write what you need, and the deal goes to the seller to accept or decline. "
                                              "Leave both empty to buy at the asking price.")),
                           12);
        setTextColor(hint, QColor::fromRgba(AppColors::palette().textSecondary));
        pc->addWidget(hint);
        price_ = new QLineEdit;
        price_->setObjectName(QStringLiteral("showroomProposeAmount"));
        price_->setPlaceholderText(tr2(QStringLiteral("السعر الذي تقترحه (بالجنيه)"), QStringLiteral("The price you propose (EGP)")));
        // Accepts digits, the dot and the Arabic decimal separator in any order, so "1..2" can
        // still be typed. Whether the text is a price is decided in start().
        price_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\u066B]*")), price_));
        price_->setLayoutDirection(Qt::LeftToRight);
        pc->addWidget(price_);
        note_ = new QPlainTextEdit;
        alignWithReading(note_);
        note_->setObjectName(QStringLiteral("showroomProposeNote"));
        note_->setPlaceholderText(tr2(QStringLiteral("ما الذي تريد تعديله؟"), QStringLiteral("What would you like changed?")));
        note_->setFixedHeight(note_->fontMetrics().lineSpacing() * 3 + 16);
        connect(note_, &QPlainTextEdit::textChanged, this, [this] {
            const QString t = note_->toPlainText();
            // Shortening the text fires textChanged again: 301 characters become 300, and the
            // second call finds nothing left to cut.
            if (t.size() > 300) note_->setPlainText(t.left(300));
        });
        pc->addWidget(note_);
        proposal_->hide();
        col->addWidget(proposal_);
        addToCart_ = new IconLabelButton(tr2(QStringLiteral("أضف إلى السلّة"), QStringLiteral("Add to basket")));
        addToCart_->setObjectName(QStringLiteral("showroomAddToCart"));
        symbols::setButtonIcon(addToCart_, u"add_shopping_cart");
        connect(addToCart_, &QPushButton::clicked, this, &OfferingSheet::addToBasket);
        col->addWidget(addToCart_);
        main_ = new GoldCtaButton(QString());
        main_->setObjectName(QStringLiteral("showroomStartDealButton"));
        col->addWidget(main_);
    } else {
        auto* mine = new QLabel;
        mine->setObjectName(QStringLiteral("showroomMineNote"));
        mine->setWordWrap(true);
        symbols::setWithIcon(mine, u"storefront",
                             tr2(QStringLiteral("هذا منتجك. هكذا يراه المشتري، ويضغط هنا «ابدأ صفقة»."),
                                 QStringLiteral("This is your product. This is how a buyer sees it, and taps «Start a deal» here.")));
        col->addWidget(mine);
    }
    col->addWidget(new ProductQuestionsBlock(container_, p.id, !in_.viewerIsSeller));
    col->addStretch();

    // Runs once all controls exist, to fill in the labels, visibility and main action that were
    // left blank above.
    refresh();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(sheetScroll(content));
}

bool OfferingSheet::waitingShown() const { return waiting_.value_or(false); }

// Brings the whole sheet in line with quantity_, waiting_, proposalOpen_ and the two running
// flags. Whoever changes one of them has to call this afterwards, as nothing else updates the
// controls.
void OfferingSheet::refresh() {
    const MerchantProduct& p = in_.product;
    const bool canBuy = offeringCanBuy(in_);
    qtyRow_->setVisible(canBuy);
    clearLayout(stepperBox_);
    // The stepper is made anew on each pass, so it shows the clamped quantity_ and not the number
    // last asked for.
    if (canBuy) stepperBox_->addWidget(new QuantityStepper(quantity_, p.quantityLimit(), [this](qint64 q) { setQuantity(q); }));
    // For a single piece the total would repeat the price, so it is shown from two pieces on: 3 at
    // 2500 minor units gives 7500.
    total_->setVisible(canBuy && quantity_ > 1);
    total_->setText(tr2(QStringLiteral("الإجمالي: "), QStringLiteral("Total: ")) + amount(p.priceMinor * quantity_));
    if (notify_) {
        notify_->setText(waitingShown() ? tr2(QStringLiteral("سنبلغك حين يتوفّر · إلغاء"), QStringLiteral("We will tell you · Cancel"))
                                        : tr2(QStringLiteral("أبلغني حين يتوفّر"), QStringLiteral("Tell me when it is back")));
        symbols::setButtonIcon(notify_, waitingShown() ? u"notifications_active" : u"notifications_none");
        notify_->setEnabled(!restockRunning_);
    }
    if (proposeOpen_) {
        proposeOpen_->setVisible(!proposalOpen_);
        proposeOpen_->setEnabled(!p.soldOut());
        proposal_->setVisible(proposalOpen_);
    }
    // Basket items carry a product id and a quantity but no proposed price or note, so the basket
    // is not offered while a proposal is open.
    if (addToCart_) addToCart_->setVisible(canBuy && !proposalOpen_);
    if (main_) {
        main_->setText(offeringMainLabel(in_, proposalOpen_));
        main_->setLoading(busy_);
        // The same conditions are tested again in start(). When one of them fails, an empty
        // function is set as the action.
        const bool enabled = !busy_ && !p.soldOut() && !in_.awayUntil;
        main_->setAction(enabled ? std::function<void()>([this] { start(); }) : std::function<void()>());
    }
}

void OfferingSheet::setQuantity(qint64 q) {
    // The upper bound is raised to at least 1, since std::clamp needs ordered bounds. With a limit
    // of 5, 9 becomes 5 and 0 becomes 1; with a limit of 0 the result is 1.
    quantity_ = std::clamp<qint64>(q, 1, std::max<qint64>(1, in_.product.quantityLimit()));
    refresh();
}

void OfferingSheet::openProposal() {
    if (in_.product.soldOut()) return;
    proposalOpen_ = true;
    refresh();
    // Focus is set after refresh(), which has made the box around the field visible.
    if (price_) price_->setFocus();
}

void OfferingSheet::close() {
    if (overlay_) overlay_->close(QVariant());
}

void OfferingSheet::addToBasket() {
    if (!offeringCanBuy(in_) || proposalOpen_) return;
    // Looked up before close(), because the search starts from this widget.
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    addToCart(container_, in_.slug, in_.product, quantity_);
    close();
    sheetSay(snacks, tr2(QStringLiteral("أُضيف إلى السلّة"), QStringLiteral("Added to the basket")));
}

// Sends the purchase, with or without a proposal, and handles three ends: a deal with an id, a
// deal that may exist without one, and a refusal that leaves the sheet ready for another try.
QCoro::Task<void> OfferingSheet::start() {
    if (busy_ || in_.viewerIsSeller || in_.product.soldOut() || in_.awayUntil) co_return;
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    // Both stay unset when the proposal is closed or its fields are blank, which means buying at
    // the asking price. Text that is no valid price ends the call before busy_ is set, so the
    // input can be corrected.
    std::optional<qint64> custom;
    std::optional<QString> note;
    if (proposalOpen_) {
        const QString text = price_->text().trimmed();
        if (!text.isEmpty()) {
            const std::optional<qint64> proposed = proposedTotalMinor(text);
            if (!proposed) {
                sheetSay(snacks, tr2(QStringLiteral("اكتب سعرًا صحيحًا أكبر من صفر"), QStringLiteral("Enter a valid price above zero")));
                co_return;
            }
            custom = customAmountFor(*proposed, in_.product.priceMinor, quantity_);
        }
        if (const QString n = note_->toPlainText().trimmed(); !n.isEmpty()) note = n;
    }
    QPointer<OfferingSheet> self(this);
    // Copied out of the sheet because the lines after the await may run when close() has already
    // destroyed it.
    di::ProviderContainer* container = &container_;
    const QString slug = in_.slug;
    // Set before the request, so a second tap during the await returns at the guard above.
    busy_ = true;
    refresh();
    QString tradeId;
    try {
        auto t = container_.read(merchantStoreRepositoryProvider)->startDealFromTemplate(in_.product.id, custom, in_.statusId, note, quantity_);
        tradeId = co_await std::move(t);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self) co_return;
        // The deal may already exist here, so the sheet closes instead of offering the button
        // again, which could start a second deal.
        if (sheetDealMadeWithoutId(error)) {
            close();
            afterDealWithoutId(*container, slug);
            co_return;
        }
        busy_ = false;
        refresh();
        sheetSay(snacks, refusalOr(error, startDealFailureText()));
        co_return;
    }
    if (!self) co_return;  // closed meanwhile: nothing more
    close();
    openDealThenReloadShowroom(container, tradeId, slug);
}

// Asks for the opposite of what the button shows. An unknown state counts as not waiting, so the
// first tap then asks to be told. The flag restockRunning_ keeps a second tap out until the answer
// is in.
QCoro::Task<void> OfferingSheet::toggleNotify() {
    if (restockRunning_) co_return;
    QPointer<OfferingSheet> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    const bool wanted = !waitingShown();
    // Holding the shared pointer keeps the notifier alive through the await even if the sheet is
    // closed.
    std::shared_ptr<RestockWaitingNotifier> notifier = container_.read(restockWaitingProvider.notifier(in_.product.id));
    restockRunning_ = true;
    refresh();
    try {
        auto t = notifier->setWaiting(wanted);
        co_await std::move(t);
        sheetSay(snacks, wanted ? tr2(QStringLiteral("سنبلغك حين يتوفّر"), QStringLiteral("We will tell you when it is back"))
                                : tr2(QStringLiteral("لن نبلغك عن هذا المنتج"), QStringLiteral("We will not tell you about this product")));
    } catch (...) {
        sheetSay(snacks, refusalOr(std::current_exception(), actionFailureText()));
    }
    // The message above does not need the sheet, so it is sent even if the sheet was closed; the
    // members below do need it.
    if (!self) co_return;
    restockRunning_ = false;
    refresh();
}

// The basket sheet.

CartSheet::CartSheet(di::ProviderContainer& container, QString slug, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), overlay_(overlay) {
    setObjectName(QStringLiteral("showroomCartSheet"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(20, 20, 20, 20);
    col->addWidget(label(tr2(QStringLiteral("سلّتك من هذا المعرض"), QStringLiteral("Your basket from this showroom")), 18, true));
    auto* line = label(tr2(QStringLiteral("كلّ ما في السلّة صفقة مضمونة واحدة ودفعة واحدة، ويبقى مالك محفوظًا حتى تستلم."),
                           QStringLiteral("Everything in the basket is one escrow deal and one payment; your money is held until you receive.")),
                       12);
    setTextColor(line, QColor::fromRgba(AppColors::palette().textSecondary));
    col->addWidget(line);
    rows_ = new QVBoxLayout;
    col->addLayout(rows_);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    col->addWidget(divider);
    total_ = label(QString(), 15, true);
    total_->setObjectName(QStringLiteral("showroomCartTotal"));
    col->addWidget(total_);
    buy_ = new GoldCtaButton(tr2(QStringLiteral("اشترِها في صفقة واحدة"), QStringLiteral("Buy them in one deal")));
    buy_->setObjectName(QStringLiteral("showroomCartBuy"));
    col->addWidget(buy_);
    col->addStretch();
    // Bound after rows_, total_ and buy_ exist, because show() writes to all three.
    di::bindTo<std::vector<CartLine>, QString>(bindings_, container_, showroomCartProvider(slug_), [this](const std::vector<CartLine>& lines) { show(lines); });
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(sheetScroll(content));
}

// Rebuilds all rows from the given lines; it serves both the binding and buy(), which passes
// lines_ itself to redraw after a change of busy_. The name hides QWidget::show() within this
// class, so a plain show() call on a CartSheet does not compile.
void CartSheet::show(const std::vector<CartLine>& lines) {
    lines_ = lines;
    clearLayout(rows_);
    for (const CartLine& l : lines) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("showroomCartLine_") + l.product.id);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        auto* texts = new QVBoxLayout;
        // Wrapped rather than cut at a fixed width: beside the stepper a fixed width made the
        // basket wider than a narrow sheet.
        auto* title = label(l.product.title, 14, true);
        texts->addWidget(title);
        auto* sum = label(amount(l.product.priceMinor * l.quantity), 13, true);
        setTextColor(sum, QColor::fromRgba(BrandColors::gold));
        texts->addWidget(sum);
        h->addLayout(texts, 1);
        // A copy for the handlers below, which run long after the loop variable is gone.
        const QString id = l.product.id;
        h->addWidget(new QuantityStepper(l.quantity, l.product.quantityLimit(), [this, id](qint64 q) { setLineQuantity(id, q); }));
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("showroomCartRemove_") + id);
        symbols::setGlyph(remove, u"delete_outline", 22);
        remove->setToolTip(tr2(QStringLiteral("احذف من السلّة"), QStringLiteral("Remove from basket")));
        connect(remove, &QToolButton::clicked, this, [this, id] { removeLine(id); });
        h->addWidget(remove);
        rows_->addWidget(row);
    }
    total_->setText(tr2(QStringLiteral("الإجمالي: "), QStringLiteral("Total: ")) + amount(cartTotalMinor(lines)));
    buy_->setLoading(busy_);
    // While a purchase runs, or with an empty basket, there is no action to trigger.
    buy_->setAction(busy_ || lines.empty() ? std::function<void()>() : std::function<void()>([this] { buy(); }));
}

// Edits a copy and hands it to the basket's notifier; lines_ itself changes when the binding
// reports back. An id that is not in the basket alters nothing, and the quantity is held between 1
// and the product's limit.
void CartSheet::setLineQuantity(const QString& productId, qint64 q) {
    std::vector<CartLine> next = lines_;
    for (CartLine& l : next)
        if (l.product.id == productId) l.quantity = std::clamp<qint64>(q, 1, std::max<qint64>(1, l.product.quantityLimit()));
    container_.read(showroomCartProvider.notifier(slug_))->replace(std::move(next));
}

// Keeps the lines with another id, so an unknown id leaves the basket as it was.
void CartSheet::removeLine(const QString& productId) {
    std::vector<CartLine> next;
    for (const CartLine& l : lines_)
        if (l.product.id != productId) next.push_back(l);
    container_.read(showroomCartProvider.notifier(slug_))->replace(std::move(next));
}

// Turns the basket into a single deal. The notifier, container and slug are taken as locals first,
// so the basket can be emptied and the deal opened even after the sheet has been closed.
QCoro::Task<void> CartSheet::buy() {
    if (busy_ || lines_.empty()) co_return;
    QPointer<CartSheet> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    di::ProviderContainer* container = &container_;
    const QString slug = slug_;
    std::shared_ptr<ShowroomCart> cart = container_.read(showroomCartProvider.notifier(slug_));
    std::vector<CartItem> items;
    for (const CartLine& l : lines_) items.push_back(CartItem{l.product.id, l.quantity});
    busy_ = true;
    // Redraws with busy_ set, which puts the button into its loading state and takes its action
    // away.
    show(lines_);
    QString tradeId;
    try {
        auto t = container_.read(merchantStoreRepositoryProvider)->startDealFromCart(items);
        tradeId = co_await std::move(t);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self) co_return;
        if (sheetDealMadeWithoutId(error)) {
            // The deal may exist although its id could not be read, so the basket is emptied here
            // too; otherwise the same goods could be bought again.
            cart->replace({});
            if (overlay_) overlay_->close(QVariant());
            afterDealWithoutId(*container, slug);
            co_return;
        }
        busy_ = false;
        show(lines_);
        sheetSay(snacks, refusalOr(error, startDealFailureText()));
        co_return;
    }
    // Unlike the single purchase, this goes on when the sheet is gone: the basket is emptied and
    // the deal page opened either way, and just the closing depends on self.
    cart->replace({});
    if (self && overlay_) overlay_->close(QVariant());
    openDealThenReloadShowroom(container, tradeId, slug);
}

// The basket bar.

ShowroomCartBar::ShowroomCartBar(di::ProviderContainer& container, QString slug, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)) {
    setObjectName(QStringLiteral("showroomCartBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    auto* icon = new QLabel;
    symbols::setGlyph(icon, u"shopping_basket", 22);
    row->addWidget(icon);
    text_ = label(QString(), 14, true);
    text_->setObjectName(QStringLiteral("showroomCartText"));
    row->addWidget(text_, 1);
    auto* open = new QPushButton(tr2(QStringLiteral("السلّة"), QStringLiteral("Basket")));
    open->setObjectName(QStringLiteral("showroomCartOpen"));
    connect(open, &QPushButton::clicked, this, &ShowroomCartBar::openBasket);
    row->addWidget(open);
    // The bar shows itself with the first line and hides when the basket is empty. The label has
    // to exist before this binding, as the callback writes to it.
    di::bindTo<std::vector<CartLine>, QString>(bindings_, container_, showroomCartProvider(slug_), [this](const std::vector<CartLine>& lines) {
        setVisible(!lines.empty());
        text_->setText(cartBarText(lines));
    });
}

void ShowroomCartBar::openBasket() { openCartSheet(this, container_, slug_); }

// The builder keeps its own copy of the inputs, while the container is passed by pointer and must
// outlive the sheet, which stores a reference to it.
ModalOverlay* openOfferingSheet(QWidget* context, di::ProviderContainer& container, OfferingInputs inputs) {
    di::ProviderContainer* c = &container;
    return openAppBottomSheet(
        context,
        [c, inputs](ModalOverlay* sheet) -> QWidget* {
            return new OfferingSheet(*c, inputs, sheet);
        },
        QColor::fromRgba(AppColors::palette().surface), std::nullopt);
}

// The slug is copied into the builder for the same reason; the sheet reads its lines from the
// provider, so no basket content is passed.
ModalOverlay* openCartSheet(QWidget* context, di::ProviderContainer& container, const QString& slug) {
    di::ProviderContainer* c = &container;
    return openAppBottomSheet(
        context, [c, slug](ModalOverlay* sheet) -> QWidget* { return new CartSheet(*c, slug, sheet); },
        QColor::fromRgba(AppColors::palette().surface), std::nullopt);
}

}  // namespace showroom
