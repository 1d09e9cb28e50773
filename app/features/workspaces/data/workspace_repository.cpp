/*
 * Supplies the workspaces a user can open and remembers which one was last chosen. The list comes
 * either from the server through HttpWorkspaceRepository or from the built-in samples of
 * MockWorkspaceRepository, and workspaceRepositoryProvider picks between them by environment. The
 * chosen domain type takes a separate path: SecureActiveWorkspaceStore keeps it as one text under
 * one key in the protected store, and its failures end there. A failed list request, by contrast,
 * reaches the caller unless its status is 404.
 */
#include "app/features/workspaces/data/workspace_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"

namespace {

// Keys and icon names pass through fromLatin1, so they must stay plain ASCII. The two titles
// arrive as ready QStrings because Arabic text cannot survive a Latin-1 conversion.
DomainWorkspaceItem workspaceSampleItem(const char* key, const QString& ar, const QString& en, const char* icon) {
    return DomainWorkspaceItem{QString::fromLatin1(key), ar, en, QString::fromLatin1(icon)};
}

// A sample workspace's heading; its items are set by the caller.
DomainWorkspace workspaceSample(const char* domainType, const QString& titleAr, const QString& titleEn, const QString& subtitleAr,
                                const QString& subtitleEn, const char* accentColor, const char* icon) {
    // Only the heading fields are filled here. A list the caller does not assign, such as topBar
    // for most samples, stays as DomainWorkspace itself initialises it.
    DomainWorkspace w;
    w.domainType = QString::fromLatin1(domainType);
    w.titleAr = titleAr;
    w.titleEn = titleEn;
    w.subtitleAr = subtitleAr;
    w.subtitleEn = subtitleEn;
    w.accentColor = QString::fromLatin1(accentColor);
    w.icon = QString::fromLatin1(icon);
    return w;
}

}  // namespace

// An account without workspaces and a failed request must stay distinguishable: the first ends in
// an empty vector, the second in a thrown HttpFailure.
QCoro::Task<std::vector<DomainWorkspace>> HttpWorkspaceRepository::fetchMine() {
    // The coroutine frame holds its own reference to the client, so the client outlives the wait
    // even if this repository is destroyed while the request is pending.
    std::shared_ptr<HttpClient> client = client_;
    const QString path = QStringLiteral("/api/v1/user-domains/workspaces");
    // Declared outside the try so that the body can be read after it. The handler below then
    // judges the request alone, not errors raised while the reply is being read.
    HttpResponse reply;
    try {
        auto t = client->get(path);
        reply = co_await std::move(t);
    } catch (const HttpFailure& e) {
        // A 404 is an answer here, not a fault. Any other status, and a failure without a reply,
        // is rethrown unchanged so that the caller sees the original HttpFailure.
        if (e.status() == 404) co_return std::vector<DomainWorkspace>{};
        throw;
    }
    // Reading the body is left to readWorkspacesReply; this method does not look inside it.
    co_return readWorkspacesReply(reply.body);
}

