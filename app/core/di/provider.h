#pragma once

// Providers: named, lazily created values held by a ProviderContainer.
//
//   // auth_repository.h
//   extern const di::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
//   // auth_repository.cpp
//   const di::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{
//       "authRepositoryProvider", [](di::Ref& ref) { return makeRepo(ref.watch(appConfigProvider)); }};
//
// A provider is a definition only; its value lives in a container, so tests get fresh
// values by making a fresh container (with overrides).

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "app/core/di/async_value.h"

namespace di {

class Ref;
class ProviderContainer;
class ProviderBase;
struct Element;
template <class T>
class Provider;
template <class T, class Arg>
struct FamilyMember;

using ErasedFactory = std::function<std::shared_ptr<void>(Ref&)>;

// Replaces a provider's factory in one container (start-up values, tests).
struct Override {
    const void* target = nullptr;  // a ProviderBase or a family
    bool isFamily = false;
    std::function<std::shared_ptr<void>(Ref&, const ProviderBase&)> factory;
};

// Providers are constants: a name and a function (or, for kinds that make their value
// themselves, an override of `create`). Made from a literal and a lambda without captures,
// a provider is built when the library is compiled, so loading the library runs no code for
// it. A lambda with captures (a test's local provider) is kept on the heap instead.
class ProviderBase {
public:
    constexpr ProviderBase(const char* name, bool autoDispose, const char* suffix = nullptr) noexcept
        : name_(name), suffix_(suffix), autoDispose_(autoDispose) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    // Made when asked (messages, diagnostics), not kept.
    QString name() const;
    bool autoDispose() const { return autoDispose_; }
    const void* family() const { return family_; }

    virtual std::shared_ptr<void> create(Ref& ref) const = 0;

protected:
    const void* family_ = nullptr;

private:
    const char* name_;
    const char* suffix_;  // ".notifier" for a notifier's own provider
    bool autoDispose_;
};

namespace detail {
// A notifier's provider is named after its state's, with a suffix.
struct SuffixedName {
    const char* name;
    const char* suffix;
};
// Marks the constructor of a kind that makes its value in its own `create` or `make`.
struct OwnValue {};
QString providerName(const char* name, const char* suffix);

// A callable with no state (a lambda without captures): a fresh one can stand for it, so a
// plain function that makes one and calls it replaces keeping it.
template <class F>
concept Stateless = std::is_empty_v<F> && std::is_default_constructible_v<F>;

// How a provider keeps its function: a plain function pointer when it can (a function, or a
// lambda without captures, called through a stateless trampoline), else a copy on the heap.
template <class R, class... Args>
class StoredFunction {
public:
    using Function = R (*)(Args...);
    using Factory = std::function<R(Args...)>;
    constexpr StoredFunction() noexcept = default;
    template <class F>
    constexpr explicit StoredFunction(F f) {
        if constexpr (Stateless<F> && std::is_invocable_v<const F&, Args...>)
            function_ = &call<F>;
        else if constexpr (std::is_convertible_v<F, Function>)
            function_ = f;
        else
            held_ = new Factory(std::move(f));
    }
    constexpr ~StoredFunction() { delete held_; }
    StoredFunction(const StoredFunction&) = delete;
    StoredFunction& operator=(const StoredFunction&) = delete;
    R operator()(Args... args) const {
        return function_ ? function_(std::forward<Args>(args)...) : (*held_)(std::forward<Args>(args)...);
    }

private:
    template <class F>
    static R call(Args... args) {
        return F{}(std::forward<Args>(args)...);
    }
    Function function_ = nullptr;
    Factory* held_ = nullptr;
};
}  // namespace detail

// The handle a provider's factory gets: watch other providers, register clean-up.
class Ref {
public:
    template <class T>
    const T& watch(const Provider<T>& p);
    template <class T>
    const T& read(const Provider<T>& p);
    template <class T, class Arg>
    const T& watch(const FamilyMember<T, Arg>& m);
    template <class T, class Arg>
    const T& read(const FamilyMember<T, Arg>& m);
    void onDispose(std::function<void()> fn);
    // Rebuilds this provider (and its dependents) as if a watched value changed.
    void invalidateSelf();
    ProviderContainer& container() { return *container_; }

