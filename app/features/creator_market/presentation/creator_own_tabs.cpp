/*
 * Draws the user's own videos, purchases, earnings and sales. The pages share one pattern: a
 * provider binding hands its state to creatorOwnState, which draws the error or the spinner itself
 * and returns true when there is data to lay out. The page then turns records into rows or tiles
 * through the creator_own functions, which build plain values and touch no widget. The hasContent
 * flag passed in and out keeps the last result on screen while a reload runs. Rows report clicks
 * by index, so the records behind a list must stay in the order of its rows.
 */
#include "app/features/creator_market/presentation/creator_own_tabs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_text.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/core/money/display_formats.h"

namespace creator_own {

// The order here is the order on screen. The first row alone is highlighted, and the warning flag
// belongs to the optional debt row.
std::vector<Stat> earningsStats(const CreatorEarnings& e) {
    std::vector<Stat> out{
        {tr2(QStringLiteral(u"وصل محفظتك"), QStringLiteral("Reached your wallet")), clipPrice(e.releasedMinor), true, false},
        {tr2(QStringLiteral(u"ينتظر ٢٤ ساعة"), QStringLiteral("Waiting 24 h")), clipPrice(e.pendingMinor), false, false},
        {tr2(QStringLiteral(u"هذا الشهر"), QStringLiteral("This month")), clipPrice(e.thisMonthMinor), false, false},
        {tr2(QStringLiteral(u"عدد المبيعات"), QStringLiteral("Sales")), clipDigits(QString::number(e.salesCount)), false, false},
    };
    // toLongLong gives 0 for text it cannot read, so its result counts only after isWholeMinor has
    // passed the string. An owed "0" adds no row, "1500" adds a fifth one.
    if (isWholeMinor(e.owedMinor) && e.owedMinor.toLongLong() > 0)
        out.push_back({tr2(QStringLiteral(u"دين عليك"), QStringLiteral("You owe")), clipMoney(e.owedMinor), false, true});
    return out;
}

// The row is keyed by the clip's id, not the purchase's. A clip with a product takes its title
// from the product's label in the current language; either source may be empty and then falls back
// to the word Video.
CreatorRow purchaseRow(const ClipPurchase& p) {
    CreatorRow r;
    r.id = p.clip.id;
    const bool arabic = !RuntimeLocalizations::isEnglish();
    r.title = p.clip.product ? p.clip.product->label(arabic) : p.clip.title.value_or(QString());
    if (r.title.isEmpty()) r.title = tr2(QStringLiteral(u"فيديو"), QStringLiteral("Video"));
    r.line1 = (p.kind == QStringLiteral("COPY") ? tr2(QStringLiteral(u"نسخة"), QStringLiteral("Copy")) : tr2(QStringLiteral(u"حصريّ"), QStringLiteral("Exclusive"))) +
              QStringLiteral(" · ") + moneyRun(clipPrice(p.priceMinor, p.clip.currency)) + QStringLiteral(" · ") + clipPurchaseStatusLabel(p.status);
    r.thumbnail = p.clip.thumbnailUrl.value_or(QString());
    r.actionIcon = QStringLiteral("download");
    // A refund disables the download; other statuses, unknown ones included, leave it enabled.
    r.actionEnabled = p.status != QStringLiteral("REFUNDED");
    r.actionTip = tr2(QStringLiteral(u"نزّل الفيديو النظيف"), QStringLiteral("Download the clean video"));
    return r;
}

CreatorRow saleRow(const CreatorSale& s) {
    CreatorRow r;
    r.id = s.listingId;
    r.title = s.title && !s.title->isEmpty() ? *s.title : tr2(QStringLiteral(u"فيديو"), QStringLiteral("Video"));
    QString kind;
    // The buyer outranks the kind: a COPY sale to Corvel reads "Bought by Corvel", not "Copy". A
    // kind that matches no case reads as Exclusive.
    if (s.boughtByCorvel) kind = tr2(QStringLiteral(u"اشتراه Corvel"), QStringLiteral("Bought by Corvel"));
    else if (s.kind == QStringLiteral("COPY")) kind = tr2(QStringLiteral(u"نسخة"), QStringLiteral("Copy"));
    else if (s.kind == QStringLiteral("RESALE")) kind = tr2(QStringLiteral(u"إعادة بيع"), QStringLiteral("Resale"));
    else kind = tr2(QStringLiteral(u"حصريّ"), QStringLiteral("Exclusive"));
    r.line1 = kind + QStringLiteral(" · ") + clipDigits(clipDatePart(s.at));
    r.line2 = tr2(QStringLiteral(u"السعر "), QStringLiteral("Price ")) + moneyRun(clipPrice(s.priceMinor)) + QStringLiteral(" · Corvel ") +
              moneyRun(clipPrice(s.commissionMinor)) + tr2(QStringLiteral(u" · لك "), QStringLiteral(" · You ")) + moneyRun(clipPrice(s.netMinor));
    r.trailingText = clipPurchaseStatusLabel(s.status);
    return r;
}

// With 3 copies sold the caption ends in "3 sold" in English, while Arabic puts the word before
// the number. The last field is true for a rejected clip.
ClipTileItem myClipTile(const ClipCard& c) {
    const QString count = clipDigits(QString::number(c.copiesSold));
    const QString sold = tr2(QStringLiteral(u"بيع ") + count, count + QStringLiteral(" sold"));
    return ClipTileItem{c, clipStatusLabel(c.status) + QStringLiteral(" · ") + sold, c.status == QStringLiteral("REJECTED")};
}

}  // namespace creator_own

