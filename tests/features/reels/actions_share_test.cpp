/*
 * Follows a share from the creator's offer to the text that goes out. The first test covers the
 * commission sums, their wording and the reading of an offer from JSON. The flow tests run
 * reelShareText with a creator, a clock and a sheet that the test controls, and count which of the
 * steps were reached. The result is the given text, the text with a personal link, or nothing when
 * the sheet is dismissed. The last test checks the creator calls against a fake HTTP backend.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QCoro/QCoroTimer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/reels/actions/reel_share_earn.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Money is in minor units, 100 to the pound, and the rate in basis points, so 250 is 2.5%.
ReelShareOffer offer(const char* mode, std::optional<qint64> fixed, std::optional<qint64> bps, std::optional<qint64> price) {
    ReelShareOffer o;
    o.commissionMode = QString::fromLatin1(mode);
    o.fixedMinor = fixed;
    o.pctBps = bps;
    o.priceMinor = price;
    return o;
}

// The offer answers when the test says so (or never).
struct SlowCreator : feed::MockCreatorRepository {
    // Left empty, the answer means that the reel has no offer.
    std::optional<ReelShareOffer> reply;
    bool answered = false;
    bool linkFails = false;
    int offers = 0, links = 0;
    QCoro::Task<std::optional<ReelShareOffer>> shareOffer(QString) override {
        // Counted before the wait, so this is the number of offers asked for, not answered.
        ++offers;
        while (!answered) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        co_return reply;
    }
    QCoro::Task<QString> shareLink(QString) override {
        // Counted before the throw, so a failed link request is included.
        ++links;
        if (linkFails) throw feed::CreatorException(QStringLiteral("UNKNOWN"));
        co_return QStringLiteral("https://corvel.example/r/mine");
    }
};

struct FlowRig {
    std::shared_ptr<SlowCreator> creator = std::make_shared<SlowCreator>();
    std::shared_ptr<FakeReelTimers> timers = std::make_shared<FakeReelTimers>();
    // Three answers: true shares with the personal link, false shares the plain text, and empty
    // means the sheet was dismissed.
    std::optional<bool> sheetAnswer;
    int sheets = 0;
    ReelShareFlowServices services() {
        ReelShareFlowServices s;
        s.creator = creator;
        s.timers = timers;
        s.signedIn = true;
        // The callback captures the rig, which must therefore outlive a running flow.
        s.askShareEarn = [this](QWidget*, ReelShareOffer) -> QCoro::Task<std::optional<bool>> {
            ++sheets;
            co_return sheetAnswer;
        };
        return s;
    }
};

// The call to action is what makes the flow ask for an offer; without one the text is shared at
// once.
FeedReel ctaReel() {
    FeedReel r;
    r.id = QStringLiteral("r1");
    r.ctaType = ReelCta::dealTemplate;
    return r;
}

// A blank line stands before the public link. The text with a personal link has a single line
// break there, so the two are easy to tell apart.
const QString kText = QStringLiteral("Nice bag\n\nhttps://corvel.example/r/public");

}  // namespace

TEST(ReelShareOfferTest, CommissionArithmeticAndTerms) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // 129999 * 250 / 10000 is 3249.975, and the fraction is dropped, not rounded. With a fixed
    // part of 500 the next line gives 3749.
    EXPECT_EQ(offer("PCT", std::nullopt, 250, 129999).approxMinor(), std::optional<qint64>(3249));
    EXPECT_EQ(offer("FIXED_PCT", 500, 250, 129999).approxMinor(), std::optional<qint64>(3749));
    // A missing fixed part counts as zero here: 10000 * 250 / 10000 is 250.
    EXPECT_EQ(offer("FIXED_PCT", std::nullopt, 250, 10000).approxMinor(), std::optional<qint64>(250));
    // In this mode the rate is ignored even though one is given.
    EXPECT_EQ(offer("FIXED", 1550, 250, 10000).approxMinor(), std::optional<qint64>(1550));
    EXPECT_FALSE(offer("fixed", 1550, std::nullopt, std::nullopt).approxMinor());  // the mode is exact
    EXPECT_FALSE(offer("PCT", std::nullopt, 250, std::nullopt).approxMinor());
    // Past a double's exact range the piastres stay whole numbers.
    EXPECT_EQ(offer("PCT", std::nullopt, 10000, 9007199254740993).approxMinor(), std::optional<qint64>(9007199254740993));

    // Compared through bidi::plain so that the expected text needs no direction marks. The next
    // check takes the raw text and pins the isolates around the number.
    EXPECT_EQ(bidi::plain(shareEarnTerms(offer("PCT", std::nullopt, 250, 10000))), QStringLiteral("2.5% of the price (≈ EGP 2.50)"));
    EXPECT_EQ(shareEarnTerms(offer("FIXED", 1550, std::nullopt, 10000)), QStringLiteral("EGP \u206615.50\u2069"));
    // Without a price the terms still name the percentage but leave out the rough amount in
    // brackets.
    EXPECT_EQ(bidi::plain(shareEarnTerms(offer("FIXED_PCT", 1500, 1000, std::nullopt))), QStringLiteral("EGP 15 + 10% of the price"));
    EXPECT_EQ(shareEarnTerms(offer("FIXED", 0, 0, 100)), QString());
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // 1500 fixed plus 2.5% of 10000, which is 250, makes 1750 or 17.50.
    EXPECT_EQ(bidi::plain(shareEarnTerms(offer("FIXED_PCT", 1500, 250, 10000))), QStringLiteral("15 ج.م + 2.5٪ من الثمن (≈ 17.50 ج.م)"));
    RuntimeLocalizations::use(QStringLiteral("en"));

    const auto read = ReelShareOffer::fromJson(
        json::parse(R"({"commissionMode":"PCT","fixedMinor":"250","pctBps":"2.5","priceMinor":1200.9,"linkUrl":"https://l"})").value.toObject());
    // Whole numbers are also read from strings. "2.5" is not whole and counts as absent, while the
    // JSON number 1200.9 loses its fraction.
    EXPECT_EQ(read.fixedMinor, std::optional<qint64>(250));
    EXPECT_FALSE(read.pctBps);
    EXPECT_EQ(read.priceMinor, std::optional<qint64>(1200));
    EXPECT_EQ(read.linkUrl, std::optional<QString>(QStringLiteral("https://l")));
}

TEST(ReelShareFlowTest, NoCallToActionOrSignedOutSharesAtOnce) {
    FlowRig rig;
    QWidget button;
    FeedReel plain = ctaReel();
    plain.ctaType = ReelCta::none;
    EXPECT_EQ(runTask(reelShareText(&button, rig.services(), plain, kText, {})), std::optional<QString>(kText));
    auto signedOut = rig.services();
    signedOut.signedIn = false;
    EXPECT_EQ(runTask(reelShareText(&button, signedOut, ctaReel(), kText, {})), std::optional<QString>(kText));
    // Covers both shares above: neither one asked the creator for an offer.
    EXPECT_EQ(rig.creator->offers, 0);
}

TEST(ReelShareFlowTest, AnOfferSlowerThanThreeSecondsIsDropped) {
    FlowRig rig;
    QWidget button;
    std::vector<bool> busy;
    // The outer optional tells whether the flow has ended, the inner one what it returned; an
    // empty inner value would mean a dismissed sheet.
    std::optional<std::optional<QString>> out;
    std::function<void(bool)> looking = [&](bool b) { busy.push_back(b); };
    auto flow = [&]() -> QCoro::Task<> {
        auto t = reelShareText(&button, rig.services(), ctaReel(), kText, looking);
        out = co_await std::move(t);
    };
    auto running = flow();
    // The condition never holds, so this only runs the event loop for a while and gives a flow
    // that ends too early the chance to show it.
    spinUntil([] { return false; }, 30);
    EXPECT_FALSE(out);
    // Stops one millisecond short of the 3000 limit; the advance by 1 further down reaches it
    // exactly.
    rig.timers->advance(2999);
    spinUntil([] { return false; }, 30);
    EXPECT_FALSE(out);
    rig.timers->advance(1);
    ASSERT_TRUE(spinUntil([&] { return out.has_value(); }));
    EXPECT_EQ(*out, std::optional<QString>(kText));
    // The busy callback is told once when the wait begins and once when it ends, also when the
    // offer is dropped.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.sheets, 0);
    rig.creator->reply = offer("PCT", std::nullopt, 250, 100);
    rig.creator->answered = true;  // the late answer opens nothing
    spinUntil([] { return false; }, 30);
    EXPECT_EQ(rig.sheets, 0);
}

TEST(ReelShareFlowTest, SheetAnswersAndTheLinkFallback) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    const struct {
        const char* name;
        std::optional<bool> answer;
        std::optional<QString> offerLink;
        bool linkFails;
        // Empty means that nothing is shared at all, unlike the plain text that a "false" answer
        // gives.
        std::optional<QString> text;
        int links;
        bool snack;
    } cases[] = {
        {"offer's own link", true, QStringLiteral("https://corvel.example/r/ready"), false,
         QStringLiteral("Nice bag\nhttps://corvel.example/r/ready"), 0, false},
        {"asked link", true, std::nullopt, false, QStringLiteral("Nice bag\nhttps://corvel.example/r/mine"), 1, false},
        {"link fails", true, std::nullopt, true, kText, 1, true},
        {"plain", false, std::nullopt, false, kText, 0, false},
        {"dismissed", std::nullopt, std::nullopt, false, std::nullopt, 0, false},
    };
    for (const auto& c : cases) {
        FlowRig rig;
        rig.creator->reply = offer("PCT", std::nullopt, 250, 100);
        rig.creator->reply->linkUrl = c.offerLink;
        // The offer is ready before the flow starts, so no case has to move the clock.
        rig.creator->answered = true;
        rig.creator->linkFails = c.linkFails;
        rig.sheetAnswer = c.answer;
        QWidget window;
        window.show();
        const auto got = runTask(reelShareText(&window, rig.services(), ctaReel(), kText, {}));
        EXPECT_EQ(got, c.text) << c.name;
        EXPECT_EQ(rig.sheets, 1) << c.name;
        // The link is requested only if the sheet was accepted and the offer brought no link of
        // its own.
        EXPECT_EQ(rig.creator->links, c.links) << c.name;
        auto* bar = AppSnackHost::of(&window)->current();
        EXPECT_EQ(bar != nullptr, c.snack) << c.name;
        if (bar) { EXPECT_EQ(bar->message(), QStringLiteral("Couldn't make your link, so the clip was shared without it.")); }
    }
}

TEST(ReelShareFlowTest, CreatorCallsOnTheWire) {
    auto backend = test_support::startFakeBackend();
    feed::HttpCreatorRepository repo(buildPlainClient(apiClientOptions(backend->baseUrl())));
    backend->on("GET", "/api/v1/reels/r1/share-offer", FakeReply::json(200, R"({"data":{"offer":{"commissionMode":"FIXED","fixedMinor":900}}})"));
    EXPECT_EQ(runTask(repo.shareOffer(QStringLiteral("r1")))->approxMinor(), std::optional<qint64>(900));
    backend->on("GET", "/api/v1/reels/r1/share-offer", FakeReply::json(200, R"({"data":{"offer":null}})"));
    EXPECT_FALSE(runTask(repo.shareOffer(QStringLiteral("r1"))));
    // The reason comes from "meta"; the outer code "X" must not appear in the exception.
    backend->on("POST", "/api/v1/reels/r1/share-link", FakeReply::json(409, R"({"error":{"code":"X","meta":{"reason":"NOT_ELIGIBLE"}}})"));
    try {
        runTask(repo.shareLink(QStringLiteral("r1")));
        // Reached only if nothing was thrown. It records a failure without throwing, so the catch
        // below cannot swallow it.
        ADD_FAILURE();
    } catch (const feed::CreatorException& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("NOT_ELIGIBLE"));
        EXPECT_STREQ(e.what(), "CreatorException(NOT_ELIGIBLE)");
    }
    // A successful status without a link in the reply is a failure too.
    backend->on("POST", "/api/v1/reels/r1/share-link", FakeReply::json(200, R"({"data":{}})"));
    EXPECT_THROW(runTask(repo.shareLink(QStringLiteral("r1"))), feed::CreatorException);
}