    // Used by asynchronous providers: replaces this provider's value if the build that
    // made this Ref is still current. Returns false when it was superseded or disposed.
    // Called while the build is still running (a task that finished at once), the value
    // becomes the build's result.
    template <class T>
    bool setSelf(T value) const;
    // The value from before the current rebuild, if any (typed by the caller).
    template <class T>
    const T* previous() const {
        return static_cast<const T*>(previous_.get());
    }
    // Expires when this build is superseded or disposed.
    std::weak_ptr<void> buildToken() const { return buildToken_; }

private:
    friend class ProviderContainer;
    Ref(ProviderContainer* c, std::weak_ptr<Element> e, std::shared_ptr<void> prev,
        std::weak_ptr<void> token)
        : container_(c), element_(std::move(e)), previous_(std::move(prev)), buildToken_(std::move(token)) {}
    bool setSelfErased(std::shared_ptr<void> v) const;

    ProviderContainer* container_;
    std::weak_ptr<Element> element_;
    std::shared_ptr<void> previous_;
    std::weak_ptr<void> buildToken_;
};

template <class T>
class Provider : public ProviderBase {
public:
    using Value = T;
    using Factory = std::function<T(Ref&)>;

    template <class F>
    constexpr Provider(const char* name, F f, bool autoDispose = false)
        : ProviderBase(name, autoDispose), factory_(std::move(f)) {}
    template <class F>
    constexpr Provider(detail::SuffixedName name, F f, bool autoDispose = false)
        : ProviderBase(name.name, autoDispose, name.suffix), factory_(std::move(f)) {}

    std::shared_ptr<void> create(Ref& ref) const override { return std::make_shared<T>(factory_(ref)); }

    Override overrideWithValue(T value) const {
        return Override{this, false, [value](Ref&, const ProviderBase&) { return std::make_shared<T>(value); }};
    }
    Override overrideWith(Factory f) const {
        return Override{this, false, [f](Ref& r, const ProviderBase&) { return std::make_shared<T>(f(r)); }};
    }

protected:
    // For kinds that make their value in their own `create`.
    constexpr Provider(detail::OwnValue, const char* name, const char* suffix, bool autoDispose)
        : ProviderBase(name, autoDispose, suffix) {}

private:
    detail::StoredFunction<T, Ref&> factory_;
};

template <class T>
class AutoDisposeProvider : public Provider<T> {
public:
    template <class F>
    constexpr AutoDisposeProvider(const char* name, F f) : Provider<T>(name, std::move(f), true) {}
};

namespace detail {
// Where a task that finished before startAsync returned leaves its value: the provider is
// still being built then, so it cannot be published and is returned as the first value.
template <class T>
struct SyncResult {
    bool starting = true;
    std::optional<AsyncValue<T>> value;
};

// A free coroutine (no captures) that publishes the result if the build is still current.
template <class T>
QCoro::Task<> publishWhenDone(QCoro::Task<T> task, Ref ref, std::shared_ptr<SyncResult<T>> sync) {
    std::optional<AsyncValue<T>> result;
    try {
        T v = co_await std::move(task);
        result.emplace(AsyncValue<T>::data(std::move(v)));
    } catch (const std::exception& e) {
        result.emplace(AsyncValue<T>::error(std::current_exception(), QString::fromUtf8(e.what())));
    } catch (...) {
        result.emplace(AsyncValue<T>::error(std::current_exception(), QStringLiteral("unknown error")));
    }
    if (sync->starting) {
        sync->value = std::move(result);
        co_return;
    }
    ref.setSelf(std::move(*result));
}
}  // namespace detail

// Starts `task` for the provider being built and returns its first value: loading,
// with the previous data when this is a rebuild, or the result itself when the task
// finished without waiting.
template <class T>
AsyncValue<T> startAsync(Ref& ref, QCoro::Task<T> task) {
    std::optional<T> prev;
    if (const auto* p = ref.previous<AsyncValue<T>>(); p && p->hasData()) prev = *p->data();
    auto sync = std::make_shared<detail::SyncResult<T>>();
    detail::publishWhenDone<T>(std::move(task), ref, sync);
    sync->starting = false;
    if (sync->value) return std::move(*sync->value);
    return AsyncValue<T>::loading(std::move(prev));
}

// A value made by a coroutine. The provider's value is an AsyncValue<T> that starts
// loading (keeping the previous data on a rebuild) and becomes data or error.
template <class T>
class FutureProvider : public Provider<AsyncValue<T>> {
public:
    using TaskFactory = std::function<QCoro::Task<T>(Ref&)>;
    template <class F>
    constexpr FutureProvider(const char* name, F f, bool autoDispose = false)
        : Provider<AsyncValue<T>>(name, starter(std::move(f)), autoDispose) {}

