#include "app/features/company/data/company_sample_repository.h"

#include "app/core/di/future_chain.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"
#include "app/features/company/data/company_sample_books.h"

namespace {
const QString kSampleCompany = QStringLiteral("company-demo-1");
const QString kSampleOwnerId = QStringLiteral("mock-user-1");
}

SampleCompanyRepository::SampleCompanyRepository(bool member, std::shared_ptr<SampleCompanyBooks> books)
    : member_(member), books_(books ? std::move(books) : std::make_shared<SampleCompanyBooks>()) {
    // The owner is the signed-in person ("mock-user-1"), named at each fetch as every page names them.
    members_ = {
        {kSampleOwnerId, std::nullopt, QStringLiteral("+201001234567"), QStringLiteral("COMPANY_OWNER"), true},
        {QStringLiteral("member-2"), words_(QStringLiteral(u"كريم عادل"), QStringLiteral("Karim Adel")), QStringLiteral("+201112223334"),
         QStringLiteral("COMPANY_FINANCE"), true},
        {QStringLiteral("member-3"), words_(QStringLiteral("سارة محمود"), QStringLiteral("Sara Mahmoud")), QStringLiteral("+201223334445"),
         QStringLiteral("COMPANY_OPERATIONS"), true},
        {QStringLiteral("member-4"), words_(QStringLiteral(u"عمر حسن"), QStringLiteral("Omar Hassan")), QStringLiteral("+201556667778"),
         QStringLiteral("COMPANY_VIEWER"), false},
    };
}

QCoro::Task<std::vector<CompanyMembership>> SampleCompanyRepository::fetchMine() {
    if (!member_) co_return std::vector<CompanyMembership>{};
    co_return std::vector<CompanyMembership>{{kSampleCompany, tr2(QStringLiteral("شركة النيل للتجارة"), QStringLiteral("Nile Trading Company")), QStringLiteral("ACTIVE"),
                                              QStringLiteral("COMPANY_OWNER")}};
}

QCoro::Task<CompanyBalances> SampleCompanyRepository::fetchBalances(QString) {
    CompanyBalances b;
    b.operational = QString::number(books_->operationalMinor());
    b.escrowAllocation = QString::number(books_->escrowMinor());
    b.feeAccount = QString::number(books_->feesMinor());
    b.settlementHolding = QString::number(books_->settlingMinor());
    b.dailyLimitMinor = QString::number(SampleCompanyBooks::kDailyLimitMinor);
    b.todaySpentMinor = QString::number(books_->spentTodayMinor());
    co_return b;
}

