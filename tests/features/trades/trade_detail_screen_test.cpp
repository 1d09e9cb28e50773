#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/features/auth/domain/auth_state.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/trades_module.h"
#include "app/core/money/money_write.h"
#include "app/core/widgets/app_text.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::spinUntil;

namespace {


QString statusText(QWidget* page) {
    auto* l = page->findChild<QLabel*>(QStringLiteral("tradeDetailStatus"));
    return l ? l->text() : QString();
}

template <class W>
W* visibleChild(QWidget& root, const char* key) {
    for (W* w : root.findChildren<W*>(QString::fromLatin1(key)))
        if (w->isVisible()) return w;
    return nullptr;
}

// Clicks the visible control with this key once it shows.
bool clickWhenShown(QWidget& root, const char* key) {
    QAbstractButton* b = nullptr;
    if (!spinUntil([&] { return (b = visibleChild<QAbstractButton>(root, key)) != nullptr && b->isEnabled(); })) return false;
    b->click();
    return true;
}

// The deal page as the router builds it, shown in `root`.
void showDealPage(QWidget& root, di::ProviderContainer& c, const QString& tradeId) {
    static ScreenRegistry registry = [] {
        ScreenRegistry r;
        tradesModule().registerScreens(r);
        return r;
    }();
    PageRequest request;
    request.page = QStringLiteral("TradeDetailScreen");
    request.args = {{QStringLiteral("tradeId"), tradeId}};
    di::ProviderScope::attach(&root, &c);
    auto* layout = new QVBoxLayout(&root);
    layout->addWidget(registry.build(request));
    root.resize(420, 900);
    root.show();
}

// In "dev" the buyer and the seller of a mock deal carry it from acceptance through funding
// to the release, from the page's own controls and sheets.
TEST(TradeDetailScreenTest, BuyerAndSellerCarryAMockDealFromFundingToRelease) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    di::ProviderContainer c({appConfigProvider.overrideWithValue(
        AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
    QWidget root;
    showDealPage(root, c, QStringLiteral("trade-demo-1"));
    auto* primary = root.findChild<QPushButton*>(QStringLiteral("tradeDetailPrimaryActionButton"));
    ASSERT_TRUE(spinUntil([&] { return (primary = root.findChild<QPushButton*>(QStringLiteral("tradeDetailPrimaryActionButton"))) &&
                                       primary->isVisible(); }));
    EXPECT_EQ(primary->text(), QStringLiteral("Accept deal"));
    auto* screen = root.findChild<TradeDetailScreen*>();
    ASSERT_TRUE(screen);

    primary->click();
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Awaiting payment"); }));
    // Pay from the deal wallet: the source sheet, the confirmation and the wallet PIN.
    primary->click();
    ASSERT_TRUE(clickWhenShown(root, "fundChoiceEscrow"));
    ASSERT_TRUE(clickWhenShown(root, "appConfirmConfirm"));
    QLineEdit* pin = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (pin = visibleChild<QLineEdit>(root, "walletPinField")) != nullptr; }));
    pin->setText(QStringLiteral("123456"));
    ASSERT_TRUE(clickWhenShown(root, "walletPinSubmit"));
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Funds held — waiting for the seller to commit"); }));
    EXPECT_FALSE(primary->isVisible());  // the seller's turn now

    screen->state()->switchSideForDevelopment();  // the dev aid: act as the seller
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible(); }));
    primary->click();
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Active"); }));
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible() && primary->text() == QStringLiteral("Delivered"); }));
    primary->click();
    ASSERT_TRUE(clickWhenShown(root, "appConfirmConfirm"));
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Delivered — inspection under way"); }));

    screen->state()->switchSideForDevelopment();  // the buyer inspects and releases
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible() && primary->text() == QStringLiteral("Start inspection"); }));
    primary->click();
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible() && primary->text().startsWith(QStringLiteral("Accept product")); }));
    primary->click();
    ASSERT_TRUE(clickWhenShown(root, "appConfirmConfirm"));
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Completed"); }));
    EXPECT_NE(visibleChild<QWidget>(root, "tradeDetailClosingCard"), nullptr);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// A deal the user made waits for the other side; played from that side with the development