namespace {

using namespace creator_ui;

// Installs a layout on owner, so owner must not have one yet: Qt refuses a second. The returned
// column is the inside of the scroll page, and a caller may change its margins afterwards, as the
// earnings page does.
QVBoxLayout* creatorOwnPage(QWidget* owner) {
    auto* root = new QVBoxLayout(owner);
    root->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    root->addWidget(wallet_ui::scrollPage(&col), 1);
    col->setContentsMargins(0, 8, 0, 24);
    return col;
}

// Shows the common states; true when the caller should lay out the data.
template <class T>
bool creatorOwnState(QVBoxLayout* body, const di::AsyncValue<T>& v, bool& hasContent, std::function<void()> retry) {
    // A reload over existing content returns before clear, so the old widgets stay; false tells
    // the caller to draw nothing.
    if (v.isLoading() && hasContent) return false;
    clear(body);
    hasContent = false;
    // An error wins over data the value may still carry. hasContent is false by now, so the load
    // started by retry can show the spinner.
    if (v.hasError()) {
        body->addWidget(message(loadFailure(), u"error_outline", std::move(retry)));
        return false;
    }
    if (!v.hasData()) {
        body->addWidget(wallet_ui::centredProgress());
        return false;
    }
    // Set for an empty result as well; the caller draws its own message for that.
    hasContent = true;
    return true;
}

QWidget* creatorStatRow(const creator_own::Stat& s) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("creatorStat"));
    frame->setStyleSheet(s.highlight ? QStringLiteral("QFrame#creatorStat { border: 1px solid rgba(212,176,116,0.5); border-radius: 14px; }")
                                     : QStringLiteral("QFrame#creatorStat { border: 1px solid rgba(255,255,255,0.10); border-radius: 14px; }"));
    auto* l = new QHBoxLayout(frame);
    l->setContentsMargins(14, 12, 14, 12);
    l->addWidget(text(s.label, 13, 500), 1);
    // Warning beats highlight for the colour, while size and border follow highlight alone.
    const QColor color = s.warning ? kWarn : s.highlight ? kGold : QColor(0xF2, 0xF2, 0xF2);
    AppText* value = text(s.value, s.highlight ? 20 : 15, 800, 1, color);
    value->setObjectName(s.warning ? QStringLiteral("creatorStatOwed") : QStringLiteral("creatorStatValue"));
    l->addWidget(value);
    return frame;
}

}  // namespace

CreatorMyClips::CreatorMyClips(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    body_ = creatorOwnPage(this);
    // Shared because the callback keeps changing the flag after this constructor has returned; a
    // local bool would be gone.
    auto hasContent = std::make_shared<bool>(false);
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<ClipCard>>>(bindings_, c, creatorMyVideosProvider,
                                                      [this, cp, hasContent](const di::AsyncValue<std::vector<ClipCard>>& v) {
        if (!creatorOwnState(body_, v, *hasContent, [cp] { cp->invalidate(creatorMyVideosProvider); })) return;
        grid_ = nullptr;
        if (v.data()->empty()) {
            body_->addWidget(message(tr2(QStringLiteral(u"لم تعرض فيديو بعد. اضغط «أبدع»."),
                                         QStringLiteral("You have not listed a video yet. Press Create.")),
                                     u"auto_awesome"));
            return;
        }
        // A fresh grid replaces the one that creatorOwnState has cleared. Its click handler
        // captures the container pointer and not the page, so the container has to outlive the
        // grid.
        grid_ = new ClipGridView(cp->read(imageCacheProvider), ClipGridView::Form::grid, [cp](const QString& id) { openClip(*cp, id); });
        grid_->setObjectName(QStringLiteral("creatorMyClipsGrid"));
        std::vector<ClipTileItem> items;
        for (const auto& card : *v.data()) items.push_back(creator_own::myClipTile(card));
        grid_->setItems(std::move(items));
        body_->addWidget(grid_);
        body_->addStretch(1);
    });
}

