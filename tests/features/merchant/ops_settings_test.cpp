/*
 * Checks how merchant settings become what the server receives: the profile diff, the vacation
 * end, the weekly hours and the seller pin, plus the wording shown around them. Rule functions are
 * called directly, while the settings screen and the location card run against a dev store
 * subclass that records each write before passing it on. One test goes through the HTTP repository
 * and a fake backend to read the request body. The shown language is shared by the whole process,
 * so the tests that switch it to English put it back to Arabic at their end.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/agents/location/agents_location_service.h"
#include "app/features/merchant/ops/data/ops_dev_store.h"
#include "app/features/merchant/ops/domain/settings_rules.h"
#include "app/features/merchant/ops/presentation/settings_screen.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

// The baseline for each diff. The city carries outer spaces, so a form value of "Cairo" with
// trailing blanks must count as unchanged, which holds only if both sides are trimmed. Returns
// start switched on with a 7 day window, so 14, an empty window and switching returns off each
// show up as a change.
StoreProfile settingsTestProfile() {
    StoreProfile p;
    p.businessName = QStringLiteral("Store");
    p.city = QStringLiteral(" Cairo ");
    p.acceptReturns = true;
    p.returnWindowDays = 7;
    return p;
}

// Looks at the fields alone, not at the error, which the refused windows below check for
// themselves. The comparison is on serialized bytes, so key order counts as well as content.
QByteArray settingsDiff(const settings_form::Values& v) {
    return json::serialize(json::Value(settings_form::changes(settingsTestProfile(), v).fields));
}

// The dev store, counting what the settings send.
class SettingsCountingStore : public OpsDevStoreRepository {
public:
    // One entry per call, in call order, so the size counts the saves and an index picks out one
    // of them.
    std::vector<json::Object> saved;
    std::vector<std::pair<std::optional<double>, std::optional<double>>> pins;
    QCoro::Task<void> saveStoreProfile(json::Object changes) override {
        // Recorded before the base class starts its write, so an entry here means that a save was
        // asked for, not that it has finished. A test that needs the result must wait for
        // something more.
        saved.push_back(changes);
        auto t = OpsDevStoreRepository::saveStoreProfile(changes);
        co_await std::move(t);
    }
    QCoro::Task<void> saveSellerLocation(std::optional<double> lat, std::optional<double> lng) override {
        // Both halves are kept as optionals, just as they came in.
        pins.emplace_back(lat, lng);
        auto t = OpsDevStoreRepository::saveSellerLocation(lat, lng);
        co_await std::move(t);
    }
};

}  // namespace

// Each case starts from the values of the unedited profile and applies one edit to its own copy,
// so whatever comes out is the effect of that edit.
TEST(OpsSettingsTest, OnlyChangedFieldsAreSent) {
    const settings_form::Values same = settings_form::valuesOf(settingsTestProfile());
    // An absent key leaves the stored value alone, while null clears it. A city of blanks is
    // therefore sent as null, but a name of blanks gives {}, because a store's name is not erased
    // this way. " New " goes out trimmed as "New", and the Arabic-Indic digits ١٤ are read as the
    // number 14.
    const struct {
        std::function<void(settings_form::Values&)> edit;
        const char* sent;
    } cases[] = {
        {[](auto&) {}, "{}"},
        {[](auto& v) { v.city = QStringLiteral("Cairo  "); }, "{}"},
        {[](auto& v) { v.city = QStringLiteral("  "); }, R"({"city":null})"},
        {[](auto& v) { v.name = QStringLiteral("   "); }, "{}"},
        {[](auto& v) { v.name = QStringLiteral(" New "); }, R"({"businessName":"New"})"},
        {[](auto& v) { v.description = QStringLiteral("Phones"); }, R"({"description":"Phones"})"},
        {[](auto& v) { v.returnDays = QStringLiteral("14"); }, R"({"returnWindowDays":14})"},
        {[](auto& v) { v.returnDays = QString::fromUtf8("١٤"); }, R"({"returnWindowDays":14})"},
        {[](auto& v) { v.returnDays = QString(); }, R"({"returnWindowDays":null})"},
        {[](auto& v) { v.acceptReturns = false; }, R"({"acceptReturns":false})"},
        {[](auto& v) { v.isFindable = false; }, R"({"isFindable":false})"},
        {[](auto& v) {
             v.mapsUrl = QStringLiteral("https://maps.invalid/x");
             v.hasPhysicalStore = true;
         },
         R"({"googleMapsUrl":"https://maps.invalid/x","hasPhysicalStore":true})"},
    };
    for (const auto& k : cases) {
        settings_form::Values v = same;
        k.edit(v);
        EXPECT_EQ(settingsDiff(v), QByteArray(k.sent)) << k.sent;
    }
    // A window that is not a whole number is refused, never sent as null (which would erase it).
    for (const char* bad : {"abc", "1.5", "-3"}) {
        settings_form::Values v = same;
        v.returnDays = QString::fromLatin1(bad);
        // The city is edited as well, so there is a valid change waiting next to the bad window.
        // The error must be reported all the same.
        v.city = QString();
        const settings_form::Changes c = settings_form::changes(settingsTestProfile(), v);
        EXPECT_TRUE(c.error) << bad;
    }
}

TEST(OpsSettingsTest, TheVacationEndsAtTheChosenDaysLastMinuteInLocalTime) {
    const QTimeZone cairo("Africa/Cairo");
    // The zone comes from the time zone data available to Qt. Without it the table below could not
    // be checked, so the test stops here.
    ASSERT_TRUE(cairo.isValid());
    // Each day ends at 23:59 on the Cairo clock. At +2 that is 21:59 UTC and at +3 it is 20:59
    // UTC, so the expected hour moves between 23 and 24 April and back again between 28 and 30
    // October. One fixed offset would fail on one side of each change.
    const struct {
        QDate day;
        const char* utc;
    } cases[] = {
        {QDate(2026, 4, 23), "2026-04-23T21:59:00Z"},  // winter time, +2
        {QDate(2026, 4, 24), "2026-04-24T20:59:00Z"},  // summer time from that night, +3
        {QDate(2026, 10, 28), "2026-10-28T20:59:00Z"},
        {QDate(2026, 10, 30), "2026-10-30T21:59:00Z"},
    };
    for (const auto& k : cases) EXPECT_EQ(away_period::endOf(k.day, cairo).toUTC().toString(Qt::ISODate), QString::fromLatin1(k.utc));

    const QDateTime now(QDate(2026, 12, 16), QTime(9, 0), cairo);
    // On 16 December the range opens the same day, proposes a day three days later, the 19th, and
    // closes on 13 February. That is 59 days ahead, or 60 days with today counted.
    EXPECT_EQ(away_period::firstDay(now), QDate(2026, 12, 16));
    EXPECT_EQ(away_period::initialDay(now), QDate(2026, 12, 19));
    EXPECT_EQ(away_period::lastDay(now), QDate(2027, 2, 13));
    StoreProfile p;
    // With no end set the store is open. An end one minute in the past no longer counts as away,
    // and one a minute ahead does.
    EXPECT_FALSE(away_period::isAway(p, now));
    p.awayUntil = now.addSecs(-60);
    EXPECT_FALSE(away_period::isAway(p, now));
    p.awayUntil = now.addSecs(60);
    EXPECT_TRUE(away_period::isAway(p, now));

    // What the store sends is that instant in UTC; a blank note is left out.
    auto backend = test_support::startFakeBackend();
    HttpMerchantStoreRepository store(sharedClientFor(backend->baseUrl()), buildPlainClient(merchantUploadClientOptions()));
    // The reply has to be registered before the call below, which runs the request to its end.
    backend->on("PUT", "/api/v1/business/profile/away", FakeReply::json(200, R"({"success":true})"));
    runTask(store.setAway(away_period::endOf(QDate(2026, 4, 24), cairo), QStringLiteral("  ")));
    // 23:59 in Cairo at +3 becomes 20:59 UTC. The text sent carries milliseconds, unlike the
    // Qt::ISODate form compared in the table above.
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"until":"2026-04-24T20:59:00.000Z"})"));
}

TEST(OpsSettingsTest, HoursAreEditedOnACopyAndSaveWaitsForDistinctTimes) {
    EXPECT_EQ(opening_hours::timeOf(QStringLiteral("09:30")), QTime(9, 30));
    EXPECT_EQ(opening_hours::timeOf(QStringLiteral("23:05")), QTime(23, 5));
    EXPECT_EQ(opening_hours::textOf(QTime(7, 5)), QStringLiteral("07:05"));
    // Index 0 is Sunday and index 5 is Friday, as the day lines further down show. A closed day is
    // an empty optional, not a pair of equal times.
    const OpeningHours week = opening_hours::defaultWeek();
    EXPECT_FALSE(week[5]);
    EXPECT_EQ(week[0], opening_hours::openDay());
    EXPECT_EQ(week[6], opening_hours::openDay());

    HoursEditor editor(week, std::make_shared<DialogSettingsPickers>(), {});
    auto* save = editor.findChild<QPushButton*>(QStringLiteral("merchantHoursSave"));
    ASSERT_TRUE(save);
    // The second argument picks which time is set: true for opening, false for closing. An open
    // day runs from 10:00 to 22:00, so closing at 10:00 makes both times equal and blocks the
    // save.
    editor.setTime(0, false, QTime(10, 0));
    EXPECT_FALSE(save->isEnabled());
    editor.setTime(0, false, QTime(2, 0));  // past midnight is fine
    EXPECT_TRUE(save->isEnabled());
    // The same clash from the other side: opening at 22:00 meets that day's closing time.
    editor.setTime(1, true, QTime(22, 0));
    EXPECT_FALSE(save->isEnabled());
    // A closed day has no times to compare, so closing it lifts the block without correcting the
    // hours.
    editor.setOpen(1, false);
    EXPECT_TRUE(save->isEnabled());
    // Friday had no hours to go back to, so opening it fills in the standard day.
    editor.setOpen(5, true);
    EXPECT_EQ(editor.hours()[5], opening_hours::openDay());
    EXPECT_EQ(editor.hours()[0]->close, QStringLiteral("02:00"));
    // The week it was given is untouched.
    EXPECT_EQ(week, opening_hours::defaultWeek());
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(opening_hours::dayLine(5, std::nullopt), QStringLiteral("Friday: Closed"));
    EXPECT_EQ(opening_hours::dayLine(0, opening_hours::openDay()), QStringLiteral("Sunday: 10:00 – 22:00"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(OpsSettingsTest, TheFormIsFilledOncePerLoadAndSavesWhatChanged) {
    auto store = std::make_shared<SettingsCountingStore>();
    di::ProviderContainer c({merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(store))});
    MerchantSettingsScreen screen(c);
    screen.resize(420, 900);
    screen.show();
    // The form is filled by an asynchronous load, so edits and saves wait until it has arrived.
    ASSERT_TRUE(test_support::spinUntil([&] { return screen.filled(); }));
    screen.save();
    EXPECT_TRUE(store->saved.empty());  // nothing has changed yet

    auto* name = screen.findChild<QLineEdit*>(QStringLiteral("merchantSettingsName"));
    auto* city = screen.findChild<QLineEdit*>(QStringLiteral("merchantSettingsCity"));
    auto* days = screen.findChild<QLineEdit*>(QStringLiteral("merchantSettingsReturnDays"));
    ASSERT_TRUE(name && city && days);
    name->setText(QStringLiteral("Typed name"));
    // A card's write reloads the profile: what was typed stays.
    c.invalidate(storeProfileProvider);
    // The condition is never true, so this simply runs the event loop for 50 ms. That gives the
    // reload time to arrive and overwrite the field, if it were going to.
    test_support::spinUntil([] { return false; }, 50);
    EXPECT_EQ(name->text(), QStringLiteral("Typed name"));

    // A bad window stops the whole save, including the name typed earlier, which is still waiting
    // to be sent.
    days->setText(QStringLiteral("x"));
    screen.save();
    EXPECT_TRUE(store->saved.empty());
    days->setText(QStringLiteral("7"));
    city->setText(QStringLiteral("Giza"));
    screen.save();
    // The store records the entry before its write ends, so the size alone could be reached too
    // early. Waiting for the form to be filled again covers the reload after the save.
    ASSERT_TRUE(test_support::spinUntil([&] { return store->saved.size() == 1 && screen.filled(); }));
    // The window is missing here because 7 is what was loaded: typing "x" and then going back to 7
    // is no change.
    EXPECT_EQ(json::serialize(json::Value(store->saved[0])), QByteArray(R"({"businessName":"Typed name","city":"Giza"})"));
    // Refilled from what the server holds now: saving again sends nothing.
    EXPECT_EQ(city->text(), QStringLiteral("Giza"));
    screen.save();
    EXPECT_EQ(store->saved.size(), 1u);

    // Turning returns off hides the window and sends only the switch.
    auto* returns = screen.findChild<QCheckBox*>(QStringLiteral("merchantSettingsReturns"));
    returns->setChecked(false);
    EXPECT_FALSE(days->isVisibleTo(&screen));
    screen.save();
    ASSERT_TRUE(test_support::spinUntil([&] { return store->saved.size() == 2; }));
    EXPECT_EQ(json::serialize(json::Value(store->saved[1])), QByteArray(R"({"acceptReturns":false})"));
}

TEST(OpsSettingsTest, TheSellerPinIsSavedOnlyForAGrantedPosition) {
    // The last case is granted but has no longitude. Permission alone is not enough: both
    // coordinates must be there before a pin is written.
    const struct {
        AgentLocation answer;
        bool saved;
    } cases[] = {
        {AgentLocation::at(30.0444, 31.2357), true},
        {AgentLocation::of(AgentLocationStatus::permissionDeniedForever), false},
        {AgentLocation::of(AgentLocationStatus::serviceDisabled), false},
        {AgentLocation{AgentLocationStatus::granted, 30.0, std::nullopt}, false},
    };
    for (const auto& k : cases) {
        auto store = std::make_shared<SettingsCountingStore>();
        di::ProviderContainer c({merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(store)),
                                 agentsLocationServiceProvider.overrideWithValue(
                                     std::shared_ptr<AgentsLocationService>(std::make_shared<FixedAgentsLocation>(k.answer)))});
        // Declared after the container, so the card is destroyed first, while the container it was
        // built with still exists.
        std::unique_ptr<QWidget> card(makeSellerLocationCard(c));
        card->show();
        auto* button = card->findChild<QPushButton*>(QStringLiteral("sellerLocationSet"));
        ASSERT_TRUE(button);
        button->click();
        // A refused position leaves no pin to wait for, so the button becoming enabled again
        // serves as the end of the attempt in all four cases.
        ASSERT_TRUE(test_support::spinUntil([&] { return button->isEnabled(); }));
        EXPECT_EQ(store->pins.size(), k.saved ? 1u : 0u);
    }
}

// The dev store's own words follow a language switch; a name the merchant typed stays as typed.
TEST(OpsSettingsTest, TheDevStoresSampleWordsFollowTheLanguageShown) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // Built while Arabic is shown and read after the switch to English. Sample words fixed at
    // construction would come back in Arabic and fail below.
    OpsDevStoreRepository store;
    RuntimeLocalizations::use(QStringLiteral("en"));
    const std::optional<StoreProfile> profile = runTask(store.fetchStoreProfile());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->businessName, QStringLiteral("Test Store"));
    EXPECT_EQ(profile->category, std::optional<QString>(QStringLiteral("Electronics")));
    const BizQuestionsDto questions = runTask(store.fetchSellerQuestions());
    ASSERT_FALSE(questions.pending.empty());
    EXPECT_EQ(questions.pending.front().question, QStringLiteral("Does it come with a warranty?"));

    // An Arabic name is saved while English is shown, so getting it back unchanged shows that
    // typed text is not replaced by a sample word.
    runTask(store.saveStoreProfile(json::Object{{QStringLiteral("businessName"), json::Value(QStringLiteral("دكان منى"))}}));
    EXPECT_EQ(runTask(store.fetchStoreProfile())->businessName, QStringLiteral("دكان منى"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // The category was not part of the save, so it is still a sample word and follows the switch
    // back to Arabic.
    EXPECT_EQ(runTask(store.fetchStoreProfile())->category, std::optional<QString>(QStringLiteral("إلكترونيات")));
}

TEST(OpsSettingsTest, TheSlugNoteIsOneSentence) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The plain form is compared so that direction marks around the slug do not get in the way of
    // matching the sentence.
    EXPECT_EQ(bidi::plain(settingsSlugNote(QStringLiteral("nile-shop"))),
              QStringLiteral("Your showroom link: nile-shop — it does not change, because every link you have shared points at it."));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(bidi::plain(settingsSlugNote(QStringLiteral("nile-shop"))),
              QStringLiteral("رابط معرضك: nile-shop — لا يتغيّر، لأنّ كلّ رابط شاركته يشير إليه."));
    // The marks themselves are checked here: the Latin slug must stay wrapped as left-to-right
    // text inside the Arabic sentence.
    EXPECT_TRUE(settingsSlugNote(QStringLiteral("nile-shop")).contains(bidi::ltr(QStringLiteral("nile-shop"))));
}
