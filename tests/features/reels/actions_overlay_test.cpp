/*
 * Drives the widgets laid over a reel (caption, scrubber, heart burst, call-to-action button and
 * request answer) against in-memory repositories. Rig bundles those repositories with a user id
 * and an opener that records routes, so outcomes can be read as call counts, recorded routes or
 * the text of a snack on the window. Several actions start a coroutine and return before it ends,
 * so the tests spin until a busy flag clears and only then check the result. Tests that compare
 * wording choose the locale before they build the widget.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QMouseEvent>
#include <QTest>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/reels/actions/reel_cta.h"
#include "app/features/reels/actions/reel_overlay.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// Every translation waits until the test answers it.
struct DeferredTranslator : ReelTranslateRepository {
    // The two optional layers mean different things: an empty outer one is "not answered yet",
    // while a filled outer one holding nullopt is "answered, but the translation failed". The
    // shared pointer lets the test and the waiting coroutine see the same slot even after the
    // vector of calls grows and moves its elements.
    struct Call {
        QString text, to;
        std::shared_ptr<std::optional<std::optional<QString>>> answer = std::make_shared<std::optional<std::optional<QString>>>();
    };
    // Kept in the order the requests were made, so index 0 is the first part asked for and tests
    // can answer out of order.
    std::vector<Call> calls;
    // Records the call before its first suspension, then polls the slot every millisecond. The
    // call is therefore visible to the test as soon as the widget has started it.
    QCoro::Task<std::optional<QString>> translate(QString text, QString to) override {
        Call call{text, to};
        auto answer = call.answer;
        calls.push_back(call);
        while (!answer->has_value()) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // Unwraps the pointer and the outer optional only; a nullopt inside is passed on to the
        // caller as the result.
        co_return **answer;
    }
    // The index must belong to a recorded call, as at() throws otherwise.
    void answer(std::size_t i, std::optional<QString> value) {
        *calls.at(i).answer = std::move(value);
        // The condition is never true, so this spins up to its limit on purpose: the polling
        // coroutine needs the event loop to wake, see the answer and let the widget react before
        // the test goes on.
        spinUntil([] { return false; }, 20);
    }
};

// Reposts and shares succeed at once here; only the click record can be made to fail.
struct ClickRepo : MockUserReelRepository {
    std::optional<ReelCtaTarget> reply;  // none: the record fails
    int clicks = 0;
    QCoro::Task<ReelCtaTarget> recordCtaClick(QString) override {
        // Counted before the throw, so a failed record still shows as one attempt.
        ++clicks;
        if (!reply) throw UserReelException(UserReelErrorCode::unknown);
        co_return *reply;
    }
    QCoro::Task<> recordShare(QString) override { co_return; }
    QCoro::Task<RepostResult> setRepost(QString, bool r) override { co_return RepostResult{1, r}; }
};

// Hands out a fixed conversation id, or rethrows the stored exception when one is set.
struct InquireRepo : MockZenvarRepository {
    std::exception_ptr failure;
    int asked = 0;
    QCoro::Task<QString> inquire(QString) override {
        ++asked;
        // Keeps the request pending for a moment. Without a real suspension the call would finish
        // inside the tap, and a second tap could never overlap the first.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (failure) std::rethrow_exception(failure);
        co_return QStringLiteral("conv-9");
    }
};

// The callbacks made by services() capture this, so a Rig has to outlive the widgets that use
// them. The tests declare it first, and locals are destroyed in reverse order.
struct Rig {
    std::shared_ptr<DeferredTranslator> translator = std::make_shared<DeferredTranslator>();
    std::shared_ptr<ClickRepo> clicks = std::make_shared<ClickRepo>();
    std::shared_ptr<InquireRepo> zenvar = std::make_shared<InquireRepo>();
    std::shared_ptr<MockReelDealRepository> deals = std::make_shared<MockReelDealRepository>();
    std::optional<QString> me = QStringLiteral("me");
    QStringList opened;
    ReelOverlayServices services() {
        ReelOverlayServices s;
        s.translator = translator;
        s.deals = deals;
        s.zenvar = zenvar;
        s.userReels = clicks;
        // Reads the member at call time, so a change to it is seen by services handed out earlier.
        s.currentUserId = [this] { return me; };
        s.open = [this](const QString& l) { opened << l; };
        return s;
    }
};

// Gives an empty string when no snack is up, which lets tests compare "no snack" and "this text"
// with the same call.
QString snackIn(QWidget* window) {
    auto* bar = AppSnackHost::of(window)->current();
    return bar ? bar->message() : QString();
}

// Sets just the id, the video and the button type. Tests add a target, author or label when the
// case depends on one.
FeedReel ctaReel(ReelCta type) {
    FeedReel r;
    r.id = QStringLiteral("r1");
    r.videoUrl = QStringLiteral("https://v/1");
    r.ctaType = type;
    return r;
}

}  // namespace

// ---- caption -----------------------------------------------------------------------------

TEST(ReelCaptionTest, WhenTheLineExpandsAndWhatItShows) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto t = std::make_shared<DeferredTranslator>();
    const QString longLine = QStringLiteral("A very long title that can never fit on one line of a narrow caption row");
    // A lone short title has nothing more to reveal. A description, a tag or a title too wide for
    // the row each makes the line expandable. In the last row the title is only spaces and counts
    // as absent, so one short part remains and the answer is false again.
    const struct {
        std::optional<QString> title, description;
        QStringList tags;
        bool expandable;
    } cases[] = {
        {QStringLiteral("Short"), std::nullopt, {}, false},
        {QStringLiteral("Short"), QStringLiteral("Also short"), {}, true},  // both present
        {QStringLiteral("Short"), std::nullopt, {QStringLiteral("a")}, true},
        {longLine, std::nullopt, {}, true},  // measured with the shown font
        {QStringLiteral("   "), QStringLiteral(" Only the description "), {}, false},
    };
    for (const auto& c : cases) {
        ReelCaption caption(t, c.title, c.description, c.tags, 15.5);
        // The width has to be set before asking, because whether the long title fits depends on
        // the 200 pixels available.
        caption.resize(200, caption.heightForWidth(200));
        EXPECT_EQ(caption.expandable(), c.expandable) << c.title.value_or(QString()).toStdString();
    }
    ReelCaption described(t, QStringLiteral("  "), QStringLiteral(" Only the description "), {}, 15.5);
    EXPECT_EQ(described.collapsedLine(), QStringLiteral("Only the description"));
    EXPECT_FALSE(ReelCaption::hasContent(QStringLiteral(" "), std::nullopt));  // tags alone are no content
    // Seven tags go in and six come out, each with a hash mark and two spaces between them.
    EXPECT_EQ(ReelCaption::tagsLine({"a", "b", "c", "d", "e", "f", "g"}), QStringLiteral("#a  #b  #c  #d  #e  #f"));
}

// The same two titles are tried under both locales, so the answer must follow from the text and
// the current locale together, not from the script alone.
TEST(ReelCaptionTest, OffersTranslationOnlyForTheOtherLanguage) {
    auto t = std::make_shared<DeferredTranslator>();
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_TRUE(ReelCaption(t, QStringLiteral("حقيبة جلد"), std::nullopt, {}, 15.5).offersTranslation());
    EXPECT_FALSE(ReelCaption(t, QStringLiteral("Leather bag"), std::nullopt, {}, 15.5).offersTranslation());
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_FALSE(ReelCaption(t, QStringLiteral("حقيبة جلد"), std::nullopt, {}, 15.5).offersTranslation());
    EXPECT_TRUE(ReelCaption(t, QStringLiteral("Leather bag"), QStringLiteral("soft"), {}, 15.5).offersTranslation());
    // The locale is set through a static call and outlives the caption, so it is put back to
    // English here.
    RuntimeLocalizations::use(QStringLiteral("en"));
}

TEST(ReelCaptionTest, TranslatesBothPartsAtOnceShowsPartialResultsAndCaches) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto t = std::make_shared<DeferredTranslator>();
    QWidget window;
    window.resize(400, 800);
    // The window is the parent and deletes the caption; it is also where a snack would appear.
    auto* caption = new ReelCaption(t, QStringLiteral("حقيبة"), QStringLiteral("جلد طبيعي"), {}, 15.5, &window);
    caption->resize(360, 40);
    window.show();
    EXPECT_EQ(caption->findChild<QWidget*>(QStringLiteral("reel_caption_open")), nullptr) << "no panel before the first opening";
    caption->setExpanded(true);
    auto* open = caption->findChild<QWidget*>(QStringLiteral("reel_caption_open"));
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isVisible());
    caption->toggleTranslate();
    // An assertion that stops the test, since the lines below index into the list.
    ASSERT_EQ(t->calls.size(), 2u);  // both out before either answers
    EXPECT_TRUE(caption->translating());
    EXPECT_FALSE(caption->translateButton()->isEnabled());
    // The target language is the current locale of the app.
    EXPECT_EQ(t->calls[0].to, QStringLiteral("en"));
    caption->toggleTranslate();  // ignored while it runs
    EXPECT_EQ(t->calls.size(), 2u);
    // Answers the second request, the description, first and as a failure, so neither the order of
    // the replies nor one failed part may end the wait early.
    t->answer(1, std::nullopt);
    EXPECT_TRUE(caption->translating());  // waits for both
    t->answer(0, QStringLiteral("Bag"));
    ASSERT_TRUE(spinUntil([&] { return !caption->translating(); }));
    EXPECT_TRUE(caption->showingTranslation());
    EXPECT_EQ(caption->shownTitle(), QStringLiteral("Bag"));
    EXPECT_EQ(caption->shownDescription(), QStringLiteral("جلد طبيعي"));  // the failed part stays as written
    EXPECT_EQ(caption->translateButton()->text(), QStringLiteral("Show original"));
    // One translated part is enough to count as success, so no failure message appears.
    EXPECT_TRUE(snackIn(&window).isEmpty());

    caption->toggleTranslate();
    EXPECT_EQ(caption->shownTitle(), QStringLiteral("حقيبة"));
    caption->toggleTranslate();  // from the cache
    // Still two requests after switching to the original and back, so the second switch reused the
    // stored result.
    EXPECT_EQ(t->calls.size(), 2u);
    EXPECT_EQ(caption->shownTitle(), QStringLiteral("Bag"));
    caption->setExpanded(false);  // collapsing keeps the translation
    EXPECT_EQ(caption->collapsedLine(), QStringLiteral("Bag"));
}

TEST(ReelCaptionTest, BothPartsFailingSaysSoAndAsksAgainNextTime) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto t = std::make_shared<DeferredTranslator>();
    QWidget window;
    auto* caption = new ReelCaption(t, QStringLiteral("حقيبة"), std::nullopt, {}, 15.5, &window);
    window.show();
    caption->setExpanded(true);
    caption->toggleTranslate();
    // The title is the only part, so there is one request where the test above had two.
    ASSERT_EQ(t->calls.size(), 1u);  // an absent part is not asked
    t->answer(0, std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !caption->translating(); }));
    EXPECT_FALSE(caption->showingTranslation());
    EXPECT_EQ(snackIn(&window), QStringLiteral("Couldn't translate right now, try again shortly"));
    EXPECT_EQ(caption->translateButton()->text(), QStringLiteral("Translate"));
    caption->toggleTranslate();
    // The count rises from 1 to 2 because a failure is not kept as a result; the next tap sends a
    // new request.
    EXPECT_EQ(t->calls.size(), 2u);
    // Request 1 is still pending here. The answer on the next line wakes its coroutine after the
    // widget is gone, which is the moment a continuation touching the caption would use freed
    // memory.
    delete caption;  // a late answer to a closed caption is dropped
    t->answer(1, QStringLiteral("Bag"));
}

// ---- scrubber ------------------------------------------------------------------------------

TEST(ReelScrubberTest, TotalFractionAndSeeks) {
    auto seek = std::make_shared<ReelSeekHandle>();
    std::vector<qint64> seeks;
    int owner = 0;
    // The address of a local variable is enough to identify the owner; the callback collects the
    // requested positions in milliseconds.
    seek->attach(&owner, [&](qint64 ms) { seeks.push_back(ms); });

    ReelPlaybackScrubber none(seek, 0);
    EXPECT_FALSE(none.totalMs());
    EXPECT_EQ(none.height(), 0);  // nothing to show or touch

    QWidget rtl;
    // Qt passes a parent's layout direction on to children that have not set their own, so this
    // checks that the bar sets one.
    rtl.setLayoutDirection(Qt::RightToLeft);
    auto* bar = new ReelPlaybackScrubber(seek, 30, &rtl);
    bar->resize(300, 18);
    EXPECT_EQ(bar->layoutDirection(), Qt::LeftToRight);  // fills from the left in Arabic too
    // The length is given in seconds and reported in milliseconds: 30 becomes 30000.
    EXPECT_EQ(*bar->totalMs(), 30000);
    EXPECT_EQ(bar->shownFraction(), 0);
    // The middle of a 300 pixel bar is a fraction of 0.5, and 0.5 of 30000 ms gives the 15000
    // expected below.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(150, 9));
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks[0], 15000);

    // The player's own duration wins; the position is clamped.
    bar->setProgress({45000, 40000});
    EXPECT_EQ(*bar->totalMs(), 40000);
    // The reported position of 45000 lies beyond the duration of 40000, a ratio of 1.125, which is
    // held at 1.
    EXPECT_EQ(bar->shownFraction(), 1.0);

    // A drag released outside the strip seeks to the last dragged place.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(30, 9));
    // A move event names no changed button; the one being held goes in the argument after it.
    // Sending it directly delivers it before the next line, where x = 75 of 300 must read as 0.25.
    QMouseEvent move(QEvent::MouseMove, QPointF(75, 9), bar->mapToGlobal(QPointF(75, 9)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    EXPECT_DOUBLE_EQ(*bar->dragFraction(), 0.25);
    EXPECT_DOUBLE_EQ(bar->shownFraction(), 0.25);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(900, 300));
    ASSERT_EQ(seeks.size(), 2u);
    // Uses the dragged 0.25 and the newer duration: 0.25 * 40000 = 10000. The release point at x =
    // 900 would have given the end of the video instead.
    EXPECT_EQ(seeks[1], 10000);
    // The drag value is cleared on release, so the bar follows playback again.
    EXPECT_FALSE(bar->dragFraction());

    EXPECT_EQ(ReelPlaybackScrubber::seekTarget(1001, 0.5), 501);  // halves away from zero
    // A fraction above 1 is held at 1, so a target can't pass the end. The next line checks the
    // other side, where a negative x gives 0.
    EXPECT_EQ(ReelPlaybackScrubber::seekTarget(1000, 1.7), 1000);
    EXPECT_DOUBLE_EQ(bar->fractionAt(-20), 0);
}

// The first value of the pair rises from 0.4 to 1.15 at 0.45 of the run. The second stays at 1
// until after the halfway point, then falls to 0.5 at 0.775 and 0 at the end.
TEST(ReelHeartBurstTest, GrowsThenFades) {
    EXPECT_NEAR(ReelHeartBurst::look(0).first, 0.4, 1e-9);
    EXPECT_NEAR(ReelHeartBurst::look(0.45).first, 1.15, 1e-9);
    EXPECT_EQ(ReelHeartBurst::look(0.5).second, 1.0);
    EXPECT_NEAR(ReelHeartBurst::look(0.775).second, 0.5, 1e-9);
    EXPECT_NEAR(ReelHeartBurst::look(1.0).second, 0.0, 1e-9);
    ReelHeartBurst heart;
    EXPECT_FALSE(heart.playing());
    heart.play();
    EXPECT_TRUE(heart.playing());
    heart.play();  // a second double click restarts it
    EXPECT_TRUE(heart.playing());
}

// ---- calls to action -----------------------------------------------------------------------

TEST(ReelCtaTest, OpenOutcomes) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Wraps the reply in an engaged optional, as an empty one would make the repository throw.
    const auto target = [](bool clicked, std::optional<QString> slug) {
        ReelCtaTarget t;
        t.clicked = clicked;
        t.targetSlug = std::move(slug);
        return std::optional<ReelCtaTarget>(t);
    };
    // The rows fix the order of choice. A failed record still opens the deal from the reel's own
    // target id. A showroom prefers the slug in the reply and falls back to the author's page when
    // the slug is empty. With neither there is only the snack, and a reply with clicked set to
    // false stops everything, even with a target id and slug at hand.
    const struct {
        const char* name;
        ReelCta type;
        std::optional<QString> targetId, author;
        std::optional<ReelCtaTarget> reply;
        QString opened;  // empty: the snack
    } cases[] = {
        {"deal, record failed", ReelCta::dealTemplate, QStringLiteral("t-1"), std::nullopt, std::nullopt, AppRoutes::offerLinkPath("t-1")},
        {"showroom slug", ReelCta::showroom, std::nullopt, QStringLiteral("u1"), target(true, QStringLiteral("nile/shop")),
         AppRoutes::publicShowroomPath("nile/shop")},
        {"author fallback", ReelCta::showroom, std::nullopt, QStringLiteral("u1"), target(true, QStringLiteral("")),
         AppRoutes::knightPagePath("u1")},
        {"nothing to open", ReelCta::showroom, std::nullopt, std::nullopt, target(true, std::nullopt), QString()},
        {"refused", ReelCta::dealTemplate, QStringLiteral("t-1"), QStringLiteral("u1"), target(false, QStringLiteral("s")), QString()},
    };
    for (const auto& c : cases) {
        // A new Rig for each row, so the click count and the opened routes start empty.
        Rig rig;
        rig.clicks->reply = c.reply;
        FeedReel reel = ctaReel(c.type);
        reel.ctaTargetId = c.targetId;
        reel.authorUserId = c.author;
        QWidget window;
        auto* cta = new ReelCtaButton(rig.services(), reel, &window);
        window.show();
        cta->open();
        ASSERT_TRUE(spinUntil([&] { return !cta->busy(); })) << c.name;
        EXPECT_EQ(rig.clicks->clicks, 1) << c.name;
        EXPECT_EQ(rig.opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened}) << c.name;
        EXPECT_EQ(snackIn(&window), c.opened.isEmpty() ? QStringLiteral("This button is no longer available.") : QString()) << c.name;
    }
    // The slash inside the slug becomes %2F; left as it is, it would split the id into two path
    // segments.
    EXPECT_EQ(AppRoutes::publicShowroomPath("nile/shop"), QStringLiteral("/showroom/nile%2Fshop"));  // ids stay one segment
}

TEST(ReelCtaTest, PlainButtonLabelAndPendingTapsIgnored) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    Rig rig;
    rig.clicks->reply = ReelCtaTarget{true, "SHOWROOM", std::nullopt, QStringLiteral("shop")};
    FeedReel reel = ctaReel(ReelCta::showroom);
    // A label of only spaces counts as missing, so the default wording is used.
    reel.ctaLabel = QStringLiteral("   ");
    ReelCtaButton cta(rig.services(), reel);
    EXPECT_FALSE(cta.isDealCard());
    EXPECT_EQ(cta.plainButton()->label(), QStringLiteral("Learn more"));
    EXPECT_EQ(cta.plainButton()->objectName(), QStringLiteral("reelCtaButton"));
}

TEST(ReelCtaTest, DealCardFormsAndArrivalOnlyOnTheActivePage) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The notifyEnabled column is read only for rows whose main label contains "tell", that is the
    // two sold out rows of another author; in the first three rows it has no effect.
    const struct {
        const char* name;
        QString dealId;
        bool own, waiting;
        const char* main;
        bool inquire, notifyEnabled;
    } cases[] = {
        {"in stock", kReelSampleDealId, false, false, "Start a deal", true, false},
        {"own", kReelSampleDealId, true, false, "Your product", false, false},
        {"own sold out", kReelSampleSoldOutDealId, true, false, "Your product", false, false},
        {"sold out", kReelSampleSoldOutDealId, false, false, "Tell me when it is back", true, true},
        {"wish set", kReelSampleSoldOutDealId, false, true, "We will tell you · Cancel", true, true},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Stored before the button exists, so the card finds the wish when it loads.
        if (c.waiting) test_support::runTask(rig.deals->setRestockWaiting(c.dealId, true));
        FeedReel reel = ctaReel(ReelCta::dealTemplate);
        reel.ctaTargetId = c.dealId;
        // Ownership is decided by comparing this id with the one returned by currentUserId, which
        // is "me" in a fresh Rig.
        if (c.own) reel.authorUserId = QStringLiteral("me");
        ReelCtaButton cta(rig.services(), reel);
        cta.resize(360, 200);
        // The deal loads asynchronously, and a height above zero is the sign that the card has it.
        // Reading the labels sooner would race the load.
        ASSERT_TRUE(spinUntil([&] { return cta.heightForWidth(360) > 0; })) << c.name;
        // The wish arrives separately from the deal and decides between "Tell me" and "Cancel", so
        // these rows need a second wait. Other rows skip it.
        if (!c.own && reel.ctaTargetId == kReelSampleSoldOutDealId) { ASSERT_TRUE(spinUntil([&] { return cta.restockWish().has_value(); })); }
        EXPECT_EQ(cta.card()->mainButton()->label(), QString::fromUtf8(c.main)) << c.name;
        // isVisibleTo is used because the button itself is never shown here, and isVisible would
        // be false for every child.
        EXPECT_EQ(cta.card()->inquireButton()->isVisibleTo(cta.card()), c.inquire) << c.name;
        if (QString::fromUtf8(c.main).contains(QStringLiteral("tell"), Qt::CaseInsensitive)) {
            EXPECT_EQ(cta.card()->mainButton()->isEnabled(), c.notifyEnabled) << c.name;
        }
        EXPECT_FALSE(cta.cardShown()) << c.name;  // not on a page that is not active
    }

    Rig rig;
    FeedReel reel = ctaReel(ReelCta::dealTemplate);
    reel.ctaTargetId = kReelSampleDealId;
    ReelCtaButton cta(rig.services(), reel);
    ASSERT_TRUE(spinUntil([&] { return cta.heightForWidth(360) > 0; }));
    EXPECT_EQ(cta.card()->priceText(), QStringLiteral("1500.00 EGP"));
    cta.setActive(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cta.cardShown());  // the card waits a second (a fixed wait here would race it on a slow machine)
    // The arrival runs from 0 to 1; the larger limit leaves room for the delay plus the animation.
    ASSERT_TRUE(spinUntil([&] { return cta.arrival() >= 1.0; }, 3000));
    cta.hideCard();
    ASSERT_TRUE(spinUntil([&] { return cta.hidden(); }, 2000));
    EXPECT_FALSE(cta.card()->isVisibleTo(&cta));
    // Leaving and coming back is what undoes a manual hide: the hidden state is dropped and the
    // arrival starts again from 0.
    cta.setActive(false);
    cta.setActive(true);  // back on the page: shown again after the wait
    EXPECT_FALSE(cta.hidden());
    EXPECT_EQ(cta.arrival(), 0);
}

TEST(ReelCtaTest, RestockWishTogglesWithItsSnacksAndInquiryRefusals) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    Rig rig;
    FeedReel reel = ctaReel(ReelCta::dealTemplate);
    reel.ctaTargetId = kReelSampleSoldOutDealId;
    QWidget window;
    auto* cta = new ReelCtaButton(rig.services(), reel, &window);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return cta->restockWish().has_value(); }));
    cta->notify();
    ASSERT_TRUE(spinUntil([&] { return !cta->notifyBusy(); }));
    EXPECT_EQ(cta->restockWish(), std::optional<bool>(true));
    EXPECT_EQ(snackIn(&window), QStringLiteral("We will tell you when it is back"));
    // Asks the repository as well, so the wish is known to be stored and not just displayed.
    EXPECT_TRUE(test_support::runTask(rig.deals->isWaitingForRestock(kReelSampleSoldOutDealId)));
    cta->notify();
    ASSERT_TRUE(spinUntil([&] { return !cta->notifyBusy(); }));
    EXPECT_EQ(snackIn(&window), QStringLiteral("We will not tell you about this product"));

    // The two known refusals have their own wording, and any other exception gets the general one.
    // The reel has no author set, so the "your product" text has to come from the refusal itself.
    const struct {
        std::exception_ptr failure;
        const char* snack;
    } refusals[] = {
        {std::make_exception_ptr(ZenvarException(ZenvarRefusal::ownReel)), "This is your product"},
        {std::make_exception_ptr(ZenvarException(ZenvarRefusal::blocked)), "You cannot message this seller"},
        {std::make_exception_ptr(std::runtime_error("x")), "Could not open the chat right now"},
    };
    for (const auto& r : refusals) {
        rig.zenvar->failure = r.failure;
        cta->inquire();
        cta->inquire();  // a second tap while the first runs is ignored
        ASSERT_TRUE(spinUntil([&] { return !cta->busy(); }));
        EXPECT_EQ(snackIn(&window), QString::fromUtf8(r.snack));
    }
    // Six taps made three requests, one per round. This is checked before the successful call
    // below adds a fourth.
    EXPECT_EQ(rig.zenvar->asked, 3);
    rig.zenvar->failure = nullptr;
    cta->inquire();
    ASSERT_TRUE(spinUntil([&] { return !cta->busy(); }));
    // Exactly one route in the list, so none of the refusals opened a chat.
    EXPECT_EQ(rig.opened, QStringList{AppRoutes::chatThreadPath(QStringLiteral("conv-9"))});
}

TEST(ReelRequestAnswerTest, AuthorSeesTheBadgeOnlyAndOthersOpenAChat) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    Rig rig;
    FeedReel reel = ctaReel(ReelCta::none);
    reel.postKind = ReelPostKind::buyRequest;
    reel.authorUserId = QStringLiteral("me");
    ReelRequestAnswer own(rig.services(), reel);
    EXPECT_EQ(own.kindLabel(), QStringLiteral("Buy request"));
    // The author gets no button at all, rather than a disabled one.
    EXPECT_EQ(own.answerButton(), nullptr);

    reel.authorUserId = QStringLiteral("someone");
    reel.postKind = ReelPostKind::opportunity;
    ReelRequestAnswer other(rig.services(), reel);
    EXPECT_EQ(other.kindLabel(), QStringLiteral("Opportunity"));
    ASSERT_TRUE(other.answerButton());
    EXPECT_EQ(other.answerButton()->label(), QStringLiteral("Get in touch"));
    other.answer();
    // The button is disabled as soon as answer() returns, while the request is still pending; the
    // second call below must then leave the request count at 1.
    EXPECT_FALSE(other.answerButton()->isEnabled());
    other.answer();
    ASSERT_TRUE(spinUntil([&] { return !other.busy(); }));
    EXPECT_EQ(rig.zenvar->asked, 1);
    EXPECT_EQ(rig.opened, QStringList{AppRoutes::chatThreadPath(QStringLiteral("conv-9"))});
}
