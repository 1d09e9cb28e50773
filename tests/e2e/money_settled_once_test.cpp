// The money sheets and pages against a loopback server that honours Idempotency-Key as a payment
// server does (a key it has seen books nothing and gets its first answer again): a press from a
// second page while the first is on its way is told the first one's end and sends nothing; a lost
// answer stays unknown beside an equal earlier payment the page's reload reads, and "Check again"
// books it once under the key it kept; a page opened after a lost answer asks whether a press is
// the same payment.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/lost_answer.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/money_exit_routes.h"
#include "app/core/network/server_refusals.h"
#include "app/core/network/token_refresher.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/data/ccash_repositories.h"
#include "app/features/cashpoint/presentation/ccash_point_screen.h"
#include "app/features/cashpoint/presentation/ccash_record_sheet.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/data/creator_repository.h"
#include "app/features/creator_market/presentation/clip_detail_screen.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/payroll_repository.h"
#include "app/features/company/presentation/payroll/company_payroll_screen.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/data/treasury_repository.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/presentation/invoice_sheets.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/features/reels/live/data/promotion_repository.h"
#include "app/features/reels/live/data/zenvar_pro_repository.h"
#include "app/features/reels/live/presentation/promote_sheet.h"
#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/features/wallet/data/deal_wallet_send_repository.h"
#include "app/features/wallet/data/loyalty_repository.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/data/wallet_send_repository.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "app/features/wallet/presentation/screens/deal_wallet_screen.h"
#include "app/features/wallet/presentation/screens/deal_wallet_send_state.h"
#include "app/features/wallet/presentation/screens/loyalty_screen.h"
#include "app/features/wallet/presentation/screens/send_money_flow.h"
#include "app/features/wallet/presentation/screens/send_money_screen.h"
#include "app/features/workspaces/data/domain_billing_repository.h"
#include "app/features/workspaces/presentation/widgets/domain_billing_sheets.h"
#include "support/fake_backend.h"
#include "support/run_task.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/features/wallet/wallet_fakes.h"

namespace {

// The money-exit prompt: answered, or closed while `oncePromptClosed` says so.
bool oncePromptClosed = false;
QCoro::Task<std::optional<QString>> onceAuthorize(QString, QString) {
    if (oncePromptClosed) co_return std::nullopt;
    co_return QStringLiteral("act-1");
}

class SettledOnce;

struct OncePage {
    const char* name;
    QByteArray method;
    QString path;
    const char* bodyKey;  // the body field that carries the key; none: the Idempotency-Key header
    QByteArray goodReply;
    // The reads the page makes; they may show what the server booked so far.
    std::function<void(SettledOnce&)> serveReads;
    std::function<QWidget*(SettledOnce&, QWidget* window)> open;
    std::function<QAbstractButton*(QWidget* page)> action;  // the button, once it can be pressed (`page`: its window)
    std::vector<const char*> steps;                         // the dialogs' buttons, in order
    std::function<bool(QWidget* page)> showsDone;
    // The page's reload after a lost answer reads what the server booked and tells the payment
    // made; otherwise the next identical payment from a page opened again is asked about.
    bool reloadFinds;
    bool repeatable = true;  // the same payment can be made again (a paid batch cannot)
    // The pages whose reload once took an equal payment for a lost one: the body of a real
    // earlier payment of the same amount and target (another note or customer) that the reads
    // show beside it; empty for the other pages.
    QByteArray earlierBody = {};
    QString unknownText = {};                // how the page's words for a lost answer begin
    std::vector<const char*> againSteps = {};  // the dialogs after "Check again" (a new PIN)
    bool waitedRow = true;  // also a row of the waited-press table
};

class SettledOnce : public ::testing::Test {
protected:
    void SetUp() override {
        ServerRefusals::resetForTests();
        RuntimeLocalizations::use(QStringLiteral("en"));
        // The money-exit table as the app composes it: every keyed route refuses a keyless write.
        composeModules(AppConfig::developmentDefault(), appModules());
        backend = test_support::startFakeBackend();
        auto storage = std::make_shared<MemorySessionStorage>();
        storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
        HttpOptions options = apiClientOptions(backend->baseUrl());
        options.receiveTimeoutMs = 8000;
        client = buildDioClient(options, std::make_shared<ForcedLogoutSignal>(), [] {}, storage,
                                std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage),
                                [] { return MoneyExitAuthorizer(&onceAuthorize); },
                                [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); });
        intents = makeIntents();
        // The user says "a new payment" (or `sameAnswer`) and the test counts how often it was asked.
        intents->setSamePaymentAsk([this](SamePaymentQuestion) -> QCoro::Task<std::optional<bool>> {
            ++questions;
            co_return sameAnswer;
        });
        auto c = client;
        AuthUser user;
        user.userId = QStringLiteral("mock-user-1");
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
            moneyIntentsProvider.overrideWithValue(intents),
            currentUserProvider.overrideWithValue(std::optional<AuthUser>(user)),
            companyRepositoryProvider.overrideWith(
                [](di::Ref&) -> std::shared_ptr<CompanyRepository> { return std::make_shared<SampleCompanyRepository>(true); }),
            companyTreasuryRepositoryProvider.overrideWithValue(
                std::shared_ptr<CompanyTreasuryRepository>(std::make_shared<ApiCompanyTreasuryRepository>(c))),
            promotionRepositoryProvider.overrideWithValue(std::shared_ptr<PromotionRepository>(std::make_shared<HttpPromotionRepository>(c))),
            zenvarProRepositoryProvider.overrideWithValue(std::shared_ptr<ZenvarProRepository>(std::make_shared<HttpZenvarProRepository>(c))),
            zenvarRepositoryProvider.overrideWithValue(std::shared_ptr<ZenvarRepository>(std::make_shared<MockZenvarRepository>())),
            walletAuthRepositoryProvider.overrideWithValue(std::shared_ptr<WalletAuthRepository>(std::make_shared<wallet_test::FakeWalletAuth>())),
            walletSendRepositoryProvider.overrideWithValue(std::shared_ptr<WalletSendRepository>(std::make_shared<HttpWalletSendRepository>(c))),
            walletRepositoryProvider.overrideWithValue(std::shared_ptr<WalletRepository>(std::make_shared<HttpWalletRepository>(c))),
            dealWalletSendRepositoryProvider.overrideWithValue(
                std::shared_ptr<DealWalletSendRepository>(std::make_shared<HttpDealWalletSendRepository>(c))),
            ccash::ccashRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashRepository>(std::make_shared<ccash::ApiCcashRepository>(c))),
            ccash::ccashBookRepositoryProvider.overrideWithValue(
                std::shared_ptr<ccash::CcashBookRepository>(std::make_shared<ccash::ApiCcashBookRepository>(c))),
            ccash::ccashPointRepositoryProvider.overrideWithValue(
                std::shared_ptr<ccash::CcashPointRepository>(std::make_shared<ccash::ApiCcashPointRepository>(c))),
            ccash::ccashOpsRepositoryProvider.overrideWithValue(
                std::shared_ptr<ccash::CcashOpsRepository>(std::make_shared<ccash::ApiCcashOpsRepository>(c))),
            merchantCollectRepositoryProvider.overrideWithValue(
                std::shared_ptr<MerchantCollectRepository>(std::make_shared<HttpMerchantCollectRepository>(c))),
            loyaltyRepositoryProvider.overrideWithValue(std::make_shared<LoyaltyRepository>(c)),
            creatorRepositoryProvider.overrideWithValue(std::shared_ptr<CreatorRepository>(std::make_shared<HttpCreatorRepository>(c))),
            payrollRepositoryProvider.overrideWithValue(std::shared_ptr<PayrollRepository>(std::make_shared<ApiPayrollRepository>(c))),
            domainBillingRepositoryProvider.overrideWithValue(
                std::shared_ptr<DomainBillingRepository>(std::make_shared<HttpDomainBillingRepository>(c))),
            tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(std::make_shared<HttpTradeRepository>(c))),
        });
        company = container->listen<di::AsyncValue<std::optional<CompanyMembership>>>(currentCompanyProvider, [](auto*, auto&) {});
        test_support::spinUntil([&] { return !container->read(currentCompanyProvider).isLoading(); });
    }
    void TearDown() override {
        windows.clear();
        company.close();
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }

    // The session's intents: in memory only, unless a fixture keeps them for a user.
    // Kept in the protected store for `signedInUser` where a test signs in; in memory otherwise.
    virtual std::shared_ptr<MoneyIntents> makeIntents() {
        if (signedInUser.isEmpty()) return std::make_shared<MoneyIntents>();
        return std::make_shared<MoneyIntents>(store, [this] { return signedInUser; });
    }

