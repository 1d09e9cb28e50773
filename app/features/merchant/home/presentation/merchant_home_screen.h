#pragma once

// The merchant workspace's home: store header, first-deal card, visits, money held in
// escrow, the brief, the month's net, the figures and the quick actions.

#include <QPointer>
#include <QWidget>

#include <optional>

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

    di::ProviderContainer& container_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> shown_;
    // The figures the shown content was made of: a reload that brings the same ones keeps it.
    std::optional<MerchantStats> shownStats_;
    // Made once, under whatever content is shown: figures that load again never take away the
    // entry a person is pressing.
    QWidget* quickActions_ = nullptr;
    bool hasContent_ = false;
    di::Bindings bindings_{this};
};

QWidget* makeMerchantHomeScreen(di::ProviderContainer& c);

}  // namespace merchant_home
