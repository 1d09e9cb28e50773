/*
 * Turns the target keys and icon names a workspace carries into things the app can open or draw. A
 * key is looked up in the row table for its route name, the route table gives the page behind that
 * name, and the screen registry says whether the page is there to open. canOpen and open share
 * this path, and open begins with canOpen, so an entry reported as closed does not navigate. Home
 * pages go by a map of their own, from key straight to screen name, as the home gate builds them
 * without a route.
 */
#include "app/features/workspaces/presentation/workspace_targets.h"

#include <QHash>

#include "app/core/di/provider_container.h"
#include "app/core/router/route_table.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_symbols.h"

namespace {

// Each row holds the key, the route name and an optional tab. Several keys may lead to one route:
// "merchant.products" and "merchant.showroom" open the same page, and the creator rows share one
// route and differ by tab. A null route name marks a target opened through
// reelUploadOpenerProvider instead of the router. A key missing here cannot be opened.
const std::vector<WorkspaceTargetRow> kWorkspaceTargetRows = {
    {"wallet", "wallet", nullptr},
    {"trades", "trades", nullptr},
    {"trades.create", "trade-create", nullptr},
    {"moments", "reels", nullptr},
    {"reels.upload", nullptr, nullptr},
    {"contracts", "contracts", nullptr},
    {"account", "profile", nullptr},
    {"chat", "chat", nullptr},
    {"merchant.home", "merchant-home", nullptr},
    {"merchant.ledger", "merchant-ledger", nullptr},
    {"merchant.invoices", "merchant-invoices", nullptr},
    {"merchant.stores", "merchant-stores", nullptr},
    {"merchant.notifications", "merchant-notifications", nullptr},
    {"merchant.reports", "merchant-reports", nullptr},
    {"merchant.qr", "merchant-qr", nullptr},
    {"merchant.products", "merchant-products", nullptr},
    {"merchant.adverts", "merchant-adverts", nullptr},
    {"merchant.campaigns", "merchant-campaigns", nullptr},
    {"merchant.showroom", "merchant-products", nullptr},
    {"merchant.showroom.public", "merchant-showroom", nullptr},
    {"merchant.settings", "merchant-settings", nullptr},
    {"merchant.promotions", "merchant-promotions", nullptr},
    {"marketer.board", "marketer-board", nullptr},
    {"marketer.links", "marketer-links", nullptr},
    {"marketer.earnings", "marketer-earnings", nullptr},
    {"marketer.performance", "marketer-performance", nullptr},
    {"expert.requests", "expert-requests", nullptr},
    {"arbitrator.offers", "arbitrator-offers", nullptr},
    {"arbitrator.cases", "arbitrator-cases", nullptr},
    {"expert.profile", "expert-profile", nullptr},
    {"inspections", "buyer-inspection", nullptr},
    {"expert.board", "expert-board", nullptr},
    {"shipping.board", "shipping-board", nullptr},
    {"shipping.myoffers", "shipping-my-offers", nullptr},
    {"shipping.myshipments", "shipping-my-shipments", nullptr},
    {"ccash.home", "ccash-home", nullptr},
    {"ccash.book", "ccash-book", nullptr},
    {"ccash.customers", "ccash-customers", nullptr},
    {"ccash.links", "ccash-links", nullptr},
    {"ccash.shifts", "ccash-shifts", nullptr},
    {"ccash.workers", "ccash-workers", nullptr},
    {"ccash.wallets", "ccash-wallets", nullptr},
    {"ccash.qr", "ccash-point", nullptr},
    {"company.home", "company-home", nullptr},
    {"company.members", "company-members", nullptr},
    {"company.deals", "company-deals", nullptr},
    {"company.payroll", "company-payroll", nullptr},
    {"company.approvals", "company-approvals", nullptr},
    {"company.audit", "company-audit", nullptr},
    {"company.treasury", "company-treasury", nullptr},
    {"quotes.received", "quotes-for-me", nullptr},
    {"freelancer.quotes", "freelancer-quotes", nullptr},
    {"freelancer.services", "freelancer-services", nullptr},
    {"freelancer.portfolio", "freelancer-portfolio", nullptr},
    {"creator.market", "dravel", nullptr},
    {"creator.requests", "dravel", "requests"},
    {"creator.videos", "dravel", "videos"},
    {"creator.earnings", "dravel", "earnings"},
    {"creator.sales", "dravel", "sales"},
};

// Maps the workspace icon names to glyph names. Entries that map to themselves still matter: they
// are found here and returned without asking whether the symbol set has them.
const QHash<QString, QString>& workspaceIconNames() {
    static const QHash<QString, QString> names{
        {QStringLiteral("storefront"), QStringLiteral("storefront")},
        {QStringLiteral("gavel"), QStringLiteral("gavel")},
        {QStringLiteral("inbox"), QStringLiteral("inbox")},
        {QStringLiteral("settings"), QStringLiteral("settings")},
        {QStringLiteral("insights"), QStringLiteral("insights")},
        {QStringLiteral("public_view"), QStringLiteral("visibility")},
        {QStringLiteral("grid"), QStringLiteral("grid_view")},
        {QStringLiteral("briefcase"), QStringLiteral("work_outline")},
        {QStringLiteral("receipt"), QStringLiteral("receipt_long")},
        {QStringLiteral("package"), QStringLiteral("inventory_2")},
        {QStringLiteral("cash"), QStringLiteral("point_of_sale")},
        {QStringLiteral("people"), QStringLiteral("groups")},
        {QStringLiteral("link"), QStringLiteral("link")},
        {QStringLiteral("clock"), QStringLiteral("schedule")},
        {QStringLiteral("verified"), QStringLiteral("verified")},
        {QStringLiteral("wallet"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("handshake"), QStringLiteral("handshake")},
        {QStringLiteral("play_circle"), QStringLiteral("play_circle_outline")},
        {QStringLiteral("add_deal"), QStringLiteral("add_circle_outline")},
        {QStringLiteral("video_add"), QStringLiteral("video_call")},
        {QStringLiteral("fact_check"), QStringLiteral("fact_check")},
        {QStringLiteral("truck"), QStringLiteral("local_shipping")},
        {QStringLiteral("inventory"), QStringLiteral("inventory_2")},
        {QStringLiteral("campaign"), QStringLiteral("campaign")},
        {QStringLiteral("trending"), QStringLiteral("trending_up")},
        {QStringLiteral("description"), QStringLiteral("description")},
        {QStringLiteral("person"), QStringLiteral("person_outline")},
        {QStringLiteral("chat"), QStringLiteral("mail_outline")},
        {QStringLiteral("store"), QStringLiteral("store")},
        {QStringLiteral("sparkles"), QStringLiteral("auto_awesome")},
        {QStringLiteral("list"), QStringLiteral("list_alt")},
        {QStringLiteral("notifications"), QStringLiteral("notifications_none")},
    };
    return names;
}

// The page behind each route name, read once from the whole route table.
const RouteTable& workspaceRouteTable() {
    // Built on the first lookup and kept for the life of the process, so later calls only search
    // it.
    static const RouteTable table(appRouteList(RouteGroups{}));
    return table;
}

}  // namespace

namespace WorkspaceTargets {

const std::vector<WorkspaceTargetRow>& table() { return kWorkspaceTargetRows; }

// Compares keys exactly, case included, and takes the first match. The row belongs to the constant
// table, so the pointer stays valid for as long as the program runs.
const WorkspaceTargetRow* rowOf(const QString& targetKey) {
    for (const WorkspaceTargetRow& row : kWorkspaceTargetRows)
        if (targetKey == QLatin1String(row.key)) return &row;
    return nullptr;
}

// Comes back empty in three cases: an unknown key, a row without a route name, and a route name
// the route table does not have. canOpen treats them alike, having dealt with the row without a
// route beforehand.
QString pageOf(const QString& targetKey) {
    const WorkspaceTargetRow* row = rowOf(targetKey);
    if (!row || !row->routeName) return {};
    const AppRoute* route = workspaceRouteTable().byName(QString::fromLatin1(row->routeName));
    return route ? route->page : QString();
}

// Says whether open has somewhere to go, without navigating, so a caller can ask before it offers
// the target.
bool canOpen(di::ProviderContainer& container, const QString& targetKey) {
    const WorkspaceTargetRow* row = rowOf(targetKey);
    if (!row) return false;
    // This kind of target has no page to look up; it can open once the provider holds a callable
    // opener, and the default one below is empty.
    if (!row->routeName) return bool(container.read(reelUploadOpenerProvider));
    const QString page = pageOf(targetKey);
    // A route alone is not enough: its page must also be registered, or the router would be sent
    // to a screen that nothing builds.
    return !page.isEmpty() && container.read(screenRegistryProvider)->hasScreen(page);
}

// Returns true once the opener has been called or the route pushed, and false when the target
// cannot open or the push throws.
bool open(di::ProviderContainer& container, QWidget* context, const QString& targetKey) {
    if (!canOpen(container, targetKey)) return false;
    // Not checked for null, because canOpen has already returned false for a key without a row.
    // That check has to stay first.
    const WorkspaceTargetRow* row = rowOf(targetKey);
    if (!row->routeName) {
        container.read(reelUploadOpenerProvider)(context);
        return true;
    }
    QList<QPair<QString, QString>> query;
    // "creator.videos" pushes its route with tab=videos, while "wallet" has no tab and pushes with
    // an empty query.
    if (row->tab) query.append({QStringLiteral("tab"), QString::fromLatin1(row->tab)});
    // Reading the router throws where the container has none; that, like a push that throws, is
    // reported as not opened instead of reaching the caller.
    try {
        container.read(goRouterProvider)->pushNamed(QString::fromLatin1(row->routeName), {}, query);
    } catch (...) {
        return false;
    }
    return true;
}

QString icon(const QString& iconName) {
    // The map is asked before the symbol set, so a name found in both takes the mapped glyph:
    // "person" gives "person_outline" and "public_view" gives "visibility".
    const auto mapped = workspaceIconNames().constFind(iconName);
    if (mapped != workspaceIconNames().constEnd()) return *mapped;
    // A server may name any glyph of the icon set by its own name.
    if (!iconName.isEmpty() && symbols::has(iconName)) return iconName;
    // An empty or unknown name still gets a glyph, so callers need no check of their own before
    // drawing.
    return QStringLiteral("category");
}

// Gives the screen name the registry is asked for, not a route name: "company.home" gives
// "CompanyOverviewScreen". Being in the row table does not make a key a home: "merchant.ledger"
// can have a page to open and still gives std::nullopt here, which sends the home gate to the
// personal home. A new kind of workspace home therefore needs an entry in this map as well.
std::optional<QString> homeScreen(const std::optional<QString>& homeTargetKey) {
    static const QHash<QString, QString> homes{
        {QStringLiteral("merchant.home"), QStringLiteral("MerchantHomeScreen")},
        {QStringLiteral("marketer.board"), QStringLiteral("MarketerBoardScreen")},
        {QStringLiteral("expert.requests"), QStringLiteral("ExpertRequestsScreen")},
        {QStringLiteral("arbitrator.offers"), QStringLiteral("ArbitratorOffersScreen")},
        {QStringLiteral("shipping.board"), QStringLiteral("ShippingBoardScreen")},
        {QStringLiteral("ccash.home"), QStringLiteral("CcashHomeScreen")},
        {QStringLiteral("company.home"), QStringLiteral("CompanyOverviewScreen")},
        {QStringLiteral("freelancer.quotes"), QStringLiteral("FreelancerQuotesScreen")},
        {QStringLiteral("creator.market"), QStringLiteral("CreatorShell")},
    };
    // A workspace may name no home at all, and is then treated like one with an unknown key.
    if (!homeTargetKey) return std::nullopt;
    auto it = homes.constFind(*homeTargetKey);
    if (it == homes.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace WorkspaceTargets

// The default is an empty function, which canOpen reads as not available. The target without a
// route opens only where this provider is given a real opener, which is called with the widget
// that asked.
const di::Provider<ReelUploadOpener> reelUploadOpenerProvider{"reelUploadOpenerProvider",
                                                                     [](di::Ref&) { return ReelUploadOpener(); }};