public:
    // What the server booked: one entry per key it has seen, with the request's body. It keeps a
    // key's answer 24 h after the key's last request, as its header says; a key older than that
    // is a new payment to it.
    struct Booking {
        QString key;
        QByteArray body;
        QDateTime at;
        QDateTime last = {};
    };
    qint64 serverAheadMs = 0;  // how far the server's clock has gone since the test began
    QDateTime serverNow() const { return QDateTime::currentDateTimeUtc().addMSecs(serverAheadMs); }
    std::vector<Booking> booked;
    std::optional<Booking> earlier;        // a real payment of the same sum and target, booked before
    // What the reads show: the earlier payment, then every one booked.
    std::vector<Booking> shown() const {
        std::vector<Booking> all;
        if (earlier) all.push_back(*earlier);
        all.insert(all.end(), booked.begin(), booked.end());
        return all;
    }
    QStringList sentKeys;                  // every key the write arrived with
    bool lose = false;                     // the write's answers are lost
    bool bookWhileLost = true;             // a lost answer's write was booked (or never arrived)
    bool sameAnswer = false;
    std::shared_ptr<FakeReplyGate> hold;  // holds the first booking's answer until opened
    int questions = 0;
    QString signedInUser;  // set before SetUp: the intents follow this user, their lost answers stored
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();

    static QString snackOf(QWidget* page) {
        AppSnackBar* bar = AppSnackHost::of(page->window())->current();
        return bar ? bar->message() : QString();
    }
    template <class W>
    static W* visibleNamed(QWidget* root, const char* name) {
        for (W* w : root->window()->findChildren<W*>(QString::fromLatin1(name)))
            if (w->isVisible()) return w;
        return nullptr;
    }
    static QAbstractButton* enabledButton(QWidget* page, const char* name) {
        auto* b = visibleNamed<QAbstractButton>(page, name);
        if (!b || !b->isEnabled()) return nullptr;
        if (auto* gold = qobject_cast<GoldCtaButton*>(b); gold && (gold->isLoading() || !gold->hasAction())) return nullptr;
        return b;
    }
    static bool shows(QWidget* page, const QString& text) {
        for (QLabel* l : page->window()->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == text) return true;
        for (AppText* t : page->window()->findChildren<AppText*>())
            if (t->isVisible() && t->text() == text) return true;
        return false;
    }
    // The page's words (a label, a panel's text or its message bar) begin with `text`.
    static bool says(QWidget* page, const QString& text) {
        if (text.isEmpty()) return false;
        if (snackOf(page).startsWith(text)) return true;
        for (QLabel* l : page->window()->findChildren<QLabel*>())
            if (l->isVisible() && l->text().startsWith(text)) return true;
        for (AppText* t : page->window()->findChildren<AppText*>())
            if (t->isVisible() && t->text().startsWith(text)) return true;
        return false;
    }
    static QAbstractButton* checkAgainButton(QWidget* page) {
        for (QAbstractButton* b : page->window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() &&
                (b->text() == moneyCheckAgainText() || b->accessibleName() == moneyCheckAgainText()))
                return b;
        return nullptr;
    }
    static void type(QWidget* page, const char* field, const QString& text) {
        if (auto* f = visibleNamed<QLineEdit>(page, field); f && f->text() != text) {
            f->clear();
            QTest::keyClicks(f, text);
        }
    }
    // The sheet the builder made, once the overlay shows it.
    template <class W>
    static W* sheetIn(ModalOverlay* overlay) {
        W* sheet = nullptr;
        test_support::spinUntil([&] { return (sheet = overlay->findChild<W*>()) != nullptr; });
        return sheet;
    }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<MoneyIntents> intents;
    std::unique_ptr<di::ProviderContainer> container;
    di::Subscription company;
    std::vector<std::unique_ptr<QWidget>> windows;

protected:
    QString keyOf(const OncePage& page, const FakeRequest& r) const {
        if (!page.bodyKey) return QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
        return QJsonDocument::fromJson(r.body).object().value(QString::fromLatin1(page.bodyKey)).toString();
    }
    int writes(const OncePage& page) const { return backend->count(page.method, page.path); }
    void serve(const OncePage& page) {
        backend->reset();
        booked.clear();
        earlier.reset();
        sentKeys.clear();
        page.serveReads(*this);
        backend->on(page.method, page.path, [this, &page](const FakeRequest& r) {
            const QString key = keyOf(page, r);
            sentKeys << key;
            if (lose && !bookWhileLost) return FakeReply::drop();
            const QDateTime now = serverNow();
            auto known = std::find_if(booked.begin(), booked.end(),
                                      [&](const Booking& b) { return b.key == key && b.last.msecsTo(now) < 24 * 3600 * 1000LL; });
            const bool fresh = known == booked.end();
            if (fresh) booked.push_back({key, r.body, QDateTime::currentDateTimeUtc(), now});
            else known->last = now;
            if (lose) return FakeReply::drop();
            const FakeReply done = FakeReply::json(200, page.goodReply);
            if (hold && fresh && booked.size() == 1) return done.heldBy(hold);
            return done;
        });
    }
    QWidget* open(const OncePage& page) {
        windows.push_back(std::make_unique<QWidget>());
        QWidget* window = windows.back().get();
        window->resize(460, 1100);
        window->show();
        QWidget* shown = page.open(*this, window);
        if (shown && !shown->isVisible()) {
            shown->resize(460, 1100);
            shown->show();
        }
        // The window stands for the page: a sheet that is done closes and goes.
        EXPECT_TRUE(test_support::spinUntil([&] { return page.action(window) != nullptr; }, 5000)) << "the action comes up";
        return window;
    }
    void closeAll() {
        windows.clear();
        QCoreApplication::processEvents();
    }
    static void pressInDialog(QWidget* page, const char* name) {
        QAbstractButton* yes = nullptr;
        test_support::spinUntil([&] {
            for (ModalOverlay* o : page->window()->findChildren<ModalOverlay*>())
                for (QAbstractButton* b : o->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
                    if (b->isVisible() && b->isEnabled()) yes = b;
            return yes != nullptr;
        }, 2000);
        ASSERT_NE(yes, nullptr) << "the dialog's " << name;
        yes->click();
    }
    void press(const OncePage& page, QWidget* shown) {
        QAbstractButton* b = page.action(shown);
        ASSERT_NE(b, nullptr) << "the action can be pressed";
        b->click();
        follow(page.steps, shown);
    }
    static void follow(const std::vector<const char*>& steps, QWidget* shown) {
        for (const char* step : steps) {
            if (QByteArray(step) == "pin") {
                pressPin(shown);
                continue;
            }
            pressInDialog(shown, step);
        }
    }
    static void pressPin(QWidget* page) {
        QLineEdit* field = nullptr;
        ASSERT_TRUE(test_support::spinUntil([&] { return (field = visibleNamed<QLineEdit>(page, "walletPinField")) != nullptr; }));
        QTest::keyClicks(field, QStringLiteral("482913"));
        if (auto* submit = enabledButton(page, "walletPinSubmit")) submit->click();
    }

public:
    std::vector<OncePage> pages();
};

