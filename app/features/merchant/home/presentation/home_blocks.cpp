/*
 * Builds the blocks of the merchant's home page. Most are plain functions that turn one record
 * into a widget and keep no state; the escrow block calls the row builder for each deal it lists.
 * FirstDealCard is the live one: it listens to the product list and makes or removes its inner
 * card as that list changes. Its add button opens the product editor and then invalidates the
 * list, and the new list comes back through the same binding to decide whether the card stays.
 */
#include "app/features/merchant/home/presentation/home_blocks.h"
#include "app/core/money/display_formats.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/product_editor_sheet.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"
#include "app/platform/share_service.h"
#include "app/core/widgets/shown_with_holder.h"
#include "app/core/widgets/gold_cta_button.h"

namespace merchant_home {

namespace {

QColor homeAccent() { return QColor::fromRgba(domain_look::kGold); }

// The accent colour at a given opacity, from 0 to 1, so the cards' borders differ in strength but
// not in hue.
QColor homeAccentBorder(qreal alpha) {
    QColor c = homeAccent();
    c.setAlphaF(alpha);
    return c;
}

}  // namespace

QWidget* storeHeader(const MerchantStats& stats) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("merchantStoreHeader"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(symbols::icon(u"storefront", homeAccent()), 30, homeAccent()), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    // The store's name is free text and may run against the page's direction; isolating it keeps
    // it from reordering what stands beside it.
    AppText* name = domain_look::text(bidi::isolate(storeHeaderName(stats)), 20, 800, 1, domain_look::textMain());
    name->setObjectName(QStringLiteral("merchantStoreName"));
    col->addWidget(name);
    col->addWidget(domain_look::text(storeHeaderLine(books::trustLevelLabel(stats.merchantLevel), stats.isVerified), 13, 400, 2, domain_look::textMuted()));
    // The text column takes the spare width, so the icon keeps its size and a long name is what
    // gives way.
    row->addLayout(col, 1);
    return w;
}

// The amount is in minor units and becomes text here; the label comes from the caller, so the card
// itself does not say which sum it shows.
QWidget* netCard(qint64 amountMinor, const QString& label) {
    auto* card = new BooksCard(QString(), QString());
    card->setObjectName(QStringLiteral("merchantNetCard"));
    card->setBorder(homeAccentBorder(0.25));
    card->body()->addWidget(domain_look::text(label, 13, 400, 1, domain_look::textMuted()));
    AppText* value = domain_look::text(moneyRun(books::money(amountMinor)), 30, 900, 1, domain_look::textMain());
    value->setObjectName(QStringLiteral("merchantNetValue"));
    card->body()->addWidget(value);
    return card;
}

QWidget* statTile(const QString& label, const QString& value) {
    auto* card = new BooksCard(QString(), QString());
    // A fixed width keeps the tiles equal whatever their text; a long label wraps to a second line
    // instead of widening its tile.
    card->setFixedWidth(108);
    card->body()->addWidget(domain_look::text(bidi::ltr(value), 18, 800, 1, domain_look::textMain()));
    card->body()->addWidget(domain_look::text(label, 11, 400, 2, domain_look::textMuted()));
    return card;
}

QWidget* escrowRow(const EscrowedDeal& deal, bool highlighted) {
    auto* card = new BooksCard(QString(), QString());
    // A deal that needs the merchant is drawn twice, once highlighted and once in the full list.
    // The two prefixes keep the object names of those rows apart, though they share a trade id.
    card->setObjectName((highlighted ? QStringLiteral("merchantEscrowNeeds_") : QStringLiteral("merchantEscrowRow_")) + deal.tradeId);
    QColor border = highlighted ? books_look::orange() : domain_look::panelBorder();
    card->setBorder(border);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* start = new QVBoxLayout;
    start->setSpacing(2);
    // A missing title and an empty one are treated alike, and so is the buyer's name below, so the
    // row never has a blank line where a name belongs.
    const QString title = deal.title && !deal.title->isEmpty() ? *deal.title : tr2(QStringLiteral("صفقة بلا عنوان"), QStringLiteral("Untitled deal"));
    start->addWidget(domain_look::text(bidi::isolate(title), 14, 700, 1, domain_look::textMain()));
    const QString buyer = deal.buyerName && !deal.buyerName->isEmpty() ? bidi::isolate(*deal.buyerName) : QStringLiteral("—");
    start->addWidget(domain_look::text(buyer, 12, 400, 1, domain_look::textSecondary()));
    // An empty date part drops the whole line, so the label never stands without a date. The date
    // is forced left to right to keep its order within Arabic text.
    if (const QString due = releaseDuePart(deal.releaseDueAt); !due.isEmpty())
        start->addWidget(domain_look::text(tr2(QStringLiteral("موعد التحرير: "), QStringLiteral("Release due: ")) + bidi::ltr(due), 12, 400, 1,
                                           domain_look::textMuted()));
    // Depends on the deal alone, not on the highlight, so the dispute is also told in the plain
    // list.
    if (deal.disputed)
        start->addWidget(domain_look::text(tr2(QStringLiteral("عليها نزاع مفتوح"), QStringLiteral("Has an open dispute")), 12, 700, 1, books_look::orange()));
    row->addLayout(start, 1);
    auto* end = new QVBoxLayout;
    end->setSpacing(2);
    end->addWidget(domain_look::text(moneyRun(escrowMoney(deal.netToSellerMinor, deal.currency)), 14, 800, 1, domain_look::textMain()));
    // Tells the merchant that the amount above may still shrink: fees have not been taken from it
    // yet.
    if (deal.feesNotYetArchived)
        end->addWidget(domain_look::text(tr2(QStringLiteral("قبل خصم الرسوم"), QStringLiteral("before fees")), 11, 400, 1, domain_look::textMuted()));
    row->addLayout(end);
    card->body()->addLayout(row);
    return card;
}

QWidget* escrowBlock(const EscrowSummary& summary) {
    // The summary's own count decides this, not the length of its list of deals. With zero, the
    // box replaces the whole block, headings included.
    if (summary.dealCount == 0) {
        auto* box = new BooksCard(QString(), QString());
        box->setObjectName(QStringLiteral("merchantEscrowNone"));
        box->setBorder(domain_look::panelBorder());
        AppText* t = domain_look::text(tr2(QStringLiteral("لا يوجد مالٌ محجوزٌ لك الآن."), QStringLiteral("No money is held for you right now.")), 13, 400,
                                       2, domain_look::textSecondary());
        t->setAlignment(Qt::AlignCenter);
        box->body()->addWidget(t);
        return box;
    }
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("merchantEscrowBlock"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* card = new BooksCard(tr2(QStringLiteral("مالُك المحجوز في الضمان"), QStringLiteral("Your money held in escrow")), QStringLiteral("lock"));
    card->setBorder(homeAccentBorder(0.4));
    // The held total comes from the summary as it is and is not added up from the rows, so the
    // rows need not sum to it.
    AppText* held = domain_look::text(moneyRun(escrowMoney(summary.heldMinor, summary.currency)), 28, 900, 1, domain_look::textMain());
    held->setObjectName(QStringLiteral("merchantEscrowHeld"));
    card->body()->addWidget(held);
    const QString n = QString::number(summary.dealCount);
    card->body()->addWidget(domain_look::text(tr2(QStringLiteral("في ") + n + QStringLiteral(" صفقة"), QStringLiteral("across ") + n + QStringLiteral(" deals")),
                                              13, 600, 1, domain_look::textSecondary()));
    card->body()->addWidget(domain_look::text(tr2(QStringLiteral("مالٌ دفعه المشترون ولم يصلك بعد. يُحرَّر لك عند اكتمال كلّ صفقة."),
                                                  QStringLiteral("Money buyers have already paid that has not reached you yet. It is released as each deal completes.")),
                                              12, 400, 3, domain_look::textMuted()));
    col->addWidget(card);
    // The heading and its rows appear only when this list has entries, so no empty section is left
    // behind.
    const std::vector<EscrowedDeal> needs = dealsNeedingYou(summary.deals);
    if (!needs.empty()) {
        AppText* h = domain_look::text(tr2(QStringLiteral("يحتاج تصرّفك"), QStringLiteral("Needs you")), 14, 800, 1, books_look::orange());
        h->setObjectName(QStringLiteral("merchantEscrowNeedsHeading"));
        col->addWidget(h);
        for (const EscrowedDeal& d : needs) col->addWidget(escrowRow(d, true));
    }
    QColor soft = homeAccent();
    soft.setAlphaF(0.8);
    col->addWidget(domain_look::text(tr2(QStringLiteral("الصفقات التي تحجزه"), QStringLiteral("The deals holding it")), 14, 800, 1, soft));
    // Runs over all deals, including those already listed above, so this section stays the
    // complete list.
    for (const EscrowedDeal& d : summary.deals) col->addWidget(escrowRow(d, false));
    return w;
}

// The slot itself lives as long as the page keeps it, and the visible card inside comes and goes.
// The outer layout is made first because the binding's callback adds the card to it.
FirstDealCard::FirstDealCard(di::ProviderContainer& c, MerchantStats stats, QWidget* parent)
    : QWidget(parent), container_(c), stats_(std::move(stats)) {
    setObjectName(QStringLiteral("merchantFirstDealSlot"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Starts hidden, so the slot takes no room until a loaded, empty product list calls for the
    // card.
    hide();
    di::bindTo<di::AsyncValue<std::vector<MerchantProduct>>>(
        bindings_, c, merchantProductsProvider, [this, outer](const di::AsyncValue<std::vector<MerchantProduct>>& v) {
            // A failed load is passed as null, the same as no list yet, so an error is not
            // mistaken for a store without products.
            const bool shows = showsFirstDealCard(stats_, v.hasError() ? nullptr : v.valueOrNull());
            if (!shows) {
                // Gone for good once a product exists; kept while a reload runs.
                if (v.isLoading() && card_) return;
                // Deleting a child widget also takes it out of the layout. When there is no card
                // the delete does nothing, so this path can run repeatedly; the pointer must be
                // cleared, since the checks here rely on it.
                delete card_;
                card_ = nullptr;
                hide();
                return;
            }
            // A reload that again finds no product arrives here with the card in place; without
            // this line a second card would be stacked under the first.
            if (card_) return;
            // The address can be read without a check here because showsFirstDealCard() has just
            // required one.
            const QString link = AppRoutes::showroomShareUrl(*stats_.businessSlug);
            auto* card = new BooksCard(tr2(QStringLiteral("معرضك جاهز ورابطه يعمل"), QStringLiteral("Your showroom is ready and its link works")),
                                       QStringLiteral("storefront"));
            card->setObjectName(QStringLiteral("merchantFirstDealCard"));
            card->setBorder(homeAccentBorder(0.5));
            card->body()->addWidget(domain_look::text(
                tr2(QStringLiteral("أضف أوّل صفقة جاهزة: صورة وسعر ومدّة تسليم، فيشتري منك أيّ أحد بضمان CorvelPay دون أن تكتب الصفقة من جديد. تستطيع تغيير اسم معرضك من «ضبط المتجر»."),
                    QStringLiteral("Add your first ready deal — a picture, a price and a delivery time — and anyone can buy from you with Corvel Pay's guarantee "
                                   "without you writing the deal again. You can rename your showroom in «Store settings».")),
                13, 400, 6, domain_look::textSecondary()));
            AppText* l = domain_look::text(bidi::ltr(link), 11, 400, 1, domain_look::textMuted());
            // A link reads left to right even on an Arabic page, so the label does not follow the
            // page's direction.
            l->setLayoutDirection(Qt::LeftToRight);
            card->body()->addWidget(l);
            auto* add = new IconLabelButton(QStringLiteral("add"), tr2(QStringLiteral("أضف أوّل صفقة جاهزة"), QStringLiteral("Add your first ready deal")));
            add->setObjectName(QStringLiteral("merchantFirstDealAdd"));
            add->setMinimumHeight(40);
            add->setDefault(true);
            styleAsGoldButton(add);
            connect(add, &QPushButton::clicked, this, [this] { addFirstDeal(); });
            card->body()->addWidget(add);
            auto* share = new IconLabelButton(QStringLiteral("share"), tr2(QStringLiteral("مشاركة"), QStringLiteral("Share")));
            share->setObjectName(QStringLiteral("merchantFirstDealShare"));
            share->setMinimumHeight(40);
            share->setFlat(true);
            connect(share, &QPushButton::clicked, this, [this] { this->share(); });
            card->body()->addWidget(share);
            card_ = card;
            outer->addWidget(card);
            // The slot was hidden explicitly, and Qt keeps such a widget hidden when its parent is
            // shown. The slot therefore has to be turned on again, and not just the card in it.
            widgets::setShownWithHolder(this, true);
            workspace_ui::showWithParent(card);
        });
}

// Opens the editor without a product, which means adding one, and reloads the list once the editor
// is done.
QCoro::Task<void> FirstDealCard::addFirstDeal() {
    di::ProviderContainer* c = &container_;
    // Made before the wait, because this card may be gone by the time the editor closes. After the
    // wait only this local is used and no member is touched.
    const di::LiveContainer live(c);
    auto t = showProductSheet(this, *c, std::nullopt);
    co_await std::move(t);
    // Whatever the editor's outcome.
    live.invalidate(merchantProductsProvider);
}

// Hands the showroom's text and link to the platform's share service. The text is built before the
// wait, and nothing of the card is used after it.
QCoro::Task<void> FirstDealCard::share() {
    auto service = container_.read(platform::shareServiceProvider);
    // Here an absent address becomes an empty text instead of being read directly, so the method
    // does not rely on the check made when the card was built.
    const QString text = showroomShareText(stats_.businessName, AppRoutes::showroomShareUrl(stats_.businessSlug.value_or(QString())));
    try {
        auto t = service->shareText(this, text);
        co_await std::move(t);
    } catch (...) {
    }
}

}  // namespace merchant_home
