/*
 * Builds a bottom sheet that shows one product and starts the actions on it. detailControlsFor()
 * decides which optional controls fit the product's state, and the constructor lays the page out
 * once from its own copy of the product. Actions that lead to another sheet go through
 * closeThenOpen(), while the invitation, the ad request and the delete question open from this
 * sheet. act() and confirmDelete() await the repository, invalidate the product and showroom
 * providers, and then close the sheet, so a changed product is never redrawn here. Other features
 * plug in through two providers declared at the end, whose defaults are empty.
 */
#include "app/features/merchant/home/presentation/product_detail_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/data/home_providers.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/collect_sheet.h"
#include "app/features/merchant/home/presentation/invite_sheet.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/merchant/home/presentation/product_pieces.h"

namespace merchant_home {

// Hide and show are opposites, so one of them is set for every product, and the constructor relies
// on that by testing hide and treating its else as show. An active, unpinned product with one
// picture gets the clip button, pin and hide; an inactive, pinned one with the same picture gets
// show alone.
DetailControls detailControlsFor(const MerchantProduct& p) {
    DetailControls c;
    c.clipButton = p.isActive && !p.allImages().isEmpty();
    c.pin = !p.isPinned;
    c.hide = p.isActive;
    c.show = !p.isActive;
    return c;
}

namespace {

// name() turns this into "#e26b6b" without the alpha byte, which is the form the style sheets
// below need.
const QColor kDetailRed(0xFFE26B6B);

// The key becomes the object name, by which the button can be found. A filled button is marked
// only by the default flag; no colour is set here, so callers that need one add their own style
// sheet.
QPushButton* detailButton(const QString& key, const QString& text, bool filled, const QString& icon = QString()) {
    auto* b = new IconLabelButton(icon, text);
    b->setObjectName(key);
    b->setMinimumHeight(40);
    if (filled) b->setDefault(true);
    else b->setFlat(false);
    return b;
}

// Equal stretch factors give both buttons the same share of the row, whatever the length of their
// translated labels. The row has no parent yet, so the caller must add it to a layout that takes
// ownership.
QHBoxLayout* detailPair(QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(a, 1);
    row->addWidget(b, 1);
    return row;
}

}  // namespace

// Everything visible is built here from product_, and there is no refresh method: a change to the
// product shows only when a new sheet is made. The container is kept by reference and must outlive
// the sheet.
ProductDetailSheet::ProductDetailSheet(di::ProviderContainer& c, MerchantProduct product, ModalOverlay* overlay, QWidget* page, QWidget* parent)
    : QWidget(parent), container_(c), product_(std::move(product)), overlay_(overlay), page_(page) {
    setObjectName(QStringLiteral("merchantProductDetail"));
    pictures_ = new ProductPictures(c, this);
    const DetailControls controls = detailControlsFor(product_);
    // Read once and copied into the handlers below, so a sheet that is already open keeps the
    // hooks it started with.
    const ProductSheetHooks hooks = c.read(productSheetHooksProvider);

    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(new ProductGallery(product_.allImages(), pictures_));
    // The title is typed by a person and may run in the opposite direction to the interface;
    // isolating it keeps it from reordering the text around it.
    col->addWidget(domain_look::text(bidi::isolate(product_.title), 18, 800, 3, domain_look::textMain()));
    QWidget* price = domain_look::text(productPrice(product_.priceMinor), 16, 800, 1, QColor::fromRgba(kDotGold));
    price->setObjectName(QStringLiteral("merchantProductDetailPrice"));
    col->addWidget(price);

    QPushButton* edit = detailButton(QStringLiteral("merchantProductDetailEdit"), tr2(QStringLiteral("تعديل الصفقة"), QStringLiteral("Edit deal")), true, QStringLiteral("edit"));
    QPushButton* invite = detailButton(QStringLiteral("merchantProductDetailInvite"), tr2(QStringLiteral("دعوة"), QStringLiteral("Invite")), true, QStringLiteral("person_add"));
    col->addLayout(detailPair(edit, invite));
    QPushButton* commission = detailButton(QStringLiteral("merchantProductDetailCommission"), tr2(QStringLiteral("عمولة مسوّق"), QStringLiteral("Marketer commission")), false,
                                           QStringLiteral("handshake"));
    QPushButton* inReel = detailButton(QStringLiteral("merchantProductDetailInReel"), tr2(QStringLiteral("أعلن في لحظة"), QStringLiteral("Advertise in a moment")), false,
                                       QStringLiteral("movie"));
    col->addLayout(detailPair(commission, inReel));
    // Both conditions are needed: the product must be active with a picture, and some feature must
    // have supplied the factory. The factory may also return null, in which case nothing is added
    // to the column.
    if (controls.clipButton && hooks.clipButton) {
        // The clip button's callback is handed to another feature and may be called after the
        // sheet is gone, so it holds a guarded pointer instead of a bare this.
        QPointer<ProductDetailSheet> self(this);
        if (QWidget* clip = hooks.clipButton(c, product_, [self] {
                if (self) self->closeSheet();
            }))
            col->addWidget(clip);
    }
    QPushButton* wantAd = detailButton(QStringLiteral("merchantProductWantAd"), tr2(QStringLiteral("أريد إعلانًا لهذا المنتج"), QStringLiteral("I want an ad for this product")),
                                       false, QStringLiteral("campaign"));
    col->addWidget(wantAd);
    QPushButton* collect = detailButton(QStringLiteral("merchantProductDetailCollect"), tr2(QStringLiteral("اقبض ثمنه"), QStringLiteral("Collect payment")), true,
                                        QStringLiteral("point_of_sale"));
    col->addWidget(collect);
    QPushButton* remove = detailButton(QStringLiteral("merchantProductDetailDelete"), tr2(QStringLiteral("احذف الصفقة"), QStringLiteral("Delete deal")), false,
                                       QStringLiteral("delete"));
    // The single arg() fills both %1 places, giving the text and the border the same red.
    remove->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 8px; }").arg(kDetailRed.name()));
    col->addWidget(remove);

