#include "app/features/company/data/company_sample_books.h"

#include <QDateTime>

#include "app/core/samples/sample_world.h"
#include "app/features/company/domain/company_records.h"

namespace {
constexpr qint64 kStartTreasuryMinor = 18'450'000;

[[noreturn]] void refuseOverdraft() {
    throw CompanyException(QStringLiteral("INSUFFICIENT_CORPORATE_BALANCE"), MoneyOutcome::refused);
}
}  // namespace

SampleCompanyBooks::SampleCompanyBooks(std::shared_ptr<SampleWorld> world)
    : world_(std::move(world)), ownOperationalMinor_(world_ ? 0 : kStartTreasuryMinor) {}

qint64 SampleCompanyBooks::operationalMinor() const { return world_ ? world_->treasuryMinor() : ownOperationalMinor_; }

QDate SampleCompanyBooks::today() const {
    return (world_ ? world_->now() : QDateTime::currentDateTimeUtc()).toLocalTime().date();
}

qint64 SampleCompanyBooks::spentTodayMinor() const {
    qint64 sum = 0;
    const QDate day = today();
    for (const auto& [on, amount] : spent_)
        if (on == day) sum += amount;
    return sum;
}

void SampleCompanyBooks::takeOperational(qint64 amountMinor) {
    if (amountMinor <= 0) throw CompanyException(QStringLiteral("amount_invalid"), MoneyOutcome::refused);
    if (world_) {
        try {
            world_->moveTreasury(-amountMinor);
        } catch (const SampleWorldRefusal&) {
            refuseOverdraft();
        }
    } else {
        if (ownOperationalMinor_ < amountMinor) refuseOverdraft();
        ownOperationalMinor_ -= amountMinor;
    }
    spent_.emplace_back(today(), amountMinor);
}

void SampleCompanyBooks::settle(qint64 amountMinor) {
    takeOperational(amountMinor);
    settlingMinor_ += amountMinor;
    operationalReason_ = settlingReason_ = QStringLiteral("CORPORATE_SETTLEMENT_REQUESTED");
}

void SampleCompanyBooks::fundDeal(qint64 amountMinor) {
    takeOperational(amountMinor);
    escrowMinor_ += amountMinor;
    operationalReason_ = QStringLiteral("CORPORATE_INTERNAL_TRANSFER");
}

void SampleCompanyBooks::releaseDeal(qint64 amountMinor) { escrowMinor_ -= std::min(amountMinor, escrowMinor_); }

void SampleCompanyBooks::payroll(qint64 amountMinor, const std::pair<QString, QString>& referenceArEn) {
    if (!world_) {
        takeOperational(amountMinor);
        operationalReason_ = QStringLiteral("CORPORATE_PAYROLL_PAID");
        return;
    }
    try {
        world_->book(SampleMove::payroll, amountMinor, referenceArEn.first, referenceArEn.second);
    } catch (const SampleWorldRefusal& r) {
        if (r.code == QStringLiteral("insufficient_funds")) refuseOverdraft();
        throw CompanyException(r.code, MoneyOutcome::refused);
    }
    spent_.emplace_back(today(), amountMinor);
    operationalReason_ = QStringLiteral("CORPORATE_PAYROLL_PAID");
}

void SampleCompanyBooks::topUp(qint64 amountMinor) {
    if (amountMinor <= 0) return;
    if (world_) world_->moveTreasury(amountMinor);
    else ownOperationalMinor_ += amountMinor;
    operationalReason_ = QStringLiteral("CORPORATE_DEPOSIT");
}

const di::Provider<std::shared_ptr<SampleCompanyBooks>> sampleCompanyBooksProvider{
    "sampleCompanyBooksProvider",
    [](di::Ref& ref) { return std::make_shared<SampleCompanyBooks>(ref.watch(sampleWorldProvider)); }};
