#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"

class ProtectedStore;

// What every "dev" mock repository shares, so money that moves in one feature shows in all the
// others: the signed-in person, the wallet with its activity, the sample company's treasury
// and the clock the samples are dated by. Built in "dev" only; elsewhere its provider is empty.

struct SamplePerson {
    QString id;
    QString nameAr;
    QString nameEn;
    QString account;  // the public account number others see (the dev profile's number of "mock-user-1")
    QString phone;
    int kycLevel = 0;
    QDate joined;
};

// Where the person's deal money is paid out: set on the deal settings' payout page, read by
// the deal wallet's send to the account.
struct SamplePayoutAccount {
    QString maskedRef;
    std::optional<QString> accountName;
    bool iban = false;
};

// A deal whose money the wallet already held when the samples start, with the activity's name for it.
struct SampleHeldDeal {
    QString tradeId;
    QString number;  // the deal's public number
    qint64 amountMinor = 0;
};

// The sale whose price the deal wallet holds when the samples start: the person sold it, its
// buyer confirmed it `minutesBefore` the start, and the price went to the deal wallet.
struct SampleSoldDeal {
    QString tradeId;
    QString number;  // the deal's public number
    qint64 amountMinor = 0;
    qint64 minutesBefore = 0;
    QString descriptionAr, descriptionEn;
    QString buyerAr, buyerEn;
};

// The money moves a dev mock books. A deal's fund, release and refund name the deal they hold for.
enum class SampleMove {
    send,
    dealFund,
    dealRelease,
    creatorPurchase,
    payroll,
    withdrawal,
    cashPoint,
    salaryReceipt,
    dealWalletOut,
    dealRefund,
    fee,  // a service's fee paid from what can be spent (a carrier, a domain)
    // A service's fee held in escrow until the service is done (an inspection's, until its
    // report), then paid to whom it was for: held and released as a deal's money is, by its id.
    feeHold,
    feeRelease
};

// What a deal's fund is paid from: what can be spent, or the deal wallet (the earlier deals' money).
enum class SampleFundFrom { available, dealWallet };

struct SampleActivity {
    QString reference;  // unique within the run
    SampleMove move = SampleMove::send;
    qint64 amountMinor = 0;
    bool inbound = false;
    QString titleAr;
    QString titleEn;
    QDateTime at;
    bool dealWallet = false;  // the deal wallet's money moved, so its page lists the move too
};

// A clip bought in the creator market. The market has a window of its own, a program run of
// its own: its purchases are kept past the run, so the main window's wallet shows them too.
struct SampleKeptPurchase {
    QString reference;
    QString listingId;
    QString kind;
    qint64 amountMinor = 0;
    QString titleAr;
    QString titleEn;
    QDateTime at;
};

class SampleWorld {
public:
    // `kycLevel` is the person's verification level for the whole run (0: not yet verified).
    explicit SampleWorld(QDateTime start = QDateTime::currentDateTimeUtc(), int kycLevel = 0);

    const SamplePerson& me() const { return me_; }
    // The one name every dev page shows for the signed-in person: the one they gave (at
    // registration or in a profile edit), else the sample's in the language of the moment.
    QString displayName() const;
    // A blank or missing name goes back to the sample's.
    void rename(const std::optional<QString>& name);
    // One verification level everywhere: the account, the home header and the trust card.
    bool verified() const { return me_.kycLevel >= 1; }

    // The wallet: what can be spent, what is held for open deals, the deal wallet, what is
    // on its way in, and the one figure they add up to.
    qint64 availableMinor() const { return availableMinor_; }
    // Locked is what the person's open deals hold, deal by deal, never a figure of its own.
    qint64 lockedMinor() const;
    // What the wallet holds for one deal, if anything (the sample deals under way start held).
    std::optional<qint64> heldFor(const QString& tradeId) const;
    // The deals held at the start, oldest last: the activity's hold rows before the run.
    static const std::vector<SampleHeldDeal>& heldAtStart();
    // Where the deal wallet's money at the start came from.
    static const SampleSoldDeal& soldAtStart();
    qint64 dealWalletMinor() const { return dealWalletMinor_; }
    qint64 pendingMinor() const { return pendingMinor_; }
    qint64 unifiedMinor() const { return availableMinor_ + lockedMinor() + dealWalletMinor_ + pendingMinor_; }
    // The sample company's operating balance (payroll is paid from it, not from the wallet).
    qint64 treasuryMinor() const { return treasuryMinor_; }
    // The treasury's own moves besides payroll (a withdrawal, a supplier deal, a card top-up),
    // which the wallet's activity does not list: a positive delta comes in, a negative one goes
    // out. Going below zero is refused ("insufficient_funds") and changes nothing; a move
    // refreshes the money views as a booking does.
    void moveTreasury(qint64 deltaMinor);

    // Newest first; only what the run booked (the fixed history stays with the wallet's samples).
    const std::vector<SampleActivity>& activity() const { return activity_; }

