// Business domains, every workspace, agents and tasks.
#include "app/core/router/route_rows.h"

namespace route_rows {

// Appends the rows in sections, so position and registration number differ: 162 stands before 113,
// and 42 follows 114. No two patterns here can match the same path, because they differ in length
// or in a fixed segment. A new row that puts a parameter beside a fixed segment, such as
// /domains/:id next to /domains/catalog, would break this and make the registration order matter.
// Numbers are shared with the other row functions, so a new row needs one that none of them uses.
void addWorkspaceRows(std::vector<AppRoute>& out) {
    // Business domains.
    out.push_back(row(20, "/domains", "my-domains", "MyDomainsScreen", notProd));
    // Both domain rows carry the same group, so the list cannot be present without its catalog.
    out.push_back(row(21, "/domains/catalog", "domains-catalog", "DomainsCatalogScreen", notProd));

    // Merchant workspace and showrooms.
    out.push_back(row(60, "/workspaces/merchant", "merchant-home", "MerchantHomeScreen"));
    out.push_back(row(61, "/workspaces/merchant/ledger", "merchant-ledger", "MerchantLedgerScreen"));
    out.push_back(row(62, "/workspaces/merchant/invoices", "merchant-invoices", "MerchantInvoicesScreen"));
    out.push_back(row(63, "/workspaces/merchant/qr", "merchant-qr", "MerchantQrScreen"));
    out.push_back(row(64, "/workspaces/merchant/products", "merchant-products", "MerchantProductsScreen",
                      {flagArg("clips", "clips", "1")}));
    // Has no name, so byName and locationFor cannot find it. Code that opens this page must spell
    // out the path, and a changed path has to be changed there too.
    out.push_back(row(65, "/workspaces/merchant/questions", nullptr, "MerchantQuestionsScreen"));
    out.push_back(row(66, "/workspaces/merchant/settings", "merchant-settings", "MerchantSettingsScreen"));
    // The number jumps from 66 to 68 because 67 belongs to /bills in
    // addStartAccountMoneyDealsRows.
    out.push_back(row(68, "/workspaces/merchant/adverts", "merchant-adverts", "MerchantAdvertsScreen"));
    out.push_back(row(69, "/workspaces/merchant/campaigns", "merchant-campaigns", "MerchantCampaignsScreen"));
    out.push_back(row(70, "/workspaces/merchant/showroom", "merchant-showroom", "MerchantShowroomScreen"));
    out.push_back(row(71, "/workspaces/merchant/promotions", "merchant-promotions", "MerchantPromotionsScreen"));
    out.push_back(row(92, "/workspaces/merchant/reports", "merchant-reports", "MerchantReportsScreen"));
    out.push_back(row(93, "/workspaces/merchant/stores", "merchant-stores", "MerchantStoresScreen"));
    out.push_back(row(94, "/workspaces/merchant/notifications", "merchant-notifications", "MerchantNotificationsScreen"));
    // Needs a fourth segment: /workspaces/merchant/instalments/12 gives planId "12", while the
    // same path without the id matches no row of this function.
    out.push_back(row(162, "/workspaces/merchant/instalments/:planId", "merchant-instalment-plan", "InstalmentPlanScreen",
                      {pathArg("planId")}));
    out.push_back(row(113, "/offer/:templateId", nullptr, "OfferLinkScreen", {pathArg("templateId")}));
    // The slug is part of the path and must be present for a match. The offer and status values
    // come from the query, so the page can be opened without them. The singular /showroom also
    // keeps this apart from the one-segment /showrooms list.
    out.push_back(row(114, "/showroom/:slug", "public-showroom", "PublicShowroomScreen",
                      {pathArg("slug"), queryArg("offer"), queryArg("status")}));

    // Marketer workspace.
    out.push_back(row(42, "/m/:token", "marketerVisit", "MarketerLinkScreen", {pathArg("token")}));
    out.push_back(row(72, "/workspaces/marketer/board", "marketer-board", "MarketerBoardScreen"));
    out.push_back(row(73, "/workspaces/marketer/links", "marketer-links", "MarketerLinksScreen"));
    out.push_back(row(74, "/workspaces/marketer/earnings", "marketer-earnings", "MarketerEarningsScreen"));
    out.push_back(row(75, "/workspaces/marketer/performance", "marketer-performance", "MarketerPerformanceScreen"));

    // Experts, inspections and arbitration.
    out.push_back(row(76, "/workspaces/expert/requests", "expert-requests", "ExpertRequestsScreen"));
    out.push_back(row(77, "/workspaces/arbitrator/offers", "arbitrator-offers", "ArbitratorOffersScreen"));
    out.push_back(row(78, "/workspaces/arbitrator/cases", "arbitrator-cases", "ArbitratorCasesScreen"));
    // The route name differs from the list's by a single letter. locationFor("arbitrator-case")
    // with disputeId "12" gives /workspaces/arbitrator/cases/12, and without a disputeId it gives
    // nothing; "arbitrator-cases" needs no parameter.
    out.push_back(row(79, "/workspaces/arbitrator/cases/:disputeId", "arbitrator-case", "ArbitratorCaseScreen",
                      {pathArg("disputeId")}));
    out.push_back(row(80, "/workspaces/arbitrator/apply", "arbitrator-apply", "ArbitratorApplicationScreen"));
    out.push_back(row(81, "/workspaces/expert/profile", "expert-profile", "ExpertProfileScreen"));
    // The trade id is a query value here, unlike in the /trades/:tradeId rows. The page therefore
    // also opens at plain /inspections, and must cope with having no trade. For locationFor the id
    // belongs in the query list; put among the params it would be ignored.
    out.push_back(row(82, "/inspections", "buyer-inspection", "BuyerInspectionScreen",
                      {queryArg("tradeId"), flagArg("mine", "tab", "mine")}));
    out.push_back(row(83, "/workspaces/expert/board", "expert-board", "ExpertBoardScreen"));

    // Cash point workspace.
    out.push_back(row(84, "/workspaces/ccash/home", "ccash-home", "CcashHomeScreen"));
    out.push_back(row(85, "/workspaces/ccash/book", "ccash-book", "CcashBookScreen"));
    out.push_back(row(86, "/workspaces/ccash/customers", "ccash-customers", "CcashCustomersScreen"));
    out.push_back(row(87, "/workspaces/ccash/links", "ccash-links", "CcashLinksScreen"));
    out.push_back(row(88, "/workspaces/ccash/shifts", "ccash-shifts", "CcashShiftsScreen"));
    out.push_back(row(89, "/workspaces/ccash/workers", "ccash-workers", "CcashWorkersScreen"));
    out.push_back(row(90, "/workspaces/ccash/wallets", "ccash-wallets", "CcashWalletsScreen"));
    out.push_back(row(91, "/workspaces/ccash/point", "ccash-point", "CcashPointScreen"));
    // One segment longer than the shifts list, so the two never compete for a path. Without a name
    // it is opened by its written path, such as /workspaces/ccash/shifts/7.
    out.push_back(row(163, "/workspaces/ccash/shifts/:shiftId", nullptr, "CcashShiftDetailScreen",
                      {pathArg("shiftId"), flagArg("open", "open", "1")}));

    // Company workspace.
    out.push_back(row(95, "/workspaces/company/home", "company-home", "CompanyOverviewScreen"));
    out.push_back(row(96, "/workspaces/company/treasury", "company-treasury", "CompanyTreasuryScreen"));
    out.push_back(row(97, "/workspaces/company/setup", "company-setup", "CompanySetupScreen"));
    out.push_back(row(98, "/workspaces/company/deals", "company-deals", "CompanyDealsScreen"));
    out.push_back(row(99, "/workspaces/company/payroll", "company-payroll", "CompanyPayrollScreen"));
    // Stands among the company rows but lies under /me, so a check on the /workspaces/company
    // prefix would not cover it.
    out.push_back(row(100, "/me/salaries", "my-salaries", "MySalariesScreen"));
    // Five segments are required. /workspaces/company/payroll/batches alone is not taken by the
    // payroll row, because a pattern must match the whole path and not just its beginning.
    out.push_back(row(164, "/workspaces/company/payroll/batches/:batchId", "company-payroll-batch", "PayrollBatchScreen",
                      {pathArg("batchId")}));
    out.push_back(row(103, "/workspaces/company/members", "company-members", "CompanyMembersScreen"));
    out.push_back(row(104, "/workspaces/company/approvals", "company-approvals", "CompanyApprovalsScreen"));
    out.push_back(row(105, "/workspaces/company/audit", "company-audit", "CompanyAuditScreen"));

    // Freelance and shipping.
    out.push_back(row(106, "/quotes-for-me", "quotes-for-me", "QuotesForMeScreen"));
    out.push_back(row(107, "/workspaces/freelancer/quotes", "freelancer-quotes", "FreelancerQuotesScreen"));
    out.push_back(row(108, "/workspaces/freelancer/services", "freelancer-services", "FreelancerServicesScreen"));
    out.push_back(row(109, "/workspaces/freelancer/portfolio", "freelancer-portfolio", "FreelancerPortfolioScreen"));
    out.push_back(row(110, "/workspaces/shipping/board", "shipping-board", "ShippingBoardScreen"));
    out.push_back(row(111, "/workspaces/shipping/offers", "shipping-my-offers", "ShippingMyOffersScreen"));
    out.push_back(row(112, "/workspaces/shipping/mine", "shipping-my-shipments", "ShippingMyShipmentsScreen"));
    // The work handed over in one freelance deal.
    out.push_back(row(165, "/freelance/deals/:dealId/work", "freelance-deal-work", "DealWorkScreen", {pathArg("dealId")}));

    // Agents, field tasks and personal tasks.
    out.push_back(row(10, "/field-agent/free-line/tasks", "field-agent-free-line-tasks", "FreeLineFieldAgentTasksScreen",
                      notProd));
    // The name passed to pathArg repeats the segment name, since match stores the decoded value
    // under that key. Rename both together.
    out.push_back(row(11, "/field-agent/free-line/tasks/:reservationId", "field-agent-free-line-task",
                      "FreeLineFieldAgentTaskDetailScreen", {pathArg("reservationId")}, notProd));
    out.push_back(row(12, "/tasks", "my-tasks", "MyTasksScreen", notProd));
    // Shares the group of /tasks, so the list does not lead to a detail page absent from the
    // table.
    out.push_back(row(13, "/tasks/:id", "task", "TaskDetailScreen", {pathArg("id")}, notProd));
    out.push_back(row(22, "/agents", "agents-nearby", "NearbyAgentsScreen", notProd));
    {
        AppRoute r = row(23, "/agents/:placeId", "agent-detail", "AgentDetailScreen", {pathArg("placeId")}, notProd);
        // The place can be handed over as an extra to spare a lookup, but the id is in the path as
        // well. A page opened from an address alone has just the id.
        out.push_back(extra(r, "AgentPlace"));
    }
    out.push_back(row(24, "/agent-application", "agent-application-form", "AgentApplicationFormScreen", notProd));
    // The first segment is agent-application, not agents, so /agents/:placeId can never take
    // "status" as a place id.
    out.push_back(row(25, "/agent-application/status", "agent-application-status", "AgentApplicationStatusScreen",
                      notProd));
}

}  // namespace route_rows
