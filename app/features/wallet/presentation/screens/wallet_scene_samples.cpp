/*
 * Serves the bills and loyalty repositories from values built in memory, with the texts passed
 * through tr2 on each fetch. Both classes stay private to this file and are reached through the
 * two factory functions at the end. The methods contain no co_await, so a task has its result as
 * soon as it is called. Writes are accepted and dropped, so later reads give the same data.
 */
#include "app/features/wallet/presentation/screens/wallet_scene_samples.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {
class SceneBillsRepository : public BillsRepository {
public:
    // The first field of a type is the code that the saved bills below repeat in billType, so the
    // two lists must be changed together.
    QCoro::Task<BillTypes> fetchTypes() override {
        BillTypes t;
        t.types = {{QStringLiteral("ELECTRICITY_METER"), tr2(QStringLiteral("عدّاد كهرباء"), QStringLiteral("Electricity meter")), QStringLiteral("رقم العدّاد")},
                   {QStringLiteral("WATER"), tr2(QStringLiteral("مياه"), QStringLiteral("Water")), tr2(QStringLiteral("رقم الاشتراك"), QStringLiteral("Subscription number"))},
                   {QStringLiteral("INTERNET"), tr2(QStringLiteral("إنترنت"), QStringLiteral("Internet")), tr2(QStringLiteral("رقم الخط"), QStringLiteral("Line number"))}};
        co_return t;
    }
    QCoro::Task<std::vector<SavedBill>> fetchSaved() override {
        SavedBill home;
        home.id = QStringLiteral("bill-1");
        home.billType = QStringLiteral("ELECTRICITY_METER");
        home.accountNumber = QStringLiteral("10293847");
        home.nickname = tr2(QStringLiteral("بيت العيلة"), QStringLiteral("Family home"));
        home.billerName = tr2(QStringLiteral(u"شمال القاهرة"), QStringLiteral("North Cairo"));
        home.reminderDay = 5;
        // Nickname, biller name and reminder day stay at their defaults here, so the list holds
        // one fully filled bill and one sparse one.
        SavedBill net;
        net.id = QStringLiteral("bill-2");
        net.billType = QStringLiteral("INTERNET");
        net.accountNumber = QStringLiteral("0225550199");
        co_return std::vector<SavedBill>{home, net};
    }
    QCoro::Task<> save(SaveBillRequest) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

class SceneLoyaltyRepository : public LoyaltyRepository {
public:
    // The base gets a null pointer, so a method added to the base needs an override here if it
    // uses that argument.
    SceneLoyaltyRepository() : LoyaltyRepository(nullptr) {}
    QCoro::Task<LoyaltyHome> home() override {
        LoyaltyHome h;
        // Balance and lifetime points both lie between the SILVER threshold of 10000 and GOLD at
        // 50000, which keeps them in line with the tier set below.
        h.account.pointsBalance = 12840;
        h.account.pointsLifetime = 18200;
        h.account.tier = QStringLiteral("SILVER");
        h.account.program.enabled = true;
        h.account.program.kycBonusPts = 200;
        h.account.program.referralSignupPts = 100;
        h.account.program.referralKycPts = 300;
        h.account.program.referralFirstTradePts = 500;
        h.tiers = {{QStringLiteral("BRONZE"), 0, std::nullopt}, {QStringLiteral("SILVER"), 10000, std::nullopt}, {QStringLiteral("GOLD"), 50000, std::nullopt}};
        h.referral.code = QStringLiteral("AHMED24");  // the person's own (Ahmed Mahmoud's)
        h.referral.signupCount = 4;
        h.referral.kycCount = 2;
        h.referral.tradeCount = 1;
        // 1100 is 2 x 300 for the KYC count plus 1 x 500 for the trade count; sign-ups add
        // nothing, like the SIGNUP entry with 0 points.
        h.referral.totalPointsEarned = 1100;
        h.referral.recentReferrals = {{QStringLiteral("FIRST_TRADE"), 500, tr2(QStringLiteral(u"كريم"), QStringLiteral("Karim"))}, {QStringLiteral("SIGNUP"), 0, std::nullopt}};
        h.referral.canApplyCode = true;
        // Spending is a negative entry. The three add up to 1600, so they don't account for the
        // whole balance.
        h.history = {{2500, QStringLiteral("TRADE_COMPLETE"), std::nullopt}, {-1200, QStringLiteral("REDEMPTION"), std::nullopt},
                     {300, QStringLiteral("REFERRAL_KYC"), std::nullopt}};
        co_return h;
    }
    QCoro::Task<RedeemResult> redeem(LoyaltyPoints, QString) override { co_return RedeemResult{}; }
    QCoro::Task<> applyCode(QString) override { co_return; }
};
}  // namespace

std::shared_ptr<BillsRepository> walletSceneBills() { return std::make_shared<SceneBillsRepository>(); }
std::shared_ptr<LoyaltyRepository> walletSceneLoyalty() { return std::make_shared<SceneLoyaltyRepository>(); }
