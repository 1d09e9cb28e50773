/*
 * Declares the lookup of an account by its public id and the controller that runs it. The
 * controller holds the repository through its interface, so the provider can supply the HTTP or
 * the mock version without the controller knowing which. Failures cross that interface as
 * exceptions, and the controller turns them into states.
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/config/app_config.h"
#include "app/core/di/provider.h"
#include "app/core/di/state_notifier.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/profile/reputation/domain/public_account.h"

class AccountLookupRepository {
public:
    virtual ~AccountLookupRepository() = default;
    // `publicAccountId` is already normalised and valid. Throws AccountLookupException.
    virtual QCoro::Task<PublicAccount> lookupAccount(QString publicAccountId) = 0;
};

class HttpAccountLookupRepository : public AccountLookupRepository {
public:
    explicit HttpAccountLookupRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<PublicAccount> lookupAccount(QString publicAccountId) override;
    // By the kind of failure, then the server's code, then the status.
    static QString mapError(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

class MockAccountLookupRepository : public AccountLookupRepository {
public:
    QCoro::Task<PublicAccount> lookupAccount(QString publicAccountId) override;
};

extern const di::Provider<std::shared_ptr<AccountLookupRepository>> accountLookupRepositoryProvider;

// Drives one search; the newest submission's outcome is the one shown.
class AccountLookupController : public di::StateNotifier<AccountLookupState> {
public:
    explicit AccountLookupController(std::shared_ptr<AccountLookupRepository> repository)
        : StateNotifier(AccountLookupState::idle()), repository_(std::move(repository)) {}
    QCoro::Task<void> search(QString raw);

private:
    // Shared, so that a running search can hold its own copy and finish its call after the
    // controller is gone.
    std::shared_ptr<AccountLookupRepository> repository_;
    // Raised at the start of each search; an outcome is shown only while its number is still the
    // current one.
    quint64 generation_ = 0;
};
