/*
 * Checks the creator market from its money calls down to the pixels of its tiles. The fixture
 * sends buys, offers and counters over HTTP to a local backend, while a recording UI keeps what
 * the page would have been told. The rule tests feed JSON to plain functions and compare flags,
 * amounts and texts. The grid tests measure geometry, text layouts and painted colours, and the
 * market tab tests look at which queries go out and which answer ends up on screen.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include "app/core/l10n/bidi_text.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/image_cache.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/data/creator_sample_repository.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/clip_detail_rules.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/creator_market/presentation/clip_money_actions.h"
#include "app/features/creator_market/presentation/creator_own_tabs.h"
#include "app/features/creator_market/presentation/creator_shell.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "creator_test_support.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using creator_test::creatorObject;
using creator_test::CreatorLanguage;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// Records what the money actions tell the page. Entries of failures and requireds are added
// together, so the same index in both lists belongs to the same failed payment.
class CreatorFlowFakeUi : public ClipFlowUi {
public:
    void say(const QString& t) override { said << t; }
    QCoro::Task<void> payFailed(std::exception_ptr error, QString required) override {
        failures << creatorErrorCode(error);
        requireds << required;
        co_return;
    }
    void busyChanged() override { ++busyChanges; }
    QStringList said, failures, requireds;
    int busyChanges = 0;
};

class CreatorFlowTest : public ::testing::Test {
protected:
    // The order matters: the client needs the backend's address, and the replies have to be
    // registered before the subscriptions below, which start the first requests.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        auto repo = std::make_shared<HttpCreatorRepository>(buildPlainClient(o));
        container = std::make_unique<di::ProviderContainer>(
            std::vector<di::Override>{creatorRepositoryProvider.overrideWithValue(std::shared_ptr<CreatorRepository>(repo))});
        backend->on("GET", "/api/v1/creator/listings/L1", FakeReply::json(200, R"({"data":{"id":"L1","copyPriceMinor":"5000"}})"));
        backend->on("GET", "/api/v1/creator/purchases/mine", FakeReply::json(200, R"({"data":{"items":[]}})"));
        ui = std::make_shared<CreatorFlowFakeUi>();
        actions = std::make_unique<ClipMoneyActions>(*container, ui);
        // The page watches both, as the clip page and the Bought tab do.
        detailSub = container->listen<di::AsyncValue<ClipDetail>>(creatorDetailProvider(QStringLiteral("L1")), [](auto*, auto&) {});
        // The callbacks do nothing; holding the subscriptions is the point. A provider that is
        // being listened to fetches again once it is invalidated, and the tests count those
        // requests.
        purchasesSub = container->listen<di::AsyncValue<std::vector<ClipPurchase>>>(creatorPurchasesProvider, [](auto*, auto&) {});
        // Waits for the first purchases request, so that every test starts from a count of 1 and a
        // count of 2 means one reload.
        spinUntil([&] { return backend->count("GET", "/api/v1/creator/purchases/mine") == 1; });
    }
    // Searches the log from the newest request backwards, so it gives the key of the latest buy,
    // or an empty string when none was sent.
    QString sentKey() const {
        for (auto it = backend->log().rbegin(); it != backend->log().rend(); ++it)
            if (it->path.endsWith(QStringLiteral("/buy"))) return json::parse(it->body).value["requestKey"].toString();
        return {};
    }
    void buy() { runTask(actions->buy(QStringLiteral("L1"), QStringLiteral("COPY"), QStringLiteral("5000"))); }

    // Members are destroyed in reverse order: subscriptions and actions go before the container
    // they use, and the container goes before the backend that answers it.
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<di::ProviderContainer> container;
    std::shared_ptr<CreatorFlowFakeUi> ui;
    std::unique_ptr<ClipMoneyActions> actions;
    di::Subscription detailSub, purchasesSub;
};

}  // namespace

TEST_F(CreatorFlowTest, ABuyCarriesAFreshKeyAndRefreshesTheListingAndPurchases) {
    backend->on("POST", "/api/v1/creator/listings/L1/buy", FakeReply::json(200, R"({"success":true})"));
    // The listing's first request isn't waited for in the setup, so its count is taken here and
    // compared with "greater than" and not with a fixed number.
    const int detailsBefore = backend->count("GET", "/api/v1/creator/listings/L1");
    buy();
    const QString first = sentKey();
    // The key has the form of a random UUID: groups of 8-4-4-4-12 with hyphens make 36 characters,
    // the version digit 4 falls on index 14, and the variant digit, one of 8, 9, a or b, on index
    // 19.
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(first[14], QLatin1Char('4'));
    EXPECT_TRUE(QStringLiteral("89ab").contains(first[19]));
    EXPECT_EQ(ui->said, QStringList{creator_ui::boughtText()});
    EXPECT_TRUE(spinUntil([&] {
        return backend->count("GET", "/api/v1/creator/listings/L1") > detailsBefore &&
               backend->count("GET", "/api/v1/creator/purchases/mine") == 2;
    }));
    buy();
    EXPECT_NE(sentKey(), first) << "each confirmed purchase gets its own key";
    // Two buys, each reporting at least that it became busy and that it finished, give four
    // changes or more.
    EXPECT_GE(ui->busyChanges, 4);
}

TEST_F(CreatorFlowTest, ALostAnswerKeepsTheKeyAndARefusalSpeaksThePayError) {
    // The two queued replies are used in turn. A 502 leaves open whether the purchase went
    // through, so the key is kept; the 422 that follows is a definite no, after which the key is
    // dropped.
    backend->queue("POST", "/api/v1/creator/listings/L1/buy", FakeReply::json(502, "{}"));
    buy();
    const QString kept = sentKey();
    EXPECT_EQ(actions->pendingBuyKey(), kept);
    EXPECT_TRUE(ui->said.isEmpty()) << "the page tells it, not the message bar";
    EXPECT_EQ(actions->lostAnswer().words(), moneyOutcomeUnknownText());
    EXPECT_TRUE(ui->failures.isEmpty());
    backend->queue("POST", "/api/v1/creator/listings/L1/buy",
                   FakeReply::json(422, R"({"error":{"code":"INSUFFICIENT_WALLET_BALANCE","details":{"availableMinor":"100"}}})"));
    // Listing, kind and price are the same as before, which is what lets this call reuse the kept
    // key.
    buy();
    EXPECT_EQ(sentKey(), kept) << "the same purchase after a lost answer repeats its key";
    EXPECT_EQ(ui->failures, QStringList{QStringLiteral("INSUFFICIENT_WALLET_BALANCE")});
    // The refusal's details name only the available amount; the required one is the price given to
    // buy().
    EXPECT_EQ(ui->requireds, QStringList{QStringLiteral("5000")});
    EXPECT_TRUE(actions->pendingBuyKey().isEmpty());
}

TEST_F(CreatorFlowTest, APageClosedDuringTheBuyHearsNothingButTheProvidersStillReload) {
    backend->on("POST", "/api/v1/creator/listings/L1/buy", FakeReply::json(200, "{}").after(150));
    // Started without waiting, and the reply is delayed, so the page's objects are released while
    // the request is still on its way.
    auto running = test_support::startTask(actions->buy(QStringLiteral("L1"), QStringLiteral("COPY"), QStringLiteral("5000")));
    std::weak_ptr<CreatorFlowFakeUi> weak = ui;
    ui.reset();
    actions.reset();
    // Proves that the running buy holds no owning reference to the UI; if it did, a closed page
    // would stay alive until the answer came.
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(spinUntil([&] { return running->done; }));
    // The actions object is gone by now, so the running task has to reach the providers without
    // it.
    EXPECT_TRUE(spinUntil([&] { return backend->count("GET", "/api/v1/creator/purchases/mine") == 2; }));
}

TEST_F(CreatorFlowTest, OffersAndCountersSpeakTheirOutcome) {
    backend->on("POST", "/api/v1/creator/listings/L1/offers", FakeReply::json(200, R"({"data":{"purchased":false}})"));
    runTask(actions->offer(QStringLiteral("L1"), QStringLiteral("COPY"), 4000, QStringLiteral(" hi ")));
    const auto sent = std::find_if(backend->log().begin(), backend->log().end(),
                                   [](const FakeRequest& r) { return r.path.endsWith(QStringLiteral("/offers")); });
    ASSERT_NE(sent, backend->log().end());
    // An offer carries its key in a header, whereas a buy puts it in the body as requestKey.
    EXPECT_FALSE(sent->header("Idempotency-Key").value_or(QByteArray()).isEmpty());
    backend->on("POST", "/api/v1/creator/offers/O1/accept-counter",
                FakeReply::json(400, R"({"error":{"code":"INSUFFICIENT_WALLET_BALANCE"}})"));
    runTask(actions->acceptCounter(QStringLiteral("L1"), QStringLiteral("O1"), QStringLiteral("4500")));
    EXPECT_EQ(ui->requireds, QStringList{QStringLiteral("4500")});
    // The one message comes from the offer. The refused counter goes to payFailed, with the
    // counter's price as the required amount, and says nothing.
    ASSERT_EQ(ui->said.size(), 1);
    // The fixture doesn't set a language, so either wording is accepted.
    EXPECT_TRUE(ui->said.front().contains(QStringLiteral("offer")) || ui->said.front().contains(QStringLiteral(u"عرضك")));
}

TEST(CreatorRulesTest, BoxesFollowTheViewer) {
    // The flags come after the JSON in the order declared here. An owner gets the owner box and
    // nothing else, and a creator who isn't the owner gets a note on a paused clip. A bought copy
    // can be upgraded only when an exclusive price exists, and an exclusive purchase has nothing
    // left to upgrade to. A plain viewer of a rejected clip gets no box at all.
    struct Case {
        const char* json;
        bool note, purchase, buy, upgrade, owner;
    } cases[] = {
        {R"({"status":"LISTED","isOwner":true,"isCreator":true})", false, false, false, false, true},
        {R"({"status":"PAUSED","isCreator":true})", true, false, false, false, false},
        {R"({"status":"LISTED","exclusivePriceMinor":"9000","myPurchase":{"id":"p","kind":"COPY"}})", false, true, false, true, false},
        {R"({"status":"LISTED","myPurchase":{"id":"p","kind":"COPY"}})", false, true, false, false, false},
        {R"({"status":"LISTED","exclusivePriceMinor":"9000","myPurchase":{"id":"p","kind":"EXCLUSIVE"}})", false, true, false, false, false},
        {R"({"status":"LISTED"})", false, false, true, false, false},
        {R"({"status":"REJECTED"})", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto b = clip_detail::boxesFor(ClipDetail::fromJson(creatorObject(c.json)));
        EXPECT_EQ(b.statusNote, c.note) << c.json;
        EXPECT_EQ(b.purchase, c.purchase) << c.json;
        EXPECT_EQ(b.buy, c.buy) << c.json;
        EXPECT_EQ(b.upgrade, c.upgrade) << c.json;
        EXPECT_EQ(b.owner, c.owner) << c.json;
    }
    CreatorLanguage en("en");
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-01-01T10:00:00Z"), Qt::ISODate);
    // A complaint is open while the purchase is HELD and its deadline lies ahead: with now at
    // 10:00, 12:00 is open and 09:00 is closed. A deadline that can't be read, such as "soon",
    // counts as closed.
    EXPECT_TRUE(clip_detail::complaintOpen({"p", "COPY", "HELD", QStringLiteral("2026-01-01T12:00:00Z")}, now));
    EXPECT_FALSE(clip_detail::complaintOpen({"p", "COPY", "HELD", QStringLiteral("2026-01-01T09:00:00Z")}, now));
    EXPECT_FALSE(clip_detail::complaintOpen({"p", "COPY", "HELD", QStringLiteral("soon")}, now));
    EXPECT_FALSE(clip_detail::complaintOpen({"p", "COPY", "RELEASED", QStringLiteral("2026-01-01T12:00:00Z")}, now));
    // The COUNTERED status isn't enough by itself: with both optional fields empty there is no
    // counter to answer.
    EXPECT_FALSE(clip_detail::countered({"o", "100", "COUNTERED", std::nullopt, std::nullopt}));
    // A kind without a label is shown as it came, and "2025" is no full date, so nothing follows
    // the dot.
    EXPECT_EQ(clip_detail::historyLabel({"GIFTED", std::nullopt, QStringLiteral("2025")}), QStringLiteral("GIFTED · "));
    EXPECT_EQ(clip_detail::exclusiveExplanation(3),
              QStringLiteral("Exclusive: the video is yours from now on. The 3 who bought a copy before you keep using theirs."));
    EXPECT_EQ(clip_detail::statusNote(ClipCard::fromJson(creatorObject(R"({"status":"REJECTED","rejectionReason":"Noisy"})"))),
              QStringLiteral("Status: Rejected\nNoisy"));
}

TEST(CreatorRulesTest, TheShortfallIsAtLeastOnePound) {
    // Builds the refusal from the details the server would send; the second argument is the amount
    // the page itself believed was needed.
    const auto shortOf = [](const char* details, const char* required) {
        return creator_ui::payShortfall(
            std::make_exception_ptr(CreatorException(QStringLiteral("INSUFFICIENT_WALLET_BALANCE"), creatorObject(details))),
            QString::fromLatin1(required));
    };
    // 5000 less 4950 leaves 50, which is raised to the floor of 100 minor units. The amount in the
    // details wins over the "0" passed in, and the figures may be strings or numbers.
    EXPECT_EQ(shortOf(R"({"requiredMinor":"5000","availableMinor":4950})", "0"), 100);
    EXPECT_EQ(shortOf(R"({})", "2500"), 2500);
    // An unreadable required amount isn't replaced by the page's own figure: the result is the
    // floor of 100, not 2499.
    EXPECT_EQ(shortOf(R"({"requiredMinor":"x","availableMinor":"1"})", "2500"), 100);
    EXPECT_EQ(shortOf(R"({"requiredMinor":"900000","availableMinor":"1250"})", "0"), 898750);
    EXPECT_FALSE(creator_ui::payShortfall(std::make_exception_ptr(CreatorException(QStringLiteral("OTHER"))), QStringLiteral("1")));
}

TEST(CreatorRulesTest, OwnTabsRowsAndFigures) {
    CreatorLanguage en("en");
    const auto stats = [](const char* owed) {
        CreatorEarnings e;
        e.owedMinor = QString::fromLatin1(owed);
        return creator_own::earningsStats(e);
    };
    // The fifth figure appears only for a positive amount owed; zero, a negative amount and
    // unreadable text leave the usual four. For 1500 minor units it reads 15 EGP and is marked as
    // a warning.
    EXPECT_EQ(stats("0").size(), 4u);
    EXPECT_EQ(stats("-5").size(), 4u);
    EXPECT_EQ(stats("lots").size(), 4u);
    ASSERT_EQ(stats("1500").size(), 5u);
    EXPECT_TRUE(stats("1500").back().warning);
    EXPECT_EQ(stats("1500").back().value, QStringLiteral("15 EGP"));
    CreatorSale s = CreatorSale::fromJson(creatorObject(R"({"kind":"RESALE","at":"2025-03-01T10:00:00Z","priceMinor":"1000","status":"ODD"})"));
    EXPECT_EQ(creator_own::saleRow(s).line1, QStringLiteral("Resale · 2025-03-01"));
    EXPECT_EQ(creator_own::saleRow(s).trailingText, QStringLiteral("ODD"));
    s.boughtByCorvel = true;
    // Nine characters are one short of a full date, so the row shows an empty date and not a cut
    // one.
    s.at = QStringLiteral("2025-03-0");
    EXPECT_EQ(creator_own::saleRow(s).line1, QStringLiteral("Bought by Corvel · "));
    const ClipPurchase refunded =
        ClipPurchase::fromJson(creatorObject(R"({"status":"REFUNDED","clip":{"title":"T","product":{"model":""}}})"));
    EXPECT_FALSE(creator_own::purchaseRow(refunded).actionEnabled);
    // The title falls back to the general word when the product's model is empty, even though the
    // clip has a title of its own.
    EXPECT_EQ(creator_own::purchaseRow(refunded).title, QStringLiteral("Video"));
    EXPECT_TRUE(creator_own::myClipTile(ClipCard::fromJson(creatorObject(R"({"status":"REJECTED"})"))).footerWarning);
    CreatorLanguage ar("ar");
    EXPECT_EQ(creator_own::saleRow(CreatorSale::fromJson(creatorObject(R"({"at":"2025-03-01"})"))).line1, QStringLiteral(u"نسخة · ٢٠٢٥-٠٣-٠١"));
}

TEST(CreatorRulesTest, TileTextsNeverShowAFreePrice) {
    CreatorLanguage en("en");
    // Without a title the topic's name is used, and 65 seconds become 1:05. The copy price
    // "1500.0" isn't a whole number of minor units, so it shows a dash and not zero, while the
    // plain number 90000 is read as 900 EGP.
    const ClipTileTexts t = clipTileTexts(ClipCard::fromJson(creatorObject(
        R"({"section":"READY_CLIP","topic":"TECH","orientation":"SQUARE","durationSeconds":65,"demandCount":2,"copyPriceMinor":"1500.0","exclusivePriceMinor":90000})")));
    EXPECT_EQ(t.title, QStringLiteral("Tech"));
    EXPECT_EQ(t.shapePill, QStringLiteral("Square · 1:05"));
    EXPECT_EQ(t.demandPill, QStringLiteral("2 want it"));
    EXPECT_EQ(bidi::plain(t.copyLine), QStringLiteral("Copy \u2014"));
    EXPECT_EQ(bidi::plain(t.exclusiveLine), QStringLiteral("Exclusive 900 EGP"));
    EXPECT_TRUE(clipTileTexts(ClipCard::fromJson({})).shapePill.isEmpty());
}

TEST(CreatorGridTest, TwoTilesFillEveryRowAtAnyWidthAndDirection) {
    std::vector<ClipTileItem> items;
    // Five tiles make an odd count, so the last row holds a single one.
    for (int i = 0; i < 5; ++i) {
        ClipTileItem item;
        const QByteArray text = QStringLiteral(R"({"id":"c%1","section":"READY_CLIP","topic":"TECH","orientation":"VERTICAL","durationSeconds":45})").arg(i).toUtf8();
        item.card = ClipCard::fromJson(creatorObject(text.constData()));
        items.push_back(item);
    }
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const int width : {360, 419, 420, 421, 800}) {
            // A new view for each combination, so no layout is carried over from the previous
            // width or direction.
            ClipGridView grid(nullptr, ClipGridView::Form::grid, {});
            grid.setLayoutDirection(direction);
            grid.resize(width, 400);
            grid.setItems(items);
            grid.show();
            QCoreApplication::processEvents();
            const auto rect = [&](int row) { return grid.visualRect(grid.model()->index(row, 0)); };
            // Two tiles side by side, the third under them, none past the edge.
            EXPECT_EQ(rect(0).top(), rect(1).top()) << width << " " << int(direction);
            EXPECT_GT(rect(2).top(), rect(0).top()) << width;
            EXPECT_LE(std::max(rect(0).right(), rect(1).right()), grid.viewport()->width()) << width;
            EXPECT_GE(std::min(rect(0).left(), rect(1).left()), 0) << width;
            // The same room on both sides of the pair in either direction (but for rounding).
            const QRect pair = rect(0).united(rect(1));
            const QPoint left = grid.viewport()->mapTo(&grid, pair.topLeft()), right = grid.viewport()->mapTo(&grid, pair.topRight());
            // The last pixel column is width - 1. In a grid 420 wide, a pair from x = 10 to x =
            // 409 leaves 10 on the left and 419 - 409 = 10 on the right; a difference of up to 3
            // is allowed.
            EXPECT_LE(std::abs(left.x() - (grid.width() - 1 - right.x())), 3) << width << " " << int(direction);
        }
}

// A tile's texts are shaped once per width and language: a repaint reuses them, a long title is
// cut to the tile, and another width or language lays them out again.
TEST(CreatorGridTest, TileTextsAreLaidOnceAndFollowWidthAndLanguage) {
    CreatorLanguage en("en");
    ClipTileItem item;
    item.card = ClipCard::fromJson(creatorObject(
        R"({"id":"c1","section":"READY_CLIP","title":"A very long title that cannot fit on one short tile line","copyPriceMinor":"15000","demandCount":3})"));
    ClipGridModel model(nullptr);
    model.setItems({item});
    const QFont font;
    // Returns the shared layout itself, so comparing two results tells whether it is the same
    // object and not merely the same text.
    const auto title = [&](int width) { return model.laid(0, font, width, Qt::LeftToRight, 1.0).lines.at(0).layout; };
    // Holding this pointer keeps the first layout alive, so a newly made one can't land on the
    // same address and pass for it.
    const std::shared_ptr<QTextLayout> narrow = title(180);
    EXPECT_EQ(title(180), narrow);  // kept, not shaped again
    EXPECT_TRUE(narrow->text().endsWith(QChar(0x2026))) << narrow->text().toStdString();
    // The cut title, ellipsis included, must leave at least 21 pixels of the tile's width free.
    EXPECT_LE(narrow->lineAt(0).naturalTextWidth(), 180 - 21);
    EXPECT_NE(title(900), narrow);
    EXPECT_EQ(title(900)->text(), *item.card.title);
    const ClipTileLaid& english = model.laid(0, font, 180, Qt::LeftToRight, 1.0);
    // Just the title and the copy price: the card has no exclusive price, so that line is left out
    // instead of being laid empty.
    ASSERT_EQ(english.lines.size(), 2u);
    EXPECT_TRUE(english.lines[1].layout->text().startsWith(QStringLiteral("Copy ")));
    EXPECT_TRUE(english.demandPill.layout && english.demandPill.size.width() > 12);
    EXPECT_FALSE(english.expertPill.layout);
    CreatorLanguage ar("ar");
    // Same row, font and width as the English call; the language and direction alone have changed,
    // and that has to be enough to lay the texts again.
    const ClipTileLaid& arabic = model.laid(0, font, 180, Qt::RightToLeft, 1.0);
    EXPECT_TRUE(arabic.lines.at(1).layout->text().startsWith(QStringLiteral(u"نسخة "))) << arabic.lines[1].layout->text().toStdString();
    EXPECT_EQ(arabic.lines[1].layout->textOption().textDirection(), Qt::RightToLeft);
}

// The empty tile made band by band is the one painted whole, at the sizes and pixel ratios a
// grid draws (and at sizes too short for bands).
TEST(CreatorGridTest, AnEmptyTileMadeInBandsIsTheOnePaintedWhole) {
    struct Case {
        QSize tile;
        qreal boxHeight;
        qreal dpr;
    };
    for (const Case& c : {Case{{188, 303}, 229, 1.0}, Case{{188, 303}, 229, 2.0}, Case{{150, 241}, 185, 1.5}, Case{{120, 60}, 40, 1.0},
                          Case{{160, 258}, 166, 1.25}}) {
        // The fourth argument asks for the tile painted in one piece, which serves as the
        // reference for the banded one.
        const QImage banded = clipEmptyTile(c.tile, c.boxHeight, c.dpr), whole = clipEmptyTile(c.tile, c.boxHeight, c.dpr, true);
        ASSERT_EQ(banded.size(), whole.size());
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = banded.pixel(x, y), b = whole.pixel(x, y);
                // Keeps the largest difference found in any colour or alpha channel of any pixel.
                // A limit of 1 leaves room for rounding, but a visible seam between bands would
                // exceed it.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                                  std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, 1) << c.tile.width() << "x" << c.tile.height() << " @" << c.dpr;
        EXPECT_EQ(qAlpha(banded.pixel(0, 0)), 0);  // a rounded corner
        // A quarter of the way down is still inside the picture box in each case: for the 60-high
        // tile it is row 15 of a box 40 high.
        EXPECT_EQ(banded.pixel(banded.width() / 2, banded.height() / 4), qRgb(0x0E, 0x0F, 0x14));
    }
}

// A tile paints its placeholder first and its picture once the worker has made it; only that
// tile is told to repaint, and a picture that never comes keeps its placeholder.
TEST(CreatorGridTest, ThumbnailsArriveOffTheUiThreadAndOnlyTheirTileRepaints) {
    auto cache = std::make_shared<ImageCache>();
    const QString good = QStringLiteral("https://cdn.example/t/good.jpg");
    QImage picture(180, 320, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    // Put into the cache beforehand, so the first tile needs no network and its colour is known in
    // advance.
    cache->insert(good, picture);
    std::vector<ClipTileItem> items;
    // The second address refuses at once: its picture never comes.
    for (const QString& url : {good, QStringLiteral("https://127.0.0.1:1/t/missing.jpg")}) {
        ClipTileItem item;
        item.card = ClipCard::fromJson(creatorObject(R"({"id":"c","section":"READY_CLIP","topic":"TECH"})"));
        item.card.thumbnailUrl = url;
        items.push_back(item);
    }
    ClipGridView grid(cache, ClipGridView::Form::grid, {});
    grid.resize(420, 400);
    grid.setItems(items);
    grid.show();
    // Connected before the first grab below, so that the repaint signals which follow painting are
    // counted.
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    // Takes one pixel from the middle column, a third of the way down the tile, where the picture
    // box lies. Grabbing the viewport also forces a paint, and painting is what asks for the
    // picture.
    const auto boxColour = [&](int row) {
        const QRect r = grid.visualRect(grid.model()->index(row, 0));
        return grid.viewport()->grab().toImage().pixelColor(r.center().x(), r.top() + r.height() / 3);
    };
    const QColor placeholder(0x0E, 0x0F, 0x14);
    // The first tile shows the placeholder although its picture is already cached: painting
    // doesn't wait for the tile-sized version to be made.
    EXPECT_EQ(boxColour(0), placeholder);
    EXPECT_EQ(boxColour(1), placeholder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxColour(0) == QColor(200, 40, 40); }, 5000));
    ASSERT_FALSE(changed.isEmpty());
    // Not one signal may name row 1, whose picture failed; a refresh of the whole grid would show
    // up here.
    for (const auto& args : changed) EXPECT_EQ(args.at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(boxColour(1), placeholder);
    // The same listings again (a reload) keep the picture made for them.
    grid.setItems(items);
    // Checked without waiting, so the picture has to be there in the first paint after the items
    // are set again.
    EXPECT_EQ(boxColour(0), QColor(200, 40, 40));
}

namespace {

// Counts the market's searches; the first answer of a run can be held back.
class CreatorCountingMarket : public SampleCreatorRepository {
public:
    QCoro::Task<std::vector<ClipCard>> market(QString section, QString search, std::optional<QString> topic,
                                              std::optional<QString> orientation) override {
        // Recorded before the sample search runs, so a query is counted from the moment it is
        // issued, whatever its answer turns out to be.
        calls.push_back({section, search, topic, orientation});
        auto t = SampleCreatorRepository::market(section, search, topic, orientation);
        co_return co_await std::move(t);
    }
    struct Call {
        QString section, search;
        std::optional<QString> topic, orientation;
    };
    std::vector<Call> calls;
};

}  // namespace

TEST(CreatorMarketTabTest, FiltersAndDebouncedSearchSendTheRightQuery) {
    auto repo = std::make_shared<CreatorCountingMarket>();
    di::ProviderContainer c({creatorRepositoryProvider.overrideWithValue(std::shared_ptr<CreatorRepository>(repo))});
    CreatorMarketTab tab(c);
    ASSERT_EQ(repo->calls.size(), 1u);
    EXPECT_EQ(repo->calls.back().section, QStringLiteral("PRODUCT_AD"));
    tab.chooseShape(QStringLiteral("VERTICAL"));
    // Choosing the same shape twice keeps it chosen and doesn't switch it off, but each choice
    // queries again: the first load and two choices make three calls.
    tab.chooseShape(QStringLiteral("VERTICAL"));
    EXPECT_EQ(repo->calls.size(), 3u);
    EXPECT_EQ(tab.orientation(), QStringLiteral("VERTICAL"));
    tab.chooseSection(QStringLiteral("READY_CLIP"));
    tab.tapTopic(QStringLiteral("COOKING"));
    EXPECT_EQ(repo->calls.back().topic, QStringLiteral("COOKING"));
    // The topic is held back for this section but not forgotten, so it is sent again two lines
    // further on without another tap.
    tab.chooseSection(QStringLiteral("PRODUCT_AD"));
    EXPECT_FALSE(repo->calls.back().topic) << "the topic is sent only for ready videos";
    tab.chooseSection(QStringLiteral("READY_CLIP"));
    EXPECT_EQ(repo->calls.back().topic, QStringLiteral("COOKING"));
    tab.chooseShape(std::nullopt);
    // Taken after the last filter change, so what is added from here on comes from typing alone.
    const std::size_t before = repo->calls.size();
    auto* search = tab.findChild<QLineEdit*>(QStringLiteral("creatorSearch"));
    ASSERT_TRUE(search);
    search->setText(QStringLiteral("ط"));
    // Each edit only sets the timer, so two edits in a row leave it running and send nothing.
    search->setText(QStringLiteral("طب"));
    EXPECT_TRUE(tab.searchTimer()->isActive());
    EXPECT_EQ(tab.searchTimer()->interval(), 450);
    EXPECT_EQ(repo->calls.size(), before);
    search->setText(QStringLiteral("طبخ"));
    // Sends the waiting search at once, so the test doesn't have to sit out the 450 ms. The result
    // is true because a search was pending, and three edits end up as one query with the last
    // text.
    EXPECT_TRUE(tab.firePendingSearch());
    ASSERT_EQ(repo->calls.size(), before + 1);
    EXPECT_EQ(repo->calls.back().search, QStringLiteral("طبخ"));
    ASSERT_TRUE(tab.grid());
    EXPECT_EQ(tab.grid()->gridModel()->rowCount(), 1);
}

TEST(CreatorMarketTabTest, ASlowEarlierAnswerNeverReplacesALaterOne) {
    auto backend = test_support::startFakeBackend();
    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    // The "slow" search gets two rows after a delay and all other queries get one row at once, so
    // the row count tells whose answer is on screen.
    backend->on("GET", "/api/v1/creator/market", [](const FakeRequest& r) {
        if (r.query.contains("q=slow")) return FakeReply::json(200, R"({"data":{"items":[{"id":"old1"},{"id":"old2"}]}})").after(300);
        return FakeReply::json(200, R"({"data":{"items":[{"id":"new"}]}})");
    });
    di::ProviderContainer c({creatorRepositoryProvider.overrideWithValue(
        std::shared_ptr<CreatorRepository>(std::make_shared<HttpCreatorRepository>(buildPlainClient(o))))});
    CreatorMarketTab tab(c);
    auto* search = tab.findChild<QLineEdit*>(QStringLiteral("creatorSearch"));
    search->setText(QStringLiteral("slow"));
    tab.firePendingSearch();
    search->setText(QStringLiteral("fast"));
    // The second search goes out while the first is still unanswered, so the replies arrive in the
    // opposite order to the requests.
    EXPECT_TRUE(tab.firePendingSearch());
    ASSERT_TRUE(spinUntil([&] { return tab.grid() != nullptr; }));
    // The condition can't become true, so this spins for the full 500, longer than the 300 by
    // which the slow answer is delayed. Without the wait, the checks below would pass before the
    // late answer had a chance to replace the grid.
    spinUntil([&] { return backend->log().size() >= 3 && false; }, 500);
    ASSERT_TRUE(tab.grid());
    ASSERT_EQ(tab.grid()->gridModel()->rowCount(), 1);
    EXPECT_EQ(tab.grid()->gridModel()->items().front().card.id, QStringLiteral("new"));
}
