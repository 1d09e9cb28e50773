/*
 * Checks the dispute part of the deal page in two ways. The card tests build a DisputeFollowUpCard
 * from a disputed deal, then find its labels and buttons by object name to read their text or
 * click them. The last test drives TradeDetailScreenState through opening a dispute, with
 * repository doubles that can refuse the request or record the uploaded evidence. English is set
 * for each test, and most card tests pass a fixed time so that the remaining time is exact.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"
#include "app/features/trades/presentation/disputes/dispute_follow_up_card.h"
#include "tests/features/trades/trades_test_support.h"

using test_support::runTask;

namespace {

// Declared first in each test below, so the widgets are built in English and are destroyed before
// the language goes back to Arabic.
struct DisputesInEnglish {
    DisputesInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~DisputesInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Finds a label at any depth by object name. The marker text tells a label that does not exist
// apart from one that exists but is empty.
QString labelText(QWidget& root, const char* key) {
    auto* l = root.findChild<QLabel*>(QString::fromLatin1(key));
    return l ? l->text() : QStringLiteral("<none>");
}

// The deadline is given as seconds from now: negative means already passed, and no value leaves
// the deal without a deadline.
Trade disputedDeal(const char* role, const char* status, const char* type, std::optional<qint64> deadlineSecs, const QDateTime& now) {
    Trade t;
    t.tradeId = QStringLiteral("t-1");
    t.status = TradeStatus::disputed;
    t.myRole = QString::fromLatin1(role);
    t.disputeStatus = QString::fromLatin1(status);
    t.disputeType = QString::fromLatin1(type);
    if (deadlineSecs) t.disputeSellerDeadline = now.addSecs(*deadlineSecs);
    return t;
}

// The card's lines and its main button follow the side, the stage and the time left.
TEST(DisputeFollowUpCard, LinesAndMainButtonBySideStageAndTimeLeft) {
    DisputesInEnglish en;
    // One reading of the clock serves both the deal and the card. With two readings, 3599 seconds
    // could shrink between them and change the expected minutes.
    const QDateTime now = QDateTime::currentDateTime();
    struct Row {
        const char* role;
        const char* status;
        const char* type;
        // The time left is rounded down to a whole unit: 9000 seconds read as 2 h and 3599 as 59
        // min.
        std::optional<qint64> deadline;
        const char* stage;
        const char* deadlineLine;
        const char* reason;
        // Expected for the seller while the dispute is open, even when the deadline has passed or
        // none is set.
        bool replyButton;
    };
    // The status is matched without regard to capitals, but the type is not: QUALITY has its own
    // label while quality falls back to Another reason. Once the seller has replied, the deadline
    // line goes away although the deal still carries a deadline.
    const Row rows[] = {
        {" Seller ", "OPEN", "FRAUD", 2 * 3600 + 1800, "Dispute stage: Open — waiting for the seller's reply",
         "Your reply is required before the deadline — 2 h left, or the dispute is decided without you",
         "Reason: The seller didn't carry out what was agreed", true},
        {"seller", "open", "PARTIAL", 3599, "Dispute stage: Open — waiting for the seller's reply",
         "Your reply is required before the deadline — 59 min left, or the dispute is decided without you", "Reason: Incomplete", true},
        {"seller", "OPEN", "QUALITY", -1, "Dispute stage: Open — waiting for the seller's reply",
         "Your reply is required before the deadline — The deadline has passed, or the dispute is decided without you",
         "Reason: Not as described or defective", true},
        {"buyer", "OPEN", "NOT_DELIVERED", 2 * 3600 + 1800, "Dispute stage: Open — waiting for the seller's reply",
         "Waiting for the seller's reply — 2 h left", "Reason: Not received despite the delivery notice", false},
        {"seller", "seller_responded", "quality", 3600, "Dispute stage: Seller replied — under review", "<none>", "Reason: Another reason", false},
        {"seller", "OPEN", "", std::nullopt, "Dispute stage: Open — waiting for the seller's reply", "<none>", "<none>", true},
        {"buyer", "", "", std::nullopt, "Dispute stage: Being followed up", "<none>", "<none>", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.role) + "/" + r.status + "/" + r.type);
        DisputeFollowUpCard card(disputedDeal(r.role, r.status, r.type, r.deadline, now), {}, now);
        EXPECT_EQ(labelText(card, "disputeFollowUpStage"), QString::fromUtf8(r.stage));
        EXPECT_EQ(labelText(card, "disputeFollowUpDeadline"), QString::fromUtf8(r.deadlineLine));
        EXPECT_EQ(labelText(card, "disputeFollowUpReason"), QString::fromUtf8(r.reason));
        auto* main = card.findChild<QPushButton*>(QStringLiteral("disputeFollowUpOpenFileButton"));
        ASSERT_TRUE(main);
        EXPECT_EQ(main->text().contains(QStringLiteral("Send your formal reply now — before the deadline")), r.replyButton);
        // Reading a property that was not set gives an invalid QVariant, whose toBool is false, so
        // rows without a due reply pass whether it is false or absent.
        EXPECT_EQ(main->property("replyRequired").toBool(), r.replyButton);
    }
}

// The reason reads as the user chose it when the deal carries his words: "Another reason"
// travels as "QUALITY", whose own label would rename it.
TEST(DisputeFollowUpCard, TheGivenReasonKeepsItsLabel) {
    DisputesInEnglish en;
    const QDateTime now = QDateTime::currentDateTime();
    Trade t = disputedDeal("buyer", "OPEN", "QUALITY", 3600, now);
    // The card shows the first line of the reason; the tracking line after the break is not part
    // of the expected label.
    t.disputeReason = QStringLiteral("Another reason — the box was opened\nTracking: 123");
    DisputeFollowUpCard card(t, {}, now);
    EXPECT_EQ(labelText(card, "disputeFollowUpReason"), QStringLiteral("Reason: Another reason — the box was opened"));
}

TEST(DisputeFollowUpCard, ButtonsRunTheirActions) {
    DisputesInEnglish en;
    QStringList ran;
    DisputeFollowUpCard::Actions a;
    a.openFile = [&ran] { ran << QStringLiteral("file"); };
    a.addEvidence = [&ran] { ran << QStringLiteral("evidence"); };
    a.openChat = [&ran] { ran << QStringLiteral("chat"); };
    DisputeFollowUpCard card(disputedDeal("buyer", "OPEN", "QUALITY", 60, QDateTime::currentDateTime()), a);
    for (const char* key : {"disputeFollowUpOpenFileButton", "disputeFollowUpAddEvidenceButton", "disputeFollowUpChatButton"}) {
        auto* b = card.findChild<QPushButton*>(QString::fromLatin1(key));
        ASSERT_TRUE(b) << key;
        EXPECT_TRUE(b->isEnabled());
        // A click on a disabled button does nothing, which is why the enabled state is checked
        // first. The handlers run within the call, so the list fills in click order.
        b->click();
    }
    EXPECT_EQ(ran, (QStringList{QStringLiteral("file"), QStringLiteral("evidence"), QStringLiteral("chat")}));
}

// Keeps the dispute id, file name and type of each upload as one string and ignores the bytes.
class EvidenceRecorder : public MockDealV2Repository {
public:
    QStringList sent;
    QCoro::Task<void> uploadDisputeEvidence(QString disputeId, QByteArray, QString name, QString type) override {
        sent << disputeId + QLatin1Char('|') + name + QLatin1Char('|') + type;
        co_return;
    }
};

// Behaves like the mock until a refusal code is set, then fails with that code. The throw happens
// inside the coroutine, so the caller meets it on awaiting the task.
class RefusingDisputes : public ScriptedTradeRepository {
public:
    std::optional<QString> refusal;
    QCoro::Task<Trade> openDispute(QString id, QString type, QString reason, QString = {}) override {
        if (refusal) throw TradeException(*refusal);
        auto open = MockTradeRepository::openDispute(id, type, reason);
        co_return co_await std::move(open);
    }
};

// The deal page shows the deal the opening returned and sends the photos to its dispute;
// a refusal leaves the deal as it was and sends nothing.
TEST(DealPageDisputeOpening, StoresTheOpenedDealAndSendsPhotosToItsDispute) {
    DisputesInEnglish en;
    auto repo = std::make_shared<RefusingDisputes>();
    auto v2 = std::make_shared<EvidenceRecorder>();
    RecordingUi ui;
    TradeDetailDeps deps;
    deps.trades = repo;
    deps.dealV2 = v2;
    deps.user = [] { return TradeDetailUser{QStringLiteral("u-1"), QStringLiteral("01000000111")}; };
    // Taken from the mock's own list, so the id is one it knows. The status and role are changed
    // on a local copy, which the page receives as its starting deal.
    Trade t = repo->trades().at(1);
    t.status = TradeStatus::inDelivery;
    t.myRole = QStringLiteral("buyer");
    TradeDetailScreenState page(t.tradeId, t, deps, &ui);
    DisputeWizardResult answers{QStringLiteral("FRAUD"), QStringLiteral("The seller did not perform as agreed — nothing came"),
                                {{QStringLiteral("/home/me/pics/a.png"), QStringLiteral("image/png"), "1"}}};

    // The refusal comes first and the same page then retries with the same answers, which shows
    // that a refused attempt leaves it usable and no longer busy.
    repo->refusal = QStringLiteral("INVALID_TRANSITION");
    runTask(page.openDisputeWith(answers));
    EXPECT_EQ(page.trade()->status, TradeStatus::inDelivery);
    EXPECT_FALSE(page.busy());
    EXPECT_TRUE(v2->sent.isEmpty());
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("This action is not available at the deal's current stage"));

    repo->refusal.reset();
    runTask(page.openDisputeWith(answers));
    ASSERT_TRUE(page.trade());
    EXPECT_EQ(page.trade()->status, TradeStatus::disputed);
    const QString dispute = page.trade()->disputeId.value_or(QString());
    // Without this stop, an empty id would let the upload check below match a photo sent to no
    // dispute.
    ASSERT_FALSE(dispute.isEmpty());
    // One photo gives one upload, and the local path is cut down to the bare file name.
    EXPECT_EQ(v2->sent, QStringList{dispute + QStringLiteral("|a.png|image/png")});
    EXPECT_FALSE(page.busy());
    EXPECT_TRUE(ui.snacks.contains(QStringLiteral("Dispute opened — the funds are frozen until a decision is made")));
    EXPECT_EQ(ui.snacks.last(), QStringLiteral("Evidence uploaded (1) to the dispute file"));
}

}  // namespace