    col->addWidget(domain_look::text(tr2(QStringLiteral("ملخّص الصفقة"), QStringLiteral("Deal summary")), 15, 800, 1, domain_look::textMain()));
    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("merchantProductSummary"));
    // The selector names the panel's object name so that the border is drawn around the panel
    // alone; a bare border rule would be inherited by every row inside it.
    summary->setStyleSheet(QStringLiteral("#merchantProductSummary { border: 1px solid %1; border-radius: 12px; }").arg(domain_look::panelBorder().name()));
    auto* rows = new QVBoxLayout(summary);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(summaryRow(QStringLiteral("local_shipping"), tr2(QStringLiteral("التسليم"), QStringLiteral("Delivery")), deliveryLabel(product_.deliveryMethod), false));
    // The test is for presence, not for a positive number: a quantity of 0 still goes through
    // quantityText(), and only a missing one shows the dash.
    rows->addWidget(summaryRow(QStringLiteral("inventory_2"), tr2(QStringLiteral("الكمّية المتاحة"), QStringLiteral("Available quantity")),
                               product_.availableQty ? quantityText(*product_.availableQty) : QStringLiteral("—"), false));
    // Without a promise of its own the product falls under the platform's default window, so the
    // row names that window instead of staying blank.
    rows->addWidget(summaryRow(QStringLiteral("schedule"), tr2(QStringLiteral("مدّة التسليم بالأيّام"), QStringLiteral("Delivery time in days")),
                               product_.deliveryDays ? deliveryDaysText(*product_.deliveryDays) : tr2(QStringLiteral("مهلة CorvelPay"), QStringLiteral("CorvelPay window")),
                               false));
    rows->addWidget(summaryRow(QStringLiteral("sell"), tr2(QStringLiteral("المبيعات"), QStringLiteral("Sales")), QString::number(product_.saleCount), true));
    col->addWidget(summary);
    const QString terms = tr2(QStringLiteral("شروط الصفقة (اختياري)"), QStringLiteral("Deal terms (optional)"));
    // Text made only of spaces counts as absent, so no heading appears over an empty section. The
    // trimming serves the test alone; the stored text is shown as it is.
    if (product_.description && !product_.description->trimmed().isEmpty())
        col->addWidget(textSection(tr2(QStringLiteral("الوصف (اختياري)"), QStringLiteral("Description (optional)")), *product_.description));
    // The return policy and the terms share one heading, so a product that has both shows two
    // sections with the same title.
    if (product_.returnPolicy && !product_.returnPolicy->trimmed().isEmpty()) col->addWidget(textSection(terms, *product_.returnPolicy));
    if (product_.termsAr && !product_.termsAr->trimmed().isEmpty()) col->addWidget(textSection(terms, *product_.termsAr));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    if (controls.pin) {
        QPushButton* pin = detailButton(QStringLiteral("merchantProductPin"), tr2(QStringLiteral("تثبيت كصفقة رئيسية"), QStringLiteral("Pin as the main deal")), false);
        pin->setFlat(true);
        connect(pin, &QPushButton::clicked, this, [this] { act(QStringLiteral("pin")); });
        actions->addWidget(pin);
    }
    // One button takes this place, and its action string is what act() reads to choose between
    // activating and deactivating.
    if (controls.hide) {
        QPushButton* hide = detailButton(QStringLiteral("merchantProductDeactivate"), tr2(QStringLiteral("إخفاء الصفقة"), QStringLiteral("Hide deal")), false);
        hide->setFlat(true);
        hide->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(kDetailRed.name()));
        connect(hide, &QPushButton::clicked, this, [this] { act(QStringLiteral("deactivate")); });
        actions->addWidget(hide);
    } else {
        QPushButton* show = detailButton(QStringLiteral("merchantProductActivate"), tr2(QStringLiteral("إظهار الصفقة"), QStringLiteral("Show the deal")), false);
        show->setFlat(true);
        connect(show, &QPushButton::clicked, this, [this] { act(QStringLiteral("activate")); });
        actions->addWidget(show);
    }
    actions->addStretch(1);
    col->addLayout(actions);
    col->addStretch(1);

    // The tasks these handlers start are dropped: a QCoro task begins at the call and runs on
    // without an owner. Each connection has this as its context, so Qt removes it when the sheet
    // is destroyed.
    connect(edit, &QPushButton::clicked, this, [this] { editDeal(); });
    // The explicit this-> is required, because the local button pointer named invite hides the
    // method of the same name. The same holds for collect below.
    connect(invite, &QPushButton::clicked, this, [this] { this->invite(); });
    connect(commission, &QPushButton::clicked, this, [this, hooks] { closeThenOpen(hooks.commission); });
    connect(inReel, &QPushButton::clicked, this, [this, hooks] { closeThenOpen(hooks.attachToReel); });
    connect(wantAd, &QPushButton::clicked, this, [this] {
        // Above this sheet.
        const ProductAdRequestOpener open = container_.read(productAdRequestOpenerProvider);
        if (open) open(this, container_, product_);
        else showComingSoonNotice(this);
    });
    connect(collect, &QPushButton::clicked, this, [this] { this->collect(); });
    connect(remove, &QPushButton::clicked, this, [this] { confirmDelete(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    // The size hint is meaningful only now that the content is complete. A hint of 500 gives a
    // minimum of 508, while 900 is cut to 680 and the rest scrolls.
    scroll->setMinimumHeight(std::min(content->sizeHint().height() + 8, 680));
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(scroll);
}

// The overlay can go before the sheet's pending work ends, hence the guarded pointer. The value
// passed is not used by showProductDetailSheet(), which only waits for the closing.
void ProductDetailSheet::closeSheet() {
    if (overlay_) overlay_->close(QVariant(true));
}

// An empty opener leaves the sheet open and shows the notice over it. Otherwise the sheet closes
// first, and the next one opens only if the page beneath still exists.
void ProductDetailSheet::closeThenOpen(const ProductSheetHooks::Opener& next) {
    // The page and the container are taken before this sheet goes.
    QPointer<QWidget> page = page_;
    di::ProviderContainer* c = &container_;
    // A copy, since product_ belongs to the sheet and closing may destroy it before the opener
    // runs.
    const MerchantProduct product = product_;
    if (!next) {
        showComingSoonNotice(this);
        return;
    }
    closeSheet();
    if (page) next(page, *c, product);
}

void ProductDetailSheet::editDeal() {
    closeThenOpen([](QWidget* page, di::ProviderContainer& c, const MerchantProduct& p) { showProductSheet(page, c, p); });
}

void ProductDetailSheet::collect() {
    closeThenOpen([](QWidget* page, di::ProviderContainer& c, const MerchantProduct& p) { showCollectSheet(page, c, p); });
}

// Opens above this sheet, which stays open underneath, so it does not go through closeThenOpen().
QCoro::Task<void> ProductDetailSheet::invite() {
    auto t = showReadyDealInviteSheet(this, container_, product_);
    co_await std::move(t);
}

// Accepts "pin", "activate" and "deactivate". Anything other than "pin" goes to
// setProductActive(), where only "activate" gives true, so an unknown string would hide the
// product.
QCoro::Task<void> ProductDetailSheet::act(QString action) {
    // What is needed after the wait is taken from the sheet now, because the person can close it
    // while the request runs. After a co_await no member may be touched without checking self.
    QPointer<ProductDetailSheet> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    std::shared_ptr<MerchantStoreRepository> repo = c->read(merchantStoreRepositoryProvider);
    const QString id = product_.id;
    try {
        if (action == u"pin") {
            auto t = repo->pinProduct(id);
            co_await std::move(t);
        } else {
            auto t = repo->setProductActive(id, action == u"activate");
            co_await std::move(t);
        }
    } catch (...) {
        // Every failure: the sheet stays open and nothing is reloaded.
        if (snacks) snacks->show(actionFailedText());
        co_return;
    }
    // Runs even when the sheet was closed during the request: the change has been stored and the
    // lists behind must load again.
    live.invalidate(merchantProductsProvider);
    live.invalidate(merchantShowroomProvider);
    if (self) closeSheet();
}

// Asks first, then removes the product through deactivateProduct(). Refusing leaves everything
// untouched; a failure shows a notice and keeps the sheet open for another try.
QCoro::Task<void> ProductDetailSheet::confirmDelete() {
    QPointer<ProductDetailSheet> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("احذف الصفقة"), QStringLiteral("Delete deal"));
    o.message = tr2(QStringLiteral("لن تُعرض «") + product_.title +
                        QStringLiteral("» على المشترين بعد الآن. الصفقات التي بيعت منها بالفعل لا تتأثّر — هي صفقات قائمة بمالها وأطرافها."),
                    QStringLiteral("\u201C") + product_.title +
                        QStringLiteral("\u201D will no longer be offered to buyers. Deals already sold from it are untouched — they are live trades with their own money and parties."));
    o.cancelLabel = tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("احذف الصفقة"), QStringLiteral("Delete deal"));
    o.confirmColor = kDetailRed;
    o.accentColor = kDetailRed;
    auto ask = showAppConfirmDialog(this, o);
    const bool yes = co_await std::move(ask);
    // The sheet may have gone while the question was open, and the next line reads product_, so
    // self must be checked as well as the answer.
    if (!yes || !self) co_return;
    const QString id = product_.id;
    std::shared_ptr<MerchantStoreRepository> repo = c->read(merchantStoreRepositoryProvider);
    try {
        auto t = repo->deactivateProduct(id);
        co_await std::move(t);
    } catch (...) {
        if (snacks) snacks->show(actionFailedText());
        co_return;
    }
    live.invalidate(merchantProductsProvider, merchantShowroomProvider);
    if (self) closeSheet();
    // Shown through the host found at the start, so the message appears even if the sheet is
    // already gone. act() stays silent on success.
    if (snacks) snacks->show(tr2(QStringLiteral("حُذفت الصفقة من معرضك"), QStringLiteral("The deal was removed from your showroom")));
}

// The same widget serves as the place the sheet opens over and as the page that later sheets open
// from. The builder captures its values by copy, with the page guarded, so nothing in it refers to
// this function's parameters.
QCoro::Task<void> showProductDetailSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product) {
    di::ProviderContainer* container = &c;
    QPointer<QWidget> page(context);
    auto sheet = showAppBottomSheet(
        context, [container, product, page](ModalOverlay* overlay) -> QWidget* { return new ProductDetailSheet(*container, product, overlay, page); },
        QColor::fromRgba(AppColors::palette().surface));
    co_await std::move(sheet);
}

}  // namespace merchant_home

// With these empty defaults the commission and moment buttons show the notice, the clip button is
// left out, and the ad button shows the notice too.
const di::Provider<ProductSheetHooks> productSheetHooksProvider{"productSheetHooksProvider", [](di::Ref&) { return ProductSheetHooks{}; }};
const di::Provider<ProductAdRequestOpener> productAdRequestOpenerProvider{"productAdRequestOpenerProvider",
                                                                          [](di::Ref&) { return ProductAdRequestOpener{}; }};
