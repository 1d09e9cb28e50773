#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/network/http_client.h"

// The one-time notice to a seller who accepts Visa. Asked of the server at most once per
// run once it was shown or found seen; only in "staging" and "prod". Never fails.
namespace seller_card_notice {

using ShowSheet = std::function<QCoro::Task<void>(QWidget* context)>;

QCoro::Task<void> showOnce(QPointer<QWidget> context, QString env, std::shared_ptr<HttpClient> client,
                           ShowSheet show = nullptr);
// The sheet itself (credit-card icon, title, text, "Got it").
QCoro::Task<void> showSheet(QWidget* context);
bool handledThisRun();
void resetForTests();

}  // namespace seller_card_notice