    static typename Provider<AsyncValue<T>>::Factory makeFactory(TaskFactory f) {
        return [f = std::move(f)](Ref& ref) { return startAsync<T>(ref, f(ref)); };
    }

private:
    template <class F>
    static AsyncValue<T> start(Ref& ref) {
        return startAsync<T>(ref, F{}(ref));
    }
    template <class F>
    static constexpr auto starter(F f) {
        if constexpr (detail::Stateless<F>)
            return &start<F>;
        else
            return makeFactory(TaskFactory(std::move(f)));
    }
};

// A FutureProvider per argument.
template <class T, class Arg>
class FutureProviderFamily;
template <class T, class Arg>
class ProviderFamily;

// Names one member of a family: the family and the argument. The container that reads it
// makes the member's provider, keeps it while the value lives and drops it when the value
// is disposed, so a family of chats or deals does not grow for ever.
template <class T, class Arg>
struct FamilyMember {
    using Value = T;
    const ProviderFamily<T, Arg>* family = nullptr;
    Arg arg;
};

// Providers keyed by an argument: `family(arg)` names one provider per distinct arg
// (compared with <).
template <class T, class Arg>
class ProviderFamily {
public:
    using Factory = std::function<T(Ref&, const Arg&)>;

    // The provider of one argument; made and owned by a container.
    class Member : public Provider<T> {
    public:
        Member(const ProviderFamily* fam, Arg arg) : Provider<T>(detail::OwnValue{}, fam->name_, fam->suffix_, fam->autoDispose_), fam_(fam), arg_(std::move(arg)) {
            this->family_ = fam;
        }
        const Arg& arg() const { return arg_; }
        std::shared_ptr<void> create(Ref& ref) const override { return std::make_shared<T>(fam_->make(ref, arg_)); }

    private:
        const ProviderFamily* fam_;
        Arg arg_;
    };

    template <class F>
    constexpr ProviderFamily(const char* name, F f, bool autoDispose = false)
        : name_(name), factory_(std::move(f)), autoDispose_(autoDispose) {}
    template <class F>
    constexpr ProviderFamily(detail::SuffixedName name, F f, bool autoDispose = false)
        : name_(name.name), suffix_(name.suffix), factory_(std::move(f)), autoDispose_(autoDispose) {}
    virtual ~ProviderFamily() = default;
    ProviderFamily(const ProviderFamily&) = delete;
    ProviderFamily& operator=(const ProviderFamily&) = delete;

    FamilyMember<T, Arg> operator()(Arg arg) const { return FamilyMember<T, Arg>{this, std::move(arg)}; }

    QString name() const { return detail::providerName(name_, suffix_); }

    Override overrideWith(Factory f) const {
        return Override{this, true, [f](Ref& r, const ProviderBase& p) {
                            return std::make_shared<T>(f(r, static_cast<const Member&>(p).arg()));
                        }};
    }

protected:
    // For kinds that make their members' values in their own `make`.
    constexpr ProviderFamily(detail::OwnValue, const char* name, const char* suffix, bool autoDispose)
        : name_(name), suffix_(suffix), autoDispose_(autoDispose) {}
    virtual T make(Ref& ref, const Arg& arg) const { return factory_(ref, arg); }

private:
    const char* name_;
    const char* suffix_ = nullptr;
    detail::StoredFunction<T, Ref&, const Arg&> factory_;
    bool autoDispose_;
};

template <class T, class Arg>
class FutureProviderFamily : public ProviderFamily<AsyncValue<T>, Arg> {
public:
    using TaskFactory = std::function<QCoro::Task<T>(Ref&, const Arg&)>;
    template <class F>
    constexpr FutureProviderFamily(const char* name, F f, bool autoDispose = false)
        : ProviderFamily<AsyncValue<T>, Arg>(name, starter(std::move(f)), autoDispose) {}

private:
    template <class F>
    static AsyncValue<T> start(Ref& ref, const Arg& arg) {
        return startAsync<T>(ref, F{}(ref, arg));
    }
    template <class F>
    static constexpr auto starter(F f) {
        if constexpr (detail::Stateless<F>)
            return &start<F>;
        else
            return [task = TaskFactory(std::move(f))](Ref& ref, const Arg& a) { return startAsync<T>(ref, task(ref, a)); };
    }
};

}  // namespace di

// Ref::watch and Ref::read are defined with the container; every factory needs them.
#include "app/core/di/provider_container.h"
