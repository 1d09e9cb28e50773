/*
 * Drives the showroom screen, its offering sheets and its basket inside a real widget window, with
 * a fake repository and a fake navigator put in through provider overrides. ShowroomFixture ties
 * these together: a test builds it, sets any failure or away date on the repository, calls open(),
 * then acts on the widgets. What the screen does in answer is read back from the calls the two
 * fakes record. Work runs through the Qt event loop, so tests wait with spinUntil or processEvents
 * before they check a result. The restock test opens no screen and talks to the provider container
 * directly.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/presentation/showroom/offerings_list.h"
#include "app/features/merchant/presentation/showroom/public_showroom_screen.h"
#include "app/features/merchant/presentation/showroom/showroom_nav.h"
#include "app/features/merchant/presentation/showroom/showroom_sheets.h"
#include "app/features/profile/reputation/presentation/showrooms_screen.h"
#include "tests/support/run_task.h"

using test_support::spinUntil;

namespace {

// One recorded call to startDealFromTemplate. The brace initialiser there fills the fields by
// position, so their order here must stay id, custom, status, note, quantity.
struct ShowroomStartCall {
    QString productId;
    std::optional<qint64> custom;
    std::optional<QString> status, note;
    qint64 quantity = 0;
};

// Whatever is not overridden here keeps the behaviour of the mock base class. The overrides count
// or store their calls, and fail on demand through the fields below.
class ShowroomFakeRepo : public MockMerchantStoreRepository {
public:
    QCoro::Task<PublicShowroom> fetchPublicShowroom(QString) override {
        // Counted before the answer is built, so a test that sees the number rise knows the
        // request was made, not that the screen has drawn the result.
        ++fetches;
        PublicShowroom s;
        s.businessName = QStringLiteral("Demo");
        s.sellerId = QStringLiteral("seller-1");
        s.templates = sampleProducts();
        // Read at fetch time: a test that wants an away seller must set the field before open(),
        // or the first page arrives without it.
        s.awayUntil = awayUntil;
        co_return s;
    }
    QCoro::Task<QString> startDealFromTemplate(QString id, std::optional<qint64> custom, std::optional<QString> status,
                                               std::optional<QString> note, qint64 quantity) override {
        // Stored before the failure check, so a refused start is still found in the list.
        starts.push_back({id, custom, status, note, quantity});
        // In a coroutine the exception is kept in the task and reaches the caller when it awaits,
        // just as a failed request would.
        if (startFailure) throw MerchantDataException(*startFailure);
        co_return QStringLiteral("t-new");
    }
    QCoro::Task<QString> startDealFromCart(std::vector<CartItem> items) override {
        cartItems = items;
        if (startFailure) throw MerchantDataException(*startFailure);
        co_return QStringLiteral("t-cart");
    }
    QCoro::Task<bool> isWaitingForRestock(QString) override { co_return false; }
    // Counts the call before it may fail. One refused and one accepted request therefore give 2.
    QCoro::Task<void> notifyWhenAvailable(QString) override {
        ++notifies;
        if (notifyFails) throw MerchantDataException(QStringLiteral("unavailable"));
        co_return;
    }
    int fetches = 0;
    int notifies = 0;
    bool notifyFails = false;
    std::optional<QDateTime> awayUntil;
    // Empty lets both deal starts succeed. A code makes both of them throw it, and it can be
    // changed between two starts within one test.
    std::optional<QString> startFailure;
    std::vector<ShowroomStartCall> starts;
    std::vector<CartItem> cartItems;
};

// Writes each movement into one list, with the kind of move as a prefix, so one comparison checks
// the kind, the route and the order together.
class ShowroomFakeNav : public ShowroomNav {
public:
    bool canGoBack() const override { return below; }
    void back() override { visited.push_back(QStringLiteral("<back>")); }
    void go(const QString& l) override { visited.push_back(QStringLiteral("go ") + l); }
    void replace(const QString& l) override { visited.push_back(QStringLiteral("replace ") + l); }
    // Finishes at once, as if the pushed page had already been closed again. Code that waits for
    // the shopper to come back therefore goes on without further help from the test.
    QCoro::Task<void> pushAndWait(QString l) override {
        visited.push_back(QStringLiteral("push ") + l);
        co_return;
    }
    // False stands for a screen with nothing beneath it, which is what a visitor from a direct
    // link has.
    bool below = false;
    QStringList visited;
};

// The member order matters: repo and nav get their values before the constructor body hands them
// to the container, and the window is declared last so that it goes before the container its
// screen refers to.
struct ShowroomFixture {
    // Passing std::nullopt leaves the user empty, which is how a test gets a signed-out visitor.
    // Leaving the argument out signs in a buyer whose id differs from the seller's.
    explicit ShowroomFixture(std::optional<QString> userId = QStringLiteral("buyer-1")) {
        std::optional<AuthUser> user;
        if (userId) {
            user.emplace();
            user->userId = *userId;
        }
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            merchantStoreRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantStoreRepository>(repo)),
            showroomNavProvider.overrideWithValue(std::shared_ptr<ShowroomNav>(nav)),
            currentUserProvider.overrideWithValue(user),
        });
        // The tests compare English texts, so the language is set before a screen is built.
        RuntimeLocalizations::use(QStringLiteral("en"));
    }
    ~ShowroomFixture() {
        // Taken down by hand so that no widget is still alive when the language changes on the
        // next line.
        window.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Takes the offering first and the status second, while the screen's constructor wants them
    // the other way round. The wait below looks for a fetch count above zero, so it suits one
    // open() per fixture.
    PublicShowroomScreen* open(const QString& offer = QString(), const QString& status = QString()) {
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
        auto* screen = new PublicShowroomScreen(*container, QStringLiteral("demo-store"), status, offer, window.get());
        screen->resize(420, 800);
        window->show();
        spinUntil([&] { return repo->fetches > 0; }, 1000);
        // The fetch has been asked for at this point. This pass lets events already queued reach
        // the screen before the test looks at it.
        QCoreApplication::processEvents();
        return screen;
    }
    // Searches the whole widget tree below the window, so it finds sheets whichever widget hosts
    // them. Copying into a vector gives an unsigned size that compares with 1u.
    std::vector<showroom::OfferingSheet*> sheets() const {
        auto list = window->findChildren<showroom::OfferingSheet*>();
        return {list.begin(), list.end()};
    }
    std::shared_ptr<ShowroomFakeRepo> repo = std::make_shared<ShowroomFakeRepo>();
    std::shared_ptr<ShowroomFakeNav> nav = std::make_shared<ShowroomFakeNav>();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

// Gives null when no descendant has both this object name and this type, so a test can use the
// result to check that a widget is absent.
template <class W>
W* showroomChild(QWidget* root, const char* name) {
    return root->findChild<W*>(QString::fromLatin1(name));
}

}  // namespace

TEST(ShowroomScreen, TheNamedOfferingOpensOncePerVisitWithItsStatus) {
    ShowroomFixture f;
    PublicShowroomScreen* screen = f.open(QStringLiteral("p2"), QStringLiteral("s1"));
    // Nothing has called openOffering yet: the sheet has to come from the offering named when the
    // screen was opened.
    ASSERT_TRUE(spinUntil([&] { return f.sheets().size() == 1; }, 1000));
    EXPECT_EQ(screen->title(), QStringLiteral("Demo"));

    // A refresh that keeps the offering listed opens nothing more.
    screen->refresh();
    // open() accounted for the first fetch, so a count of 2 belongs to the refresh.
    spinUntil([&] { return f.repo->fetches == 2; }, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.sheets().size(), 1u);

    // The status is credited to that offering alone.
    f.sheets().front()->start();
    ASSERT_TRUE(spinUntil([&] { return !f.repo->starts.empty(); }, 1000));
    EXPECT_EQ(f.repo->starts.back().productId, QStringLiteral("p2"));
    EXPECT_EQ(f.repo->starts.back().status, QStringLiteral("s1"));
    ASSERT_TRUE(spinUntil([&] { return f.repo->fetches == 3; }, 1000));  // back from the deal page: the showroom reloads
    // The id comes from the fake repository's answer, so this also shows that the returned id ends
    // up in the route.
    EXPECT_EQ(f.nav->visited, QStringList{QStringLiteral("push /trades/t-new")});

    // This sheet is opened by hand for another product in the same visit, while the screen still
    // holds the status it was opened with.
    ModalOverlay* other = screen->openOffering(MockMerchantStoreRepository::sampleProducts()[0]);
    ASSERT_TRUE(other);
    auto* sheet = other->findChild<showroom::OfferingSheet*>();
    ASSERT_TRUE(sheet);
    sheet->start();
    ASSERT_TRUE(spinUntil([&] { return f.repo->starts.size() == 2; }, 1000));
    // Checks that the optional is empty, so an empty string sent as the status would fail here
    // too.
    EXPECT_FALSE(f.repo->starts.back().status);
}

TEST(ShowroomScreen, AnOfferNamingNothingOpensNothingAndBackLeadsHome) {
    ShowroomFixture f;
    PublicShowroomScreen* screen = f.open(QStringLiteral("nope"));
    // Gives a sheet one more chance to appear, so that finding none means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.sheets().empty());
    auto* home = showroomChild<QWidget>(screen, "showroomHome");
    ASSERT_TRUE(home);
    // The widget is looked up as a plain QWidget, which has no click method, so the call goes by
    // name through the meta-object.
    QMetaObject::invokeMethod(home, "click");
    // The fake navigator reports nothing to go back to, so the screen has to choose the home
    // route. A recorded "<back>" would fail the comparison.
    EXPECT_EQ(f.nav->visited, QStringList{QStringLiteral("go /home")});
}

// One table row per kind of viewer. A null label means that the start button must not exist at
// all, which differs from the away row, where the button is there without an action.
TEST(ShowroomScreen, TheSheetsModes) {
    struct Case {
        const char* name;
        std::optional<QString> user;
        bool away;
        bool mine, qty, basket;
        const char* label;
    };
    const Case cases[] = {
        {"buyer", QStringLiteral("buyer-1"), false, false, true, true, "Start a deal"},
        {"signed out", std::nullopt, false, false, true, true, "Start a deal"},
        {"owner", QStringLiteral("seller-1"), false, true, false, false, nullptr},
        {"away", QStringLiteral("buyer-1"), true, false, false, false, "On vacation until "},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, so neither the away date nor the signed-in user carries
        // over.
        ShowroomFixture f(c.user);
        if (c.away) f.repo->awayUntil = QDateTime::currentDateTime().addDays(3);
        PublicShowroomScreen* screen = f.open();
        ModalOverlay* overlay = screen->openOffering(MockMerchantStoreRepository::sampleProducts()[0]);
        auto* sheet = overlay->findChild<showroom::OfferingSheet*>();
        ASSERT_TRUE(sheet) << c.name;
        EXPECT_EQ(bool(showroomChild<QWidget>(sheet, "showroomMineNote")), c.mine) << c.name;
        // isVisibleTo asks whether the row would show if the sheet did, so the answer does not
        // depend on the sheet being on screen.
        EXPECT_EQ(showroomChild<QWidget>(sheet, "showroomQtyRow")->isVisibleTo(sheet), c.qty) << c.name;
        auto* basket = showroomChild<QPushButton>(sheet, "showroomAddToCart");
        // A missing basket button and a hidden one both count as not offered.
        EXPECT_EQ(basket && basket->isVisibleTo(sheet), c.basket) << c.name;
        auto* main = showroomChild<GoldCtaButton>(sheet, "showroomStartDealButton");
        if (!c.label) {
            EXPECT_FALSE(main) << c.name;
            continue;
        }
        ASSERT_TRUE(main) << c.name;
        // Compared by its start because the away text ends in a date that depends on the day the
        // test runs.
        EXPECT_TRUE(main->text().startsWith(QString::fromLatin1(c.label))) << c.name << " " << main->text().toStdString();
        EXPECT_EQ(main->hasAction(), !c.away) << c.name;
    }
}

TEST(ShowroomScreen, ProposalsAndBasket) {
    ShowroomFixture f;
    PublicShowroomScreen* screen = f.open();
    const MerchantProduct p1 = MockMerchantStoreRepository::sampleProducts()[0];  // 1,250.00

    auto* sheet = screen->openOffering(p1)->findChild<showroom::OfferingSheet*>();
    // With two pieces at 1,250.00 the ordinary total is 2,500.00, the figure the proposal below is
    // measured against.
    sheet->setQuantity(2);
    sheet->openProposal();
    // While a price is being proposed, the basket button is hidden.
    EXPECT_FALSE(showroomChild<QPushButton>(sheet, "showroomAddToCart")->isVisibleTo(sheet));
    auto* price = showroomChild<QLineEdit>(sheet, "showroomProposeAmount");
    price->setText(QStringLiteral("0.004"));
    sheet->start();
    // Lets a start that was wrongly sent reach the fake before the list is checked for being
    // empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.repo->starts.empty());  // under one minor unit: refused, nothing sent
    // 2500 reads as 250000 minor units, the same as 125000 times 2. The proposal is thus no
    // different from the normal price and goes out without a custom amount.
    price->setText(QStringLiteral("2500"));
    sheet->start();
    ASSERT_TRUE(spinUntil([&] { return !f.repo->starts.empty(); }, 1000));
    EXPECT_FALSE(f.repo->starts.back().custom);  // equals price times quantity
    EXPECT_EQ(f.repo->starts.back().quantity, 2);

    // Basket: two offerings, one deal, the deal page.
    for (const MerchantProduct& p : MockMerchantStoreRepository::sampleProducts()) {
        auto* s = screen->openOffering(p)->findChild<showroom::OfferingSheet*>();
        s->addToBasket();
        QCoreApplication::processEvents();
    }
    // The basket is kept per store. The key must be the store name the fixture opens the screen
    // with, or another basket would be read.
    EXPECT_EQ(f.container->read(showroomCartProvider.notifier(QStringLiteral("demo-store")))->state().size(), 2u);
    auto* bar = showroomChild<showroom::ShowroomCartBar>(screen, "showroomCartBar");
    ASSERT_TRUE(bar && bar->isVisibleTo(screen));
    bar->openBasket();
    auto* cart = f.window->findChild<showroom::CartSheet*>();
    ASSERT_TRUE(cart);
    // The start above has already recorded a push. Without clearing, the wait below would end at
    // once on that old entry.
    f.nav->visited.clear();
    cart->buy();
    ASSERT_TRUE(spinUntil([&] { return !f.nav->visited.isEmpty(); }, 1000));
    EXPECT_EQ(f.repo->cartItems.size(), 2u);
    EXPECT_EQ(f.nav->visited, QStringList{QStringLiteral("push /trades/t-cart")});
    // A successful purchase empties the basket, so the same goods cannot be bought twice by
    // opening it again.
    EXPECT_TRUE(f.container->read(showroomCartProvider.notifier(QStringLiteral("demo-store")))->state().empty());
}

// Two failure codes lead to opposite results: "malformed" closes the sheet and shows the list of
// deals, since a deal may exist, while "SOLD_OUT" leaves the shopper where they were.
TEST(ShowroomScreen, ADealStartWithoutAnIdOffersNoSecondDeal) {
    ShowroomFixture f;
    f.repo->startFailure = QStringLiteral("malformed");
    PublicShowroomScreen* screen = f.open();
    // QPointer turns null when the widget is deleted. Closing may delete both widgets, so a raw
    // pointer could not be tested afterwards.
    QPointer<ModalOverlay> overlay = screen->openOffering(MockMerchantStoreRepository::sampleProducts()[0]);
    QPointer<showroom::OfferingSheet> sheet = overlay->findChild<showroom::OfferingSheet*>();
    // Taken before the start, so the later check sees a reload caused by this deal and not the
    // fetch from open().
    const int before = f.repo->fetches;
    sheet->start();
    ASSERT_TRUE(spinUntil([&] { return !f.nav->visited.isEmpty(); }, 1000));
    EXPECT_EQ(f.nav->visited, QStringList{QStringLiteral("push /trades")});
    EXPECT_TRUE(overlay.isNull() || overlay->isFinished());  // the sheet closed
    EXPECT_TRUE(spinUntil([&] { return f.repo->fetches > before; }, 1000));

    // A refusal keeps the sheet and lets the shopper try again.
    f.repo->startFailure = QStringLiteral("SOLD_OUT");
    f.nav->visited.clear();
    // A raw pointer is enough here because the sheet has to stay alive after a refusal. busy()
    // turning false marks the end of the attempt.
    auto* again = screen->openOffering(MockMerchantStoreRepository::sampleProducts()[0])->findChild<showroom::OfferingSheet*>();
    again->start();
    ASSERT_TRUE(spinUntil([&] { return !again->busy(); }, 1000));
    EXPECT_TRUE(f.nav->visited.isEmpty());
}

// The waiting flag must follow the server's answer: it stays false when the request fails and
// turns true after one that succeeds.
TEST(ShowroomScreen, RestockWaitsForTheServer) {
    ShowroomFixture f;
    f.repo->notifyFails = true;
    auto notifier = f.container->read(restockWaitingProvider.notifier(QStringLiteral("p1")));
    // The subscription is held to the end of the test, so the provider has a listener the whole
    // time. The callback is empty because the state is read directly.
    auto keep = f.container->listen<di::AsyncValue<bool>, QString>(restockWaitingProvider(QStringLiteral("p1")), [](const di::AsyncValue<bool>*, const di::AsyncValue<bool>&) {});
    // The first answer, false from the fake, has to be in before the flag is changed, or there
    // would be no data to compare.
    spinUntil([&] { return notifier->state().hasData(); }, 1000);
    EXPECT_THROW(test_support::runTask(notifier->setWaiting(true)), MerchantDataException);
    EXPECT_FALSE(*notifier->state().data());
    f.repo->notifyFails = false;
    test_support::runTask(notifier->setWaiting(true));
    EXPECT_TRUE(*notifier->state().data());
    EXPECT_EQ(f.repo->notifies, 2);
    EXPECT_TRUE(*f.container->read(restockWaitingProvider(QStringLiteral("p1"))).data());
}

// The fake page names seller-1 as its seller, so the third row is the owner looking at their own
// showroom. The check is for the button's existence, not its visibility.
TEST(ShowroomScreen, TheFollowButtonIsForOtherSignedInShoppers) {
    struct Case {
        const char* name;
        std::optional<QString> user;
        bool shown;
    };
    for (const Case& c : {Case{"buyer", QStringLiteral("buyer-1"), true}, Case{"signed out", std::nullopt, false},
                          Case{"the seller", QStringLiteral("seller-1"), false}}) {
        ShowroomFixture f(c.user);
        PublicShowroomScreen* screen = f.open();
        EXPECT_EQ(bool(screen->findChild<ShowroomFollowButton*>()), c.shown) << c.name;
    }
}
