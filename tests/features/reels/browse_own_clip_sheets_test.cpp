/*
 * Checks the two sheets a user opens on their own clip, one to edit its texts and tags and one to
 * show its figures. The repositories are replaced by a recorder that can be told to fail and by a
 * place source that waits for a signal. The sheets work asynchronously, so the tests turn the
 * event loop with spinUntil until a condition holds. Tag parsing and the text helpers are tested
 * directly, without a sheet.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/async_completion.h"
#include "app/core/network/dio_client.h"
#include "app/features/reels/browse/account/own_clip_sheets.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/upload/upload_records.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Records the edits; answers or fails as the test says.
class OwnClipsRecorder : public MockUserReelRepository {
public:
    // The fields stand in a different order from the parameters of updateMine, where the tags come
    // before the title. Description and title are both QString, so swapping them in the
    // initializer would still compile.
    struct Edit {
        QString id, description, title;
        QStringList tags;
    };
    std::vector<Edit> edits;
    // Read at the time of each call, so one recorder can serve a successful save first and a
    // refused one later.
    bool failEdits = false;
    std::optional<OwnClipAnalytics> figures;  // none fails the fetch
    int analyticsAsked = 0;
    // The edit is recorded before the failure is raised, so a refused save leaves an entry too.
    // The throw happens inside a coroutine and reaches the caller through the task.
    QCoro::Task<feed::MyUserReel> updateMine(QString id, QString description, QStringList tags, QString title) override {
        edits.push_back({id, description, title, tags});
        if (failEdits) throw UserReelException(UserReelErrorCode::unknown);
        feed::MyUserReel c;
        c.id = id;
        co_return c;
    }
    QCoro::Task<OwnClipAnalytics> fetchAnalytics(QString) override {
        // Counted before the check, so failed fetches are part of the total.
        ++analyticsAsked;
        if (!figures) throw UserReelException(UserReelErrorCode::featureOff);
        co_return *figures;
    }
};

// Places that arrive when the test says.
class OwnClipsPlaces : public MockZenvarRepository {
public:
    // Completing it with true delivers the places and with false makes the fetch throw. Until
    // then, any sheet asking for places is left waiting.
    net::SharedCompletion<bool> gate;
    QCoro::Task<ReelPlaces> fetchPlaces() override {
        const bool ok = co_await gate.wait();
        if (!ok) throw std::runtime_error("down");
        ReelPlaces p;
        p.places = {ReelPlace{QStringLiteral("EG-C"), QStringLiteral("القاهرة"), QStringLiteral("Cairo")}};
        co_return p;
    }
};

}  // namespace

// Spaces, commas, the Arabic comma and # all separate tags, and letters are lowered before repeats
// are compared. In the first row "Cars" and "cars" become one tag, "x" is too short to keep, and
// the doubled # adds no empty tag. The row with repeated letters shows the limits: 31 units and 1
// unit are dropped, 30 and 2 are kept. Tags that are too long are left out whole, not shortened.
TEST(OwnClipTags, SplitTrimDedupeAndCap) {
    struct Case {
        QString typed;
        QStringList tags;
    } cases[] = {
        {QStringLiteral("#Cars, cars\u060C#طبخ x ##EGP"), {QStringLiteral("cars"), QStringLiteral("طبخ"), QStringLiteral("egp")}},
        {QStringLiteral("#One,two  three"), {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}},
        {QStringLiteral("   "), {}},
        {QString(QStringLiteral("a").repeated(31)) + QStringLiteral(" b ") + QStringLiteral("c").repeated(30) + QStringLiteral(" dd"),
         {QStringLiteral("c").repeated(30), QStringLiteral("dd")}},
        // Repeats go before the cap counts: the eleventh distinct tag is the one dropped.
        {QStringLiteral("t1 t1 t2 t3 t4 t5 t6 t7 t8 t9 t10 t11"),
         {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t4"), QStringLiteral("t5"), QStringLiteral("t6"),
          QStringLiteral("t7"), QStringLiteral("t8"), QStringLiteral("t9"), QStringLiteral("t10")}},
    };
    // The typed text is attached to the failure message, since the loop alone would not tell which
    // row failed.
    for (const Case& c : cases) EXPECT_EQ(parseTagInput(c.typed), c.tags) << c.typed.toStdString();
    // Lengths count UTF-16 units: 15 characters outside the basic plane are 30 units, 16 are 32.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // QString stores this character as a surrogate pair, so 15 of them reach the limit of 30
    // exactly.
    EXPECT_EQ(parseTagInput(emoji.repeated(15)).size(), 1);
    EXPECT_TRUE(parseTagInput(emoji.repeated(16)).isEmpty());
}

TEST(OwnClipEditSheet, OpensWithTheClipsTextsAndSavesTheParsedTags) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto source = std::make_shared<OwnClipsRecorder>();
    // The cast to the base pointer gives the override the interface type, while the test keeps the
    // recorder's own type to read its edits.
    di::ProviderContainer c({userReelRepositoryProvider.overrideWithValue(std::shared_ptr<UserReelRepository>(source))});
    // Only the id and the tags are set, so the title and description fields have to open empty.
    OwnClip clip;
    clip.id = QStringLiteral("m1");
    clip.tags = {QStringLiteral("a1"), QStringLiteral("b2")};
    MyReelEditSheet sheet(c, clip, nullptr);
    EXPECT_TRUE(sheet.titleField()->text().isEmpty());
    EXPECT_TRUE(sheet.descriptionField()->toPlainText().isEmpty());
    // Tags are joined with a space, which the tag parser splits again, so an untouched field saves
    // the same tags.
    EXPECT_EQ(sheet.tagsField()->text(), QStringLiteral("a1 b2"));
    EXPECT_EQ(sheet.titleField()->maxLength(), 120);

    sheet.tagsField()->setText(QStringLiteral("#One, two  three"));
    // The two checks below run before the event loop turns, so the saving mark and the disabled
    // button must be set within this call.
    sheet.save();
    EXPECT_TRUE(sheet.saving());
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    sheet.save();  // one save at a time
    // Must hold before edits[0] is read below.
    ASSERT_TRUE(spinUntil([&] { return !source->edits.empty(); }));
    EXPECT_EQ(source->edits.size(), 1u);
    // What is sent is the parsed list, lowered and without the #, not the text in the field.
    EXPECT_EQ(source->edits[0].tags, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(source->edits[0].title, QString());

    // A refused save keeps the sheet and what was typed.
    source->failEdits = true;
    // A second sheet on the same container, so it uses the same recorder, which now refuses edits.
    MyReelEditSheet refused(c, clip, nullptr);
    refused.titleField()->setText(QStringLiteral("Typed"));
    refused.save();
    // Waits for the end of the save and not for an edit, because the recorder already holds one
    // from the first sheet.
    ASSERT_TRUE(spinUntil([&] { return !refused.saving(); }));
    EXPECT_TRUE(refused.saveButton()->isEnabled());
    EXPECT_EQ(refused.titleField()->text(), QStringLiteral("Typed"));
}


// Covers the edges of the text helpers: rounding, missing values, unknown keys and the change of
// language.
TEST(OwnClipInsights, TextsRoundAndFallBack) {
    using namespace own_clip_insights;
    RuntimeLocalizations::use(QStringLiteral("en"));
    // 0.456 is 45.6 percent and rounds to 46.
    EXPECT_EQ(percentText(0.456), QStringLiteral("46%"));
    EXPECT_EQ(percentText(0.0), QStringLiteral("0%"));
    // 12.5 lies exactly between two whole numbers; rounding halves to even would give 12.
    EXPECT_EQ(percentText(0.125), QStringLiteral("13%"));  // halves away from zero
    // Amounts are in hundredths and the remainder is cut: 1999 is 19.99 and shows as 19, not 20.
    EXPECT_EQ(bidi::plain(salesText(1999)), QStringLiteral("EGP 19"));
    EXPECT_EQ(bidi::plain(salesText(0)), QStringLiteral("EGP 0"));
    EXPECT_EQ(bidi::plain(salesText(123456789)), QStringLiteral("EGP 1234567"));
    EXPECT_EQ(tipValueText(std::nullopt), QString());
    // A whole value loses its decimal point, while 12.5 below keeps its fraction.
    EXPECT_EQ(tipValueText(2.0), QStringLiteral("2"));
    EXPECT_EQ(tipValueText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(*tipText({QStringLiteral("TAGS_BRING_VIEWS"), 2.0}), QStringLiteral("Your clips with tags get 2× the views. Add tags to this one."));
    // A missing value leaves nothing before the × sign; the tip is still shown.
    EXPECT_EQ(*tipText({QStringLiteral("TAGS_BRING_VIEWS"), std::nullopt}), QStringLiteral("Your clips with tags get × the views. Add tags to this one."));
    // An unknown key gives no text at all, which lets a caller skip the tip.
    EXPECT_FALSE(tipText({QStringLiteral("NOPE"), 1.0}));
    const std::vector<feed::ReelPlaceCount> places{{QStringLiteral("EG-C"), 12}, {QStringLiteral("EG-X"), 3}};
    EXPECT_EQ(placesLine(places, {}), QStringLiteral("EG-C (12)  ·  EG-X (3)"));
    // Names are looked up one by one, so a place without a name keeps its code while its neighbour
    // gets one.
    EXPECT_EQ(placesLine(places, {{QStringLiteral("EG-C"), QStringLiteral("Cairo")}}), QStringLiteral("Cairo (12)  ·  EG-X (3)"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // 250 is cut to 2, and in Arabic the currency stands after the amount.
    EXPECT_EQ(bidi::plain(salesText(250)), QStringLiteral("2 ج.م"));
}

// Opens three sheets against one recorder: one whose fetch fails, one with empty figures and one
// with content. The place names arrive only at the end, so the last sheet must be usable before
// them.
TEST(OwnClipInsights, SheetFetchesOnceAndShowsOnlyWhatItHas) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto source = std::make_shared<OwnClipsRecorder>();
    auto places = std::make_shared<OwnClipsPlaces>();
    di::ProviderContainer c({userReelRepositoryProvider.overrideWithValue(std::shared_ptr<UserReelRepository>(source)),
                             zenvarRepositoryProvider.overrideWithValue(std::shared_ptr<ZenvarRepository>(places))});
    // The recorder has no figures yet, so this fetch throws and the sheet falls back to its error
    // text.
    MyReelInsightsSheet failed(c, QStringLiteral("m1"));
    ASSERT_TRUE(spinUntil([&] { return !failed.loading(); }));
    EXPECT_EQ(failed.text(), QStringLiteral("Could not load insights. Try again."));

    // Default figures count as a successful answer, so the sheet leaves out the place and tip
    // headings but still shows sales of 0.
    source->figures = OwnClipAnalytics{};
    MyReelInsightsSheet bare(c, QStringLiteral("m1"));
    ASSERT_TRUE(spinUntil([&] { return !bare.loading(); }));
    EXPECT_FALSE(bare.text().contains(QStringLiteral("Where viewers are")));
    EXPECT_FALSE(bare.text().contains(QStringLiteral("Tips for you")));
    EXPECT_TRUE(bare.text().endsWith(QStringLiteral("Completion rate is the strongest signal in how moments rank.")));
    EXPECT_TRUE(bidi::plain(bare.text()).contains(QStringLiteral("EGP 0")));

    // Changes what the recorder will answer next. The sheets already open have finished their
    // fetch, so a new one is needed to see it.
    source->figures->topPlaces = {{QStringLiteral("EG-C"), 12}};
    source->figures->tips = {{QStringLiteral("NOPE"), std::nullopt}};
    MyReelInsightsSheet full(c, QStringLiteral("m1"));
    ASSERT_TRUE(spinUntil([&] { return !full.loading(); }));
    EXPECT_TRUE(full.text().contains(QStringLiteral("Tips for you")));  // the heading shows even with every tip skipped
    EXPECT_EQ(full.findChildren<QWidget*>(QStringLiteral("myReelTip_NOPE")).size(), 0);
    // Finds the label and reads its text again on each call, so the wait below notices the change.
    // The label must exist, since the pointer is not checked.
    const auto placesLine = [&] { return full.findChild<QLabel*>(QStringLiteral("myReelPlaces"))->text(); };
    // The gate is still closed here, so the line shows the code in place of a name.
    EXPECT_EQ(placesLine(), QStringLiteral("EG-C (12)"));
    places->gate.complete(true);
    ASSERT_TRUE(spinUntil([&] { return placesLine() == QStringLiteral("Cairo (12)"); }));
    // One fetch for each of the three sheets; the arrival of the place names must not ask for the
    // figures again.
    EXPECT_EQ(source->analyticsAsked, 3);
}
