#pragma once

// An in-memory ProtectedStore for tests: values live in a map, and a test can make
// operations fail or take time, and see which operations were asked for.
//
//   auto store = std::make_shared<MemoryProtectedStore>();
//   store->seed("corvelpay.auth.token", "t1");
//   store->failOn(MemoryProtectedStore::Op::Remove, "corvelpay.auth.refresh_token");
//   store->setDelay(std::chrono::milliseconds(50));

#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/storage/protected_store.h"

class MemoryProtectedStore : public ProtectedStore {
public:
    enum class Op { Read, Write, Remove };

    MemoryProtectedStore() = default;
    explicit MemoryProtectedStore(QMap<QString, QString> initial) : state_(std::make_shared<State>()) {
        state_->values = std::move(initial);
    }

    QCoro::Task<std::optional<QString>> read(QString key) override {
        auto s = state_;  // the store may be released while an operation waits
        co_await begin(s, Op::Read, key);
        auto it = s->values.constFind(key);
        if (it == s->values.cend()) co_return std::nullopt;
        co_return *it;
    }

    QCoro::Task<> write(QString key, QString value) override {
        auto s = state_;
        co_await begin(s, Op::Write, key);
        s->values.insert(key, value);
    }

    QCoro::Task<> remove(QString key) override {
        auto s = state_;
        co_await begin(s, Op::Remove, key);
        s->values.remove(key);
    }

    // Recorded as one "batch:<key>,<key>,..." call; any change that a failure rule
    // matches fails the whole batch and changes nothing.
    QCoro::Task<> writeBatch(StoreBatch batch) override {
        auto s = state_;
        QStringList keys;
        for (const auto& c : batch.changes()) keys << c.key;
        s->calls.append(QStringLiteral("batch:") + keys.join(QLatin1Char(',')));
        if (s->delay.count() > 0) co_await QCoro::sleepFor(s->delay);
        for (const auto& c : batch.changes()) throwIfFailing(*s, c.value ? Op::Write : Op::Remove, c.key);
        for (const auto& c : batch.changes()) {
            if (c.value)
                s->values.insert(c.key, *c.value);
            else
                s->values.remove(c.key);
        }
    }

    // --- for tests ---

    void seed(const QString& key, const QString& value) { state_->values.insert(key, value); }
    std::optional<QString> value(const QString& key) const {
        auto it = state_->values.constFind(key);
        if (it == state_->values.cend()) return std::nullopt;
        return *it;
    }
    bool contains(const QString& key) const { return state_->values.contains(key); }
    const QMap<QString, QString>& values() const { return state_->values; }

    // Operations of kind `op` on `key` (any key when empty) throw ProtectedStoreError
    // until clearFailures(). The failing operation changes nothing.
    void failOn(Op op, const QString& key = {}) { state_->failures.push_back({op, key}); }
    // Every operation throws until clearFailures().
    void failAll() {
        for (Op op : {Op::Read, Op::Write, Op::Remove}) failOn(op);
    }
    void clearFailures() { state_->failures.clear(); }

    // Every operation waits this long (on a timer, so the event loop keeps running)
    // before it acts; zero completes at once.
    void setDelay(std::chrono::milliseconds delay) { state_->delay = delay; }

    // Every operation asked for, in order, as "read:<key>", "write:<key>", "remove:<key>",
    // "batch:<keys>" (failed ones included).
    const QStringList& calls() const { return state_->calls; }
    void clearCalls() { state_->calls.clear(); }

private:
    struct Failure {
        Op op;
        QString key;
    };
    struct State {
        QMap<QString, QString> values;
        std::vector<Failure> failures;
        std::chrono::milliseconds delay{0};
        QStringList calls;
    };

    static QString opName(Op op) {
        switch (op) {
        case Op::Read: return QStringLiteral("read");
        case Op::Write: return QStringLiteral("write");
        case Op::Remove: return QStringLiteral("remove");
        }
        return {};
    }

    static void throwIfFailing(const State& s, Op op, const QString& key) {
        for (const auto& f : s.failures) {
            if (f.op == op && (f.key.isEmpty() || f.key == key))
                throw ProtectedStoreError("memory store: injected " + opName(op).toStdString() + " failure");
        }
    }

    static QCoro::Task<> begin(std::shared_ptr<State> s, Op op, QString key) {
        s->calls.append(opName(op) + QLatin1Char(':') + key);
        if (s->delay.count() > 0) co_await QCoro::sleepFor(s->delay);
        throwIfFailing(*s, op, key);
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};
