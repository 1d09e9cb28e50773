#include "app/features/workspaces/data/workspace_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"

namespace {

DomainWorkspaceItem workspaceSampleItem(const char* key, const QString& ar, const QString& en, const char* icon) {
    return DomainWorkspaceItem{QString::fromLatin1(key), ar, en, QString::fromLatin1(icon)};
}

}  // namespace

QCoro::Task<std::vector<DomainWorkspace>> HttpWorkspaceRepository::fetchMine() {
    std::shared_ptr<HttpClient> client = client_;
    const QString path = QStringLiteral("/api/v1/user-domains/workspaces");
    HttpResponse reply;
    try {
        auto t = client->get(path);
        reply = co_await std::move(t);
    } catch (const HttpFailure& e) {
        if (e.status() == 404) co_return std::vector<DomainWorkspace>{};
        throw;
    }
    co_return readWorkspacesReply(reply.body);
}

std::vector<DomainWorkspace> MockWorkspaceRepository::sample() {
    // Every sample workspace wears the brand's gold: the program looks like one product whichever is open.
    DomainWorkspace store;
    store.domainType = QStringLiteral("MERCHANT");
    store.titleAr = QStringLiteral("متجري");
    store.titleEn = QStringLiteral("My store");
    store.subtitleAr = QStringLiteral("إدارة متجرك: مبيعاتك ودفترك وصفقاتك.");
    store.subtitleEn = QStringLiteral("Run your store: sales, ledger and deals.");
    store.accentColor = QStringLiteral("#C9A227");
    store.icon = QStringLiteral("storefront");
    store.nav = {
        workspaceSampleItem("merchant.home", QStringLiteral("المتجر"), QStringLiteral("Store"), "storefront"),
        workspaceSampleItem("merchant.showroom", QStringLiteral("المعرض"), QStringLiteral("Showroom"), "package"),
        workspaceSampleItem("merchant.ledger", QStringLiteral("الدفتر"), QStringLiteral("Ledger"), "receipt"),
        workspaceSampleItem("wallet", QStringLiteral("المحفظة"), QStringLiteral("Wallet"), "wallet"),
        workspaceSampleItem("trades", QStringLiteral("الصفقات"), QStringLiteral("Deals"), "handshake"),
        workspaceSampleItem("moments", QStringLiteral("Zenvar"), QStringLiteral("Zenvar"), "play_circle"),
    };
    store.quickActions = {
        workspaceSampleItem("trades.create", QStringLiteral("صفقة جديدة"), QStringLiteral("New deal"), "add_deal"),
        workspaceSampleItem("reels.upload", QStringLiteral("أضف مقطعًا"), QStringLiteral("Add a clip"), "video_add"),
        // The merchant's book and reports, only in the dev sample.
        workspaceSampleItem("merchant.ledger", QStringLiteral("الدفتر"), QStringLiteral("The book"), "receipt"),
        workspaceSampleItem("merchant.reports", QStringLiteral("تقاريري"), QStringLiteral("My reports"), "insights"),
        workspaceSampleItem("merchant.invoices", QStringLiteral("الفواتير"), QStringLiteral("Invoices"), "request_quote"),
    };
    // Running the store and promoting it, reached from the frame's top strip.
    store.topBar = {
        // Short labels: the strip's eight buttons share the window's width, each on one line.
        workspaceSampleItem("merchant.showroom.public", QStringLiteral("عين المشتري"), QStringLiteral("Buyer's view"),
                            "public_view"),
        workspaceSampleItem("merchant.notifications", QStringLiteral("تنبيهاتي"), QStringLiteral("My alerts"), "notifications"),
        workspaceSampleItem("merchant.qr", QStringLiteral("رمز الدفع"), QStringLiteral("Payment code"), "cash"),
        workspaceSampleItem("merchant.campaigns", QStringLiteral("حملاتي"), QStringLiteral("Campaigns"), "campaign"),
        workspaceSampleItem("merchant.adverts", QStringLiteral("إعلاناتي"), QStringLiteral("Adverts"), "play_circle"),
        workspaceSampleItem("merchant.promotions", QStringLiteral("التسويق"), QStringLiteral("Marketers"), "trending"),
        workspaceSampleItem("merchant.stores", QStringLiteral("متاجري"), QStringLiteral("My stores"), "storefront"),
        workspaceSampleItem("merchant.settings", QStringLiteral("ضبط المتجر"), QStringLiteral("Store settings"), "settings"),
    };
    // The showroom preview's "Manage showroom" chips.
    store.showroom = {
        workspaceSampleItem("merchant.settings", QStringLiteral("ضبط المتجر"), QStringLiteral("Store settings"), "settings"),
        workspaceSampleItem("merchant.adverts", QStringLiteral("إعلاناتي"), QStringLiteral("Adverts"), "play_circle"),
        workspaceSampleItem("merchant.campaigns", QStringLiteral("حملاتي"), QStringLiteral("Campaigns"), "campaign"),
    };

    DomainWorkspace cash;
    cash.domainType = QStringLiteral("CORVEL_CASH");
    cash.titleAr = QStringLiteral("نقطة الكاش");
    cash.titleEn = QStringLiteral("Cash point");
    cash.subtitleAr = QStringLiteral("إيداع وسحب لعملائك، ورديّاتك ودفترك.");
    cash.subtitleEn = QStringLiteral("Deposits and withdrawals for your customers, shifts and book.");
    cash.accentColor = QStringLiteral("#C9A227");
    cash.icon = QStringLiteral("cash");
    cash.nav = {
        workspaceSampleItem("ccash.home", QStringLiteral("النقطة"), QStringLiteral("Point"), "cash"),
        workspaceSampleItem("ccash.book", QStringLiteral("الدفتر"), QStringLiteral("Book"), "receipt"),
        workspaceSampleItem("ccash.customers", QStringLiteral("العملاء"), QStringLiteral("Customers"), "people"),
        workspaceSampleItem("wallet", QStringLiteral("المحفظة"), QStringLiteral("Wallet"), "wallet"),
    };
    cash.quickActions = {
        workspaceSampleItem("ccash.links", QStringLiteral("رابط دفع"), QStringLiteral("Payment link"), "link"),
        workspaceSampleItem("trades.create", QStringLiteral("صفقة جديدة"), QStringLiteral("New deal"), "add_deal"),
    };
    cash.topBar = {
        workspaceSampleItem("ccash.shifts", QStringLiteral("الورديّات"), QStringLiteral("Shifts"), "clock"),
        workspaceSampleItem("ccash.workers", QStringLiteral("العاملون"), QStringLiteral("Workers"), "people"),
        workspaceSampleItem("ccash.qr", QStringLiteral("نقطتي"), QStringLiteral("My point"), "settings"),
        workspaceSampleItem("ccash.wallets", QStringLiteral("محافظي"), QStringLiteral("My wallets"), "wallet"),
        workspaceSampleItem("chat", QStringLiteral("الرسائل"), QStringLiteral("Messages"), "chat"),
    };

    DomainWorkspace company;
    company.domainType = QStringLiteral("COMPANY");
    company.titleAr = QStringLiteral("شركتي");
    company.titleEn = QStringLiteral("My company");
    company.subtitleAr = QStringLiteral("الخزينة والفريق وصفقات المورّدين.");
    company.subtitleEn = QStringLiteral("Treasury, team and supplier deals.");
    company.accentColor = QStringLiteral("#C9A227");
    company.icon = QStringLiteral("business");
    company.nav = {
        workspaceSampleItem("company.home", QStringLiteral("النظرة العامة"), QStringLiteral("Overview"), "business"),
        workspaceSampleItem("company.members", QStringLiteral("الفريق"), QStringLiteral("Team"), "people"),
        workspaceSampleItem("company.deals", QStringLiteral("الصفقات"), QStringLiteral("Deals"), "handshake"),
        workspaceSampleItem("company.treasury", QStringLiteral("الخزينة"), QStringLiteral("Treasury"), "account_balance"),
        workspaceSampleItem("company.approvals", QStringLiteral("الموافقات"), QStringLiteral("Approvals"), "how_to_vote"),
        workspaceSampleItem("company.audit", QStringLiteral("السجلّ"), QStringLiteral("Audit"), "history"),
        workspaceSampleItem("wallet", QStringLiteral("المحفظة"), QStringLiteral("Wallet"), "wallet"),
    };
    company.quickActions = {
        workspaceSampleItem("company.deals", QStringLiteral("صفقات المورّدين"), QStringLiteral("Supplier deals"), "handshake"),
        workspaceSampleItem("company.payroll", QStringLiteral("الرواتب"), QStringLiteral("Payroll"), "receipt"),
    };
    DomainWorkspace freelancer;
    freelancer.domainType = QStringLiteral("FREELANCER");
    freelancer.titleAr = QStringLiteral("عملي الحرّ");
    freelancer.titleEn = QStringLiteral("My freelance work");
    freelancer.subtitleAr = QStringLiteral("عروض الأسعار وخدماتك وملفّك.");
    freelancer.subtitleEn = QStringLiteral("Quotes, your services and your profile.");
    freelancer.accentColor = QStringLiteral("#C9A227");
    freelancer.icon = QStringLiteral("briefcase");
    freelancer.nav = {
        workspaceSampleItem("freelancer.quotes", QStringLiteral("عروضي"), QStringLiteral("My quotes"), "description"),
        workspaceSampleItem("freelancer.services", QStringLiteral("خدماتي"), QStringLiteral("My services"), "briefcase"),
        workspaceSampleItem("freelancer.portfolio", QStringLiteral("أعمالي"), QStringLiteral("My work"), "person"),
        workspaceSampleItem("wallet", QStringLiteral("المحفظة"), QStringLiteral("Wallet"), "wallet"),
    };
    freelancer.quickActions = {
        workspaceSampleItem("quotes.received", QStringLiteral("عروض وصلتني"), QStringLiteral("Quotes for me"), "inbox"),
    };
    // The inspections expert: requests first, then the open board and the own profile.
    DomainWorkspace expert;
    expert.domainType = QStringLiteral("EXPERT");
    expert.titleAr = QStringLiteral("الخبير");
    expert.titleEn = QStringLiteral("Expert");
    expert.subtitleAr = QStringLiteral("طلبات الفحص وتقاريرك وأسعارك.");
    expert.subtitleEn = QStringLiteral("Inspection requests, your reports and prices.");
    expert.accentColor = QStringLiteral("#C9A227");
    expert.icon = QStringLiteral("verified");
    expert.nav = {
        workspaceSampleItem("expert.requests", QStringLiteral("الطلبات"), QStringLiteral("Requests"), "fact_check"),
        workspaceSampleItem("expert.board", QStringLiteral("طلبات مفتوحة"), QStringLiteral("Open requests"), "inbox"),
        workspaceSampleItem("expert.profile", QStringLiteral("ملفّي"), QStringLiteral("My profile"), "person"),
        workspaceSampleItem("wallet", QStringLiteral("المحفظة"), QStringLiteral("Wallet"), "wallet"),
    };
    expert.quickActions = {
        workspaceSampleItem("expert.board", QStringLiteral("طلبات مفتوحة"), QStringLiteral("Open requests"), "inbox"),
    };
    DomainWorkspace arbitrator;
    arbitrator.domainType = QStringLiteral("ARBITRATOR");
    arbitrator.titleAr = QStringLiteral("التحكيم");
    arbitrator.titleEn = QStringLiteral("Arbitration");
    arbitrator.subtitleAr = QStringLiteral("قضايا معروضة عليك، وملفاتها وتوصياتك.");
    arbitrator.subtitleEn = QStringLiteral("Cases offered to you, their files and your recommendations.");
    arbitrator.accentColor = QStringLiteral("#C9A227");
    arbitrator.icon = QStringLiteral("gavel");
    arbitrator.nav = {
        workspaceSampleItem("arbitrator.offers", QStringLiteral("معروضة عليّ"), QStringLiteral("Offered"), "inbox"),
        workspaceSampleItem("arbitrator.cases", QStringLiteral("قضاياي"), QStringLiteral("My cases"), "gavel"),
        workspaceSampleItem("wallet", QStringLiteral("المحفظة"), QStringLiteral("Wallet"), "wallet"),
    };
    DomainWorkspace marketer;
    marketer.domainType = QStringLiteral("MARKETER");
    marketer.titleAr = QStringLiteral("التسويق");
    marketer.titleEn = QStringLiteral("Marketing");
    marketer.subtitleAr = QStringLiteral("روابطك وقنواتك وأرباحك.");
    marketer.subtitleEn = QStringLiteral("Your links, channels and earnings.");
    marketer.accentColor = QStringLiteral("#C9A227");
    marketer.icon = QStringLiteral("campaign");
    marketer.nav = {
        workspaceSampleItem("marketer.board", QStringLiteral("الفرص"), QStringLiteral("Opportunities"), "search"),
        workspaceSampleItem("marketer.links", QStringLiteral("روابطي"), QStringLiteral("My links"), "link"),
        workspaceSampleItem("marketer.earnings", QStringLiteral("أرباحي"), QStringLiteral("Earnings"), "wallet"),
        workspaceSampleItem("marketer.performance", QStringLiteral("أدائي"), QStringLiteral("My performance"), "trending_up"),
    };
    // The carrier: the open shipment requests first, then what it carries and what it quoted.
    DomainWorkspace carrier;
    carrier.domainType = QStringLiteral("DELIVERY_REP");
    carrier.titleAr = QStringLiteral("الشحن");
    carrier.titleEn = QStringLiteral("Shipping");
    carrier.subtitleAr = QStringLiteral("طلبات الشحن وشحناتك وعروضك.");
    carrier.subtitleEn = QStringLiteral("Shipment requests, your shipments and your quotes.");
    carrier.accentColor = QStringLiteral("#C9A227");
    carrier.icon = QStringLiteral("truck");
    carrier.nav = {
        workspaceSampleItem("shipping.board", QStringLiteral("الشحنات المتاحة"), QStringLiteral("Available shipments"), "truck"),
        workspaceSampleItem("shipping.myshipments", QStringLiteral("شحناتي"), QStringLiteral("My shipments"), "package"),
        workspaceSampleItem("shipping.myoffers", QStringLiteral("عروضي"), QStringLiteral("My offers"), "description"),
        workspaceSampleItem("wallet", QStringLiteral("المحفظة"), QStringLiteral("Wallet"), "wallet"),
    };
    return {store, cash, company, expert, arbitrator, freelancer, marketer, carrier};
}

