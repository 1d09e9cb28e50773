/*
 * Plays one purchase from end to end: the showroom loads over HTTP, two offerings go into the
 * basket, and buying them sends one trade request and navigates to the new deal. Real widgets and
 * a real store repository are used; only the navigation and the signed-in user are replaced. Each
 * step waits until the next button or row can be seen, as loading and sheets finish in their own
 * time. The end is judged by the recorded navigation, the request body and the emptied basket.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/presentation/showroom/offerings_list.h"
#include "app/features/merchant/presentation/showroom/public_showroom_screen.h"
#include "app/features/merchant/presentation/showroom/showroom_nav.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// Records every destination in one list, whether it was opened, replaced or pushed, so the test
// does not depend on how the screen gets there. A pushed page counts as closed at once, so code
// waiting for it goes straight on.
class ShowroomJourneyNav : public ShowroomNav {
public:
    bool canGoBack() const override { return false; }
    void back() override {}
    void go(const QString& l) override { visited.push_back(l); }
    void replace(const QString& l) override { visited.push_back(l); }
    QCoro::Task<void> pushAndWait(QString l) override {
        visited.push_back(l);
        co_return;
    }
    QStringList visited;
};

// Searches all top-level widgets, since a sheet need not be a child of the test's window. Hidden
// buttons are passed over and null means none is visible, so the same call serves to wait for a
// button to appear or to go.
QAbstractButton* showroomJourneyButton(const char* key) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* b : top->findChildren<QAbstractButton*>(QString::fromLatin1(key)))
            if (b->isVisible()) return b;
    return nullptr;
}

}  // namespace

// A shopper opens a showroom from its link, puts two offerings into the basket, buys them in one
// deal and lands on its page, against the loopback backend.
TEST(ShowroomJourneyTest, TwoOfferingsIntoTheBasketBoughtInOneDeal) {
    // Declared first so that it outlives the client, the container and the window, which are
    // destroyed in reverse order.
    auto backend = test_support::startFakeBackend();
    backend->on("GET", "/api/v1/showroom/demo-store", FakeReply::json(200, R"({"success":true,"data":{
        "seller":{"businessName":"متجر التجربة","sellerId":"seller-1","businessSlug":"demo-store"},
        "templates":[
          {"id":"p1","title":"Kettle","priceMinor":125000,"isActive":true,"availableQty":5},
          {"id":"p2","title":"Toaster","priceMinor":89900,"isActive":true,"availableQty":2}]}})"));
    backend->on("POST", "/api/v1/trades/from-cart", FakeReply::json(201, R"({"success":true,"data":{"tradeId":"T-77"}})"));

    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    auto client = buildPlainClient(o);
    auto nav = std::make_shared<ShowroomJourneyNav>();
    AuthUser shopper;
    shopper.userId = QStringLiteral("buyer-1");
    di::ProviderContainer c({
        merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(
            std::make_shared<HttpMerchantStoreRepository>(client, buildPlainClient(merchantUploadClientOptions())))),
        showroomNavProvider.overrideWithValue(std::shared_ptr<ShowroomNav>(nav)),
        currentUserProvider.overrideWithValue(std::optional<AuthUser>(shopper)),
    });
    RuntimeLocalizations::use(QStringLiteral("en"));

    QWidget window;
    window.resize(420, 800);
    auto* screen = new PublicShowroomScreen(c, QStringLiteral("demo-store"), QString(), QString(), &window);
    screen->resize(420, 800);
    window.show();
    showroom::OfferingsView* list = nullptr;
    // The view is looked up anew on each try, because it need not exist until the reply has
    // arrived. Both rows must be there before either is clicked.
    ASSERT_TRUE(spinUntil([&] {
        list = screen->findChild<showroom::OfferingsView*>(QStringLiteral("showroomOfferings"));
        return list && list->isVisible() && list->offerings()->rowCount() == 2;
    }));

    for (int row = 0; row < 2; ++row) {
        // A row outside the visible part has its rectangle outside the viewport, and the click
        // would miss it. Item views take mouse events on the viewport, so the click goes there.
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        ASSERT_TRUE(spinUntil([&] { return showroomJourneyButton("showroomAddToCart") != nullptr; })) << row;
        showroomJourneyButton("showroomAddToCart")->click();
        // The next row must wait until this button is gone. Otherwise its own wait would find the
        // old button at once and could add the first offering twice.
        ASSERT_TRUE(spinUntil([&] { return showroomJourneyButton("showroomAddToCart") == nullptr; })) << row;
    }
    ASSERT_TRUE(spinUntil([&] { return showroomJourneyButton("showroomCartOpen") != nullptr; }));
    showroomJourneyButton("showroomCartOpen")->click();
    ASSERT_TRUE(spinUntil([&] { return showroomJourneyButton("showroomCartBuy") != nullptr; }));
    showroomJourneyButton("showroomCartBuy")->click();

    // T-77 occurs only in the trade reply, so reaching this path proves that the reply was read.
    ASSERT_TRUE(spinUntil([&] { return nav->visited.contains(QStringLiteral("/trades/T-77")); }));
    ASSERT_EQ(backend->count("POST", "/api/v1/trades/from-cart"), 1);
    for (const FakeRequest& r : backend->log())
        if (r.path == QStringLiteral("/api/v1/trades/from-cart")) {
            // Kept in a variable because items below refers into it.
            const json::Value body = json::parse(r.body).value;
            const json::Array& items = body["items"].toArray();
            // Stops here on a wrong count, before the entries are indexed. They come in the order
            // they were added, with a quantity of 1 for one tap.
            ASSERT_EQ(items.size(), 2u);
            EXPECT_EQ(items[0]["templateId"].toString(), QStringLiteral("p1"));
            EXPECT_EQ(items[1]["templateId"].toString(), QStringLiteral("p2"));
            EXPECT_EQ(items[0]["quantity"].toInt64(), 1);
        }
    // The basket of this showroom is spent with the deal.
    EXPECT_TRUE(c.read(showroomCartProvider.notifier(QStringLiteral("demo-store")))->state().empty());
    // Puts the process-wide language back to Arabic for the tests that run after this one.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
