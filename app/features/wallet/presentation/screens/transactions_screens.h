#pragma once

#include <QMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/features/wallet/domain/wallet_records.h"

class QPushButton;
class QVBoxLayout;
class TransactionListView;

// "No activity yet" with its explanation, centred.
QWidget* walletEmptyActivity();

// The rows of the transaction detail, in order: (label, value).
std::vector<std::pair<QString, QString>> transactionDetailRows(const TxItem& tx);

// The body of one transaction; in a sheet, opening the deal closes the sheet first.
class TransactionDetailContent : public QWidget {
    Q_OBJECT
public:
    TransactionDetailContent(di::ProviderContainer& container, TxItem tx, bool inSheet, QWidget* parent = nullptr);

private:
    void openDeal();
    di::ProviderContainer& container_;
    TxItem tx_;
    bool inSheet_;
};

QCoro::Task<> showTransactionDetailSheet(QWidget* context, di::ProviderContainer& container, TxItem tx);

// One transaction of the current snapshot by its id.
class TransactionDetailScreen : public QWidget {
    Q_OBJECT
public:
    TransactionDetailScreen(di::ProviderContainer& container, QString id, QWidget* parent = nullptr);

private:
    void rebuild(const di::AsyncValue<WalletSnapshot>& v);
    di::ProviderContainer& container_;
    QString id_;
    QVBoxLayout* root_;
    QWidget* body_ = nullptr;
    di::Bindings bindings_{this};
};

// Every transaction of the snapshot, ten at first and ten more per press.
class AllTransactionsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPage = 10;
    explicit AllTransactionsScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    TransactionListView* list() const { return list_; }
    QPushButton* showMoreButton() const { return more_; }

private:
    void rebuild();
    di::ProviderContainer& container_;
    QVBoxLayout* root_;
    QWidget* body_ = nullptr;
    TransactionListView* list_ = nullptr;
    QPushButton* more_ = nullptr;
    int shown_ = kPage;
    di::AsyncValue<WalletSnapshot> wallet_ = di::AsyncValue<WalletSnapshot>::loading();
    QMap<QString, QString> names_;
    di::Bindings bindings_{this};
};