const FakeReply kNoData = FakeReply::json(200, R"({"success":true,"data":{}})");

std::vector<OncePage> SettledOnce::pages() {
    const auto json = [](const QByteArray& body) { return FakeReply::json(200, body); };
    return {
        {"withdrawal", "POST", QStringLiteral("/api/v1/corporate/company-demo-1/settle"), nullptr,
         R"({"success":true,"data":{"confirmDeadline":"2026-12-20T10:00:00Z"}})",
         [json](SettledOnce& f) {
             f.backend->on("GET", QStringLiteral("/api/v1/corporate/company-demo-1/balances/detailed"), json(R"({"data":{}})"));
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             auto* sheet = new SettleSheet(*f.container, w);
             sheet->resize(460, 1100);
             sheet->show();
             type(sheet, "settleAmount", QStringLiteral("1,500.5"));
             type(sheet, "settleRef", QStringLiteral("EG12345"));
             return sheet;
         },
         [](QWidget* p) { return enabledButton(p, "doSettle"); }, {"confirmSettle"},
         [](QWidget* p) { return visibleNamed<QWidget>(p, "settleRequested") != nullptr; }, false},
        {"dual approval", "POST", QStringLiteral("/api/v1/corporate/company-demo-1/dual-approval"), nullptr, R"({"success":true,"data":{}})",
         [json](SettledOnce& f) {
             f.backend->on("GET", QStringLiteral("/api/v1/corporate/company-demo-1/balances/detailed"), json(R"({"data":{}})"));
             f.backend->on("POST", QStringLiteral("/api/v1/corporate/company-demo-1/settle"),
                           FakeReply::json(409, R"({"success":false,"error":{"code":"REQUIRES_DUAL_APPROVAL"}})"));
             // The approvals show every request the server booked, waiting for a second member.
             f.backend->on("GET", QStringLiteral("/api/v1/corporate/company-demo-1/dual-approval"), [&f](const FakeRequest&) {
                 QByteArrayList rows;
                 const std::vector<Booking> all = f.shown();
                 for (std::size_t i = 0; i < all.size(); ++i)
                     rows << R"({"id":"a)" + QByteArray::number(qulonglong(i)) +
                                 R"(","amountMinor":"150050","status":"PENDING","operationType":"EXTERNAL_SETTLEMENT","createdAt":")" +
                                 all[i].at.toString(Qt::ISODateWithMs).toLatin1() + R"("})";
                 return FakeReply::json(200, R"({"success":true,"data":{"requests":[)" + rows.join(',') + "]}}");
             });
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             // The withdrawal is refused for a second member's approval; the request is the write.
             auto* sheet = new SettleSheet(*f.container, w);
             sheet->resize(460, 1100);
             sheet->show();
             type(sheet, "settleAmount", QStringLiteral("1,500.5"));
             type(sheet, "settleRef", QStringLiteral("EG12345"));
             if (auto* go = enabledButton(sheet, "doSettle")) go->click();
             pressInDialog(sheet, "confirmSettle");
             return sheet;
         },
         [](QWidget* p) { return enabledButton(p, "openDualApproval"); }, {},
         [](QWidget* p) { return visibleNamed<QWidget>(p, "dualOpened") != nullptr; }, false, false,
         R"({"destination":"EG99999"})", moneyOutcomeUnknownText()},
        {"reel promotion", "POST", QStringLiteral("/api/v1/reels/mine/r1/promote"), nullptr, R"({"success":true,"data":{"campaignId":"c1"}})",
         [json](SettledOnce& f) {
             f.backend->on("GET", QStringLiteral("/api/v1/reels/promote/quote"),
                           json(R"({"data":{"viewPricePer1000Minor":2500,"clickPriceMinor":50,"minBudgetMinor":5000}})"));
             f.backend->on("GET", QStringLiteral("/api/v1/reels/places"), json(R"({"data":{"places":[]}})"));
             f.backend->on("GET", QStringLiteral("/api/v1/reels/promotions/mine"), json(R"({"data":{"campaigns":[]}})"));
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             di::ProviderContainer* c = f.container.get();
             ModalOverlay* o = openAppBottomSheet(
                 w, [c](ModalOverlay* overlay) -> QWidget* { return new PromoteSheet(*c, QStringLiteral("r1"), overlay); }, std::nullopt,
                 std::nullopt);
             return sheetIn<PromoteSheet>(o);
         },
         [](QWidget* p) { return enabledButton(p, "promoteStart"); }, {},
         [](QWidget* p) { return snackOf(p) == QStringLiteral("Promotion started. Follow it in «My promotions»."); }, false, true,
         R"({"budgetMinor":5000,"byClick":false})", moneyOutcomeUnknownText()},
        {"Pro", "POST", QStringLiteral("/api/v1/reels/pro/subscribe"), nullptr, R"({"success":true})",
         [json](SettledOnce& f) {
             f.backend->on("GET", QStringLiteral("/api/v1/reels/pro"), json(R"({"data":{"isPro":false,"priceMinor":9900}})"));
             f.backend->on("GET", QStringLiteral("/api/v1/reels/pro/insights"), json(R"({"data":{"days":[],"bestHour":21}})"));
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             auto* sheet = new ZenvarProSheet(*f.container, w);
             return sheet;
         },
         [](QWidget* p) { return enabledButton(p, "zenvarProBuy"); }, {"zenvarProConfirmBuy"},
         [](QWidget* p) { return snackOf(p) == QStringLiteral("You are Pro now. Your badge is showing"); }, false},
        {"send money", "POST", QStringLiteral("/api/v1/wallet/send"), "idempotency_key",
         R"({"success":true,"data":{"serial_code":"TX-1","amount_minor":"20000","fee_minor":"0","net_amount_minor":"20000"}})",
         [](SettledOnce& f) {
             // The movements show every transfer the server booked.
             f.backend->on("GET", QStringLiteral("/api/v1/wallet/transactions"), [&f](const FakeRequest&) {
                 QByteArrayList rows;
                 const std::vector<Booking> all = f.shown();
                 for (std::size_t i = 0; i < all.size(); ++i)
                     rows << R"({"id":"m)" + QByteArray::number(qulonglong(i)) +
                                 R"(","entry_type":"TRANSFER","side":"DEBIT","amount_egp":"200.00","counterparty_phone":"01009998887","created_at":")" +
                                 all[i].at.toString(Qt::ISODate).toLatin1() + R"("})";
                 return FakeReply::json(200, R"({"success":true,"data":{"transactions":[)" + rows.join(',') + "]}}");
             });
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             auto* screen = new SendMoneyScreen(*f.container, QStringLiteral("01009998887"), w);
             screen->resize(460, 1100);
             screen->show();
             type(screen, "sendMoneyAmount", QStringLiteral("200"));
             return screen;
         },
         [](QWidget* p) {
             type(p, "sendMoneyAmount", QStringLiteral("200"));
             return enabledButton(p, "sendMoneySubmit");
         },
         {"sendMoneyConfirmConfirm", "pin"},
         // A receipt, or the words of a transfer made whose reply was never read.
         [](QWidget* p) { return visibleNamed<QWidget>(p, "sendMoneyReceipt") != nullptr || snackOf(p) == QStringLiteral("Transfer completed"); },
         false, true, R"({"note":"the gas bill"})", sendMoneyRefusalText(QStringLiteral("outcome_unknown")), {"pin"}},
        {"deal-wallet send", "POST", QStringLiteral("/api/v1/me/deal-settings/send-to-account"), nullptr,
         R"({"success":true,"data":{"net_minor":44500}})",
         [json](SettledOnce& f) {
             f.backend->on("GET", QStringLiteral("/api/v1/me/deal-settings/send-to-account/quote"),
                           json(R"({"data":{"available":true,"balance_minor":90000,"min_minor":100,"amount_minor":45000,
                                   "fee_minor":500,"net_minor":44500,"account":{"masked_ref":"**12"}}})"));
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             DealWalletSendQuote q;
             q.available = true;
             q.balanceMinor = 90000;
             q.minMinor = 100;
             q.maskedRef = QStringLiteral("**12");
             return new DealWalletSendSheet(*f.container, q, nullptr, w);
         },
         [](QWidget* p) {
             type(p, "dealWalletSendAmount", QStringLiteral("450"));
             return enabledButton(p, "dealWalletSendConfirm");
         },
         {}, [](QWidget* p) { return snackOf(p).startsWith(QStringLiteral("Your money is on its way")); }, false, true, R"({"amount_minor":45000})",
         dealWalletSendTexts_outcomeUnknown()},
        {"cash book entry", "POST", QStringLiteral("/api/v1/ccash/transactions"), nullptr, R"({"success":true,"data":{}})",
         [](SettledOnce& f) {
             f.backend->fallback([](const FakeRequest&) { return kNoData; });
             // The book shows every entry the server booked.
             f.backend->on("GET", QStringLiteral("/api/v1/ccash/book/activity"), [&f](const FakeRequest&) {
                 QByteArrayList rows;
                 for (const Booking& b : f.shown()) {
                     const QJsonObject sent = QJsonDocument::fromJson(b.body).object();
                     rows << R"({"type":")" + sent.value(QStringLiteral("txType")).toString().toLatin1() + R"(","amountMinor":")" +
                                 QByteArray::number(sent.value(QStringLiteral("amountMinor")).toInteger()) + R"(","at":")" +
                                 b.at.toString(Qt::ISODateWithMs).toLatin1() + R"("})";
                 }
                 return FakeReply::json(200, R"({"success":true,"data":{"entries":[)" + rows.join(',') + "]}}");
             });
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             di::ProviderContainer* c = f.container.get();
             ModalOverlay* o = ccash_ui::openSheet(w, [c](ModalOverlay* s) -> QWidget* { return new CcashRecordSheet(*c, s); });
             auto* sheet = sheetIn<CcashRecordSheet>(o);
             type(sheet, "txAmount", QStringLiteral("100"));
             return sheet;
         },
         [](QWidget* p) {
             type(p, "txAmount", QStringLiteral("100"));
             return enabledButton(p, "submitTx");
         },
         {}, [](QWidget* p) { return snackOf(p) == QStringLiteral("Recorded in your book"); }, false, true,
         R"({"txType":"COLLECTION","amountMinor":10000,"channel":"CASH","customerName":"The customer before"})", moneyOutcomeUnknownText()},
        {"cash point bank transfer", "POST", QStringLiteral("/api/v1/ccash/viban-transfer"), "idempotencyKey",
         R"({"success":true,"data":{"requestId":"r1"}})",
         [json](SettledOnce& f) {
             f.backend->fallback([](const FakeRequest&) { return kNoData; });
             f.backend->on("GET", QStringLiteral("/api/v1/ccash/wallets/overview"),
                           json(R"({"success":true,"data":{"wallets":[{"vaultId":"vault-meeza-1","walletType":"MEEZA","availableMinor":845000}]}})"));
             f.backend->on("POST", QStringLiteral("/api/v1/ccash/viban-transfer/quote"),
                           json(R"({"success":true,"data":{"amountMinor":"250000","feeMinor":500,"netMinor":249500}})"));
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             di::ProviderContainer* c = f.container.get();
             ModalOverlay* o = ccash_ui::openSheet(w, [c](ModalOverlay* s) -> QWidget* { return new ccash::TransferSheet(*c, s); });
             return sheetIn<ccash::TransferSheet>(o);
         },
         [](QWidget* p) -> QAbstractButton* {
             // The amount, then its quote, then the transfer.
             auto* sheet = p->window()->findChild<ccash::TransferSheet*>();
             if (QAbstractButton* go = enabledButton(p, "doTransfer")) return go;
             auto* wallet = visibleNamed<QRadioButton>(p, "wallet_vault-meeza-1");
             if (!sheet || !wallet || !wallet->isChecked()) return nullptr;
             type(p, "transferAmount", QStringLiteral("2,500"));
             if (auto* quote = enabledButton(p, "getQuote")) quote->click();
             test_support::spinUntil([&] { return sheet->quote().has_value(); }, 2000);
             return enabledButton(p, "doTransfer");
         },
         {"confirmTransfer"}, [](QWidget* p) { return visibleNamed<QWidget>(p, "transferSent") != nullptr; }, false},
        {"paid-message invoice", "POST", QStringLiteral("/api/v1/merchant/invoices/inv-1/send"), nullptr,
         R"({"success":true,"data":{"deepLink":"https://corvelpay.com/i/inv-1"}})",
         [](SettledOnce& f) {
             f.backend->fallback([](const FakeRequest&) { return kNoData; });
             // The draft reads as sent once the server booked a send; another customer's invoice of
             // the same sum was sent before.
             f.backend->on("GET", QStringLiteral("/api/v1/merchant/invoices"), [&f](const FakeRequest&) {
                 const QByteArray status = f.booked.empty() ? "DRAFT" : "SENT";
                 const QByteArray before = f.earlier ? R"({"id":"inv-0","amountMinor":"15000","status":"SENT","sendChannel":"SMS_CORVEL"},)" : "";
                 return FakeReply::json(200, R"({"success":true,"data":{"invoices":[)" + before + R"({"id":"inv-1","amountMinor":"15000","status":")" +
                                                 status + R"(","sendChannel":"SMS_CORVEL"}]}})");
             });
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             MerchantInvoice invoice;
             invoice.id = QStringLiteral("inv-1");
             ModalOverlay* o = openSendInvoiceSheet(w, *f.container, invoice);
             return sheetIn<CollectSendInvoiceSheet>(o);
         },
         [](QWidget* p) { return enabledButton(p, "channel_SMS_CORVEL"); }, {},
         [](QWidget* p) {
             return snackOf(p) == QStringLiteral("The invoice was sent to your customer by «SMS from Corvel». Invoice link copied") ||
                    snackOf(p) == QStringLiteral("The invoice was sent");
         },
         false, true, R"({"invoice":"inv-0"})", moneyOutcomeUnknownText()},
        {"loyalty redeem", "POST", QStringLiteral("/api/v1/loyalty/redeem"), nullptr, R"({"success":true,"data":{"creditedMinor":"500"}})",
         [](SettledOnce& f) {
             f.backend->on("GET", QStringLiteral("/api/v1/loyalty/account"),
                           FakeReply::json(200, R"({"success":true,"data":{"pointsBalance":5000,"program":{"enabled":true}}})"));
             f.backend->on("GET", QStringLiteral("/api/v1/loyalty/tiers"), FakeReply::json(200, R"({"success":true,"data":[]})"));
             f.backend->on("GET", QStringLiteral("/api/v1/loyalty/referral/code"), FakeReply::json(200, R"({"success":true,"data":{"code":"AB12CD"}})"));
             f.backend->on("GET", QStringLiteral("/api/v1/loyalty/referral/stats"), FakeReply::json(200, R"({"success":true,"data":{}})"));
             // The history shows every redemption the server booked.
             f.backend->on("GET", QStringLiteral("/api/v1/loyalty/transactions"), [&f](const FakeRequest&) {
                 QByteArrayList rows;
                 for (const Booking& b : f.shown())
                     rows << R"({"points":-5000,"type":"REDEMPTION","createdAt":")" + b.at.toString(Qt::ISODateWithMs).toLatin1() + R"("})";
                 return FakeReply::json(200, R"({"success":true,"data":{"transactions":[)" + rows.join(',') + "]}}");
             });
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* { return new LoyaltyScreen(*f.container, w); },
         [](QWidget* p) { return enabledButton(p, "loyaltyRedeem"); }, {"loyaltyRedeemConfirmConfirm"},
         [](QWidget* p) { return snackOf(p).endsWith(QStringLiteral("reached your wallet")); }, false, true, R"({"reward":"the cinema ticket"})",
         moneyOutcomeUnknownText()},
        {"payroll", "POST", QStringLiteral("/api/v1/payroll/batches/batch-9/process"), nullptr, R"({"success":true,"data":{}})",
         [](SettledOnce& f) {
             f.backend->fallback([](const FakeRequest&) { return kNoData; });
             // The batch reads as paying once the server booked its payment.
             f.backend->on("GET", QStringLiteral("/api/v1/payroll/batches"), [&f](const FakeRequest&) {
                 const QByteArray status = f.booked.empty() ? "DRAFT" : "PROCESSING";
                 // Another batch of the same total was paid before.
                 const QByteArray before = f.earlier ? R"({"id":"batch-8","reference":"NOV","total_amount_minor":"900000",
                                                 "employee_count":2,"claimed_count":0,"status":"PROCESSING"},)" : "";
                 return FakeReply::json(200, R"({"success":true,"data":{"batches":[)" + before + R"({"id":"batch-9","reference":"DEC","total_amount_minor":"900000",
                                                 "employee_count":2,"claimed_count":0,"status":")" + status + R"("}]}})");
             });
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* { return new CompanyPayrollScreen(*f.container, w); },
         [](QWidget* p) { return enabledButton(p, "payrollPay_batch-9"); }, {},
         [](QWidget* p) { return snackOf(p) == QStringLiteral("Payroll paid. Each employee now confirms receipt."); }, false, false,
         R"({"batch":"batch-8"})", moneyOutcomeUnknownText()},
        {"creator buy", "POST", QStringLiteral("/api/v1/creator/listings/L1/buy"), "requestKey", R"({"success":true,"data":{}})",
         [](SettledOnce& f) {
             f.backend->fallback([](const FakeRequest&) { return kNoData; });
             // A copy of another clip at the same price was bought before.
             f.backend->on("GET", QStringLiteral("/api/v1/creator/purchases/mine"), [&f](const FakeRequest&) {
                 const QByteArray before = f.earlier ? R"({"id":"p0","listingId":"L0","kind":"COPY","status":"HELD","amountMinor":"5000"})" : "";
                 return FakeReply::json(200, R"({"success":true,"data":{"items":[)" + before + "]}}");
             });
             // The listing shows the copy bought once the server booked the buy.
             f.backend->on("GET", QStringLiteral("/api/v1/creator/listings/L1"), [&f](const FakeRequest&) {
                 const QByteArray mine = f.booked.empty() ? "" : R"(,"myPurchase":{"id":"p1","kind":"COPY","status":"HELD"})";
                 return FakeReply::json(200, R"({"success":true,"data":{"id":"L1","copyPriceMinor":"5000")" + mine + "}}");
             });
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* { return new ClipDetailScreen(*f.container, QStringLiteral("L1"), w); },
         [](QWidget* p) { return enabledButton(p, "clipBuyCopy"); }, {"clipConfirmPay"},
         [](QWidget* p) { return snackOf(p) == QStringLiteral("Bought. The clean video is ready to download."); }, false, false,
         R"({"listing":"L0"})", moneyOutcomeUnknownText()},
        {"deal page (amendment approval)", "POST", QStringLiteral("/api/v1/trades/t1/amend/approve"), nullptr, R"({"success":true,"data":{}})",
         [](SettledOnce& f) {
             f.backend->fallback([](const FakeRequest&) { return kNoData; });
             // The amendment waits until the server booked its approval.
             f.backend->on("GET", QStringLiteral("/api/v1/trades/t1"), [&f](const FakeRequest&) {
                 const QByteArray pending = f.booked.empty() ? "true" : "false";
                 return FakeReply::json(200, R"({"data":{"id":"t1","status":"Active","my_role":"buyer","amount_minor":"15000","currency":"EGP",)"
                                             R"("amendment_pending":)" + pending + "}}");
             });
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* {
             QWidget* page = buildTradeDetailScreen(*f.container, QStringLiteral("t1"), std::nullopt, true);
             page->setParent(w);
             return page;
         },
         [](QWidget* p) -> QAbstractButton* {
             auto* screen = p->findChild<TradeDetailScreen*>();
             if (!screen || screen->state()->busy() || screen->state()->loading()) return nullptr;
             return enabledButton(p, "tradeDetailApproveAmendmentButton");
         },
         {}, [](QWidget* p) { return snackOf(p) == QStringLiteral("The amendment was approved"); }, false, false,
         R"({"deal":"t0"})", moneyOutcomeUnknownText(), {}, false},
        {"domain fee", "POST", QStringLiteral("/api/v1/user-domains/pay"), nullptr, R"({"success":true,"data":{}})",
         [json](SettledOnce& f) {
             f.backend->on("POST", QStringLiteral("/api/v1/user-domains/recheck"), json(R"({"success":true,"data":{"promoted":[]}})"));
             f.backend->on("GET", QStringLiteral("/api/v1/user-domains/price/COMPANY"),
                           json(R"({"success":true,"data":{"quote":{"priceMinor":"12345"}}})"));
         },
         [](SettledOnce& f, QWidget* w) -> QWidget* { return new DomainPaymentSheet(*f.container, QStringLiteral("COMPANY"), [] {}, w); },
         [](QWidget* p) { return enabledButton(p, "domainPayConfirm"); }, {},
         [](QWidget* p) { return snackOf(p) == QStringLiteral("Paid — the domain is open."); }, false},
    };
}