// Members are returned through a copy: GCC 12 moves from a member named in `co_return`.
QCoro::Task<std::vector<CompanyMember>> SampleCompanyRepository::fetchMembers(QString) {
    for (CompanyMember& m : members_)
        words_.follow(m.name);
    for (CompanyMember& m : members_)
        if (m.id == kSampleOwnerId)
            m.name = books_->world() ? books_->world()->displayName() : tr2(QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud"));
    return di::readyTask(members_);
}

CompanyMember* SampleCompanyRepository::member(const QString& id) {
    for (CompanyMember& m : members_)
        if (m.id == id) return &m;
    throw CompanyException(QStringLiteral("not_found"));
}

// As the server does, the owner is never removed: the refusal carries its own words, which the
// page shows as it shows any server refusal.
QCoro::Task<> SampleCompanyRepository::removeMember(QString, QString memberId) {
    CompanyMember* m = member(memberId);
    if (m->role == u"COMPANY_OWNER") {
        const QString code = QStringLiteral("COMPANY_OWNER_NOT_REMOVABLE");
        ServerRefusals::rememberFrom(json::Object{
            {QStringLiteral("error"),
             json::Object{{QStringLiteral("code"), code},
                          {QStringLiteral("display"),
                           json::Object{{QStringLiteral("ar"), QStringLiteral("لا يُزال مالك الشركة منها.")},
                                        {QStringLiteral("en"), QStringLiteral("The company's owner cannot be removed.")}}}}}});
        throw CompanyException(code);
    }
    m->active = false;
    co_return;
}

QCoro::Task<> SampleCompanyRepository::reactivateMember(QString, QString memberId) {
    member(memberId)->active = true;
    co_return;
}

QCoro::Task<> SampleCompanyRepository::changeRole(QString, QString memberId, CompanyRole role) {
    CompanyMember* m = member(memberId);
    // the owner's role is his for as long as he owns the company, as the server keeps it
    if (m->role == u"COMPANY_OWNER" && role != CompanyRole::owner) {
        const QString code = QStringLiteral("COMPANY_OWNER_ROLE_FIXED");
        ServerRefusals::rememberFrom(json::Object{
            {QStringLiteral("error"),
             json::Object{{QStringLiteral("code"), code},
                          {QStringLiteral("display"),
                           json::Object{{QStringLiteral("ar"), QStringLiteral("لا يتغيّر دور مالك الشركة.")},
                                        {QStringLiteral("en"), QStringLiteral("The company's owner keeps the owner's role.")}}}}}});
        throw CompanyException(code);
    }
    m->role = companyRoleWire(role);
    co_return;
}

QCoro::Task<CompanyInvite> SampleCompanyRepository::invite(QString, QString phone, CompanyRole role) {
    ++invites_;
    members_.push_back({QStringLiteral("member-invited-%1").arg(invites_), std::nullopt, phone, companyRoleWire(role), false});
    // an invitation made now lasts a week from now, as the server's do
    const QDateTime now = books_ && books_->world() ? books_->world()->now() : QDateTime::currentDateTimeUtc();
    const QString code = QStringLiteral("INV-%1-%2").arg(now.toUTC().toString(QStringLiteral("yyMM"))).arg(invites_, 4, 10, QLatin1Char('0'));
    co_return CompanyInvite{code, now.toUTC().addDays(7).toString(Qt::ISODate)};
}

SampleCompanySetupRepository::SampleCompanySetupRepository(QString status, std::optional<QString> reason,
                                                           std::shared_ptr<SampleCompanyBooks> books)
    : books_(books ? std::move(books) : std::make_shared<SampleCompanyBooks>()) {
    CompanyProfile p;
    p.companyName = words_(QStringLiteral("شركة النيل للتجارة"), QStringLiteral("Nile Trading Company"));
    p.tradeName = QStringLiteral("Nile Trading");
    p.legalForm = QStringLiteral("LLC");
    p.commercialReg = QStringLiteral("123456");
    p.industry = QStringLiteral("Retail");
    p.contactPhone = QStringLiteral("+201001234567");
    p.kycDocsStatus = std::move(status);
    p.kycRejectReason = std::move(reason);
    setup_.profile = p;
    setup_.papers = {{QStringLiteral("paper-1"), QStringLiteral("COMMERCIAL_REGISTER")}};
    setup_.requiredDocs = {QStringLiteral("COMMERCIAL_REGISTER"), QStringLiteral("TAX_CARD"), QStringLiteral("SIGNATORY_PROOF")};
    const auto make = [](const char* id, const QString& title, const char* amount, const char* status) {
        CompanyDeal d;
        d.id = QString::fromLatin1(id);
        d.title = title;
        d.amountMinor = QString::fromLatin1(amount);
        d.status = QString::fromLatin1(status);
        return d;
    };
    CompanyDeal pay = make("company-deal-1", words_(QStringLiteral("أقمشة قطنية — 200 متر"), QStringLiteral("Cotton fabric — 200 metres")), "4500000", "AwaitingFunding");
    pay.hasSeller = true;
    pay.sellerName = words_(QStringLiteral("مصنع الدلتا للنسيج"), QStringLiteral("Delta Textile Factory"));
    pay.openedByName = words_(QStringLiteral(u"كريم عادل"), QStringLiteral("Karim Adel"));
    CompanyDeal second = make("company-deal-2", words_(QStringLiteral(u"كراسي مكتب × 12"), QStringLiteral("Office chairs x 12")), "1800000", "AwaitingFunding");
    second.approvalStatus = QStringLiteral("PENDING");
    second.shareToken = QStringLiteral("SHARE-DEMO-2");
    CompanyDeal delivery = make("company-deal-3", words_(QStringLiteral("طابعات ليزر"), QStringLiteral("Laser printers")), "960000", "InDelivery");
    delivery.hasSeller = true;
    delivery.sellerName = words_(QStringLiteral(u"القاهرة للأدوات المكتبية"), QStringLiteral("Cairo Office Supplies"));
    deals_ = {pay, second, delivery};
}

QCoro::Task<CompanySetup> SampleCompanySetupRepository::fetchSetup() {
    if (setup_.profile) words_.follow(setup_.profile->companyName);
    return di::readyTask(setup_);
}

QCoro::Task<CompanySetup> SampleCompanySetupRepository::saveProfile(CompanyProfile profile) {
    if (setup_.profile) profile.kycDocsStatus = setup_.profile->kycDocsStatus;
    setup_.profile = std::move(profile);
    return di::readyTask(setup_);
}

QCoro::Task<> SampleCompanySetupRepository::submit() {
    if (setup_.profile) setup_.profile->kycDocsStatus = QStringLiteral("DOCS_SUBMITTED");
    co_return;
}

QCoro::Task<> SampleCompanySetupRepository::uploadPaper(QString paperType, QByteArray, QString) {
    setup_.papers.push_back({QStringLiteral("paper-new-%1").arg(++papers_), paperType});
    co_return;
}

QCoro::Task<> SampleCompanySetupRepository::removePaper(QString paperId) {
    std::erase_if(setup_.papers, [&](const CompanyPaper& p) { return p.id == paperId; });
    co_return;
}

QCoro::Task<CompanyDeals> SampleCompanySetupRepository::fetchDeals(QString) {
    for (CompanyDeal& x : deals_) {
        words_.follow(x.title);
        words_.follow(x.sellerName);
        words_.follow(x.openedByName);
    }
    CompanyDeals d;
    d.deals = deals_;
    qint64 held = 0;
    for (const CompanyDeal& x : deals_)
        if (x.status == u"Funded" || x.receivable()) held += x.amountMinor.toLongLong();
    d.heldInDealsMinor = QString::number(held);
    co_return d;
}

CompanyDeal& SampleCompanySetupRepository::deal(const QString& id) {
    for (CompanyDeal& d : deals_)
        if (d.id == id) return d;
    throw CompanyException(QStringLiteral("not_found"));
}

QCoro::Task<QString> SampleCompanySetupRepository::createDeal(QString, CompanyDealDraft draft) {
    CompanyDeal d;
    d.id = QStringLiteral("company-deal-new-%1").arg(++created_);
    d.title = draft.title;
    d.amountMinor = QString::number(draft.amountMinor);
    d.status = QStringLiteral("AwaitingFunding");
    d.hasSeller = (draft.sellerPhone && !draft.sellerPhone->isEmpty()) || (draft.sellerAccount && !draft.sellerAccount->isEmpty());
    if (!d.hasSeller) d.shareToken = QStringLiteral("SHARE-DEMO-NEW-%1").arg(created_);
    deals_.insert(deals_.begin(), d);
    co_return d.id;
}

// The deal's hold goes to the supplier; a deal already completed moves nothing again.
QCoro::Task<> SampleCompanySetupRepository::confirmDeal(QString, QString dealId, QString) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("TRADE_RELEASE"), dealId);
    if (!co_await std::move(askPin)) throw CompanyException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    CompanyDeal& d = deal(dealId);
    if (!d.receivable()) co_return;
    books_->releaseDeal(d.amountMinor.toLongLong());
    d.status = QStringLiteral("Completed");
}

// The deal's amount leaves the operating balance into escrow; a deal already paid moves nothing again.
QCoro::Task<QString> SampleCompanySetupRepository::fundDeal(QString, QString dealId, QString) {
    auto askPin = sampleMoneyExitAuthorized(QStringLiteral("CORPORATE_DEAL_PAY"), dealId);
    if (!co_await std::move(askPin)) throw CompanyException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    CompanyDeal& d = deal(dealId);
    if (d.status != u"AwaitingFunding") co_return QStringLiteral("FUNDED");
    books_->fundDeal(d.amountMinor.toLongLong());
    d.status = QStringLiteral("InDelivery");
    co_return QStringLiteral("FUNDED");
}

QCoro::Task<CompanyTopup> SampleCompanySetupRepository::createTopup(QString, qint64 amountMinor, QString) {
    topupChecks_ = 0;
    topupMinor_ = amountMinor;
    co_return CompanyTopup{QStringLiteral("https://checkout.example.invalid/pay/demo"), QStringLiteral("order-demo-1")};
}

QCoro::Task<bool> SampleCompanySetupRepository::topupCredited(QString, QString) {
    if (++topupChecks_ < 2) co_return false;
    books_->topUp(std::exchange(topupMinor_, 0));
    co_return true;
}