// box, it can be accepted there, and switched back it waits again.
TEST(TradeDetailScreenTest, TheOtherSideOfTheUsersOwnDealCanAcceptItFromTheDevelopmentBox) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    AuthUser me;
    me.userId = QStringLiteral("mock-user-1");
    me.phoneNumber = QStringLiteral("+201001234567");
    const AuthState signedIn = AuthState::initial().copyWith({.status = AuthStatus::authenticated, .user = me});
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
                             currentAuthStateProvider.overrideWithValue(signedIn)});
    TradeCreateDraft draft;
    draft.creatorRole = TradePartyRole::seller;
    draft.amount = QStringLiteral("3600.00");
    draft.description = QStringLiteral("A used laptop");
    const TradeCreateResult made = test_support::runTask(c.read(tradeRepositoryProvider)->createTrade(draft));
    QWidget root;
    showDealPage(root, c, made.tradeId);
    auto* screen = root.findChild<TradeDetailScreen*>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(spinUntil([&] { return screen->state()->trade().has_value(); }));
    const auto accepting = [&] {
        auto* primary = visibleChild<QPushButton>(root, "tradeDetailPrimaryActionButton");
        return primary && primary->text() == QStringLiteral("Accept deal");
    };
    QCoreApplication::processEvents();
    EXPECT_FALSE(accepting()) << "its maker never accepts their own deal";
    screen->state()->switchSideForDevelopment();  // the buyer it was made for
    EXPECT_TRUE(spinUntil(accepting));
    screen->state()->switchSideForDevelopment();
    EXPECT_TRUE(spinUntil([&] { return !accepting(); }));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Once the seller has marked the sample deal delivered, the buyer's page (opened afresh, as