QCoro::Task<std::vector<DomainWorkspace>> MockWorkspaceRepository::fetchMine() { co_return sample(); }

QCoro::Task<std::optional<QString>> SecureActiveWorkspaceStore::read() {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        auto t = store->read(QString::fromLatin1(kActiveWorkspaceKey));
        std::optional<QString> v = co_await std::move(t);
        if (!v || v->isEmpty()) co_return std::nullopt;
        co_return v;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> SecureActiveWorkspaceStore::write(std::optional<QString> domainType) {
    std::shared_ptr<ProtectedStore> store = store_;
    const QString key = QString::fromLatin1(kActiveWorkspaceKey);
    try {
        if (domainType && !domainType->isEmpty()) {
            auto t = store->write(key, *domainType);
            co_await std::move(t);
        } else {
            auto t = store->remove(key);
            co_await std::move(t);
        }
    } catch (...) {
    }
}

const di::Provider<std::shared_ptr<WorkspaceRepository>> workspaceRepositoryProvider{
    "workspaceRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<WorkspaceRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        if (env == AppEnv::staging || env == AppEnv::prod)
            return std::make_shared<HttpWorkspaceRepository>(ref.watch(dioProvider));
        return std::make_shared<MockWorkspaceRepository>();
    }};

const di::Provider<std::shared_ptr<ActiveWorkspaceStore>> activeWorkspaceStoreProvider{
    "activeWorkspaceStoreProvider", [](di::Ref& ref) -> std::shared_ptr<ActiveWorkspaceStore> {
        return std::make_shared<SecureActiveWorkspaceStore>(ref.watch(protectedStoreProvider));
    }};
