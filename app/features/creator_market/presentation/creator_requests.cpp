/*
 * Builds the screens and bottom sheets for custom video requests, from the short text lines on
 * each row to the writes that create, cancel, apply for or choose. Lists and the request screen
 * are bound to providers and redraw their whole body when a value arrives; a successful write
 * invalidates the matching provider instead of patching widgets. Each sheet fills a shared struct
 * of plain values, closes, and leaves the network call to the coroutine that opened it. Since a
 * widget can be destroyed while such a coroutine is suspended, what is needed later is copied
 * first and a QPointer is tested before the widget is used again.
 */
#include "app/core/money/money_intents.h"
#include "app/features/creator_market/presentation/creator_requests.h"
#include "app/core/widgets/drawn_rows.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/path_segment.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/creator_market/presentation/clip_sheets.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/core/money/display_formats.h"

namespace creator_requests {

// Parts are added only when they apply, so the separator never stands next to an empty part.
// Product access and the applicant count are always there: a request that is not direct, has no
// budget or deadline and has 3 applicants gives the access label, then "3 applied".
QString cardLine(const ClipRequest& r) {
    QStringList parts;
    if (r.direct) parts << tr2(QStringLiteral(u"طلب لك مباشرة"), QStringLiteral("Asked of you directly"));
    parts << clipProductAccessLabel(r.productAccess);
    // Tests whether a budget was given, not its amount, so a budget that is set to 0 is still
    // shown.
    if (r.budgetMinor) parts << tr2(QStringLiteral(u"الميزانيّة "), QStringLiteral("Budget ")) + moneyRun(clipPrice(*r.budgetMinor));
    if (r.deadline) parts << tr2(QStringLiteral(u"قبل "), QStringLiteral("By ")) + *r.deadline;
    parts << clipDigits(QString::number(r.applicants)) + tr2(QStringLiteral(u" تقدّموا"), QStringLiteral(" applied"));
    if (r.applied) parts << tr2(QStringLiteral(u"تقدّمتَ"), QStringLiteral("Applied"));
    return parts.join(QStringLiteral(" · "));
}

// Shares the access, budget and deadline parts with cardLine but ends with the resale terms
// instead of the applicant counts. One of the two resale texts is always present, so a reader
// always learns whether the video stays exclusive.
QString infoLine(const ClipRequest& r) {
    QStringList parts{clipProductAccessLabel(r.productAccess)};
    if (r.budgetMinor) parts << tr2(QStringLiteral(u"الميزانيّة "), QStringLiteral("Budget ")) + moneyRun(clipPrice(*r.budgetMinor));
    if (r.deadline) parts << tr2(QStringLiteral(u"قبل "), QStringLiteral("By ")) + *r.deadline;
    parts << (r.allowMarketSale ? tr2(QStringLiteral(u"يُباع في السوق بعدك"), QStringLiteral("Sold in the market after you"))
                                : tr2(QStringLiteral(u"لك وحدك"), QStringLiteral("Yours alone")));
    return parts.join(QStringLiteral(" · "));
}

// The Arabic text passes the count through clipDigits while the English one prints it plainly.
// With 12 sales the English line ends in "Sold 12 videos".
QString applicantLine(const ClipApplication& a) {
    return clipRatingLine(a.rating, a.ratingCount) + QStringLiteral(" · ") +
           tr2(QStringLiteral(u"باع ") + clipDigits(QString::number(a.soldCount)) + QStringLiteral(u" فيديو"),
               QStringLiteral("Sold ") + QString::number(a.soldCount) + QStringLiteral(" videos"));
}

// Fills only the id, title, first line and chevron, so a request row has no picture and no action
// button of its own. Taps are reported by row number, which is why CreatorRequestList keeps the
// requests in the same order as the rows.
CreatorRow requestRow(const ClipRequest& r) {
    CreatorRow row;
    row.id = r.id;
    row.title = r.productName;
    row.line1 = cardLine(r);
    row.chevron = true;
    return row;
}

// Spaces at either end do not count: " a " has a trimmed length of 1 and is refused, while "TV"
// with "red" passes at exactly 2 and 3. The lengths are QString sizes, so they count UTF-16 units.
bool canSendRequest(const QString& product, const QString& description) {
    return product.trimmed().size() >= 2 && description.trimmed().size() >= 3;
}

}  // namespace creator_requests

