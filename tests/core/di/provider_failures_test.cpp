/*
 * Checks what the container does when listeners, rebuilds, clean-up steps or first builds throw. A
 * failure during a read goes to the reader; one with no reader to take it goes to the global
 * report hook, where a spy records it. After each such failure a fresh auto-dispose provider is
 * run through the same container, to show that its bookkeeping is still in order. The first test
 * covers tasks that are already finished when the build returns.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <stdexcept>

#include "app/core/di/error_report.h"
#include "app/core/di/provider_container.h"

namespace {

using di::ProviderContainer;
using di::Ref;

// Collects what the container reports; puts the hook back after.
struct ReportSpy {
    // Filled side by side: a reported std::exception adds one entry to each list, so the same
    // index means the same report.
    QStringList contexts;
    QStringList messages;
    ReportSpy() {
        // The hook is global and holds a pointer to this spy, so only one can be in use at a time.
        // Tests declare it before the container, which makes it outlive whatever the container
        // reports while it is destroyed.
        di::setErrorReportHook([this](std::exception_ptr e, const QString& context) {
            contexts << context;
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                messages << QString::fromUtf8(ex.what());
            }
        });
    }
    // Installs an empty hook before the two lists are destroyed, so no later report can reach
    // them.
    ~ReportSpy() { di::setErrorReportHook({}); }
};

const di::Provider<int> sourceProvider{"sourceProvider", [](Ref&) { return 1; }};

// Proves that disposal still works: an auto-dispose provider goes when its last listener does.
void expectAutoDisposalWorks(ProviderContainer& c) {
    // Built anew on each call and dropped again in the next line. The check comes without an event
    // loop turn, so disposal has to happen as the subscription ends.
    const di::AutoDisposeProvider<int> probe{"probe", [](Ref& ref) { return ref.watch(sourceProvider); }};
    { auto s = c.listen<int>(probe, [](const int*, const int&) {}); }
    EXPECT_FALSE(c.exists(probe));
}

QCoro::Task<int> finishedAtOnce(int v) {
    if (v < 0) throw std::runtime_error("negative");
    co_return v;
}

TEST(FutureProvider, ATaskThatFinishesAtOnceIsTheBuildsValue) {
    int next = 7;
    di::FutureProvider<int> future{"atOnce", [&next](Ref&) { return finishedAtOnce(next); }};
    ProviderContainer c;
    const auto& first = c.read(future);
    ASSERT_FALSE(first.isLoading());
    EXPECT_EQ(*first.data(), 7);

    std::vector<QString> heard;
    // Without the last argument the listener isn't called for the current 7. Each invalidate()
    // then brings exactly one call with the finished result, and no loading phase in between.
    auto sub = c.listen<di::AsyncValue<int>>(future, [&](const di::AsyncValue<int>*, const di::AsyncValue<int>& v) {
        heard.push_back(v.isLoading() ? QStringLiteral("loading") : v.hasError() ? v.errorMessage() : QString::number(*v.data()));
    });
    next = 8;
    c.invalidate(future);
    next = -1;
    c.invalidate(future);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, (std::vector<QString>{"8", "negative"}));
}

TEST(ProviderErrors, AThrowingListenerIsReportedAndTheOthersStillHear) {
    ReportSpy spy;
    int value = 1;
    ProviderContainer c({sourceProvider.overrideWith([&value](Ref&) { return value; })});
    // Asks to be called at once, so it throws during listen() already and again on invalidate().
    // That makes two reports, and index 1 is the one from the rebuild.
    auto bad = c.listen<int>(sourceProvider, [](const int*, const int&) { throw std::runtime_error("boom"); }, true);
    std::vector<int> heard;
    auto good = c.listen<int>(sourceProvider, [&](const int*, const int& n) { heard.push_back(n); });
    value = 2;
    EXPECT_NO_THROW(c.invalidate(sourceProvider));
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(spy.contexts, (QStringList{"a listener of sourceProvider", "a listener of sourceProvider"}));
    EXPECT_EQ(spy.messages.value(1), QStringLiteral("boom"));
    expectAutoDisposalWorks(c);
}

TEST(ProviderErrors, AFailedRebuildIsReportedAndThrowsToTheNextReader) {
    ReportSpy spy;
    bool fail = false;
    int value = 1;
    const di::Provider<int> flaky{"flaky", [&](Ref& ref) {
                                      // Watches before it can throw, so even the failing build has
                                      // asked for its source.
                                      const int v = ref.watch(sourceProvider);
                                      if (fail) throw std::runtime_error("down");
                                      return v;
                                  }};
    ProviderContainer c({sourceProvider.overrideWith([&value](Ref&) { return value; })});
    std::vector<int> heard;
    auto sub = c.listen<int>(flaky, [&](const int*, const int& n) { heard.push_back(n); });
    fail = true;
    value = 2;
    EXPECT_NO_THROW(c.invalidate(sourceProvider));
    EXPECT_EQ(spy.contexts, QStringList{"rebuilding flaky"});
    // The rebuild inside invalidate() had no reader and was reported; here there is one, so the
    // exception goes to it.
    EXPECT_THROW(c.read(flaky), std::runtime_error);
    expectAutoDisposalWorks(c);

    fail = false;
    // Clearing the flag is enough for the next read to succeed, so a failure isn't kept for good.
    // The listener isn't told of this 2: it hears only the 3 from the later rebuild.
    EXPECT_EQ(c.read(flaky), 2);
    value = 3;
    c.invalidate(sourceProvider);
    EXPECT_EQ(heard, std::vector<int>{3});  // the listener survived the failure
}

TEST(ProviderErrors, AThrowingCleanUpIsReportedAndDisposalFinishes) {
    ReportSpy spy;
    int cleaned = 0;
    // Registers one step that counts and one that throws. The throw must not stop the entry from
    // being removed, nor the count from reaching 1.
    const di::AutoDisposeProvider<int> query{"query", [&cleaned](Ref& ref) {
                                                 ref.onDispose([&cleaned] { ++cleaned; });
                                                 ref.onDispose([] { throw std::runtime_error("stuck"); });
                                                 return ref.watch(sourceProvider);
                                             }};
    ProviderContainer c;
    { auto s = c.listen<int>(query, [](const int*, const int&) {}); }
    EXPECT_FALSE(c.exists(query));
    EXPECT_EQ(cleaned, 1);
    EXPECT_EQ(spy.contexts, QStringList{"a clean-up step of query"});
    expectAutoDisposalWorks(c);
}

TEST(ProviderErrors, AThrowingFactoryThrowsToTheReaderAndLeavesNoBatchOpen) {
    ReportSpy spy;
    // The return type is spelled out because a body that only throws would be deduced as void.
    const di::Provider<int> broken{"broken", [](Ref& ref) -> int {
                                       ref.watch(sourceProvider);
                                       throw std::runtime_error("no");
                                   }};
    const di::Provider<int> above{"above", [&broken](Ref& ref) { return ref.watch(broken) + 1; }};
    ProviderContainer c;
    // The exception passes from the inner factory through watch() and the outer factory to this
    // reader, and the outer provider is left without an entry.
    EXPECT_THROW(c.read(above), std::runtime_error);
    EXPECT_FALSE(c.exists(above));
    EXPECT_TRUE(spy.contexts.isEmpty());  // the reader saw it; nothing to report
    expectAutoDisposalWorks(c);
}

}  // namespace