// Builds every sample afresh on each call, so a caller may change its copy without affecting the
// next one. Both languages travel in each item, and none is chosen here. Item keys are unique
// within one list but not across lists: "merchant.ledger" stands in the store's nav as "Ledger"
// and in its quickActions as "The book", so a lookup by key has to know which list it searches.
std::vector<DomainWorkspace> MockWorkspaceRepository::sample() {
    // Every sample workspace wears the brand's gold: the program looks like one product whichever is open.
    const DomainWorkspaceItem wallet = workspaceSampleItem("wallet", QStringLiteral("المحفظة"), QStringLiteral("Wallet"), "wallet");
    // Domain types are written in upper case, the same form domainTypeToken gives to types read
    // from the server, so exact comparisons between the two can match.
    DomainWorkspace store = workspaceSample("MERCHANT", QStringLiteral("متجري"), QStringLiteral("My store"),
                                        QStringLiteral("إدارة متجرك: مبيعاتك ودفترك وصفقاتك."),
                                        QStringLiteral("Run your store: sales, ledger and deals."), "#C9A227", "storefront");
    // The order of the braces is the order of the entries in the list. The wallet item is copied
    // into the middle here, while the other samples that carry it place it last.
    store.nav = {
        workspaceSampleItem("merchant.home", QStringLiteral("المتجر"), QStringLiteral("Store"), "storefront"),
        workspaceSampleItem("merchant.showroom", QStringLiteral("المعرض"), QStringLiteral("Showroom"), "package"),
        workspaceSampleItem("merchant.ledger", QStringLiteral("الدفتر"), QStringLiteral("Ledger"), "receipt"),
        wallet,
        workspaceSampleItem("trades", QStringLiteral("الصفقات"), QStringLiteral("Deals"), "handshake"),
        workspaceSampleItem("moments", QStringLiteral("Zenvar"), QStringLiteral("Zenvar"), "play_circle"),
    };
    // A quick action may lead outside the workspace's own keys: "trades.create" and "reels.upload"
    // do not begin with "merchant.", and the cash point offers "trades.create" as well.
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
        // Each entry shows its whole name on one line; a pane too narrow for all of them scrolls the strip.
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

    // The key prefix of a workspace's items is not derived from its domain type: these use
    // "ccash.", and the DELIVERY_REP sample uses "shipping.". Code that needs the type must take
    // it from domainType and not cut it out of a key.
    DomainWorkspace cash = workspaceSample("CORVEL_CASH", QStringLiteral("نقطة الكاش"), QStringLiteral("Cash point"),
                                        QStringLiteral("إيداع وسحب لعملائك، ورديّاتك ودفترك."),
                                        QStringLiteral("Deposits and withdrawals for your customers, shifts and book."), "#C9A227", "cash");
    // The first entry is the point's own home, as in the store and company samples; the remaining
    // samples have no ".home" entry and start with a working list.
    cash.nav = {
        workspaceSampleItem("ccash.home", QStringLiteral("النقطة"), QStringLiteral("Point"), "cash"),
        workspaceSampleItem("ccash.book", QStringLiteral("الدفتر"), QStringLiteral("Book"), "receipt"),
        workspaceSampleItem("ccash.customers", QStringLiteral("العملاء"), QStringLiteral("Customers"), "people"),
        wallet,
    };
    // Creating a deal reuses the store's key, titles and icon, so a change to that action has to
    // be made in both places.
    cash.quickActions = {
        workspaceSampleItem("ccash.links", QStringLiteral("رابط دفع"), QStringLiteral("Payment link"), "link"),
        workspaceSampleItem("trades.create", QStringLiteral("صفقة جديدة"), QStringLiteral("New deal"), "add_deal"),
    };
    // Besides the store, this is the one sample that assigns topBar. "chat" has no workspace
    // prefix, unlike its four neighbours.
    cash.topBar = {
        workspaceSampleItem("ccash.shifts", QStringLiteral("الورديّات"), QStringLiteral("Shifts"), "clock"),
        workspaceSampleItem("ccash.workers", QStringLiteral("العاملون"), QStringLiteral("Workers"), "people"),
        workspaceSampleItem("ccash.qr", QStringLiteral("نقطتي"), QStringLiteral("My point"), "settings"),
        workspaceSampleItem("ccash.wallets", QStringLiteral("محافظي"), QStringLiteral("My wallets"), "wallet"),
        workspaceSampleItem("chat", QStringLiteral("الرسائل"), QStringLiteral("Messages"), "chat"),
    };

    // From here on the samples set nav and, in some cases, quickActions, and leave topBar and
    // showroom unassigned.
    DomainWorkspace company = workspaceSample("COMPANY", QStringLiteral("شركتي"), QStringLiteral("My company"),
                                        QStringLiteral("الخزينة والفريق وصفقات المورّدين."),
                                        QStringLiteral("Treasury, team and supplier deals."), "#C9A227", "business");
    // "company.deals" comes back among the quick actions under a longer title, so the same key
    // carries two labels within this workspace.
    company.nav = {
        workspaceSampleItem("company.home", QStringLiteral("النظرة العامة"), QStringLiteral("Overview"), "business"),
        workspaceSampleItem("company.members", QStringLiteral("الفريق"), QStringLiteral("Team"), "people"),
        workspaceSampleItem("company.deals", QStringLiteral("الصفقات"), QStringLiteral("Deals"), "handshake"),
        workspaceSampleItem("company.treasury", QStringLiteral("الخزينة"), QStringLiteral("Treasury"), "account_balance"),
        workspaceSampleItem("company.approvals", QStringLiteral("الموافقات"), QStringLiteral("Approvals"), "how_to_vote"),
        workspaceSampleItem("company.audit", QStringLiteral("السجلّ"), QStringLiteral("Audit"), "history"),
        wallet,
    };
    // Payroll is reachable from this list alone; it has no entry in nav.
    company.quickActions = {
        workspaceSampleItem("company.deals", QStringLiteral("صفقات المورّدين"), QStringLiteral("Supplier deals"), "handshake"),
        workspaceSampleItem("company.payroll", QStringLiteral("الرواتب"), QStringLiteral("Payroll"), "receipt"),
    };
    // Built before the expert and the arbitrator but returned after them; the return statement
    // alone decides the final order.
    DomainWorkspace freelancer = workspaceSample("FREELANCER", QStringLiteral("عملي الحرّ"), QStringLiteral("My freelance work"),
                                        QStringLiteral("عروض الأسعار وخدماتك وملفّك."),
                                        QStringLiteral("Quotes, your services and your profile."), "#C9A227", "briefcase");
    // "freelancer.quotes" and the quick action "quotes.received" are two different keys: quotes
    // the freelancer made, and quotes made to this person.
    freelancer.nav = {
        workspaceSampleItem("freelancer.quotes", QStringLiteral("عروضي"), QStringLiteral("My quotes"), "description"),
        workspaceSampleItem("freelancer.services", QStringLiteral("خدماتي"), QStringLiteral("My services"), "briefcase"),
        workspaceSampleItem("freelancer.portfolio", QStringLiteral("أعمالي"), QStringLiteral("My work"), "person"),
        wallet,
    };
    freelancer.quickActions = {
        workspaceSampleItem("quotes.received", QStringLiteral("عروض وصلتني"), QStringLiteral("Quotes for me"), "inbox"),
    };
    // The inspections expert: requests first, then the open board and the own profile.
    DomainWorkspace expert = workspaceSample("EXPERT", QStringLiteral("الخبير"), QStringLiteral("Expert"),
                                        QStringLiteral("طلبات الفحص وتقاريرك وأسعارك."),
                                        QStringLiteral("Inspection requests, your reports and prices."), "#C9A227", "verified");
    // "expert.board" is repeated in quickActions with the same titles and icon, so renaming it
    // means editing both lists.
    expert.nav = {
        workspaceSampleItem("expert.requests", QStringLiteral("الطلبات"), QStringLiteral("Requests"), "fact_check"),
        workspaceSampleItem("expert.board", QStringLiteral("طلبات مفتوحة"), QStringLiteral("Open requests"), "inbox"),
        workspaceSampleItem("expert.profile", QStringLiteral("ملفّي"), QStringLiteral("My profile"), "person"),
        wallet,
    };
    expert.quickActions = {
        workspaceSampleItem("expert.board", QStringLiteral("طلبات مفتوحة"), QStringLiteral("Open requests"), "inbox"),
    };
    DomainWorkspace arbitrator = workspaceSample("ARBITRATOR", QStringLiteral("التحكيم"), QStringLiteral("Arbitration"),
                                        QStringLiteral("قضايا معروضة عليك، وملفاتها وتوصياتك."),
                                        QStringLiteral("Cases offered to you, their files and your recommendations."), "#C9A227", "gavel");
    // Assigns nav only; the marketer and the carrier below also go without quick actions.
    arbitrator.nav = {
        workspaceSampleItem("arbitrator.offers", QStringLiteral("معروضة عليّ"), QStringLiteral("Offered"), "inbox"),
        workspaceSampleItem("arbitrator.cases", QStringLiteral("قضاياي"), QStringLiteral("My cases"), "gavel"),
        wallet,
    };
    DomainWorkspace marketer = workspaceSample("MARKETER", QStringLiteral("التسويق"), QStringLiteral("Marketing"),
                                        QStringLiteral("روابطك وقنواتك وأرباحك."),
                                        QStringLiteral("Your links, channels and earnings."), "#C9A227", "campaign");
    // The shared wallet item is left out of this list. The earnings entry borrows the "wallet"
    // icon but keeps its own key, so the icon does not identify the target.
    marketer.nav = {
        workspaceSampleItem("marketer.board", QStringLiteral("الفرص"), QStringLiteral("Opportunities"), "search"),
        workspaceSampleItem("marketer.links", QStringLiteral("روابطي"), QStringLiteral("My links"), "link"),
        workspaceSampleItem("marketer.earnings", QStringLiteral("أرباحي"), QStringLiteral("Earnings"), "wallet"),
        workspaceSampleItem("marketer.performance", QStringLiteral("أدائي"), QStringLiteral("My performance"), "trending_up"),
    };
    // The carrier: the open shipment requests first, then what it carries and what it quoted.
    DomainWorkspace carrier = workspaceSample("DELIVERY_REP", QStringLiteral("الشحن"), QStringLiteral("Shipping"),
                                        QStringLiteral("طلبات الشحن وشحناتك وعروضك."),
                                        QStringLiteral("Shipment requests, your shipments and your quotes."), "#C9A227", "truck");
    carrier.nav = {
        workspaceSampleItem("shipping.board", QStringLiteral("الشحنات المتاحة"), QStringLiteral("Available shipments"), "truck"),
        workspaceSampleItem("shipping.myshipments", QStringLiteral("شحناتي"), QStringLiteral("My shipments"), "package"),
        workspaceSampleItem("shipping.myoffers", QStringLiteral("عروضي"), QStringLiteral("My offers"), "description"),
        wallet,
    };
    // The vector keeps this order, which is not the order of construction: expert and arbitrator
    // come before freelancer. The elements are copies, since a braced list cannot be moved from.
    return {store, cash, company, expert, arbitrator, freelancer, marketer, carrier};
}

