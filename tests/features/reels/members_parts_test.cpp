/*
 * Exercises the small parts behind the reel screens for members: the thumbnail memory cache, the
 * chips under a reel, the series and replies sheets, and the rights on a comment. Two fakes stand
 * in for slow work, one a frame decoder that waits for a flag and one a series repository that
 * counts its requests and can fail. Results that arrive through coroutines are awaited with
 * spinUntil, so state set by a test must be in place before that call. Texts are compared
 * literally, so a test that reads them chooses its language first.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/reels/members/widgets/reel_comments_sheet.h"
#include "app/features/reels/members/widgets/reel_creator_sheets.h"
#include "app/features/reels/members/widgets/reel_thumbnail.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// One distinct cache key per number; the host is under the reserved .invalid domain, so it can
// never resolve.
QString partsUrl(int i) { return QStringLiteral("https://media.invalid/v/") + QString::number(i) + QStringLiteral(".mp4"); }

// Frames that wait until the test lets them finish; counts each video it decodes. The cache lets
// a decode run on after it and its test are gone, so each decode holds the state it reads (it
// once read a finished test's stack, and crashed the next test in the clang build); the end of
// a test lets its waiting decodes finish.
struct PartsFrames {
    struct State {
        QHash<QString, int> asked;
        bool release = false;
        std::optional<QByteArray> bytes;
    };
    // Must stay above the three references: members are initialised in declaration order, and the
    // references bind into this object. A copy of PartsFrames would share the state, and its
    // destructor would release the decodes early.
    std::shared_ptr<State> state = std::make_shared<State>();
    QHash<QString, int>& asked = state->asked;
    bool& release = state->release;
    std::optional<QByteArray>& bytes = state->bytes;
    ~PartsFrames() { state->release = true; }
    VideoThumbnailMemoryCache::Generator generator() {
        return [s = state](QString url) -> QCoro::Task<std::optional<QByteArray>> {
            // Counted before the first wait, so a decode that is still held back already shows in
            // asked.
            ++s->asked[url];
            while (!s->release) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            // Read only once release is seen, so a test may set release and bytes in either order
            // as long as the event loop doesn't turn in between.
            co_return s->bytes;
        };
    }
};

// Only the id is set, so a test adds just the fields whose effect it checks.
FeedReel partsReel() {
    FeedReel r;
    r.id = QStringLiteral("r1");
    return r;
}

// Counts its requests; fails while `failing` is set.
class PartsSeries : public MockReelSeriesRepository {
public:
    int seriesAsked = 0, repliesAsked = 0;
    bool failing = false;
    SeriesEpisodes series;
    QCoro::Task<SeriesEpisodes> fetchSeries(QString) override {
        // The count rises before the failure check, so a failed request is counted too.
        ++seriesAsked;
        if (failing) throw std::runtime_error("down");
        // Answers with a copy of the member, so a retry gets the same episodes again.
        co_return series;
    }
    QCoro::Task<std::vector<FeedReel>> fetchReplies(QString) override {
        ++repliesAsked;
        if (failing) throw std::runtime_error("down");
        co_return std::vector<FeedReel>{};
    }
};

}  // namespace

TEST(VideoThumbnailCache, KeepsTheFortyEightMostRecentlyAsked) {
    PartsFrames frames;
    VideoThumbnailMemoryCache cache(frames.generator());
    // Numbers 0 to 48 are 49 videos, one more than fits, so the oldest, 0, is dropped. No decode
    // has finished here, so pending entries count towards the limit as well.
    for (int i = 0; i < 49; ++i) cache.get(partsUrl(i));
    EXPECT_EQ(cache.size(), 48);
    EXPECT_FALSE(cache.contains(partsUrl(0)));
    // An evicted video is a miss, so this starts a second decode for it.
    cache.get(partsUrl(0));
    EXPECT_EQ(frames.asked[partsUrl(0)], 2);

    // Asking A again moves it to the newest end, so the next newcomer evicts the one after it.
    VideoThumbnailMemoryCache lru(frames.generator());
    const QString a = QStringLiteral("https://media.invalid/a.mp4");
    lru.get(a);
    // 100 to 146 are 47 videos; with A the cache holds exactly 48 and nothing is evicted yet.
    for (int i = 100; i < 147; ++i) lru.get(partsUrl(i));
    lru.get(a);
    // The 49th video. A was just touched, so 100 is now the oldest and goes, while 101 stays.
    lru.get(partsUrl(999));
    EXPECT_TRUE(lru.contains(a));
    EXPECT_FALSE(lru.contains(partsUrl(100)));
    EXPECT_TRUE(lru.contains(partsUrl(101)));
    // One for A, 47 in the loop and one for 999; the second request for A was a hit and decodes
    // nothing.
    EXPECT_EQ(lru.generated(), 49);
}

TEST(VideoThumbnailCache, APendingFrameIsSharedAndNoneStaysCached) {
    PartsFrames frames;
    VideoThumbnailMemoryCache cache(frames.generator());
    auto first = cache.get(partsUrl(1));
    auto second = cache.get(partsUrl(1));
    EXPECT_EQ(first, second);
    int woken = 0;
    // Registered while the frame is still pending; the callback must have run exactly once when
    // the frame is done.
    first->waiters.push_back([&] { ++woken; });
    EXPECT_FALSE(first->done);
    frames.release = true;
    frames.bytes = QByteArray();  // empty bytes count as no frame
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_EQ(woken, 1);
    EXPECT_FALSE(first->bytes);
    // A result without a frame is kept like any other: the same object comes back and the decode
    // count stays at 1, so a video that can't be decoded isn't tried on each request.
    EXPECT_EQ(cache.get(partsUrl(1)), first);
    EXPECT_EQ(frames.asked[partsUrl(1)], 1);

    // This desktop has no frame facility: the default answers none.
    VideoThumbnailMemoryCache plain;
    auto frame = plain.get(partsUrl(2));
    ASSERT_TRUE(spinUntil([&] { return frame->done; }));
    EXPECT_FALSE(frame->bytes);
}

TEST(ReelCreatorBarChips, OrderLabelsAndNextEpisode) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    FeedReel r = partsReel();
    // A reel with none of them still offers the answer with a clip.
    ASSERT_EQ(creatorChipsFor(r).size(), 1u);
    EXPECT_EQ(creatorChipsFor(r)[0].key, QStringLiteral("reelReplyWithClip"));
    EXPECT_EQ(creatorChipsFor(r)[0].label, QStringLiteral("Reply with a clip"));
    r.seriesId = QStringLiteral("s");
    r.replyToReelId = QStringLiteral("r0");
    r.replyCount = 3;
    const auto chips = creatorChipsFor(r);
    ASSERT_EQ(chips.size(), 4u);
    EXPECT_EQ(chips[0].key, QStringLiteral("reelSeriesChip"));
    // Neither position nor title is set yet: the label reads episode 1 and keeps its separator
    // with nothing after it.
    EXPECT_EQ(chips[0].label, QStringLiteral("Episode 1 · "));
    EXPECT_EQ(chips[1].label, QStringLiteral("Reply to a clip"));
    EXPECT_EQ(chips[2].label, QStringLiteral("3 clip replies"));
    EXPECT_EQ(chips[3].key, QStringLiteral("reelReplyWithClip"));
    r.seriesPos = 4;
    r.seriesTitle = QStringLiteral("Escrow basics");
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(creatorChipsFor(r)[0].label, QStringLiteral("الحلقة 4 · Escrow basics"));

    std::vector<FeedReel> eps(3);
    for (int i = 0; i < 3; ++i) eps[std::size_t(i)].id = QStringLiteral("e") + QString::number(i);
    // The answer is an index into the list, not an id. The last episode, an id that isn't in the
    // list and a missing id each give none.
    EXPECT_EQ(nextEpisodeIndex(eps, QStringLiteral("e0")), 1);
    EXPECT_EQ(nextEpisodeIndex(eps, QStringLiteral("e2")), std::nullopt);
    EXPECT_EQ(nextEpisodeIndex(eps, QStringLiteral("zz")), std::nullopt);
    EXPECT_EQ(nextEpisodeIndex(eps, std::nullopt), std::nullopt);
}

TEST(ReelCreatorSheets, AskOncePerOpeningAndShowAFailureWithRetry) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto repo = std::make_shared<PartsSeries>();
    // Set before the sheet exists, because the sheet loads without being asked and its first
    // request has to fail.
    repo->failing = true;
    for (int i = 0; i < 3; ++i) {
        FeedReel e;
        e.id = QStringLiteral("e") + QString::number(i);
        repo->series.reels.push_back(e);
    }
    repo->series.title = QStringLiteral("Basics");
    // Declared before the sheets, so it is destroyed after them and the container they were given
    // outlives them.
    di::ProviderContainer c({reelSeriesRepositoryProvider.overrideWithValue(std::shared_ptr<ReelSeriesRepository>(repo))});
    std::unique_ptr<ReelCreatorSheet> sheet(ReelCreatorSheet::series(c, QStringLiteral("s"), QStringLiteral("e1"), nullptr));
    ASSERT_TRUE(spinUntil([&] { return !sheet->stateText().isEmpty(); }));
    EXPECT_EQ(repo->seriesAsked, 1);
    EXPECT_EQ(sheet->stateText(), QStringLiteral("Couldn't load. Please try again."));
    // isVisibleTo asks whether the button would show if the sheet were shown, so it works before
    // the sheet is on screen.
    EXPECT_FALSE(sheet->nextButton()->isVisibleTo(sheet.get()));
    sheet->resize(400, 400);
    sheet->QWidget::show();
    QCoreApplication::processEvents();
    EXPECT_EQ(repo->seriesAsked, 1);  // showing and laying out asks nothing more

    // Cleared before the click, since the click starts the second request.
    repo->failing = false;
    sheet->findChild<QPushButton*>(QStringLiteral("reelCreatorRetry"))->click();
    ASSERT_TRUE(spinUntil([&] { return sheet->list()->model()->rowCount() == 3; }));
    EXPECT_EQ(repo->seriesAsked, 2);
    // The sheet was opened at e1 and e2 follows it, so there is a next episode to offer.
    EXPECT_TRUE(sheet->nextButton()->isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->stateText().isEmpty());

    // The replies sheet: an empty answer is the empty text, not the failure.
    std::unique_ptr<ReelCreatorSheet> replies(ReelCreatorSheet::replies(c, partsReel(), nullptr));
    ASSERT_TRUE(spinUntil([&] { return !replies->stateText().isEmpty(); }));
    EXPECT_EQ(repo->repliesAsked, 1);
    EXPECT_EQ(replies->stateText(), QStringLiteral("No replies yet. Be the first to answer with a clip."));
}

TEST(ReelCommentRights, OwnerPinsTopLevelOnlyAndOwnCommentsDelete) {
    ReelComment top;
    top.id = QStringLiteral("c");
    ReelComment pinned = top;
    pinned.isPinned = true;
    ReelComment reply = top;
    reply.parentId = QStringLiteral("p");
    const QString owner = QStringLiteral("u-owner");
    // The last four flags are the expected rights. Pinning and unpinning depend on the user being
    // the reel's owner and on the comment being top level; deleting and reporting depend only on
    // whose comment it is, so even the owner can't delete someone else's.
    struct Case {
        const char* what;
        const ReelComment* comment;
        bool own;
        QString user;
        bool pin, unpin, remove, report;
    } cases[] = {
        {"owner, someone's top comment", &top, false, owner, true, false, false, true},
        {"owner, pinned", &pinned, false, owner, false, true, false, true},
        {"owner, a reply", &reply, false, owner, false, false, false, true},
        {"owner, own comment", &top, true, owner, true, false, true, false},
        {"viewer, own comment", &top, true, QStringLiteral("u2"), false, false, true, false},
        {"viewer, someone's", &pinned, false, QStringLiteral("u2"), false, false, false, true},
        {"signed out against an ownerless reel", &top, false, QString(), false, false, false, true},
    };
    for (const Case& c : cases) {
        // The signed-out row passes an empty user and an empty owner. The two are equal, yet pin
        // must stay false: equal empty ids don't make an owner.
        const CommentRights r = commentRightsFor(*c.comment, c.own, c.user, c.user.isEmpty() ? QString() : owner);
        EXPECT_TRUE(r.copy) << c.what;
        EXPECT_EQ(r.pin, c.pin) << c.what;
        EXPECT_EQ(r.unpin, c.unpin) << c.what;
        EXPECT_EQ(r.remove, c.remove) << c.what;
        EXPECT_EQ(r.report, c.report) << c.what;
    }

    FeedReel byAuthor = partsReel();
    byAuthor.authorUserId = QStringLiteral("a");
    byAuthor.sellerId = QStringLiteral("s");
    EXPECT_EQ(reelOwnerId(byAuthor), QStringLiteral("a"));
    // An empty author id counts as missing, so the seller becomes the owner.
    byAuthor.authorUserId = QString();
    EXPECT_EQ(reelOwnerId(byAuthor), QStringLiteral("s"));
}