TEST_F(SettledOnce, APressThatWaitedShowsTheFirstPressesEnd) {
    for (const OncePage& page : pages()) {
        if (!page.waitedRow) continue;
        SCOPED_TRACE(page.name);
        // A press from a second page while the first press's answer is still on its way: it is
        // told how that one ended and shows it as its own; pressing it sends nothing new.
        lose = false;
        hold = std::make_shared<FakeReplyGate>();
        serve(page);
        QWidget* first = open(page);
        press(page, first);
        ASSERT_TRUE(test_support::spinUntil([&] { return writes(page) == 1; }, 5000)) << "the first press is sent";
        QWidget* second = open(page);
        press(page, second);
        // Waiting: its action is held while the first one is on its way.
        ASSERT_TRUE(test_support::spinUntil([&] { return page.action(second) == nullptr; }, 5000)) << "the second press waits";
        if (QAbstractButton* again = page.action(second)) again->click();
        hold->open();
        EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(second); }, 8000))
            << "the press that waited shows done; it says: " << snackOf(second).toStdString();
        EXPECT_EQ(writes(page), 1) << "one payment, one request";
        EXPECT_EQ(booked.size(), 1u);
        // What it showed is the end: the action that paid starts no second payment.
        if (QAbstractButton* next = page.action(second); next && QByteArray(page.name) == "reel promotion") {
            next->click();
            QTest::qWait(100);
            EXPECT_EQ(writes(page), 1) << "the sheet that showed the promotion started pays nothing more";
        }
        hold.reset();
        test_support::runTask(intents->clear());
        closeAll();
    }
}

