/*
 * Drives the arbitration screens as a user would, by clicking, typing and answering dialogs in one
 * real window, and checks what is shown and what the service received. The fixture builds a
 * provider container around a fake service that counts calls and can be told to fail. Work
 * finishes asynchronously, so the helpers poll until a widget or message appears, and absence is
 * checked after something else proves the page is ready or after a fixed wait.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/network/transfer_address.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/arbitration/presentation/arbitration_texts.h"
#include "app/features/arbitration/presentation/arbitrator_application_screen.h"
#include "app/features/arbitration/presentation/arbitrator_case_screen.h"
#include "app/features/arbitration/presentation/arbitrator_screens.h"
#include "app/features/arbitration/presentation/rate_arbitrator_sheet.h"
#include "app/features/trades/presentation/disputes/dispute_media.h"
#include "arbitration_test_support.h"
#include "support/run_task.h"

using namespace arbitration;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// The sample service, with a stored recommendation that can be replaced and failures on call.
class ArbFakeService : public SampleArbitratorRepository {
public:
    // Two levels with different meanings: the outer one says whether the test replaces the stored
    // recommendation at all, the inner one is the replacement, which may itself be empty to mean
    // that none is stored.
    std::optional<std::optional<ArbitratorRecommendation>> storedOverride;
    // While set, it is thrown by each rating call; a test puts it back to null to let the next
    // attempt succeed.
    std::exception_ptr rateFails;
    std::exception_ptr applyFails;
    int ratings = 0;
    int lastRating = 0;
    QString lastComment;
    int writes = 0;
    std::optional<RecommendationInput> lastWrite;

    QCoro::Task<std::optional<ArbitratorRecommendation>> recommendation(QString id) override {
        if (storedOverride) co_return *storedOverride;
        auto t = SampleArbitratorRepository::recommendation(id);
        co_return co_await std::move(t);
    }
    QCoro::Task<void> writeRecommendation(QString id, RecommendationInput in) override {
        // Counted before the sample service runs, so a write it refuses would still show up. A
        // count that stays the same therefore proves that the screen made no call.
        ++writes;
        lastWrite = in;
        auto t = SampleArbitratorRepository::writeRecommendation(id, in);
        co_await std::move(t);
    }
    QCoro::Task<void> rateArbitrator(QString id, int rating, QString comment) override {
        // Recorded before the possible failure, so refused ratings count too. The sample service
        // is not called here.
        ++ratings;
        lastRating = rating;
        lastComment = comment;
        if (rateFails) std::rethrow_exception(rateFails);
        co_return;
    }
    QCoro::Task<void> apply(ArbitratorApplicationInput in) override {
        // Thrown ahead of the base call, so a failed application does not reach the sample service
        // and leaves its lastApplication untouched.
        if (applyFails) std::rethrow_exception(applyFails);
        auto t = SampleArbitratorRepository::apply(std::move(in));
        co_await std::move(t);
    }
};

class ArbScreensTest : public ::testing::Test {
public:
    void SetUp() override {
        container = arb_test::arbContainer(service);
        window.resize(420, 900);
        // A layout built with a widget as its parent installs itself there, and the window owns
        // it; add() relies on finding it.
        new QVBoxLayout(&window);
        window.show();
    }
    void TearDown() override {
        // Overlays can be stacked, so the loop dismisses the topmost until none is left. Events
        // are processed in between to let the dismissed one go; otherwise the loop could find the
        // same overlay again.
        while (ModalOverlay* o = ModalOverlay::topmostOver(&window)) {
            o->dismiss();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    template <class W>
    W* add(W* w) {
        // The layout reparents the widget to the window, which then owns it. A test may still
        // delete a page itself, since a deleted child removes itself from its parent.
        window.layout()->addWidget(w);
        w->show();
        return w;
    }
    // Polls for a visible child of this type and name and returns null when the time runs out, so
    // callers either assert the result or use it straight away where the widget must exist. With
    // several visible matches the last one wins.
    template <class W>
    W* shown(const QString& name, int ms = 3000) {
        W* found = nullptr;
        spinUntil([&] {
            // Reset in each round, because a screen may rebuild between polls and leave an earlier
            // pointer dangling.
            found = nullptr;
            for (W* w : window.findChildren<W*>(name))
                if (w->isVisible()) found = w;
            return found != nullptr;
        }, ms);
        return found;
    }
    // A visible label or painted text showing exactly `text`.
    bool showsText(const QString& text, int ms = 3000) {
        return spinUntil([&] {
            for (QLabel* l : window.findChildren<QLabel*>())
                if (l->isVisible() && l->text() == text) return true;
            for (AppText* t : window.findChildren<AppText*>())
                if (t->isVisible() && t->text() == text) return true;
            return false;
        }, ms);
    }
    bool says(const QString& text) {
        return spinUntil([&] {
            // The bar is looked up afresh in each round, since a newer message may replace the one
            // seen before. The text must match exactly.
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            return bar && bar->message() == text;
        });
    }
    void answer(bool yes) {
        ModalOverlay* overlay = nullptr;
        // The dialog opens asynchronously after the click that asks for it, so the overlay is
        // awaited before its buttons are searched.
        spinUntil([&] { return (overlay = ModalOverlay::topmostOver(&window)) != nullptr; });
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(overlay);
        auto* b = overlay->findChild<QAbstractButton*>(yes ? QStringLiteral("appConfirmConfirm") : QStringLiteral("appConfirmCancel"));
        ASSERT_TRUE(b);
        b->click();
    }
    void type(const char* key, const QString& text) {
        // Single-line fields are looked up at once, hidden ones included; if there is none, the
        // name is taken as a multi-line box and awaited. Both setters replace the whole content.
        if (auto* line = window.findChild<QLineEdit*>(QString::fromLatin1(key))) {
            line->setText(text);
            return;
        }
        auto* box = shown<QPlainTextEdit>(QString::fromLatin1(key));
        ASSERT_TRUE(box) << key;
        box->setPlainText(text);
    }
    QString textOf(const char* key) {
        if (auto* line = window.findChild<QLineEdit*>(QString::fromLatin1(key))) return line->text();
        if (auto* box = window.findChild<QPlainTextEdit*>(QString::fromLatin1(key))) return box->toPlainText();
        // A value that no test expects, so a missing field fails the comparison and does not read
        // as an empty one.
        return QStringLiteral("(none)");
    }

    // Declared first, so the language is in place before the service, container and window are
    // built, and is let go last.
    arb_test::ArbLanguage english{"en"};
    std::shared_ptr<ArbFakeService> service = std::make_shared<ArbFakeService>();
    std::unique_ptr<di::ProviderContainer> container;
    // Declared after the container, so the window and the screens inside it are destroyed first;
    // those screens were built on a reference to the container.
    QWidget window;
};

QString arbRecTitleFor(const char* status) { return QStringLiteral("Your recommendation · ") + QString::fromLatin1(status); }

}  // namespace

TEST_F(ArbScreensTest, EditorGoesFromNoneToDraftToSent) {
    // The case has to be accepted first: an offered one shows its summary without the file or the
    // editor.
    runTask(service->respond(QString::fromLatin1(kSampleOfferAssignment), true));
    auto* page = add(new ArbitratorCaseScreen(*container, QString::fromLatin1(kSampleOfferDispute)));
    ASSERT_TRUE(shown<QWidget>("arbFileView"));
    ASSERT_TRUE(showsText(arbRecTitleFor("Not written yet")));

    // Only spaces in the opinion: the local message, nothing sent.
    type("arbRecSummary", QStringLiteral("Part back to the buyer"));
    type("arbRecOpinion", QStringLiteral("   "));
    shown<QAbstractButton>("arbRecSave")->click();
    EXPECT_TRUE(says(QStringLiteral("Write the outcome and your opinion with its reasons.")));
    // The message could also come from a service refusal; the count shows that the check was made
    // locally.
    EXPECT_EQ(service->writes, 0);

    type("arbRecOpinion", QStringLiteral("The photos show the scratch."));
    shown<QSlider>("arbRecShare")->setValue(35);
    EXPECT_TRUE(showsText(QStringLiteral("Refund the buyer 35% of the amount")));
    shown<QAbstractButton>("arbRecSave")->click();
    EXPECT_TRUE(says(QStringLiteral("Draft saved.")));
    ASSERT_TRUE(showsText(arbRecTitleFor("Draft")));
    ASSERT_TRUE(service->lastWrite);
    EXPECT_EQ(service->lastWrite->buyerPercent, 35);
    EXPECT_EQ(textOf("arbRecSummary"), QStringLiteral("Part back to the buyer"));

    // Cancelling the confirmation sends nothing and leaves the editor free.
    shown<GoldCtaButton>("arbRecSend")->click();
    answer(false);
    QCoreApplication::processEvents();
    // Still the one write from saving the draft.
    EXPECT_EQ(service->writes, 1);
    EXPECT_FALSE(page->editor()->busy());

    shown<GoldCtaButton>("arbRecSend")->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("Your recommendation was sent to Corvel.")));
    // After sending, the panel changes to its read-only view. The share chosen earlier is still
    // shown, so it must survive the trip through the service.
    ASSERT_TRUE(shown<QWidget>("arbRecReadOnly"));
    EXPECT_TRUE(showsText(arbRecTitleFor("Sent")));
    EXPECT_TRUE(showsText(QStringLiteral("Your recommendation was sent and can't be changed.")));
    EXPECT_TRUE(showsText(QStringLiteral("Refund the buyer 35% of the amount")));
    EXPECT_FALSE(page->editor()->busy());
}

TEST_F(ArbScreensTest, TheStoredDraftSeedsTheEditorOnce) {
    auto* page = add(new ArbitratorCaseScreen(*container, QString::fromLatin1(kSampleDraftDispute)));
    ASSERT_TRUE(showsText(arbRecTitleFor("Draft")));
    EXPECT_EQ(textOf("arbRecSummary"), QStringLiteral("Part goes back to the buyer for an undisclosed fault."));
    EXPECT_EQ(textOf("arbRecAgreed"), QStringLiteral("The phone works."));
    // The slider starts from the stored percent and not from its default of 50.
    EXPECT_EQ(shown<QSlider>("arbRecShare")->value(), 40);

    // A reload brings another draft; what the user typed stays.
    type("arbRecSummary", QStringLiteral("My own words"));
    ArbitratorRecommendation other;
    other.status = QStringLiteral("DRAFT");
    other.summary = QStringLiteral("From the server");
    other.buyerPercent = 90;
    service->storedOverride = std::optional<ArbitratorRecommendation>(other);
    shown<QAbstractButton>("arbRefresh")->click();
    // A fixed wait, because the expected outcome is that nothing changes and there is no widget or
    // message to poll for.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(textOf("arbRecSummary"), QStringLiteral("My own words"));
    // The untouched slider is kept as well: the reloaded draft says 90, yet the share stays at 40.
    EXPECT_EQ(page->editor()->buyerShare(), 40);
}

TEST_F(ArbScreensTest, SeedingClampsTheShareAndStatusesPickTheView) {
    struct Case {
        // The reader passes out-of-range percents through, so the editor limits them while
        // seeding: 130 becomes 100, -4 becomes 0, and a missing percent starts in the middle at
        // 50.
        std::optional<qint64> percent;
        double share;
    } cases[] = {{130, 100}, {-4, 0}, {std::nullopt, 50}};
    for (const Case& k : cases) {
        ArbitratorRecommendation r;
        r.status = QStringLiteral("DRAFT");
        r.summary = QStringLiteral("S");
        r.buyerPercent = k.percent;
        service->storedOverride = std::optional<ArbitratorRecommendation>(r);
        auto* page = add(new ArbitratorCaseScreen(*container, QString::fromLatin1(kSampleDraftDispute)));
        // The inner wait is cut to 100 ms so that the outer poll gets control back often instead
        // of spending its time in one search.
        ASSERT_TRUE(spinUntil([&] { return page->editor() && shown<QWidget>("arbRecPanel", 100); }));
        EXPECT_EQ(page->editor()->buyerShare(), k.share);
        // Removed before the next round; otherwise shown() could match the panel of the previous
        // page.
        delete page;
    }
    // No status at all is read-only, labelled as not written.
    ArbitratorRecommendation bare;
    bare.summary = QStringLiteral("S");
    service->storedOverride = std::optional<ArbitratorRecommendation>(bare);
    add(new ArbitratorCaseScreen(*container, QString::fromLatin1(kSampleDraftDispute)));
    ASSERT_TRUE(shown<QWidget>("arbRecReadOnly"));
    EXPECT_TRUE(showsText(arbRecTitleFor("Not written yet")));
    EXPECT_TRUE(showsText(QStringLiteral("Your recommendation was sent and can't be changed.")));
}

TEST_F(ArbScreensTest, AnOfferedCaseShowsItsSummaryAlone) {
    add(new ArbitratorCaseScreen(*container, QString::fromLatin1(kSampleOfferDispute)));
    ASSERT_TRUE(shown<QWidget>("arbSummaryOnly"));
    // Checked after the summary is visible, so the page has finished choosing its view. findChild
    // also returns hidden widgets, so these lines prove that the editor and file view were not
    // built at all.
    EXPECT_FALSE(window.findChild<RecommendationEditor*>());
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("arbFileView")));
}

TEST_F(ArbScreensTest, AcceptingMovesTheOfferToTheCases) {
    // Both lists share one container, so accepting in the first has to refresh the second without
    // a reload by the user.
    add(new ArbitratorOffersScreen(*container));
    add(new ArbitratorCasesScreen(*container));
    // Waiting for an offer that stays proves that the list is loaded before the absence check on
    // the next line means anything.
    ASSERT_TRUE(shown<QWidget>("arbOffer_asg-202"));
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("arbCase_dsp-201")));
    shown<GoldCtaButton>("arbAccept_asg-201")->click();
    EXPECT_TRUE(says(QStringLiteral("Case accepted — find it in «My cases».")));
    ASSERT_TRUE(shown<QWidget>("arbCase_dsp-201"));
    // The nested search gives up after 50 ms, and the outer poll repeats it until the accepted
    // offer is gone.
    EXPECT_TRUE(spinUntil([&] { return !shown<QWidget>("arbOffer_asg-201", 50); }));
    auto* status = shown<QLabel>("arbCaseStatus_dsp-201");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), QStringLiteral("Not written yet"));
    // The same offer again: the service says it changed, and the lists stay.
    runTask(service->respond(QStringLiteral("asg-202"), false));
    shown<QAbstractButton>("arbDecline_asg-202")->click();
    EXPECT_TRUE(says(QStringLiteral("Something changed — refresh the page.")));
}

TEST_F(ArbScreensTest, FileViewTilesOnlyWhatHasAnAddress) {
    DisputeFile f;
    // Two of the five media entries have no address and get no tile, which leaves three. Evidence
    // comes first in its own order, then the inspection media, whose tile is labelled as the
    // buyer's.
    f.evidence = {{DisputePartyRole::seller, QStringLiteral("https://m/e1.jpg")}, {DisputePartyRole::buyer, std::nullopt},
                  {DisputePartyRole::admin, QStringLiteral("https://m/e3.jpg")}};
    f.inspectionMedia = {{QStringLiteral("VIDEO"), QStringLiteral("https://m/v.mp4")}, {QStringLiteral("IMAGE"), std::nullopt}};
    const auto tiles = arbMediaTiles(f);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].by, QStringLiteral("Seller"));
    EXPECT_EQ(tiles[1].by, QStringLiteral("Corvel"));
    EXPECT_EQ(tiles[2].by, QStringLiteral("Buyer"));
    EXPECT_EQ(tiles[2].url, QStringLiteral("https://m/v.mp4"));
    // A reason that is present but empty counts as no complaint, so the block is left out rather
    // than drawn blank.
    f.disputeReason = QString();
    add(buildDisputeFileView(f, std::make_shared<DisputeMediaCache>(DisputeMediaLoader())));
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("arbComplaint")));
}

TEST_F(ArbScreensTest, RatingIsSentWhileTheSheetIsOpen) {
    // The task stays pending for as long as the sheet is open and is kept here to be awaited at
    // the end.
    auto open = showRateArbitratorSheet(&window, *container, QStringLiteral("d1"));
    auto* sheet = shown<RateArbitratorSheet>("rateArbitratorSheet");
    ASSERT_TRUE(sheet);
    shown<QAbstractButton>("arbStar_2")->click();
    // Choosing the second star fills stars one and two and empties the other three, starting from
    // five filled.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(sheet->findChild<QAbstractButton*>(QStringLiteral("arbStar_") + QString::number(i))->property("filled").toBool(), i <= 2) << i;
    // One character over the limit: the 501st is cut off, and the counter shows the full 500/500.
    type("arbRateComment", QString(501, QLatin1Char('x')));
    EXPECT_EQ(sheet->comment().size(), 500);
    EXPECT_TRUE(showsText(QStringLiteral("500/500")));

    // A refusal keeps the sheet, the stars and the comment; so does any other failure.
    service->rateFails = std::make_exception_ptr(ArbitratorException(QStringLiteral("RATING_ALREADY_SUBMITTED")));
    shown<GoldCtaButton>("arbRateSend")->click();
    EXPECT_TRUE(says(QStringLiteral("You already rated this arbitrator.")));
    EXPECT_EQ(service->lastRating, 2);
    // The sheet must be idle again before the next attempt; this also proves that a failure
    // releases it.
    EXPECT_TRUE(spinUntil([&] { return !sheet->busy(); }));
    EXPECT_EQ(sheet->comment().size(), 500);
    EXPECT_EQ(ModalOverlay::topmostOver(&window) != nullptr, true);
    service->rateFails = std::make_exception_ptr(std::runtime_error("boom"));
    shown<GoldCtaButton>("arbRateSend")->click();
    EXPECT_TRUE(says(QStringLiteral("Couldn't complete it. Please try again.")));
    EXPECT_TRUE(spinUntil([&] { return !sheet->busy(); }));

    service->rateFails = nullptr;
    type("arbRateComment", QStringLiteral("Clear"));
    shown<GoldCtaButton>("arbRateSend")->click();
    EXPECT_TRUE(says(QStringLiteral("Thanks — your rating arrived.")));
    EXPECT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&window) == nullptr; }));
    // One refusal, one other failure and one success: the service was called for each attempt,
    // with no automatic retry in between.
    EXPECT_EQ(service->ratings, 3);
    EXPECT_EQ(service->lastComment, QStringLiteral("Clear"));
    // Finishes only because the successful rating closed the sheet; the failures before it left
    // the task waiting.
    runTask(std::move(open));
}

TEST_F(ArbScreensTest, RatingStartsAtFiveAndDismissingSendsNothing) {
    auto open = showRateArbitratorSheet(&window, *container, QStringLiteral("d1"));
    ASSERT_TRUE(shown<RateArbitratorSheet>("rateArbitratorSheet"));
    ModalOverlay::topmostOver(&window)->dismiss();
    // Dismissing must also complete the task, or a caller awaiting the sheet would hang here.
    runTask(std::move(open));
    EXPECT_EQ(service->ratings, 0);
    // A new sheet starts at five stars with no comment, so sending without touching anything is a
    // valid rating of 5.
    auto again = showRateArbitratorSheet(&window, *container, QStringLiteral("d1"));
    shown<GoldCtaButton>("arbRateSend")->click();
    runTask(std::move(again));
    EXPECT_EQ(service->lastRating, 5);
    EXPECT_EQ(service->lastComment, QString());
}

TEST_F(ArbScreensTest, ApplicationSendsTheChoicesInOrder) {
    // Shared by the form and its opener: the form sets the flag and then calls the close callback,
    // and the opener reads the flag afterwards.
    auto answer = std::make_shared<ArbitratorApplicationAnswer>();
    int closed = 0;
    auto* form = add(new ArbitratorApplicationScreen(*container, answer, [&closed] { ++closed; }));
    ASSERT_TRUE(shown<QAbstractButton>("arbCategory_CARS"));
    EXPECT_TRUE(showsText(QStringLiteral("The kinds of dispute you can arbitrate")));

    shown<GoldCtaButton>("arbApplySubmit")->click();
    EXPECT_TRUE(says(QStringLiteral("Both commitments are required to join.")));
    // No application arrived, so the missing consents were caught by the form before any call.
    EXPECT_FALSE(service->lastApplication);

    // B, then A, then B off and on again: A, B.
    shown<QAbstractButton>("arbCategory_DIGITAL_SERVICES")->click();
    shown<QAbstractButton>("arbCategory_CARS")->click();
    shown<QAbstractButton>("arbCategory_DIGITAL_SERVICES")->click();
    shown<QAbstractButton>("arbCategory_DIGITAL_SERVICES")->click();
    // The list follows the order of clicking: B gives B, A gives B and A, switching B off leaves
    // A, and switching it on appends it. The chips' order on screen plays no part.
    EXPECT_EQ(form->chosen(), (QStringList{QStringLiteral("CARS"), QStringLiteral("DIGITAL_SERVICES")}));
    type("arbApplyCity", QStringLiteral(" Giza "));
    shown<QCheckBox>("arbConsentNeutral")->setChecked(true);
    shown<QCheckBox>("arbConsentConfidential")->setChecked(true);

    service->applyFails = std::make_exception_ptr(ArbitratorException(QStringLiteral("ARBITRATOR_NOT_ACTIVE")));
    shown<GoldCtaButton>("arbApplySubmit")->click();
    EXPECT_TRUE(says(QStringLiteral("Your arbitrator domain isn't active yet.")));
    // A failed attempt frees the form and keeps its fields, so the user can submit again without
    // retyping.
    EXPECT_TRUE(spinUntil([&] { return !form->busy(); }));
    EXPECT_EQ(textOf("arbApplyCity"), QStringLiteral(" Giza "));
    EXPECT_EQ(closed, 0);

    service->applyFails = nullptr;
    shown<GoldCtaButton>("arbApplySubmit")->click();
    EXPECT_TRUE(says(QStringLiteral("Application received. Corvel's team reviews it, and the arbitrator domain opens when it's accepted.")));
    ASSERT_TRUE(service->lastApplication);
    EXPECT_EQ(service->lastApplication->categories, (QStringList{QStringLiteral("CARS"), QStringLiteral("DIGITAL_SERVICES")}));
    // The form passes the city on as typed, spaces included. Trimming belongs to the API
    // repository, so another implementation of the service has to do its own.
    EXPECT_EQ(service->lastApplication->city, QStringLiteral(" Giza "));
    EXPECT_FALSE(service->lastApplication->acceptsVideo);
    EXPECT_TRUE(answer->sent);
    EXPECT_EQ(closed, 1);
    // Unlike after a failure, the form stays busy after success, so the same application cannot be
    // submitted twice while the page is closing.
    EXPECT_TRUE(form->busy());
}

TEST_F(ArbScreensTest, ApplicationWithoutCategoriesShowsNoCaption) {
    class NoCategories : public ArbFakeService {
    public:
        QCoro::Task<std::vector<ArbitrationCategory>> categories() override {
            throw ArbitratorException(QStringLiteral("unavailable"));
            // Not reached, but a co_return in the body is what makes this function a coroutine.
            // Without it the exception would leave the call itself rather than travel in the
            // returned task.
            co_return {};
        }
    };
    auto failing = std::make_shared<NoCategories>();
    // Swapped before any screen is added, as a screen built earlier would still refer to the old
    // container.
    container = arb_test::arbContainer(failing);
    add(new ArbitratorApplicationScreen(*container, nullptr, {}));
    // There is no sign on screen that the list has failed, so the test gives the load a fixed
    // time.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("arbApplyCategoriesCaption")));
    // The categories are optional: a failed load shows no error text, and the form can still be
    // submitted without them.
    EXPECT_FALSE(showsText(arbGenericText(), 100));
    ASSERT_TRUE(shown<QAbstractButton>("arbApplySubmit"));
}

TEST_F(ArbScreensTest, TheFilesPicturesComeOverHttpsOnly) {
    // Outside "dev" the case file's pictures use the deal's bare loader: an address that is not
    // https is refused before anything is sent.
    container = arb_test::arbContainer(service, {appConfigProvider.overrideWithValue(
                                                    AppConfig(QStringLiteral("https://api.invalid"), AppEnv::staging, false, false, false))});
    // Copied out of the container, which decides on a loader from the overridden configuration at
    // this read.
    const DisputeMediaLoader load = container->read(disputeMediaLoaderProvider);
    // Plain http, a local file and ftp each have to fail with the refusal type itself. A generic
    // network error would not satisfy the check, as it could mean that a connection was tried.
    for (const char* url : {"http://media.example/e1.jpg", "file:///etc/passwd", "ftp://media.example/e1.jpg"})
        EXPECT_THROW(runTask(load(QString::fromLatin1(url))), RefusedTransferAddress) << url;
}
