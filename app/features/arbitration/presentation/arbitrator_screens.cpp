/*
 * Builds the arbitrator's two lists: cases on offer, which can be accepted or declined, and
 * accepted cases, which can be opened. Each page binds to one provider and turns its value into an
 * error, an empty line, a column of panels or a loading state. Answering an offer goes through the
 * repository with a callback that invalidates both list providers, so an accepted case reaches the
 * other list by reloading, not by being moved in memory. The handlers keep the container as a
 * plain pointer, so it must outlive the pages.
 */
#include "app/features/arbitration/presentation/arbitrator_screens.h"

#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/arbitration/data/arbitration_providers.h"
#include "app/features/arbitration/presentation/arbitration_texts.h"
#include "app/features/arbitration/presentation/arbitration_ui.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"

namespace arbitration {

namespace {

using CaseList = di::AsyncValue<std::vector<ArbitrationCase>>;

// The id and the repository are parameters by value so that the coroutine frame owns them during
// the wait. The lambda in arbRespond merely calls this function, so its captures need not live
// until the request ends.
QCoro::Task<void> arbRespondTask(std::shared_ptr<ArbitratorRepository> repo, QString id, bool accept) {
    auto task = repo->respond(std::move(id), accept);
    co_await std::move(task);
}

// Accept or decline: one tap sends one request, as often as it is tapped.
void arbRespond(QWidget* context, di::ProviderContainer* c, const QString& id, bool accept) {
    std::shared_ptr<ArbitratorRepository> repo = c->read(arbitratorRepositoryProvider);
    const QString success = accept ? tr2(QStringLiteral("قبلت القضية — تجدها في «قضاياي»."), QStringLiteral("Case accepted — find it in «My cases»."))
                                   : tr2(QStringLiteral("اعتذرت عن القضية."), QStringLiteral("You declined the case."));
    auto run = runArbitratorWrite(
        context, [repo, id, accept] { return arbRespondTask(repo, id, accept); }, success,
        [c] {
            // Both lists are reloaded for either answer: an accepted case leaves the offers and
            // joins the cases, and a declined one leaves the offers.
            c->invalidate(arbitratorOffersProvider);
            c->invalidate(arbitratorCasesProvider);
        });
    Q_UNUSED(run);
}

// An offer is answered by its own id, whereas the panels of accepted cases are keyed by the
// dispute id. The two must not be swapped, since respond expects the first and the case page the
// second.
QWidget* arbOfferPanel(di::ProviderContainer* c, const ArbitrationCase& offer) {
    auto* panel = new DomainPanel(caseTitle(offer), nullptr, buildCaseSummary(offer));
    panel->setObjectName(QStringLiteral("arbOffer_") + offer.id);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    GoldCtaButton* accept = arbFilledButton(QStringLiteral("arbAccept_") + offer.id, tr2(QStringLiteral("أقبل القضية"), QStringLiteral("Accept the case")));
    QPushButton* decline = arbOutlinedButton(QStringLiteral("arbDecline_") + offer.id, tr2(QStringLiteral("أعتذر"), QStringLiteral("Decline")));
    // The handlers run long after this call, when the reference to the offer may be gone, so they
    // capture a copy of the id.
    const QString id = offer.id;
    accept->setAction([accept, c, id] { arbRespond(accept, c, id, true); });
    // Passing the button as the context object ends the connection when the button is destroyed
    // with its panel.
    QObject::connect(decline, &QPushButton::clicked, decline, [decline, c, id] { arbRespond(decline, c, id, false); });
    row->addWidget(accept, 1);
    row->addWidget(decline);
    panel->body()->addLayout(row);
    return panel;
}

// The recommendation status stands in the panel's header as a small label kept on one line, and
// the summary forms the body.
QWidget* arbCasePanel(di::ProviderContainer* c, const ArbitrationCase& item) {
    QLabel* status = arbText(recStatusText(item.recommendationStatus), false, ArbTone::gold, QStringLiteral("arbCaseStatus_") + item.disputeId);
    QFont small = status->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    status->setFont(small);
    status->setWordWrap(false);
    auto* panel = new DomainPanel(caseTitle(item), status, buildCaseSummary(item));
    panel->setObjectName(QStringLiteral("arbCase_") + item.disputeId);
    GoldCtaButton* open = arbFilledButton(QStringLiteral("arbOpen_") + item.disputeId, tr2(QStringLiteral("افتح الملف"), QStringLiteral("Open the file")));
    const QString disputeId = item.disputeId;
    // The router is looked up at the moment of the tap, not while the panel is built. If there is
    // none, the tap does nothing. The route name and the parameter key are plain strings that have
    // to match the router's table.
    open->setAction([c, disputeId] {
        if (AppRouter* router = deal_nav::routerOf(*c))
            router->pushNamed(QStringLiteral("arbitrator-case"), {{QStringLiteral("disputeId"), disputeId}});
    });
    panel->body()->addWidget(open);
    return panel;
}

}  // namespace

ArbitratorOffersScreen::ArbitratorOffersScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("arbitratorOffersScreen"));
    body_ = new ArbPageBody();
    // The notice is put into the lead area once, outside the callback below, so it is not rebuilt
    // with each new list.
    body_->lead()->addWidget(arbText(tr2(QStringLiteral("اقرأ ملخّص القضية ثم اقبلها أو اعتذر. لا تقبل قضية لك صلة بأحد طرفيها."),
                                         QStringLiteral("Read the case summary, then accept or decline. Don't accept a case where you know either party.")),
                                     false, ArbTone::muted));
    di::ProviderContainer* cp = &c;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WorkspaceScaffold(c, {.title = tr2(QStringLiteral("معروضة عليّ"), QStringLiteral("Offered")),
                                                .body = body_,
                                                .actions = {arbRefreshButton(this, [cp] {
                                                    // Refreshing here also invalidates the accepted
                                                    // cases, the same pair that an answer to an offer
                                                    // reloads.
                                                    cp->invalidate(arbitratorOffersProvider);
                                                    cp->invalidate(arbitratorCasesProvider);
                                                })},
                                                .currentKey = QStringLiteral("arbitrator.offers")}));
    di::bindTo<CaseList>(bindings_, c, arbitratorOffersProvider, [this, cp](const CaseList& v) {
        // The order of the tests matters. A settled error comes first, then a list if there is
        // one, even during a reload, so panels already drawn need not give way to the loading
        // state. Loading is what remains when there is neither.
        if (v.hasError() && !v.isLoading()) {
            body_->showError(v.error());
        } else if (const auto* list = v.valueOrNull()) {
            // An empty list is a finished answer and gets its own text; a null pointer means that
            // no answer has come yet.
            if (list->empty()) {
                body_->showLine(tr2(QStringLiteral("لا قضايا معروضة عليك الآن. يصلك إشعار حين تعرض عليك CorvelPay قضية."),
                                    QStringLiteral("No case is offered to you right now. You'll be notified when Corvel offers you one.")));
                return;
            }
            // `list` points into the callback's argument, so the builder is given its own copy of
            // the offers.
            const std::vector<ArbitrationCase> offers = *list;
            body_->showContent([cp, offers](QVBoxLayout* col) {
                for (const ArbitrationCase& o : offers) col->addWidget(arbOfferPanel(cp, o));
            });
        } else {
            body_->showLoading();
        }
    });
}

