/*
 * Builds the book's page: a row of three buttons over one tab page. A press does not switch the
 * page itself; it writes the tab's number to ledgerTabProvider, and the binding on that provider
 * calls show, which checks the button and swaps the page. The provider therefore holds the truth,
 * and a tab set from elsewhere takes the same path as a press.
 */
#include "app/features/merchant/books/presentation/ledger_screen.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/ledger_movements_view.h"
#include "app/features/merchant/books/presentation/ledger_providers.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

// The body: the tab picker over the chosen tab, made anew each time it is chosen.
class LedgerScreenBody : public QWidget {
public:
    explicit LedgerScreenBody(di::ProviderContainer& c) : container_(&c) {
        setObjectName(QStringLiteral("ledgerScreenBody"));
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        auto* picker = new QWidget;
        picker->setObjectName(QStringLiteral("ledgerTabPicker"));
        auto* row = new QHBoxLayout(picker);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(0);
        group_ = new QButtonGroup(picker);
        // QPushButton reads a single & as a shortcut mark, so the English label doubles it to show
        // one. The order must match the ids 0 to 2 given to the buttons below and the cases in
        // show.
        const QString labels[] = {tr2(QStringLiteral("الربح"), QStringLiteral("Profit")), tr2(QStringLiteral("الحركات"), QStringLiteral("Movements")),
                                  tr2(QStringLiteral("العملاء والآجل"), QStringLiteral("Customers && credit"))};
        for (int i = 0; i < 3; ++i) {
            auto* b = new QPushButton(labels[i]);
            b->setObjectName(QStringLiteral("ledgerTab_") + QString::number(i));
            b->setCheckable(true);
            b->setMinimumHeight(34);
            b->setCursor(Qt::PointingHandCursor);
            group_->addButton(b, i);
            row->addWidget(b, 1);
        }
        group_->setExclusive(true);
        di::ProviderContainer* container = container_;
        // The handler only records the choice. Setting a button checked from code does not emit
        // idClicked, so show can check one without coming back here.
        connect(group_, &QButtonGroup::idClicked, this, [container](int id) { container->read(ledgerTabProvider.notifier)->set(id); });
        col->addWidget(picker);
        host_ = new QVBoxLayout;
        host_->setContentsMargins(0, 0, 0, 0);
        col->addLayout(host_, 1);
        di::bindTo<int>(bindings_, c, ledgerTabProvider, [this](const int& tab) { show(tab); });
    }

private:
    // Swaps the page for the given tab. An unknown number, say 7, checks no button and falls to
    // the default case, Profit.
    void show(int tab) {
        // Without this, choosing the tab already on screen would rebuild it and lose its state.
        if (tab == shown_) return;
        shown_ = tab;
        if (QAbstractButton* b = group_->button(tab)) b->setChecked(true);
        // Deletion waits for the event loop, so code still running inside the old page can finish
        // first.
        if (current_) current_->deleteLater();
        QWidget* next = nullptr;
        switch (tab) {
        case 1: next = new LedgerMovementsView(*container_); break;
        case 2: next = makeLedgerCustomersTab(*container_); break;
        default: next = makeLedgerProfitTab(*container_); break;
        }
        current_ = next;
        host_->addWidget(next, 1);
        workspace_ui::showWithParent(next);
    }

    di::ProviderContainer* container_;
    QButtonGroup* group_ = nullptr;
    QVBoxLayout* host_ = nullptr;
    QPointer<QWidget> current_;
    // Matches no tab, so the first value passes the check in show even when it is 0.
    int shown_ = -1;
    // Declared last, so it is destroyed before the members that show uses.
    di::Bindings bindings_{this};
};

}  // namespace

QWidget* makeMerchantLedgerScreen(di::ProviderContainer& c) {
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("الدفتر"), QStringLiteral("The book"));
    frame.body = new LedgerScreenBody(c);
    frame.currentKey = QStringLiteral("merchant.ledger");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantLedgerScreen"));
    return page;
}
