/*
 * Builds the rating, received ratings, public profile and trust record widgets on in-memory
 * services and checks their texts, child widgets and calls. Fakes enter through provider overrides
 * in a container, and the tests keep pointers to them to change answers and count calls. Loading
 * is asynchronous, so a test spins the event loop until a condition holds before it reads state or
 * finds children by object name. Widgets replaced by a rebuild remain until their deferred delete
 * runs, so many lookups flush those first. Expected texts are English, so tests that compare them
 * select that language and set "ar" again at the end.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QFileInfo>
#include <QToolButton>

#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/home/data/home_services.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/profile/reputation/data/rating_photos.h"
#include "app/features/profile/reputation/data/seller_rating_repository.h"
#include "app/features/profile/reputation/data/trust_score_repository.h"
#include "app/features/profile/reputation/presentation/account_lookup_screens.h"
#include "app/features/profile/reputation/presentation/received_ratings_screen.h"
#include "app/features/profile/reputation/presentation/reputation_widgets.h"
#include "app/features/profile/reputation/presentation/seller_rating_screen.h"
#include "app/features/profile/reputation/presentation/trust_record_sharing.h"
#include "app/core/widgets/app_symbols.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// A rating repository whose answers the test sets; it counts what was sent.
class ScriptedRatings : public MockSellerRatingRepository {
public:
    // Left empty, it makes the fetch throw, which is how a test gets a failed load.
    std::optional<TradeRatingEligibility> eligibility;
    // When set, both sending a new rating and updating one are refused with this code.
    std::optional<QString> refuseWith;
    // The counts go up before a refusal is thrown, so refused calls are counted too.
    int eligibilityCalls = 0, submits = 0, updates = 0;
    QCoro::Task<TradeRatingEligibility> fetchEligibility(QString) override {
        ++eligibilityCalls;
        // The function is a coroutine because of its co_return, so the exception is kept in the
        // task and reaches the caller when the task is awaited, not at the call.
        if (!eligibility) throw SellerRatingException(QStringLiteral("RATING_NETWORK_ERROR"));
        co_return *eligibility;
    }
    QCoro::Task<void> submitRating(QString, SellerRatingDraft) override {
        ++submits;
        if (refuseWith) throw SellerRatingException(*refuseWith);
        co_return;
    }
    QCoro::Task<void> updateRating(QString, SellerRatingDraft) override {
        ++updates;
        if (refuseWith) throw SellerRatingException(*refuseWith);
        co_return;
    }
};

// Records every list handed over for storing, in order, so a test can tell how often photos were
// saved and what each save held. Fetching gives no photos, or throws when failFetch is set.
class CountingPhotoStore : public MockRatingPhotoStore {
public:
    std::vector<QStringList> stored;
    bool failFetch = false;
    QCoro::Task<QStringList> fetchRatingPhotos(QString) override {
        if (failFetch) throw RatingPhotoException(QStringLiteral("500"));
        co_return QStringList{};
    }
    QCoro::Task<void> setRatingPhotos(QString, QStringList list) override {
        stored.push_back(list);
        co_return;
    }
};

// Gives the same photo at each call without opening a dialog. Since the content never differs,
// photos that are equal must still count as separate ones when a test adds three.
class OnePhotoPicker : public RatingPhotoPicker {
public:
    QCoro::Task<std::optional<RatingPhoto>> pick(QWidget*, bool) override {
        co_return RatingPhoto{QStringLiteral("a.jpg"), QStringLiteral("image/jpeg"), QByteArray("jpeg")};
    }
};

// Members are initialised in the order they are declared, and the container's overrides read the
// pointers, so ratings and photos must stay above it. A test can change them after a screen is
// built, because the container holds the same objects.
struct RatingFixture {
    std::shared_ptr<ScriptedRatings> ratings = std::make_shared<ScriptedRatings>();
    std::shared_ptr<CountingPhotoStore> photos = std::make_shared<CountingPhotoStore>();
    di::ProviderContainer container{{sellerRatingRepositoryProvider.overrideWithValue(ratings),
                                     ratingPhotoStoreProvider.overrideWithValue(photos),
                                     ratingPhotoPickerProvider.overrideWithValue(std::make_shared<OnePhotoPicker>())}};
};

// An eligibility for a deal that is already rated and may still be edited. It carries the current
// rating, from which the screen fills its form.
TradeRatingEligibility editable(qint64 score) {
    TradeRatingEligibility e;
    e.canRate = true;  // edit mode wins whatever canRate says
    e.canEdit = true;
    e.alreadyRated = true;
    CurrentSellerRating c;
    c.id = QStringLiteral("r-1");
    c.score = score;
    c.tags = {SellerRatingTag::late};
    c.wouldDealAgain = WouldDealAgain::no;
    e.currentRating = c;
    return e;
}

// Lets widgets replaced by a rebuild go.
void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Gives the shown message, or an empty text when the label is missing or hidden. The screens in
// these tests are not shown, so isVisible() would be false for every child; isVisibleTo() asks
// whether the label would appear if the screen did.
QString ratingMessage(SellerRatingScreen& s) {
    settleDeletes();
    auto* l = s.findChild<QLabel*>(QStringLiteral("sellerRatingMessage"));
    return l && l->isVisibleTo(&s) ? l->text() : QString();
}

TEST(SellerRatingScreenTest, ModesFromEligibility) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    {
        RatingFixture f;
        // The values are, in order, canRate, alreadyRated, the reason, canEdit and the current
        // rating.
        f.ratings->eligibility = TradeRatingEligibility{true, false, std::nullopt, false, std::nullopt};
        // The screen is declared after the fixture, so it is destroyed before the container it was
        // built on. It starts loading by itself, and the next line waits for that to end.
        SellerRatingScreen s(f.container, QStringLiteral("T-1"));
        ASSERT_TRUE(spinUntil([&] { return !s.loading(); }));
        EXPECT_FALSE(s.editMode());
        // A new rating starts from a default draft, with nothing chosen for the user.
        EXPECT_EQ(s.form(), SellerRatingDraft{});
    }
    {
        RatingFixture f;
        f.ratings->eligibility = editable(2);
        SellerRatingScreen s(f.container, QStringLiteral("T-1"));
        ASSERT_TRUE(spinUntil([&] { return !s.loading(); }));
        EXPECT_TRUE(s.editMode());
        EXPECT_EQ(s.form().score, 2);
        EXPECT_EQ(s.form().wouldDealAgain, WouldDealAgain::no);
    }
    struct Case {
        bool alreadyRated;
        std::optional<QString> reason;
        const char* text;
    };
    // None of these may rate or edit, so a message explains why. Already rated gives the thanks
    // without needing a reason, a known reason has its own text, and an unknown one such as OTHER
    // falls back to the general text.
    for (const Case& c : {Case{true, std::nullopt, "Thank you. You already rated the seller for this deal."},
                          Case{false, QStringLiteral("RATING_WINDOW_EXPIRED"), "The rating window for this deal has expired."},
                          Case{false, QStringLiteral("OTHER"), "This deal is not eligible for rating right now."}}) {
        RatingFixture f;
        f.ratings->eligibility = TradeRatingEligibility{false, c.alreadyRated, c.reason, false, std::nullopt};
        SellerRatingScreen s(f.container, QStringLiteral("T-1"));
        ASSERT_TRUE(spinUntil([&] { return !s.loading(); }));
        EXPECT_EQ(ratingMessage(s), QString::fromUtf8(c.text));
    }
    {
        RatingFixture f;  // no eligibility: the load fails
        // This stays set for the whole block, so the second load below also meets a failing photo
        // fetch.
        f.photos->failFetch = true;
        SellerRatingScreen s(f.container, QStringLiteral("T-1"));
        ASSERT_TRUE(spinUntil([&] { return !s.loading(); }));
        EXPECT_EQ(ratingMessage(s), QStringLiteral("Could not verify rating eligibility"));
        // In edit mode a failed photo fetch still gives the form.
        f.ratings->eligibility = editable(4);
        // The load is run again on the same screen, which must leave its failure message behind
        // and go into edit mode with an empty photo list.
        runTask(s.load());
        EXPECT_TRUE(s.editMode());
        EXPECT_TRUE(s.photos().isEmpty());
    }
    // The language is shared by the whole process, so it is set back for the tests that run after
    // this one.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(SellerRatingScreenTest, TagLimitScoresAndPhotos) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    RatingFixture f;
    f.ratings->eligibility = TradeRatingEligibility{true, false, std::nullopt, false, std::nullopt};
    SellerRatingScreen s(f.container, QStringLiteral("T-1"));
    ASSERT_TRUE(spinUntil([&] { return !s.loading(); }));
    QStringList snacks;
    QObject::connect(&s, &SellerRatingScreen::snack, [&](const QString& t) { snacks.append(t); });
    // Eight tags fill the limit. The tag late must not be among the first eight of the list, or
    // the next call would deselect it and not be refused.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(s.toggleTag(allSellerRatingTags()[i]));
    EXPECT_FALSE(s.toggleTag(SellerRatingTag::late));
    EXPECT_EQ(snacks.last(), QStringLiteral("You can choose up to eight tags"));
    EXPECT_EQ(s.form().tags.size(), 8u);
    // Taking a tag away is allowed at the limit and makes room for one more. The new tag goes to
    // the end, so tags keep the order in which they were chosen.
    EXPECT_TRUE(s.toggleTag(allSellerRatingTags()[0]));  // deselect
    EXPECT_TRUE(s.toggleTag(SellerRatingTag::late));
    EXPECT_EQ(s.form().tags.back(), SellerRatingTag::late);

    // The first argument picks which score is set: 2 is timeliness and 0 the overall score.
    // Setting the same value twice keeps it, so a repeated tap does not clear the score.
    s.setScore(2, 3);
    s.setScore(2, 3);
    EXPECT_EQ(s.form().timelinessScore, 3);
    // A value of 0 is raised to 1.
    s.setScore(0, 0);
    EXPECT_EQ(s.form().score, 1);  // no score below 1

    // New-rating mode: photos wait for the rating's save.
    for (int i = 0; i < 3; ++i) runTask(s.addPhoto(false));
    // Three is the most a rating can hold. The photos are kept in the screen for now and the store
    // has not been called.
    EXPECT_EQ(s.photos().size(), 3);
    EXPECT_TRUE(f.photos->stored.empty());
    settleDeletes();
    // The button is gone at the limit. Its replaced widget would still be found without the flush
    // above.
    EXPECT_FALSE(s.findChild<QToolButton*>(QStringLiteral("sellerRatingAddPhoto")));
    // The limit holds in the method too, not just through the missing button: a fourth call leaves
    // the count at three.
    runTask(s.addPhoto(false));
    EXPECT_EQ(s.photos().size(), 3);
    s.removePhoto(s.photos().front());
    settleDeletes();
    EXPECT_TRUE(s.findChild<QToolButton*>(QStringLiteral("sellerRatingAddPhoto")));
    runTask(s.submit());
    EXPECT_EQ(f.ratings->submits, 1);
    // One save stores the whole list in a single call, and after one of the three photos was
    // removed that list holds two.
    ASSERT_EQ(f.photos->stored.size(), 1u);
    EXPECT_EQ(f.photos->stored[0].size(), 2);
    EXPECT_EQ(snacks.last(), QStringLiteral("Thank you — your verified rating was saved"));
    // The signal counts saves by deal, so one submit gives 1 for T-1.
    EXPECT_EQ(f.container.read(ratingSavedSignalProvider)->count(QStringLiteral("T-1")), 1);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(SellerRatingScreenTest, EditModeStoresPhotosAtOnceAndRefusalsReload) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    RatingFixture f;
    f.ratings->eligibility = editable(3);
    SellerRatingScreen s(f.container, QStringLiteral("T-1"));
    ASSERT_TRUE(spinUntil([&] { return !s.loading(); }));
    QStringList snacks;
    QObject::connect(&s, &SellerRatingScreen::snack, [&](const QString& t) { snacks.append(t); });
    runTask(s.addPhoto(true));
    // The store may be called after addPhoto's own task has ended, so the test waits for the call
    // before it looks at the message.
    ASSERT_TRUE(spinUntil([&] { return f.photos->stored.size() == 1; }));
    EXPECT_EQ(snacks.last(), QStringLiteral("The photos were saved with your rating"));
    s.removePhoto(s.photos().front());
    // Removing a photo stores the list again as it now stands. Here the last one went, so the
    // second list is empty; that call must not be skipped, or the removed photo would stay stored.
    ASSERT_TRUE(spinUntil([&] { return f.photos->stored.size() == 2; }));
    EXPECT_TRUE(f.photos->stored.back().isEmpty());

    f.ratings->refuseWith = QStringLiteral("RATING_EDIT_ALREADY_USED");
    // Taken before the submit, since the first load has already counted.
    const int loads = f.ratings->eligibilityCalls;
    runTask(s.submit());
    // In edit mode the form is sent through updateRating, not submitRating. The refusal says that
    // the eligibility known here is out of date, so it is fetched once more.
    EXPECT_EQ(f.ratings->updates, 1);
    EXPECT_EQ(snacks.last(), QStringLiteral("The one-time edit has already been used"));
    EXPECT_EQ(f.ratings->eligibilityCalls, loads + 1);

    // A network failure says nothing new about the eligibility, so the form stays as it is and no
    // second fetch is made.
    f.ratings->refuseWith = QStringLiteral("RATING_NETWORK_ERROR");
    runTask(s.submit());
    EXPECT_EQ(snacks.last(), QStringLiteral("Rating is not available right now"));
    EXPECT_EQ(f.ratings->eligibilityCalls, loads + 1);  // no reload
    // The flag is cleared after a refusal as well, so that the user can submit again.
    EXPECT_FALSE(s.submitting());
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(ReputationCardsTest, PromptSummaryAndCounterparty) {
    using M = SellerRatingPromptCard::Mode;
    EXPECT_EQ(SellerRatingPromptCard::modeFor(TradeRatingEligibility{true, false, std::nullopt, false, std::nullopt}), M::rate);
    EXPECT_EQ(SellerRatingPromptCard::modeFor(TradeRatingEligibility{false, true, std::nullopt, true, std::nullopt}), M::edit);
    // Both rights are set here, and editing wins over rating anew. An eligibility with neither
    // right, or none at all, hides the card.
    EXPECT_EQ(SellerRatingPromptCard::modeFor(TradeRatingEligibility{true, false, std::nullopt, true, std::nullopt}), M::edit);
    EXPECT_EQ(SellerRatingPromptCard::modeFor(TradeRatingEligibility{}), M::hidden);
    EXPECT_EQ(SellerRatingPromptCard::modeFor(std::nullopt), M::hidden);

    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(sellerRatingSummaryLine({4.56, 12, true}), QStringLiteral("From 12 ratings linked to deals"));
    // The average needs both a value and the enough-data flag: 7 ratings without a value and 3
    // with a value of 4.0 but no flag both get the waiting text. With no ratings a different text
    // is used.
    EXPECT_EQ(sellerRatingSummaryLine({std::nullopt, 7, true}),
              QStringLiteral("This seller has 7 verified ratings. The average appears after five ratings."));
    EXPECT_EQ(sellerRatingSummaryLine({4.0, 3, false}), QStringLiteral("This seller has 3 verified ratings. The average appears after five ratings."));
    EXPECT_EQ(sellerRatingSummaryLine({}), QStringLiteral("No verified seller ratings yet."));

    CounterpartyTrustSummary c;
    c.publicAccountId = QStringLiteral("KX-DEMO82");
    c.trust.disputeRatePct = 3.4;
    // The short facts line shows the rate of 3.4% in spite of this flag, while the full card
    // further down holds the same rate back.
    c.trust.disputeRateHasEnoughData = false;
    c.trust.verificationLevel = QStringLiteral("ENHANCED");
    EXPECT_EQ(counterpartyLabel(c), QStringLiteral("KX-DEMO82"));
    EXPECT_EQ(counterpartyFacts(c, TrustScoreCopy(false)), QStringLiteral("Enhanced verification · 0 deals · Dispute rate 3.4%"));
    EXPECT_TRUE(counterpartyAccount(c).isVerified);
    c.publicAccountId.clear();
    // Without a public id the label falls back to a general name, so it is never blank.
    EXPECT_EQ(counterpartyLabel(c), QStringLiteral("A Knight of Corvel Pay"));

    // The full card keeps "Not enough history" for the same rate, and no breakdown for another's score.
    TrustScoreSummary s = MockTrustScoreRepository::sample();
    s.disputeRatePct = 3.4;
    s.disputeRateHasEnoughData = false;
    // Five badges are more than the card shows: it stops after trustBadge_2, the third. The sample
    // must have at least one badge, as front() needs it.
    s.badges.resize(5, s.badges.front());
    // The card is built without a parent, so the test has to own it.
    std::unique_ptr<QWidget> card(buildTrustScoreContent(s, false));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("trustMetricDisputes"))->text(), QStringLiteral("Not enough history"));
    EXPECT_FALSE(card->findChild<QLabel*>(QStringLiteral("trustBreakdownHeading")));
    EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("trustBadge_2")));
    EXPECT_FALSE(card->findChild<QLabel*>(QStringLiteral("trustBadge_3")));
    std::unique_ptr<QWidget> mine(buildTrustScoreContent(s, true));
    EXPECT_TRUE(mine->findChild<QLabel*>(QStringLiteral("trustBreakdownHeading")));
    // The breakdown needs parts to list: with none, even the viewer's own card leaves out its
    // heading.
    s.components.clear();
    std::unique_ptr<QWidget> none(buildTrustScoreContent(s, true));
    EXPECT_FALSE(none->findChild<QLabel*>(QStringLiteral("trustBreakdownHeading")));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(ReputationCardsTest, ReceivedRatingsTexts) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    SellerReceivedRating r;
    r.rating.riskStatus = QStringLiteral("REVIEW");
    r.isPublished = true;
    // A running review is reported even though the rating is published, so the risk status is
    // looked at before the published flag.
    EXPECT_EQ(receivedRatingStatus(r).text, QStringLiteral("Manipulation review in progress"));
    // rgba() gives the value as 0xAARRGGBB, so the leading FF means opaque.
    EXPECT_EQ(receivedRatingStatus(r).colour.rgba(), 0xFFE59B47);
    r.rating.riskStatus = QStringLiteral("CONFIRMED_MANIPULATION");
    // For confirmed manipulation the colour depends on whether the rating is still published: the
    // same status gives another colour once isPublished is false.
    EXPECT_EQ(receivedRatingStatus(r).colour.rgba(), 0xFF4DD2B5);
    r.isPublished = false;
    EXPECT_EQ(receivedRatingStatus(r).colour.rgba(), 0xFFE26B6B);
    r.rating.riskStatus = QStringLiteral("CLEAR");
    EXPECT_EQ(receivedRatingStatus(r).text, QStringLiteral("Hidden"));

    // An accepted appeal with an empty note gives the plain line with nothing added. A status that
    // is not known gives no line at all.
    EXPECT_EQ(receivedRatingAppealLine({QStringLiteral("ACCEPTED"), QString()}), QStringLiteral("Appeal accepted"));
    EXPECT_FALSE(receivedRatingAppealLine({QStringLiteral("ESCALATED"), std::nullopt}));

    // The length is taken after trimming: 11 characters with the spaces, but 9 without them, which
    // is one too few. Ten spaces trim to nothing and are accepted, because details are optional.
    // Ten real characters are just enough.
    EXPECT_TRUE(appealDetailsProblem(QStringLiteral(" 123456789 ")));
    EXPECT_FALSE(appealDetailsProblem(QString(10, QLatin1Char(' '))));
    EXPECT_FALSE(appealDetailsProblem(QStringLiteral("1234567890")));
    // The function takes an exception pointer, so the exception is wrapped without being thrown. A
    // code it has no text for, such as X, gets the general failure text.
    EXPECT_EQ(appealFailureText(std::make_exception_ptr(SellerRatingException(QStringLiteral("APPEAL_ALREADY_SUBMITTED")))),
              QStringLiteral("An appeal was already submitted for this rating"));
    EXPECT_EQ(appealFailureText(std::make_exception_ptr(SellerRatingException(QStringLiteral("X")))), QStringLiteral("Could not submit the appeal right now"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(PublicProfileTest, PanelTextsAndDealQuery) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_TRUE(publicStandingWarning(QStringLiteral("CLOSED")).startsWith(QStringLiteral("This account is closed")));
    // An empty standing still gives a warning, the one for a suspended account.
    EXPECT_TRUE(publicStandingWarning(QString()).startsWith(QStringLiteral("This account is suspended")));
    EXPECT_EQ(lastCompletedDealLine(std::nullopt), QStringLiteral("No completed deal yet"));
    // A date that can't be read is treated like a missing one, so the raw text never reaches the
    // user.
    EXPECT_EQ(lastCompletedDealLine(QStringLiteral("soon")), QStringLiteral("No completed deal yet"));
    EXPECT_TRUE(lastCompletedDealLine(QStringLiteral("2026-12-01T12:00:00Z")).startsWith(QStringLiteral("Last completed deal: ")));
    // The count is held between 0 and 5: 7 gives five full stars and -1 gives five empty ones.
    EXPECT_EQ(rep_ui::stars(7), symbols::inlineIcon(u"star").repeated(5));
    EXPECT_EQ(rep_ui::stars(-1), symbols::inlineIcon(u"star_border").repeated(5));

    PublicTrustRecordDto r;
    r.publicAccountId = QStringLiteral("KX-7Q4M2B");
    r.displayName = QStringLiteral(" Mona ");
    // With no name passed in, the record's own is used, trimmed from " Mona " to "Mona".
    EXPECT_EQ(guaranteedDealQuery(r, std::nullopt),
              (QList<QPair<QString, QString>>{{QStringLiteral("withAccount"), QStringLiteral("KX-7Q4M2B")}, {QStringLiteral("with"), QStringLiteral("Mona")}}));
    // A blank name that is passed in does not fall back to the record's name. The pair is left
    // out, and just the account remains.
    EXPECT_EQ(guaranteedDealQuery(r, QStringLiteral("  ")).size(), 1);

    // The own profile shows no deal button but keeps the last-deal line; a record of another
    // account than the one shown shows none either.
    di::ProviderContainer c;
    r.standing = QStringLiteral("ACTIVE");
    PublicTrustPanel own(c, QStringLiteral("KX-7Q4M2B"), std::nullopt, true);
    own.showRecord(r);
    settleDeletes();
    EXPECT_FALSE(own.findChild<QWidget*>(QStringLiteral("trustRecordStartDeal")));
    EXPECT_TRUE(own.findChild<QLabel*>(QStringLiteral("trustRecordLastDeal")));
    PublicTrustPanel other(c, QStringLiteral("KX-7Q4M2C"), std::nullopt, false);
    other.showRecord(r);
    settleDeletes();
    EXPECT_FALSE(other.findChild<QWidget*>(QStringLiteral("trustRecordStartDeal")));
    // The ids are compared without regard to case, so this panel and the record belong to the same
    // account and the deal button appears.
    PublicTrustPanel same(c, QStringLiteral("kx-7q4m2b"), std::nullopt, false);
    same.showRecord(r);
    settleDeletes();
    EXPECT_TRUE(same.findChild<QWidget*>(QStringLiteral("trustRecordStartDeal")));
    // The same panel is given the record again with another standing, and has to redraw itself
    // with the warning.
    r.standing = QStringLiteral("FROZEN");
    same.showRecord(r);
    EXPECT_TRUE(same.findChild<QLabel*>(QStringLiteral("trustRecordStanding")));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(TrustRecordSharingTest, CardPageAndQr) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    PublicTrustRecordDto r;
    r.publicAccountId = QStringLiteral("KX-7Q4M2B");
    // A name of spaces alone counts as missing, so the card shows its general name.
    r.displayName = QStringLiteral("   ");
    r.trust = PublicTrustScoreDto{82, 48};
    r.ratings = PublicTrustRatingsDto{4.0};
    EXPECT_EQ(trustRecordCardName(r), QStringLiteral("Corvel Pay knight"));
    // The figure keeps one decimal, so 4.0 is not cut to 4. Without ratings a dash stands in its
    // place.
    EXPECT_EQ(trustRecordRatingFigure(r), QStringLiteral("4.0"));
    r.ratings.reset();
    EXPECT_EQ(trustRecordRatingFigure(r), QStringLiteral("—"));

    const QImage qr = trustRecordQr(trustRecordUrl(r.publicAccountId), 300);
    ASSERT_FALSE(qr.isNull());
    // A QR code needs an empty margin around it to be readable, so the corner pixel must be white.
    EXPECT_EQ(qr.pixelColor(0, 0), QColor(Qt::white));  // quiet zone

    TrustRecordCard card(r, trustRecordUrl(r.publicAccountId));
    // The card is not shown and no layout gives it a size, so it is set here before the picture is
    // taken.
    card.resize(360, card.sizeHint().height());
    const QImage picture = card.picture();
    // The picture is drawn at three times the card's width, 360 to 1080 pixels, so that it stays
    // sharp when shared.
    EXPECT_EQ(picture.width(), 360 * 3);

    const QByteArray pdf = trustRecordPdf(picture);
    // The document reads from this buffer, so the buffer is declared first and is destroyed after
    // it.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    ASSERT_EQ(doc.status(), QPdfDocument::Status::Ready);
    ASSERT_EQ(doc.pageCount(), 1);
    const QSizeF page = doc.pagePointSize(0);
    // The page is A4 in points: 210 mm / 25.4 * 72 = 595.28, and 297 mm gives 841.89. One point of
    // tolerance covers rounding.
    EXPECT_NEAR(page.width(), 595.28, 1.0);
    EXPECT_NEAR(page.height(), 841.89, 1.0);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace

// The notification's destination opens the share sheet over the account page once, and
// only for an account that has a public id.
TEST(TrustRecordSharingTest, LauncherOpensTheSheetOnceForAnAccountWithAnId) {
    for (const bool withId : {true, false}) {
        SCOPED_TRACE(withId);
        AccountProfile profile;
        profile.id = QStringLiteral("u-1");
        if (withId) profile.publicAccountId = QStringLiteral("KX-7Q4M2B");
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
                                 accountProfileControllerProvider.overrideWithValue(di::AsyncValue<AccountProfile>::data(profile))});
        QWidget window;
        window.resize(420, 760);
        // The launcher is not given a container, so it has to find this one through the window it
        // sits in.
        di::ProviderScope::attach(&window, &c);
        auto* layout = new QVBoxLayout(&window);
        auto* page = new QLabel(QStringLiteral("account page"));
        auto* launcher = new TrustShareLauncher(page);
        layout->addWidget(launcher);
        window.show();
        const auto sheets = [&] { return window.findChildren<ShareTrustRecordSheet*>().size(); };
        // The result is not checked here, because in the round without an id no sheet may open and
        // the wait has to run its full 500 ms.
        spinUntil([&] { return sheets() > 0; }, 500);
        EXPECT_EQ(sheets(), withId ? 1 : 0);
        // The launcher takes the page as its own child, so the page is still there under the
        // sheet.
        EXPECT_EQ(page->parentWidget(), launcher);
        // Showing the launcher a second time must not open a second sheet. Events are processed
        // before the count, so that an opening put off to the event loop would be seen.
        launcher->hide();
        launcher->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheets(), withId ? 1 : 0);
    }
}

// The shared picture is a private copy the receiving program may read at any time after the
// hand-over: it stays until the next share replaces it.
TEST(TrustRecordSharingTest, TheSharedPictureLivesUntilTheNextShare) {
    // Notes the paths and reports success without copying or deleting anything, so whether a file
    // is still there afterwards depends on the sheet and the private files folder.
    struct KeepingShare : platform::ShareService {
        QStringList paths;
        QCoro::Task<platform::ShareOutcome> shareText(QWidget*, QString, QString) override { co_return platform::ShareOutcome::shared; }
        QCoro::Task<platform::ShareOutcome> shareFiles(QWidget*, QList<platform::SharedFile> files, QString) override {
            for (const auto& f : files) paths << f.path;
            co_return platform::ShareOutcome::shared;
        }
    };
    // Declared first, so the folder is removed last, after the sheet and the objects that use it
    // are gone.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    auto share = std::make_shared<KeepingShare>();
    auto files = std::make_shared<platform::PrivateFiles>(root.path());
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
                             platform::shareServiceProvider.overrideWithValue(std::shared_ptr<platform::ShareService>(share)),
                             platform::privateFilesProvider.overrideWithValue(files)});
    ShareTrustRecordSheet sheet(c, QStringLiteral("KX-7Q4M2B"));
    sheet.resize(420, 760);
    sheet.show();
    // The shared picture shows the card, so the record must have loaded before shareImage is run.
    ASSERT_TRUE(spinUntil([&] { return sheet.hasCard(); }, 3000));
    runTask(sheet.shareImage());
    ASSERT_EQ(share->paths.size(), 1);
    const QString first = share->paths[0];
    EXPECT_TRUE(first.startsWith(files->root())) << "in the private files folder";
    EXPECT_TRUE(QFileInfo::exists(first)) << "kept after the hand-over";
    EXPECT_FALSE(sheet.busy());
    runTask(sheet.shareImage());
    ASSERT_EQ(share->paths.size(), 2);
    // The first file is gone while the second exists, which also means that the second share used
    // a new path and did not write over the old one.
    EXPECT_FALSE(QFileInfo::exists(first)) << "the next share replaces it";
    EXPECT_TRUE(QFileInfo::exists(share->paths[1]));
}

// The deal page rebuilds its cards as the deal changes: a card built anew for the same
// deal takes the answer it had, another deal asks again, and a failure shows nothing.
TEST(ReputationCardsTest, CounterpartyPreviewKeepsItsAnswerAcrossRebuilds) {
    // Notes each deal that is asked for before it answers or throws, so failed requests are in the
    // list too.
    struct Counting : MockTrustScoreRepository {
        QStringList asked;
        QCoro::Task<CounterpartyTrustSummary> fetchCounterparty(QString tradeId) override {
            asked << tradeId;
            if (tradeId == u"t-bad") throw TrustScoreException(QStringLiteral("TRUST_NETWORK_ERROR"));
            CounterpartyTrustSummary s;
            s.publicAccountId = QStringLiteral("KX-DEMO82");
            co_return s;
        }
    };
    auto repo = std::make_shared<Counting>();
    di::ProviderContainer c({trustScoreRepositoryProvider.overrideWithValue(std::shared_ptr<TrustScoreRepository>(repo))});
    auto card = std::make_unique<CounterpartyTrustPreviewCard>(c, QStringLiteral("t-1"));
    spinUntil([&] { return card->findChild<QLabel*>(QStringLiteral("counterpartyTrustLabel")) != nullptr; }, 2000);
    // The old card goes and the new one is built with no turn of the event loop between them, so
    // the answer is still kept. The label is looked for at once, without waiting: it must be there
    // as soon as the card is built.
    card.reset();
    card = std::make_unique<CounterpartyTrustPreviewCard>(c, QStringLiteral("t-1"));
    EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("counterpartyTrustLabel")));
    EXPECT_EQ(repo->asked, QStringList{QStringLiteral("t-1")});
    card->setTradeId(QStringLiteral("t-2"));
    spinUntil([&] { return repo->asked.size() == 2; }, 2000);
    EXPECT_EQ(repo->asked.last(), QStringLiteral("t-2"));
    card->setTradeId(QStringLiteral("t-bad"));
    spinUntil([&] { return repo->asked.size() == 3; }, 2000);
    // The wait above ends when the request is noted, which can be before the card has handled the
    // failure. Events and deferred deletes are run so that the checks see the final state.
    QCoreApplication::processEvents();
    settleDeletes();
    EXPECT_TRUE(card->isHidden());
    EXPECT_FALSE(card->findChild<QLabel*>(QStringLiteral("counterpartyTrustLabel")));
    // Once no card shows a deal its answer goes; a card built later asks again.
    card.reset();
    // An unused answer is dropped on the event loop, so this turn is what makes the next card ask
    // again. The list then holds t-1, t-2, t-bad and t-1.
    QCoreApplication::processEvents();
    card = std::make_unique<CounterpartyTrustPreviewCard>(c, QStringLiteral("t-1"));
    spinUntil([&] { return repo->asked.size() == 4; }, 2000);
    EXPECT_EQ(repo->asked.last(), QStringLiteral("t-1"));
}

namespace {

// Gives back the id it was asked for, so the account found always matches the one looked up.
class CountingLookups : public AccountLookupRepository {
public:
    QCoro::Task<PublicAccount> lookupAccount(QString id) override {
        asked << id;
        PublicAccount a;
        a.publicAccountId = id;
        a.displayName = QStringLiteral("Mona");
        co_return a;
    }
    QStringList asked;
};

// The viewer's own profile answers only once the gate's timer fires.
QCoro::Task<AccountProfile> gatedOwnProfile(QPointer<QTimer> gate) {
    // The pointer is empty once the timer is destroyed, and then the profile answers at once and
    // does not touch it.
    if (gate) co_await qCoro(gate.data(), &QTimer::timeout);
    AccountProfile p;
    // The lower case and the trailing space are there so that the check for the own account must
    // bring ids to one form before it compares them.
    p.publicAccountId = QStringLiteral("kx-7q4m2b ");
    co_return p;
}

// Tells whether the named widget would be seen within the screen. Old widgets are flushed first,
// so one that waits for deletion does not count as shown.
bool publicProfileShows(QWidget& screen, const char* key) {
    settleDeletes();
    auto* w = screen.findChild<QWidget*>(QString::fromLatin1(key));
    return w && w->isVisibleTo(&screen);
}

}  // namespace

TEST(PublicProfileTest, TheOwnAccountCheckFollowsTheProfileAsItLoads) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    QTimer gate;
    gate.setSingleShot(true);
    QPointer<QTimer> gatePtr(&gate);
    auto lookups = std::make_shared<CountingLookups>();
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig::developmentDefault()),
                             accountLookupRepositoryProvider.overrideWithValue(std::shared_ptr<AccountLookupRepository>(lookups)),
                             accountProfileControllerProvider.overrideWith(di::FutureProvider<AccountProfile>::makeFactory(
                                 [gatePtr](di::Ref&) { return gatedOwnProfile(gatePtr); }))});
    // Looked up by the path's text in its normal form, through the one cached controller.
    PublicProfileScreen screen(c, QStringLiteral(" kx-7q4m2b "), std::nullopt);
    screen.show();
    ASSERT_TRUE(spinUntil([&] { return publicProfileShows(screen, "trustRecordStartDeal"); }, 3000))
        << "while the viewer's profile loads, the account is not theirs";
    // One request, in normal form, although the path's text had spaces and lower case.
    EXPECT_EQ(lookups->asked, QStringList{QStringLiteral("KX-7Q4M2B")});
    // Started only now, because a timeout that fired before the profile began to wait for it would
    // be missed. With 0 ms it fires on the next turn of the event loop.
    gate.start(0);
    ASSERT_TRUE(spinUntil([&] { return screen.trustPanel() && screen.trustPanel()->ownAccount(); }, 3000));
    // The panel is drawn again on the event loop after the check turns.
    EXPECT_TRUE(spinUntil([&] { return publicProfileShows(screen, "trustRecordLastDeal"); }, 3000));
    EXPECT_FALSE(publicProfileShows(screen, "trustRecordStartDeal")) << "no deal offered with oneself";
    // The redraw after the check turned uses the account already found and sends no second lookup.
    EXPECT_EQ(lookups->asked.size(), 1);

    // A text that is no account number fails without a request; retry gives the same.
    PublicProfileScreen bad(c, QStringLiteral("not-a-number"), std::nullopt);
    bad.show();
    ASSERT_TRUE(spinUntil([&] { return publicProfileShows(bad, "publicProfileError"); }, 3000));
    // The count is unchanged, so the malformed text was refused before it reached the repository.
    EXPECT_EQ(lookups->asked.size(), 1);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