// The server books nothing while the answer is lost, beside a real payment of the same sum to the
// same target two minutes before (another note or customer), with the client's clock an hour
// behind: what the reload reads is no answer, the payment stays unknown, and "Check again" books
// it once under the key it kept.
TEST_F(SettledOnce, ALostAnswerBesideAnEqualEarlierPaymentStaysUnknownUntilCheckAgainBooksIt) {
    intents->setClock([] { return QDateTime::currentDateTimeUtc().addSecs(-3600); });
    // A row that fails stops there; the next row still runs.
    const auto walk = [this](const OncePage& page) {
        hold.reset();
        serve(page);
        earlier = Booking{QStringLiteral("an-earlier-key"), page.earlierBody, QDateTime::currentDateTimeUtc().addSecs(-120)};
        bookWhileLost = false;
        lose = true;
        const int asked = questions;
        QWidget* shown = open(page);
        press(page, shown);
        ASSERT_TRUE(test_support::spinUntil([&] { return says(shown, page.unknownText) && checkAgainButton(shown); }, 10000))
            << "the page says the outcome is unknown and offers to check again; it says: " << snackOf(shown).toStdString();
        EXPECT_FALSE(page.showsDone(shown)) << "an equal earlier payment is no answer for this one";
        EXPECT_TRUE(intents->hasUnknown());
        EXPECT_TRUE(booked.empty());
        ASSERT_FALSE(sentKeys.isEmpty());
        const QString kept = sentKeys[0];
        EXPECT_EQ(sentKeys, QStringList(sentKeys.size(), kept)) << "every attempt of the press carried one key";
        if (QByteArray(page.name) == "send money") {
            auto* hint = visibleNamed<AppText>(shown, "lostAnswerHint");
            EXPECT_TRUE(hint && hint->text().contains(QStringLiteral("is in your movements"))) << "a hint, no more";
        }

        lose = false;
        checkAgainButton(shown)->click();
        follow(page.againSteps, shown);
        EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(shown); }, 8000))
            << "checked again, the payment is done; it says: " << snackOf(shown).toStdString();
        ASSERT_EQ(booked.size(), 1u) << "booked once";
        EXPECT_EQ(booked[0].key, kept) << "under the kept key";
        EXPECT_FALSE(intents->hasUnknown());
        EXPECT_EQ(questions, asked) << "the page that told the lost answer asks nothing";
    };
    for (const OncePage& page : pages()) {
        if (page.earlierBody.isEmpty()) continue;
        SCOPED_TRACE(page.name);
        walk(page);
        lose = false;
        test_support::runTask(intents->clear());
        closeAll();
    }
    bookWhileLost = true;
    intents->setClock(nullptr);
}

