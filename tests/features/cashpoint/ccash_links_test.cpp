/*
 * Checks the payment links and workers of the cash point at three levels: records read from JSON,
 * repository requests compared byte for byte, and the screens driven through their widgets. The
 * record tests need no fixture; the others run on a window, a fake HTTP backend and fake clipboard
 * and share services set up afresh for each test. Actions go in through press(), which handles
 * both real buttons and those a list paints itself, and results are read from the backend's log,
 * the fakes or the visible text. Replies come over HTTP, so the tests spin until an effect shows.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/cashpoint/data/ccash_links_repository.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/presentation/ccash_links_screen.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/features/cashpoint/presentation/ccash_workers_screen.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "cashpoint_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using namespace ccash;
using cashpoint_test::cashpointFind;
using cashpoint_test::cashpointObject;
using cashpoint_test::cashpointValue;
using cashpoint_test::CashpointLanguage;
using test_support::spinUntil;

namespace {

// Turns the outcome of a call into a word to compare: the code of a CcashException, "type" for a
// field of the wrong type, or "none". Any other exception passes through and fails the test.
template <class F>
std::string linksFailureOf(F f) {
    try {
        f();
    } catch (const CcashException& e) {
        return e.code().toStdString();
    } catch (const CcashTypeError&) {
        return "type";
    }
    return "none";
}

TEST(CcashLinksRecordsTest, StrictFieldsFailTheReadAndLenientCountsFallBackToZero) {
    // The numeric id is read as the text "42" and the count 3.7 is cut to 3. The archive date
    // makes the link inactive although its status is ACTIVE, and the lower-case "open" is not
    // taken for an open amount.
    const CcashLink a = CcashLink::read(cashpointObject(R"({"id":42,"status":"ACTIVE","archivedAt":"2025-01-01","paidCount":3.7,"linkType":"open"})"));
    EXPECT_EQ(a.id, QStringLiteral("42"));
    EXPECT_EQ(a.paidCount, 3);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(a.isOpenAmount());
    EXPECT_EQ(CcashLink::read(cashpointObject(R"({"status":"active"})")).id, QString());
    // Status is compared with its case: "active" does not count, "ACTIVE" does.
    EXPECT_FALSE(CcashLink::read(cashpointObject(R"({"status":"active"})")).isActive());
    EXPECT_TRUE(CcashLink::read(cashpointObject(R"({"status":"ACTIVE","linkType":"OPEN"})")).isActive());
    // A count sent as a string fails the whole read, while a missing or null one becomes zero.
    EXPECT_EQ(linksFailureOf([] { CcashLink::read(cashpointObject(R"({"paidCount":"3"})")); }), "type");
    EXPECT_EQ(linksFailureOf([] { CcashLink::read(cashpointObject(R"({"status":1})")); }), "type");
    EXPECT_EQ(linksFailureOf([] { LinksSummary::read(cashpointObject(R"({"expiringSoon":"2"})")); }), "type");
    EXPECT_EQ(LinksSummary::read(cashpointObject(R"({"expiringSoon":null,"activeLinks":4.9})")).activeLinks, 4);
    // One sum checks that all four counts default to zero.
    const CcashLifetimeStats none = CcashLifetimeStats::read(json::Object());
    EXPECT_EQ(none.qrTotal + none.qrCompleted + none.linksTotal + none.linksActive, 0);
    EXPECT_EQ(none.totalReceived, QStringLiteral("0"));
    // The lifetime figures are read more leniently than a link's counts: the string "12" is
    // parsed, "x" gives zero, and a number where the links object belongs does not throw.
    EXPECT_EQ(CcashLifetimeStats::read(cashpointObject(R"({"qr":{"total":"12"}})")).qrTotal, 12);
    EXPECT_EQ(CcashLifetimeStats::read(cashpointObject(R"({"qr":{"total":"x"},"links":5})")).qrTotal, 0);
    // Neither the string "true" nor the number 1 passes for a settled payment.
    for (const char* settled : {R"({"settled":"true"})", R"({"settled":1})"})
        EXPECT_FALSE(LinkPayment::read(cashpointObject(settled)).settled) << settled;
    EXPECT_EQ(LinkShare::read(json::Object()).whatsappText, QString());
}

TEST(CcashLinksRecordsTest, MetaLinesTitlesAmountsAndTheShareFallback) {
    CashpointLanguage en{"en"};
    // Titles prefer the description, then the customer's name, then the general wording. A fixed
    // amount wins over the OPEN type, so 500 shows as 5.00 EGP in the third row, while OPEN
    // without an amount shows "Open amount" and neither shows a dash. PENDING has no wording of
    // its own and appears as sent.
    const struct {
        const char* link;
        const char* title;
        const char* amount;
        const char* meta;
        bool collected;
    } cases[] = {
        {R"({"status":"COMPLETED","paidCount":1,"expiresAt":"2025-05-01T10:00:00Z","description":"Rent"})", "Rent", "—",
         "Paid · Paid 1 times · Valid until 2025-05-01", false},
        {R"({"status":"ACTIVE","archivedAt":"x","customerName":"Mona","linkType":"OPEN"})", "Mona", "Open amount", "Active · Archived", false},
        {R"({"status":"PENDING","linkType":"OPEN","amountMinor":500,"paidTotalMinor":"abc"})", "Payment link", "5.00 EGP", "PENDING", false},
        {R"({"status":"EXPIRED","paidTotalMinor":"0"})", "Payment link", "—", "Expired", false},
        {R"({"status":"CANCELLED","paidTotalMinor":"123456789012345678901234567890"})", "Payment link", "—", "Cancelled", true},
    };
    for (const auto& k : cases) {
        const CcashLink l = CcashLink::read(cashpointObject(k.link));
        EXPECT_EQ(linkTitle(l), QString::fromUtf8(k.title)) << k.link;
        EXPECT_EQ(linkAmountText(l), QString::fromUtf8(k.amount)) << k.link;
        EXPECT_EQ(linkMetaLine(l), QString::fromUtf8(k.meta)) << k.link;
        // Collected depends on paidTotalMinor and not on paidCount: the first row was paid once
        // but carries no total. Text such as "abc" and "0" count as nothing collected, while a
        // total of thirty digits, far beyond 64 bits, still counts.
        EXPECT_EQ(linkHasCollected(l), k.collected) << k.link;
    }
    // An archived link is muted even when its status is COMPLETED; an active one has no tone of
    // its own.
    EXPECT_EQ(linkTone(CcashLink::read(cashpointObject(R"({"status":"COMPLETED","archivedAt":"x"})"))), domain_look::textMuted());
    EXPECT_EQ(linkTone(CcashLink::read(cashpointObject(R"({"status":"ACTIVE"})"))), std::nullopt);
    CcashLink withUrl;
    withUrl.shortUrl = QStringLiteral("https://pay.corvel.app/l/A");
    // A server text that is more than blanks is shared exactly as sent, spaces included. A blank
    // one falls back to copying the short URL, and with neither there is nothing to do.
    EXPECT_EQ(linkShareStep(LinkShare{QStringLiteral(" hi ")}, withUrl).kind, LinkShareStep::Kind::shareText);
    EXPECT_EQ(linkShareStep(LinkShare{QStringLiteral(" hi ")}, withUrl).text, QStringLiteral(" hi "));
    EXPECT_EQ(linkShareStep(LinkShare{QStringLiteral("   ")}, withUrl).kind, LinkShareStep::Kind::copyUrl);
    EXPECT_EQ(linkShareStep(LinkShare{QString()}, CcashLink()).kind, LinkShareStep::Kind::nothing);
    LinkPayment bare;
    EXPECT_EQ(linkPaymentMeta(bare), QString());
}

// Gives each test its own window, backend and container. The container is built in SetUp because
// its client needs the address of the started backend.
class CcashLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(420, 900);
        window.show();
        backend = test_support::startFakeBackend();
        // Routes a test does not set up answer with success and an empty object, so side requests
        // made by a screen do not show up as errors.
        backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{}})"); });
        client = cashpoint_test::cashpointClient(backend->baseUrl());
        c = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            dioProvider.overrideWithValue(client),
            platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard)),
            platform::shareServiceProvider.overrideWithValue(std::shared_ptr<platform::ShareService>(share)),
        });
        // Uses the same client as the screens, so repository tests and page tests leave their
        // requests in the same log.
        repo = std::make_unique<ApiCcashLinksRepository>(client);
    }
    // A painted list's button by its key: the list showing it and the button.
    static std::pair<PaintedCardList*, std::optional<CardButton>> painted(QWidget* root, const QString& key) {
        // Painted buttons are not widgets and cannot be found by object name, so the cards' own
        // data is searched in each list visible under root. The first match wins; the button is
        // handed back as a copy, together with the list that draws it.
        for (PaintedCardList* l : root->findChildren<PaintedCardList*>())
            if (l->isVisibleTo(root))
                for (const PaintedCard& c : l->cards())
                    for (const CardButton& b : c.buttons)
                        if (b.key == key) return {l, b};
        return {nullptr, std::nullopt};
    }
    static bool shows(QWidget* root, const QString& key) { return cashpointFind(root, key) || painted(root, key).first; }
    // Clicks a button, or where a painted list draws it.
    bool press(QWidget* root, const QString& name) {
        // A real widget is preferred. Without one, a mouse click goes to the centre of the painted
        // button's rectangle, in viewport coordinates, so the list's own hit test is exercised
        // too. False means that neither was found.
        if (auto* b = cashpointFind<QAbstractButton>(root, name)) {
            b->click();
            return true;
        }
        auto [list, button] = painted(root, name);
        if (!list) return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->buttonRect(name).center());
        return true;
    }
    // A hidden error label keeps its text, so it is reported as no error.
    static QString errorOf(QWidget* sheet) {
        auto* l = sheet->findChild<QLabel*>(QStringLiteral("ccashSheetError"));
        return l && !l->isHidden() ? l->text() : QString();
    }
    // Gives the latest matching request, or null if there was none. The pointer refers to an entry
    // of the backend's log, so read it at once, before further requests or clearLog().
    const FakeRequest* last(const char* method, const QString& path) const {
        const FakeRequest* out = nullptr;
        for (const FakeRequest& r : backend->log())
            if (r.method == method && r.path == path) out = &r;
        return out;
    }

    // As the first member it is destroyed last: the language stays English until the widgets are
    // gone, and then the previous one returns.
    CashpointLanguage en{"en"};
    // Declared before the container and therefore destroyed after it. Tests that put a page on
    // this window delete it themselves, while the container it refers to still exists.
    QWidget window;
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<platform::fakes::FakeClipboard> clipboard = std::make_shared<platform::fakes::FakeClipboard>();
    std::shared_ptr<platform::fakes::FakeShareService> share = std::make_shared<platform::fakes::FakeShareService>();
    std::unique_ptr<di::ProviderContainer> c;
    std::unique_ptr<ApiCcashLinksRepository> repo;
};

TEST_F(CcashLinksTest, RequestsCarryTheirQueriesBodiesAndOneSegmentIds) {
    // The stray 7 in the list is skipped and does not fail the read, so one link comes back. Its
    // id is taken from linkId.
    backend->on("GET", "/api/v1/ccash/links/v2", FakeReply::json(200, R"({"success":true,"data":{"links":{"items":[{"linkId":"L1"},7]}}})"));
    const std::vector<CcashLink> links = test_support::runTask(repo->fetchLinks(LinkTab::paid));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(last("GET", QStringLiteral("/api/v1/ccash/links/v2"))->query, QByteArray("tab=paid&includeArchived=false&limit=100"));
    test_support::runTask(repo->fetchLinks(LinkTab::all));
    EXPECT_EQ(last("GET", QStringLiteral("/api/v1/ccash/links/v2"))->query, QByteArray("tab=all&includeArchived=false&limit=100"));
    // Payments are accepted as a bare array, under "payments", under "payments.items" or under
    // "items".
    for (const char* payload : {R"([{"netMinor":1}])", R"({"payments":[{"netMinor":1}]})", R"({"payments":{"items":[{"netMinor":1}]}})", R"({"items":[{"netMinor":1}]})"}) {
        backend->on("GET", "/api/v1/ccash/links/v2/L1/payments", FakeReply::json(200, QByteArray(R"({"success":true,"data":)") + payload + "}"));
        EXPECT_EQ(test_support::runTask(repo->fetchPayments(QStringLiteral("L1"))).size(), 1u) << payload;
    }
    // An id is one segment: its slash cannot reach another route.
    test_support::runTask(repo->fetchPayments(QStringLiteral("a/../b")));
    EXPECT_EQ(backend->log().back().target, QByteArray("/api/v1/ccash/links/v2/a%2F..%2Fb/payments"));
    // Under an unknown key the payments read as an empty list and not as an error, unlike the
    // share below, where an array in place of the object is malformed.
    backend->on("GET", "/api/v1/ccash/links/v2/L1/payments", FakeReply::json(200, R"({"success":true,"data":{"rows":[{"netMinor":1}]}})"));
    EXPECT_TRUE(test_support::runTask(repo->fetchPayments(QStringLiteral("L1"))).empty());
    backend->on("GET", "/api/v1/ccash/links/v2/L1/share", FakeReply::json(200, R"({"success":true,"data":[1]})"));
    EXPECT_EQ(linksFailureOf([&] { test_support::runTask(repo->fetchShare(QStringLiteral("L1"))); }), "malformed");
    // Emptied so that the check after the loop covers just these ids. An empty id, "." and ".."
    // have to be refused before a request is built, since URL handling treats dot segments as path
    // steps even where no slash is present.
    backend->clearLog();
    for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral(".")})
        EXPECT_EQ(linksFailureOf([&] { test_support::runTask(repo->archiveLink(bad)); }), "unavailable");
    EXPECT_TRUE(backend->log().isEmpty());
    backend->on("POST", "/api/v1/ccash/links/v2", FakeReply::json(201, R"({"success":true,"data":{"linkId":"N1"}})"));
    // Absent options are left out of the body, not sent as null. Bodies are compared as bytes, so
    // the order of the keys matters as well.
    test_support::runTask(repo->createLink(NewLink{LinkType::open, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"linkType":"OPEN"})"));
    test_support::runTask(repo->createLink(NewLink{LinkType::singleUse, 125000, QStringLiteral("Fridge"), QStringLiteral("0100")}));
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"linkType":"SINGLE_USE","amountMinor":125000,"description":"Fridge","customerPhone":"0100"})"));
}

TEST_F(CcashLinksTest, CreatingALinkValidatesTheAmountThenSharesTheCreatedLink) {
    backend->on("POST", "/api/v1/ccash/links/v2",
                FakeReply::json(201, R"({"success":true,"data":{"linkId":"N1","status":"ACTIVE","shortUrl":"https://pay.corvel.app/l/N1"}})"));
    auto* page = new CcashLinksScreen(*c, &window);
    page->show();
    // Opened directly through the page's method, which returns the overlay, so the test can hold
    // on to this very sheet.
    ModalOverlay* overlay = page->openCreateSheet();
    auto* sheet = overlay->findChild<CcashCreateLinkSheet*>();
    auto* amount = cashpointFind<QLineEdit>(sheet, QStringLiteral("linkAmount"));
    // Three decimals, zero, Arabic-Indic digits, an empty field and a number past the 64-bit
    // range. All end in the same message, and the count after the loop shows that no request left.
    for (const char* bad : {"12.345", "0.00", "\u0665\u0660", "", "99999999999999999999"}) {
        amount->setText(QString::fromUtf8(bad));
        press(sheet, QStringLiteral("submitLink"));
        EXPECT_EQ(errorOf(sheet), QStringLiteral("Enter a description and a valid amount.")) << bad;
    }
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/links/v2"), 0);
    // The comma is a thousands separator and the single decimal means tenths: 1,250.5 becomes
    // 125050. The description is sent without its outer spaces, and the phone that was not filled
    // in is left out.
    amount->setText(QStringLiteral("1,250.5"));
    cashpointFind<QLineEdit>(sheet, QStringLiteral("linkDescription"))->setText(QStringLiteral("  Fridge  "));
    press(sheet, QStringLiteral("submitLink"));
    // The sheet stays open after success and keeps the created link, which the copy button then
    // uses.
    ASSERT_TRUE(spinUntil([&] { return sheet->created().has_value(); }));
    EXPECT_EQ(last("POST", QStringLiteral("/api/v1/ccash/links/v2"))->body, QByteArray(R"({"linkType":"SINGLE_USE","amountMinor":125050,"description":"Fridge"})"));
    ASSERT_TRUE(press(sheet, QStringLiteral("copyNewLink")));
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://pay.corvel.app/l/N1"));
    EXPECT_EQ(AppSnackHost::of(&window)->current()->message(), QStringLiteral("Link copied"));
    overlay->dismiss();

    // An open link sends its type alone; the typed amount stays behind its hidden field.
    overlay = page->openCreateSheet();
    // The sheet pointer has to be fetched again, because the second call builds a new overlay.
    sheet = overlay->findChild<CcashCreateLinkSheet*>();
    cashpointFind<QLineEdit>(sheet, QStringLiteral("linkAmount"))->setText(QStringLiteral("12"));
    // Switching the type after typing is the point here: the field disappears with "12" still in
    // it, and the body must not carry that amount.
    press(sheet, QStringLiteral("linkType_OPEN"));
    EXPECT_FALSE(cashpointFind(sheet, QStringLiteral("linkAmount")));
    press(sheet, QStringLiteral("submitLink"));
    ASSERT_TRUE(spinUntil([&] { return sheet->created().has_value(); }));
    EXPECT_EQ(last("POST", QStringLiteral("/api/v1/ccash/links/v2"))->body, QByteArray(R"({"linkType":"OPEN"})"));
    overlay->dismiss();
    delete page;
}

TEST_F(CcashLinksTest, AnUnreadableCreatedLinkOrWorkerClosesItsSheetInvitingNoSecondOne) {
    // Both replies say 201 but cannot be read: a numeric status fails as a wrong type, and the
    // worker's data is a string and not an object. The server may well have made the record, so a
    // sheet left open would invite a duplicate.
    backend->on("POST", "/api/v1/ccash/links/v2", FakeReply::json(201, R"({"success":true,"data":{"linkId":"N1","status":5}})"));
    backend->on("POST", "/api/v1/ccash/workers", FakeReply::json(201, R"({"success":true,"data":"made"})"));
    int listLoads = 0;
    // Counts how often the link list goes into loading, to show that it is fetched again although
    // the reply was unreadable.
    auto sub = c->listen<di::AsyncValue<std::vector<CcashLink>>>(ccashLinksV2Provider, [&](const auto*, const auto& v) {
        if (v.isLoading()) ++listLoads;
    });
    // The overlay may be deleted once it closes. QPointer then turns null, so the waits accept
    // either a null pointer or a hidden sheet.
    QPointer<ModalOverlay> overlay = ccash_ui::openSheet(&window, [this](ModalOverlay* s) -> QWidget* { return new CcashCreateLinkSheet(*c, s); });
    press(overlay, QStringLiteral("linkType_OPEN"));
    press(overlay, QStringLiteral("submitLink"));
    ASSERT_TRUE(spinUntil([&] { return !overlay || !overlay->isVisible(); }));
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/links/v2"), 1);
    EXPECT_GE(listLoads, 1);

    QPointer<ModalOverlay> workerSheet =
        ccash_ui::openSheet(&window, [this](ModalOverlay* s) -> QWidget* { return new CcashWorkerSheet(*c, std::nullopt, s); });
    // One letter between spaces falls short of the two-character minimum. The single POST counted
    // afterwards shows that this first try sent nothing.
    cashpointFind<QLineEdit>(workerSheet, QStringLiteral("workerName"))->setText(QStringLiteral(" a "));
    press(workerSheet, QStringLiteral("submitWorker"));
    EXPECT_EQ(errorOf(workerSheet), QStringLiteral("Enter a name of at least two characters."));
    cashpointFind<QLineEdit>(workerSheet, QStringLiteral("workerName"))->setText(QStringLiteral("Sameh"));
    press(workerSheet, QStringLiteral("submitWorker"));
    ASSERT_TRUE(spinUntil([&] { return !workerSheet || !workerSheet->isVisible(); }));
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/workers"), 1);
    // Permissions that were not ticked are sent as false, while the empty phone is left out
    // altogether.
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"displayName":"Sameh","permissions":{"record_ops":false,"open_shift":false,"close_shift":false}})"));
}

TEST_F(CcashLinksTest, ShareSendsTheServersTextOrCopiesTheLinkAndArchiveAsksFirst) {
    // The three links cover the three cases: A has a text to share, B has a blank text and a URL
    // to copy, and C is archived. Archiving A is set to fail, to see how the failure is reported.
    backend->on("GET", "/api/v1/ccash/links/v2",
                FakeReply::json(200, R"({"success":true,"data":{"links":[
                    {"linkId":"A","status":"ACTIVE","shortUrl":"https://pay.corvel.app/l/A"},
                    {"linkId":"B","status":"ACTIVE","shortUrl":"https://pay.corvel.app/l/B"},
                    {"linkId":"C","status":"ACTIVE","archivedAt":"2025-01-01"}]}})"));
    backend->on("GET", "/api/v1/ccash/links/v2/A/share", FakeReply::json(200, R"({"success":true,"data":{"whatsappText":"Pay me: https://pay.corvel.app/l/A"}})"));
    backend->on("GET", "/api/v1/ccash/links/v2/B/share", FakeReply::json(200, R"({"success":true,"data":{"whatsappText":"   "}})"));
    backend->on("POST", "/api/v1/ccash/links/v2/A/archive", FakeReply::json(500, R"({"success":false})"));
    auto* page = new CcashLinksScreen(*c, &window);
    page->resize(420, 900);
    page->show();
    ASSERT_TRUE(spinUntil([&] { return shows(page, QStringLiteral("shareLink_A")); }));
    // An archived link offers only its payments.
    EXPECT_FALSE(shows(page, QStringLiteral("shareLink_C")));
    EXPECT_FALSE(shows(page, QStringLiteral("archiveLink_C")));
    EXPECT_TRUE(shows(page, QStringLiteral("linkPayments_C")));
    press(page, QStringLiteral("shareLink_A"));
    ASSERT_TRUE(spinUntil([&] { return share->texts.size() == 1; }));
    EXPECT_EQ(share->texts.front(), QStringLiteral("Pay me: https://pay.corvel.app/l/A"));
    press(page, QStringLiteral("shareLink_B"));
    ASSERT_TRUE(spinUntil([&] { return clipboard->text() == QStringLiteral("https://pay.corvel.app/l/B"); }));
    press(page, QStringLiteral("archiveLink_A"));
    ASSERT_TRUE(spinUntil([&] { return cashpointFind(&window, QStringLiteral("confirmArchiveLink")) != nullptr; }));
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/links/v2/A/archive"), 0);
    // Looked for from the window, because the confirmation sits on an overlay above the page and
    // not inside it.
    press(&window, QStringLiteral("confirmArchiveLink"));
    // There may be no snack yet, so current() is tested before its message is read.
    ASSERT_TRUE(spinUntil([&] { return AppSnackHost::of(&window)->current() &&
                                       AppSnackHost::of(&window)->current()->message() == QStringLiteral("Could not save. Try again."); }));
    // Still one request after the failure: the archive is not repeated by itself.
    EXPECT_EQ(backend->count("POST", "/api/v1/ccash/links/v2/A/archive"), 1);
    // The tab chips fetch the list again for their tab.
    press(page, QStringLiteral("linkTab_expired"));
    // The page's first load already used this path, so last() is not null here even before the new
    // request arrives; the query tells the two apart.
    ASSERT_TRUE(spinUntil([&] { return last("GET", QStringLiteral("/api/v1/ccash/links/v2"))->query.startsWith("tab=expired"); }));
    c->read(linkTabProvider.notifier)->select(LinkTab::all);
    delete page;
}

TEST_F(CcashLinksTest, WorkerCardsShowPermissionsTheDisabledTagAndTheLogCap) {
    QByteArray actions = R"({"success":true,"data":{"actions":[)";
    // Fifty entries, more than the screen will list; the comma is added from the second on to keep
    // the array valid.
    for (int i = 0; i < 50; ++i) actions += QByteArray(i ? "," : "") + R"({"actionType":"RECORD_OP","at":"2025-05-01T10:00:00Z"})";
    actions += "]}}";
    backend->on("GET", "/api/v1/ccash/workers/actions", FakeReply::json(200, actions));
    // Worker status is matched in lower case, unlike a link's. "ACTIVE" therefore reads as not
    // active, so Sameh gets the tag and an Enable button, and Hoda, who is "active", gets Disable.
    backend->on("GET", "/api/v1/ccash/workers",
                FakeReply::json(200, R"({"success":true,"data":{"workers":[
                    {"id":"w1","displayName":"Sameh","verifyCode":"482913","status":"ACTIVE","permissions":{"close_shift":true}},
                    {"id":"w2","displayName":"Hoda","verifyCode":"111222","status":"active","permissions":{}}]}})"));
    backend->on("PATCH", "/api/v1/ccash/workers/w1", FakeReply::json(200, R"({"success":true})"));
    auto* page = new CcashWorkersScreen(*c, &window);
    page->resize(420, 900);
    page->show();
    // Workers and their actions come from separate requests, so both have to be on screen before
    // the checks start.
    ASSERT_TRUE(spinUntil([&] { return shows(page, QStringLiteral("toggleWorker_w1")) && cashpointFind(page, QStringLiteral("workerActions")); }));
    EXPECT_EQ(painted(page, QStringLiteral("toggleWorker_w1")).second->label, QStringLiteral("Enable"));
    EXPECT_EQ(painted(page, QStringLiteral("toggleWorker_w2")).second->label, QStringLiteral("Disable"));
    // Only the disabled worker carries the tag, which screen readers hear with the name.
    const QAbstractItemModel* workers = painted(page, QStringLiteral("toggleWorker_w1")).first->model();
    // The accessible text joins its parts with a middle dot; the first two parts are the name and
    // the tag.
    EXPECT_EQ(workers->index(0, 0).data(Qt::AccessibleTextRole).toString().section(QStringLiteral(" · "), 0, 1), QStringLiteral("Sameh · Disabled"));
    EXPECT_FALSE(workers->index(1, 0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("Disabled")));
    press(page, QStringLiteral("copyCode_w1"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("482913"));
    // Each entry shows its time cut down to the date, so counting the labels that equal the date
    // counts the rows: 20 of the 50 sent.
    int dated = 0;
    for (QLabel* l : cashpointFind(page, QStringLiteral("workerActions"))->findChildren<QLabel*>()) dated += l->text() == QStringLiteral("2025-05-01");
    EXPECT_EQ(dated, 20);
    press(page, QStringLiteral("toggleWorker_w1"));
    ASSERT_TRUE(spinUntil([&] { return backend->count("PATCH", "/api/v1/ccash/workers/w1") == 1; }));
    // The toggle sends the opposite of the current state, and w1 counts as disabled. The body
    // holds the status and nothing else.
    EXPECT_EQ(last("PATCH", QStringLiteral("/api/v1/ccash/workers/w1"))->body, QByteArray(R"({"status":"active"})"));
    CcashWorker w;
    w.permissions = {{QStringLiteral("close_shift"), true}};
    EXPECT_EQ(workerPermsLine(w), QStringLiteral("Close a shift"));
    // With no permission granted there is no line at all, not an empty one.
    EXPECT_EQ(workerPermsLine(CcashWorker()), std::nullopt);
    // Known actions read as words; one this build does not know is shown as sent.
    EXPECT_EQ(workerActionLine(CcashWorkerAction{QStringLiteral("OPEN_SHIFT"), QString(), std::nullopt}),
              QStringLiteral(" · ") + tr2(QStringLiteral("فتح وردية"), QStringLiteral("Opened a shift")));
    EXPECT_EQ(workerActionLine(CcashWorkerAction{QStringLiteral("NEW_THING"), QString(), std::nullopt}), QStringLiteral(" · NEW_THING"));
    // Enter on a worker's card opens that worker to edit.
    PaintedCardList* team = painted(page, QStringLiteral("editWorker_w2")).first;
    team->setFocus();
    // Row 1 is the second worker, so opening the wrong card would show Sameh's name in the wait
    // below.
    team->setCurrentIndex(team->model()->index(1, 0));
    QTest::keyClick(team, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] {
        auto* name = cashpointFind<QLineEdit>(&window, QStringLiteral("workerName"));
        return name && name->text() == QStringLiteral("Hoda");
    }));
    // Closed so that one worker sheet is open at a time and the next lookups meet the right
    // fields.
    ModalOverlay::topmostOver(&window)->dismiss();
    // Editing with an emptied phone sends no phone and never the status.
    ModalOverlay* sheet = page->showWorkerSheet(CcashWorker{QStringLiteral("w2"), QStringLiteral("Hoda"), QStringLiteral("111222"), QStringLiteral("active"),
                                                            {{QStringLiteral("record_ops"), true}}, QStringLiteral("0100")});
    cashpointFind<QLineEdit>(sheet, QStringLiteral("workerPhone"))->setText(QStringLiteral("  "));
    backend->on("PATCH", "/api/v1/ccash/workers/w2", FakeReply::json(200, R"({"success":true})"));
    press(sheet, QStringLiteral("submitWorker"));
    ASSERT_TRUE(spinUntil([&] { return backend->count("PATCH", "/api/v1/ccash/workers/w2") == 1; }));
    // The worker came with only record_ops in the map; the sheet still sends all three
    // permissions, the missing ones as false.
    EXPECT_EQ(last("PATCH", QStringLiteral("/api/v1/ccash/workers/w2"))->body,
              QByteArray(R"({"displayName":"Hoda","permissions":{"record_ops":true,"open_shift":false,"close_shift":false}})"));
    delete page;
}

}  // namespace