// Nothing is awaited, so the task is already finished when the call returns, and it has no failure
// of its own to report.
QCoro::Task<std::vector<DomainWorkspace>> MockWorkspaceRepository::fetchMine() { co_return sample(); }

// Every way of having no usable choice collapses into nullopt, so a caller needs a single fallback
// and no error handling.
QCoro::Task<std::optional<QString>> SecureActiveWorkspaceStore::read() {
    // As in fetchMine, a local reference keeps the store alive across the wait.
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        auto t = store->read(QString::fromLatin1(kActiveWorkspaceKey));
        std::optional<QString> v = co_await std::move(t);
        // An empty text counts as no choice, which matches write, where an empty type removes the
        // entry instead of storing it.
        if (!v || v->isEmpty()) co_return std::nullopt;
        co_return v;
    } catch (...) {
        // A storage error costs the user the remembered choice and nothing more; it must not stop
        // the workspaces from opening.
        co_return std::nullopt;
    }
}

// Completes normally whether or not the store accepted the change. A caller that must know the
// outcome has to read the value back.
QCoro::Task<> SecureActiveWorkspaceStore::write(std::optional<QString> domainType) {
    std::shared_ptr<ProtectedStore> store = store_;
    const QString key = QString::fromLatin1(kActiveWorkspaceKey);
    try {
        // The optional is tested before it is dereferenced. "MERCHANT" is stored as given, with no
        // trimming or change of case, while nullopt and "" both take the removing branch.
        if (domainType && !domainType->isEmpty()) {
            auto t = store->write(key, *domainType);
            co_await std::move(t);
        } else {
            // Removing the key, rather than writing an empty text, leaves no entry behind for a
            // cleared choice.
            auto t = store->remove(key);
            co_await std::move(t);
        }
    } catch (...) {
    }
}