// The pages that no reload ever settled: the lost answer stays unknown, and a page opened again
// asks whether a press is the same payment (here: a new one, booked under a new key).
TEST_F(SettledOnce, APageOpenedAfterALostAnswerAsksWhetherItIsTheSamePayment) {
    for (const OncePage& page : pages()) {
        if (!page.earlierBody.isEmpty()) continue;
        SCOPED_TRACE(page.name);
        hold.reset();
        serve(page);
        const int asked = questions;
        lose = true;
        QWidget* shown = open(page);
        press(page, shown);
        ASSERT_TRUE(test_support::spinUntil([&] { return writes(page) >= 1 && (page.action(shown) || page.showsDone(shown)); }, 8000))
            << "the page settles after the lost answer; it says: " << snackOf(shown).toStdString();
        lose = false;
        EXPECT_TRUE(intents->hasUnknown());
        closeAll();
        if (page.repeatable) {
            shown = open(page);
            press(page, shown);
            EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(shown); }, 8000)) << "the new payment is done";
            ASSERT_EQ(booked.size(), 2u) << "the server booked the new payment";
            EXPECT_NE(booked[0].key, booked[1].key);
            EXPECT_EQ(questions - asked, 1);
        }
        test_support::runTask(intents->clear());
        closeAll();
    }
}

TEST_F(SettledOnce, TheSameTransferTypedWithTheOtherPhoneFormIsOneIntent) {
    std::vector<OncePage> all = pages();
    OncePage send = *std::find_if(all.begin(), all.end(), [](const OncePage& p) { return QByteArray(p.name) == "send money"; });
    serve(send);
    bookWhileLost = false;
    lose = true;
    QWidget* shown = open(send);
    press(send, shown);
    ASSERT_TRUE(test_support::spinUntil([&] { return says(shown, send.unknownText); }, 10000));
    const QString kept = sentKeys.value(0);
    closeAll();

    // The page opened again, the number typed in its international form: the same transfer, so
    // the same-payment question comes up, and "the same" sends the kept key.
    lose = false;
    sameAnswer = true;
    const int asked = questions;
    send.open = [](SettledOnce& f, QWidget* w) -> QWidget* {
        auto* screen = new SendMoneyScreen(*f.container, QStringLiteral("+20 100 999 8887"), w);
        screen->resize(460, 1100);
        screen->show();
        type(screen, "sendMoneyAmount", QStringLiteral("200"));
        return screen;
    };
    shown = open(send);
    press(send, shown);
    EXPECT_TRUE(test_support::spinUntil([&] { return send.showsDone(shown); }, 8000));
    EXPECT_EQ(questions - asked, 1);
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].key, kept);
    bookWhileLost = true;
    sameAnswer = false;
}

// Signed in with the lost answers stored, as the program runs.
class SettledOnceSignedIn : public SettledOnce {
protected:
    void SetUp() override {
        signedInUser = QStringLiteral("mock-user-1");
        SettledOnce::SetUp();
    }
};

// A forced sign-out with the same-payment question open over the window: the question goes
// unanswered with the session, a yes cannot be given, the server books nothing more, and the same
// user signed in again is asked again before the kept key goes.
TEST_F(SettledOnceSignedIn, AForcedSignOutWithAQuestionOpenClosesItUnanswered) {
    std::vector<OncePage> all = pages();
    const OncePage send = *std::find_if(all.begin(), all.end(), [](const OncePage& p) { return QByteArray(p.name) == "send money"; });
    serve(send);
    lose = true;  // booked, its answer lost
    QWidget* shown = open(send);
    press(send, shown);
    ASSERT_TRUE(test_support::spinUntil([&] { return says(shown, send.unknownText); }, 10000));
    ASSERT_EQ(booked.size(), 1u);
    lose = false;
    closeAll();

    // The root's window, where the question is asked.
    auto root = std::make_unique<QWidget>();
    root->resize(460, 1100);
    root->show();
    installSamePaymentQuestion(intents, root.get());
    const auto questionYes = [&root] {
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>(QStringLiteral("samePaymentYes")))
            if (b->isVisible()) return b;
        return static_cast<QAbstractButton*>(nullptr);
    };
    shown = open(send);
    press(send, shown);
    ASSERT_TRUE(test_support::spinUntil([&] { return questionYes() != nullptr; }, 5000)) << "the question is open";
    QPointer<QAbstractButton> yes = questionYes();
    const int sent = writes(send);

    // The token refused: the sign-out steps run as for every forced sign-out.
    signedInUser.clear();
    test_support::runTask(container->read(sessionFeatureCacheCleanerProvider)->clearUserScopedCaches());
    QCoreApplication::processEvents();
    EXPECT_TRUE(yes.isNull() || !yes->isVisible()) << "the question is gone";
    for (ModalOverlay* o : root->findChildren<ModalOverlay*>()) EXPECT_TRUE(o->isFinished() || !o->isVisible());
    EXPECT_FALSE(shows(root.get(), samePaymentYesText()));
    if (yes) yes->click();
    QTest::qWait(300);
    EXPECT_EQ(writes(send), sent) << "nothing sent after the session ended";
    EXPECT_EQ(booked.size(), 1u) << "the server books nothing more";
    closeAll();

    // The same user signs in again: the same transfer is asked about before its kept key goes.
    signedInUser = QStringLiteral("mock-user-1");
    test_support::runTask(intents->ready());
    shown = open(send);
    press(send, shown);
    ASSERT_TRUE(test_support::spinUntil([&] { return questionYes() != nullptr; }, 5000)) << "asked again";
    questionYes()->click();
    EXPECT_TRUE(test_support::spinUntil([&] { return send.showsDone(shown); }, 8000)) << "it says: " << snackOf(shown).toStdString();
    EXPECT_EQ(booked.size(), 1u) << "the same payment, booked once";
    closeAll();
}

