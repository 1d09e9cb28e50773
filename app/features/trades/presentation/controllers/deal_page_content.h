#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/features/trades/domain/deal_v2_records.h"
#include "app/features/trades/domain/payout_account.h"
#include "app/features/trades/domain/trade.h"
#include "app/features/trades/presentation/controllers/deal_page_controls.h"

// What the deal page shows for one deal, apart from widgets: which cards, which controls
// with which texts and keys, the deadlines and the labels. Texts follow the runtime language.
namespace deal_page {

QColor toneColor(Tone tone);

// `my_role` trimmed and lower-cased; only "buyer" and "seller" mean a side.
QString normalizedRole(const Trade& trade);
bool isBuyer(const Trade& trade);
bool isSeller(const Trade& trade);
bool isResolved(const Trade& trade);

// ---- status header

inline constexpr int kStageCount = 5;
QString stageLabel(int index);
// The current step, or nothing when the status has no bar.
std::optional<int> currentStage(TradeStatus status);
std::optional<QString> turnLine(const Trade& trade, bool creator, bool inspectionStarted);
QString statusLabel(TradeStatus status);
Tone statusTone(TradeStatus status);
QString statusLabelFor(const Trade& trade, bool creator);

struct HeaderView {
    QString title;
    std::optional<QString> amount;  // "1,500.00 Egyptian pound"
    std::optional<QString> description;
    std::optional<QString> dealNumber;
};
HeaderView header(const Trade& trade);

// ---- composition

enum class Card {
    trustPreview,
    stageBar,
    header,
    countdown,
    followUp,
    shipmentProof,
    expertDispatch,
    shipments,
    inspectionReturn,
    mercy,
    closing,
    payout,
    sellerRating,
    facts,
    productImages,
    milestones,
    inspection,
    fundingLimit,
    visitConsent,
    inspectionPublish,
    inspectByExpert,
    actions,
    timeline,
    sealEntry,
};
// The cards placed for a deal, top to bottom. Cards that decide for themselves (countdown,
// follow-up, closing, ...) are always listed.
std::vector<Card> cards(const Trade& trade);
bool showInspectionSection(const Trade& trade);
bool productImagesEditable(const Trade& trade);
// The invitation to an expert inspection, for either side while the deal runs without a dispute.
bool inspectByExpertShown(const Trade& trade);
// "/trades/<id>/seal?role=<my_role lower-cased>".
QString sealLocation(const Trade& trade);

// ---- action section


struct ActionInputs {
    bool busy = false;
    bool inspectionStarted = false;
    bool creator = false;
    bool amendmentRequestedByMe = false;
};

struct ActionSectionView {
    enum class Shape { amendment, disputeOpen, disputeDecided, status } shape = Shape::status;
    std::vector<Control> controls;  // the deal chat button last, when it shows
};
ActionSectionView actionSection(const Trade& trade, const ActionInputs& in);

// ---- amendments

struct AmendmentBannerView {
    QString title;
    QStringList lines;  // summary lines, then "Reason: ..."
    bool answerable = false;
};
AmendmentBannerView amendmentBanner(const Trade& trade, bool requestedByMe);
QStringList amendmentSummary(const Trade& trade);

struct AmendStart {
    QString amount;
    QString description;
    QString condition;
    QString cancellationFee;
    TradeDeliveryType deliveryType = TradeDeliveryType::physical;
    static AmendStart of(const Trade& trade);
};
struct AmendDraft {
    QString amount;
    QString description;
    QString condition;
    QString cancellationFee;
    TradeDeliveryType deliveryType = TradeDeliveryType::physical;
    QString reason;
};
// The changes to post, or the first error text.
std::variant<json::Object, QString> submitAmendment(const Trade& trade, const AmendStart& start, const AmendDraft& draft);

// ---- deadlines

enum class DealDeadlineKind { acceptPay, delivery, inspection, grace };
struct DealDeadline {
    DealDeadlineKind kind;
    QString label;
    QDateTime at;
    qint64 remainingSecondsFrom(const QDateTime& now) const { return now.secsTo(at); }
    static std::optional<DealDeadline> of(const Trade& trade, const QDateTime& now);
};
QString formatDealRemaining(qint64 seconds);
QString explainDeadline(DealDeadlineKind kind);
// The deals list's chip tone for the time left.
Tone chipTone(qint64 remainingSeconds);

struct MercyView {
    bool graceOver = false;
    QString body;
    QString refundLabel;
};
std::optional<MercyView> mercy(const Trade& trade, bool buyer, const QDateTime& now);

// ---- closing and shipment proof

struct ClosingOutcome {
    QString title;
    QString body;
    Tone tone;
};
std::optional<ClosingOutcome> closingOutcome(const Trade& trade);
std::vector<std::pair<QString, QString>> closingMoneyRows(const Trade& trade);
bool sellerWalletShortcut(const Trade& trade);

struct ShipmentProofView {
    QString caption;
    QString proof;
    bool shipping = false;
};
std::optional<ShipmentProofView> shipmentProof(const Trade& trade);
// The shipment prompt's proof from its two fields.
QString shipmentProofText(const QString& carrier, const QString& tracking);

// ---- follow-up

struct FollowUpView {
    std::optional<QString> statusLine;
    std::optional<Control> remind;
    std::optional<QString> remindLater;
    std::optional<Control> extend;
    std::optional<QString> renewLine;
    std::optional<Control> renew;
    std::optional<QString> linkOpens;
    std::optional<QString> reorderLine;
    std::optional<Control> reorder;          // key "dealReorder" or "dealReorderFromShowroom"
    std::optional<QString> reorderLocation;  // for the showroom button, when the route table accepts it
    struct Link {
        QString key;
        QString text;
        QString tradeId;
    };
    std::vector<Link> links;
    bool empty() const;
};
// `inAppLocation` tells whether a location is one of the app's own.
FollowUpView followUp(const Trade& trade, bool busy, const std::function<bool(const QString&)>& inAppLocation);

// ---- milestones

std::optional<std::size_t> currentMilestone(const std::vector<TradeMilestone>& milestones);
QString milestoneAmount(const TradeMilestone& milestone, const QString& currency);
QString milestoneHeading(const TradeMilestone& milestone);
std::pair<QString, Tone> milestoneChip(const QString& status);
QString milestoneErrorMessage(const QString& code);

// ---- payout

struct PayoutView {
    QString sentence;
    Tone tone;
    std::optional<QString> destination;  // none for a returned payout
    QString maskedRef;
    bool fix = false;
};
PayoutView payout(const TradePayout& payout);
QString payoutAccountTypeLabel(PayoutAccountType type);

// The payout account in compact form: what to show, line by line.
struct PayoutSummaryView {
    QString typeLabel;
    std::optional<QString> walletNote;  // the in-app deals wallet only
    std::optional<QString> institution;
    std::optional<QString> maskedRef;
    std::optional<QString> holder;
    QString changeLabel;  // "Add an account" for the in-app wallet, else "Change"
};
PayoutSummaryView payoutSummary(const PayoutAccount& account, const std::vector<PayoutWalletProvider>& providers,
                                const std::vector<PayoutBank>& banks);

// ---- facts and labels

struct FactRow {
    QString label;
    QString value;
    bool verified = false;
};
std::vector<FactRow> facts(const Trade& trade);
// The seller's identity notice under the facts.
bool identityNotice(const Trade& trade);

std::optional<MinorUnits> minorOrNull(const std::optional<QString>& text);
// Money of a minor-unit text; an unreadable amount is "—", never a made-up 0.00.
QString minorLabel(const QString& minor, const QString& currency);
QString amountLabel(const Trade& trade);
QString fundingSourceLabel(std::optional<TradeFundingSource> source);
QString tradeTypeLabel(TradeType type);
QString roleLabel(const QString& role);
QString deliveryLabel(TradeDeliveryType type);
QString deliveryMethodLabel(TradeDeliveryMethod method);
QString paymentMethodLabel(TradePaymentMethod method);
std::optional<QString> buyerLabel(const Trade& trade);
std::optional<QString> sellerLabel(const Trade& trade);

// ---- funding

enum class FundChoice { meeza, escrow, viban, card };
struct FundOption {
    FundChoice choice;
    QString title;
    QString subtitle;
    bool preferred = false;
};
std::vector<FundOption> fundOptions(std::optional<TradeFundingSource> source, const std::vector<TradePaymentMethod>& sellerReceive);
QString noFundingMethodText();
// "5.05" for 505 minor units.
QString cardAmountText(const MinorUnits& minor);
QString walletAuthMessage(const QString& code, const std::optional<QString>& serverMessage);
QString depositErrorMessage(const QString& code, const std::optional<QString>& serverMessage);

}  // namespace deal_page