namespace {

using namespace creator_ui;

QString creatorRequestTitleText() { return tr2(QStringLiteral(u"اطلب فيديو خاصًّا"), QStringLiteral("Ask for a custom video")); }

// Holds what the sheet collected after its fields are gone. The access value starts as a valid
// choice, so a form sent without touching the two buttons is still complete.
struct CreatorRequestForm {
    QString product, description, budget, access = QStringLiteral("CREATOR_HAS");
    bool marketSale = false;
};

// Builds the sheet's content and writes into form only when sending succeeds, except for the
// access choice, which is stored on each click. The caller holds the same form and reads it once
// the sheet has closed.
QWidget* creatorRequestSheet(ModalOverlay* sheet, const CreatorRequestSheetArgs& args, std::shared_ptr<CreatorRequestForm> form) {
    QWidget* body = nullptr;
    clip_sheets::sheetBody(&body);
    // The cast is unchecked, so it depends on sheetBody having given the body a QVBoxLayout.
    auto* l = static_cast<QVBoxLayout*>(body->layout());
    l->addWidget(text(args.targetCreatorPublicId ? tr2(QStringLiteral(u"اطلب من هذا المبدع"), QStringLiteral("Ask this creator"))
                                                 : creatorRequestTitleText(),
                      17, 800));
    auto* product = new QLineEdit(args.productName.value_or(QString()));
    product->setObjectName(QStringLiteral("creatorRequestProduct"));
    product->setPlaceholderText(tr2(QStringLiteral(u"المنتج"), QStringLiteral("Product")));
    l->addWidget(product);
    auto* desc = new QPlainTextEdit;
    alignWithReading(desc);
    desc->setObjectName(QStringLiteral("creatorRequestDesc"));
    desc->setPlaceholderText(tr2(QStringLiteral(u"ماذا تريد في الفيديو؟"), QStringLiteral("What do you want in the video?")));
    desc->setFixedHeight(3 * desc->fontMetrics().lineSpacing() + 16);
    QObject::connect(desc, &QPlainTextEdit::textChanged, desc, [desc] {
        // Setting the shortened text emits textChanged again, and the second pass stops because
        // the length is now within the limit. Pasting 1200 characters, for example, cuts to 1000,
        // and the nested call then finds 1000 and does nothing.
        if (desc->toPlainText().size() > 1000) desc->setPlainText(desc->toPlainText().left(1000));
    });
    l->addWidget(desc);
    QLineEdit* budget = clip_sheets::amountField(tr2(QStringLiteral(u"ميزانيّتك (جنيه، اختياريّ)"), QStringLiteral("Your budget (EGP, optional)")),
                                                 QStringLiteral("creatorRequestBudget"));
    l->addWidget(budget);
    QLabel* budgetError = clip_sheets::errorLine();
    l->addWidget(budgetError);
    l->addWidget(text(tr2(QStringLiteral(u"كيف يصل المبدع إلى المنتج؟"), QStringLiteral("How does the creator get the product?")), 12.5, 600));
    auto* seg = new QHBoxLayout;
    // The first item of each tuple is both the value sent as product access and the suffix of the
    // button's object name; only the other two are shown to the user.
    for (auto [value, ar, en] : {std::tuple{"CREATOR_HAS", u"عنده المنتج", "Has the product"}, std::tuple{"SHOP_VISIT", u"يزور المحلّ", "Visits the shop"}}) {
        auto* b = new QPushButton(tr2(QString::fromUtf16(ar), QString::fromLatin1(en)));
        b->setObjectName(QStringLiteral("creatorRequestAccess_") + QString::fromLatin1(value));
        b->setCheckable(true);
        // Auto exclusive buttons under one parent act as a radio group, so checking one unchecks
        // the other and a click cannot leave both unchecked.
        b->setAutoExclusive(true);
        b->setChecked(form->access == QLatin1String(value));
        const QString v = QString::fromLatin1(value);
        // The lambda holds a share of the form, so the form lives at least as long as the button.
        QObject::connect(b, &QPushButton::clicked, b, [form, v] { form->access = v; });
        seg->addWidget(b);
    }
    l->addLayout(seg);
    auto* sale = new QCheckBox(tr2(QStringLiteral(u"يبيعه في السوق بعدي"), QStringLiteral("May sell it in the market afterwards")));
    sale->setObjectName(QStringLiteral("creatorRequestMarketSale"));
    l->addWidget(sale);
    l->addWidget(text(tr2(QStringLiteral(u"يقلّ السعر عادةً إن سمحت"), QStringLiteral("The price is usually lower if you allow it")), 12, 400, 2, kMuted));
    l->addWidget(note(tr2(QStringLiteral(u"حين تختار مبدعًا تُفتح صفقة مضمونة: تدفع ويحفظ Corvel المال حتى يصلك الفيديو."),
                          QStringLiteral("When you choose a creator a guarded deal opens: you pay and Corvel holds it until the video arrives."))));
    l->addWidget(goldButton(sendLabel(), QStringLiteral("creatorRequestSend"), [sheet, product, desc, budget, budgetError, sale, form] {
        // Returning here leaves the sheet open with everything typed still in place.
        if (!creator_requests::canSendRequest(product->text(), desc->toPlainText())) return;
        // A typed budget that cannot be read is said, not dropped in silence.
        budgetError->hide();
        // The budget is optional, so blank or space-only text skips the check. Anything else must
        // be readable by readAmount, which is handed the error line hidden just above; hiding it
        // first removes the message of an earlier try.
        if (!budget->text().trimmed().isEmpty() && !clip_sheets::readAmount(budget, budgetError)) return;
        form->product = product->text();
        form->description = desc->toPlainText();
        form->budget = budget->text();
        form->marketSale = sale->isChecked();
        // Closing comes last because the waiting coroutine goes on from this result and reads the
        // form, which must be filled by then.
        sheet->close(true);
    }));
    return body;
}

}  // namespace