// "Check again" against the server that keeps keys 24 h, on every page that offers it: past the
// client's window it sends nothing and says the earlier attempt can no longer be checked; a closed
// prompt sends nothing and keeps the offer; a page closed or a sign-out takes the words with it.
// Never two bookings for one payment, never a payment swallowed.
TEST_F(SettledOnce, CheckAgainNeverPaysTwiceNorSwallowsAPayment) {
    const qint64 hour = 3600 * 1000;
    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 wallAhead = 0, bootAhead = 0;
    intents->setClock([&] { return QDateTime::currentDateTimeUtc().addMSecs(wallAhead); },
                      [&] { return sinceStart.elapsed() + 10 * hour + bootAhead; }, [] { return QStringLiteral("boot-1"); });
    enum class Road { hours25, twoDaySleep, promptClosed, pageClosed, signOut };
    const std::pair<Road, const char*> roads[] = {
        {Road::hours25, "25 h later"},
        {Road::twoDaySleep, "after a two-day sleep (the wall clock an hour behind)"},
        {Road::promptClosed, "with the prompt closed"},
        {Road::pageClosed, "with the page closed"},
        {Road::signOut, "after a sign-out"},
    };
    const auto loseOne = [this](const OncePage& page) -> QWidget* {
        serve(page);
        bookWhileLost = false;
        lose = true;
        QWidget* shown = open(page);
        press(page, shown);
        EXPECT_TRUE(test_support::spinUntil([&] { return says(shown, page.unknownText) && checkAgainButton(shown); }, 10000))
            << "the page tells the lost answer inside itself; it says: " << snackOf(shown).toStdString();
        EXPECT_FALSE(snackOf(shown).startsWith(page.unknownText)) << "never in the window's bar";
        lose = false;
        return shown;
    };
    for (const OncePage& page : pages()) {
        if (page.earlierBody.isEmpty()) continue;  // the pages that offer "Check again"
        for (const auto& [road, name] : roads) {
            SCOPED_TRACE(std::string(page.name) + ", " + name);
            // The money-exit prompt: only where the write is a money exit (the transfer's is the PIN sheet).
            if (road == Road::promptClosed && (!page.againSteps.empty() || !moneyExitFor(page.method, page.path, walletMoneyExitRoutes())))
                continue;
            wallAhead = bootAhead = serverAheadMs = 0;
            questions = 0;
            QWidget* shown = loseOne(page);
            ASSERT_NE(shown, nullptr);
            if (HasFatalFailure()) return;
            const QString kept = sentKeys.value(0);
            const int sent = writes(page);
            ASSERT_TRUE(booked.empty()) << "the lost write never arrived";
            switch (road) {
            case Road::hours25:
            case Road::twoDaySleep: {
                if (road == Road::hours25) {
                    wallAhead = bootAhead = serverAheadMs = 25 * hour;
                } else {
                    wallAhead = -hour;
                    bootAhead = serverAheadMs = 48 * hour;
                }
                checkAgainButton(shown)->click();
                EXPECT_TRUE(test_support::spinUntil([&] { return says(shown, lostAnswerUnverifiableText()); }, 5000))
                    << "the earlier attempt can no longer be checked by repeating it";
                QTest::qWait(50);
                EXPECT_EQ(writes(page), sent) << "nothing sent past the window";
                // A later press asks whether to send a new payment; no sends nothing, yes one new.
                sameAnswer = false;
                ASSERT_NE(checkAgainButton(shown), nullptr);
                checkAgainButton(shown)->click();
                EXPECT_TRUE(test_support::spinUntil([&] { return questions == 1; }, 3000));
                QTest::qWait(50);
                EXPECT_EQ(writes(page), sent);
                sameAnswer = true;
                ASSERT_NE(checkAgainButton(shown), nullptr);
                checkAgainButton(shown)->click();
                follow(page.againSteps, shown);
                EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(shown); }, 8000))
                    << "the new payment is done; it says: " << snackOf(shown).toStdString();
                ASSERT_EQ(booked.size(), 1u) << "never swallowed, never twice";
                // Only yes sends anything; the deal page's repeat is the very write it made, its key in it.
                if (QByteArray(page.name) != "deal page (amendment approval)") {
                    EXPECT_NE(booked[0].key, kept) << "a new key, only on yes";
                }
                break;
            }
            case Road::promptClosed: {
                oncePromptClosed = true;
                checkAgainButton(shown)->click();
                QTest::qWait(200);
                oncePromptClosed = false;
                EXPECT_EQ(writes(page), sent) << "a closed prompt sends nothing";
                ASSERT_TRUE(test_support::spinUntil([&] { return checkAgainButton(shown) != nullptr; }, 3000)) << "still offered";
                EXPECT_TRUE(says(shown, page.unknownText));
                checkAgainButton(shown)->click();
                EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(shown); }, 8000));
                ASSERT_EQ(booked.size(), 1u);
                EXPECT_EQ(booked[0].key, kept) << "under the kept key";
                break;
            }
            case Road::pageClosed: {
                closeAll();
                sameAnswer = true;
                shown = open(page);
                EXPECT_FALSE(says(shown, lostAnswerUnverifiableText()));
                press(page, shown);
                EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(shown); }, 8000));
                EXPECT_LE(questions, 1) << "at most: the same payment?";
                ASSERT_EQ(booked.size(), 1u);
                EXPECT_EQ(booked[0].key, kept);
                break;
            }
            case Road::signOut: {
                AppSnackHost::dismissEverywhere();
                test_support::runTask(intents->clear());
                QCoreApplication::processEvents();
                EXPECT_EQ(checkAgainButton(shown), nullptr) << "the words go with the session";
                EXPECT_FALSE(says(shown, page.unknownText));
                EXPECT_TRUE(snackOf(shown).isEmpty());
                EXPECT_EQ(writes(page), sent);
                break;
            }
            }
            sameAnswer = false;
            bookWhileLost = true;
            test_support::runTask(intents->clear());
            closeAll();
        }
    }
    intents->setClock(nullptr);
}

}  // namespace

