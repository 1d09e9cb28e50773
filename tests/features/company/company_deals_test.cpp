/*
 * Drives the company deals screen, the new-deal sheet and the treasury top-up sheet through real
 * widgets, and compares what they show and send with scripted answers. Most tests put a
 * ScriptedSetupRepository into a DealsRig, which overrides the providers, opens a window in
 * English and finds controls by object name. The repository records a call before it waits or
 * fails, so a test can count requests while an answer is still held back. The payment test swaps
 * in the HTTP repository against a fake backend, because idempotency keys exist only in its
 * request headers. Answers arrive through the event loop, so results are awaited with spinUntil.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/network/dio_client.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/show_more_list.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/presentation/company_deals_screen.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/company/presentation/company_topup_sheet.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// By default a deal of 500000 minor units with a named seller and no share token. A test passes
// only what decides the card's buttons: status, approval, whether a seller exists, and the token.
CompanyDeal dealOf(const char* id, const char* status, std::optional<QString> approval = std::nullopt, bool seller = true,
                   std::optional<QString> token = std::nullopt) {
    CompanyDeal d;
    d.id = QString::fromLatin1(id);
    d.title = QStringLiteral("Deal ") + d.id;
    d.amountMinor = QStringLiteral("500000");
    d.status = QString::fromLatin1(status);
    d.approvalStatus = std::move(approval);
    d.hasSeller = seller;
    // Without a seller the name stays unset, so the deal never carries a name that contradicts
    // hasSeller.
    if (seller) d.sellerName = QStringLiteral("Delta Mills");
    d.shareToken = std::move(token);
    return d;
}

// Deals, drafts and top-ups as a test scripts them.
class ScriptedSetupRepository : public SampleCompanySetupRepository {
public:
    // Counts the read before it can fail, so failed reads show in dealReads too. The deals are
    // copied into the answer: a test that edits `deals` afterwards must invalidate the provider
    // before the screen can see the change.
    QCoro::Task<CompanyDeals> fetchDeals(QString) override {
        ++dealReads;
        // The body is a coroutine, so the exception is stored in the task and reaches the caller
        // when it awaits, as a failed request would.
        if (failReads) throw CompanyException(QStringLiteral("unavailable"));
        CompanyDeals d;
        d.deals = deals;
        d.heldInDealsMinor = QStringLiteral("250000");
        co_return d;
    }
    // The draft is stored before the wait, so drafts.size() counts sends even while the answer is
    // held. `refuse` is looked at only after the wait, so the refusal also comes late and the
    // sheet's busy state can be observed in between.
    QCoro::Task<QString> createDeal(QString, CompanyDealDraft draft) override {
        drafts.push_back(draft);
        while (hold) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (!refuse.isEmpty()) throw CompanyException(refuse);
        co_return QStringLiteral("new-1");
    }
    // The order id comes from the number of top-ups so far, counted after this one is stored: the
    // first call gives "order-1", the second "order-2". A refused call is still recorded, and it
    // carries MoneyOutcome::refused, which marks the money as certainly not moved.
    QCoro::Task<CompanyTopup> createTopup(QString, qint64 amountMinor, QString key) override {
        topupKeys.push_back(key);
        topups.push_back(amountMinor);
        if (!refuse.isEmpty()) throw CompanyException(refuse, MoneyOutcome::refused);
        co_return CompanyTopup{checkoutUrl, QStringLiteral("order-%1").arg(topups.size())};
    }
    // Each check waits while `hold` is set, then says credited from the `creditedAt`-th check on.
    QCoro::Task<bool> topupCredited(QString, QString orderId) override {
        // The number is fixed when the check is asked, not when it is answered. Checks that
        // overlap under `hold` therefore keep their own places, whatever order they finish in.
        const int n = ++checksAsked;
        orders.push_back(orderId);
        while (hold) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        ++checksAnswered;
        // With creditedAt at 0 no check ever says credited. With 201, check 200 answers false and
        // checks 201, 202 and 203 answer true.
        co_return creditedAt > 0 && n >= creditedAt;
    }
    std::vector<CompanyDeal> deals;
    std::vector<CompanyDealDraft> drafts;
    std::vector<qint64> topups;
    QStringList topupKeys;
    QStringList orders;
    QString refuse;
    QString checkoutUrl = QStringLiteral("https://pay.example.com/checkout/1");
    bool hold = false;
    int creditedAt = 0;
    // Asked and answered are counted apart; their difference is the number of checks still in
    // flight. Both run on across several waits of one sheet and are never reset here.
    int checksAsked = 0;
    int checksAnswered = 0;
    int dealReads = 0;
    bool failReads = false;
};

// Members are built in declaration order and destroyed in reverse, and this order matters. The
// opener needs `dir`, and the container's overrides need the opener and the clipboard. The window
// comes last so that it goes first, taking its screens and sheets with it while the container they
// use is still alive.
struct DealsRig {
    explicit DealsRig(std::shared_ptr<CompanySetupRepository> setup, bool member = true)
        : container(std::vector<di::Override>{
              companyRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyRepository>(std::make_shared<SampleCompanyRepository>(member))),
              companySetupRepositoryProvider.overrideWithValue(std::move(setup)),
              platform::systemOpenerProvider.overrideWithValue(std::shared_ptr<platform::SystemOpener>(opener)),
              platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard)),
          }) {
        // The expected texts are English, and the language is a global setting. The destructor
        // puts Arabic back, so a rig does not leave English behind for the next test.
        RuntimeLocalizations::use(QStringLiteral("en"));
        window.resize(420, 900);
        // isVisible() is true only when every ancestor is shown, so the window has to be on show
        // before visible() can find anything in it.
        window.show();
    }
    ~DealsRig() { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // The window is the parent and deletes the screen. The caller gets a plain pointer that is
    // good for as long as the rig lives.
    CompanyDealsScreen* screen() {
        auto* s = new CompanyDealsScreen(container, &window);
        s->resize(420, 900);
        s->show();
        return s;
    }
    template <class W>
    W* visible(const QString& name) {
        // Several widgets may carry the same name, some of them hidden, so the first visible one
        // is taken instead of the first match. Null means that none shows at this moment; the
        // method doesn't wait, so callers wrap it in spinUntil when the control is still to come.
        for (W* w : window.findChildren<W*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // Waits until the snack bar now showing carries exactly this text, and gives false if the time
    // runs out first. No bar at all counts as not yet.
    bool says(const QString& text) {
        return spinUntil([&] {
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            return bar && bar->message() == text;
        }, 3000);
    }
    QTemporaryDir dir;
    std::shared_ptr<platform::fakes::FakeSystemOpener> opener =
        std::make_shared<platform::fakes::FakeSystemOpener>(std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/p")));
    std::shared_ptr<platform::fakes::FakeClipboard> clipboard = std::make_shared<platform::fakes::FakeClipboard>();
    di::ProviderContainer container;
    QWidget window;
};

}  // namespace

TEST(CompanyDeals, CardsOfferWhatEachDealAllows) {
    auto repo = std::make_shared<ScriptedSetupRepository>();
    // The approval decides between "sign" and "pay", which share a status: PENDING blocks paying
    // and APPROVED allows it. The three PendingAcceptance deals show that a link is offered only
    // when there is a token and no seller yet: "named" has both, "tokenless" has neither.
    repo->deals = {dealOf("sign", "AwaitingFunding", QString("PENDING")), dealOf("pay", "AwaitingFunding", QString("APPROVED")),
                   dealOf("late", "DeliveryOverdue"), dealOf("link", "PendingAcceptance", std::nullopt, false, QString("tok/1")),
                   dealOf("named", "PendingAcceptance", std::nullopt, true, QString("tok2")),
                   dealOf("tokenless", "PendingAcceptance", std::nullopt, false)};
    // Three more make nine deals, enough to go past the first six cards. The temporary byte array
    // lives until the end of the statement, and dealOf copies its text.
    for (int i = 0; i < 3; ++i) repo->deals.push_back(dealOf(QStringLiteral("more%1").arg(i).toLatin1().constData(), "Completed"));
    DealsRig rig(repo);
    CompanyDealsScreen* screen = rig.screen();
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("companyDeal_sign"); }));
    EXPECT_TRUE(rig.visible<QWidget>("companyDealsPanel"));
    EXPECT_TRUE(rig.visible<QPushButton>("companyTopup"));
    EXPECT_TRUE(rig.visible<QPushButton>("companyDealNew"));

    struct Case {
        const char* id;
        bool pay, confirm, link;
    };
    for (const Case& k : {Case{"sign", false, false, false}, Case{"pay", true, false, false}, Case{"late", false, true, false},
                          Case{"link", false, false, true}, Case{"named", false, false, false}, Case{"tokenless", false, false, false}}) {
        const QString id = QString::fromLatin1(k.id);
        EXPECT_TRUE(rig.visible<QWidget>("companyDeal_" + id)) << k.id;
        // Presence and absence are both compared, so a button that appears on the wrong card fails
        // the test just as a missing one does.
        EXPECT_EQ(rig.visible<QPushButton>("companyDealPay_" + id) != nullptr, k.pay) << k.id;
        EXPECT_EQ(rig.visible<QPushButton>("companyDealConfirm_" + id) != nullptr, k.confirm) << k.id;
        EXPECT_EQ(rig.visible<QPushButton>("companyDealLink_" + id) != nullptr, k.link) << k.id;
        EXPECT_TRUE(rig.visible<QPushButton>("companyDealOpen_" + id)) << k.id;
    }
    // Six cards first, then the rest on "Show more".
    EXPECT_FALSE(rig.visible<QWidget>("companyDeal_more0"));
    EXPECT_EQ(screen->cards()->visibleItemCount(), 6);
    screen->cards()->showMore();
    EXPECT_EQ(screen->cards()->visibleItemCount(), 9);

    rig.visible<QPushButton>("companyDealLink_link")->click();
    // The token is "tok/1". Its slash must leave as %2F, or it would split the token into two path
    // segments.
    EXPECT_EQ(rig.clipboard->text(), "https://corvelpay.com/deal/tok%2F1");
    EXPECT_TRUE(rig.says("Link copied"));

    // A second signature given: the same deal is payable again, and what was revealed stays.
    repo->deals[0].approvalStatus = QStringLiteral("APPROVED");
    // The card still shows the earlier copy of the deal until the provider reads again. The count
    // of 9 afterwards proves that the refresh did not fold the list back to six.
    rig.container.invalidate(companyDealsProvider);
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("companyDealPay_sign"); }));
    EXPECT_EQ(screen->cards()->visibleItemCount(), 9);
}

// Three rigs share one repository, and each of the first two sits in its own block so that its
// window and container are gone before the next begins. They cover an empty list, a failed read
// that recovers, and a user who belongs to no company.
TEST(CompanyDeals, WithoutDealsOrWithoutACompany) {
    auto repo = std::make_shared<ScriptedSetupRepository>();
    {
        DealsRig rig(repo);
        rig.screen();
        ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("companyDealsEmpty"); }));
        EXPECT_TRUE(rig.visible<QWidget>("companyDealsPanel"));
    }
    {
        repo->failReads = true;
        DealsRig rig(repo);
        rig.screen();
        ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("companyDealsError"); }));
        repo->failReads = false;
        rig.container.invalidate(companyDealsProvider);  // what its retry does
        ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("companyDealsEmpty"); }));
    }
    DealsRig rig(repo, false);
    // The earlier rigs have already counted reads on this repository, so the counter starts again
    // before the screen is opened. Otherwise the check for zero requests could not hold.
    repo->dealReads = 0;
    rig.screen();
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QWidget>("companyDealsNoCompany"); }));
    EXPECT_FALSE(rig.visible<QWidget>("companyDealsPanel"));
    EXPECT_FALSE(rig.visible<QPushButton>("companyDealNew"));
    EXPECT_EQ(repo->dealReads, 0);  // no membership, no request
}

// Paying and confirming through the real repository: one key per intent, kept after a lost
// answer; a press while one runs sends nothing; every outcome frees the button.
TEST(CompanyDeals, PayAndConfirmAreKeyedMoneyWrites) {
    auto backend = test_support::startFakeBackend();
    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    auto api = std::make_shared<ApiCompanySetupRepository>(buildPlainClient(o), buildPlainClient(HttpOptions{}), test_support::loopbackTransfers());
    const QString base = QStringLiteral("/api/v1/corporate/company-demo-1/deals");
    // d1 awaits funding and so offers payment; d2 is in delivery and offers confirmation. Both
    // come from the same list request, as they would in the app.
    backend->on("GET", base,
                FakeReply::json(200, R"({"data":{"deals":[{"id":"d1","title":"Cotton","amount_minor":"500000","status":"AwaitingFunding","has_seller":true},
                                         {"id":"d2","title":"Chairs","amount_minor":"90000","status":"InDelivery","has_seller":true}]}})"));
    DealsRig rig(api);
    CompanyDealsScreen* screen = rig.screen();
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("companyDealPay_d1"); }));
    // Searches the log from the end, so it gives the key of the latest request to that path. A
    // request without the header and a path never requested both give an empty string, which is
    // why the tests also check that a key is not empty.
    const auto keyOf = [&](const QString& path) {
        for (qsizetype i = backend->log().size() - 1; i >= 0; --i)
            if (backend->log()[i].path == path) return QString::fromLatin1(backend->log()[i].header("Idempotency-Key").value_or(""));
        return QString();
    };
    const QString fund = base + "/d1/fund";

    // The delay keeps the payment running long enough for the busy state to be seen and a second
    // press to be tried. A 503 doesn't tell whether the money moved, so the message is the one for
    // an unknown outcome.
    backend->queue("POST", fund, FakeReply::json(503, R"({"error":{"code":"unavailable"}})").after(200));
    rig.visible<QPushButton>("companyDealPay_d1")->click();
    ASSERT_TRUE(spinUntil([&] { return screen->busy("d1", CompanyDealAction::pay); }));
    EXPECT_FALSE(rig.visible<QPushButton>("companyDealPay_d1")->isEnabled());
    // Calls the action directly, because the disabled button would swallow a click before the
    // screen's own guard was reached. The guard goes by deal and action, so a separately built
    // deal with the id d1 must be held back as well.
    screen->act(dealOf("d1", "AwaitingFunding"), CompanyDealAction::pay);
    EXPECT_TRUE(rig.says(moneyOutcomeUnknownText()));
    ASSERT_TRUE(spinUntil([&] { return !screen->busy("d1", CompanyDealAction::pay); }));
    EXPECT_EQ(backend->count("POST", fund), 1);  // the press while busy sent nothing
    const QString lost = keyOf(fund);
    EXPECT_FALSE(lost.isEmpty());

    backend->queue("POST", fund, FakeReply::json(200, R"({"data":{"status":"FUNDED"}})"));
    // The button is looked up again each time and must be enabled: cards can be rebuilt after an
    // outcome, and a pointer kept from before could then be dangling.
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("companyDealPay_d1") && rig.visible<QPushButton>("companyDealPay_d1")->isEnabled(); }));
    rig.visible<QPushButton>("companyDealPay_d1")->click();
    EXPECT_TRUE(rig.says("The deal was paid from the treasury; the money is held until you receive"));
    EXPECT_EQ(keyOf(fund), lost);  // the retry of a lost answer is the same payment

    // Three intents follow one another. The 503 leaves its key in place, the retry answered FUNDED
    // uses it up, and this next payment must carry a new one, or the server could take it for a
    // repeat of the settled payment.
    backend->queue("POST", fund, FakeReply::json(200, R"({"data":{"status":"PENDING_APPROVAL"}})"));
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("companyDealPay_d1") && rig.visible<QPushButton>("companyDealPay_d1")->isEnabled(); }));
    rig.visible<QPushButton>("companyDealPay_d1")->click();
    EXPECT_TRUE(rig.says("The amount needs a second signature. We sent the request to your colleagues."));
    EXPECT_NE(keyOf(fund), lost);  // a settled payment's key is not reused

    // A 409 with a known code is a definite refusal, so it gets its own words and not the
    // unknown-outcome text, and the button is freed again.
    backend->queue("POST", fund, FakeReply::json(409, R"({"error":{"code":"INSUFFICIENT_CORPORATE_BALANCE"}})"));
    ASSERT_TRUE(spinUntil([&] { return rig.visible<QPushButton>("companyDealPay_d1") && rig.visible<QPushButton>("companyDealPay_d1")->isEnabled(); }));
    rig.visible<QPushButton>("companyDealPay_d1")->click();
    EXPECT_TRUE(rig.says("The company treasury is not enough for this deal"));
    ASSERT_TRUE(spinUntil([&] { return !screen->busy("d1", CompanyDealAction::pay); }));

    backend->on("POST", base + "/d2/confirm", FakeReply::json(200, R"({"data":{}})"));
    rig.visible<QPushButton>("companyDealConfirm_d2")->click();
    EXPECT_TRUE(rig.says("Receipt confirmed; the supplier was paid"));
    EXPECT_FALSE(keyOf(base + "/d2/confirm").isEmpty());
}

// Runs each typed form through a fresh sheet and compares the one draft it sends, or checks that
// nothing was sent when `minor` is empty.
TEST(CompanyNewDeal, TheFormBecomesTheDraft) {
    struct Case {
        const char* supplier;
        const char* title;
        const char* amount;
        std::optional<qint64> minor;  // none: nothing is sent
        std::optional<QString> phone, account;
        const char* said = nullptr;
    };
    // Spaces are dropped from the supplier; a value of digits, or one starting with "+", goes out
    // as a phone, and "CP-77 12" as the account "CP-7712". An empty supplier is allowed and fills
    // neither field. Amounts become minor units, with a half rounded up: "1,250.005" is 125000.5
    // and becomes 125001. "50" is the exact minimum and passes, while "49.99" doesn't. "5O" ends
    // in a letter, not a zero. The last two rows send nothing, and no message is checked for them.
    const std::vector<Case> cases{
        {"010 1234 5678", "Cotton", "1,250.005", 125001, QString("01012345678"), std::nullopt},
        {" 1012345678 ", "Cotton", "50", 5000, QString("1012345678"), std::nullopt},
        {"+20 anything", "Cotton", "50", 5000, QString("+20anything"), std::nullopt},
        {"CP-77 12", "Cotton", "60", 6000, std::nullopt, QString("CP-7712")},
        {"", "Cotton", "60", 6000, std::nullopt, std::nullopt},
        {"", "Cotton", "49.99", std::nullopt, std::nullopt, std::nullopt, "The minimum deal is 50 EGP"},
        {"", "Cotton", "5O", std::nullopt, std::nullopt, std::nullopt, "Enter the amount in numbers, such as 250 or 250.50"},
        {"", "Cotton", "1e3", std::nullopt, std::nullopt, std::nullopt, "Enter the amount in numbers, such as 250 or 250.50"},
        {"", "Cotton", "  ", std::nullopt, std::nullopt, std::nullopt},
        {"", " C ", "500", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& k : cases) {
        auto repo = std::make_shared<ScriptedSetupRepository>();
        // A rig per case gives an empty draft list and a window without the previous case's
        // message, so one row can't satisfy the next.
        DealsRig rig(repo);
        auto* sheet = new CompanyNewDealSheet(rig.container, "company-demo-1", &rig.window);
        sheet->show();
        int created = 0;
        QObject::connect(sheet, &CompanyNewDealSheet::created, [&] { ++created; });
        sheet->findChild<QLineEdit*>("companyDealSupplier")->setText(k.supplier);
        sheet->findChild<QLineEdit*>("companyDealTitle")->setText(k.title);
        sheet->findChild<QLineEdit*>("companyDealAmount")->setText(k.amount);
        sheet->findChild<QPlainTextEdit*>("companyDealDetails")->setPlainText("  two lines\nof details ");
        sheet->chooseDelivery("SERVICE");
        sheet->findChild<QPushButton*>("companyDealCreate")->click();
        if (!k.minor) {
            // Gives any queued work a chance to run first, so that an empty list means the form
            // was stopped and not merely that sending had not begun.
            QCoreApplication::processEvents();
            EXPECT_TRUE(repo->drafts.empty()) << k.amount;
            if (k.said) {
                EXPECT_TRUE(rig.says(k.said));
            }
            continue;
        }
        ASSERT_TRUE(spinUntil([&] { return created == 1; })) << k.supplier;
        ASSERT_EQ(repo->drafts.size(), 1u);
        const CompanyDealDraft& d = repo->drafts[0];
        EXPECT_EQ(d.amountMinor, *k.minor) << k.amount;
        EXPECT_EQ(d.sellerPhone, k.phone) << k.supplier;
        EXPECT_EQ(d.sellerAccount, k.account) << k.supplier;
        EXPECT_EQ(d.title, QString(k.title).trimmed());
        EXPECT_EQ(d.deliveryType, "SERVICE");
        // Only the outer spaces are trimmed; the line break inside the description has to survive.
        EXPECT_EQ(d.description, "two lines\nof details");
        EXPECT_TRUE(rig.says("The deal is open. It is paid once the supplier accepts."));
    }
}

TEST(CompanyNewDeal, ARefusalKeepsTheSheetAndItsFields) {
    auto repo = std::make_shared<ScriptedSetupRepository>();
    repo->refuse = "USER_NOT_FOUND";
    DealsRig rig(repo);
    auto* sheet = new CompanyNewDealSheet(rig.container, "company-demo-1", &rig.window);
    sheet->show();
    int created = 0;
    QObject::connect(sheet, &CompanyNewDealSheet::created, [&] { ++created; });
    sheet->findChild<QLineEdit*>("companyDealSupplier")->setText("01012345678");
    sheet->findChild<QLineEdit*>("companyDealTitle")->setText("Cotton");
    sheet->findChild<QLineEdit*>("companyDealAmount")->setText("900");
    // Set before create(), so the request is recorded and then held. The sheet can be examined as
    // busy without racing the answer.
    repo->hold = true;
    sheet->create();
    EXPECT_TRUE(sheet->busy());
    EXPECT_FALSE(sheet->findChild<QPushButton*>("companyDealCreate")->isEnabled());
    sheet->create();  // disabled while busy: nothing more is sent
    repo->hold = false;
    EXPECT_TRUE(rig.says("No supplier found with this number"));
    // Nothing more is awaited here: once the refusal is on show, the sheet must already be usable
    // again. `created` stays 0, and the typed title is still there for another try.
    EXPECT_FALSE(sheet->busy());
    EXPECT_TRUE(sheet->findChild<QPushButton*>("companyDealCreate")->isEnabled());
    EXPECT_EQ(created, 0);
    EXPECT_EQ(repo->drafts.size(), 1u);
    EXPECT_EQ(sheet->findChild<QLineEdit*>("companyDealTitle")->text(), "Cotton");
}

// The table holds functions, not texts, because each text is looked up in the language in force
// when it is called. Every row is called once in English and once in Arabic.
TEST(CompanyTexts, BoundsInTheirOwnWords) {
    struct Case {
        QString (*text)();
        const char* en;
        const char* ar;
    };
    const Case cases[] = {
        {companyDealBelowMinimumText, "The minimum deal is 50 EGP", "أقلّ قيمة للصفقة 50 جنيه"},
        {companyTopupBelowMinimumText, "The minimum top-up is 1 EGP", "أقلّ مبلغ للشحن جنيه واحد"},
        {companyTopupAboveMaximumText, "The most you can top up at once is 100,000 EGP", "أكبر مبلغ للشحن في المرّة الواحدة ١٠٠٬٠٠٠ جنيه"},
    };
    for (const Case& c : cases) {
        RuntimeLocalizations::use(QStringLiteral("en"));
        EXPECT_EQ(c.text(), QString::fromUtf8(c.en));
        RuntimeLocalizations::use(QStringLiteral("ar"));
        EXPECT_EQ(c.text(), QString::fromUtf8(c.ar));
    }
    // The server's code for a deal that is too small must lead to the same words as the form's own
    // check. Both sides are read in Arabic here, the language the loop ends with.
    EXPECT_EQ(companySetupErrorText(QStringLiteral("TRADE_AMOUNT_BELOW_MINIMUM")), companyDealBelowMinimumText());
}

TEST(CompanyTopup, AmountsAreReadExactly) {
    // This reader is stricter than the deal form: a third decimal is refused, not rounded, so
    // "1.005" gives nothing. "12.5" is 1250. Arabic digits and separators read like Latin ones,
    // and grouping marks are dropped even at the front. Range isn't judged here: 0.99 and
    // 100000.01 are readable, and the sheet turns them down later. Ten whole digits, signs and
    // exponents are not read at all.
    const std::vector<std::pair<QString, std::optional<qint64>>> cases{
        {"1", 100},          {"0.99", 99},          {" 100000 ", 10000000},      {"100,000.00", 10000000},
        {"100000.01", 10000001}, {"٬١٠٠٫٥", 10050}, {"١٠٠٫٥", 10050},          {"١٬٠٠٠", 100000},
        {"12.5", 1250},      {"abc", std::nullopt}, {"12.", std::nullopt},       {"1.005", std::nullopt},
        {"1234567890", std::nullopt}, {"-5", std::nullopt}, {"1e3", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [typed, minor] : cases) EXPECT_EQ(topupAmountToMinor(typed), minor) << typed.toStdString();
}

TEST(CompanyTopup, StartRefusesOutOfRangeAndUnsafePages) {
    auto repo = std::make_shared<ScriptedSetupRepository>();
    DealsRig rig(repo);
    auto* sheet = new CompanyTopupSheet(rig.container, "company-demo-1", &rig.window);
    sheet->show();
    auto* amount = sheet->findChild<QLineEdit*>("companyTopupAmount");
    const auto press = [&](const QString& typed) {
        amount->setText(typed);
        sheet->start();
    };
    for (const char* low : {"0.99", "0"}) {
        press(low);
        EXPECT_TRUE(rig.says("The minimum top-up is 1 EGP")) << low;
    }
    for (const char* unreadable : {"abc", "12.", "1.005"}) {
        press(unreadable);
        EXPECT_TRUE(rig.says("Enter the amount in numbers, such as 250 or 250.50")) << unreadable;
    }
    // One minor unit above the maximum: 10000001 against 10000000. The empty `topups` afterwards
    // shows that none of the refusals so far reached the repository.
    press("100000.01");
    EXPECT_TRUE(rig.says("The most you can top up at once is 100,000 EGP"));
    EXPECT_TRUE(repo->topups.empty());

    // The scheme is http, not https. The order is still created, since the address is known only
    // from its answer, but the page must not be opened and the sheet must not begin waiting for a
    // credit. The amount is the exact maximum, so this also shows that the upper bound is
    // inclusive.
    repo->checkoutUrl = "http://pay.example.com/checkout";
    press("100,000.00");
    EXPECT_TRUE(rig.says("Could not open the payment page"));
    EXPECT_EQ(repo->topups, std::vector<qint64>{10000000});
    EXPECT_TRUE(rig.opener->openedLinks.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return !sheet->starting(); }));
    EXPECT_FALSE(sheet->waiting());

    repo->refuse = "FUNDING_CAPABILITY_UNSUPPORTED";
    press("1");
    EXPECT_TRUE(rig.says("Card payment is not available right now"));
    repo->refuse = "INSUFFICIENT_PERMISSIONS";
    press("1");
    EXPECT_TRUE(rig.says("Your role in the company does not allow this step"));
    // After a refusal the start flag has to clear, or the button would stay disabled and the user
    // could not try again.
    ASSERT_TRUE(spinUntil([&] { return !sheet->starting(); }));
    EXPECT_TRUE(sheet->findChild<QPushButton*>("companyTopupStart")->isEnabled());
}

// The checks tick every 3 s without waiting for answers; the first credited answer closes the
// sheet once; a wait makes at most its cap of checks; closing the sheet ends them.
TEST(CompanyTopup, ThePollerChecksOnATimerAndClosesOnce) {
    // Calls check() directly instead of waiting for the timer. At 3 s a tick, the 200 checks of
    // one wait would take 600 s.
    auto repo = std::make_shared<ScriptedSetupRepository>();
    DealsRig rig(repo);
    auto* sheet = new CompanyTopupSheet(rig.container, "company-demo-1", &rig.window);
    sheet->show();
    int closed = 0;
    QObject::connect(sheet, &CompanyTopupSheet::closeRequested, [&] { ++closed; });
    sheet->findChild<QLineEdit*>("companyTopupAmount")->setText("250");
    sheet->start();
    ASSERT_TRUE(spinUntil([&] { return sheet->waiting(); }));
    EXPECT_EQ(rig.opener->openedLinks.size(), 1);
    EXPECT_TRUE(sheet->checkTimer()->isActive());
    EXPECT_EQ(sheet->checkTimer()->interval(), 3000);
    EXPECT_FALSE(sheet->findChild<QLineEdit*>("companyTopupAmount")->isVisible());

    // No credit in the whole wait: the form comes back, with the amount, and nothing more is asked.
    for (int i = 0; i < CompanyTopupSheet::kChecksPerWait; ++i) sheet->check();
    ASSERT_TRUE(spinUntil([&] { return !sheet->waiting(); }));
    EXPECT_EQ(repo->checksAsked, 200);
    EXPECT_FALSE(sheet->checkTimer()->isActive());
    // With the wait over, a further check must ask nothing, so the count stays at 200.
    sheet->check();
    EXPECT_EQ(repo->checksAsked, 200);
    EXPECT_EQ(sheet->findChild<QLineEdit*>("companyTopupAmount")->text(), "250");

    // A second wait for a new order; three checks overlap, all say credited: one close.
    repo->hold = true;
    // The repository counts checks across both waits, so the first check of the second wait is
    // number 201. The sheet's own counter starts again at 0 for the new order.
    repo->creditedAt = 201;
    sheet->start();
    ASSERT_TRUE(spinUntil([&] { return sheet->waiting(); }));
    EXPECT_EQ(sheet->checks(), 0);
    for (int i = 0; i < 3; ++i) sheet->check();
    EXPECT_EQ(repo->checksAsked, 203);
    // Three checks are asked but not answered, so they really do overlap. All three will say
    // credited once `hold` is lifted.
    EXPECT_EQ(repo->checksAnswered, 200);
    EXPECT_EQ(repo->orders.back(), "order-2");
    repo->hold = false;
    ASSERT_TRUE(spinUntil([&] { return repo->checksAnswered == 203; }));
    // The last answer is counted just before its task finishes, so the sheet's reaction may still
    // be queued. Running the events first lets a second close show itself before `closed` is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(sheet->checkTimer()->isActive());
    EXPECT_TRUE(rig.says("The amount was added to the company treasury"));
}

TEST(CompanyTopup, ACreditSeenAtTheLastCheckStillCloses) {
    auto repo = std::make_shared<ScriptedSetupRepository>();
    // The credit comes with the very last check allowed. Reaching the cap must not throw that
    // answer away and bring the form back: the sheet has to close as it would on an earlier
    // credit.
    repo->creditedAt = CompanyTopupSheet::kChecksPerWait;
    DealsRig rig(repo);
    auto* sheet = new CompanyTopupSheet(rig.container, "company-demo-1", &rig.window);
    sheet->show();
    int closed = 0;
    QObject::connect(sheet, &CompanyTopupSheet::closeRequested, [&] { ++closed; });
    sheet->findChild<QLineEdit*>("companyTopupAmount")->setText("1");
    sheet->start();
    ASSERT_TRUE(spinUntil([&] { return sheet->waiting(); }));
    for (int i = 0; i < CompanyTopupSheet::kChecksPerWait; ++i) sheet->check();
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    EXPECT_TRUE(rig.says("The amount was added to the company treasury"));
}

TEST(CompanyTopup, ClosingTheSheetEndsTheChecks) {
    auto repo = std::make_shared<ScriptedSetupRepository>();
    DealsRig rig(repo);
    // QPointer turns null when the sheet is deleted, so it can't be left pointing at freed memory.
    QPointer<CompanyTopupSheet> sheet = new CompanyTopupSheet(rig.container, "company-demo-1", &rig.window);
    sheet->show();
    sheet->findChild<QLineEdit*>("companyTopupAmount")->setText("10");
    sheet->start();
    ASSERT_TRUE(spinUntil([&] { return sheet->waiting(); }));
    repo->hold = true;
    repo->creditedAt = 1;
    sheet->check();
    // Deleted while its one check is in flight. The repository belongs to the test, so that check
    // still finishes and says credited; its answer must then touch no sheet and show no message.
    delete sheet.data();
    repo->hold = false;
    ASSERT_TRUE(spinUntil([&] { return repo->checksAnswered == 1; }));
    QCoreApplication::processEvents();
    AppSnackBar* bar = AppSnackHost::of(&rig.window)->current();
    // Having no bar is fine, and so is a bar with other words; only the credit message would show
    // that the closed sheet had still reacted.
    EXPECT_FALSE(bar && bar->message() == "The amount was added to the company treasury");
}
