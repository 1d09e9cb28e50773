#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/presentation/media/chat_attachment_picker.h"
#include "app/features/inspections/presentation/trade_shipments_card.h"
#include "app/features/inspections/presentation/inspection_detail_sheet.h"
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
    std::optional<QString> lastKey;
    std::optional<ShippingException> uploadFails;
    std::optional<ShippingException> actionFails;

    QCoro::Task<QString> uploadProofPhoto(QString, QByteArray, QString) override {
        ++uploads;
        if (uploadFails) throw *uploadFails;
        co_return QStringLiteral("pk-1");
    }
    QCoro::Task<void> pickedUp(QString, std::optional<QString> key) override {
        ++actions;
        lastKey = key;
        if (actionFails) throw *actionFails;
        co_return;
    }
    QCoro::Task<void> markDelivered(QString) override {
        ++actions;
        if (actionFails) throw *actionFails;
        co_return;
    }
    QCoro::Task<void> confirmReceived(QString id, QString key) override {
        ++actions;
        if (actionFails) throw *actionFails;
        auto t = SampleShippingRepository::confirmReceived(id, key);
        co_await std::move(t);
    }
};

class InspFakeCamera : public ChatAttachmentPicker {
public:
    int opened = 0;
    std::optional<PickedAttachment> photo;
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
        samples.shipping = shipping;
        container = insp_test::inspSampleContainer(
            samples, {chatAttachmentPickerProvider.overrideWithValue(std::shared_ptr<ChatAttachmentPicker>(camera))});
        window.resize(420, 800);
        new QVBoxLayout(&window);
        window.show();
    }
    void TearDown() override { QCoreApplication::processEvents(); }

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
    void answer(bool yes) {
        ModalOverlay* overlay = nullptr;
        spinUntil([&] { return (overlay = ModalOverlay::topmostOver(&window)) != nullptr; });
        ASSERT_TRUE(overlay);
        if (yes) {
            auto* b = overlay->findChild<QAbstractButton*>(QStringLiteral("shipmentActionConfirm"));
            ASSERT_TRUE(b);
            b->click();
        } else {
            overlay->dismiss();
        }
    }
    bool says(const QString& text) {
        return spinUntil([&] {
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            return bar && bar->message() == text;
        });
    }
    ShipmentActionButton* addButton(bool withPhoto) {
        ShipmentAction a;
        a.key = QStringLiteral("act");
        a.label = QStringLiteral("I picked it up");
        a.warning = QStringLiteral("Sure?");
        a.run = [](std::shared_ptr<ShippingRepository> r) -> QCoro::Task<void> { auto t = r->markDelivered("s1"); co_await std::move(t); };
        if (withPhoto) {
            a.photoFor = QStringLiteral("s1");
            a.runWithPhoto = [](std::shared_ptr<ShippingRepository> r, std::optional<QString> k) -> QCoro::Task<void> {
                auto t = r->pickedUp("s1", k);
                co_await std::move(t);
            };
        }
        a.onDone = [this] { ++done; };
        auto* b = new ShipmentActionButton(*container, a, &window);
        window.layout()->addWidget(b);
        b->show();
        return b;
    }

    InspLanguage en{"en"};
    std::shared_ptr<InspFakeShipping> shipping = std::make_shared<InspFakeShipping>();
    std::shared_ptr<InspFakeCamera> camera = std::make_shared<InspFakeCamera>();
    insp_test::InspSamples samples;
    std::unique_ptr<di::ProviderContainer> container;
    QWidget window;
    int done = 0;
};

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
    QCoreApplication::processEvents();
    EXPECT_EQ(camera->opened, 0);
    b->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("Photograph the item first to continue.")));
    EXPECT_EQ(camera->opened, 1);
    EXPECT_EQ(shipping->uploads + shipping->actions, 0);
    EXPECT_FALSE(b->busy());
}

TEST_F(InspWidgetsTest, ActionButtonUploadsThenRunsWithTheKey) {
    camera->photo = inspJpeg();
    ShipmentActionButton* b = addButton(true);
    shipping->uploadFails = ShippingException(QStringLiteral("unavailable"));
    b->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("The photo could not be uploaded. Try again.")));
    EXPECT_EQ(shipping->actions, 0);
    EXPECT_FALSE(b->busy());
    shipping->uploadFails.reset();
    b->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("Done")));
    EXPECT_EQ(shipping->lastKey, QStringLiteral("pk-1"));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(b->busy());
}

TEST_F(InspWidgetsTest, ActionButtonRefusedOrUnknown) {
    ShipmentActionButton* b = addButton(false);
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
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(b->busy());
}

TEST_F(InspWidgetsTest, DealShipmentsCardReloadsTheDealAfterAnAnswer) {
    int reloads = 0;
    auto* card = new TradeShipmentsCard(*container, QString::fromLatin1(kSampleTradeId), [&reloads] { ++reloads; }, &window);
    window.layout()->addWidget(card);
    auto* receive = shown<QAbstractButton>(QStringLiteral("shipmentReceived_st-1"));
    ASSERT_TRUE(receive);
    // Receipt first, then the refusal: the card's order.
    ASSERT_TRUE(shown<QAbstractButton>(QStringLiteral("shipmentRefuse_st-1")));
    shipping->actionFails = ShippingException(QStringLiteral("NOPE"), MoneyOutcome::refused);
    receive->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("That could not be done. Nothing changed.")));
    EXPECT_EQ(reloads, 0);
    shipping->actionFails.reset();
    receive->click();
    answer(true);
    EXPECT_TRUE(says(QStringLiteral("Done")));
    EXPECT_EQ(reloads, 1);
    // The reloaded shipment is delivered: no more answers.
    EXPECT_TRUE(spinUntil([&] { return !shown<QAbstractButton>(QStringLiteral("shipmentReceived_st-1"), 50); }));
}

TEST_F(InspWidgetsTest, DealCardsShowNothingForADealWithoutThem) {
    auto* card = new TradeShipmentsCard(*container, QStringLiteral("other-deal"), [] {}, &window);
    auto* publish = new InspectionPublishCard(*container, QStringLiteral("other-deal"), &window);
    window.layout()->addWidget(card);
    window.layout()->addWidget(publish);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(publish->isVisible());
}

TEST_F(InspWidgetsTest, DetailSheetWithItsShipmentBlock) {
    auto* sheet = new InspectionDetailSheet(*container, QStringLiteral("insp-fee-1"), &window);
    window.layout()->addWidget(sheet);
    ASSERT_TRUE(shown<QWidget>(QStringLiteral("shipmentBlock")));
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("inspDetailShippingFee")));
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("chooseOffer_sq-1")));
    QLabel* paths = shown<QLabel>(QStringLiteral("offerPaths_sq-1"));
    ASSERT_TRUE(paths);
    EXPECT_TRUE(paths->text().startsWith(QStringLiteral("Bosta Express — If accepted: you pay ")));
    EXPECT_FALSE(shown<QLabel>(QStringLiteral("offerPaths_sq-2"), 50));
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("cancelShipment")));
}
