/*
 * Drives the inspection and shipping widgets inside one real window, over sample repositories
 * replaced by counting fakes. A test puts a widget in the window, waits until a named child is
 * visible, clicks it, answers the confirmation overlay and then reads the snack bar and the fakes'
 * counters. Widgets load and act through coroutines, so results are polled by spinning the event
 * loop and not read straight after a click. The fixture owns the fakes, the container and the
 * window, and shares the fakes with the widgets through provider overrides.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/presentation/media/chat_attachment_picker.h"
#include "app/features/inspections/presentation/trade_shipments_card.h"
#include "app/features/inspections/presentation/carrier_lists.h"
#include "app/features/inspections/presentation/buyer_inspection_screen.h"
#include "app/features/inspections/presentation/inspection_detail_sheet.h"
#include "app/features/inspections/presentation/shipment_board_list.h"
#include "app/features/inspections/presentation/shipping_screens.h"
#include "app/features/inspections/presentation/shipment_views.h"
#include "insp_test_support.h"
#include "support/run_task.h"

using namespace insp;
using insp_test::InspLanguage;
using test_support::spinUntil;

namespace {

// Shipping answers for the widgets: counts what was sent and fails as told.
class InspFakeShipping : public SampleShippingRepository {
public:
    int uploads = 0;
    int actions = 0;
    // The upload key that the action received; it stays unset if the action ran without one.
    std::optional<QString> lastKey;
    // A failure set here repeats on each call until the test resets it.
    std::optional<ShippingException> uploadFails;
    std::optional<ShippingException> actionFails;

    QCoro::Task<QString> uploadProofPhoto(QString, QByteArray, QString) override {
        ++uploads;
        // Thrown inside the coroutine, so the caller meets it when awaiting the task, as it would
        // a failed request. The counter is raised first, which means failed attempts are counted
        // too.
        if (uploadFails) throw *uploadFails;
        co_return QStringLiteral("pk-1");
    }
    // Records the key and leaves the sample data alone; a test can check what was sent but not a
    // changed shipment.
    QCoro::Task<void> pickedUp(QString, std::optional<QString> key) override {
        ++actions;
        lastKey = key;
        if (actionFails) throw *actionFails;
        co_return;
    }
    int cancels = 0;
    std::optional<ShippingException> cancelFails;
    QCoro::Task<void> cancelShipment(QString, QString) override {
        ++cancels;
        if (cancelFails) throw *cancelFails;
        co_return;
    }
    // Shares `actions` with `pickedUp` and `confirmReceived`, so the counter tells how many
    // actions were sent and not which.
    QCoro::Task<void> markDelivered(QString) override {
        ++actions;
        if (actionFails) throw *actionFails;
        co_return;
    }
    // One line per quote in the order id, price, waiting, return, onward, with amounts in
    // hundredths and "-" for an unset price. This keeps an unset price apart from a stated 0.
    std::vector<QString> offers;
    QCoro::Task<void> submitOffer(QString id, qint64 price, qint64 waiting, std::optional<qint64> back, std::optional<qint64> onward) override {
        offers.push_back(QStringLiteral("%1 %2 %3 %4 %5").arg(id).arg(price).arg(waiting).arg(back ? QString::number(*back) : QStringLiteral("-"))
                             .arg(onward ? QString::number(*onward) : QStringLiteral("-")));
        // Passes the quote on to the samples, so that a reloaded board can show it as already
        // offered.
        auto t = SampleShippingRepository::submitOffer(id, price, waiting, back, onward);
        co_await std::move(t);
    }
    // A set failure stops the call before the samples, leaving the shipment unreceived; otherwise
    // the samples record the receipt and a reload shows it.
    QCoro::Task<void> confirmReceived(QString id, QString key) override {
        ++actions;
        if (actionFails) throw *actionFails;
        auto t = SampleShippingRepository::confirmReceived(id, key);
        co_await std::move(t);
    }
};

class InspFakeExpert : public SampleExpertRepository {
public:
    int creates = 0;
    int submits = 0;
    int pays = 0;
    // Fails one creation and then clears itself, so a retry would succeed even if it wrongly
    // created a second request; the counters are what tell the two apart.
    bool submitFailsOnce = false;
    std::optional<ExpertException> payFails;
    QCoro::Task<InspectionRequested> requestInspection(QString expert, QString type, std::optional<QString> trade) override {
        ++creates;
        auto t = SampleExpertRepository::requestInspection(expert, type, trade);
        // The samples create the request before the failure is thrown. This plays a request that
        // exists although its submission failed.
        InspectionRequested r = co_await std::move(t);
        if (submitFailsOnce) {
            submitFailsOnce = false;
            ExpertException e(QStringLiteral("unavailable"), MoneyOutcome::unknown);
            // The id travels in the exception, which gives the caller what it needs to submit the
            // existing request instead of creating another.
            e.createdRequestId = r.id;
            throw e;
        }
        co_return r;
    }
    QCoro::Task<void> submitInspection(QString id) override {
        ++submits;
        auto t = SampleExpertRepository::submitInspection(id);
        co_await std::move(t);
    }
    // A set failure is thrown before the samples are called, so the fee stays unpaid there, while
    // `pays` still counts the attempt.
    QCoro::Task<void> payFee(QString id, QString key) override {
        ++pays;
        if (payFails) throw *payFails;
        auto t = SampleExpertRepository::payFee(id, key);
        co_await std::move(t);
    }
};

class InspFakeCamera : public ChatAttachmentPicker {
public:
    int opened = 0;
    // Left empty, it plays a camera closed without a picture.
    std::optional<PickedAttachment> photo;
    // The other sources return nothing and are not counted, so a widget that opened the gallery in
    // place of the camera would get no photo.
    QCoro::Task<std::optional<PickedAttachment>> pickImage(QWidget*) override { co_return std::nullopt; }
    QCoro::Task<std::optional<PickedAttachment>> pickGalleryMedia(QWidget*) override { co_return std::nullopt; }
    QCoro::Task<std::optional<PickedAttachment>> pickDocument(QWidget*) override { co_return std::nullopt; }
    QCoro::Task<std::optional<PickedAttachment>> pickCamera(QWidget*) override {
        ++opened;
        co_return photo;
    }
    QCoro::Task<std::optional<PickedAttachment>> pickVideoCamera(QWidget*) override { co_return std::nullopt; }
    QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray, QString, QString) override { co_return PickedAttachment(); }
};

class InspWidgetsTest : public ::testing::Test {
public:
    void SetUp() override {
        // The fakes must replace the samples before the container is built, because the overrides
        // take the pointers held at that moment.
        samples.shipping = shipping;
        samples.expert = expert;
        container = insp_test::inspSampleContainer(
            samples, {chatAttachmentPickerProvider.overrideWithValue(std::shared_ptr<ChatAttachmentPicker>(camera))});
        window.resize(420, 800);
        new QVBoxLayout(&window);
        // A child counts as visible only when its window is shown, and `shown` relies on that.
        window.show();
    }
    // Lets work still queued run while the window and the container exist.
    void TearDown() override { QCoreApplication::processEvents(); }

    // Waits for a visible child of that type and name, and returns null on timeout. The search
    // starts afresh each round, since a reload may have replaced the widget; if several match, the
    // last one is taken. Checks for absence pass a short time such as 50 ms, because they wait it
    // out in full when the child is indeed missing.
    template <class W>
    W* shown(const QString& name, int ms = 3000) {
        W* found = nullptr;
        spinUntil([&] {
            found = nullptr;
            for (W* w : window.findChildren<W*>(name))
                if (w->isVisible()) found = w;
            return found != nullptr;
        }, ms);
        return found;
    }
    // Answers the open confirmation.
    void answer(bool yes, const char* key = "shipmentActionConfirm") {
        ModalOverlay* overlay = nullptr;
        // The overlay may open some event rounds after the click, so it is awaited. A failed
        // ASSERT here leaves this helper and not the calling test.
        spinUntil([&] { return (overlay = ModalOverlay::topmostOver(&window)) != nullptr; });
        ASSERT_TRUE(overlay);
        if (yes) {
            auto* b = overlay->findChild<QAbstractButton*>(QString::fromLatin1(key));
            ASSERT_TRUE(b);
            b->click();
        } else {
            // Dismissing stands for every way of not confirming, so no key is needed.
            overlay->dismiss();
        }
    }
    bool says(const QString& text) {
        return spinUntil([&] {
            // The current bar is fetched again each round, as a new message may replace the old
            // bar while waiting. The text must match exactly.
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            return bar && bar->message() == text;
        });
    }
    ShipmentActionButton* addButton(bool withPhoto) {
        ShipmentAction a;
        a.key = QStringLiteral("act");
        a.label = QStringLiteral("I picked it up");
        a.warning = QStringLiteral("Sure?");
        // The lambda captures nothing and takes the repository by value, so the coroutine holds
        // its own pointer after the button has let go of the callable.
        a.run = [](std::shared_ptr<ShippingRepository> r) -> QCoro::Task<void> { auto t = r->markDelivered("s1"); co_await std::move(t); };
        // With a photo, both callables are set and lead to different fake methods: `pickedUp`
        // records a key and `markDelivered` does not. A test can thus tell which path the button
        // took.
        if (withPhoto) {
            a.photoFor = QStringLiteral("s1");
            a.runWithPhoto = [](std::shared_ptr<ShippingRepository> r, std::optional<QString> k) -> QCoro::Task<void> {
                auto t = r->pickedUp("s1", k);
                co_await std::move(t);
            };
        }
        // Counts how often the button told its owner to read the data again.
        a.onDone = [this] { ++done; };
        auto* b = new ShipmentActionButton(*container, a, &window);
        window.layout()->addWidget(b);
        b->show();
        return b;
    }

    // Declared first and so destroyed last: the language is restored after the widgets are gone.
    InspLanguage en{"en"};
    std::shared_ptr<InspFakeShipping> shipping = std::make_shared<InspFakeShipping>();
    std::shared_ptr<InspFakeExpert> expert = std::make_shared<InspFakeExpert>();
    std::shared_ptr<InspFakeCamera> camera = std::make_shared<InspFakeCamera>();
    insp_test::InspSamples samples;
    std::unique_ptr<di::ProviderContainer> container;
    // Declared after the container, so it is destroyed first; its child widgets were given a
    // reference to the container and must not outlive it.
    QWidget window;
    int done = 0;
};

// The bytes are no real picture. The fake upload ignores them, so a non-empty value with an image
// type is enough.
PickedAttachment inspJpeg() {
    PickedAttachment p;
    p.bytes = QByteArray("jpeg");
    p.mime = QStringLiteral("image/jpeg");
    return p;
}

}  // namespace

TEST_F(InspWidgetsTest, ActionButtonDeclinedOrWithoutAPhotoSendsNothing) {
    ShipmentActionButton* b = addButton(true);
    b->click();
    answer(false);
    // Gives a wrongly started camera call the chance to run before the counter is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(camera->opened, 0);
    b->click();
    answer(true);
    // The confirmation comes before the camera: declining left `opened` at 0, and now it is 1. The
    // camera returns nothing, so neither the upload nor the action may follow.
    EXPECT_TRUE(says(QStringLiteral("Photograph the item first to continue.")));
    EXPECT_EQ(camera->opened, 1);
    EXPECT_EQ(shipping->uploads + shipping->actions, 0);
    // The button must be free again after giving up, or the user could not retry.
    EXPECT_FALSE(b->busy());
}

TEST_F(InspWidgetsTest, ActionButtonUploadsThenRunsWithTheKey) {
    camera->photo = inspJpeg();
    ShipmentActionButton* b = addButton(true);
    // The upload comes before the action, so its failure must stop the action and give the photo
    // message, not the general one.
    shipping->uploadFails = ShippingException(QStringLiteral("unavailable"));
    b->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("The photo could not be uploaded. Try again.")));
    EXPECT_EQ(shipping->actions, 0);
    EXPECT_FALSE(b->busy());
    shipping->uploadFails.reset();
    // The retry goes through the whole path again, confirmation included.
    b->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("Done")));
    // The key that the upload returned is the one handed to the action.
    EXPECT_EQ(shipping->lastKey, QStringLiteral("pk-1"));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(b->busy());
}

TEST_F(InspWidgetsTest, ActionButtonRefusedOrUnknown) {
    ShipmentActionButton* b = addButton(false);
    // A refusal is a definite answer: nothing changed, so `done` stays 0 and no reload is asked
    // for.
    shipping->actionFails = ShippingException(QStringLiteral("INVALID_TRANSITION"), MoneyOutcome::refused);
    b->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("That could not be done. Nothing changed.")));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(camera->opened, 0);
    // No answer at all: the outcome is unknown and the caller reads the truth again.
    shipping->actionFails = ShippingException(QStringLiteral("unavailable"), MoneyOutcome::unknown);
    b->click();
    answer(true);
    EXPECT_TRUE(says(moneyOutcomeUnknownText()));
    // After an unknown outcome the action may have taken effect, so the button calls `onDone`
    // although it reports no success.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(b->busy());
}

TEST_F(InspWidgetsTest, DealShipmentsCardReloadsTheDealAfterAnAnswer) {
    // The callback captures this local by reference. The card stays in the window after the test
    // body ends, so the count may only be touched by work that finishes before then.
    int reloads = 0;
    auto* card = new TradeShipmentsCard(*container, QString::fromLatin1(kSampleTradeId), [&reloads] { ++reloads; }, &window);
    window.layout()->addWidget(card);
    auto* receive = shown<QAbstractButton>(QStringLiteral("shipmentReceived_st-1"));
    ASSERT_TRUE(receive);
    // Receipt first, then the refusal: the card's order.
    ASSERT_TRUE(shown<QAbstractButton>(QStringLiteral("shipmentRefuse_st-1")));
    // The refusal is tried first, while the shipment is still open, so the same button can be
    // pressed again for the success.
    shipping->actionFails = ShippingException(QStringLiteral("NOPE"), MoneyOutcome::refused);
    receive->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("That could not be done. Nothing changed.")));
    EXPECT_EQ(reloads, 0);
    shipping->actionFails.reset();
    receive->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("Done")));
    // One reload in total: the refused answer added none and the successful one added one.
    EXPECT_EQ(reloads, 1);
    // The reloaded shipment is delivered: no more answers.
    EXPECT_TRUE(spinUntil([&] { return !shown<QAbstractButton>(QStringLiteral("shipmentReceived_st-1"), 50); }));
}

TEST_F(InspWidgetsTest, DealCardsShowNothingForADealWithoutThem) {
    auto* card = new TradeShipmentsCard(*container, QStringLiteral("other-deal"), [] {}, &window);
    auto* publish = new InspectionPublishCard(*container, QStringLiteral("other-deal"), &window);
    window.layout()->addWidget(card);
    window.layout()->addWidget(publish);
    // Both cards load asynchronously, so a few event rounds let an answer arrive. Checked at once,
    // a card that is hidden only while loading would pass too.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(publish->isVisible());
}

TEST_F(InspWidgetsTest, DetailSheetWithItsShipmentBlock) {
    auto* sheet = new InspectionDetailSheet(*container, QStringLiteral("insp-fee-1"), &window);
    window.layout()->addWidget(sheet);
    // The shipment block is awaited first; the checks after it look at parts that appear with the
    // loaded data.
    ASSERT_TRUE(shown<QWidget>(QStringLiteral("shipmentBlock")));
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("inspDetailShippingFee")));
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("chooseOffer_sq-1")));
    QLabel* paths = shown<QLabel>(QStringLiteral("offerPaths_sq-1"));
    ASSERT_TRUE(paths);
    // Only the start is compared, which leaves the amounts in the sentence free.
    EXPECT_TRUE(paths->text().startsWith(QStringLiteral("Bosta Express — If accepted: you pay ")));
    // The second offer has no paths line. The short wait is enough, as the first offer's line is
    // already on screen.
    EXPECT_FALSE(shown<QLabel>(QStringLiteral("offerPaths_sq-2"), 50));
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("cancelShipment")));
}

TEST_F(InspWidgetsTest, FindAnExpertSearchesAndAsks) {
    auto* screen = new BuyerInspectionScreen(*container, QStringLiteral("trade-demo-ready"), false, &window);
    window.layout()->addWidget(screen);
    auto* search = shown<QAbstractButton>(QStringLiteral("buyerInspSearch"));
    ASSERT_TRUE(search);
    search->click();
    // The expert's request button is looked for after the search click, because the results arrive
    // with that search. Its name ends in the expert's id.
    auto* ask = shown<QAbstractButton>(QStringLiteral("buyerInspRequest_exp-1"));
    ASSERT_TRUE(ask);
}

TEST_F(InspWidgetsTest, QuoteReadsTheTypedPoundsAndSendsOnce) {
    auto* board = new ShippingBoardScreen(*container, &window);
    window.layout()->addWidget(board);
    // Types one quote and sends it. The waiting and onward fields are left untouched, so their
    // reading is part of what the test checks.
    const auto quote = [&](const char* price, const char* back) {
        // Three rows must be loaded before a card can be tapped.
        ASSERT_TRUE(spinUntil([&] { return board->list()->board()->rowCount() == 3; }));
        // A card's button has one name before a quote and another after it, so the helper accepts
        // either.
        ASSERT_TRUE(board->list()->tap(QStringLiteral("shippingOffer_sb-1")) || board->list()->tap(QStringLiteral("shippingRequote_sb-1")));
        auto* p = shown<QLineEdit>(QStringLiteral("shippingOfferPrice"));
        ASSERT_TRUE(p);
        p->setText(QString::fromUtf8(price));
        shown<QLineEdit>(QStringLiteral("shippingOfferReturn"))->setText(QString::fromUtf8(back));
        shown<QAbstractButton>(QStringLiteral("shippingQuoteSend"))->click();
    };
    // A lone Arabic decimal sign is no number, so the quote is stopped on the screen and never
    // reaches the repository.
    quote("٫", "1");
    EXPECT_TRUE(says(QStringLiteral("Enter a price above zero.")));
    EXPECT_TRUE(shipping->offers.empty());
    quote("12٫5", "0.125");
    EXPECT_TRUE(says(QStringLiteral("Your quote was sent.")));
    ASSERT_EQ(shipping->offers.size(), 1u);
    // 12٫5 pounds are 1250 hundredths, and 0.125 is 12.5, rounded to 13. The untouched waiting
    // field sends 0 and the untouched onward field sends nothing, shown as "-".
    EXPECT_EQ(shipping->offers[0], QStringLiteral("sb-1 1250 0 13 -"));
    // The fake passed the quote to the samples, so the flag on the row shows that the board read
    // them again.
    EXPECT_TRUE(spinUntil([&] { return board->list()->board()->rows()[0].alreadyOffered; }));
}

TEST_F(InspWidgetsTest, ACreatedRequestWhoseSubmitFailedIsSentOnceOnRetry) {
    // The first press creates the request and then fails, which leaves a request that exists but
    // has not been sent.
    expert->submitFailsOnce = true;
    auto* screen = new BuyerInspectionScreen(*container, QStringLiteral("trade-demo-1"), false, &window);
    window.layout()->addWidget(screen);
    shown<QAbstractButton>(QStringLiteral("buyerInspSearch"))->click();
    auto* ask = shown<QAbstractButton>(QStringLiteral("buyerInspRequest_exp-1"));
    ASSERT_TRUE(ask);
    ask->click();
    // This dialog names its confirm button differently from the shipment ones, hence the explicit
    // key.
    answer(true, "buyerInspConfirmRequest");
    EXPECT_TRUE(says(QStringLiteral("Your request was created but not sent to the expert yet. Press \u201CRequest an inspection\u201D again to send it.")));
    ask->click();
    answer(true, "buyerInspConfirmRequest");
    EXPECT_TRUE(says(QStringLiteral("Your request was sent to the expert.")));
    // Two presses, one creation: the second press submits the kept request through
    // `submitInspection`. A count of 2 here would mean a duplicate request for the same deal.
    EXPECT_EQ(expert->creates, 1);
    EXPECT_EQ(expert->submits, 1);
    // One request in the list, not two.
    const auto list = test_support::runTask(expert->fetchMyBuyerRequests());
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const InspectionRequest& r) { return r.id.startsWith(QStringLiteral("insp-new-")); }), 1);
}

TEST_F(InspWidgetsTest, ARefusedOrCancelledFeeChangesNothing) {
    auto* screen = new BuyerInspectionScreen(*container, std::nullopt, true, &window);
    window.layout()->addWidget(screen);
    auto* pay = shown<QAbstractButton>(QStringLiteral("buyerInspPay_insp-fee-1"));
    ASSERT_TRUE(pay);
    // The payment was refused and not left unknown, so the screen can say plainly that the action
    // failed.
    expert->payFails = ExpertException(QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"), MoneyOutcome::refused);
    pay->click();
    answer(true, "confirmPayInspectionFee");
    EXPECT_TRUE(says(QStringLiteral("Could not complete the action.")));
    // The attempt did reach the repository; the message is not the result of a check on the
    // screen.
    EXPECT_EQ(expert->pays, 1);
    // The fee is still unpaid, so the button to pay it must stay available.
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("buyerInspPay_insp-fee-1")));
    // Declining the dialog sends nothing.
    shown<QAbstractButton>(QStringLiteral("buyerInspPay_insp-fee-1"))->click();
    answer(false);
    // Lets a wrongly sent payment run before the counter is compared with its earlier value.
    QCoreApplication::processEvents();
    EXPECT_EQ(expert->pays, 1);
}

TEST_F(InspWidgetsTest, ShipmentCancellationRefusedOrUnanswered) {
    auto* sheet = new InspectionDetailSheet(*container, QStringLiteral("insp-fee-1"), &window);
    window.layout()->addWidget(sheet);
    auto* cancel = shown<QAbstractButton>(QStringLiteral("cancelShipment"));
    ASSERT_TRUE(cancel);
    // A refused INVALID_TRANSITION is explained as a shipment already delivered, and the text
    // stays in the sheet's error label instead of a passing snack bar.
    shipping->cancelFails = ShippingException(QStringLiteral("INVALID_TRANSITION"), MoneyOutcome::refused);
    cancel->click();
    answer(true, "confirmCancelShipment");
    QLabel* error = shown<QLabel>(QStringLiteral("shipmentError"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("The shipment has already been delivered, so it cannot be cancelled."));
    // With no answer the shipment may or may not be cancelled, so the message must be the one for
    // unknown outcomes and not the explanation of a refusal.
    shipping->cancelFails = ShippingException(QStringLiteral("unavailable"), MoneyOutcome::unknown);
    // The button is looked up again, since the sheet may have rebuilt its contents after the first
    // attempt.
    shown<QAbstractButton>(QStringLiteral("cancelShipment"))->click();
    answer(true, "confirmCancelShipment");
    EXPECT_TRUE(says(moneyOutcomeUnknownText()));
    // Both attempts reached the repository: the first refusal did not block a second try.
    EXPECT_EQ(shipping->cancels, 2);
}

TEST_F(InspWidgetsTest, MyShipmentsIsOnePaintedListWhoseButtonsAndKeysAct) {
    auto* screen = new ShippingMyShipmentsScreen(*container, &window);
    window.layout()->addWidget(screen);
    CarriedShipmentsList* list = screen->list();
    // Cards are painted rows and not child widgets, so the wait is on the model's row count and
    // not on a named child.
    ASSERT_TRUE(spinUntil([&] { return list->isVisible() && list->model()->rowCount() == 2; }));
    QAbstractItemModel* m = list->model();
    // The user role carries a stable name for each card, ending in the shipment's id.
    EXPECT_EQ(m->index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("carriedShipment_sc-1"));
    // What a screen reader says of a card: its lines, then the buttons it offers.
    EXPECT_TRUE(m->index(0, 0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("Item: iPhone 13, 128 GB")));
    EXPECT_TRUE(m->index(0, 0).data(Qt::AccessibleDescriptionRole).toString().contains(QStringLiteral("I picked it up, complete and as described")));

    // A click on the painted hand-over button runs the action behind its confirmation.
    const QRect handOver = list->buttonRect(QStringLiteral("shippingDelivered_sc-2"));
    ASSERT_FALSE(handOver.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, handOver.center());
    // The same confirmation guards a painted button as a real one, with the default confirm key.
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("Done")));
    EXPECT_EQ(shipping->actions, 1);
    EXPECT_FALSE(list->isBusy(QStringLiteral("shippingDelivered_sc-2")));
    // The reload after it keeps the clicked card chosen.
    ASSERT_TRUE(spinUntil([&] { return list->currentIndex().row() == 1; }));

    // Enter on a card copies its code.
    list->setFocus();
    // Row 1 is current after the hand-over, so row 0 is chosen first; the key acts on the current
    // card.
    list->setCurrentIndex(m->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(says(QStringLiteral("Shipment code copied")));
    // The clipboard gets the bare code, without any label.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ZX-4471"));
}

TEST_F(InspWidgetsTest, PaintedCardsMirrorInArabic) {
    auto* screen = new ShippingMyShipmentsScreen(*container, &window);
    window.layout()->addWidget(screen);
    CarriedShipmentsList* list = screen->list();
    ASSERT_TRUE(spinUntil([&] { return list->isVisible() && list->model()->rowCount() == 2; }));
    const QString photos = QStringLiteral("shipmentPhotos_sc-2");
    // The viewport's middle separates the two sides, which spares the test exact pixel positions.
    const int middle = list->viewport()->width() / 2;
    EXPECT_LT(list->buttonRect(photos).left(), middle);
    // Only the direction of this list changes; the language stays English, so the move comes from
    // the layout and not from other text widths.
    list->setLayoutDirection(Qt::RightToLeft);
    // The rectangle is asked for again, because the earlier one belongs to the left-to-right
    // layout.
    EXPECT_GT(list->buttonRect(photos).right(), middle);
    // The mirrored button still takes the click where it is drawn.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->buttonRect(photos).center());
    EXPECT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(&window) != nullptr; }));
}

TEST_F(InspWidgetsTest, MyOffersShowsEachQuoteState) {
    auto* screen = new ShippingMyOffersScreen(*container, &window);
    window.layout()->addWidget(screen);
    MyShipmentOffersList* list = screen->list();
    ASSERT_TRUE(spinUntil([&] { return list->isVisible() && list->model()->rowCount() == 3; }));
    // Reads a card through its accessible text, since painted text has no label to query.
    const auto text = [&](int row) { return list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString(); };
    EXPECT_TRUE(text(0).contains(QStringLiteral("Chosen")));
    EXPECT_TRUE(text(0).contains(QStringLiteral("waiting")));
    EXPECT_TRUE(text(1).contains(QStringLiteral("Awaiting choice")));
    // A zero waiting price says nothing of waiting.
    EXPECT_TRUE(text(2).contains(QStringLiteral("Not chosen")));
    // The check holds because the accessible text of the first card does contain the word when a
    // waiting price is set.
    EXPECT_FALSE(text(2).contains(QStringLiteral("waiting")));
    // Only the chosen, assigned quote leads to the shipments.
    EXPECT_FALSE(list->buttonRect(QStringLiteral("openMyShipments_mo-1")).isEmpty());
    // The second quote still awaits a choice, so there is no shipment to open and its rectangle is
    // empty.
    EXPECT_TRUE(list->buttonRect(QStringLiteral("openMyShipments_mo-2")).isEmpty());
}