// No scrollPage here, unlike the clips page: the row list goes straight into the holder with
// stretch 1 and fills the height.
CreatorMyPurchases::CreatorMyPurchases(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 8, 0, 0);
    auto* holder = new QWidget;
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(0, 0, 0, 0);
    root->addWidget(holder, 1);
    auto hasContent = std::make_shared<bool>(false);
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<ClipPurchase>>>(bindings_, c, creatorPurchasesProvider,
                                                          [this, cp, hasContent](const di::AsyncValue<std::vector<ClipPurchase>>& v) {
        if (!creatorOwnState(body_, v, *hasContent, [cp] { cp->invalidate(creatorPurchasesProvider); })) return;
        list_ = nullptr;
        // The callbacks below look up rows by index in this copy. It changes together with the
        // list, and a reload in progress leaves both alone, so row 2 on screen stays shown_[2].
        shown_ = *v.data();
        if (shown_.empty()) {
            body_->addWidget(message(tr2(QStringLiteral(u"لم تشترِ فيديو بعد."), QStringLiteral("You have not bought a video yet.")),
                                     u"shopping_bag"));
            return;
        }
        QPointer<CreatorMyPurchases> self(this);
        list_ = new CreatorRowList(
            cp->read(imageCacheProvider), [this, cp](int row) { openClip(*cp, shown_[std::size_t(row)].clip.id); },
            [this, cp, self](int row) {
                // The download can outlast the page, so it gets a QPointer that turns null when
                // the page is deleted.
                auto t = downloadClean(QPointer<QWidget>(self.data()), cp, shown_[std::size_t(row)].clip.id);
                Q_UNUSED(t);
            });
        list_->setObjectName(QStringLiteral("creatorPurchasesList"));
        std::vector<CreatorRow> rows;
        for (const auto& p : shown_) rows.push_back(creator_own::purchaseRow(p));
        list_->setRows(std::move(rows));
        body_->addWidget(list_, 1);
    });
}

CreatorVideosTab::CreatorVideosTab(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("creatorVideosTab"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(tabbedPages({{tr2(QStringLiteral(u"صنعتُها"), QStringLiteral("Made by me")), QStringLiteral("creatorMadeTab"), new CreatorMyClips(c)},
                                 {tr2(QStringLiteral(u"اشتريتُها"), QStringLiteral("Bought")), QStringLiteral("creatorBoughtTab"), new CreatorMyPurchases(c)}}));
}

CreatorEarningsTab::CreatorEarningsTab(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("creatorEarningsTab"));
    body_ = creatorOwnPage(this);
    // Must follow creatorOwnPage, which sets margins of its own on the same layout.
    body_->setContentsMargins(16, 12, 16, 24);
    auto hasContent = std::make_shared<bool>(false);
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<CreatorEarnings>>(bindings_, c, creatorEarningsProvider,
                                                [this, cp, hasContent](const di::AsyncValue<CreatorEarnings>& v) {
        if (!creatorOwnState(body_, v, *hasContent, [cp] { cp->invalidate(creatorEarningsProvider); })) return;
        for (const auto& s : creator_own::earningsStats(*v.data())) body_->addWidget(creatorStatRow(s));
        // The hours and percentages are fixed text in both languages, not values from
        // CreatorEarnings, so changed terms need an edit here. At these rates a first sale of 100
        // leaves 80 and a resale leaves 90.
        body_->addWidget(note(tr2(QStringLiteral(u"كلّ بيع يبقى محفوظًا ٢٤ ساعة ثم يصل محفظتك وحده. عمولة Corvel ٢٠٪ من البيع الأوّل و١٠٪ من إعادة البيع."),
                                  QStringLiteral("Each sale is held 24 hours, then reaches your wallet by itself. Corvel takes 20% of a first sale and 10% of a resale."))));
        body_->addStretch(1);
    });
}

CreatorSalesTab::CreatorSalesTab(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("creatorSalesTab"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 8, 0, 0);
    auto* holder = new QWidget;
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(0, 0, 0, 0);
    root->addWidget(holder, 1);
    auto hasContent = std::make_shared<bool>(false);
    // Plays the part that shown_ has on the purchases page: the click handler and the binding
    // callback hold the same vector, so a row index finds its sale.
    auto sales = std::make_shared<std::vector<CreatorSale>>();
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<CreatorSale>>>(bindings_, c, creatorSalesProvider,
                                                         [this, cp, hasContent, sales](const di::AsyncValue<std::vector<CreatorSale>>& v) {
        if (!creatorOwnState(body_, v, *hasContent, [cp] { cp->invalidate(creatorSalesProvider); })) return;
        list_ = nullptr;
        *sales = *v.data();
        if (sales->empty()) {
            body_->addWidget(message(tr2(QStringLiteral(u"لا مبيعات بعد."), QStringLiteral("No sales yet.")), u"list"));
            return;
        }
        list_ = new CreatorRowList(cp->read(imageCacheProvider), [cp, sales](int row) { openClip(*cp, (*sales)[std::size_t(row)].listingId); });
        list_->setObjectName(QStringLiteral("creatorSalesList"));
        list_->setAccessibleName(tr2(QStringLiteral("المبيعات"), QStringLiteral("Sales")));
        std::vector<CreatorRow> rows;
        for (const auto& s : *sales) rows.push_back(creator_own::saleRow(s));
        list_->setRows(std::move(rows));
        body_->addWidget(list_, 1);
    });
}