ArbitratorCasesScreen::ArbitratorCasesScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("arbitratorCasesScreen"));
    body_ = new ArbPageBody();
    di::ProviderContainer* cp = &c;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WorkspaceScaffold(c, {.title = tr2(QStringLiteral("قضاياي"), QStringLiteral("My cases")),
                                                .body = body_,
                                                .actions = {arbRefreshButton(this, [cp] { cp->invalidate(arbitratorCasesProvider); })},
                                                .currentKey = QStringLiteral("arbitrator.cases")}));
    // The same order as on the offers page: settled error, then list, then loading. A failed
    // reload therefore replaces the panels with the error even if an older list is still held.
    di::bindTo<CaseList>(bindings_, c, arbitratorCasesProvider, [this, cp](const CaseList& v) {
        if (v.hasError() && !v.isLoading()) {
            body_->showError(v.error());
        } else if (const auto* list = v.valueOrNull()) {
            if (list->empty()) {
                body_->showLine(tr2(QStringLiteral("لا قضايا لديك. القضايا التي تقبلها تظهر هنا."),
                                    QStringLiteral("You have no cases. Cases you accept appear here.")));
                return;
            }
            const std::vector<ArbitrationCase> cases = *list;
            body_->showContent([cp, cases](QVBoxLayout* col) {
                // Panels appear in the order in which the provider lists the cases; nothing is
                // sorted or filtered here.
                for (const ArbitrationCase& k : cases) col->addWidget(arbCasePanel(cp, k));
            });
        } else {
            body_->showLoading();
        }
    });
}

}  // namespace arbitration
