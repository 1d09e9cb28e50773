/*
 * Puts a product's deal into a published clip and turns products into clips, through widgets and
 * bottom sheets fed by providers. Each sheet binds to its providers and, on a change, clears its
 * list and builds it again from what the container holds. A tap starts a coroutine that calls the
 * store or the clip style hook; attach() and the clip sheet's path then invalidate the provider
 * behind the list, which brings the bound widgets up to date. Widgets can go away while a
 * coroutine waits, so they are held through QPointer and tested again afterwards. The container is
 * kept by plain pointer or reference and has to outlive the widgets.
 */
#include "app/features/merchant/promote/promote_reel_sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/widgets/remote_picture.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/promote/promote_ui.h"
#include "app/core/widgets/shown_with_holder.h"

namespace promote {

// English has two forms and Arabic four, so each language is chosen by its own tests. The nudge
// card calls this only for a list that is not empty.
QString clipNudgeTitle(qint64 n, bool english) {
    if (english) {
        if (n == 1) return QStringLiteral("1 product is ready to become a Zenvar clip");
        return QString::number(n) + QStringLiteral(" products are ready to become Zenvar clips");
    }
    if (n == 1) return QStringLiteral("منتج واحد جاهز ليصير مقطعًا في Zenvar");
    if (n == 2) return QStringLiteral("منتجان جاهزان ليصيرا مقطعين في Zenvar");
    // The last two digits choose the Arabic form: 3 to 10 take the plural, and so does 103 (103 %
    // 100 = 3). 11, 100 and 102 fall through to the last form.
    if (n % 100 >= 3 && n % 100 <= 10) return QString::number(n) + QStringLiteral(" منتجات جاهزة لتصير مقاطع في Zenvar");
    return QString::number(n) + QStringLiteral(" منتجًا جاهزًا ليصير مقطعًا في Zenvar");
}

// ---- Attaching a deal ----

AttachDealRow::AttachDealRow(di::ProviderContainer& c, MerchantProduct product, MerchantAdvert advert, QWidget* parent)
    : QWidget(parent), c_(&c), product_(std::move(product)), clipId_(advert.id) {
    // Adverts carry no review state here: approved_ keeps its default of true, so the button
    // starts enabled.
    build(advert.title, QStringLiteral("attachDeal_") + advert.id, false);
}

// Only an approved reel can take the deal. The status is compared without regard to case, and any
// other status leaves the row visible with a review note and its button off.
AttachDealRow::AttachDealRow(di::ProviderContainer& c, MerchantProduct product, PromoteOwnReel reel, QWidget* parent)
    : QWidget(parent), c_(&c), product_(std::move(product)), clipId_(reel.id), ownReel_(true),
      approved_(reel.status.toUpper() == u"APPROVED") {
    // The prefix differs from the advert rows' prefix, so a reel and an advert with the same id
    // still get different object names.
    build(reel.title, QStringLiteral("attachDealMoment_") + reel.id, !approved_);
}

// Shared by both constructors. It runs after the member initialisers, because refresh() at its end
// reads approved_, busy_ and added_ to set up the button.
void AttachDealRow::build(const std::optional<QString>& title, const QString& key, bool underReview) {
    setObjectName(QStringLiteral("attachDealRow"));
    // A QWidget subclass paints its style sheet background and border only with this attribute
    // set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#attachDealRow { background: #171920; border: 1px solid rgba(255,255,255,30); border-radius: 14px; }"));
    auto* row = new QHBoxLayout(this);
    auto* col = new QVBoxLayout;
    // A missing title and one made only of spaces both get the placeholder, so a row is never left
    // without a name.
    const QString shown = title && !title->trimmed().isEmpty() ? *title : tr2(QStringLiteral("لحظة بلا عنوان"), QStringLiteral("Untitled moment"));
    col->addWidget(promoteLabel(shown, 14, 700));
    if (underReview)
        col->addWidget(promoteLabel(tr2(QStringLiteral("قيد المراجعة — لا تظهر للناس بعد"), QStringLiteral("Under review — not visible to people yet")), 11, 400,
                                 kPromoteMuted, QStringLiteral("attachDealReview")));
    row->addLayout(col, 1);
    button_ = new QPushButton;
    button_->setObjectName(key);
    // The task starts running at once and goes on after t is destroyed at the end of the lambda;
    // attach() handles its own failures, so nothing has to wait for it.
    connect(button_, &QPushButton::clicked, this, [this] { auto t = attach(); });
    row->addWidget(button_);
    refresh();
}

// Sets the button from the three flags and has to be called after each change to them. Busy wins
// over added in the text, and a reel that is not approved keeps the normal text but stays
// disabled.
void AttachDealRow::refresh() {
    button_->setEnabled(!busy_ && !added_ && approved_);
    button_->setText(busy_ ? QStringLiteral("…") : added_ ? tr2(QStringLiteral("وُضعت"), QStringLiteral("Added")) : tr2(QStringLiteral("ضعها هنا"), QStringLiteral("Put it here")));
}

// Sends the deal to the clip and moves the row from idle to busy, then to added on success or back
// to idle on failure. added_ is never cleared, so one row puts the deal in at most once.
QCoro::Task<void> AttachDealRow::attach() {
    // attach() is public and can be called without the button, so the disabled button alone does
    // not keep out a second call or a reel under review.
    if (busy_ || added_ || !approved_) co_return;
    // The row can be destroyed while the store answers. Whatever is needed after the wait is
    // copied to locals here, and members are reached only through self once it has been tested.
    QPointer<AttachDealRow> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    busy_ = true;
    refresh();
    // The label goes to the store with the deal, so its language is the one the merchant uses at
    // the moment of the tap.
    const QString label = RuntimeLocalizations::isEnglish() ? QStringLiteral("Buy now") : QStringLiteral("اشترِ الآن");
    auto store = c->read(merchantStoreRepositoryProvider);
    const bool own = ownReel_;
    try {
        // The two calls take the label in different places: last for an own reel, second for an
        // advert. Keep that order when changing either one.
        auto t = own ? store->setUserReelDeal(QStringLiteral("DEAL_TEMPLATE"), clipId_, product_.id, label)
                     : store->setReelDeal(QStringLiteral("DEAL_TEMPLATE"), label, clipId_, product_.id);
        co_await std::move(t);
        // The lists are refreshed before self is tested, so a sheet closed during the wait still
        // leaves the providers up to date. An own reel also runs the hook that reloads the reels
        // feature's lists, if the container is still there.
        if (own) {
            live.invalidate(promoteOwnReelsProvider);
            if (di::ProviderContainer* lc = live.get()) lc->read(promoteOwnReelsChangedProvider)();
        } else {
            live.invalidate(merchantAdvertsProvider);
        }
        if (!self) co_return;
        self->busy_ = false;
        self->added_ = true;
        self->refresh();
        showAppSnack(self, tr2(QStringLiteral("صارت الصفقة تظهر داخل اللحظة"), QStringLiteral("The deal now shows inside the moment")));
    } catch (...) {
        if (!self) co_return;
        // added_ stays false, so refresh() enables the button again and the merchant can retry.
        self->busy_ = false;
        self->refresh();
        showAppSnack(self, tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Could not complete that. Try again.")));
    }
}

AttachDealSheet::AttachDealSheet(di::ProviderContainer& c, MerchantProduct product, QWidget* parent)
    : QWidget(parent), c_(&c), product_(std::move(product)) {
    setObjectName(QStringLiteral("attachDealSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(promoteLabel(tr2(QStringLiteral("أعلن عن الصفقة في لحظة"), QStringLiteral("Advertise this deal in a moment")), 17, 900));
    col->addWidget(promoteLabel(RuntimeLocalizations::isEnglish()
                                 ? QStringLiteral("Pick a published moment and “") + product_.title + QStringLiteral("” will appear inside it for viewers.")
                                 : QStringLiteral("اختر لحظةً منشورة لتظهر «") + product_.title + QStringLiteral("» بداخلها للمشاهدين."),
                             13, 400, kPromoteMuted));
    // The rows live in a holder of their own, so rebuild() can clear them and leave the heading
    // and the explanation in place.
    auto* holder = new QWidget;
    list_ = new QVBoxLayout(holder);
    list_->setContentsMargins(0, 8, 0, 0);
    list_->setSpacing(8);
    col->addWidget(holder);
    // One callback serves both providers, since the list mixes both kinds of clip. list_ is set
    // before the bindings because rebuild() writes to it.
    const auto again = [this](const auto&) { rebuild(); };
    di::bindTo<di::AsyncValue<std::vector<MerchantAdvert>>>(bindings_, c, merchantAdvertsProvider, again);
    di::bindTo<di::AsyncValue<std::vector<PromoteOwnReel>>>(bindings_, c, promoteOwnReelsProvider, again);
}

// Builds the list from the present state of both providers. The adverts decide whether there is a
// list at all: their error or first load replaces everything, while own reels that are not ready
// are just left out.
void AttachDealSheet::rebuild() {
    promoteClear(list_);
    const auto adverts = c_->read(merchantAdvertsProvider);
    if (adverts.hasError()) {
        list_->addWidget(promoteLabel(promoteStoreFailed(), 13, 400, kPromoteMuted, QStringLiteral("attachDealFailed")));
        return;
    }
    const auto* ads = adverts.valueOrNull();
    if (!ads) {
        list_->addWidget(promoteLabel(promoteLoading(), 13, 400, kPromoteMuted));
        return;
    }
    const auto reels = c_->read(promoteOwnReelsProvider);
    // Own reels count only when loaded and not loading again. Otherwise they are treated as none,
    // and their binding calls rebuild() when the state changes.
    const std::vector<PromoteOwnReel> mine = reels.valueOrNull() && !reels.isLoading() ? *reels.valueOrNull() : std::vector<PromoteOwnReel>{};
    if (ads->empty() && mine.empty()) {
        list_->addWidget(promoteLabel(tr2(QStringLiteral("لا توجد لك لحظات منشورة بعد. انشر لحظةً أوّلًا من «إعلاناتي»، ثمّ عُد إلى هنا لتضع الصفقة بداخلها."),
                                       QStringLiteral("You have no published moments yet. Publish one from “My adverts” first, then come back to put the deal inside it.")),
                                   13, 400, kPromoteMuted, QStringLiteral("attachDealEmpty")));
        return;
    }
    const auto heading = [this](const QString& text) {
        list_->addWidget(promoteLabel(text, 12, 900, kPromoteGold, QStringLiteral("attachDealLabel")));
    };
    // A heading is added only with rows under it, so a merchant with adverts alone sees no empty
    // “My moments” section.
    if (!mine.empty()) {
        heading(tr2(QStringLiteral("لحظاتي"), QStringLiteral("My moments")));
        for (const PromoteOwnReel& r : mine) list_->addWidget(new AttachDealRow(*c_, product_, r));
    }
    if (!ads->empty()) {
        heading(tr2(QStringLiteral("إعلاناتي"), QStringLiteral("My adverts")));
        for (const MerchantAdvert& a : *ads) list_->addWidget(new AttachDealRow(*c_, product_, a));
    }
}

// The builder keeps its own copy of the product but only a reference to the container, which
// therefore has to live until the sheet has been built and closed.
QCoro::Task<void> showAttachDealToReelSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product) {
    auto t = showAppBottomSheet(context, [&c, product](ModalOverlay*) -> QWidget* { return new AttachDealSheet(c, product); });
    co_await std::move(t);
}

// ---- Making clips ----

QCoro::Task<void> makeProductClip(QPointer<QWidget> context, di::ProviderContainer& c, QString productId, std::function<void()> closeSheet,
                                  bool fromClipSheet) {
    if (!context) co_return;
    // Taken before the sheet: the message bar and the router stay the page's.
    QPointer<AppSnackHost> snacks = AppSnackHost::of(context);
    // The router is read only if one already exists, so making a clip does not create one. Without
    // it, the “View” action does nothing.
    AppRouter* router = c.exists(goRouterProvider) ? c.read(goRouterProvider).get() : nullptr;
    QPointer<QObject> routerAlive(router);
    std::optional<QString> reelId;
    try {
        auto t = c.read(promoteClipStyleOpenerProvider)(context, productId);
        reelId = co_await std::move(t);
    } catch (const MerchantDataException&) {
        if (snacks)
            snacks->show(tr2(QStringLiteral("تعذّر صنع المقطع الآن. حاول بعد قليل."), QStringLiteral("Couldn't make the clip right now. Try again shortly.")));
        co_return;
    }
    // Three results are told apart. None means the merchant left, so nothing is said or reloaded;
    // an empty id means published with nothing to open; any other id gets a message with “View”.
    if (!reelId) co_return;
    // The context may have gone during the wait, and then there is no sheet left to close. The
    // clip sheet passes an empty function, so it stays open for another product.
    if (context && closeSheet) closeSheet();
    const QString text = tr2(QStringLiteral("نُشر مقطع المنتج في Zenvar"), QStringLiteral("The product clip is live in Zenvar"));
    if (snacks) {
        // Without a reel id there is nothing to view: never "/reels/" on its own.
        if (reelId->isEmpty())
            snacks->showPersistent(text, QString(), {});
        else
            snacks->showPersistent(text, tr2(QStringLiteral("شاهده"), QStringLiteral("View")), [router, routerAlive, id = *reelId] {
                // The message can stay longer than the router lives, so routerAlive is tested at
                // the moment of the tap and the plain pointer is used only after that.
                if (routerAlive) router->push(AppRoutes::reelsByIdPath(id));
            });
    }
    // Asks for the candidates again so that the list reflects the new clip. The nudge card is
    // bound to the same provider, so its count follows too.
    if (fromClipSheet) c.invalidate(productClipCandidatesProvider);
}

// Returns a box without a parent, so the caller has to place it in a layout or give it one.
// closeSheet is copied into the click handler and runs only after a clip was published.
QWidget* makeProductToClipButton(di::ProviderContainer& c, const MerchantProduct& product, std::function<void()> closeSheet) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("productToClip"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* button = new IconLabelButton(u"slow_motion_video", tr2(QStringLiteral("حوّله إلى مقطع في Zenvar"), QStringLiteral("Turn it into a Zenvar clip")));
    button->setObjectName(QStringLiteral("merchantProductToClip"));
    button->setMinimumHeight(40);
    styleAsGoldOutlineButton(button);
    col->addWidget(button);
    col->addWidget(promoteLabel(tr2(QStringLiteral("نصنع من صور المنتج مقطعًا قصيرًا عليه زرّ «اشترِ بضمان Corvel»."),
                                 QStringLiteral("We make a short clip from the product photos, with a «Buy with Corvel escrow» button.")),
                             12, 400, kPromoteMuted));
    di::ProviderContainer* container = &c;
    const QString id = product.id;
    // With box as the connection's context, the handler is dropped when the box is destroyed. The
    // id is copied because product is only a reference to the caller's object.
    QObject::connect(button, &QPushButton::clicked, box, [box, container, id, closeSheet] {
        auto t = makeProductClip(QPointer<QWidget>(box), *container, id, closeSheet, false);
    });
    return box;
}

QCoro::Task<void> showProductClipSheet(QWidget* context, di::ProviderContainer& c) {
    di::ProviderContainer* container = &c;
    auto t = showAppBottomSheet(context, [container](ModalOverlay* sheet) -> QWidget* {
        // Limits the sheet to 80% of the height, since the list grows by one row for each product.
        sheet->setMaxHeightFraction(0.8);
        return new ProductClipSheet(*container);
    });
    co_await std::move(t);
}

ProductClipSheet::ProductClipSheet(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), c_(&c) {
    setObjectName(QStringLiteral("productClipSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(promoteLabel(tr2(QStringLiteral("حوّل منتجك إلى مقطع"), QStringLiteral("Turn your product into a clip")), 17, 900));
    col->addWidget(promoteLabel(tr2(QStringLiteral("اختر منتجًا، ونصنع من صوره مقطعًا قصيرًا يُنشر في Zenvar ومعه زرّ الشراء."),
                                 QStringLiteral("Pick a product and we make a short clip from its photos, published in Zenvar with the buy button.")),
                             13, 400, kPromoteMuted));
    auto* holder = new QWidget;
    list_ = new QVBoxLayout(holder);
    list_->setContentsMargins(0, 8, 0, 0);
    col->addWidget(holder);
    // Bound last, because rebuild() needs list_ to exist.
    di::bindTo<di::AsyncValue<std::vector<ProductClipCandidate>>>(bindings_, c, productClipCandidatesProvider, [this](const auto&) { rebuild(); });
}

// Shows one of four states: failed, loading, nothing left to make, or the products. The error is
// tested first, so a failed load shows the failure text and no products.
void ProductClipSheet::rebuild() {
    promoteClear(list_);
    const auto state = c_->read(productClipCandidatesProvider);
    if (state.hasError()) {
        list_->addWidget(promoteLabel(promoteStoreFailed(), 13, 400, kPromoteMuted));
        return;
    }
    const auto* list = state.valueOrNull();
    if (!list) {
        list_->addWidget(promoteLabel(promoteLoading(), 13, 400, kPromoteMuted));
        return;
    }
    if (list->empty()) {
        list_->addWidget(promoteLabel(tr2(QStringLiteral("كلّ منتجاتك التي لها صور صارت مقاطع في Zenvar."),
                                       QStringLiteral("Every product of yours with photos is already a Zenvar clip.")),
                                   13, 400, kPromoteMuted, QStringLiteral("productClipSheetEmpty")));
        return;
    }
    for (const ProductClipCandidate& k : *list) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("productClipRow_") + k.id);
        auto* line = new QHBoxLayout(row);
        // A product without a photo address passes an empty string, and the fixed size keeps the
        // titles aligned whether or not there is a picture.
        auto* picture = new RemotePicture(c_->read(imageCacheProvider), k.photoUrl.value_or(QString()), 10, QColor(0x0E, 0x0F, 0x14));
        picture->setFixedSize(52, 52);
        line->addWidget(picture);
        line->addWidget(promoteLabel(k.title, 14, 700), 1);
        auto* make = new QPushButton(tr2(QStringLiteral("حوّله إلى مقطع"), QStringLiteral("Make it a clip")));
        make->setObjectName(QStringLiteral("productClipMake_") + k.id);
        make->setMinimumHeight(36);
        styleAsGoldButton(make);
        // Copied because k belongs to the provider's list, which may have been replaced by the
        // time of the click.
        const QString id = k.id;
        // No closeSheet, and true for fromClipSheet: the sheet stays open and its list loads again
        // after a clip is published.
        connect(make, &QPushButton::clicked, this, [this, id] { auto t = makeProductClip(QPointer<QWidget>(this), *c_, id, {}, true); });
        line->addWidget(make);
        list_->addWidget(row);
    }
}

ProductClipNudgeCard::ProductClipNudgeCard(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), c_(&c) {
    setObjectName(QStringLiteral("productClipNudgeCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#productClipNudgeCard { border: 1px solid #D4B074; border-radius: 14px; background: #171920; }"));
    // One row: the Zenvar mark, the count and its line, the button.
    row_ = new QHBoxLayout(this);
    row_->setSpacing(12);
    di::bindTo<di::AsyncValue<std::vector<ProductClipCandidate>>>(bindings_, c, productClipCandidatesProvider, [this](const auto&) { rebuild(); });
}

// Starts from an empty row each time and fills it only when there is something to count, so a
// reload never leaves two sets of widgets side by side.
void ProductClipNudgeCard::rebuild() {
    promoteClear(row_);
    const auto state = c_->read(productClipCandidatesProvider);
    // While a reload runs the list loaded last counts; nothing takes no room at all.
    const auto* list = state.hasError() ? nullptr : state.valueOrNull();
    // Visibility is set before the early return, so a failed, unloaded or empty list hides the
    // card and a later list with products brings it back.
    widgets::setShownWithHolder(this, list && !list->empty());
    if (!list || list->empty()) return;
    auto* mark = new WindowBrandMark(AppWindow::zenvar, 40);
    mark->setObjectName(QStringLiteral("productClipNudgeMark"));
    row_->addWidget(mark, 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(promoteLabel(clipNudgeTitle(qint64(list->size()), RuntimeLocalizations::isEnglish()), 14, 800, QColor(), QStringLiteral("productClipNudgeTitle")));
    QLabel* line = promoteLabel(tr2(QStringLiteral("يراها الفرسان في Zenvar ومعها زرّ الشراء بضمان CorvelPay."),
                                    QStringLiteral("Knights see them in Zenvar with the Corvel Pay guaranteed buy button.")),
                                12, 400, kPromoteMuted);
    line->setWordWrap(true);
    words->addWidget(line);
    row_->addLayout(words, 1);
    auto* show = new QPushButton(tr2(QStringLiteral("اعرضها"), QStringLiteral("Show them")));
    show->setObjectName(QStringLiteral("productClipNudgeShow"));
    show->setMinimumHeight(36);
    styleAsGoldOutlineButton(show);
    connect(show, &QPushButton::clicked, this, [this] { auto t = showProductClipSheet(this, *c_); });
    row_->addWidget(show, 0, Qt::AlignVCenter);
}

}  // namespace promote

namespace promote {

// One list feeds both the clip sheet and the nudge card, so a single invalidate refreshes both.
const di::FutureProvider<std::vector<ProductClipCandidate>> productClipCandidatesProvider{
    "productClipCandidatesProvider", [](di::Ref& ref) { return ref.watch(merchantStoreRepositoryProvider)->productClipCandidates(); },
    true};

}  // namespace promote
