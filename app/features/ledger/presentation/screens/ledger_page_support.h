#pragma once

// Small helpers the ledger page's files share.

#include <QColor>

#include <qcoro/qcorotask.h>

inline QColor ledgerPageAlpha(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}

// Awaits a step whose result the page does not need.
template <class T>
QCoro::Task<void> ledgerIgnoreResult(QCoro::Task<T> task) {
    co_await std::move(task);
}
