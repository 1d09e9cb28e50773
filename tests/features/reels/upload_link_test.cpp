/*
 * Checks how a clip in the reels feature gets, changes or loses its linked product, from the
 * product sheet through the written deal button to remaking the clip in another style. A fake
 * store takes the writes and a fake screen answers each sheet from a script, so a test sets flags
 * or answers first, runs a flow to its end, then compares what both fakes recorded. Store writes
 * that are told to fail throw before they record anything, so an empty record means that nothing
 * was written. The sheet widgets are also driven directly, through object names, clicks and
 * signals, and they need the event loop to spin before their first load is finished. The last test
 * runs the whole upload flow and looks for the link written after publishing.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <deque>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/reels/upload/clip_product_link.h"
#include "app/features/reels/upload/clip_style_sheet.h"
#include "app/features/reels/upload/link_product_sheet.h"
#include "app/features/reels/upload/reel_upload_flow.h"
#include "support/run_task.h"
#include "tests/features/reels/reels_fakes.h"
#include "tests/features/reels/upload_fakes.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The id also forms the title, so "p1" gives "Product p1". An inactive product is built the same
// way and differs in its flag alone, which is what the filtering tests depend on.
MerchantProduct uploadLinkProduct(const char* id, bool active = true) {
    MerchantProduct p;
    p.id = QString::fromLatin1(id);
    p.title = QStringLiteral("Product ") + p.id;
    p.priceMinor = 125050;
    p.isActive = active;
    return p;
}

// Encodes a real picture in memory, because the preview decoder is expected to accept these bytes.
// The buffer must be open for writing before the save, or nothing reaches the byte array.
QByteArray uploadLinkPng() {
    QImage image(20, 36, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Both titles derive from the style, so "slide" gives "ع slide" and "E slide", and two previews in
// one reply stay distinguishable.
ClipStylePreview uploadLinkPreview(const char* style, qint64 variant = 0) {
    return ClipStylePreview{QString::fromLatin1(style), variant, QStringLiteral("ع ") + QString::fromLatin1(style),
                            QStringLiteral("E ") + QString::fromLatin1(style), uploadLinkPng()};
}

// The store the link talks to: a profile or none, products, and a record of the writes.
class UploadLinkStore : public MockMerchantStoreRepository {
public:
    // False makes the profile fetch answer with no store, which is a normal result and not an
    // error.
    bool merchant = true;
    // Each flag makes its calls throw until it is cleared, so a test can fail a step and then
    // retry it on the same store. A failing profile wins over the merchant flag, because it is
    // checked first.
    bool failProfile = false, failWrites = false, failMake = false, failPreviews = false;
    // The inactive product sits in the middle, so a filter has to drop it and still keep p1 before
    // p3.
    std::vector<MerchantProduct> products = {uploadLinkProduct("p1"), uploadLinkProduct("p2", false), uploadLinkProduct("p3")};
    // In order: call to action, reel id, target product id, button label. The last two are empty
    // when a link is removed.
    std::vector<std::tuple<QString, QString, std::optional<QString>, std::optional<QString>>> deals;
    std::vector<ClipStylePreviews> previewReplies;  // one per fetch, the last repeats
    // Holds the seed of every preview fetch, failed ones included, so a retry can be compared with
    // the attempt before it.
    std::vector<qint64> variantsAsked;
    QStringList made;

    QCoro::Task<std::optional<StoreProfile>> fetchStoreProfile() override {
        // Thrown inside a coroutine, the exception reaches the caller when the task is awaited,
        // not at the call itself.
        if (failProfile) throw MerchantDataException(QStringLiteral("unavailable"));
        if (!merchant) co_return std::nullopt;
        co_return StoreProfile{};
    }
    // Copies: a co_return of a member would move it out.
    QCoro::Task<std::vector<MerchantProduct>> fetchProducts() override { co_return std::vector<MerchantProduct>(products); }
    QCoro::Task<void> setUserReelDeal(QString cta, QString reelId, std::optional<QString> templateId, std::optional<QString> label) override {
        // Comes before the record, so a refused write leaves no entry in the deals.
        if (failWrites) throw MerchantDataException(QStringLiteral("unavailable"));
        deals.emplace_back(cta, reelId, templateId, label);
        co_return;
    }
    QCoro::Task<ClipStylePreviews> clipStylePreviews(QString, qint64 variant) override {
        // Recorded before the failure check, and also the source of the reply index below, so a
        // failed fetch uses up a reply position too.
        variantsAsked.push_back(variant);
        if (failPreviews) throw MerchantDataException(QStringLiteral("unavailable"));
        // Holds the index at the last reply: with one reply, the third fetch gives min(2, 0) = 0.
        // A test must set at least one reply before a fetch that should succeed; with none, the
        // bounds-checked access throws.
        const std::size_t at = std::min(variantsAsked.size() - 1, previewReplies.size() - 1);
        co_return ClipStylePreviews(previewReplies.at(at));
    }
    QCoro::Task<QString> productToClip(QString productId, QString style, std::optional<qint64> variant) override {
        if (failMake) throw MerchantDataException(QStringLiteral("REFUSED"));
        // Gives entries such as "make:p1:slide:1". A missing variant is written as -1, so it can't
        // be mistaken for variant 0.
        made << QStringLiteral("make:%1:%2:%3").arg(productId, style).arg(variant.value_or(-1));
        co_return QStringLiteral("new-reel");
    }
    QCoro::Task<void> remakeClip(QString reelId, QString style, std::optional<qint64> variant) override {
        if (failMake) throw MerchantDataException(QStringLiteral("REFUSED"));
        // The "remake" prefix and the reel id in place of the product id tell this call from a new
        // clip in the shared list.
        made << QStringLiteral("remake:%1:%2:%3").arg(reelId, style).arg(variant.value_or(-1));
        co_return;
    }
};

// A screen that answers each sheet from a script and records what the flow did.
class UploadLinkUi : public ClipProductLinkUi {
public:
    // Stands for the calling screen still being there; the flow asks through shown().
    bool visible = true;
    std::deque<LinkProductSheetAnswer> answers;  // an empty script dismisses
    // The reel id the style sheet hands back, or empty when it is closed without making a clip.
    std::optional<QString> styleAnswer;
    // One entry for each opened sheet, holding the product id it was told is linked. Its size
    // therefore counts the openings.
    std::vector<std::optional<QString>> sheetsFor;
    QStringList detours, messages, changed, styleSheets;

    bool shown() const override { return visible; }
    QCoro::Task<LinkProductSheetAnswer> openLinkSheet(std::optional<QString> linked) override {
        sheetsFor.push_back(linked);
        // A default-made answer counts as a dismissal, so a script that runs out ends the flow
        // instead of blocking it.
        LinkProductSheetAnswer a;
        if (!answers.empty()) {
            a = answers.front();
            answers.pop_front();
        }
        co_return a;
    }
    QCoro::Task<> detour(QString route) override {
        detours << route;
        co_return;
    }
    QCoro::Task<std::optional<QString>> openStyleSheet(QString productId, std::optional<QString> remake) override {
        // Joins product and reel as "p1/r1"; without a reel to remake, the part after the slash is
        // empty.
        styleSheets << productId + QLatin1Char('/') + remake.value_or(QString());
        co_return styleAnswer;
    }
    void message(const QString& text) override { messages << text; }
    void clipChanged(const QString& reelId) override { changed << reelId; }
};

// GoogleTest builds a new fixture for each test, so store and screen start untouched. The language
// is set through a static call and outlives the fixture, which is why it is chosen before each
// test that compares English texts and set to Arabic afterwards.
class UploadLinkTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    std::shared_ptr<UploadLinkStore> store = std::make_shared<UploadLinkStore>();
    std::shared_ptr<UploadLinkUi> ui = std::make_shared<UploadLinkUi>();
};

}  // namespace

// Follows the loaded data from a store with products, through one with nothing to offer, to no
// store and a failed fetch. Each step changes the same store, so the order of the blocks matters.
TEST_F(UploadLinkTest, SheetDataOffersOnlyActiveProductsOfAStore) {
    LinkProductsData data = runTask(loadLinkProducts(store));
    EXPECT_TRUE(data.merchant);
    ASSERT_EQ(data.products.size(), 2u);
    EXPECT_EQ(data.products[0].id, QStringLiteral("p1"));
    EXPECT_EQ(data.products[1].id, QStringLiteral("p3"));

    store->products = {uploadLinkProduct("p2", false)};
    data = runTask(loadLinkProducts(store));
    EXPECT_TRUE(data.merchant);
    EXPECT_TRUE(data.products.empty());  // the first-product invitation

    store->merchant = false;
    data = runTask(loadLinkProducts(store));
    EXPECT_FALSE(data.merchant);
    // A failed profile fetch must surface as an exception; turned into "no store", it would invite
    // an existing merchant to open one.
    store->failProfile = true;
    EXPECT_THROW(runTask(loadLinkProducts(store)), MerchantDataException);
}

TEST_F(UploadLinkTest, DetoursReopenTheSheetAtMostTwice) {
    // Adding the domain and coming back shows the sheet again, which now gives a product.
    ui->answers = {LinkProductDetour::addMerchant, LinkProductChoice{uploadLinkProduct("p1"), false}};
    // The linked id p9 is in neither answer, so finding it in both openings below shows that the
    // flow passes it on again after a detour.
    auto choice = runTask(showLinkProductSheet(ui, QStringLiteral("p9")));
    ASSERT_TRUE(choice && choice->product);
    EXPECT_EQ(choice->product->id, QStringLiteral("p1"));
    EXPECT_EQ(ui->detours, QStringList{QStringLiteral("/domains/catalog")});
    EXPECT_EQ(ui->sheetsFor, (std::vector<std::optional<QString>>{QStringLiteral("p9"), QStringLiteral("p9")}));

    // A second detour ends the flow without a third sheet.
    ui = std::make_shared<UploadLinkUi>();
    // The third answer would give a product if it were ever asked for, so an empty result shows
    // that the limit ended the flow and not a lack of answers.
    ui->answers = {LinkProductDetour::addMerchant, LinkProductDetour::addProduct, LinkProductChoice{uploadLinkProduct("p1"), false}};
    EXPECT_FALSE(runTask(showLinkProductSheet(ui, std::nullopt)));
    EXPECT_EQ(ui->detours, (QStringList{QStringLiteral("/domains/catalog"), QStringLiteral("/workspaces/merchant/products")}));
    EXPECT_EQ(ui->sheetsFor.size(), 2u);

    // Dismissed, or the calling screen gone: nothing.
    ui = std::make_shared<UploadLinkUi>();
    // The script is empty, so this one sheet opens and is dismissed.
    EXPECT_FALSE(runTask(showLinkProductSheet(ui, std::nullopt)));
    ui->visible = false;
    ui->answers = {LinkProductChoice{uploadLinkProduct("p1"), false}};
    EXPECT_FALSE(runTask(showLinkProductSheet(ui, std::nullopt)));
    // Still one, from the dismissed call above: with the screen gone, the second call opened no
    // sheet although an answer was waiting.
    EXPECT_EQ(ui->sheetsFor.size(), 1u);
}

// Runs one table of cases through the same flow and checks the three traces of each: the store
// write, the message and the notice that the clip changed.
TEST_F(UploadLinkTest, LinkingWritesTheDealButtonAndUnlinkingClearsIt) {
    struct Case {
        const char* name;
        std::optional<QString> linked;
        // Asks the flow to unlink straight away, without opening the sheet.
        bool remove;
        std::deque<LinkProductSheetAnswer> answers;
        bool failWrites;
        std::optional<QString> cta;  // the written call to action, none: nothing written
        // Empty means that the screen must show no message at all.
        QString message;
    };
    const LinkProductChoice p1{uploadLinkProduct("p1"), false};
    // The expected texts are read here, while English is set, so the cases have to run before the
    // language changes further down.
    const Case cases[] = {
        {"link", std::nullopt, false, {p1}, false, QStringLiteral("DEAL_TEMPLATE"), clip_link::linkedText()},
        {"the same product again", QStringLiteral("p1"), false, {p1}, false, QStringLiteral("DEAL_TEMPLATE"), clip_link::linkedText()},
        {"remove from the sheet", QStringLiteral("p1"), false, {LinkProductChoice{std::nullopt, true}}, false, QStringLiteral("NONE"),
         clip_link::removedText()},
        {"remove without a sheet", QStringLiteral("p1"), true, {p1}, false, QStringLiteral("NONE"), clip_link::removedText()},
        {"dismissed", std::nullopt, false, {}, false, std::nullopt, QString()},
        {"refused", std::nullopt, false, {p1}, true, std::nullopt, clip_link::failedText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New fakes for each case, since the checks below count entries and leftovers from the
        // case before would break them.
        store = std::make_shared<UploadLinkStore>();
        store->failWrites = c.failWrites;
        ui = std::make_shared<UploadLinkUi>();
        ui->answers = c.answers;
        runTask(linkMyClipProduct(ui, store, {QStringLiteral("r1"), c.linked}, c.remove));
        // A dismissed or refused case still opens its sheet once. The direct removal opens none,
        // even though its script holds a product.
        EXPECT_EQ(ui->sheetsFor.size(), c.remove ? 0u : 1u);
        if (c.message.isEmpty()) EXPECT_TRUE(ui->messages.isEmpty());
        else EXPECT_EQ(ui->messages, QStringList{c.message});
        if (!c.cta) {
            EXPECT_TRUE(store->deals.empty());
            // A refused write must not announce a change, or the screen would refresh a clip that
            // is still the same.
            EXPECT_TRUE(ui->changed.isEmpty());
            continue;
        }
        // Has to stop the test on a mismatch, because the next line reads the first entry.
        ASSERT_EQ(store->deals.size(), 1u);
        const auto& [cta, reel, target, label] = store->deals[0];
        EXPECT_EQ(cta, *c.cta);
        EXPECT_EQ(reel, QStringLiteral("r1"));
        // Unlinking sends neither target nor label, while linking sends both.
        EXPECT_EQ(target, *c.cta == QLatin1String("NONE") ? std::nullopt : std::optional<QString>(QStringLiteral("p1")));
        EXPECT_EQ(label, *c.cta == QLatin1String("NONE") ? std::nullopt : std::optional<QString>(QStringLiteral("Buy now")));
        EXPECT_EQ(ui->changed, QStringList{QStringLiteral("r1")});
    }
    // The label follows the language the flow runs in.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    store = std::make_shared<UploadLinkStore>();
    // The screen is the one left by the last case, so its used-up script is filled again.
    ui->answers = {p1};
    runTask(linkMyClipProduct(ui, store, {QStringLiteral("r1"), std::nullopt}));
    ASSERT_EQ(store->deals.size(), 1u);
    EXPECT_EQ(std::get<3>(store->deals[0]), QStringLiteral("اشترِ الآن"));
}

// A clip without a linked product has nothing to be remade from, so the flow ends before any
// sheet. With one, the change is announced only if the sheet returns a reel id.
TEST_F(UploadLinkTest, RemakeOpensTheStyleSheetOnlyForALinkedClip) {
    runTask(remakeMyClip(ui, {QStringLiteral("r1"), std::nullopt}));
    EXPECT_TRUE(ui->styleSheets.isEmpty());
    runTask(remakeMyClip(ui, {QStringLiteral("r1"), QStringLiteral("p1")}));  // closed without making
    EXPECT_EQ(ui->styleSheets, QStringList{QStringLiteral("p1/r1")});
    EXPECT_TRUE(ui->changed.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty());
    ui->styleAnswer = QStringLiteral("r1");
    runTask(remakeMyClip(ui, {QStringLiteral("r1"), QStringLiteral("p1")}));
    EXPECT_EQ(ui->changed, QStringList{QStringLiteral("r1")});
    EXPECT_EQ(ui->messages, QStringList{clip_link::remadeText()});
}

// Drives the selection state by hand through a series of loads, with no widget or store. Each load
// starts from the style left by the one before, so the steps can't be reordered.
TEST_F(UploadLinkTest, StyleSelectionKeepsTheStyleElseTheRecommendedElseTheFirst) {
    ClipStyleState s;
    EXPECT_TRUE(s.loading());
    EXPECT_FALSE(s.canMake());
    s.loaded(ClipStylePreviews{{uploadLinkPreview("slide"), uploadLinkPreview("reveal", 2)}, QStringLiteral("reveal")});
    EXPECT_EQ(s.style(), QStringLiteral("reveal"));
    EXPECT_EQ(s.variant(), 2);
    EXPECT_TRUE(s.canMake());
    s.select(uploadLinkPreview("slide", 0));
    // Passing true asks for another version and moves the seed to 1. Until the reply arrives,
    // making a clip and asking again are both blocked, so the old previews can't be used by
    // mistake.
    s.startLoad(true);
    EXPECT_EQ(s.variantSeed(), 1);
    EXPECT_FALSE(s.canMake());
    EXPECT_FALSE(s.canAskAnother());
    // Another version that still offers the chosen style keeps it.
    s.loaded(ClipStylePreviews{{uploadLinkPreview("reveal", 5), uploadLinkPreview("slide", 5)}, QStringLiteral("reveal")});
    // The chosen slide wins although reveal is both first and recommended. Its variant comes from
    // the new reply, 5 and not the earlier 0.
    EXPECT_EQ(s.style(), QStringLiteral("slide"));
    EXPECT_EQ(s.variant(), 5);
    // Without it and without the recommended one: the first.
    s.loaded(ClipStylePreviews{{uploadLinkPreview("zoom", 6), uploadLinkPreview("pop", 6)}, QStringLiteral("reveal")});
    EXPECT_EQ(s.style(), QStringLiteral("zoom"));
    // No usable preview: retry offered, nothing to make.
    s.loaded(ClipStylePreviews{{}, QStringLiteral("reveal")});
    EXPECT_FALSE(s.style());
    EXPECT_TRUE(s.showsRetry());
    EXPECT_FALSE(s.canMake());
    // Passing false repeats the same request: the seed is still 1 after the failure below.
    s.startLoad(false);
    s.failed();
    EXPECT_TRUE(s.loadFailed());
    EXPECT_TRUE(s.showsRetry());
    EXPECT_EQ(s.variantSeed(), 1);
    // An oversized or unreadable still shows no picture.
    EXPECT_TRUE(clip_style::previewImage(QByteArray(5 * 1024 * 1024, 'x')).isNull());
    EXPECT_TRUE(clip_style::previewImage("not an image").isNull());
    // The counterpart to the two refusals above: readable bytes do give a picture.
    EXPECT_FALSE(clip_style::previewImage(uploadLinkPng()).isNull());
}

// Uses three sheets on one store: a new clip, a remake that is first refused, and a failed preview
// fetch. The single reply serves them all, because the store repeats its last one.
TEST_F(UploadLinkTest, StyleSheetMakesOrRemakesWithTheSelectedStyle) {
    store->previewReplies = {ClipStylePreviews{{uploadLinkPreview("reveal", 1), uploadLinkPreview("slide", 1)}, QStringLiteral("reveal")}};
    std::optional<QString> done;
    // No reel id is given, so this sheet makes a new clip and the callback receives the id the
    // store returns.
    ClipStyleSheet make(store, QStringLiteral("p1"), std::nullopt, [&](QString id) { done = id; });
    ASSERT_TRUE(spinUntil([&] { return !make.state().loading(); }));
    auto* slide = make.findChild<QAbstractButton*>(QStringLiteral("clipStyle_slide"));
    ASSERT_TRUE(slide);
    // Moves the choice away from the recommended reveal, so the "slide" recorded below can only
    // come from this click.
    slide->click();
    EXPECT_EQ(make.findChild<QPushButton*>(QStringLiteral("clipStyleMake"))->text(), QStringLiteral("Publish the clip"));
    runTask(make.make());
    EXPECT_EQ(done, QStringLiteral("new-reel"));
    EXPECT_EQ(store->made, QStringList{QStringLiteral("make:p1:slide:1")});

    // A refusal keeps the sheet open with the same selection, ready to try again.
    store->failMake = true;
    done.reset();
    ClipStyleSheet remake(store, QStringLiteral("p1"), QStringLiteral("r7"), [&](QString id) { done = id; });
    ASSERT_TRUE(spinUntil([&] { return !remake.state().loading(); }));
    runTask(remake.make());
    EXPECT_FALSE(done);
    // The making state must end after a refusal, or the second attempt below could not run.
    EXPECT_FALSE(remake.state().making());
    EXPECT_TRUE(remake.state().canMake());
    store->failMake = false;
    runTask(remake.make());
    // The store's remake returns no id, so the reel id the sheet was opened with is what reaches
    // the callback.
    EXPECT_EQ(done, QStringLiteral("r7"));
    // Nobody clicked a style here, so the recommended reveal is used with its variant 1.
    EXPECT_EQ(store->made.last(), QStringLiteral("remake:r7:reveal:1"));

    // A failed fetch offers the retry, which asks again with the same seed.
    store->failPreviews = true;
    ClipStyleSheet failing(store, QStringLiteral("p1"), std::nullopt, {});
    ASSERT_TRUE(spinUntil([&] { return failing.state().loadFailed(); }));
    EXPECT_FALSE(failing.findChild<QPushButton*>(QStringLiteral("clipStyleMake"))->isEnabled());
    store->failPreviews = false;
    failing.findChild<QPushButton*>(QStringLiteral("clipStyleRetry"))->click();
    ASSERT_TRUE(spinUntil([&] { return !failing.state().loading(); }));
    EXPECT_TRUE(failing.state().canMake());
    // The retry asked with seed 0 again; a raised seed would have fetched another version instead
    // of repeating the failed one.
    EXPECT_EQ(store->variantsAsked.back(), 0);
}

// Opens the sheet once for each state the store can be in and reads the answers through the
// callback.
TEST_F(UploadLinkTest, LinkSheetShowsTheInvitationsOrTheProducts) {
    std::optional<LinkProductSheetAnswer> answer;
    // The callback writes to the answer by reference, so that variable is declared before any
    // sheet and outlives them all.
    const auto open = [&](std::optional<QString> linked) {
        return std::make_unique<LinkProductSheet>(store, nullptr, linked, [&](LinkProductSheetAnswer a) { answer = a; });
    };
    store->merchant = false;
    auto sheet = open(std::nullopt);
    // The view is still loading until the event loop has run the fetch, so nothing can be checked
    // or clicked before this.
    ASSERT_TRUE(spinUntil([&] { return sheet->view() != LinkProductSheet::View::loading; }));
    EXPECT_EQ(sheet->view(), LinkProductSheet::View::notMerchant);
    // The button is looked up inside the merchant invitation, so the click can't land on an action
    // elsewhere in the sheet.
    sheet->findChild<QWidget*>(QStringLiteral("linkProductInviteMerchant"))->findChild<QPushButton*>(QStringLiteral("linkProductInviteAction"))->click();
    ASSERT_TRUE(answer && std::holds_alternative<LinkProductDetour>(*answer));
    EXPECT_EQ(std::get<LinkProductDetour>(*answer), LinkProductDetour::addMerchant);

    store->merchant = true;
    // A store whose products are all inactive counts as having none to offer.
    store->products = {uploadLinkProduct("p2", false)};
    sheet = open(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return sheet->view() != LinkProductSheet::View::loading; }));
    EXPECT_EQ(sheet->view(), LinkProductSheet::View::noProducts);

    store->failProfile = true;
    sheet = open(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return sheet->view() != LinkProductSheet::View::loading; }));
    EXPECT_EQ(sheet->view(), LinkProductSheet::View::failed);

    // The remove button only when a product is linked; a row's tap chooses its product.
    store->failProfile = false;
    store->products = {uploadLinkProduct("p1"), uploadLinkProduct("p3")};
    sheet = open(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return sheet->view() == LinkProductSheet::View::products; }));
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("linkProductRemove")));
    sheet = open(QStringLiteral("p3"));
    ASSERT_TRUE(spinUntil([&] { return sheet->view() == LinkProductSheet::View::products; }));
    EXPECT_EQ(sheet->list()->model()->index(1, 0).data(Qt::UserRole).toString(), QStringLiteral("linkProduct_p3"));
    // Sends the list's own signal with the row found for p3, so the test needs no mouse position
    // or painted row.
    Q_EMIT sheet->list()->picked(sheet->list()->rowOf(QStringLiteral("p3")));
    ASSERT_TRUE(std::holds_alternative<LinkProductChoice>(*answer));
    EXPECT_EQ(std::get<LinkProductChoice>(*answer).product->id, QStringLiteral("p3"));
    sheet->findChild<QPushButton*>(QStringLiteral("linkProductRemove"))->click();
    EXPECT_TRUE(std::get<LinkProductChoice>(*answer).remove);
}

// Runs three submits on one flow: a linked clip, a link that fails, and a job held open. The
// product set once stays in the form for all of them.
TEST_F(UploadLinkTest, APublishedClipGetsItsProductAndAFailedLinkSaysSo) {
    QTemporaryDir dir;
    const QString clip = upload_fakes::writeFile(dir.filePath("clip.mp4"), QByteArray(512, 'c'));
    auto repo = std::make_shared<upload_fakes::GatedPublishRepository>();
    ReelUploadServices s;
    s.controller = std::make_shared<UserReelUploadController>(repo);
    s.media = std::make_shared<upload_fakes::FakeMediaTools>();
    s.creator = std::make_shared<upload_fakes::FakeCreatorTools>();
    s.sounds = std::make_shared<upload_fakes::FakeSounds>();
    s.clock = std::make_shared<FakeReelTimers>();
    s.store = store;
    int refreshes = 0;
    s.myReelsChanged = [&] { ++refreshes; };
    upload_fakes::FakeUploadUi screen;
    auto flow = std::make_shared<ReelUploadFlow>(s, ReelUploadInputs{}, &screen);
    flow->applyPickedVideo(clip, 512, 10);
    flow->setLinkProduct(uploadLinkProduct("p3"));
    runTask(flow->submit());
    // The link is waited for on its own, so the test doesn't depend on it being written by the
    // time submit returns.
    ASSERT_TRUE(spinUntil([&] { return !store->deals.empty(); }));
    EXPECT_EQ(store->deals[0], std::make_tuple(QStringLiteral("DEAL_TEMPLATE"), QStringLiteral("mock-1"),
                                               std::optional<QString>(QStringLiteral("p3")), std::optional<QString>(QStringLiteral("Buy now"))));
    EXPECT_TRUE(screen.messages.isEmpty());

    // The link fails after a done upload: the clip stays published, and the screen says so.
    store->failWrites = true;
    runTask(flow->submit());
    ASSERT_TRUE(spinUntil([&] { return !screen.messages.isEmpty(); }));
    EXPECT_EQ(screen.messages.last(),
              QStringLiteral("The clip is published, but the product could not be linked. Link it from «My clips»."));
    // The upload stays done: a failed link is reported but never turns a published clip into a
    // failed one.
    EXPECT_TRUE(std::holds_alternative<UserReelUploadDone>(flow->uploadState()));

    // While the job runs the product cannot change.
    repo->gate = true;
    auto job = test_support::startTask(flow->submit());
    ASSERT_TRUE(spinUntil([&] { return flow->busy(); }));
    flow->setLinkProduct(std::nullopt);
    // The request to clear the product was ignored, so p3 is still in the form.
    EXPECT_TRUE(flow->form().linkProduct);
    repo->open();
    // Waits for the job before the test ends, because the flow holds a plain pointer to the local
    // screen.
    ASSERT_TRUE(spinUntil([&] { return job->done; }));
}