// from the chat) offers what that stage allows: accepting the product and a dispute.
TEST(TradeDetailScreenTest, ADeliveredSampleDealOffersTheBuyerReceiptAndDispute) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    di::ProviderContainer c({appConfigProvider.overrideWithValue(
        AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
    const QString id = QStringLiteral("trade-demo-1");
    std::shared_ptr<TradeRepository> trades = c.read(tradeRepositoryProvider);
    test_support::runTask(trades->acceptTrade(id));
    test_support::runTask(trades->fundTrade(id, QString(), QString(), TradeFundingSource::escrow));
    test_support::runTask(trades->acknowledgeSellerCommitment(id));
    test_support::runTask(trades->markDelivered(id, std::nullopt));
    ScreenRegistry registry;
    tradesModule().registerScreens(registry);
    PageRequest request;
    request.page = QStringLiteral("TradeDetailScreen");
    request.args = {{QStringLiteral("tradeId"), id}};
    QWidget root;
    di::ProviderScope::attach(&root, &c);
    auto* layout = new QVBoxLayout(&root);
    layout->addWidget(registry.build(request));
    root.resize(420, 900);
    root.show();
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Delivered — inspection under way"); }))
        << statusText(&root).toStdString();
    EXPECT_TRUE(spinUntil([&] { return visibleChild<QAbstractButton>(root, "tradeDetailOpenDisputeButton") != nullptr; }));
    EXPECT_TRUE(spinUntil([&] { return visibleChild<QAbstractButton>(root, "tradeDetailConfirmProductButton") != nullptr; }));
    // The development side switch stays for later loads, so its box says which side is shown:
    // the seller's page at this stage has no receipt to confirm.
    auto sideText = [&] {
        auto* l = visibleChild<QLabel>(root, "tradeDetailDevSide");
        return l ? l->text() : QString();
    };
    EXPECT_TRUE(sideText().endsWith(QStringLiteral("shown now as the buyer."))) << sideText().toStdString();
    ASSERT_TRUE(clickWhenShown(root, "tradeDetailDevSwitchSide"));
    EXPECT_TRUE(spinUntil([&] { return sideText().endsWith(QStringLiteral("shown now as the seller.")); })) << sideText().toStdString();
    EXPECT_TRUE(spinUntil([&] { return visibleChild<QAbstractButton>(root, "tradeDetailConfirmProductButton") == nullptr; }));
    auto* back = visibleChild<QPushButton>(root, "tradeDetailDevSwitchSide");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("View as the buyer"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Sections that load their own data are kept across the page's rebuilds while they show the same thing.
TEST(TradeDetailScreenTest, SelfLoadingSectionsLoadOncePerDealAndSide) {
    struct Counting : MockDealV2Repository {
        int milestoneLoads = 0;
        QCoro::Task<std::vector<TradeMilestone>> fetchMilestones(QString) override {
            ++milestoneLoads;
            co_return std::vector<TradeMilestone>{};
        }
    };
    auto v2 = std::make_shared<Counting>();
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
                             dealV2RepositoryProvider.overrideWithValue(std::shared_ptr<DealV2Repository>(v2))});
    MockTradeRepository seeds;
    const Trade trade = seeds.trades().at(1);
    std::unique_ptr<QWidget> w(buildTradeDetailScreen(c, trade.tradeId, trade, false));
    auto* screen = qobject_cast<TradeDetailScreen*>(w.get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(v2->milestoneLoads, 1);
    test_support::runTask(screen->state()->load());  // the same deal again: the page rebuilds twice
    EXPECT_EQ(v2->milestoneLoads, 1);
    screen->state()->switchSideForDevelopment();  // another side: its own section
    EXPECT_EQ(v2->milestoneLoads, 2);
}

// An unverified seller's facts end with the identity notice, whose button opens the identity
// route through the shell's opener.
// A fact in Latin letters (a contract's other side named by an account number) stands on the
// reading side of an Arabic page, as the Arabic facts beside it do.
TEST(TradeDetailScreenTest, LatinFactsKeepToTheReadingSideOfAnArabicPage) {
    RuntimeLocalizations::use(QStringLiteral("ar"));
    const Qt::LayoutDirection was = QApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);  // as the Arabic window is
    di::ProviderContainer c({appConfigProvider.overrideWithValue(
        AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
    auto deals = std::dynamic_pointer_cast<MockTradeRepository>(c.read(tradeRepositoryProvider));
    ASSERT_TRUE(deals);
    deals->addContractDeal({QStringLiteral("trade-latin"), QStringLiteral("1250000"), QStringLiteral("توريد"), QStringLiteral("Supply"),
                            QStringLiteral("KX-5T7R2H"), QStringLiteral("KX-5T7R2H")});
    QWidget root;
    showDealPage(root, c, QStringLiteral("trade-latin"));
    QLabel* seller = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (QWidget* facts : root.findChildren<QWidget*>(QStringLiteral("tradeDetailFacts")))
            for (QLabel* l : facts->findChildren<QLabel*>())
                if (l->isVisible() && l->text() == QStringLiteral("KX-5T7R2H")) seller = l;
        return seller != nullptr;
    }));
    EXPECT_EQ(seller->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute), Qt::AlignRight | Qt::AlignAbsolute);
    QApplication::setLayoutDirection(was);
}

TEST(TradeDetailScreenTest, TheIdentityNoticeOpensTheIdentityRoute) {
    struct UnverifiedSeller : MockTradeRepository {
        QCoro::Task<Trade> fetchTrade(QString id) override {
            auto read = MockTradeRepository::fetchTrade(id);
            Trade t = co_await std::move(read);
            t.myRole = QStringLiteral("seller");
            t.sellerVerified = false;
            co_return t;
        }
    };
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
                             tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(std::make_shared<UnverifiedSeller>()))});
    MockTradeRepository seeds;
    Trade trade = seeds.trades().at(0);
    trade.myRole = QStringLiteral("seller");
    trade.sellerVerified = false;
    QWidget root;
    QStringList pushed;
    NamedRoutePusher::install(&root, [&pushed](const QString& name) { pushed << name; });
    auto* page = buildTradeDetailScreen(c, trade.tradeId, trade, false);
    page->setParent(&root);
    root.resize(420, 900);
    root.show();
    ASSERT_TRUE(clickWhenShown(root, "verifyIdentityAction"));
    EXPECT_EQ(pushed, QStringList{kIdentityVerificationRoute});
}

