/*
 * Drives the promotion sheet, the Pro sheet, the campaign list and the studio screen as live Qt
 * widgets, and checks the plain functions that turn amounts, statuses and clips into text. The
 * fixture's promotion and Pro repositories speak HTTP to a fake backend, and a shared prompt
 * stands in for the payment authorization and can be told to cancel. A flow test sets the replies
 * first, starts a screen task, answers its overlay if one opens, runs the task to its end, then
 * reads the snack text, the widgets and the request log. Amounts are in minor units, so 5000 is
 * shown as 50. The language is set through a static call, so each test that picks English puts
 * Arabic back.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/money/money_write.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/live/presentation/promote_rules.h"
#include "app/features/reels/live/presentation/promote_sheet.h"
#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/features/reels/live/presentation/studio_row_list.h"
#include "app/features/reels/live/presentation/zenvar_studio_screen.h"
#include "support/run_task.h"
#include "tests/features/reels/live_test_support.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Several passes let events posted by earlier events run too. processEvents does not wait, so
// anything that becomes due later needs spinUntil instead.
void liveSettle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

// Gives an empty string when no bar is up, so a comparison with an expected message fails normally
// instead of reading through a null pointer.
QString liveSnack(QWidget* page) {
    AppSnackBar* bar = AppSnackHost::of(page)->current();
    return bar ? bar->message() : QString();
}

// Answers the open confirmation of `page` by its confirm key.
bool liveConfirm(QWidget* page, const QString& key) {
    // The overlay is opened by a task that is already under way and may need the event loop before
    // it appears, so it is waited for rather than looked up at once.
    if (!spinUntil([&] { return ModalOverlay::topmostOver(page) != nullptr; }, 2000)) return false;
    auto* yes = ModalOverlay::topmostOver(page)->findChild<QWidget*>(key);
    if (!yes) return false;
    // The button is known only as a QWidget, so its signal is raised by name through the
    // meta-object. True means the button was found and signalled; what the task then did is for
    // the caller to check.
    QMetaObject::invokeMethod(yes, "clicked");
    return true;
}

// The default GET replies are enough for a promotion sheet to load. A test that needs another
// answer registers it before it builds the widget, because loading begins without further
// prompting.
class LiveMoneyScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any widget is made, since the tests compare whole English sentences.
        RuntimeLocalizations::use(QStringLiteral("en"));
        backend = test_support::startFakeBackend();
        prompt = std::make_shared<LivePrompt>();
        auto client = livePromptedClient(backend->baseUrl(), prompt);
        // Under this quote the minimum of 5000 buys 5000 / 2500 * 1000 = 2000 views, or 5000 / 50
        // = 100 presses. The sheet tests below rely on those figures.
        backend->on("GET", "/api/v1/reels/promote/quote",
                    FakeReply::json(200, R"({"data":{"viewPricePer1000Minor":2500,"clickPriceMinor":50,"minBudgetMinor":5000}})"));
        backend->on("GET", "/api/v1/reels/places", FakeReply::json(200, R"({"data":{"places":[]}})"));
        backend->on("GET", "/api/v1/reels/promotions/mine", FakeReply::json(200, R"({"data":{"campaigns":[]}})"));
        // The promotion and Pro repositories are the HTTP ones, so their requests land in the
        // backend's log, and they share one client and therefore one prompt. The third repository
        // is a mock and leaves no trace there.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            promotionRepositoryProvider.overrideWithValue(std::shared_ptr<PromotionRepository>(std::make_shared<HttpPromotionRepository>(client))),
            zenvarProRepositoryProvider.overrideWithValue(std::shared_ptr<ZenvarProRepository>(std::make_shared<HttpZenvarProRepository>(client))),
            zenvarRepositoryProvider.overrideWithValue(std::shared_ptr<ZenvarRepository>(std::make_shared<MockZenvarRepository>())),
        });
        // Parent of the sheets and the place where snacks and overlays are looked up. It is shown
        // because a child's isVisible() is false while its parent is hidden.
        page = std::make_unique<QWidget>();
        page->resize(420, 760);
        page->show();
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Returns only once the quote is in, because the budget field, the reach and the button text
    // depend on it. The page owns the sheet. The check is EXPECT since ASSERT cannot be used in a
    // function that returns a value.
    PromoteSheet* openSheet() {
        auto* sheet = new PromoteSheet(*container, QStringLiteral("r1"), nullptr, page.get());
        sheet->show();
        EXPECT_TRUE(spinUntil([&] { return sheet->quoteLoaded(); }));
        return sheet;
    }
    // Members are destroyed from last to first: the page and its sheets go before the container
    // they were given, and the backend goes last.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<LivePrompt> prompt;
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> page;
};

}  // namespace

TEST(LivePromoteRules, MoneyBudgetAndReach) {
    // Whole amounts lose their decimals and others keep both digits: 5000 gives 50, but 5050 gives
    // 50.50 and not 50.5.
    for (auto [minor, text] : {std::pair{5000, "50"}, {5050, "50.50"}, {1999, "19.99"}, {250, "2.50"}, {0, "0"}})
        EXPECT_EQ(promote_rules::promoteMoney(minor), QString::fromLatin1(text)) << minor;
    struct Case {
        const char16_t* typed;
        std::optional<qint64> minor;
    };
    // Surrounding spaces, a bare leading point and the Arabic decimal separator U+066B are
    // accepted. Zero, signs, grouping commas, exponents and Arabic-Indic digits are refused. A
    // third decimal is refused too rather than rounded, so 1.005 yields no amount at all.
    const Case budgets[] = {{u"50", 5000},       {u"50\u066B5", 5050}, {u" 20.5 ", 2050},   {u"49.99", 4999},    {u".5", 50},
                            {u"", std::nullopt}, {u"0", std::nullopt}, {u"-5", std::nullopt}, {u"abc", std::nullopt}, {u"1,000", std::nullopt},
                            {u"\u0665\u0660", std::nullopt}, {u"1e3", std::nullopt}, {u"1.005", std::nullopt}, {u"0.00", std::nullopt}, {u"+5", std::nullopt}};
    for (const Case& c : budgets) EXPECT_EQ(promote_rules::budgetMinor(QString::fromUtf16(c.typed)), c.minor) << QString::fromUtf16(c.typed).toStdString();
    const PromoteQuote q{2500, 50, 5000};
    // By view the price covers a thousand views: 5000 * 1000 / 2500 = 2000. By click it covers
    // one: 5000 / 50 = 100.
    EXPECT_EQ(promote_rules::reach(q, 5000, false), 2000);
    EXPECT_EQ(promote_rules::reach(q, 5000, true), 100);
    // A price of 0 would mean dividing by zero, so there is no reach instead of a number.
    EXPECT_FALSE(promote_rules::reach({2500, 0, 5000}, 5000, true));
    KnightCampaign c;
    // An empty budget counts as nothing spent. Overspending is capped: 12000 of 10000 would be
    // 1200 permille, yet 1000 is returned, so a progress bar cannot overrun.
    c.budgetMinor = 0;
    EXPECT_EQ(promote_rules::spentPermille(c), 0);
    c.budgetMinor = 10000;
    c.spentMinor = 12000;
    EXPECT_EQ(promote_rules::spentPermille(c), 1000);
}

TEST_F(LiveMoneyScreensTest, SheetOpensAtTheMinimumAndFollowsTheBudget) {
    PromoteSheet* sheet = openSheet();
    // Nobody has typed yet; the field was filled from the quote's minimum of 5000.
    EXPECT_EQ(sheet->budgetField()->text(), QStringLiteral("50"));
    EXPECT_EQ(sheet->reachLabel()->text(), QStringLiteral("Reaches about 2000 views"));
    // U+2066 and U+2069 are the Unicode marks that isolate a left-to-right run. They are part of
    // the text, so a comparison without them fails.
    EXPECT_EQ(sheet->startButton()->text(), QStringLiteral("Pay EGP \u206650\u2069 and start"));
    sheet->setByClick(true);
    EXPECT_EQ(sheet->reachLabel()->text(), QStringLiteral("Covers about 100 presses"));
    // The comma makes the text unreadable as a budget. With no amount to name, the button drops
    // the price and is disabled, and the reach line is hidden instead of keeping its last figure.
    sheet->setBudgetText(QStringLiteral("1,000"));
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    EXPECT_EQ(sheet->startButton()->text(), QStringLiteral("Start promoting"));
    EXPECT_TRUE(sheet->reachLabel()->isHidden());
    // 49.99 reads as 4999, one minor unit under the minimum. start() is called directly and must
    // turn it down by itself: the message appears and no POST is counted.
    sheet->setBudgetText(QStringLiteral("49.99"));
    runTask(sheet->start());
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("The lowest budget is EGP \u206650\u2069."));
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/mine/r1/promote"), 0);
}

TEST_F(LiveMoneyScreensTest, AFailedQuoteSaysSo) {
    backend->on("GET", "/api/v1/reels/promote/quote", FakeReply::json(500, "{}"));
    // openSheet() is of no use here, as it expects a loaded quote. The sheet need not be shown
    // either, because findChild also finds hidden children.
    auto* sheet = new PromoteSheet(*container, QStringLiteral("r1"), nullptr, page.get());
    ASSERT_TRUE(spinUntil([&] { return sheet->findChild<QLabel*>(QStringLiteral("promoteQuoteFailed")) != nullptr; }));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("promoteQuoteFailed"))->text(), QStringLiteral("That didn't work right now. Try again."));
}

TEST_F(LiveMoneyScreensTest, RefusalsCancelAndTheKeyKeptForARetry) {
    PromoteSheet* sheet = openSheet();
    // The field holds 5000, which satisfies the quote the sheet loaded, so the request goes out.
    // The refusal then names a higher minimum, 7500, and the message must show that one and not
    // the loaded 5000.
    backend->queue("POST", "/api/v1/reels/mine/r1/promote",
                   FakeReply::json(400, R"({"error":{"code":"BUDGET_BELOW_MINIMUM","meta":{"minBudgetMinor":7500}}})"));
    runTask(sheet->start());
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("The lowest budget is EGP \u206675\u2069."));
    EXPECT_TRUE(sheet->startButton()->isEnabled());

    prompt->cancel = true;
    // A marker message replaces the refusal text still on show. If it is there afterwards, the
    // cancelled attempt displayed nothing.
    AppSnackHost::of(page.get())->show(QStringLiteral("-"));
    runTask(sheet->start());
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("-")) << "a cancelled prompt says nothing";
    // The one request is the refused attempt above; cancelling the prompt added none.
    EXPECT_EQ(backend->count("POST", "/api/v1/reels/mine/r1/promote"), 1);
    prompt->cancel = false;

    // A lost answer keeps the key: pressing again for the same budget repeats it.
    backend->queue("POST", "/api/v1/reels/mine/r1/promote", FakeReply::drop());
    runTask(sheet->start());
    const QByteArray lostKey = backend->log().last().header("Idempotency-Key").value_or("");
    // Without this check, two requests that both lacked the header would compare equal below and
    // the test would pass for nothing.
    EXPECT_FALSE(lostKey.isEmpty());
    backend->queue("POST", "/api/v1/reels/mine/r1/promote", FakeReply::json(200, R"({"success":true,"data":{"campaignId":"c1"}})"));
    runTask(sheet->start());
    EXPECT_EQ(backend->log().last().header("Idempotency-Key").value_or(""), lostKey);
    // One prompt for each attempt: refused, cancelled, lost and repeated. Keeping the key does not
    // spare the user a new authorization.
    EXPECT_EQ(prompt->asked.size(), 4);
}

TEST_F(LiveMoneyScreensTest, StopRefundsAndRows) {
    // The three campaigns cover a running one paid by view, a finished one paid by click, and a
    // pending one with a budget of 0 and no title. Fields left out must not stop a row from being
    // built.
    backend->on("GET", "/api/v1/reels/promotions/mine", FakeReply::json(200, R"({"data":{"campaigns":[
        {"id":"a","reelTitle":"Clip","status":"ACTIVE","budgetMinor":10000,"spentMinor":4250,"paidViews":1700},
        {"id":"b","status":"COMPLETED","pricing":"CLICK","budgetMinor":5000,"spentMinor":5000,"paidClicks":100},
        {"id":"c","status":"PENDING","budgetMinor":0}]}})"));
    auto* list = new MyCampaignsList(*container, page.get());
    list->show();
    ASSERT_TRUE(spinUntil([&] { return list->findChild<QWidget*>(QStringLiteral("campaign_a")) != nullptr; }));
    EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("campaignLine_a"))->text(), QStringLiteral("Running · EGP \u206642.50\u2069 of \u2066100\u2069 spent · 1700 views"));
    EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("campaignLine_b"))->text(), QStringLiteral("Budget spent · EGP \u206650\u2069 of \u206650\u2069 spent · 100 presses"));
    EXPECT_TRUE(list->findChild<QLabel*>(QStringLiteral("campaignLine_c"))->text().startsWith(QStringLiteral("Paused")));
    // Of these statuses only ACTIVE offers a stop button. PENDING is worded as paused but has
    // none.
    EXPECT_TRUE(list->findChild<QPushButton*>(QStringLiteral("campaignStop_a")));
    EXPECT_FALSE(list->findChild<QPushButton*>(QStringLiteral("campaignStop_b")));
    EXPECT_FALSE(list->findChild<QPushButton*>(QStringLiteral("campaignStop_c")));
    backend->on("POST", "/api/v1/reels/promotions/a/stop", FakeReply::json(200, R"({"success":true})"));
    // stop() runs as far as its confirmation when called, so the task is kept in a variable while
    // the dialog is answered. Running it to the end first would wait on a dialog nobody has
    // pressed.
    auto stopping = list->stop(QStringLiteral("a"));
    ASSERT_TRUE(liveConfirm(page.get(), QStringLiteral("promoteStopConfirm")));
    runTask(std::move(stopping));
    // The stop reply carries no refund amount, which is read as 0 and still reported.
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("Promotion stopped; EGP \u20660\u2069 returned to your wallet."));
}

TEST(LiveProRules, SaleChartAndHour) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // In order: not Pro, no end date, renewable, price 9900, period of 30 days.
    ZenvarProStatus s{false, std::nullopt, true, 9900, 30};
    EXPECT_EQ(pro_rules::statusLine(s), QStringLiteral("EGP \u206699\u2069 per 30 days"));
    EXPECT_EQ(pro_rules::buyLabel(s), QStringLiteral("Subscribe for EGP \u206699\u2069"));
    EXPECT_EQ(pro_rules::confirmText(s), QStringLiteral("EGP \u206699\u2069 will be taken from your wallet for 30 days of Zenvar Pro. Continue?"));
    s.isPro = true;
    EXPECT_EQ(pro_rules::buyLabel(s), QStringLiteral("Renew a month for EGP \u206699\u2069"));
    // An empty label means there is nothing to buy. It comes back for a Pro member who cannot
    // renew and, below, for a price of 0.
    s.canRenew = false;
    EXPECT_TRUE(pro_rules::buyLabel(s).isEmpty());
    s = {false, std::nullopt, true, 0, 30};
    EXPECT_TRUE(pro_rules::buyLabel(s).isEmpty()) << "a price of 0 is not for sale";
    EXPECT_EQ(promote_rules::promoteMoney(4950), QStringLiteral("49.50"));
    // Bars run from a floor of 2 to 68 for the busiest day. With a peak of 20, a day of 10 gets 2
    // + 66 * 10 / 20 = 35.
    EXPECT_EQ(pro_rules::barHeights({{0, 0}, {10, 0}, {20, 0}}), (std::vector<double>{2, 35, 68}));
    // When every day is 0 there is no peak to divide by, and each bar stays at the floor.
    EXPECT_EQ(pro_rules::barHeights({{0, 0}, {0, 0}, {0, 0}}), (std::vector<double>{2, 2, 2}));
    EXPECT_EQ(pro_rules::bestHourText(21), QStringLiteral("9:00 PM"));
    EXPECT_EQ(pro_rules::bestHourText(std::nullopt), QStringLiteral("Not clear yet"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(LiveProRules, ArabicPriceTextsKeepTheirCurrencyWord) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    ZenvarProStatus s{false, std::nullopt, true, 9950, 30};
    // Large amounts are not grouped: 123456789 becomes 1234567.89. The Pro texts and the promotion
    // button use different currency wording, so both are pinned.
    const std::pair<QString, const char*> texts[] = {
        {pro_rules::statusLine(s), "99.50 جنيه لكلّ 30 يومًا"},
        {pro_rules::buyLabel(s), "اشترك بـ 99.50 جنيه"},
        {pro_rules::confirmText(s), "سيُخصم 99.50 جنيه من محفظتك مقابل 30 يومًا من «Zenvar المحترف». هل تريد المتابعة؟"},
        {promote_rules::startLabel(5000), "ادفع 50 ج.م وابدأ"},
        {promote_rules::startLabel(123456789), "ادفع 1234567.89 ج.م وابدأ"},
    };
    // plain() takes out the direction marks, which keeps the expected strings readable. The marks
    // themselves are checked separately on the next line.
    for (const auto& [text, want] : texts) EXPECT_EQ(bidi::plain(text), QString::fromUtf8(want));
    EXPECT_TRUE(pro_rules::buyLabel(s).contains(bidi::ltr(QStringLiteral("99.50")))) << "the amount is one left-to-right run";
    s.isPro = true;
    EXPECT_EQ(bidi::plain(pro_rules::buyLabel(s)), QStringLiteral("جدّد شهرًا بـ 99.50 جنيه"));
}

TEST_F(LiveMoneyScreensTest, ProPurchaseRefusalsAndSilentCancel) {
    // Neither a period nor a renewal flag is sent, so the sheet has to offer the purchase on the
    // reader's defaults.
    backend->on("GET", "/api/v1/reels/pro", FakeReply::json(200, R"({"data":{"isPro":false,"priceMinor":9900}})"));
    auto* sheet = new ZenvarProSheet(*container, page.get());
    sheet->show();
    ASSERT_TRUE(spinUntil([&] { return sheet->findChild<QPushButton*>(QStringLiteral("zenvarProBuy")) != nullptr; }));
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("zenvarProInsightsArea")));
    // A code the app does not know must end in the general message, not in silence or a raw code.
    backend->queue("POST", "/api/v1/reels/pro/subscribe", FakeReply::json(409, R"({"error":{"code":"SOMETHING_UNHEARD_OF"}})"));
    auto buying = sheet->buy();
    ASSERT_TRUE(liveConfirm(page.get(), QStringLiteral("zenvarProConfirmBuy")));
    runTask(std::move(buying));
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("Couldn't do that right now, try again shortly"));
    prompt->cancel = true;
    AppSnackHost::of(page.get())->show(QStringLiteral("-"));
    // Two steps guard the payment: the dialog comes first and the authorization prompt after it.
    // The dialog must therefore be confirmed even here, where the prompt is the step that cancels.
    buying = sheet->buy();
    ASSERT_TRUE(liveConfirm(page.get(), QStringLiteral("zenvarProConfirmBuy")));
    runTask(std::move(buying));
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("-"));
    EXPECT_TRUE(sheet->findChild<QPushButton*>(QStringLiteral("zenvarProBuy"))->isEnabled());

    prompt->cancel = false;
    // All three replies have to be in place before buy(), because a successful purchase makes the
    // sheet read the status again and then the insights.
    backend->on("POST", "/api/v1/reels/pro/subscribe", FakeReply::json(200, R"({"success":true})"));
    backend->on("GET", "/api/v1/reels/pro", FakeReply::json(200, R"({"data":{"isPro":true,"activeUntil":"2026-03-01T10:00:00Z","canRenew":false,"priceMinor":9900}})"));
    backend->on("GET", "/api/v1/reels/pro/insights", FakeReply::json(200, R"({"data":{"days":[{"views":3}],"bestHour":21}})"));
    buying = sheet->buy();
    ASSERT_TRUE(liveConfirm(page.get(), QStringLiteral("zenvarProConfirmBuy")));
    runTask(std::move(buying));
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("You are Pro now. Your badge is showing"));
    ASSERT_TRUE(spinUntil([&] { return sheet->findChild<QWidget*>(QStringLiteral("zenvarProInsights")) != nullptr; }));
    // Gone because the new status says canRenew is false, not merely because the user is now Pro.
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("zenvarProBuy")));
    // Only the start is compared; the rest holds a date, whose wording can depend on the machine's
    // time zone.
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("zenvarProUntil"))->text().startsWith(QStringLiteral("You are Pro until")));
}

TEST(LiveStudioRules, MenusSubtitlesAndAnswers) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MyUserReel r;
    r.id = QStringLiteral("r");
    EXPECT_EQ(studio_rules::menuValues(r), (QStringList{"overlay", "series", "promote", "link"}));
    r.madeFromProduct = true;
    EXPECT_EQ(studio_rules::menuValues(r).size(), 4) << "made from a product alone adds nothing";
    // A linked product adds "unlink". "remake" needs the link as well as madeFromProduct, which
    // alone added nothing above.
    r.ctaType = QStringLiteral("DEAL_TEMPLATE");
    r.ctaTargetId = QStringLiteral("p");
    EXPECT_EQ(studio_rules::menuValues(r), (QStringList{"overlay", "series", "promote", "link", "unlink", "remake"}));
    r.madeFromProduct = false;
    // Entry 3 is "link". Its value stays the same once a product is linked, but its text changes.
    EXPECT_EQ(studio_rules::menuEntries(r)[3].text, QStringLiteral("Change the product"));
    r.viewCount = 1280;
    // The scheduled flag without a time is not enough: the subtitle falls back to the view count
    // until scheduledAt is filled in below.
    r.isScheduled = true;
    EXPECT_EQ(studio_rules::clipSubtitle(r), QStringLiteral("1,280 · Views")) << "grouped like every count";
    r.scheduledAt = QStringLiteral("2026-03-01T10:00:00Z");
    EXPECT_TRUE(studio_rules::clipSubtitle(r).startsWith(QStringLiteral("Will publish on")));
    // Text that is blank after trimming is a request to clear the overlay, not an overlay with
    // empty text.
    EXPECT_TRUE(studio_rules::overlayEdit(QStringLiteral("   "), QStringLiteral("TOP")).clearOverlay);
    EXPECT_EQ(studio_rules::overlayEdit(QStringLiteral(" Sale "), QStringLiteral("TOP")).overlayText, QStringLiteral("Sale"));
    // Length is measured after trimming: " a " leaves one character and is refused, " ab " leaves
    // two and passes.
    EXPECT_FALSE(studio_rules::seriesTitle(QStringLiteral(" a ")));
    EXPECT_EQ(studio_rules::seriesTitle(QStringLiteral(" ab ")), QStringLiteral("ab"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(LiveStudioScreen, MerchantFlagOverlayAndSeriesFlows) {
    // The test keeps its own pointers to the repository and the draft store, so it can read what
    // the screen wrote. The starting count of one series is asserted because later checks build on
    // it.
    auto repo = std::make_shared<MockCreatorStudioRepository>();
    ASSERT_EQ(repo->series.size(), 1u);
    auto drafts = std::make_shared<MemoryStudioDraftStore>();
    drafts->drafts.push_back({QStringLiteral("draft-9"), QStringLiteral("Eid teaser"), {}, QDateTime::currentDateTime(), false});
    di::ProviderContainer c({creatorStudioRepositoryProvider.overrideWithValue(std::shared_ptr<CreatorStudioRepository>(repo)),
                             studioDraftStoreProvider.overrideWithValue(std::shared_ptr<StudioDraftStore>(drafts))});
    // Declared after the container, so the page and the screens it owns are destroyed first.
    QWidget page;
    page.resize(420, 760);
    page.show();
    // The second argument is the only difference between the two screens, and it accounts for the
    // third action button.
    auto* plain = new ZenvarStudioScreen(c, false, &page);
    EXPECT_EQ(plain->actionButtonCount(), 2);
    auto* studio = new ZenvarStudioScreen(c, true, &page);
    studio->show();
    EXPECT_EQ(studio->actionButtonCount(), 3);
    ASSERT_TRUE(spinUntil([&] { return studio->clipList()->rowOf(QStringLiteral("reel_eg_001")) == 0; }));
    // Rows are reached through the list's model, and their object-style name sits in the user
    // role; hence rowOf() and press() by id instead of findChild.
    EXPECT_EQ(studio->clipList()->model()->index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("studioClip_reel_eg_001"));

    // The overlay dialog opens with the clip's current overlay; an untouched OK keeps it.
    auto editing = studio->editOverlay(QStringLiteral("reel_eg_001"));
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&page) != nullptr; }));
    auto* field = page.findChild<QLineEdit*>(QStringLiteral("studio_overlay_text"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("20% off today"));
    ASSERT_TRUE(page.findChild<QToolButton*>(QStringLiteral("studio_overlay_pos_TOP")));
    EXPECT_TRUE(page.findChild<QToolButton*>(QStringLiteral("studio_overlay_pos_TOP"))->isChecked());
    QMetaObject::invokeMethod(page.findChild<QPushButton*>(QStringLiteral("studio_overlay_save")), "click");
    runTask(std::move(editing));
    // Saving writes an edit even though nothing was changed, carrying both the text and the
    // position.
    ASSERT_EQ(repo->edits.size(), 1u);
    EXPECT_EQ(repo->edits[0].second.overlayText, QStringLiteral("20% off today"));
    EXPECT_EQ(repo->edits[0].second.overlayPos, QStringLiteral("TOP"));

    // A new series, then the clip moved into it.
    auto creating = studio->newSeries();
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&page) != nullptr; }));
    // An overlay being open does not prove it is the series dialog, so its title field is waited
    // for as well before typing.
    ASSERT_TRUE(spinUntil([&] { return page.findChild<QLineEdit*>(QStringLiteral("studio_series_title")) != nullptr; }));
    page.findChild<QLineEdit*>(QStringLiteral("studio_series_title"))->setText(QStringLiteral("Unboxings"));
    QMetaObject::invokeMethod(page.findChild<QPushButton*>(QStringLiteral("studio_series_save")), "click");
    runTask(std::move(creating));
    ASSERT_EQ(repo->series.size(), 2u);
    ASSERT_EQ(repo->series.front().title, QStringLiteral("Unboxings"));
    // The new series is at the front, and its id is made during creation. It is read back because
    // the pick button's name is built from it.
    const QString newId = repo->series.front().id;
    auto moving = studio->editSeries(QStringLiteral("reel_eg_001"));
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&page) != nullptr; }));
    auto* pick = page.findChild<QPushButton*>(QStringLiteral("studio_series_pick_") + newId);
    ASSERT_TRUE(pick);
    QMetaObject::invokeMethod(pick, "click");
    runTask(std::move(moving));
    EXPECT_EQ(repo->edits.back().second.seriesId, newId);

    // The rows' buttons: a clip's menu carries its entries, a draft's delete removes it.
    ASSERT_TRUE(studio->clipList()->press(QStringLiteral("reel_eg_001"), QStringLiteral("menu")));
    auto* menu = studio->findChild<QMenu*>(QStringLiteral("studioClipMenu_reel_eg_001"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("studioPromote_reel_eg_001")));
    // Closed by hand so that no popup stays open over the following steps.
    menu->close();
    ASSERT_TRUE(spinUntil([&] { return studio->draftList()->rowOf(QStringLiteral("draft-9")) == 0; }));
    EXPECT_FALSE(studio->draftList()->press(QStringLiteral("draft-9"), QStringLiteral("menu")));
    ASSERT_TRUE(studio->draftList()->press(QStringLiteral("draft-9"), QStringLiteral("delete")));
    // Deleting asks for no confirmation here. The empty-state widget is the sign that the list has
    // caught up with the store.
    ASSERT_TRUE(spinUntil([&] { return studio->findChild<QWidget*>(QStringLiteral("studioDraftsEmpty")) != nullptr; }));
    EXPECT_TRUE(drafts->drafts.empty());
    EXPECT_FALSE(studio->draftList()->isVisible());
    // Lets queued work finish while the page, the container and the stores are still alive.
    liveSettle();
}

TEST_F(LiveMoneyScreensTest, ASheetThatWaitedForAnotherSheetsPromotionShowsItStartedAndPaysNoMore) {
    const QString path = QStringLiteral("/api/v1/reels/mine/r1/promote");
    auto gate = std::make_shared<FakeReplyGate>();
    // The answer is held back until the gate opens, which keeps the first payment in flight while
    // the second sheet is pressed.
    backend->on("POST", path, FakeReply::json(200, R"({"success":true,"data":{"campaignId":"c1"}})").heldBy(gate));
    PromoteSheet* first = openSheet();
    PromoteSheet* second = openSheet();
    // startTask hands control back while the task is pending. runTask would block here, as the
    // gate is opened further down.
    auto paying = test_support::startTask(first->start());
    // Fixes the order: the first sheet's request has arrived before the second one starts, so the
    // second is surely the one that waits.
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", path) == 1; }));
    auto waiting = test_support::startTask(second->start());
    EXPECT_TRUE(second->busy());
    EXPECT_FALSE(second->startButton()->isEnabled());
    gate->open();
    ASSERT_TRUE(spinUntil([&] { return paying->done && waiting->done; }, 5000));
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("Promotion started. Follow it in «My promotions»."));
    // The sheet that waited shows the end it was told, and its next press is no new payment.
    EXPECT_FALSE(second->startButton()->isEnabled());
    // Calling start() goes around the disabled button and shows that the method itself also
    // declines to pay again.
    runTask(second->start());
    EXPECT_EQ(backend->count("POST", path), 1);
}

TEST_F(LiveMoneyScreensTest, ALostPromotionIsCheckedAgainUnderItsKeptKey) {
    const QString path = QStringLiteral("/api/v1/reels/mine/r1/promote");
    PromoteSheet* sheet = openSheet();
    // The queued reply is used up by the first POST; the standing one answers the repeat.
    backend->queue("POST", path, FakeReply::drop());
    backend->on("POST", path, FakeReply::json(200, R"({"success":true,"data":{"campaignId":"c1"}})"));
    runTask(sheet->start());
    // Told inside the sheet, never in the window's message bar.
    EXPECT_NE(liveSnack(page.get()), moneyOutcomeUnknownText());
    auto* words = sheet->findChild<AppText*>(QStringLiteral("lostAnswerWords"));
    ASSERT_TRUE(words && words->isVisible());
    EXPECT_EQ(words->text(), moneyOutcomeUnknownText());
    auto* again = sheet->findChild<QPushButton*>(QStringLiteral("moneyCheckAgain"));
    ASSERT_TRUE(again && again->isVisible());
    EXPECT_EQ(again->text(), moneyCheckAgainText());
    // The budget typed since is not what is checked again: the lost promotion is.
    sheet->setBudgetText(QStringLiteral("90"));
    again->click();
    // The request is counted before its answer has been handled, so the sheet must also have
    // stopped being busy.
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", path) == 2 && !sheet->busy(); }, 5000));
    EXPECT_EQ(liveSnack(page.get()), QStringLiteral("Promotion started. Follow it in «My promotions»."));
    const auto& log = backend->log();
    QList<QByteArray> keys;
    // The log also holds the GETs made while the sheet loaded, so only the POSTs are compared.
    for (const FakeRequest& r : log)
        if (r.method == "POST") keys << r.header("Idempotency-Key").value_or("");
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(json::parse(log.last().body).value["budgetMinor"].toInt64(), 5000);
    EXPECT_EQ(prompt->asked.size(), 2) << "a new authorization for the repeat";
}