// Runs in three stages: show the sheet, copy the form into a draft, then create the request and
// open it. The context may vanish at either wait, so it is tested after both. If it vanishes while
// the sheet is open nothing is sent; if it vanishes during the call, the request exists and only
// the message and navigation are skipped.
QCoro::Task<void> openCreateRequestSheet(QPointer<QWidget> context, di::ProviderContainer* c, CreatorRequestSheetArgs args) {
    const di::LiveContainer live(c);
    if (!context) co_return;
    auto form = std::make_shared<CreatorRequestForm>();
    auto ask = showAppBottomSheet(context, [args, form](ModalOverlay* sheet) { return creatorRequestSheet(sheet, args, form); });
    const auto r = co_await std::move(ask);
    if (!r || !context) co_return;
    CreatorRequestDraft d;
    d.allowMarketSale = form->marketSale;
    // The form keeps the budget as typed text and it is turned into minor units only here, after
    // the sheet has already checked it or found it blank.
    d.budgetMinor = typedPoundsToMinor(form->budget);
    d.description = form->description;
    d.productAccess = form->access;
    d.productName = form->product;
    d.targetCreatorPublicId = args.targetCreatorPublicId;
    d.templateId = args.templateId;
    try {
        auto t = c->read(creatorRepositoryProvider)->createRequest(d);
        const CreatorCreatedRequest created = co_await std::move(t);
        // Comes before the context test, so the requester's own list is marked stale even when the
        // widget that opened the sheet is gone.
        live.invalidate(creatorRequestsProvider(true));
        if (!context) co_return;
        showAppSnack(context, tr2(QStringLiteral(u"وصل طلبك. سنخبرك حين يتقدّم مبدع."),
                                  QStringLiteral("Your request arrived. We will tell you when a creator applies.")));
        // The id becomes part of a path, so one that is not an allowed segment is not opened. The
        // request was still created, and the message above has already said so.
        if (isAllowedPathSegment(created.id)) openRequest(*c, created.id);
    } catch (...) {
        if (context) showCreatorError(context, std::current_exception(), genericFailure());
    }
}