// The "Archive & seal" card is one control: a press on its words, far from its chevron, opens
// the seal page, as Space and Enter do once Tab is on it; a reader hears one button by its title.
TEST(TradeDetailScreenTest, TheSealCardOpensTheSealPageFromAnywhereOnIt) {
    for (const char* lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        auto router = std::make_shared<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})),
                                                  [](const QUrl&) { return std::optional<QString>(); }, QStringLiteral("/trades"));
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
                                 goRouterProvider.overrideWithValue(router)});
        c.read(goRouterProvider);  // the shell reads it first in the application
        const Trade trade = MockTradeRepository().trades().at(0);
        ASSERT_EQ(trade.status, TradeStatus::inDelivery);
        const QString seal = deal_page::sealLocation(trade);
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        layout->addWidget(buildTradeDetailScreen(c, trade.tradeId, trade, false));
        root.resize(420, 6000);  // every card in view
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        AppCard* card = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (card = visibleChild<AppCard>(root, "dealSealEntry")) != nullptr; }));
        EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty()) << "a control inside the card";
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(card);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->role(), QAccessible::Button);
        EXPECT_EQ(heard->text(QAccessible::Name), tr2(QStringLiteral("الأرشيف والختم"), QStringLiteral("Archive & seal")));

        for (QWidget* p = card->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(card);
        spinUntil([] { return false; }, 30);
        // On the title's reading start, the side away from the chevron.
        const bool rtl = card->layoutDirection() == Qt::RightToLeft;
        const QPoint onWords(rtl ? card->width() - 30 : 30, 24);
        const QPoint inWindow = card->mapTo(&root, onWords);
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, inWindow);
        EXPECT_EQ(router->currentLocation(), seal);
        router->pop();
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
            card->setFocus(Qt::TabFocusReason);
            QTest::keyClick(card, k);
            EXPECT_EQ(router->currentLocation(), seal) << k;
            router->pop();
        }
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// The reason prompt of an amendment's rejection: a reason under five characters becomes the fixed text.
TEST(TradeDetailScreenTest, RejectionReasonPromptFallsBackForShortReasons) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
    MockTradeRepository seeds;
    const Trade trade = seeds.trades().at(1);
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* screen = static_cast<TradeDetailScreen*>(buildTradeDetailScreen(c, trade.tradeId, trade, false));
    layout->addWidget(screen);
    root.resize(420, 760);
    root.show();
    const auto answer = [&](const QString& typed) -> std::optional<QString> {
        TradeDetailTextPrompt p;
        p.title = QStringLiteral("Reject the amendment");
        p.confirmLabel = p.title;
        p.shortFallback = p.title;
        p.fieldKey = QStringLiteral("rejectAmendmentReason");
        p.confirmKey = QStringLiteral("confirmRejectAmendment");
        auto run = test_support::startTask(screen->promptText(p));
        QPlainTextEdit* field = nullptr;
        if (!spinUntil([&] { return (field = visibleChild<QPlainTextEdit>(root, "rejectAmendmentReason")) != nullptr; }))
            return QStringLiteral("no field");
        field->setPlainText(typed);
        visibleChild<QPushButton>(root, "confirmRejectAmendment")->click();
        if (!spinUntil([&] { return run->done; })) return QStringLiteral("not closed");
        return run->value ? *run->value : std::optional<QString>(QStringLiteral("no value"));
    };
    EXPECT_EQ(answer(QStringLiteral(" ab ")), QStringLiteral("Reject the amendment"));
    ASSERT_TRUE(spinUntil([&] { return visibleChild<QPlainTextEdit>(root, "rejectAmendmentReason") == nullptr; }));
    EXPECT_EQ(answer(QStringLiteral("  the price is wrong  ")), QStringLiteral("the price is wrong"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// What a reader hears, in the order the accessible tree gives it: every named node without
// children of its own (texts, buttons, fields), with where it stands on the screen.
void heardInTreeOrder(QAccessibleInterface* node, QList<QPair<QString, QRect>>& out) {
    if (!node || node->state().invisible) return;
    const int n = node->childCount();
    const QString name = node->text(QAccessible::Name).trimmed();
    const QRect at = node->rect();
    if (n == 0 && !name.isEmpty() && !at.isEmpty()) out.append({name, at});
    for (int i = 0; i < n; ++i) heardInTreeOrder(node->child(i), out);
}

// The deal page is read as it shows, down the page: no block is heard after one it stands
// above (the inspection's buttons before the seller and the stages, for one).
TEST(TradeDetailScreenTest, TheTreeReadsADealInTheOrderItShows) {
    a11y::installAccessibleTree();
    for (const char* lang : {"ar", "en"})
        for (const char* id : {"trade-demo-ready", "trade-demo-paid"}) {
            SCOPED_TRACE(std::string(lang) + " " + id);
            RuntimeLocalizations::use(QString::fromLatin1(lang));
            di::ProviderContainer c({appConfigProvider.overrideWithValue(
                AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
            QWidget root;
            root.setLayoutDirection(QString::fromLatin1(lang) == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
            showDealPage(root, c, QString::fromLatin1(id));
            root.resize(1000, 2400);
            ASSERT_TRUE(spinUntil([&] { return !statusText(&root).isEmpty(); })) << "the deal never showed";
            spinUntil([] { return false; }, 300);  // its own sections load
            QList<QPair<QString, QRect>> heard;
            heardInTreeOrder(QAccessible::queryAccessibleInterface(&root), heard);
            ASSERT_GT(heard.size(), 5);
            for (qsizetype i = 1; i < heard.size(); ++i) {
                const QRect& before = heard[i - 1].second;
                const QRect& now = heard[i].second;
                // Above the one heard before it, in the same column.
                const bool above = now.bottom() < before.top() && now.left() < before.right() && before.left() < now.right();
                EXPECT_FALSE(above) << "\"" << heard[i].first.toStdString() << "\" is heard after \"" << heard[i - 1].first.toStdString()
                                    << "\", which stands below it";
            }
        }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(TradeDetailScreenTest, ScenesRenderInBothLanguages) {
    std::vector<ScreenScene> scenes;
    tradesModule().addScenes(scenes);
    ASSERT_GE(scenes.size(), 10u);
    for (const char* lang : {"ar", "en"}) {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        for (const ScreenScene& s : scenes) {
            auto c = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{appConfigProvider.overrideWithValue(
                AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
            std::unique_ptr<QWidget> w(s.build(*c));
            di::ProviderScope::attach(w.get(), c.get());
            w->resize(s.width, s.height);
            const QImage image = w->grab().toImage();
            EXPECT_FALSE(image.isNull()) << s.name.toStdString();
        }
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace

// The deal page tells a lost answer above the deal with a "Check again" button, reachable by
// the keyboard, that repeats the write under its key; once it answers, the notice goes.
// The buyer's deal t1 with an amendment to answer, as the loopback server gives it.
constexpr const char* kAmendmentAskedJson =
    R"({"data":{"id":"t1","status":"Active","my_role":"buyer","amount_minor":"15000","currency":"EGP","amendment_pending":true}})";

// The development build's deal page of t1, read from a loopback server, shown in its window.
struct TradeDetailLoopbackPage {
    explicit TradeDetailLoopbackPage(const QString& baseUrl)
        : c({appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
             tradeRepositoryProvider.overrideWithValue(
                 std::shared_ptr<TradeRepository>(std::make_shared<HttpTradeRepository>(sharedClientFor(baseUrl))))}) {
        root.resize(420, 900);
        screen = static_cast<TradeDetailScreen*>(buildTradeDetailScreen(c, QStringLiteral("t1"), std::nullopt, true));
        screen->setParent(&root);
        root.show();
        screen->show();
    }
    di::ProviderContainer c;
    QWidget root;
    TradeDetailScreen* screen = nullptr;
};

// A step that starts and ends lays out again only the cards it touches: the deal's other cards
// stay the same widgets, and the keyboard on the pressed control stays with the page while the
// control is disabled, then goes back to it, never to another control.
TEST(TradeDetailScreenTest, AStepLaysOutOnlyTheCardsItTouchesAndTheKeyboardStays) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto backend = test_support::startFakeBackend();
    auto gate = std::make_shared<FakeReplyGate>();
    backend->on("GET", "/api/v1/trades/t1", FakeReply::json(200, kAmendmentAskedJson));
    backend->on("POST", "/api/v1/trades/t1/amend/approve",
                FakeReply::json(409, R"({"success":false,"error":{"code":"AMENDMENT_NOT_PENDING","message":"no"}})").heldBy(gate));
    TradeDetailLoopbackPage page(backend->baseUrl());
    TradeDetailScreen* screen = page.screen;
    QApplication::setActiveWindow(&page.root);
    ASSERT_TRUE(spinUntil([&] { return screen->state()->trade().has_value() && !screen->state()->loading(); }));
    QPointer<QWidget> header = visibleChild<QWidget>(*screen, "tradeDetailHeader");
    QPointer<QWidget> facts = visibleChild<QWidget>(*screen, "tradeDetailFacts");
    QPointer<QWidget> section = visibleChild<QWidget>(*screen, "tradeDetailActionSection");
    ASSERT_TRUE(header && facts && section);
    auto* approve = visibleChild<QPushButton>(*screen, "tradeDetailApproveAmendmentButton");
    ASSERT_TRUE(approve && approve->isEnabled());
    approve->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), approve);
    QTest::keyClick(approve, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return screen->state()->busy(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The section of the step is made again with its controls disabled; the rest stays.
    EXPECT_FALSE(section);
    auto* waiting = visibleChild<QPushButton>(*screen, "tradeDetailApproveAmendmentButton");
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->isEnabled());
    EXPECT_TRUE(header && header->isVisible());
    EXPECT_TRUE(facts && facts->isVisible());
    EXPECT_EQ(visibleChild<QWidget>(*screen, "tradeDetailHeader"), header.data());
    EXPECT_EQ(QApplication::focusWidget(), screen) << "the page holds the keyboard while the step runs";
    gate->open();
    ASSERT_TRUE(spinUntil([&] { return !screen->state()->busy(); }));
    auto* again = visibleChild<QPushButton>(*screen, "tradeDetailApproveAmendmentButton");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), again) << "the keyboard goes back to the control it was on";
    EXPECT_EQ(visibleChild<QWidget>(*screen, "tradeDetailFacts"), facts.data());
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(TradeDetailScreenTest, ALostAnswerOffersCheckAgainThatRepeatsItsKey) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto backend = test_support::startFakeBackend();
    QStringList keys;
    backend->on("GET", "/api/v1/trades/t1", FakeReply::json(200, kAmendmentAskedJson));
    backend->on("POST", "/api/v1/trades/t1/amend/approve", [&](const FakeRequest& r) {
        keys << QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
        return keys.size() == 1 ? FakeReply::drop() : FakeReply::json(200, "{}");
    });
    TradeDetailLoopbackPage page(backend->baseUrl());
    TradeDetailScreen* screen = page.screen;
    ASSERT_TRUE(spinUntil([&] { return screen->state()->trade().has_value(); }));
    test_support::runTask(screen->state()->approveAmendment());
    QPushButton* again = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (again = visibleChild<QPushButton>(*screen, "moneyCheckAgain")) != nullptr; }));
    EXPECT_EQ(visibleChild<AppText>(*screen, "lostAnswerWords")->text(), moneyOutcomeUnknownText());
    EXPECT_EQ(again->accessibleName(), QStringLiteral("Check again"));
    again->setFocus();
    EXPECT_TRUE(again->hasFocus() || again->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(again, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return keys.size() == 2 && !screen->state()->busy(); }));
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_TRUE(spinUntil([&] { return visibleChild<QPushButton>(*screen, "moneyCheckAgain") == nullptr; }));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
