/*
 * Makes the counting refresher the default, which counts calls and refreshes no view.
 */
#include "app/core/network/money_views_refresher.h"

const di::Provider<std::shared_ptr<MoneyViewsRefresher>> moneyViewsRefresherProvider{
    "moneyViewsRefresherProvider",
    [](di::Ref&) -> std::shared_ptr<MoneyViewsRefresher> { return std::make_shared<CountingMoneyViewsRefresher>(); }};
