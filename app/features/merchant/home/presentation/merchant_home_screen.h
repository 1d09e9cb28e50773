#pragma once

// The merchant workspace's home: store header, first-deal card, visits, money held in
// escrow, the brief, the month's net, the figures and the quick actions.

#include <QPointer>
#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/books/domain/books_records.h"

class QVBoxLayout;

namespace merchant_home {

class MerchantHomeBody : public QWidget {
    Q_OBJECT
public:
    explicit MerchantHomeBody(di::ProviderContainer& c, QWidget* parent = nullptr);
    // Stats, escrow and visits load again; the page does not wait for them.
    void refresh();
    QCoro::Task<void> openStoreSetup();

private:
    void apply(const di::AsyncValue<MerchantStats>& v);
    QWidget* content(const MerchantStats& stats);
    QWidget* errorView(std::exception_ptr error);
    void addQuickActions(QVBoxLayout* col);

    di::ProviderContainer& container_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> shown_;
    bool hasContent_ = false;
    di::Bindings bindings_{this};
};

QWidget* makeMerchantHomeScreen(di::ProviderContainer& c);

}  // namespace merchant_home