// Callers depend on the WorkspaceRepository interface and cannot tell which source answers.
const di::Provider<std::shared_ptr<WorkspaceRepository>> workspaceRepositoryProvider{
    "workspaceRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<WorkspaceRepository> {
        // Both the configuration and the client are watched rather than read once, so the
        // repository is tied to their current values.
        const AppEnv env = ref.watch(appConfigProvider).env();
        // The server is used for the two listed environments, and every other value falls through
        // to the samples. A new environment that should reach the server must be added to this
        // condition.
        if (env == AppEnv::staging || env == AppEnv::prod)
            return std::make_shared<HttpWorkspaceRepository>(ref.watch(dioProvider));
        // The client provider is not touched on this path, so the samples work without any network
        // setup.
        return std::make_shared<MockWorkspaceRepository>();
    }};

// Unlike the repository, the store does not depend on the environment: sample runs remember their
// choice through protectedStoreProvider too.
const di::Provider<std::shared_ptr<ActiveWorkspaceStore>> activeWorkspaceStoreProvider{
    "activeWorkspaceStoreProvider", [](di::Ref& ref) -> std::shared_ptr<ActiveWorkspaceStore> {
        return std::make_shared<SecureActiveWorkspaceStore>(ref.watch(protectedStoreProvider));
    }};
