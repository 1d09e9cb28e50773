/*
 * Drives the deal flows (creating a trade, previewing fees, inviting, disputing and sealing)
 * against in-memory doubles and compares what reached the repositories with what the user was
 * told. The doubles log each call before they fail, so a test can count attempts as well as
 * successes. Tests set a failure or hold a gate, run the flow's coroutine to its end or start it
 * and turn the event loop, then read the logs. The display language is process-wide state:
 * expected texts depend on it, and the tests that change it put Arabic back when they finish.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/trades/presentation/deals_home/deal_flows_screens.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/deal_account/deal_seal_flow.h"
#include "app/features/trades/presentation/deal_create/create_trade_flow.h"
#include "app/features/trades/presentation/deal_create/deal_invite_sheet.h"
#include "app/features/trades/presentation/disputes/dispute_file_state.h"
#include "app/features/trades/presentation/disputes/dispute_opening.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

// Switches the texts to English for one test. The destructor also runs when an ASSERT leaves the
// test early, so English does not leak into later tests. It sets Arabic rather than the language
// found on entry, so nesting two of these would leave the outer scope in Arabic.
struct StepsInEnglish {
    StepsInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~StepsInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Creations that can fail first, with the keys they were sent under.
class CreationRepository : public ScriptedTradeRepository {
public:
    // One code is consumed per call, front first. An empty queue means the creation goes through
    // to the mock.
    std::deque<QString> createFailures;
    QStringList keys;
    QStringList disputeOpenings;
    QCoro::Task<TradeCreateResult> createTrade(TradeCreateDraft draft) override {
        // The key is logged before the scripted failure, so a failed attempt counts too. A draft
        // without a key adds an empty string, which keeps the list length equal to the number of
        // calls.
        keys << draft.idempotencyKey.value_or(QString());
        if (!createFailures.empty()) {
            const QString code = createFailures.front();
            createFailures.pop_front();
            throw TradeException(code);
        }
        auto create = MockTradeRepository::createTrade(draft);
        co_return co_await std::move(create);
    }
    // Stays in force until reset, unlike the creation failures, which are used up one by one.
    std::optional<QString> openFailure;
    bool openRereadFails = false;  // the dispute opens, reading the deal back fails
    QCoro::Task<Trade> openDispute(QString id, QString type, QString reason, QString = {}) override {
        disputeOpenings << type + QLatin1Char('|') + reason;
        // Thrown before the mock is called, so a refused opening leaves the deal unchanged and the
        // same deal can be opened later in the test.
        if (openFailure) throw TradeException(*openFailure);
        auto open = MockTradeRepository::openDispute(id, type, reason);
        Trade opened = co_await std::move(open);
        // Thrown after the mock has opened the dispute. The caller sees an error although the
        // dispute exists, and a later fetch can find its id.
        if (openRereadFails) throw TradeRefetchFailed(QStringLiteral("network"));
        co_return opened;
    }
};

// Records uploads and invitations; a listed file name fails.
class RecordingDealV2 : public MockDealV2Repository {
public:
    QStringList evidence;  // dispute id | file name | type
    QStringList products;
    QStringList invites;
    // Shared by both upload methods and matched on the bare name they receive, so a name still
    // carrying its folder would not match.
    QSet<QString> failing;
    QCoro::Task<void> uploadDisputeEvidence(QString disputeId, QByteArray, QString name, QString type) override {
        // Logged before the failure check, so the list shows every attempt in order, including the
        // rejected ones.
        evidence << disputeId + QLatin1Char('|') + name + QLatin1Char('|') + type;
        if (failing.contains(name)) throw DealV2Exception(QStringLiteral("evidence_upload_denied"));
        co_return;
    }
    QCoro::Task<TradeProductImage> uploadProductImage(QString, QByteArray, QString name, QString) override {
        products << name;
        if (failing.contains(name)) throw DealV2Exception(QStringLiteral("product_upload_failed"));
        co_return TradeProductImage{};
    }
    // Applies to every invitation once set, and the attempt is still logged.
    std::optional<QString> inviteFailure;
    QCoro::Task<void> inviteByAccountNumber(QString id, QString account) override {
        invites << id + QLatin1Char('|') + account;
        if (inviteFailure) throw DealV2Exception(*inviteFailure);
        co_return;
    }
};

class RecordingCreateUi : public CreateTradeUi {
public:
    QStringList snacks;
    QStringList opened;
    int choices = 0;
    int settingsForCreate = 0;
    // The answer given to every invitation prompt. It returns without waiting, so a submission
    // that asks runs straight through to opening the deal.
    std::optional<InviteAction> choice = InviteAction::later;
    void showSnack(const QString& t) override { snacks << t; }
    QCoro::Task<std::optional<InviteAction>> chooseInvite(QString) override {
        ++choices;
        co_return choice;
    }
    QCoro::Task<void> showInviteLink(QString) override { co_return; }
    QCoro::Task<bool> invitePhone(QString) override { co_return true; }
    void openDeal(QString id, Trade) override { opened << id; }
    void openSettingsForCreate() override { ++settingsForCreate; }
    QCoro::Task<void> openSettings() override { co_return; }
};

create_deal::CreateDealForm laptopForm() {
    create_deal::CreateDealForm f;
    f.title = QStringLiteral("Laptop");
    f.price = QStringLiteral("100");
    // Computed once per process, so repeated calls return equal forms. A deadline taken afresh
    // would differ by milliseconds between two presses, and a retry would no longer carry
    // identical content.
    static const QDateTime deadline = QDateTime::currentDateTime().addDays(2);
    f.deadline = deadline;
    return f;
}

TEST(CreateTradeSubmission, OneKeyPerSubmissionAndNoSecondDeal) {
    StepsInEnglish en;
    auto repo = std::make_shared<CreationRepository>();
    repo->createFailures = {QStringLiteral("trade_failed")};  // a time-out: the server may have the deal
    auto v2 = std::make_shared<RecordingDealV2>();
    RecordingCreateUi ui;
    int minted = 0;
    // The counter is captured by reference and these dependencies serve both flows below, so
    // numbering continues: the second flow starts at key-2.
    CreateTradeDeps deps{std::make_shared<TradeCenterController>(repo), v2, nullptr,
                         [&minted] { return QStringLiteral("key-") + QString::number(++minted); }};
    CreateTradeFlow flow(deps, &ui, std::nullopt, std::nullopt);

    runTask(flow.submit(laptopForm()));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("The deal could not be created"));
    // The failure must release the busy state, or the user could not press again.
    EXPECT_FALSE(flow.busy());
    runTask(flow.submit(laptopForm()));  // the retry is the same request to the server
    EXPECT_EQ(repo->keys, (QStringList{QStringLiteral("key-1"), QStringLiteral("key-1")}));
    ASSERT_EQ(ui.opened.size(), 1);
    // No account was given for an invitation, so the creation that succeeded asks once how to
    // invite. The failed attempt before it asked nothing.
    EXPECT_EQ(ui.choices, 1);

    // Once the deal is known, pressing again goes to it and creates nothing.
    runTask(flow.submit(laptopForm()));
    // Still two entries: the third press sent no creation. The same id is opened a second time
    // instead.
    EXPECT_EQ(repo->keys.size(), 2);
    EXPECT_EQ(ui.opened, (QStringList{ui.opened.first(), ui.opened.first()}));

    // Changed content is a new submission with its own key.
    CreateTradeFlow other(deps, &ui, std::nullopt, std::nullopt);
    // The first attempt goes out under key-2 and fails. The price then changes from 100 to 120, so
    // the second attempt must take key-3: reusing key-2 would present different content as the
    // same request.
    repo->createFailures = {QStringLiteral("trade_network_error")};
    runTask(other.submit(laptopForm()));
    create_deal::CreateDealForm changed = laptopForm();
    changed.price = QStringLiteral("120");
    runTask(other.submit(changed));
    // Skips the two entries the first flow logged.
    EXPECT_EQ(repo->keys.mid(2), (QStringList{QStringLiteral("key-2"), QStringLiteral("key-3")}));
}

TEST(CreateTradeSubmission, PhotosInvitationAndSettingsPath) {
    StepsInEnglish en;
    auto repo = std::make_shared<CreationRepository>();
    auto v2 = std::make_shared<RecordingDealV2>();
    v2->failing = {QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    RecordingCreateUi ui;
    CreateTradeDeps deps{std::make_shared<TradeCenterController>(repo), v2, nullptr, nullptr};
    // The last argument is the account to invite, so this flow invites by itself after creating,
    // without asking first.
    CreateTradeFlow flow(deps, &ui, std::nullopt, QStringLiteral("KX-ABC123"));
    // Three photos, of which the last two are set to fail. Three logged uploads then prove that
    // the failure of b.jpg does not stop c.jpg from being tried.
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) flow.images.push_back({"x", QStringLiteral("image/jpeg"), QString::fromLatin1(n)});
    v2->inviteFailure = QStringLiteral("INSUFFICIENT_ROLE");
    runTask(flow.submit(laptopForm()));
    EXPECT_EQ(v2->products.size(), 3);
    EXPECT_TRUE(ui.snacks.contains(QStringLiteral("2 of the product photos could not be uploaded — you can add them from the deal page")));
    EXPECT_TRUE(ui.snacks.contains(QStringLiteral("Only the deal's creator can invite the other party")));
    EXPECT_EQ(ui.choices, 1);  // a failed automatic invitation offers the choice
    // Neither the failed photos nor the failed invitation keeps the user from the deal, because it
    // already exists by then.
    EXPECT_EQ(ui.opened.size(), 1);

    // From a conversation: no invitation at all.
    RecordingCreateUi quiet;
    CreateTradeFlow fromChat(deps, &quiet, QStringLiteral("conv-1"), QStringLiteral("KX-ABC123"));
    runTask(fromChat.submit(laptopForm()));
    EXPECT_EQ(quiet.choices, 0);
    // The single entry is the first flow's failed invitation. The account passed to the
    // conversation flow was ignored and added none.
    EXPECT_EQ(v2->invites.size(), 1);

    // The settings first: nothing is retried here.
    RecordingCreateUi settingsUi;
    CreateTradeFlow needsSettings(deps, &settingsUi, std::nullopt, std::nullopt);
    repo->createFailures = {QStringLiteral("DEAL_SETTINGS_REQUIRED")};
    // The repository is shared with the flows above, so the check counts from here rather than
    // from zero.
    const int sent = repo->keys.size();
    runTask(needsSettings.submit(laptopForm()));
    EXPECT_EQ(settingsUi.settingsForCreate, 1);
    // Exactly one creation was sent. The flow hands over to the settings and opens no deal.
    EXPECT_EQ(repo->keys.size(), sent + 1);
    EXPECT_TRUE(settingsUi.opened.isEmpty());
}

TEST(CreateTradeSubmission, TheKeyTravelsAsAHeader) {
    auto backend = test_support::startFakeBackend();
    // Answers with a trade id alone, so creation must succeed without the rest of the deal in the
    // reply.
    backend->on("POST", "/api/v1/trades", FakeReply::json(201, R"({"data":{"trade_id":"t-9"}})"));
    HttpTradeRepository repo(sharedClientFor(backend->baseUrl()));
    TradeCreateDraft draft;
    draft.amount = QStringLiteral("100.00");
    draft.idempotencyKey = QStringLiteral("5d1c7b7e-4f1a-4c43-9f0e-2b6f3c9a1d10");
    EXPECT_EQ(runTask(repo.createTrade(draft)).tradeId, QStringLiteral("t-9"));
    const FakeRequest sent = backend->log().last();
    EXPECT_EQ(sent.header("idempotency-key"), QByteArray("5d1c7b7e-4f1a-4c43-9f0e-2b6f3c9a1d10"));
    // The key belongs to the header alone; the body field of that name must read as null.
    EXPECT_TRUE(json::parse(sent.body).value["idempotencyKey"].isNull());
}

TEST(CreateTradeFees, DebounceAndStaleReplies) {
    struct CountingV2 : MockDealV2Repository {
        QStringList asked;
        // While this is null, replies come back without being held. Setting a gate keeps a request
        // in flight until the test opens it.
        std::shared_ptr<Gate> hold;
        QCoro::Task<TradeFeesPreview> fetchFeesPreview(QString amount, QString c, QString t) override {
            // Logged before the wait, so a test can tell that a request has started while its
            // reply is still held.
            asked << amount;
            auto wait = waitFor(hold);
            co_await std::move(wait);
            auto p = MockDealV2Repository::fetchFeesPreview(amount, c, t);
            co_return co_await std::move(p);
        }
    };
    auto v2 = std::make_shared<CountingV2>();
    QString amount;
    // The amount is supplied through a getter, not passed with each change, so the request made
    // after the delay reads whatever is typed by then.
    CreateTradeFees fees(v2, {[&amount] { return amount; }, [] { return QStringLiteral("EGP"); }, [] { return QStringLiteral("DIRECT_SALE"); }}, 30);
    // The loop does not turn the event loop, so no delay can run out between the changes. The
    // three collapse into one request, for 150.
    for (const char* typed : {"1", "15", "150"}) {
        amount = QString::fromLatin1(typed);
        fees.amountChanged();
    }
    ASSERT_TRUE(spinUntil([&] { return fees.preview().has_value(); }));
    EXPECT_EQ(v2->asked, QStringList{QStringLiteral("150")});
    // 150 EGP is 15000 minor units, and 375 of those is 2.5 percent.
    EXPECT_EQ(fees.preview()->platformFeeMinor, QStringLiteral("375"));

    // A reply for an amount no longer typed is dropped; zero clears at once.
    v2->hold = std::make_shared<Gate>();
    amount = QStringLiteral("1000");
    fees.amountChanged();
    // Waits until the request for 1000 has really left and is held at the gate. Changing the
    // amount sooner would test the debounce again instead of a late reply.
    ASSERT_TRUE(spinUntil([&] { return v2->asked.size() == 2; }));
    amount = QStringLiteral("0");
    fees.amountChanged();
    EXPECT_FALSE(fees.preview());
    v2->hold->open();
    // The condition is never true, so this simply runs the event loop for a while and gives the
    // late reply the chance to arrive. Without it the next check would pass before the reply was
    // handled.
    spinUntil([] { return false; }, 80);
    EXPECT_FALSE(fees.preview());
    // Zero sent no request of its own: the two are for 150 and 1000.
    EXPECT_EQ(v2->asked.size(), 2);
}

TEST(DealInvite, ChecksAndRefusalTexts) {
    StepsInEnglish en;
    DealInviteModel m;
    // Letters are dropped and the result is cut to 20 characters: the 7 of "+20 10-" leave room
    // for 13 of the 17 digits.
    EXPECT_EQ(DealInviteModel::acceptedPhone(QStringLiteral("+20 10-abc12345678901234567")), QStringLiteral("+20 10-1234567890123"));
    // A new model checks the phone, as no mode has been set yet. Eight digits are too few, with or
    // without the spaces around them.
    m.phone = QStringLiteral(" 12345678 ");
    EXPECT_EQ(m.check().value_or(QString()), QStringLiteral("Enter a valid number"));
    m.mode = DealInviteModel::Mode::account;
    m.account = QStringLiteral("kx");
    EXPECT_EQ(m.check().value_or(QString()), QStringLiteral("Enter a valid account number"));
    m.account = QStringLiteral("kx-abc123");
    EXPECT_FALSE(m.check());
    auto v2 = std::make_shared<RecordingDealV2>();
    // An empty result means the invitation was sent; otherwise send returns the text to show. The
    // account goes out as typed, in lower case.
    EXPECT_FALSE(runTask(DealInviteModel::send(v2, QStringLiteral("t1"), m.mode, m.value())));
    EXPECT_EQ(v2->invites, QStringList{QStringLiteral("t1|kx-abc123")});
    v2->inviteFailure = QStringLiteral("ACCOUNT_FROZEN");
    EXPECT_EQ(runTask(DealInviteModel::send(v2, QStringLiteral("t1"), m.mode, m.value())).value_or(QString()),
              QStringLiteral("The other party's account is currently frozen"));
}

TEST(DisputeOpening, PhotosFollowOnlyASuccessfulOpening) {
    StepsInEnglish en;
    auto repo = std::make_shared<CreationRepository>();
    auto v2 = std::make_shared<RecordingDealV2>();
    QObject page;
    QStringList snacks;
    std::vector<Trade> stored;
    DisputePageHooks hooks{[&snacks](const QString& t) { snacks << t; }, [](bool) {}, [&stored](const Trade& t) { stored.push_back(t); }};
    // The photos cover three kinds of name: a Windows path, a Unix path and a bare name. Two have
    // no type, and they must arrive as image/jpeg.
    DisputeWizardResult result{QStringLiteral("QUALITY"), QStringLiteral("Not as described — broken screen"),
                               {{QStringLiteral("C:\\Users\\me\\a.jpg"), QString(), "1"},
                                {QStringLiteral("/home/me/b.png"), QStringLiteral("image/png"), "2"},
                                {QStringLiteral("c.jpg"), QString(), "3"}}};
    const QString tradeId = repo->trades().at(0).tradeId;

    repo->openFailure = QStringLiteral("INVALID_TRANSITION");
    EXPECT_FALSE(runTask(openDisputeWithEvidence({nullptr, repo, v2}, tradeId, result, &page, hooks)));
    // With the opening refused there is no dispute to attach to, so no photo may be sent.
    EXPECT_TRUE(v2->evidence.isEmpty());
    EXPECT_EQ(snacks, QStringList{QStringLiteral("This action is not available at the deal's current stage")});

    repo->openFailure.reset();
    // The middle photo fails, so the entry for c.jpg shows that uploading goes on after a failure.
    v2->failing = {QStringLiteral("b.png")};
    const std::optional<Trade> opened = runTask(openDisputeWithEvidence({nullptr, repo, v2}, tradeId, result, &page, hooks));
    ASSERT_TRUE(opened);
    const QString dispute = opened->disputeId.value_or(QString());
    ASSERT_FALSE(dispute.isEmpty());
    EXPECT_EQ(v2->evidence, (QStringList{dispute + QStringLiteral("|a.jpg|image/jpeg"), dispute + QStringLiteral("|b.png|image/png"),
                                          dispute + QStringLiteral("|c.jpg|image/jpeg")}));
    EXPECT_EQ(snacks.last(), QStringLiteral("1 evidence files could not be uploaded — try again from the dispute card"));
    // One store for two calls: the refused opening stored nothing, and the successful one stored
    // the deal once.
    EXPECT_EQ(stored.size(), 1u);

    // A deal without a dispute id sends nothing.
    v2->evidence.clear();
    // The id is blank rather than empty, so it must be trimmed before it is judged missing.
    runTask(uploadDisputeEvidence(v2, QStringLiteral("  "), result.evidence, &page, hooks.snack));
    EXPECT_TRUE(v2->evidence.isEmpty());
    EXPECT_EQ(snacks.last(), QStringLiteral("Evidence cannot be uploaded right now — try again from the dispute card"));
}

// The dispute opened but the deal could not be read back: one more read finds the dispute
// and the photos go to it; when that read fails too, nothing is sent and no photo counts as failed.
TEST(DisputeOpening, AFailedReadBackDoesNotLoseOrFailThePhotos) {
    StepsInEnglish en;
    auto repo = std::make_shared<CreationRepository>();
    auto v2 = std::make_shared<RecordingDealV2>();
    QObject page;
    QStringList snacks;
    std::vector<Trade> stored;
    DisputePageHooks hooks{[&snacks](const QString& t) { snacks << t; }, [](bool) {}, [&stored](const Trade& t) { stored.push_back(t); }};
    DisputeWizardResult result{QStringLiteral("QUALITY"), QStringLiteral("Broken screen"),
                               {{QStringLiteral("a.jpg"), QString(), "1"}, {QStringLiteral("b.png"), QStringLiteral("image/png"), "2"}}};
    repo->openRereadFails = true;

    // Two different deals are used because the first call really does leave its deal in dispute.
    const QString first = repo->trades().at(0).tradeId;
    const std::optional<Trade> opened = runTask(openDisputeWithEvidence({nullptr, repo, v2}, first, result, &page, hooks));
    ASSERT_TRUE(opened);
    const QString dispute = opened->disputeId.value_or(QString());
    ASSERT_FALSE(dispute.isEmpty());
    EXPECT_EQ(v2->evidence, (QStringList{dispute + QStringLiteral("|a.jpg|image/jpeg"), dispute + QStringLiteral("|b.png|image/png")}));
    EXPECT_EQ(snacks.last(), QStringLiteral("Evidence uploaded (2) to the dispute file"));
    EXPECT_EQ(stored.size(), 1u);

    v2->evidence.clear();
    // Makes the one extra read fail as well, so the dispute's id stays unknown.
    repo->fetchFailures = {QStringLiteral("network")};
    const QString second = repo->trades().at(1).tradeId;
    EXPECT_FALSE(runTask(openDisputeWithEvidence({nullptr, repo, v2}, second, result, &page, hooks)));
    EXPECT_TRUE(v2->evidence.isEmpty());
    // Both messages are needed: the opening did succeed and the user must know the funds are
    // frozen, while the photos still have to be added.
    EXPECT_EQ(snacks.mid(snacks.size() - 2),
              (QStringList{QStringLiteral("Dispute opened — the funds are frozen until a decision is made"),
                           QStringLiteral("Evidence cannot be uploaded right now — try again from the dispute card")}));
    for (const QString& s : snacks) EXPECT_FALSE(s.contains(QStringLiteral("could not be uploaded"))) << s.toStdString();
}

class RecordingDisputeUi : public DisputeFileUi {
public:
    QStringList snacks;
    // Holds the appeal sheet open until the test opens the gate, which makes room for a second
    // press in the meantime.
    std::shared_ptr<Gate> appealGate;
    int appealSheets = 0;
    std::vector<dispute_rules::EvidencePhoto> picks;
    void showSnack(const QString& t) override { snacks << t; }
    // Ignores the requested limit and returns all the picks, so a cap on the number of photos has
    // to come from the code that called it.
    QCoro::Task<std::vector<dispute_rules::EvidencePhoto>> pickImages(int) override { co_return picks; }
    QCoro::Task<std::optional<QString>> appealReason() override {
        ++appealSheets;
        auto wait = waitFor(appealGate);
        co_await std::move(wait);
        co_return QStringLiteral("The split ignores the photos I sent");
    }
};

class DisputeRepository : public MockTradeRepository {
public:
    // Must be set before the first fetch, which dereferences it unchecked. Each fetch returns a
    // copy, so edits made here show up at the next load.
    std::optional<Trade> deal;
    QStringList messages;
    int appeals = 0;
    QCoro::Task<Trade> fetchTrade(QString) override { co_return Trade(*deal); }
    QCoro::Task<void> sendDisputeMessage(QString id, QString message, QString role) override {
        messages << role + QLatin1Char('|') + message;
        auto send = MockTradeRepository::sendDisputeMessage(id, message, role);
        co_await std::move(send);
    }
    QCoro::Task<void> requestDisputeAppeal(QString, QString) override {
        ++appeals;
        co_return;
    }
};

TEST(DisputeFileState, TheSideComesFromTheDealAndUnknownWritesNothing) {
    StepsInEnglish en;
    auto repo = std::make_shared<DisputeRepository>();
    Trade t = repo->trades().at(0);
    // With no role on the deal, the side has to be worked out by comparing phone numbers.
    t.myRole.reset();
    t.disputeId = QStringLiteral("d-1");
    t.sellerPhone = QStringLiteral("+20 100 123 4567");
    t.buyerPhone = QStringLiteral("01229876543");
    repo->deal = t;
    RecordingDisputeUi ui;
    QString phone = QStringLiteral("01001234567");
    DisputeFileState s(t.tradeId, t, {repo, std::make_shared<RecordingDealV2>(), [&phone] { return phone; }}, &ui);
    runTask(s.load());
    ASSERT_TRUE(s.file());
    // The user's 01001234567 has to match the seller's +20 100 123 4567. They differ in spaces and
    // prefix but share the digits 1001234567.
    EXPECT_EQ(s.myRole(), DisputePartyRole::seller);
    EXPECT_TRUE(s.formalReply());
    EXPECT_TRUE(runTask(s.send(QStringLiteral("  I shipped it, here is the receipt  "))));
    // The text is trimmed before sending and goes out under the derived side.
    EXPECT_EQ(repo->messages, QStringList{QStringLiteral("SELLER|I shipped it, here is the receipt")});
    EXPECT_EQ(ui.snacks.first(),
              QStringLiteral("Your formal reply was received — the automatic refund is stopped and the dispute has moved to review"));
    EXPECT_FALSE(runTask(s.send(QStringLiteral("   "))));

    // Nobody's phone matches: no side is claimed and nothing is sent.
    phone = QStringLiteral("01119999999");
    DisputeFileState stranger(t.tradeId, t, {repo, std::make_shared<RecordingDealV2>(), [&phone] { return phone; }}, &ui);
    runTask(stranger.load());
    EXPECT_FALSE(stranger.myRole());
    EXPECT_FALSE(stranger.composerEnabled());
    EXPECT_FALSE(runTask(stranger.send(QStringLiteral("hello"))));
    // Still the seller's one message: the blank text and the stranger's text both stopped before
    // the repository.
    EXPECT_EQ(repo->messages.size(), 1);

    // No dispute on the deal.
    repo->deal->disputeId = QStringLiteral(" ");
    DisputeFileState none(t.tradeId, std::nullopt, {repo, nullptr, nullptr}, &ui);
    runTask(none.load());
    EXPECT_EQ(none.errorCode().value_or(QString()), QStringLiteral("no_dispute"));
    EXPECT_TRUE(none.trade());
}

TEST(DisputeFileState, AppealIsGuardedAndEvidenceKeepsBareNames) {
    StepsInEnglish en;
    auto repo = std::make_shared<DisputeRepository>();
    Trade t = repo->trades().at(0);
    t.myRole = QStringLiteral("buyer");
    t.disputeId = QStringLiteral("d-2");
    repo->deal = t;
    RecordingDisputeUi ui;
    ui.appealGate = std::make_shared<Gate>();
    auto v2 = std::make_shared<RecordingDealV2>();
    DisputeFileState s(t.tradeId, t, {repo, v2, nullptr}, &ui);
    runTask(s.load());
    // Started but not awaited: it runs up to the gate and stays there, so the second request
    // arrives while the first is under way.
    auto first = startTask(s.requestAppeal());
    EXPECT_TRUE(s.appealing());
    auto second = startTask(s.requestAppeal());
    ui.appealGate->open();
    // Both must finish. The second ends without showing a sheet or sending an appeal, so the
    // counts below stay at one.
    ASSERT_TRUE(spinUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(ui.appealSheets, 1);
    EXPECT_EQ(repo->appeals, 1);
    EXPECT_FALSE(s.appealing());

    // Seven picks against a limit of five: p0 to p4 are tried. The two failing names lie within
    // that range, so the message must count 2.
    for (int i = 0; i < 7; ++i) ui.picks.push_back({QStringLiteral("C:\\Pictures\\p") + QString::number(i) + QStringLiteral(".jpg"), QString(), "x"});
    v2->failing = {QStringLiteral("p1.jpg"), QStringLiteral("p3.jpg")};
    runTask(s.addEvidence());
    EXPECT_EQ(v2->evidence.size(), 5);
    EXPECT_EQ(v2->evidence.first(), QStringLiteral("d-2|p0.jpg|image/jpeg"));
    EXPECT_TRUE(ui.snacks.contains(QStringLiteral("2 of the images could not be uploaded — please try again")));
}

TEST(DealSealFlow, OneKeyPerSealUntilADefiniteAnswerAndEveryFailureCaught) {
    StepsInEnglish en;
    QStringList keys, snacks;
    // One outcome for each of the four confirmed presses: two refusals, a lost answer and a
    // success. Each call takes the front entry without checking, so an extra call would read an
    // empty queue.
    std::deque<std::function<void()>> issueOutcomes{
        [] { throw DealSealException(QStringLiteral("INSUFFICIENT_FUNDS"), MoneyOutcome::refused); },
        [] { throw DealSealException(QStringLiteral("ACTION_AUTHORIZATION_CANCELLED"), MoneyOutcome::refused); },
        [] { throw DealSealException(QStringLiteral("deal_seal_failed"), MoneyOutcome::unknown); }, [] {}};
    // One more entry than the outcomes, because the first press is declined and issues nothing.
    std::deque<bool> answers{false, true, true, true, true};
    int quotes = 0, reloads = 0, minted = 0;
    DealSealFlow::Steps steps;
    steps.quote = [&quotes](QString) -> QCoro::Task<SealQuote> {
        ++quotes;
        co_return SealQuote{QStringLiteral("150000"), QStringLiteral("EGP")};
    };
    steps.issue = [&keys, &issueOutcomes](QString, QString key) -> QCoro::Task<DealSeal> {
        keys << key;
        // Copied and removed before it runs, because running it may throw. Removing it afterwards
        // would be skipped on a throw, and the next press would meet the same failure.
        const auto outcome = issueOutcomes.front();
        issueOutcomes.pop_front();
        outcome();
        DealSeal s;
        s.sealNumber = QStringLiteral("S-1");
        co_return s;
    };
    QStringList fees;
    steps.confirm = [&answers, &fees](QString fee) -> QCoro::Task<bool> {
        fees << fee;
        const bool yes = answers.front();
        answers.pop_front();
        co_return yes;
    };
    steps.snack = [&snacks](const QString& t) { snacks << t; };
    // The reload step has to ask the flow whether it is busy, but the flow is built from these
    // steps. The pointer is captured by reference and set once the flow exists, before the first
    // press.
    DealSealFlow* shown = nullptr;
    std::vector<bool> busyWhileReloading;
    steps.reload = [&reloads, &shown, &busyWhileReloading]() -> QCoro::Task<void> {
        ++reloads;
        busyWhileReloading.push_back(shown->busy());
        co_return;
    };
    steps.newKey = [&minted] { return QStringLiteral("seal-") + QString::number(++minted); };
    DealSealFlow flow(QStringLiteral("t1"), steps);
    shown = &flow;

    runTask(flow.seal());  // declined: nothing is sent
    EXPECT_TRUE(keys.isEmpty());
    // The quote of 150000 is in minor units, so it is divided by 100 for display.
    EXPECT_EQ(fees.first(), QStringLiteral("1,500.00 EGP"));
    for (int i = 0; i < 4; ++i) runTask(flow.seal());
    // Every press asks for a fresh quote, the declined one included, so the user confirms a
    // current fee.
    EXPECT_EQ(quotes, 5);
    // A refusal drops the key; a lost answer keeps it for the next press.
    EXPECT_EQ(keys, (QStringList{"seal-1", "seal-2", "seal-3", "seal-3"}));
    EXPECT_EQ(snacks, (QStringList{QStringLiteral("Your wallet balance does not cover the seal fee."),
                                   QStringLiteral("Sealing cancelled; nothing was taken."), moneyOutcomeUnknownText(),
                                   QStringLiteral("Sealed. Seal number: S-1")}));
    // The lost answer and the success reload the page; the two refusals and the declined press do
    // not.
    EXPECT_EQ(reloads, 2);
    // After the lost answer, and after the seal, the button waits for the page's new truth.
    EXPECT_EQ(busyWhileReloading, (std::vector<bool>{true, true}));
    // A finished seal drops its key, so a later seal would not be taken for a repeat of this one.
    EXPECT_TRUE(flow.key().isEmpty());
    EXPECT_FALSE(flow.busy());
}

TEST(DealFlowScenes, RenderInBothLanguages) {
    std::vector<ScreenScene> scenes;
    addDealFlowScenes(scenes);
    ASSERT_FALSE(scenes.empty());
    for (const char* lang : {"ar", "en"}) {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        for (const ScreenScene& s : scenes) {
            // Each scene gets its own container, so state from one scene or language cannot reach
            // the next. It is declared before the widget and therefore destroyed after it, which
            // keeps the providers alive while the widget is torn down.
            auto c = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{appConfigProvider.overrideWithValue(
                AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
            std::unique_ptr<QWidget> w(s.build(*c));
            di::ProviderScope::attach(w.get(), c.get());
            w->resize(s.width, s.height);
            spinUntil([] { return false; }, 30);  // the first loads land
            // Proves that the scene builds and paints without failing, not that it looks right.
            EXPECT_FALSE(w->grab().toImage().isNull()) << s.name.toStdString();
        }
    }
    // The loop ends in English and this test has no guard object, so the language is put back by
    // hand.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace

TEST(DealSealHistory, ATamperedVersionCarriesTheWarningMark) {
    {
        // The inner scope ends before the Arabic check below, which relies on the destructor
        // having switched the language back.
        StepsInEnglish en;
        EXPECT_EQ(sealVersionLine(2, QStringLiteral("Mon, Mar 2"), true), QStringLiteral("• Version 2 · Mon, Mar 2 ⚠"));
        EXPECT_EQ(sealVersionLine(1, QStringLiteral("—"), false), QStringLiteral("• Version 1 · —"));
    }
    EXPECT_EQ(sealVersionLine(3, QStringLiteral("—"), true), QStringLiteral("• النسخة 3 · — ⚠"));
    // On screen the mark is drawn from the icon set, never from a text font.
    EXPECT_FALSE(symbols::signsAsIcons(sealVersionLine(3, QStringLiteral("—"), true), Qt::RightToLeft).contains(QChar(0x26A0)));
}
