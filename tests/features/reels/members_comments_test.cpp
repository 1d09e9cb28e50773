/*
 * Checks reel comments from their JSON up to the painted list: reading records and pages, the HTTP
 * and mock repositories, the controller, and the view with its model. The controller tests use a
 * repository that holds every call until the test releases it, so the change shown at once and the
 * one made after the answer can be checked apart. Calls are numbered in order of arrival over all
 * kinds, so these tests depend on the order in which the controller sends them. A reel's comment
 * count lives in a shared object outside the controller and outlasts it. The language is global
 * too, and tests that switch it set Arabic again at the end.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QTimeZone>

#include <deque>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/features/reels/members/controllers/reel_comments_controller.h"
#include "app/features/reels/members/widgets/reel_comments_list.h"

#include <QPushButton>
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

// The parse result is taken without looking at its error, so the text must be valid JSON with an
// object at the top. Use commentsVal where the top may be a list.
json::Object commentsObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }
json::Value commentsVal(const char* text) { return json::parse(QByteArray(text)).value; }

// The author id "someone" differs from the rig's user "me", so these comments belong to somebody
// else unless a test changes that. The text is built from the id, as in "text c1", which the
// accessible names further down rely on.
ReelComment commentsMade(const QString& id, qint64 replies = 0, qint64 likes = 0) {
    ReelComment c;
    c.id = id;
    c.text = QStringLiteral("text ") + id;
    c.replyCount = replies;
    c.likeCount = likes;
    c.author = ReelCommentAuthor{QStringLiteral("someone"), QStringLiteral("Someone"), std::nullopt};
    return c;
}

// Every call waits until the test answers it: `answer(i)` lets call i finish, `fail(i)` makes it throw.
class DeferredComments : public ReelCommentsRepository {
public:
    // Shared between the test and the suspended coroutine: the test sets the flags, and the
    // coroutine looks at fails once released is true.
    struct Call {
        QString what;
        QString id;
        int offset = 0;
        bool released = false;
        bool fails = false;
    };
    // Holds calls of all kinds in one list. After a load, which is call 0, the next write is call
    // 1 whatever its kind.
    std::vector<std::shared_ptr<Call>> calls;
    std::vector<ReelCommentsPage> pages;      // answers of fetchComments in turn
    std::vector<ReelCommentsPage> replyPages;  // answers of fetchReplies in turn
    std::optional<qint64> likeAnswer;
    // One number for posts and replies, taken when a call is released and not when it arrives, so
    // the first one answered becomes stored_1 or stored_r1.
    int nextStored = 0;

    // Only marks the call; the coroutine sees the mark at its next look, so a test follows this
    // with spinUntil. at() throws if the controller has not made call i, which fails the test
    // instead of leaving it waiting.
    void answer(int i) { calls.at(std::size_t(i))->released = true; }
    void fail(int i) {
        calls.at(std::size_t(i))->fails = true;
        calls.at(std::size_t(i))->released = true;
    }
    // Counts calls of one kind, also those still waiting, so a test can show that a repeated
    // action sent nothing.
    int count(const QString& what) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c->what == what; }));
    }

    QCoro::Task<ReelCommentsPage> fetchComments(QString, int, int offset, std::optional<QString>) override {
        auto call = push(QStringLiteral("comments"), {}, offset);
        // The page number is fixed before the wait, so page n belongs to the nth fetch made, even
        // if a later fetch is released first. Past the end of pages the answer is an empty page
        // without a total.
        const int n = count(QStringLiteral("comments")) - 1;
        co_await waitFor(call);
        co_return n < int(pages.size()) ? pages[std::size_t(n)] : ReelCommentsPage{};
    }
    QCoro::Task<ReelCommentsPage> fetchReplies(QString, QString id, std::optional<QString>, int, int offset) override {
        auto call = push(QStringLiteral("replies"), id, offset);
        // Counted among reply fetches alone, so replyPages is used up independently of pages.
        const int n = count(QStringLiteral("replies")) - 1;
        co_await waitFor(call);
        co_return n < int(replyPages.size()) ? replyPages[std::size_t(n)] : ReelCommentsPage{};
    }
    QCoro::Task<ReelComment> postComment(QString, QString text) override {
        auto call = push(QStringLiteral("post"), text);
        co_await waitFor(call);
        ReelComment c = commentsMade(QStringLiteral("stored_") + QString::number(++nextStored));
        // The stored record comes back without an author, so a test can tell whether the
        // controller keeps the one it had filled in itself.
        c.author = {};
        co_return c;
    }
    QCoro::Task<ReelComment> postReply(QString, QString parentId, QString) override {
        auto call = push(QStringLiteral("reply"), parentId);
        co_await waitFor(call);
        co_return commentsMade(QStringLiteral("stored_r") + QString::number(++nextStored));
    }
    QCoro::Task<std::optional<qint64>> likeComment(QString, QString id) override {
        auto call = push(QStringLiteral("like"), id);
        co_await waitFor(call);
        // Read after the release, and the same value serves like and unlike. Left unset, it stands
        // for a server that confirms without giving a count.
        co_return likeAnswer;
    }
    QCoro::Task<std::optional<qint64>> unlikeComment(QString, QString id) override {
        auto call = push(QStringLiteral("unlike"), id);
        co_await waitFor(call);
        co_return likeAnswer;
    }
    QCoro::Task<> reportComment(QString id) override {
        auto call = push(QStringLiteral("report"), id);
        co_await waitFor(call);
    }
    QCoro::Task<> deleteComment(QString, QString id) override {
        auto call = push(QStringLiteral("delete"), id);
        co_await waitFor(call);
    }

private:
    // Records the call before the first suspension, so it is already in the list when the
    // controller's method hands back its task.
    std::shared_ptr<Call> push(QString what, QString id, int offset = 0) {
        auto c = std::make_shared<Call>(Call{std::move(what), std::move(id), offset});
        calls.push_back(c);
        return c;
    }
    // Takes the call by value so that the coroutine keeps it alive while suspended. Each short
    // sleep returns to the event loop, which therefore has to be running, as it is inside
    // spinUntil.
    static QCoro::Task<> waitFor(std::shared_ptr<Call> call) {
        while (!call->released) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (call->fails) throw ReelCommentWriteException(QStringLiteral("comment_write_failed"));
    }
};

// Keeps the repository and the counts outside the controllers it makes, so a test can drop a
// controller, or build a second one for the same reel, and still see both.
struct CommentsRig {
    std::shared_ptr<DeferredComments> repo = std::make_shared<DeferredComments>();
    std::shared_ptr<ReelCommentCountController> counts = std::make_shared<ReelCommentCountController>();
    // Each call gives a new controller for reel1 and the user "me", named "Ahmed", sharing this
    // rig's repository and counts.
    std::shared_ptr<ReelCommentsController> make() {
        return std::make_shared<ReelCommentsController>(QStringLiteral("reel1"), repo, counts, QStringLiteral("me"), QStringLiteral("Ahmed"));
    }
    // A controller with the given threads loaded (the first page answered).
    std::shared_ptr<ReelCommentsController> loaded(std::vector<ReelComment> comments, std::optional<qint64> total = std::nullopt,
                                                   qint64 fallback = 0) {
        ReelCommentsPage p;
        p.comments = std::move(comments);
        p.total = total;
        // Queued before the load starts. Pages are matched by fetch number, so this helper is
        // meant for a rig that has not fetched comments yet.
        repo->pages.push_back(p);
        auto c = make();
        auto t = startTask(c->loadInitial(fallback));
        // The load has just been started and its fetch is the newest call, so the last index is
        // the one to release.
        repo->answer(int(repo->calls.size()) - 1);
        EXPECT_TRUE(spinUntil([&] { return t->done; }));
        return c;
    }
};

// Gives the ids in the order shown, so that one comparison checks both which threads are there and
// their places.
QStringList commentsIds(const ReelCommentsState& s) {
    QStringList out;
    for (const auto& t : s.threads) out << t.comment.id;
    return out;
}

}  // namespace

// ---- reading ---------------------------------------------------------------------------

TEST(ReelCommentRead, FieldsFollowTheirAliasOrderAndForms) {
    // commentId wins over id and body over the empty text, and strings are trimmed. "12.9" becomes
    // 12, "YES" counts as true and 0 as false. The unreadable created_at does not end the search:
    // date is tried next and gives the time.
    const ReelComment c = ReelComment::fromJson(commentsObj(
        R"({"commentId":" c9 ","id":7,"parent_id":"p1","body":"  hi ","text":"","likes":"12.9","isLiked":"YES","replies":3,"mine":0,
            "created_at":"bad","date":"2024-05-01T10:00:00Z","user":{"userId":"u1","name":"Mona","avatar":" https://a/p.png "}})"));
    EXPECT_EQ(c.id, QStringLiteral("c9"));
    EXPECT_EQ(c.parentId, QStringLiteral("p1"));
    EXPECT_EQ(c.text, QStringLiteral("hi"));
    EXPECT_EQ(c.likeCount, 12);
    EXPECT_TRUE(c.likedByMe);
    EXPECT_EQ(c.replyCount, 3);
    EXPECT_FALSE(c.isMine);
    ASSERT_TRUE(c.createdAt);
    EXPECT_EQ(c.createdAt->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(c.author, (ReelCommentAuthor{QStringLiteral("u1"), QStringLiteral("Mona"), QStringLiteral("https://a/p.png")}));
    EXPECT_FALSE(c.pending);

    // An author that is not an object is read from the flat keys.
    const ReelComment flat = ReelComment::fromJson(commentsObj(R"({"id":"x","author":"someone","authorId":"u2","author_name":"Karim"})"));
    EXPECT_EQ(flat.author.id, QStringLiteral("u2"));
    EXPECT_EQ(flat.author.displayName, QStringLiteral("Karim"));
    EXPECT_FALSE(flat.author.avatarUrl);

    // A comment needs a string id that is not blank. A number or spaces throw instead of giving a
    // record that could not be addressed later.
    EXPECT_THROW(ReelComment::fromJson(commentsObj(R"({"id":5})")), ReelCommentFormatError);
    EXPECT_THROW(ReelComment::fromJson(commentsObj(R"({"id":"  "})")), ReelCommentFormatError);
}

// Checks how a plain number is told to be seconds or milliseconds, and what happens to dates that
// cannot be used.
TEST(ReelCommentRead, DatesAsSecondsOrMilliseconds) {
    // 1700000000 is read as seconds and multiplied by 1000, while 1700000000000 is already
    // milliseconds. The limit itself, 1000000000000, still counts as seconds and gives 10^15. A
    // fraction is dropped before the multiplication: 1700000000.9 gives 1700000000000 and not 900
    // more.
    struct Case {
        const char* json;
        qint64 ms;
    } cases[] = {
        {R"({"id":"a","createdAt":1700000000})", 1700000000000LL},
        {R"({"id":"a","createdAt":1700000000000})", 1700000000000LL},
        {R"({"id":"a","createdAt":1000000000000})", 1000000000000000LL},
        {R"({"id":"a","timestamp":1700000000.9})", 1700000000000LL},
    };
    for (const auto& c : cases) {
        const auto at = ReelComment::fromJson(commentsObj(c.json)).createdAt;
        ASSERT_TRUE(at) << c.json;
        EXPECT_EQ(at->toMSecsSinceEpoch(), c.ms) << c.json;
    }
    // A number too large for a date throws, whereas a text that is no date just leaves createdAt
    // empty.
    EXPECT_THROW(ReelComment::fromJson(commentsObj(R"({"id":"a","createdAt":1e300})")), ReelCommentFormatError);
    EXPECT_FALSE(ReelComment::fromJson(commentsObj(R"({"id":"a","createdAt":"soon"})")).createdAt);
}

// One bad item must not cost the whole page, and the same reader has to cope with several envelope
// shapes.
TEST(ReelCommentRead, PagesTakeTheirShapesAndSkipBadItems) {
    // Four items go in and two come out: the one with a numeric id and the bare string are
    // skipped. The total is accepted as the text "9".
    const auto a = ReelCommentsPage::fromJson(commentsVal(R"({"data":[{"id":"1"},{"id":2},"x",{"id":"3"}],"hasMore":true,"total":"9"})"));
    ASSERT_EQ(a.comments.size(), 2u);
    EXPECT_EQ(a.comments[1].id, QStringLiteral("3"));
    EXPECT_TRUE(a.hasMore);
    EXPECT_EQ(a.total, 9);

    // Here data is an object with items and there is no hasMore, so the presence of a next cursor
    // is what says there is more.
    const auto b = ReelCommentsPage::fromJson(commentsVal(R"({"data":{"items":[{"id":"1"}],"next":"abc"}})"));
    EXPECT_EQ(b.nextCursor, QStringLiteral("abc"));
    EXPECT_TRUE(b.hasMore);

    // A hasMore that can be understood wins, so "no" beats the cursor "c". One that cannot, such
    // as "maybe", is ignored and the cursor decides: true with "c", false without.
    struct Case {
        const char* json;
        bool more;
    } flags[] = {{R"({"comments":[],"hasMore":"yes"})", true}, {R"({"comments":[],"hasMore":1})", true},
                 {R"({"comments":[],"hasMore":"0"})", false}, {R"({"comments":[],"hasMore":"no","next":"c"})", false},
                 {R"({"comments":[],"hasMore":"maybe","next":"c"})", true}, {R"({"comments":[],"hasMore":"maybe"})", false}};
    for (const auto& f : flags) EXPECT_EQ(ReelCommentsPage::fromJson(commentsVal(f.json)).hasMore, f.more) << f.json;
    // A bare list without any envelope is a page as well.
    EXPECT_TRUE(ReelCommentsPage::fromJson(commentsVal(R"([{"id":"1"}])")).comments.size() == 1);
}

// Writing and reading must agree on keys and forms, or a record would change on each pass.
TEST(ReelCommentRead, RecordsWriteBackWhatTheyRead) {
    ReelComment c = commentsMade(QStringLiteral("c1"), 2, 5);
    c.parentId = QStringLiteral("p");
    c.createdAt = QDateTime(QDate(2024, 1, 2), QTime(3, 4), QTimeZone::utc());
    c.isPinned = true;
    c.pending = true;
    const json::Object out = c.toJson();
    // pending describes a write still under way on this device, so it is not written out. That is
    // why it is cleared on the original before the two are compared.
    EXPECT_FALSE(out.contains(u"pending"));
    ReelComment back = ReelComment::fromJson(out);
    c.pending = false;
    EXPECT_EQ(back, c);
}

// ---- HTTP --------------------------------------------------------------------------------

class ReelCommentsHttp : public ::testing::Test {
protected:
    // Uses the plain client on the fake backend, so the tests see the real paths, queries and
    // bodies that the repository sends.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        repo = std::make_shared<HttpReelCommentsRepository>(buildPlainClient(o));
    }
    // Turns the outcome of a task into a text that can be compared in a table: the failure's code,
    // or "none" if nothing was thrown. Exceptions of other types pass through and fail the test.
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const ReelCommentsFailure& e) {
            return e.code();
        }
        return QStringLiteral("none");
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpReelCommentsRepository> repo;
};

TEST_F(ReelCommentsHttp, ListsSendTheirQueryAndMapFailures) {
    backend->on("GET", "/api/v1/public/reels/r 1/comments", FakeReply::json(200, R"({"success":true,"data":{"comments":[{"id":"a"}]}})"));
    // A limit of 50 goes out as 20, the space in the id is encoded as %20, and the empty cursor is
    // left out of the query.
    auto page = runTask(repo->fetchComments(QStringLiteral("r 1"), 50, 40, QString()));
    EXPECT_EQ(page.comments.size(), 1u);
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/public/reels/r%201/comments?limit=20&offset=40"));
    backend->on("GET", "/api/v1/public/reel-comments/c/replies", FakeReply::json(200, R"({"data":[]})"));
    runTask(repo->fetchReplies(QStringLiteral("r"), QStringLiteral("c"), QStringLiteral("k"), 20, 0));
    // With a real cursor the query carries it next to the offset, between limit and offset.
    EXPECT_EQ(backend->log().last().query, QByteArray("limit=20&cursor=k&offset=0"));

    // Answers in the 400 range and success:false mean the comments cannot be had; a 502 or a
    // dropped connection is a network error. An empty 200 is neither and counts as malformed,
    // because a list must have a body.
    struct Case {
        FakeReply reply;
        const char* code;
    } cases[] = {{FakeReply::json(403, "{}"), "comments_unavailable"},  {FakeReply::json(404, "{}"), "comments_unavailable"},
                 {FakeReply::json(422, "{}"), "comments_unavailable"},  {FakeReply::json(502, "{}"), "comments_network_error"},
                 {FakeReply::drop(), "comments_network_error"},         {FakeReply::json(200, R"({"success":false})"), "comments_unavailable"},
                 {FakeReply::text(200, ""), "malformed_comments"}};
    for (const auto& c : cases) {
        backend->on("GET", "/api/v1/public/reels/r/comments", c.reply);
        EXPECT_EQ(codeOf(repo->fetchComments(QStringLiteral("r"), 20, 0, std::nullopt)), QString::fromLatin1(c.code)) << c.code;
    }
    // An id that would climb out of its segment is refused before anything is sent.
    backend->clearLog();
    // The type of the exception is left open; what matters is the empty log, which shows that no
    // request was made.
    EXPECT_THROW(runTask(repo->deleteComment(QStringLiteral("r"), QStringLiteral(".."))), std::exception);
    EXPECT_EQ(backend->log().size(), 0);
}

// A write may be answered with the stored record or with nothing, and both must give the caller a
// comment to show.
TEST_F(ReelCommentsHttp, WritesReadTheStoredRecordOrStandIn) {
    backend->on("POST", "/api/v1/public/reels/r/comments",
                FakeReply::json(201, R"({"success":true,"data":{"comment":{"id":"srv1","body":"hello","isMine":false}}})"));
    const ReelComment stored = runTask(repo->postComment(QStringLiteral("r"), QStringLiteral("hello")));
    EXPECT_EQ(stored.id, QStringLiteral("srv1"));
    // The body holds the text and nothing else; the reel is named by the path.
    EXPECT_EQ(json::parse(backend->log().last().body).value, commentsVal(R"({"body":"hello"})"));

    // An empty 201 is a success without a record, so the repository makes one: a local_ id, marked
    // as the user's own, with the parent filled in. It does not know the user, so the author stays
    // empty for its caller to complete.
    backend->on("POST", "/api/v1/public/reel-comments/p/replies", FakeReply::text(201, ""));
    const ReelComment local = runTask(repo->postReply(QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("hey")));
    EXPECT_TRUE(local.id.startsWith(QStringLiteral("local_")));
    EXPECT_TRUE(local.author.id.isEmpty() && local.author.displayName.isEmpty());
    EXPECT_TRUE(local.isMine);
    EXPECT_EQ(local.parentId, QStringLiteral("p"));

    // Failed writes have codes of their own, different from those of reading: 404 means the target
    // is gone, 500 that the write failed, and success:false that it was rejected.
    struct Case {
        FakeReply reply;
        const char* code;
    } cases[] = {{FakeReply::json(404, "{}"), "comment_unavailable"},
                 {FakeReply::json(500, "{}"), "comment_write_failed"},
                 {FakeReply::json(200, R"({"success":false})"), "comment_rejected"}};
    for (const auto& c : cases) {
        backend->on("POST", "/api/v1/public/reels/r/comments", c.reply);
        EXPECT_EQ(codeOf(repo->postComment(QStringLiteral("r"), QStringLiteral("x"))), QString::fromLatin1(c.code));
    }
}

// A like may be confirmed without a usable count, and then the result is empty instead of a guess.
TEST_F(ReelCommentsHttp, LikeCountsOnlyFromNumbers) {
    backend->on("POST", "/api/v1/public/reel-comments/c/like", FakeReply::json(200, R"({"data":{"count":7}})"));
    EXPECT_EQ(runTask(repo->likeComment(QStringLiteral("r"), QStringLiteral("c"))), 7);
    // The text "7" is not taken as a count here, though a page's total accepts a text. An empty
    // result lets the controller keep its own number.
    backend->on("DELETE", "/api/v1/public/reel-comments/c/like", FakeReply::json(200, R"({"data":{"likeCount":"7"}})"));
    EXPECT_EQ(runTask(repo->unlikeComment(QStringLiteral("r"), QStringLiteral("c"))), std::nullopt);
    backend->on("POST", "/api/v1/public/reel-comments/c/report", FakeReply::json(200, "{}"));
    runTask(repo->reportComment(QStringLiteral("c")));
    // A report always carries this one reason code, since reportComment takes no reason from its
    // caller.
    EXPECT_EQ(json::parse(backend->log().last().body).value, commentsVal(R"({"reasonCode":"OTHER"})"));
}

// ---- mock --------------------------------------------------------------------------------

TEST(ReelCommentsMock, SeedsOnceAndCascadesDeletes) {
    // Set before the first fetch, because that is when the mock makes its sample comments and the
    // text of one is compared in English.
    RuntimeLocalizations::use(QStringLiteral("en"));
    MockReelCommentsRepository mock;
    // The first fetch fills the reel with three comments; the later fetch and the writes below
    // work on the same set, which is kept per reel id.
    const auto first = runTask(mock.fetchComments(QStringLiteral("R"), 20, 0, std::nullopt));
    ASSERT_EQ(first.comments.size(), 3u);
    EXPECT_EQ(first.comments[0].id, QStringLiteral("c_R_3"));
    EXPECT_TRUE(first.comments[0].isMine);
    EXPECT_EQ(first.comments[0].text, QStringLiteral("A demo comment that I can delete."));
    EXPECT_EQ(first.total, 3);

    // Comments and replies draw on one counter, so the reply gets number 2 although it is the
    // first reply.
    const auto c = runTask(mock.postComment(QStringLiteral("R"), QStringLiteral("new")));
    const auto r = runTask(mock.postReply(QStringLiteral("R"), QStringLiteral("c_R_2"), QStringLiteral("re")));
    EXPECT_EQ(c.id, QStringLiteral("c_mock_1"));
    EXPECT_EQ(r.id, QStringLiteral("r_mock_2"));
    EXPECT_EQ(mock.commentsOf(QStringLiteral("R"))[0].id, QStringLiteral("c_mock_1"));

    // Removing one reply must also lower the count on its parent c_R_1, which is left with one.
    runTask(mock.deleteComment(QStringLiteral("R"), QStringLiteral("r_R_1a")));
    // The list is a reference into the mock and the iterator points into it, so the count is read
    // before the next delete changes the list.
    const auto& list = mock.commentsOf(QStringLiteral("R"));
    const auto one = std::find_if(list.begin(), list.end(), [](const ReelComment& x) { return x.id == QStringLiteral("c_R_1"); });
    EXPECT_EQ(one->replyCount, 1);
    runTask(mock.deleteComment(QStringLiteral("R"), QStringLiteral("c_R_1")));
    // With the thread deleted, its remaining reply is gone as well, and asking for it gives an
    // empty page instead of an error.
    EXPECT_TRUE(runTask(mock.fetchReplies(QStringLiteral("R"), QStringLiteral("c_R_1"), std::nullopt, 20, 0)).comments.empty());

    // Liking the same comment twice gives 4 both times, so a repeated like is not counted again.
    // An unknown id gives no count and does not throw.
    EXPECT_EQ(runTask(mock.likeComment(QStringLiteral("R"), QStringLiteral("c_R_2"))), 4);
    EXPECT_EQ(runTask(mock.likeComment(QStringLiteral("R"), QStringLiteral("c_R_2"))), 4);
    EXPECT_EQ(runTask(mock.unlikeComment(QStringLiteral("R"), QStringLiteral("nope"))), std::nullopt);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// ---- controller --------------------------------------------------------------------------

TEST(ReelCommentsController, SeedsOnceAndTakesATotalOnlyWhenItFits) {
    CommentsRig rig;
    // Two threads, a total of 7 and the reel's own count of 5. The total is not below the two
    // threads shown, so it replaces the 5 and is written to the shared counts.
    auto c = rig.loaded({commentsMade("a"), commentsMade("b")}, 7, 5);
    EXPECT_EQ(c->count(), 7);
    EXPECT_EQ(rig.counts->countFor(QStringLiteral("reel1")), 7);

    // A total below the threads shown leaves the count.
    CommentsRig low;
    // The shared map already holds 2, so the 9 passed to the load is not used. The page's total of
    // 3 is lower than its four threads and is refused, which leaves 2.
    low.counts->set(QStringLiteral("reel1"), 2);
    auto d = low.loaded({commentsMade("a"), commentsMade("b"), commentsMade("c"), commentsMade("d")}, 3, 9);
    EXPECT_EQ(d->count(), 2);  // seeded from the shared map, not the reel's own 9
}

// Lets a post and a reply overlap and answers them out of order. The calls are 0 for the load, 1
// for the post, 2 for the replies fetch and 3 for the reply.
TEST(ReelCommentsController, TemporaryIdsShareOneSequenceAndAPostAdoptsTheServersRecord) {
    CommentsRig rig;
    auto c = rig.loaded({commentsMade("a", 3)}, std::nullopt, 1);
    auto post = startTask(c->post(QStringLiteral("  first  ")));
    // The post is shown before any answer: at the front, pending, under the user's own name, and
    // already counted, 1 + 1 = 2.
    EXPECT_EQ(c->state().threads[0].comment.id, QStringLiteral("temp_c_1"));
    EXPECT_TRUE(c->state().threads[0].comment.pending);
    EXPECT_EQ(c->state().threads[0].comment.author.displayName, QStringLiteral("Ahmed"));
    EXPECT_TRUE(c->state().posting);
    EXPECT_EQ(c->count(), 2);
    // A second post while one is in flight does nothing.
    runTask(c->post(QStringLiteral("again")));
    EXPECT_EQ(rig.repo->count(QStringLiteral("post")), 1);

    // Thread a has moved to index 1 behind the new post. Replying opens it, so its replies are
    // fetched first and the reply itself is sent after that.
    auto reply = startTask(c->reply(QStringLiteral("a"), QStringLiteral("answer")));
    // This reference is used before events run again. Later checks ask state() anew, because an
    // answer may rebuild the threads.
    const CommentThread& t = c->state().threads[1];
    EXPECT_EQ(t.replies.back().id, QStringLiteral("temp_r_2"));
    EXPECT_EQ(t.repliesStatus, RepliesStatus::loading);  // three replies exist and were never loaded
    // The parent's count rises at once, from 3 to 4, in step with the temporary reply.
    EXPECT_EQ(t.comment.replyCount, 4);

    // The replies page lands first: the temporary reply stays after the loaded ones.
    ReelCommentsPage replies;
    replies.comments = {commentsMade("r1"), commentsMade("r2"), commentsMade("r3")};
    rig.repo->replyPages.push_back(replies);
    rig.repo->answer(2);  // the replies fetch
    ASSERT_TRUE(spinUntil([&] { return c->state().threads[1].repliesStatus == RepliesStatus::loaded; }));
    EXPECT_EQ(c->state().threads[1].replies.back().id, QStringLiteral("temp_r_2"));

    rig.repo->answer(1);  // the post
    ASSERT_TRUE(spinUntil([&] { return post->done; }));
    const ReelComment& mine = c->state().threads[0].comment;
    // The server's id takes the place of temp_c_1 in the same position, so the thread does not
    // jump when the answer comes.
    EXPECT_EQ(mine.id, QStringLiteral("stored_1"));
    EXPECT_EQ(mine.author.displayName, QStringLiteral("Ahmed"));  // the server named no author
    EXPECT_FALSE(mine.pending);
    EXPECT_FALSE(c->state().posting);
    rig.repo->answer(3);
    ASSERT_TRUE(spinUntil([&] { return reply->done; }));
    // Three loaded replies and the stored one make four, so the temporary reply was replaced and
    // not kept beside it.
    EXPECT_EQ(c->state().threads[1].replies.size(), 4u);
    // The starting 1 plus the post plus the reply. Confirming a write does not count it a second
    // time.
    EXPECT_EQ(c->count(), 3);
    EXPECT_EQ(c->writesInFlight(), 0);

    // A new controller for the same reel starts its ids at 1 again and its count from the map.
    auto again = rig.make();
    // The 0 passed here is ignored because the map already knows the reel. The rig has no page
    // left, so the answer is empty and without a total, and the 3 stays.
    auto load = startTask(again->loadInitial(0));
    EXPECT_EQ(again->count(), 3);
    rig.repo->answer(int(rig.repo->calls.size()) - 1);
    ASSERT_TRUE(spinUntil([&] { return load->done; }));
}

// Each write is shown at once and then refused or confirmed, and what is left must match the state
// before it. The calls are 1 post, 2 delete, 3 like, 4 unlike and 5 reply.
TEST(ReelCommentsController, FailedWritesUndoExactlyTheirChange) {
    CommentsRig rig;
    // The total of 9 is above the three threads shown and is taken as the starting count. The 4
    // replies of a matter for the delete below.
    auto c = rig.loaded({commentsMade("a", 4), commentsMade("b", 1, 0), commentsMade("c")}, 9);
    ASSERT_EQ(c->count(), 9);

    auto post = startTask(c->post(QStringLiteral("x")));
    rig.repo->fail(1);
    ASSERT_TRUE(spinUntil([&] { return post->done; }));
    // The failure also reaches the caller through the task, so the view can report it; undoing the
    // change does not swallow it.
    EXPECT_TRUE(post->error);
    EXPECT_EQ(commentsIds(c->state()), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(c->count(), 9);

    // Deleting a thread is worth one plus its replies; a refusal puts it back in its place.
    auto del = startTask(c->remove(QStringLiteral("a")));
    EXPECT_EQ(commentsIds(c->state()), (QStringList{"b", "c"}));
    // 9 - (1 + 4) = 4.
    EXPECT_EQ(c->count(), 4);
    rig.repo->fail(2);
    ASSERT_TRUE(spinUntil([&] { return del->done; }));
    // a returns to the first place and not to the end, so its old position has to be remembered
    // during the delete.
    EXPECT_EQ(commentsIds(c->state()), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(c->count(), 9);

    // A like the server answers without a count keeps the local one; a refused one restores it.
    auto like = startTask(c->toggleLike(QStringLiteral("b")));
    EXPECT_EQ(c->state().threads[1].comment.likeCount, 1);
    EXPECT_TRUE(c->state().threads[1].comment.pending);
    runTask(c->toggleLike(QStringLiteral("b")));  // pending: ignored
    EXPECT_EQ(rig.repo->count(QStringLiteral("like")), 1);
    rig.repo->answer(3);
    ASSERT_TRUE(spinUntil([&] { return like->done; }));
    // likeAnswer is unset, so the confirmation brings no number and the local 0 + 1 stands.
    EXPECT_EQ(c->state().threads[1].comment.likeCount, 1);
    EXPECT_TRUE(c->state().threads[1].comment.likedByMe);
    // Taken back locally, the like is restored by the refusal: the count is 1 again, the heart is
    // set and the comment can be pressed once more.
    auto unlike = startTask(c->toggleLike(QStringLiteral("b")));
    rig.repo->fail(4);
    ASSERT_TRUE(spinUntil([&] { return unlike->done; }));
    EXPECT_EQ(c->state().threads[1].comment.likeCount, 1);
    EXPECT_TRUE(c->state().threads[1].comment.likedByMe);
    EXPECT_FALSE(c->state().threads[1].comment.pending);

    // A reply refused takes its temporary reply and the parent's count back.
    auto reply = startTask(c->reply(QStringLiteral("c"), QStringLiteral("r")));
    // c has no replies, so it counts as loaded straight away and no fetch is sent. That makes the
    // reply call 5.
    EXPECT_EQ(c->state().threads[2].repliesStatus, RepliesStatus::loaded);  // nothing to load first
    rig.repo->fail(5);
    ASSERT_TRUE(spinUntil([&] { return reply->done; }));
    EXPECT_TRUE(c->state().threads[2].replies.empty());
    EXPECT_EQ(c->state().threads[2].comment.replyCount, 0);
    EXPECT_EQ(c->count(), 9);
}

// The count is shown outside the sheet as well, so a write must finish its bookkeeping after the
// controller's owner has let go of it.
TEST(ReelCommentsController, TheSharedCountOutlivesTheSheet) {
    for (const bool fails : {false, true}) {
        CommentsRig rig;
        auto c = rig.loaded({commentsMade("a")}, 5);
        auto post = startTask(c->post(QStringLiteral("x")));
        EXPECT_EQ(rig.counts->countFor(QStringLiteral("reel1")), 6);
        // Drops the test's reference while the post is suspended. The task has to keep what it
        // needs alive, or its end would touch freed memory.
        c.reset();  // the sheet closes mid-post
        if (fails) rig.repo->fail(1);
        else rig.repo->answer(1);
        ASSERT_TRUE(spinUntil([&] { return post->done; }));
        // A refused post takes back its one, 6 - 1 = 5; a stored one leaves the 6 that was counted
        // at the start.
        EXPECT_EQ(rig.counts->countFor(QStringLiteral("reel1")), fails ? 5 : 6);
    }
}

TEST(ReelCommentsController, TotalsWaitForWritesInFlightAndPagingAppendsNewThreads) {
    CommentsRig rig;
    // Built by hand because loaded() has no way to set hasMore, without which there would be no
    // next page to ask for.
    ReelCommentsPage first;
    first.comments = {commentsMade("a"), commentsMade("b")};
    first.hasMore = true;
    first.total = 2;
    rig.repo->pages.push_back(first);
    auto c = rig.make();
    auto load = startTask(c->loadInitial(0));
    rig.repo->answer(0);
    ASSERT_TRUE(spinUntil([&] { return load->done; }));
    // Leaves one thread shown and a count of 2 - 1 = 1 while the server has not yet confirmed.
    // This is call 1, and the next page is call 2.
    auto del = startTask(c->remove(QStringLiteral("b")));  // in flight
    ReelCommentsPage second;
    // The second page repeats a, as can happen when the list shifts between two requests; only c
    // may be appended.
    second.comments = {commentsMade("a"), commentsMade("c")};
    second.total = 40;
    rig.repo->pages.push_back(second);
    auto more = startTask(c->loadMore());
    runTask(c->loadMore());  // already loading
    EXPECT_EQ(rig.repo->count(QStringLiteral("comments")), 2);
    // The offset is the number of threads still shown, 1 after the delete, and not the 2 that were
    // loaded.
    EXPECT_EQ(rig.repo->calls[2]->offset, 1);
    rig.repo->answer(2);
    ASSERT_TRUE(spinUntil([&] { return more->done; }));
    EXPECT_EQ(commentsIds(c->state()), (QStringList{"a", "c"}));
    EXPECT_FALSE(c->state().hasMore);
    // A total sent during a write may or may not include it, so adopting it could count the delete
    // twice or not at all.
    EXPECT_EQ(c->count(), 1);  // the total of 40 arrived with the delete in flight
    // Releases the last waiting call, so that no coroutine is still polling when the rig goes
    // away.
    rig.repo->answer(1);
    ASSERT_TRUE(spinUntil([&] { return del->done; }));
}

// A failed fetch leaves the thread open in the error state, and opening it again is the way to
// retry.
TEST(ReelCommentsController, RepliesFailQuietlyAndRetryOnTheNextExpand) {
    CommentsRig rig;
    // replyCount says two replies exist but none are loaded, so expanding has to fetch them.
    auto c = rig.loaded({commentsMade("a", 2)});
    auto open = startTask(c->toggleReplies(QStringLiteral("a")));
    EXPECT_TRUE(c->state().threads[0].expanded);
    rig.repo->fail(1);
    ASSERT_TRUE(spinUntil([&] { return open->done; }));
    EXPECT_EQ(c->state().threads[0].repliesStatus, RepliesStatus::error);
    EXPECT_TRUE(c->state().threads[0].expanded);
    // Collapsing sends nothing: together with the next expand there are two reply fetches in all,
    // the failed one and the retry.
    runTask(c->toggleReplies(QStringLiteral("a")));  // collapse
    auto again = startTask(c->toggleReplies(QStringLiteral("a")));
    EXPECT_EQ(rig.repo->count(QStringLiteral("replies")), 2);
    rig.repo->answer(2);
    ASSERT_TRUE(spinUntil([&] { return again->done; }));
    // The retry is answered with an empty page. The status still becomes loaded, since it tells
    // that the fetch succeeded and not that replies came.
    EXPECT_EQ(c->state().threads[0].repliesStatus, RepliesStatus::loaded);
}

// One comment is pinned at a time, and ownership has two independent signs.
TEST(ReelCommentsController, PinsMoveToTheFrontAndOwnershipFollowsTheUser) {
    CommentsRig rig;
    ReelComment pinned = commentsMade("a");
    pinned.isPinned = true;
    auto c = rig.loaded({pinned, commentsMade("b"), commentsMade("c")});
    // Pinning c moves it to the front and takes the mark off a, which keeps its place ahead of b.
    c->applyPin(QStringLiteral("c"), true);
    EXPECT_EQ(commentsIds(c->state()), (QStringList{"c", "a", "b"}));
    EXPECT_TRUE(c->state().threads[0].comment.isPinned);
    EXPECT_FALSE(c->state().threads[1].comment.isPinned);
    // Unpinning clears the mark but moves nothing, so c stays in front.
    c->applyPin(QStringLiteral("c"), false);
    EXPECT_EQ(commentsIds(c->state()), (QStringList{"c", "a", "b"}));
    EXPECT_FALSE(c->state().threads[0].comment.isPinned);

    // Either sign is enough: the author's id equals the current user's, or the record carries
    // isMine, as flagged does with a foreign author.
    ReelComment byMe = commentsMade("m");
    byMe.author.id = QStringLiteral("me");
    EXPECT_TRUE(c->isOwn(byMe));
    EXPECT_FALSE(c->isOwn(commentsMade("x")));
    ReelComment flagged = commentsMade("y");
    flagged.isMine = true;
    EXPECT_TRUE(c->isOwn(flagged));
}

// A fixed now keeps the texts independent of when the test runs.
TEST(ReelCommentTimeAgo, WholeUnitsOnAFixedClock) {
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0));
    // Units are rounded down: 61 minutes are 1h, 25 hours 1d, and 13 days still 1w, with 2w
    // starting at 14. Less than a minute reads as now, and so does a time in the future, here 300
    // seconds ahead, as when two clocks disagree.
    struct Case {
        qint64 secondsAgo;
        const char* en;
        const char* ar;
    } cases[] = {{59, "now", "الآن"},         {-300, "now", "الآن"},      {5 * 60, "5m", "5 د"},
                 {61 * 60, "1h", "1 س"},      {25 * 3600, "1d", "1 ي"},   {13 * 86400, "1w", "1 أ"},
                 {15 * 86400, "2w", "2 أ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(commentTimeAgo(now.addSecs(-c.secondsAgo), now, true), QString::fromUtf8(c.en));
        EXPECT_EQ(commentTimeAgo(now.addSecs(-c.secondsAgo), now, false), QString::fromUtf8(c.ar));
    }
    // A comment without a date gets an empty text in place of a made-up time.
    EXPECT_EQ(commentTimeAgo(std::nullopt, now, true), QString());
}

// The painted "Reply", options and heart of each row stand as real controls over what they
// paint: pressed by the keyboard or a reader they do what the mouse on the painting does.
TEST(ReelCommentsList, PaintedActionsAreRealControlsOverTheirPainting) {
    // The painting is mirrored between the two directions, so the controls have to move with it;
    // checking one direction would not show a control left on the wrong side.
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        ReelCommentsView view(nullptr, [] { return QDateTime::currentDateTime(); });
        view.setLayoutDirection(direction);
        view.resize(420, 500);
        ReelCommentsState state;
        state.status = CommentsStatus::loaded;
        CommentThread first;
        first.comment = commentsMade(QStringLiteral("c1"), 0, 2);
        state.threads.push_back(first);
        CommentThread second;
        second.comment = commentsMade(QStringLiteral("c2"));
        second.comment.pending = true;  // not yet on the server: nothing to answer or like
        state.threads.push_back(second);
        view.setState(state);
        view.show();
        std::vector<std::pair<int, CommentHit>> hits;
        // Controls and painting report through the same callback, so one recorder is enough to
        // compare them.
        view.onHit = [&](int row, CommentHit hit) { hits.emplace_back(row, hit); };
        QPushButton* reply = nullptr;
        // The controls are made after the view is shown, as events run, so the test waits for one
        // of them before using the rest.
        ASSERT_TRUE(spinUntil([&] { return (reply = view.findChild<QPushButton*>(QStringLiteral("reelCommentReply_c1"))) != nullptr; }));
        const struct {
            const char* key;
            CommentHit hit;
        } actions[] = {{"reelCommentReply_c1", CommentHit::reply}, {"reelCommentMore_c1", CommentHit::more}, {"reelCommentLike_c1", CommentHit::like}};
        for (const auto& a : actions) {
            auto* b = view.findChild<QPushButton*>(QString::fromLatin1(a.key));
            ASSERT_TRUE(b) << a.key;
            // The centre of the control must fall on the painted area for the same action, so a
            // mouse and a keyboard user get the same result.
            EXPECT_EQ(view.hitAt(b->geometry().center()), a.hit) << a.key;
            hits.clear();
            b->click();
            // Exactly one hit: the press must not be reported by the control and then again by the
            // painting under it.
            ASSERT_EQ(hits.size(), 1u) << a.key;
            EXPECT_EQ(hits[0], std::make_pair(0, a.hit)) << a.key;
        }
        auto* pendingReply = view.findChild<QPushButton*>(QStringLiteral("reelCommentReply_c2"));
        // The control of a pending comment exists but is disabled, so a reader still finds it and
        // learns that it cannot be used yet.
        ASSERT_TRUE(pendingReply);
        EXPECT_FALSE(pendingReply->isEnabled());
    }
}

// A reader tells each row's actions apart by the comment they act on (its author and first
// words), in the shown language.
TEST(ReelCommentsList, EachCommentsActionsSayWhichCommentTheyActOn) {
    ReelCommentsView view(nullptr, [] { return QDateTime::currentDateTime(); });
    view.resize(420, 500);
    ReelCommentsState state;
    state.status = CommentsStatus::loaded;
    CommentThread first;
    first.comment = commentsMade(QStringLiteral("c1"));
    CommentThread second;
    second.comment = commentsMade(QStringLiteral("c2"));
    second.comment.author.displayName = QStringLiteral("سارة");
    // Changes the wording of the like control from liking to taking the like back.
    second.comment.likedByMe = true;
    CommentThread third;  // by the same person: told apart by its first words
    third.comment = commentsMade(QStringLiteral("c3"));
    third.comment.author.displayName = QStringLiteral("سارة");
    third.comment.text = QStringLiteral("A long comment that goes on past the words a reader needs");
    state.threads = {first, second, third};
    RuntimeLocalizations::use(QStringLiteral("ar"));
    view.setState(state);
    view.show();
    // Gives an empty name for a control that is not there yet, so the wait below goes on instead
    // of using a null pointer.
    const auto nameOf = [&](const char* key) {
        auto* b = view.findChild<QPushButton*>(QString::fromLatin1(key));
        return b ? b->accessibleName() : QString();
    };
    // Author and text are kept as written in both languages; only the words around them change.
    // The long text of c3 is cut after a whole word and ends in an ellipsis.
    const struct {
        const char* language;
        const char* key;
        const char* name;
    } cases[] = {
        {"ar", "reelCommentReply_c1", "الرد على Someone: text c1"},
        {"ar", "reelCommentReply_c2", "الرد على سارة: text c2"},
        {"ar", "reelCommentReply_c3", "الرد على سارة: A long comment that goes on past the…"},
        {"ar", "reelCommentMore_c2", "خيارات تعليق سارة: text c2"},
        {"ar", "reelCommentLike_c1", "إعجاب بتعليق Someone: text c1"},
        {"ar", "reelCommentLike_c2", "إلغاء الإعجاب بتعليق سارة: text c2"},
        {"en", "reelCommentReply_c2", "Reply to سارة: text c2"},
        {"en", "reelCommentMore_c1", "Options for the comment of Someone: text c1"},
        {"en", "reelCommentLike_c1", "Like the comment of Someone: text c1"},
        {"en", "reelCommentLike_c2", "Unlike the comment of سارة: text c2"},
    };
    for (const auto& c : cases) {
        // Switches only when the row's language is not the current one. The state is set again
        // after a switch so that the view writes its names in the new language.
        if (RuntimeLocalizations::isEnglish() != (QLatin1String(c.language) == QLatin1String("en"))) {
            RuntimeLocalizations::use(QString::fromLatin1(c.language));
            view.setState(state);
        }
        // The names follow the state through later events, so each one is waited for and the last
        // value seen is printed on failure.
        EXPECT_TRUE(spinUntil([&] { return nameOf(c.key) == QString::fromUtf8(c.name); }))
            << c.language << " " << c.key << ": " << nameOf(c.key).toStdString();
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Asks the model directly, without a view, how a pinned row is marked for finding it and for
// reading it aloud.
TEST(ReelCommentsList, APinnedCommentCarriesItsMarkKeyAndIsReadAsPinned) {
    ReelCommentsModel model;
    ReelCommentsState state;
    state.status = CommentsStatus::loaded;
    CommentThread pinned;
    pinned.comment = commentsMade(QStringLiteral("c1"));
    pinned.comment.isPinned = true;
    CommentThread plain;
    plain.comment = commentsMade(QStringLiteral("c2"));
    state.threads = {pinned, plain};
    model.setState(state);
    EXPECT_EQ(model.data(model.index(0), ReelCommentsModel::PinKeyRole).toString(), QStringLiteral("reelCommentPinned_c1"));
    // A plain row gives an invalid value and not an empty key, so the two kinds can be told apart
    // by isValid().
    EXPECT_FALSE(model.data(model.index(1), ReelCommentsModel::PinKeyRole).isValid());
    // The word stands in front of the accessible text but not of the displayed one. The model is
    // not given its state again after the switch, so the text has to be put together in the
    // current language when it is asked for.
    for (const auto& [lang, word] : {std::pair{"en", "Pinned · "}, std::pair{"ar", "مثبّت · "}}) {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        EXPECT_TRUE(model.data(model.index(0), Qt::AccessibleTextRole).toString().startsWith(QString::fromUtf8(word))) << lang;
        EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).toString().startsWith(QString::fromUtf8(word)));
        EXPECT_FALSE(model.data(model.index(1), Qt::AccessibleTextRole).toString().contains(QString::fromUtf8(word)));
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