namespace {

// The deal page's release: lost after the server booked it, "Check again" with the prompt closed
// 20 h later, and again 30 h after the loss. The window runs from the key's first send: the
// closed prompt sent nothing and starts nothing, so the last press sends nothing either.
TEST_F(SettledOnce, TheDealPagesClosedPromptThenTimeNeverBooksTheReleaseTwice) {
    const qint64 hour = 3600 * 1000;
    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 ahead = 0;
    intents->setClock([&] { return QDateTime::currentDateTimeUtc().addMSecs(ahead); }, [&] { return sinceStart.elapsed() + 10 * hour + ahead; },
                      [] { return QStringLiteral("boot-1"); });
    const OncePage release{
        "deal page (release)", "POST", QStringLiteral("/api/v1/trades/t1/confirm"), "idempotency_key", R"({"success":true,"data":{}})",
        [](SettledOnce& f) {
            f.backend->fallback([](const FakeRequest&) { return kNoData; });
            f.backend->on("GET", QStringLiteral("/api/v1/trades/t1"), [](const FakeRequest&) {
                return FakeReply::json(200, R"({"data":{"id":"t1","status":"InDelivery","my_role":"buyer","amount_minor":"15000",)"
                                            R"("currency":"EGP","inspection_started_at":"2026-03-01T09:00:00Z",)"
                                            R"("inspectionStartedAt":"2026-03-01T09:00:00Z"}})");
            });
        },
        [](SettledOnce& f, QWidget* w) -> QWidget* {
            QWidget* page = buildTradeDetailScreen(*f.container, QStringLiteral("t1"), std::nullopt, true);
            page->setParent(w);
            return page;
        },
        [](QWidget* p) -> QAbstractButton* {
            auto* screen = p->findChild<TradeDetailScreen*>();
            if (!screen || screen->state()->busy() || screen->state()->loading()) return nullptr;
            return enabledButton(p, "tradeDetailPrimaryActionButton");
        },
        {"appConfirmConfirm"}, [](QWidget*) { return false; }, false};
    serve(release);
    lose = true;  // booked, the answer lost
    QWidget* shown = open(release);
    press(release, shown);
    ASSERT_TRUE(test_support::spinUntil([&] { return checkAgainButton(shown) != nullptr; }, 10000)) << snackOf(shown).toStdString();
    lose = false;
    ASSERT_EQ(booked.size(), 1u);
    const int sent = writes(release);

    ahead = serverAheadMs = 20 * hour;
    oncePromptClosed = true;
    checkAgainButton(shown)->click();
    QTest::qWait(200);
    oncePromptClosed = false;
    EXPECT_EQ(writes(release), sent) << "the closed prompt sends nothing";
    ASSERT_TRUE(test_support::spinUntil([&] { return checkAgainButton(shown) != nullptr; }, 3000)) << "still offered";

    ahead = serverAheadMs = 30 * hour;
    checkAgainButton(shown)->click();
    EXPECT_TRUE(test_support::spinUntil([&] { return says(shown, lostAnswerUnverifiableText()); }, 5000))
        << "the attempt can no longer be checked; it says: " << snackOf(shown).toStdString();
    QTest::qWait(100);
    EXPECT_EQ(writes(release), sent) << "nothing sent past the window of the first send";
    EXPECT_EQ(booked.size(), 1u) << "booked once";
    EXPECT_FALSE(says(shown, QStringLiteral("Product accepted")));
    intents->setClock(nullptr);
}

// The send page: past the window, "Send a new payment", then the PIN sheet closed. The earlier
// attempt stays as it was: told, stored, and asked about again at the next press.
TEST_F(SettledOnce, ANewPaymentYesThenAClosedPinLeavesTheEarlierAttempt) {
    const qint64 hour = 3600 * 1000;
    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 ahead = 0;
    intents->setClock([&] { return QDateTime::currentDateTimeUtc().addMSecs(ahead); }, [&] { return sinceStart.elapsed() + 10 * hour + ahead; },
                      [] { return QStringLiteral("boot-1"); });
    std::optional<OncePage> found;
    for (const OncePage& p : pages())
        if (QByteArray(p.name) == "send money") found = p;
    ASSERT_TRUE(found);
    const OncePage& page = *found;
    serve(page);
    lose = true;  // booked, the answer lost
    QWidget* shown = open(page);
    press(page, shown);
    ASSERT_TRUE(test_support::spinUntil([&] { return checkAgainButton(shown) != nullptr; }, 10000));
    lose = false;
    const QString kept = sentKeys.value(0);
    const int sent = writes(page);

    ahead = serverAheadMs = 25 * hour;
    checkAgainButton(shown)->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return says(shown, lostAnswerUnverifiableText()); }, 5000));
    sameAnswer = true;  // "Send a new payment"
    ASSERT_TRUE(test_support::spinUntil([&] { return checkAgainButton(shown) != nullptr; }, 3000));
    checkAgainButton(shown)->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return questions == 1; }, 3000));
    QLineEdit* pin = nullptr;
    ASSERT_TRUE(test_support::spinUntil([&] { return (pin = visibleNamed<QLineEdit>(shown, "walletPinField")) != nullptr; }, 3000));
    QTest::keyClick(pin, Qt::Key_Escape);  // the PIN sheet closed
    QTest::qWait(200);
    EXPECT_EQ(writes(page), sent) << "nothing left";
    EXPECT_EQ(intents->keptKey({QStringLiteral("send"), moneyIntentPhone(u"01009998887"), moneyIntentAmount(u"200"), {}}).isEmpty(), false);
    EXPECT_TRUE(intents->hasUnknown()) << "the earlier attempt is still unknown";
    EXPECT_TRUE(says(shown, lostAnswerUnverifiableText())) << "the page still tells it";

    // The next press of the same payment asks again; no sends nothing.
    sameAnswer = false;
    const int asked = questions;
    closeAll();
    shown = open(page);
    QAbstractButton* go = page.action(shown);
    ASSERT_NE(go, nullptr);
    go->click();
    follow(page.steps, shown);
    EXPECT_TRUE(test_support::spinUntil([&] { return questions == asked + 1; }, 3000)) << "asked about again";
    QTest::qWait(100);
    EXPECT_EQ(writes(page), sent);
    EXPECT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].key, kept);
    intents->setClock(nullptr);
}

// A promotion on its way when its sheet closes and the user signs out; its answer is lost after
// the server booked it. The same user signs in again, presses the same promotion, and is asked.
TEST_F(SettledOnceSignedIn, ASheetClosedMidFlightThenASignOutKeepsTheLostAnswerForItsUser) {
    std::optional<OncePage> found;
    for (const OncePage& p : pages())
        if (QByteArray(p.name) == "reel promotion") found = p;
    ASSERT_TRUE(found);
    const OncePage& page = *found;
    serve(page);
    auto gate = std::make_shared<FakeReplyGate>();
    backend->on(page.method, page.path, [this, &page, gate](const FakeRequest& r) {
        const QString key = keyOf(page, r);
        sentKeys << key;
        if (std::none_of(booked.begin(), booked.end(), [&](const Booking& b) { return b.key == key; }))
            booked.push_back({key, r.body, QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()});
        // The first answer is held, then lost; a key seen before gets its answer.
        if (sentKeys.size() == 1) return FakeReply::drop().heldBy(gate);
        return FakeReply::json(200, page.goodReply);
    });
    test_support::runTask(intents->ready());
    QWidget* shown = open(page);
    press(page, shown);
    ASSERT_TRUE(test_support::spinUntil([&] { return sentKeys.size() == 1; }, 5000));
    const QString kept = sentKeys[0];
    closeAll();  // the sheet closed mid-flight
    test_support::runTask(intents->clear());
    signedInUser.clear();  // signed out
    gate->open();
    ASSERT_TRUE(test_support::spinUntil([&] { return store->value(MoneyIntents::storeKeyOf(QStringLiteral("mock-user-1"))).value_or(QString()).contains(kept); }, 8000))
        << "the lost answer is stored for its user";

    signedInUser = QStringLiteral("mock-user-1");
    test_support::runTask(intents->ready());
    sameAnswer = true;  // "Yes, the same one"
    shown = open(page);
    press(page, shown);
    EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(shown); }, 8000)) << snackOf(shown).toStdString();
    EXPECT_EQ(questions, 1) << "asked whether it is the same payment";
    EXPECT_EQ(sentKeys, QStringList({kept, kept})) << "the kept key, once more";
    EXPECT_EQ(booked.size(), 1u) << "one promotion booked";
}

}  // namespace
