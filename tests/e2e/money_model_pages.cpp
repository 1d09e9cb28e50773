/*
 * Puts the payment pages of the money model on screen, finds the buttons a user would press on
 * them, and plays the server's side of their requests. addOverrides points repositories at the
 * shared client, build shows a page, actionOf, choiceIn and confirmIn hand back the next button,
 * and busy and showsDone tell how far the page has come. On the server's side writeOf turns a POST
 * into a route and a key, and serveRead shapes its replies by what the caller says was booked. No
 * booking is remembered here: the route strings tie both sides together, so routeOf and writeOf
 * must spell them alike.
 */
#include "tests/e2e/money_model_pages.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_write.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/data/treasury_repository.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/data/creator_repository.h"
#include "app/features/creator_market/presentation/clip_detail_screen.h"
#include "app/features/identity/data/esim_number_repository.h"
#include "app/features/identity/data/lines_providers.h"
#include "app/features/identity/data/sim_line_repository.h"
#include "app/features/identity/domain/esim_number_copy.h"
#include "app/features/identity/presentation/screens/esim_number_selection_screen.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/features/wallet/data/deposit_repository.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "support/fake_backend.h"

namespace money_model::pages {

namespace {

// The settle write is matched by this path plus "/settle", and serveRead takes it as a prefix for
// the company's reads.
const QString kCompanyPath = QStringLiteral("/api/v1/corporate/company-demo-1");
const QString kListingPath = QStringLiteral("/api/v1/creator/listings/L1");
// Answers both the reservation and its confirmation. The id r1 is part of the confirm path in
// serveUnbooked, and inv-1 with its msisdn is the number listed by serveRead, so these change
// together.
const QByteArray kHoldReply = R"({"success":true,"data":{"reservation":{"id":"r1","inventory_id":"inv-1","msisdn":"201001234567"}}})";

// The deal of each deal step: the release keeps t1, each other step a deal of its own.
QString dealOf(Page p) {
    // With a deal of its own for each step, the path of a request is enough to tell which page it
    // belongs to: /trades/t2 is the funding, /trades/t5 the card checkout.
    switch (p) {
    case Page::fund: return QStringLiteral("t2");
    case Page::refund: return QStringLiteral("t3");
    case Page::amend: return QStringLiteral("t4");
    case Page::card: return QStringLiteral("t5");
    default: return QStringLiteral("t1");
    }
}

// The pages that share the trade detail screen; build and busy treat them alike, and they differ
// in the deal id and in the button pressed.
bool dealPage(Page p) { return p == Page::deal || p == Page::fund || p == Page::refund || p == Page::amend || p == Page::card; }

// The system's browser: the checkout opens, and the world hears which key the user is paying.
class CheckoutOpener : public platform::SystemOpener {
public:
    explicit CheckoutOpener(std::function<void(const QString&)> opened) : platform::SystemOpener(nullptr), opened_(std::move(opened)) {}
    QCoro::Task<platform::OpenOutcome> openLink(QUrl url, QStringList) override {
        // serveUnbooked ends the checkout's address with the key, so the last path segment is the
        // key: a path of /checkout/k1 reports "k1". The callback runs before the page gets its
        // outcome.
        if (opened_) opened_(url.path().section(u'/', -1));
        co_return platform::OpenOutcome::opened;
    }
    QCoro::Task<platform::OpenOutcome> openFile(QWidget*, QString, QString) override { co_return platform::OpenOutcome::failed; }

private:
    std::function<void(const QString&)> opened_;
};

// The two withdrawals the sheet is asked for: the first, and another of a different amount.
QString settleAmountText(int amount) { return amount == 300 ? QStringLiteral("700") : QStringLiteral("1,500.5"); }

// Names need not be unique in the tree, so the first visible match is taken and hidden ones are
// passed over. isVisible is also false under a hidden parent; null means nothing of that name and
// type is on screen.
template <class W>
W* shownNamed(QWidget* root, const char* name) {
    for (W* w : root->findChildren<W*>(QString::fromLatin1(name)))
        if (w->isVisible()) return w;
    return nullptr;
}

// Gives the button only if a user could press it now, else null, so callers can ask again later
// without telling "absent" from "disabled".
QAbstractButton* pressable(QWidget* root, const char* name) {
    auto* b = shownNamed<QAbstractButton>(root, name);
    if (!b || !b->isEnabled()) return nullptr;
    // Being enabled is not enough for a GoldCtaButton: one that is loading or has no action is
    // also refused.
    if (auto* gold = qobject_cast<GoldCtaButton*>(b); gold && (gold->isLoading() || !gold->hasAction())) return nullptr;
    return b;
}

// Types through key events, as a user would, so the field's own input handling runs. A field that
// already holds the text is left alone, which lets actionOf be called repeatedly without typing
// again.
void typeInto(QWidget* root, const char* field, const QString& text) {
    if (auto* f = shownNamed<QLineEdit>(root, field); f && f->isEnabled() && f->text() != text) {
        f->clear();
        QTest::keyClicks(f, text);
    }
}

// Empty when there is no host or no current bar; showsDone compares with non-empty sentences, so a
// missing snack cannot pass for success.
QString snackIn(QWidget* root) {
    AppSnackHost* host = AppSnackHost::of(root);
    AppSnackBar* bar = host ? host->current() : nullptr;
    return bar ? bar->message() : QString();
}

FakeReply jsonReply(const QByteArray& body) { return FakeReply::json(200, body); }

// Builds the deal as the server would show it before or after the booking. Callers pass only the
// pages with a case below, as the fields are set between the commas of the final string.
QByteArray dealJson(Page p, bool booked) {
    const QByteArray id = dealOf(p).toLatin1();
    QByteArray fields;
    switch (p) {
    case Page::fund:
    case Page::card: fields = booked ? R"("status":"FundedAwaitingCommitment","my_role":"buyer")" : R"("status":"AwaitingFunding","my_role":"buyer")"; break;
    case Page::refund:
        fields = booked ? R"("status":"Refunded","my_role":"seller")"
                        : R"("status":"InDelivery","my_role":"seller","return_requested":true,"delivery_type":"physical")";
        break;
    case Page::amend:
        // The status stays Active either way; the pending flag alone tells an approved amendment
        // from one still waiting.
        fields = QByteArray(R"("status":"Active","my_role":"buyer","amendment_pending":)") + (booked ? "false" : "true");
        break;
    default: break;
    }
    // The 15000 here is the amount minorOf gives for the deal pages.
    return R"({"data":{"id":")" + id + R"(",)" + fields + R"(,"amount_minor":"15000","currency":"EGP"}})";
}

}  // namespace

std::string wordsOf(Page p) {
    switch (p) {
    case Page::send: return "send page";
    case Page::deal: return "deal page";
    case Page::fund: return "deal page's funding";
    case Page::refund: return "deal page's refund";
    case Page::amend: return "deal page's amendment approval";
    case Page::settle: return "withdrawal sheet";
    case Page::clip: return "clip page";
    case Page::card: return "deal page's card checkout";
    case Page::esim: return "eSIM number page";
    }
    // Reached only by a value outside the enum, since each page has its case above.
    return "?";
}

// ofCode finds a page by these strings, so they must differ from one another, and changing one
// makes text written with the old code unreadable.
const char* codeOf(Page p) {
    switch (p) {
    case Page::send: return "send";
    case Page::deal: return "deal";
    case Page::fund: return "fund";
    case Page::refund: return "refund";
    case Page::amend: return "amend";
    case Page::settle: return "settle";
    case Page::clip: return "clip";
    case Page::card: return "card";
    case Page::esim: return "esim";
    }
    return "?";
}

// Tries the enum values from 0 up to kPageKinds, so the enum must stay without gaps and the count
// must grow with it. An unknown code gives nullopt.
std::optional<Page> ofCode(const std::string& code) {
    for (int i = 0; i < kPageKinds; ++i)
        if (code == codeOf(Page(i))) return Page(i);
    return std::nullopt;
}

// Only the send page and the withdrawal have the amount in their route, so two amounts there are
// two payments. The other pages ignore it, which is why callers may pass 0.
QString routeOf(Page p, int amount) {
    switch (p) {
    case Page::send: return QStringLiteral("send#") + QString::number(amount);
    case Page::deal: return QStringLiteral("release");
    case Page::fund: return QStringLiteral("fund");
    case Page::refund: return QStringLiteral("refund");
    case Page::amend: return QStringLiteral("amend");
    // The withdrawal's request carries minor units, so the route does too: amount 200 gives
    // "settle#150050" and 300 gives "settle#70000", while the send page keeps the plain
    // "send#200".
    case Page::settle: return QStringLiteral("settle#") + QString::number(minorOf(p, amount));
    case Page::clip: return QStringLiteral("clip");
    case Page::card: return QStringLiteral("card");
    case Page::esim: return QStringLiteral("esim");
    }
    return QString();
}

qint64 minorOf(Page p, int amount) {
    switch (p) {
    case Page::send: return qint64(amount) * 100;
    // Must match what settleAmountText types: "700" is 70000 minor units and "1,500.5" is 150050.
    case Page::settle: return amount == 300 ? 70000 : 150050;
    // The same as copyPriceMinor in the listing; the 2500 below is likewise the listed number's
    // price_minor.
    case Page::clip: return 5000;
    case Page::esim: return 2500;
    default: return 15000;
    }
}

// Whole questions exist for the deal pages only. The withdrawal, the clip and the eSIM number are
// named through stepWordsOf instead, and the send page is empty in both.
QString againWordsOf(Page p) {
    switch (p) {
    case Page::deal: return QStringLiteral("Release the money again?");
    case Page::fund:
    case Page::card: return QStringLiteral("Fund the deal again?");
    case Page::refund: return QStringLiteral("Refund the money again?");
    case Page::amend: return QStringLiteral("Approve the amendment again?");
    default: return QString();
    }
}

QString stepWordsOf(Page p) {
    switch (p) {
    case Page::settle: return QStringLiteral("withdrawal");
    case Page::clip: return QStringLiteral("purchase of the clip");
    case Page::esim: return QStringLiteral("reservation of the number");
    default: return QString();
    }
}

// Recognises a keyed write by method and exact path. The key sits in the body as idempotency_key
// or requestKey, or in the Idempotency-Key header, depending on the endpoint. The card checkout is
// not among them: its request is answered by serveUnbooked.
std::optional<Write> writeOf(const FakeRequest& r) {
    if (r.method != "POST") return std::nullopt;
    // A body that is not a JSON object parses to an empty one, so a field missing from it reads as
    // an empty string; the write is still returned, with an empty key.
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    const QString header = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
    if (r.path == u"/api/v1/wallet/send")
        return Write{QStringLiteral("send#") + body.value(QStringLiteral("amount")).toString(), body.value(QStringLiteral("idempotency_key")).toString()};
    if (r.path == u"/api/v1/trades/t1/confirm") return Write{routeOf(Page::deal, 0), body.value(QStringLiteral("idempotency_key")).toString()};
    if (r.path == u"/api/v1/trades/t2/lock") return Write{routeOf(Page::fund, 0), body.value(QStringLiteral("idempotency_key")).toString()};
    if (r.path == u"/api/v1/trades/t3/return-received") return Write{routeOf(Page::refund, 0), header};
    if (r.path == u"/api/v1/trades/t4/amend/approve") return Write{routeOf(Page::amend, 0), header};
    // toVariant lets amountMinor arrive as a number or as a string of digits; both give the same
    // route, such as "settle#70000".
    if (r.path == kCompanyPath + QStringLiteral("/settle"))
        return Write{QStringLiteral("settle#") + QString::number(body.value(QStringLiteral("amountMinor")).toVariant().toLongLong()), header};
    if (r.path == kListingPath + QStringLiteral("/buy")) return Write{routeOf(Page::clip, 0), body.value(QStringLiteral("requestKey")).toString()};
    if (r.path == u"/api/v1/activation/reservations") return Write{routeOf(Page::esim, 0), body.value(QStringLiteral("idempotency_key")).toString()};
    return std::nullopt;
}

QByteArray goodReplyOf(const QString& route) {
    if (route.startsWith(u"send#"))
        return R"({"success":true,"data":{"serial_code":"TX-1","amount_minor":"20000","fee_minor":"0","net_amount_minor":"20000"}})";
    if (route.startsWith(u"settle#")) return R"({"success":true,"data":{"confirmDeadline":"2026-12-31T10:00:00Z"}})";
    // The eSIM page needs the reservation itself in the answer, since the confirmation that
    // follows is addressed by its id.
    if (route == routeOf(Page::esim, 0)) return kHoldReply;
    return R"({"success":true,"data":{}})";
}

// Answers a GET with the state the bookings imply, or nullopt if the path is not one of these
// pages'. The release's deal t1 is not in the loop, so its read gets nullopt as well.
std::optional<FakeReply> serveRead(const FakeRequest& r, bool readsFail, const std::function<bool(const QString& route)>& booked) {
    if (r.method != "GET") return std::nullopt;
    const auto fail = [] { return FakeReply::json(503, R"({"success":false})"); };
    for (Page p : {Page::fund, Page::refund, Page::amend, Page::card})
        if (r.path == QStringLiteral("/api/v1/trades/") + dealOf(p)) {
            // Fails before booked is asked, because that call also notes the program as having
            // read the booking; a failed read must not count as one.
            if (readsFail) return fail();
            return jsonReply(dealJson(p, booked(routeOf(p, 0))));
        }
    if (r.path == kListingPath) {
        if (readsFail) return fail();
        // The listing shows the copy bought once the server booked the buy.
        const QByteArray mine = booked(routeOf(Page::clip, 0)) ? R"(,"myPurchase":{"id":"p1","kind":"COPY","status":"HELD"})" : "";
        return jsonReply(R"({"success":true,"data":{"id":"L1","title":"Sunset over the Nile","copyPriceMinor":"5000")" + mine + "}}");
    }
    if (r.path == u"/api/v1/creator/purchases/mine") {
        if (readsFail) return fail();
        // Shows the same purchase p1 as the listing does, so the two reads agree; unbooked, the
        // list is empty.
        const QByteArray mine = booked(routeOf(Page::clip, 0)) ? R"({"id":"p1","listingId":"L1","kind":"COPY","status":"HELD","amountMinor":"5000"})" : "";
        return jsonReply(R"({"success":true,"data":{"items":[)" + mine + "]}}");
    }
    if (r.path == u"/api/v1/activation/numbers") {
        if (readsFail) return fail();
        // The id inv-1 also appears in the tile name that actionOf clicks.
        return jsonReply(R"({"success":true,"data":{"numbers":[{"id":"inv-1","msisdn":"201001234567","price_minor":"2500"}]}})");
    }
    // Answered even while readsFail is set.
    if (r.path == u"/api/v1/sim/lines/quote") return jsonReply(R"({"success":true,"data":{"priceMinor":7500,"canBuy":true,"lineCount":1}})");
    // A catch-all with empty data. It has to come after the listing and the purchases, whose paths
    // start with the same creator prefix and would otherwise be swallowed here.
    if (r.path.startsWith(kCompanyPath) || r.path.startsWith(u"/api/v1/creator")) {
        if (readsFail) return fail();
        return jsonReply(R"({"success":true,"data":{}})");
    }
    return std::nullopt;
}

std::optional<FakeReply> serveUnbooked(const FakeRequest& r) {
    if (r.method == "POST" && r.path == u"/api/v1/activation/reservations/r1/confirm") return jsonReply(kHoldReply);
    if (r.method != "POST" || r.path != u"/api/v1/deposit/intent") return std::nullopt;
    // The key is echoed into the address below, which is how CheckoutOpener can later say which
    // payment the user is at.
    const QByteArray key = r.header("Idempotency-Key").value_or(QByteArray());
    return jsonReply(R"({"success":true,"data":{"iframe_url":"https://pay.example/checkout/)" + key + R"("}})");
}

// Mostly real HTTP repositories over the given client, so the pages' requests travel the same way
// as in the program. The exceptions are the browser and the company.
void addOverrides(std::vector<di::Override>& overrides, const std::shared_ptr<HttpClient>& client,
                  std::function<void(const QString& key)> opened) {
    overrides.push_back(
        esimNumberRepositoryProvider.overrideWithValue(std::shared_ptr<EsimNumberRepository>(std::make_shared<HttpEsimNumberRepository>(client))));
    overrides.push_back(simLineRepositoryProvider.overrideWithValue(std::shared_ptr<SimLineRepository>(std::make_shared<HttpSimLineRepository>(client))));
    overrides.push_back(depositRepositoryProvider.overrideWithValue(std::shared_ptr<DepositRepository>(std::make_shared<HttpDepositRepository>(client))));
    overrides.push_back(platform::systemOpenerProvider.overrideWithValue(
        std::shared_ptr<platform::SystemOpener>(std::make_shared<CheckoutOpener>(std::move(opened)))));
    // The membership comes from sample data and not over the client, while the treasury's calls
    // below do go through it.
    overrides.push_back(companyRepositoryProvider.overrideWith(
        [](di::Ref&) -> std::shared_ptr<CompanyRepository> { return std::make_shared<SampleCompanyRepository>(true); }));
    overrides.push_back(companyTreasuryRepositoryProvider.overrideWithValue(
        std::shared_ptr<CompanyTreasuryRepository>(std::make_shared<ApiCompanyTreasuryRepository>(client))));
    overrides.push_back(
        creatorRepositoryProvider.overrideWithValue(std::shared_ptr<CreatorRepository>(std::make_shared<HttpCreatorRepository>(client))));
}

// The window becomes the screen's parent and so owns it. Page::send matches no branch, so nothing
// is built for it here.
void build(Page p, di::ProviderContainer& c, QWidget* window) {
    QWidget* screen = nullptr;
    if (dealPage(p)) {
        screen = buildTradeDetailScreen(c, dealOf(p), std::nullopt, true);
        // Setting a parent hides a widget, so the show at the end is needed.
        screen->setParent(window);
    } else if (p == Page::settle) {
        // The sheet works for the company the session belongs to, once it is read.
        auto company = std::make_shared<di::Subscription>(
            c.listen<di::AsyncValue<std::optional<CompanyMembership>>>(currentCompanyProvider, [](auto*, auto&) {}));
        // Events are pumped so that the read can finish on this thread. After 2 seconds the sheet
        // is built anyway, loaded or not.
        QElapsedTimer since;
        since.start();
        while (c.read(currentCompanyProvider).isLoading() && since.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        screen = new SettleSheet(c, window);
        // The lambda's shared pointer keeps the subscription open for as long as the sheet lives,
        // and closes it with the sheet.
        QObject::connect(screen, &QObject::destroyed, [company] { company->close(); });
    } else if (p == Page::clip) {
        screen = new ClipDetailScreen(c, QStringLiteral("L1"), window);
    } else if (p == Page::esim) {
        screen = new EsimNumberSelectionScreen(c, window);
    }
    if (screen) {
        screen->resize(460, 1100);
        screen->show();
    }
}

// Can be asked again and again until the page is ready: null means no press is possible yet, and
// pressedAmount is then left untouched. The send page and the release have no case here and give
// null.
QAbstractButton* actionOf(Page p, QWidget* window, int amount, int* pressedAmount) {
    QAbstractButton* action = nullptr;
    switch (p) {
    case Page::fund:
    // Funding from the wallet and by card start with the same button; they part in choiceIn.
    case Page::card: action = pressable(window, "tradeDetailPrimaryActionButton"); break;
    case Page::refund: action = pressable(window, "tradeDetailReturnReceivedButton"); break;
    case Page::amend: action = pressable(window, "tradeDetailApproveAmendmentButton"); break;
    case Page::settle:
        // Both fields are filled before the button is looked up, so it is judged as it stands with
        // the input in place. Going from amount 200 to 300 replaces "1,500.5" with "700" and
        // leaves the reference as it is.
        typeInto(window, "settleAmount", settleAmountText(amount));
        typeInto(window, "settleRef", QStringLiteral("EG12345"));
        action = pressable(window, "doSettle");
        break;
    case Page::clip: action = pressable(window, "clipBuyCopy"); break;
    case Page::esim:
        // The number is picked first (a tap on its tile), then reserved.
        action = pressable(window, "esimReserveButton");
        // Tapped where a person sees it, once the list is laid out; the list is built again
        // around the picked tile.
        for (int tries = 0; !action && tries < 3; ++tries) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (auto* tile = shownNamed<QWidget>(window, "esimNumberTile_inv-1")) QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
            // processEvents does not delete objects waiting on deleteLater. Flushing them here
            // keeps a replaced tile from being found by name on the next try.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            action = pressable(window, "esimReserveButton");
        }
        break;
    default: break;
    }
    // A button can look pressable while the page still loads or works, so busy has the last word.
    if (action && busy(p, window)) action = nullptr;
    // The step's own amount, 200 or 300, and not the minor units it stands for.
    if (action && pressedAmount) *pressedAmount = amount;
    return action;
}

// Card funding passes two dialogs: first the source, then the wait for the checkout. Each call
// looks for the first and falls back to the second, so the caller need not track which one is
// open.
QAbstractButton* choiceIn(Page p, ModalOverlay* o, bool waitsForIt) {
    if (p == Page::fund) return pressable(o, "fundChoiceMeeza");
    if (p != Page::card) return nullptr;
    if (QAbstractButton* card = pressable(o, "fundChoiceCard")) return card;
    // The check and close buttons count only while the waiting sheet is shown.
    if (!shownNamed<QWidget>(o, "cardCheckoutWaitingSheet")) return nullptr;
    return waitsForIt ? pressable(o, "cardCheckoutCheck") : pressable(o, "cardCheckoutClose");
}

QAbstractButton* confirmIn(Page p, ModalOverlay* o) {
    if (p == Page::settle) return pressable(o, "confirmSettle");
    if (p == Page::clip) return pressable(o, "clipConfirmPay");
    return nullptr;
}

bool busy(Page p, QWidget* window) {
    if (dealPage(p)) {
        auto* screen = window->findChild<TradeDetailScreen*>();
        // A missing screen counts as busy, so nothing is pressed before it exists; the withdrawal
        // sheet is treated the same way.
        return !screen || screen->state()->busy() || screen->state()->loading();
    }
    if (p == Page::settle) {
        auto* sheet = window->findChild<SettleSheet*>();
        return !sheet || sheet->busy();
    }
    // The buy button is held while the purchase is on its way; the hold's while it is made.
    if (p == Page::clip) {
        // Only a visible, disabled button means work in progress. If no buy button is shown, the
        // search for a disabled "Check again" decides.
        if (auto* buy = shownNamed<QAbstractButton>(window, "clipBuyCopy"); buy && !buy->isEnabled()) return true;
        // A lost answer whose "Check again" waits for the listing read again.
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && !b->isEnabled() && (b->text() == moneyCheckAgainText() || b->accessibleName() == moneyCheckAgainText()))
                return true;
    }
    if (p == Page::esim) {
        // Asked before the tiles, because a tile still on screen during the hold would otherwise
        // make the page look idle.
        if (auto* reserve = shownNamed<GoldCtaButton>(window, "esimReserveButton"); reserve && reserve->isLoading()) return true;
        // The list is still on its way.
        for (const char* shown : {"esimNumberTile_inv-1", "esimConfirmedCard", "esimNumbersError", "esimExpiredCard"})
            if (shownNamed<QWidget>(window, shown)) return false;
        // None of the tile, the confirmed card, the error or the expired card is shown, so the
        // page has nothing to act on yet.
        return true;
    }
    return false;
}

// Snack texts are compared whole and in English, so the test must run in that language, and they
// count only while the bar is current. The withdrawal and the eSIM page are judged by a widget
// instead.
bool showsDone(Page p, QWidget* window) {
    const QString snack = snackIn(window);
    switch (p) {
    case Page::fund:
    case Page::card: return snack == QStringLiteral("The amount is now held in escrow");
    case Page::refund: return snack == QStringLiteral("The buyer has been refunded and the deal is closed.");
    case Page::amend: return snack == QStringLiteral("The amendment was approved");
    case Page::settle: return shownNamed<QWidget>(window, "settleRequested") != nullptr;
    case Page::clip: return snack == QStringLiteral("Bought. The clean video is ready to download.");
    case Page::esim: return shownNamed<QWidget>(window, "esimConfirmedCard") != nullptr;
    default: return false;
    }
}

QString lostWordsOf(Page p) {
    // Taken from the app's own copy, so a change of wording there needs no change here.
    if (p == Page::esim) return EsimNumberCopy::messageForError(QStringLiteral("esim_number_network_error"));
    return QString();
}

}  // namespace money_model::pages
