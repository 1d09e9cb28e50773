#pragma once

// The code of the CompanyException an operation ends with; "(none)" when it succeeds.

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/features/company/domain/company_records.h"
#include "support/run_task.h"

inline QString companyFailureCode(const std::function<QCoro::Task<void>()>& op) {
    try {
        test_support::runTask(op());
    } catch (const CompanyException& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}
