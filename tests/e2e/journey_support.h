#pragma once

// What the journeys through the real root share: finding what the user sees.

#include <QString>
#include <QWidget>

#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "support/run_task.h"

namespace journey {

// The shown list of all transactions once it holds `rows` rows, else null.
inline TransactionListView* shownTransactions(QWidget* root, int rows, int ms = 5000) {
    TransactionListView* list = nullptr;
    test_support::spinUntil([&] {
        list = nullptr;
        for (auto* l : root->findChildren<TransactionListView*>(QStringLiteral("allTransactionsList")))
            if (l->isVisible()) list = l;
        return list && list->rows()->rowCount() == rows;
    }, ms);
    return list && list->rows()->rowCount() == rows ? list : nullptr;
}

}  // namespace journey