// One class serves both lists: mine picks the provider key, the object names, the texts and
// whether the button for a new request appears. The callback rebuilds the body for each value it
// accepts, in the order error, waiting, then data.
CreatorRequestList::CreatorRequestList(di::ProviderContainer& c, bool mine, QWidget* parent) : QWidget(parent), c_(&c), mine_(mine) {
    setObjectName(mine ? QStringLiteral("creatorRequestsMine") : QStringLiteral("creatorRequestsOpen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget;
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(0, 8, 0, 0);
    root->addWidget(holder, 1);
    di::bindTo<di::AsyncValue<std::vector<ClipRequest>>, bool>(bindings_, c, creatorRequestsProvider(mine),
                                                               [this](const di::AsyncValue<std::vector<ClipRequest>>& v) {
        // A refresh with rows on screen keeps them until the new result comes, so the list does
        // not flash to a progress mark. After an error hasContent_ is false, so a retry does show
        // progress.
        if (v.isLoading() && hasContent_) return;
        clear(body_);
        hasContent_ = false;
        if (v.hasError()) {
            // This error is not cured by trying again, so it gets its own message whose button
            // leads to the domains page. Other errors get a button that invalidates the provider
            // and so loads again.
            if (creatorErrorCode(v.error()) == QStringLiteral("DOMAIN_NOT_HELD")) {
                body_->addWidget(message(tr2(QStringLiteral(u"فعّل مجال «Dravel» من مجالاتك لترى الطلبات وتتقدّم لها."),
                                             QStringLiteral("Turn on the Dravel domain to see requests and apply.")),
                                         u"domain", [this] {
                                             auto t = openDomains();
                                             // A QCoro task starts at once and keeps running after
                                             // its Task object is destroyed, so dropping it here
                                             // does not cancel the work.
                                             Q_UNUSED(t);
                                         },
                                         tr2(QStringLiteral(u"افتح المجالات وفعّل «Dravel»"), QStringLiteral("Open domains and turn on Dravel")),
                                         QStringLiteral("creatorOpenDomains")));
                return;
            }
            body_->addWidget(message(loadFailure(), u"error_outline", [this] { c_->invalidate(creatorRequestsProvider(mine_)); }));
            return;
        }
        if (!v.hasData()) {
            body_->addWidget(wallet_ui::centredProgress());
            return;
        }
        hasContent_ = true;
        // The rows are copied into the member because the tap handler runs long after this
        // callback has returned and looks the request up by row number. The copy and the list
        // widget are replaced together, which keeps the numbers matching.
        shown_ = *v.data();
        // Added before the test for an empty list, so someone with no requests yet can still make
        // the first one.
        if (mine_) {
            auto* ask = new QWidget;
            auto* al = new QVBoxLayout(ask);
            al->setContentsMargins(16, 0, 16, 8);
            al->addWidget(goldButton(creatorRequestTitleText(), QStringLiteral("creatorNewRequest"), [this] {
                auto t = openCreateRequestSheet(QPointer<QWidget>(this), c_, {});
                Q_UNUSED(t);
            }));
            body_->addWidget(ask);
        }
        if (shown_.empty()) {
            body_->addWidget(message(mine_ ? tr2(QStringLiteral(u"لم تطلب فيديو خاصًّا بعد."), QStringLiteral("You have not asked for a custom video yet."))
                                           : tr2(QStringLiteral(u"لا طلبات مفتوحة الآن."), QStringLiteral("No open requests now."))));
            return;
        }
        auto* list = new CreatorRowList(c_->read(imageCacheProvider), [this](int row) { openRequest(*c_, shown_[std::size_t(row)].id); });
        list->setObjectName(mine_ ? QStringLiteral("creatorRequestsMineList") : QStringLiteral("creatorRequestsOpenList"));
        list->setAccessibleName(mine_ ? tr2(QStringLiteral("طلباتي"), QStringLiteral("My requests")) : tr2(QStringLiteral("الطلبات المفتوحة"), QStringLiteral("Open requests")));
        std::vector<CreatorRow> rows;
        for (const auto& r : shown_) rows.push_back(creator_requests::requestRow(r));
        list->setRows(std::move(rows));
        body_->addWidget(list, 1);
    });
}

// Waits for the pushed page to finish, then reloads the list, since the domain may have been
// turned on there. Without a router there is nothing to wait for and the list is reloaded at once.
QCoro::Task<void> CreatorRequestList::openDomains() {
    QPointer<CreatorRequestList> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    // Copied before the wait because the list widget, and its members with it, may be gone when
    // the coroutine resumes.
    const bool mine = mine_;
    AppRouter* router = deal_nav::routerOf(*c);
    if (router) {
        auto wait = deal_nav::pushNamedAndWait(router, QStringLiteral("domains-catalog"));
        co_await std::move(wait);
    }
    live.invalidate(creatorRequestsProvider(mine));
}

// Both lists are constructed here, not when their tab is first opened, so each sets up its own
// provider binding straight away.
CreatorRequestsTab::CreatorRequestsTab(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("creatorRequestsTab"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(tabbedPages({{tr2(QStringLiteral(u"طلبات مفتوحة"), QStringLiteral("Open requests")), QStringLiteral("creatorRequestsOpenTab"),
                                  new CreatorRequestList(c, false)},
                                 {tr2(QStringLiteral(u"طلباتي"), QStringLiteral("My requests")), QStringLiteral("creatorRequestsMineTab"),
                                  new CreatorRequestList(c, true)}}));
}

// Shows a single request and follows its provider, so a choice, a cancellation or an application
// appears once the provider is invalidated and delivers the new state.
CreatorRequestScreen::CreatorRequestScreen(di::ProviderContainer& c, QString requestId, QWidget* parent)
    : QWidget(parent), c_(&c), id_(std::move(requestId)) {
    setObjectName(QStringLiteral("creatorRequestScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral(u"طلب فيديو"), QStringLiteral("Video request")),
                                          [this] { wallet_ui::popOr(*c_, QStringLiteral("dravel")); }));
    QVBoxLayout* col = nullptr;
    root->addWidget(wallet_ui::scrollPage(&col), 1);
    body_ = col;
    // The id is checked before it reaches the provider. The message has no retry button because
    // id_ stays the same for the life of the screen and another try would end the same way.
    if (!isAllowedPathSegment(id_)) {
        body_->addWidget(message(loadFailure()));
        return;
    }
    di::bindTo<di::AsyncValue<ClipRequest>, QString>(bindings_, c, creatorRequestProvider(id_), [this](const di::AsyncValue<ClipRequest>& v) {
        // Keeps the current request visible during a refresh, as the list does; only a first load
        // or a load after an error shows progress.
        if (v.isLoading() && hasContent_) return;
        clear(body_);
        hasContent_ = false;
        if (v.hasError()) {
            body_->addWidget(message(loadFailure(), u"error_outline", [this] { c_->invalidate(creatorRequestProvider(id_)); }));
            return;
        }
        if (!v.hasData()) {
            body_->addWidget(wallet_ui::centredProgress());
            return;
        }
        hasContent_ = true;
        show(*v.data());
    });
}

// Appends to a body the caller has just cleared, so calling it without clearing would show
// everything twice. The merchant sees the deal button whenever a trade id exists, whatever the
// status, while applicants and cancelling need an open request. Anyone else sees either the apply
// button or the note that they applied; on a request that is not open they see just the details.
void CreatorRequestScreen::show(const ClipRequest& r) {
    body_->addWidget(text(r.productName, 20, 800, 2));
    if (!r.description.isEmpty()) body_->addWidget(text(r.description, 13.5, 400, 8));
    body_->addWidget(text(creator_requests::infoLine(r), 12.5, 400, 3, kMuted));
    const bool open = r.status == QStringLiteral("OPEN");
    if (r.isMerchant && r.tradeId && !r.tradeId->isEmpty()) {
        const QString trade = *r.tradeId;
        body_->addWidget(goldButton(tr2(QStringLiteral(u"افتح الصفقة"), QStringLiteral("Open the deal")), QStringLiteral("creatorOpenDeal"),
                                    [this, trade] { wallet_ui::pushNamed(*c_, QStringLiteral("trade-detail"), {{QStringLiteral("tradeId"), trade}}); }));
    }
    if (r.isMerchant && open) {
        if (!r.readyVideos.empty()) {
            body_->addWidget(text(tr2(QStringLiteral(u"فيديوهات جاهزة لهذا المنتج"), QStringLiteral("Ready videos for this product")), 15, 800));
            di::ProviderContainer* c = c_;
            auto* strip = new ClipGridView(c_->read(imageCacheProvider), ClipGridView::Form::strip, [c](const QString& id) { openClip(*c, id); });
            std::vector<ClipTileItem> tiles;
            for (const auto& card : r.readyVideos) tiles.push_back({card, {}, false});
            strip->setItems(std::move(tiles));
            body_->addWidget(strip);
        }
        // The heading counts all applications, while the cards below come from drawnRows.
        // moreRowsLabel gets the same full count and may return null, in which case no extra line
        // is added.
        body_->addWidget(text(tr2(QStringLiteral(u"المتقدّمون ("), QStringLiteral("Applicants (")) +
                                  clipDigits(QString::number(r.applications.size())) + QLatin1Char(')'),
                              15, 800));
        if (r.applications.empty())
            body_->addWidget(text(tr2(QStringLiteral(u"لم يتقدّم أحد بعد."), QStringLiteral("Nobody has applied yet.")), 13, 400, 1, kMuted));
        for (const auto& a : drawnRows(r.applications)) body_->addWidget(applicationCard(r, a));
        if (QLabel* more = moreRowsLabel(std::size(r.applications))) body_->addWidget(more);
        body_->addWidget(textButton(tr2(QStringLiteral(u"ألغِ الطلب"), QStringLiteral("Cancel the request")), QStringLiteral("creatorCancelRequest"), [this] {
            auto t = cancel();
            Q_UNUSED(t);
        }));
    }
    if (!r.isMerchant && open) {
        if (r.applied) {
            body_->addWidget(text(tr2(QStringLiteral(u"تقدّمتَ"), QStringLiteral("Applied")), 14, 800, 1, kGold));
        } else {
            body_->addWidget(goldButton(tr2(QStringLiteral(u"تقدّم"), QStringLiteral("Apply")), QStringLiteral("creatorApply"), [this] {
                auto t = apply();
                Q_UNUSED(t);
            }));
        }
    }
    body_->addStretch(1);
}

// The upper part is one large button leading to the creator's page, and the choose button sits
// outside it so that the two taps stay apart.
QWidget* CreatorRequestScreen::applicationCard(const ClipRequest&, const ClipApplication& a) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("creatorApplication_") + a.id);
    // The selector names this one frame because QLabel is itself a QFrame: a plain QFrame rule
    // would draw the border around the labels inside the card too.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid rgba(255,255,255,0.10); border-radius: 14px; }").arg(frame->objectName()));
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(12, 10, 12, 10);
    auto* head = new QPushButton;
    head->setFlat(true);
    head->setObjectName(QStringLiteral("creatorApplicant_") + a.id);
    // A push button takes its size hint from its own text and icon, not from a layout placed in
    // it. The minimum height makes room for the 40 pixel avatar and the two lines of text.
    head->setMinimumHeight(56);
    auto* hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(avatar(*c_, a.creator.avatarUrl, 40));
    auto* who = new QWidget;
    auto* wl = new QVBoxLayout(who);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->setSpacing(2);
    wl->addWidget(text(a.creator.name, 14, 800));
    wl->addWidget(signText(creator_requests::applicantLine(a), 12, kMuted));
    hl->addWidget(who, 1);
    hl->addWidget(text(clipPrice(a.priceMinor), 14, 800, 1, kGold));
    // Without a public id there is no page to open, so the button stays unconnected and a tap does
    // nothing.
    if (a.creator.publicId) {
        const QString pid = *a.creator.publicId;
        connect(head, &QPushButton::clicked, this, [this, pid] { openCreatorPage(*c_, pid); });
    }
    l->addWidget(head);
    if (a.message && !a.message->isEmpty()) l->addWidget(text(*a.message, 12.5, 400, 4));
    if (!a.samples.isEmpty())
        l->addWidget(text(clipDigits(QString::number(a.samples.size())) + tr2(QStringLiteral(u" نموذج"), QStringLiteral(" samples")), 12, 400, 1, kMuted));
    const QString appId = a.id;
    auto* choose = new QPushButton(tr2(QStringLiteral(u"اختره"), QStringLiteral("Choose")));
    choose->setObjectName(QStringLiteral("creatorChoose_") + a.id);
    // Evaluated once, when the card is built. The test at the start of choose is what stops a
    // second tap on a card that is already drawn.
    choose->setEnabled(a.status == QStringLiteral("PENDING") && !choosing_);
    connect(choose, &QPushButton::clicked, this, [this, appId] {
        // The local button has the same name as the method and hides it, so the call needs this.
        auto t = this->choose(appId);
        Q_UNUSED(t);
    });
    l->addWidget(choose);
    return frame;
}

// Accepts one choice at a time for the whole screen, then handles three outcomes separately: done,
// unknown and failed. Request id and container are copied before the wait, because after it the
// members can be read only if self is still set.
QCoro::Task<void> CreatorRequestScreen::choose(QString applicationId) {
    QPointer<CreatorRequestScreen> self(this);
    if (choosing_) co_return;
    // Set before the first suspension, so a tap on another applicant during the wait returns at
    // once and cannot start a second deal.
    choosing_ = true;
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    const QString request = id_;
    // Choosing opens the guarded deal the requester pays: one key for it until a definite answer.
    auto write = std::make_shared<MoneyWrite>(c->read(moneyIntentsProvider));
    auto repo = c->read(creatorRepositoryProvider);
    write->setNewPaymentWords(&creatorNewPaymentWords);
    // The attempt is described by its kind, the request and the applicant, and run hands the
    // lambda the key to send. The lambda captures copies only, so it does not depend on the screen
    // being alive.
    auto run = write->run<QString>({QStringLiteral("clip-request-choose"), request, {}, applicationId},
                                   [repo, request, applicationId](QString key) { return repo->choose(request, applicationId, key); });
    const MoneyWriteResult<QString> r = co_await std::move(run);
    if (self) choosing_ = false;
    if (r.done()) {
        live.invalidate(creatorRequestProvider(request));
        if (!self) co_return;
        showAppSnack(this, tr2(QStringLiteral(u"فُتحت الصفقة مع المبدع."), QStringLiteral("The deal with the creator is open.")));
        const QString trade = r.value.value_or(QString());
        // The deal id can be absent, which gives an empty string here. Navigation happens only
        // when the id is an allowed path segment; the success message is shown either way.
        if (isAllowedPathSegment(trade)) wallet_ui::pushNamed(*c, QStringLiteral("trade-detail"), {{QStringLiteral("tradeId"), trade}});
        co_return;
    }
    // Here it is not known whether the deal was opened, so the user is told neither success nor
    // failure. The request is loaded again to show the state it is really in.
    if (r.unknown()) {
        c->invalidate(creatorRequestProvider(request));
        if (self) showAppSnack(this, moneyOutcomeUnknownText());
        co_return;
    }
    if (self) showCreatorError(this, r.error, genericFailure());
}

// Refreshes this request and the requester's own list, the two places where the cancelled request
// is shown to its owner. Both happen even if the screen was closed meanwhile; only the error
// message needs the screen.
QCoro::Task<void> CreatorRequestScreen::cancel() {
    QPointer<CreatorRequestScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    const QString request = id_;
    try {
        auto t = c->read(creatorRepositoryProvider)->cancelRequest(request);
        co_await std::move(t);
        live.invalidate(creatorRequestProvider(request));
        live.invalidate(creatorRequestsProvider(true));
    } catch (...) {
        if (self) showCreatorError(this, std::current_exception(), genericFailure());
    }
}

// Collects a price and an optional note in a sheet, then sends them. Closing the sheet without
// sending, or losing the screen while it is open, ends the method with nothing sent.
QCoro::Task<void> CreatorRequestScreen::apply() {
    QPointer<CreatorRequestScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    const QString request = id_;
    struct Input {
        qint64 price = 0;
        QString note;
    };
    // Shared between the sheet's send button and this coroutine, because the fields are not
    // available once the sheet has closed.
    auto input = std::make_shared<Input>();
    auto ask = showAppBottomSheet(this, [input](ModalOverlay* sheet) {
        QWidget* body = nullptr;
        clip_sheets::sheetBody(&body);
        auto* l = static_cast<QVBoxLayout*>(body->layout());
        l->addWidget(text(tr2(QStringLiteral(u"تقدّم"), QStringLiteral("Apply")), 17, 800));
        QLineEdit* price = clip_sheets::amountField(tr2(QStringLiteral(u"سعرك (جنيه)"), QStringLiteral("Your price (EGP)")),
                                                    QStringLiteral("creatorApplyPrice"));
        l->addWidget(price);
        QLabel* error = clip_sheets::errorLine();
        l->addWidget(error);
        auto* noteField = new QPlainTextEdit;
        alignWithReading(noteField);
        noteField->setObjectName(QStringLiteral("creatorApplyNote"));
        noteField->setPlaceholderText(tr2(QStringLiteral(u"كلمة للتاجر (اختياريّ)"), QStringLiteral("A note to the merchant (optional)")));
        noteField->setFixedHeight(3 * noteField->fontMetrics().lineSpacing() + 16);
        QObject::connect(noteField, &QPlainTextEdit::textChanged, noteField, [noteField] {
            if (noteField->toPlainText().size() > 500) noteField->setPlainText(noteField->toPlainText().left(500));
        });
        l->addWidget(noteField);
        l->addWidget(note(tr2(QStringLiteral(u"يرى التاجر تقييمك ونماذج من فيديوهاتك."), QStringLiteral("The merchant sees your rating and samples of your videos."))));
        l->addWidget(goldButton(sendLabel(), QStringLiteral("creatorApplySend"), [sheet, price, error, noteField, input] {
            const auto v = clip_sheets::readAmount(price, error);
            // Unlike the budget in the request sheet the price is required, so blank text is not
            // let through separately and readAmount decides. The sheet stays open when it gives no
            // value.
            if (!v) return;
            input->price = *v;
            input->note = noteField->toPlainText();
            sheet->close(true);
        }));
        return body;
    });
    const auto r = co_await std::move(ask);
    if (!r || !self) co_return;
    try {
        auto t = c->read(creatorRepositoryProvider)->apply(request, input->price, input->note);
        co_await std::move(t);
        live.invalidate(creatorRequestProvider(request));
        // An applicant meets the request in the list of open requests, so that list is refreshed
        // here, whereas cancel refreshes the owner's list.
        live.invalidate(creatorRequestsProvider(false));
        if (self) showAppSnack(this, tr2(QStringLiteral(u"وصل تقدّمك للتاجر."), QStringLiteral("Your application reached the merchant.")));
    } catch (...) {
        if (self) showCreatorError(this, std::current_exception(), genericFailure());
    }
}
