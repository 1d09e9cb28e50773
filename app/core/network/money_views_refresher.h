#pragma once

#include <memory>

#include "app/core/di/provider_container.h"

// Refreshes the wallet, merchant and showroom views and the deal list after a money
// write. Synchronous, never fails. The wallet provides the real one.
class MoneyViewsRefresher {
public:
    virtual ~MoneyViewsRefresher() = default;
    virtual void refresh() = 0;
};

// Counts refreshes only: the default where no module provides one (tests, early start).
class CountingMoneyViewsRefresher : public MoneyViewsRefresher {
public:
    void refresh() override { ++count_; }
    int count() const { return count_; }

private:
    int count_ = 0;
};

extern const di::Provider<std::shared_ptr<MoneyViewsRefresher>> moneyViewsRefresherProvider;
