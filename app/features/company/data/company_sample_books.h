#pragma once

// The sample company's money in "dev": one record that every company sample reads and books
// in, so the overview, the treasury, the supplier deals and the payroll never disagree. The
// operating balance is the run's sample world's treasury (payroll is paid from it there); what
// the supplier deals hold, what is on its way to the bank, the fee account and what left the
// treasury today are kept here.

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"

class SampleWorld;

class SampleCompanyBooks {
public:
    static constexpr qint64 kDailyLimitMinor = 25'000'000;

    // Without a world (screenshot scenes, unit tests) the books keep their own operating balance.
    explicit SampleCompanyBooks(std::shared_ptr<SampleWorld> world = nullptr);

    const std::shared_ptr<SampleWorld>& world() const { return world_; }
    qint64 operationalMinor() const;
    qint64 escrowMinor() const { return escrowMinor_; }
    qint64 settlingMinor() const { return settlingMinor_; }
    qint64 feesMinor() const { return feesMinor_; }
    qint64 spentTodayMinor() const;
    qint64 totalMinor() const { return operationalMinor() + escrowMinor_ + settlingMinor_ + feesMinor_; }

    // The moves out of the operating balance refuse more than it holds
    // ("INSUFFICIENT_CORPORATE_BALANCE") and then change nothing.
    // A withdrawal: on its way to the bank until the bank confirms.
    void settle(qint64 amountMinor);
    // A supplier deal paid: held in escrow until its receipt is confirmed, then paid out.
    void fundDeal(qint64 amountMinor);
    void releaseDeal(qint64 amountMinor);
    // A payroll batch, booked in the world as payroll.
    void payroll(qint64 amountMinor, const std::pair<QString, QString>& referenceArEn);
    // A card top-up credited.
    void topUp(qint64 amountMinor);
    // The reason code of the last move in and out of the operating balance and of what is on its
    // way to the bank, as the treasury's segments name them.
    const QString& operationalLastReason() const { return operationalReason_; }
    const QString& settlingLastReason() const { return settlingReason_; }

private:
    void takeOperational(qint64 amountMinor);
    QDate today() const;

    std::shared_ptr<SampleWorld> world_;
    qint64 ownOperationalMinor_;
    // the one supplier deal under way when the samples start ("Laser printers", in delivery)
    qint64 escrowMinor_ = 960'000;
    // the withdrawal of 12,000.00 the audit shows on its way
    qint64 settlingMinor_ = 1'200'000;
    qint64 feesMinor_ = 35'000;
    // the card top-up the audit shows last, and the confirmed withdrawal before it
    QString operationalReason_ = QStringLiteral("CORPORATE_DEPOSIT");
    QString settlingReason_ = QStringLiteral("CORPORATE_SETTLEMENT_CONFIRMED");
    std::vector<std::pair<QDate, qint64>> spent_;
};

// The run's one company books in "dev", on the run's sample world.
extern const di::Provider<std::shared_ptr<SampleCompanyBooks>> sampleCompanyBooksProvider;