    // Books one move and gives its reference. An amount that is not positive, or more than
    // the balance it comes out of, is refused ("amount_invalid", "insufficient_funds") and
    // changes nothing. `counterpartyAr`/`En` name the other side in the activity. A deal's
    // move needs `dealId`: a fund holds the amount for it, a release (to the seller) or a
    // refund (back to what can be spent) takes it from that deal's hold only; a held fee's
    // hold and release name the service as `dealId`. A fund comes out of
    // what can be spent unless `from` names the deal wallet.
    QString book(SampleMove move, qint64 amountMinor, const QString& counterpartyAr, const QString& counterpartyEn,
                 const QString& dealId = {}, SampleFundFrom from = SampleFundFrom::available);

    // Books a clip purchase as `book` does and keeps it past the run (see SampleKeptPurchase).
    QString bookClipPurchase(const QString& listingId, const QString& kind, qint64 amountMinor, const QString& titleAr,
                             const QString& titleEn);
    // The clip purchases of this run and of the runs before, oldest first.
    const std::vector<SampleKeptPurchase>& keptPurchases() const { return kept_; }
    // Where the clip purchases outlast the run; `restoreKept` then books the earlier runs'
    // purchases again (their references and times as they were) and refreshes the money views.
    void keepIn(std::shared_ptr<ProtectedStore> store) { keep_ = std::move(store); }
    static QCoro::Task<> restoreKept(std::weak_ptr<SampleWorld> world);

    const std::optional<SamplePayoutAccount>& payoutAccount() const { return payout_; }
    void setPayoutAccount(std::optional<SamplePayoutAccount> account) { payout_ = std::move(account); }

    // The sample deals' stages as the deal API spells them ("PendingAcceptance", ...): the
    // deals' mock keeps them, every other sample that shows a deal (the chat's list) reads them.
    std::optional<QString> dealStatus(const QString& tradeId) const;
    void setDealStatus(const QString& tradeId, const QString& wire) { dealStatuses_.insert(tradeId, wire); }

    // The instant `minutes` after (or, negative, before) the start of the samples' history (the
    // fixed wallet rows, the deals' earlier steps). With a keep store that is the first run's
    // start, so a restart shows the same times; dates that must stay ahead (a quote's validity,
    // "today" in the books) read `start()`, this run's.
    QDateTime at(qint64 minutes) const { return historyStart_.addSecs(minutes * 60); }
    QDateTime start() const { return start_; }
    // The samples' clock: the time now, which a test may set. A booking is dated by it, and a
    // sample's day word ("today", "yesterday") is read against it.
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTimeUtc(); }
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // Days from `written` (the day a fixed sample was written against) to the samples' start,
    // to move such a sample onto the run's clock.
    qint64 daysSince(QDate written) const { return written.daysTo(start_.toUTC().date()); }

    // Called after every booking: the dev root refreshes the money views here, as a real
    // money reply does.
    void setOnBooked(std::function<void()> onBooked) { onBooked_ = std::move(onBooked); }

private:
    SamplePerson me_;
    QString givenName_;
    qint64 availableMinor_;
    QHash<QString, qint64> held_;
    qint64 dealWalletMinor_;
    qint64 pendingMinor_;
    qint64 treasuryMinor_;
    std::vector<SampleActivity> activity_;
    QHash<QString, QString> dealStatuses_;
    std::optional<SamplePayoutAccount> payout_;
    QDateTime start_;
    QDateTime historyStart_;
    int booked_ = 0;
    std::function<void()> onBooked_;
    std::function<QDateTime()> clock_;
    std::vector<SampleKeptPurchase> kept_;
    std::shared_ptr<ProtectedStore> keep_;
    bool restored_ = false;
    void writeKept();
    void restoreRows(const QString& text);
    // The first run's start as kept, or this run's kept for the next when none is.
    void restoreHistoryStart(const std::optional<QString>& kept);
};

// An ISO date ("2026-12-16") or instant ("2026-12-16T10:00:00.000Z") `days` later, in the same
// form; anything else comes back as it was.
QString sampleShiftedDate(const QString& iso, qint64 days);

// Thrown by SampleWorld::book; `code` is the refusal the mock passes on in its own error type.
struct SampleWorldRefusal {
    QString code;
};

// The run's one sample world in "dev", null in "staging" and "prod". Its bookings refresh
// the money views through moneyViewsRefresherProvider.
extern const di::Provider<std::shared_ptr<SampleWorld>> sampleWorldProvider;
// Where the world keeps the clip purchases past the run: none unless the root gives its store.
extern const di::Provider<std::shared_ptr<ProtectedStore>> sampleWorldKeepStoreProvider;
inline constexpr const char* kSampleWorldKeptKey = "dev.sampleWorld.clipPurchases";
inline constexpr const char* kSampleWorldHistoryKey = "dev.sampleWorld.historyStart";
