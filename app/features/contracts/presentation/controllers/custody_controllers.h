#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/error_report.h"
#include "app/core/di/provider_container.h"
#include "app/features/contracts/data/custody_repository_provider.h"

enum class CustodyListPhase { loading, ready, error };
enum class CustodyItemPhase { loading, ready, working, error };

// A failure that is not a CustodyException (a bug, a reply the reader did not foresee):
// the screens show their generic text for it.
inline const QString kCustodyUnexpectedError = QStringLiteral("custody_unexpected_error");

struct CustodyInventoryState {
    CustodyListPhase phase = CustodyListPhase::loading;
    std::vector<CustodyLine> lines;
    std::optional<QString> errorCode;
    bool isEmpty() const { return phase == CustodyListPhase::ready && lines.empty(); }
};

struct CustodyHandoffsState {
    CustodyListPhase phase = CustodyListPhase::loading;
    std::vector<CustodyHandoff> handoffs;
    std::optional<QString> errorCode;
    bool submitting = false;
    std::optional<QString> actionErrorCode;
    bool isEmpty() const { return phase == CustodyListPhase::ready && handoffs.empty(); }
};

struct CustodyItemState {
    CustodyItemPhase phase = CustodyItemPhase::loading;
    std::optional<CustodyLineHistory> history;
    std::optional<QString> errorCode;
    std::optional<QString> actionErrorCode;
};

// What the three controllers share: the repository, the disposal mark and the run of an
// action that the provider hands in (invalidating the inventory).
template <class S>
class CustodyControllerBase : public di::StateNotifier<S> {
public:
    CustodyControllerBase(std::shared_ptr<CustodyRepository> repository, std::function<void()> afterSuccess)
        : di::StateNotifier<S>(S{}), repository_(std::move(repository)), afterSuccess_(std::move(afterSuccess)) {}
    // Set by the provider when it lets the controller go; results that arrive later are dropped.
    void markDisposed() { disposed_ = true; }
    bool isDisposed() const { return disposed_; }

    // The provider's action after a confirmed step; a failure of it is only reported.
    void runAfterSuccess() {
        if (!afterSuccess_) return;
        try {
            afterSuccess_();
        } catch (...) {
            di::reportError(std::current_exception(), QStringLiteral("custody after-success action"));
        }
    }

protected:
    // False once the controller is gone or disposed; call after every co_await.
    static bool stillHere(const std::weak_ptr<void>& alive, const CustodyControllerBase* self) {
        return !alive.expired() && !self->isDisposed();
    }
    std::shared_ptr<CustodyRepository> repository_;

private:
    std::function<void()> afterSuccess_;
    bool disposed_ = false;
};

class CustodyInventoryController : public CustodyControllerBase<CustodyInventoryState> {
public:
    explicit CustodyInventoryController(std::shared_ptr<CustodyRepository> repository)
        : CustodyControllerBase(std::move(repository), {}) {}
    QCoro::Task<void> load();
    QCoro::Task<void> refresh() { return load(); }
};

class CustodyHandoffsController : public CustodyControllerBase<CustodyHandoffsState> {
public:
    using CustodyControllerBase::CustodyControllerBase;
    QCoro::Task<void> load();
    QCoro::Task<void> refresh() { return load(); }
    // True when the receipt was confirmed; false at once while one is under way or the
    // list is not ready.
    QCoro::Task<bool> receive(QString handoffId);

private:
    CustodyHandoffsState readyWith(bool submitting, std::optional<QString> actionErrorCode) const;
};

class CustodyItemController : public CustodyControllerBase<CustodyItemState> {
public:
    CustodyItemController(std::shared_ptr<CustodyRepository> repository, QString inventoryId, std::function<void()> afterSuccess)
        : CustodyControllerBase(std::move(repository), std::move(afterSuccess)), inventoryId_(std::move(inventoryId)) {}
    const QString& inventoryId() const { return inventoryId_; }
    QCoro::Task<void> load();
    QCoro::Task<void> refresh() { return load(); }
    // True when the report was filed; false at once without a history or while one is under way.
    QCoro::Task<bool> fileReport(NewIncidentInput input);

private:
    CustodyItemState withHistory(CustodyItemPhase phase, std::optional<QString> actionErrorCode) const;
    QString inventoryId_;
};

std::shared_ptr<CustodyInventoryController> buildCustodyInventoryController(di::Ref& ref);
std::shared_ptr<CustodyHandoffsController> buildCustodyHandoffsController(di::Ref& ref);
std::shared_ptr<CustodyItemController> buildCustodyItemController(di::Ref& ref, const QString& inventoryId);

extern const di::StateNotifierProvider<CustodyInventoryController> custodyInventoryControllerProvider;
extern const di::StateNotifierProvider<CustodyHandoffsController> custodyHandoffsControllerProvider;
// One controller per inventory id; two screens of one line share it.
extern const di::ProviderFamily<std::shared_ptr<CustodyItemController>, QString> custodyItemControllerProvider;
