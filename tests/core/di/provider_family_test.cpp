/*
 * Checks the bookkeeping for provider families, where each argument gets its own entry in the
 * container. One family disposes of unused members and the other keeps them; stats() shows how
 * many entries, families and members are held at each step. Members must go when their last use
 * ends, when they are invalidated unused, or when their first build fails, and a family without
 * members must not be counted either.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"

namespace {

using di::ProviderContainer;
using di::Ref;

// Shared by all containers in the process, so the test that checks it sets it to 0 first.
int gChatBuilds = 0;
const di::ProviderFamily<QString, int> chatTitleProvider{"chatTitleProvider",
                                                         [](Ref&, const int& id) {
                                                             ++gChatBuilds;
                                                             return QStringLiteral("chat %1").arg(id);
                                                         },
                                                         /*autoDispose=*/true};
// Leaves out the auto-dispose argument, so a member stays after its last use until it is
// invalidated or the container goes.
const di::ProviderFamily<QString, QString> dealTitleProvider{
    "dealTitleProvider", [](Ref&, const QString& id) { return QStringLiteral("deal ") + id; }};

// Looks at families as well as members, since a family record left behind by its last member would
// also be a leak.
void expectEmpty(const ProviderContainer& c) {
    const auto s = c.stats();
    EXPECT_EQ(s.entries, 0u);
    EXPECT_EQ(s.families, 0u);
    EXPECT_EQ(s.familyMembers, 0u);
}

TEST(ProviderFamily, TenThousandDisposedMembersLeaveNothingBehind) {
    constexpr int kMembers = 10'000;
    ProviderContainer c;
    {
        std::vector<di::Subscription> subs;
        // Holds one subscription per id. They all end with the vector, and the members must be
        // gone right then, with no event loop turn.
        for (int id = 0; id < kMembers; ++id)
            subs.push_back(c.listen<QString>(chatTitleProvider(id), [](const QString*, const QString&) {}));
        EXPECT_EQ(c.stats().familyMembers, std::size_t(kMembers));
        EXPECT_EQ(c.stats().families, 1u);
    }
    expectEmpty(c);

    // Plain reads keep them until the event loop turns.
    for (int id = 0; id < kMembers; ++id) c.read(chatTitleProvider(id));
    EXPECT_EQ(c.stats().familyMembers, std::size_t(kMembers));
    QCoreApplication::processEvents();
    expectEmpty(c);
}

TEST(ProviderFamily, AMemberLivesWhileWatchedAndIsBuiltAgainAfterItWent) {
    // An ordinary provider, so it stays cached and its watch keeps member 5 alive without any
    // listener.
    const di::Provider<QString> header{"header", [](Ref& ref) { return ref.watch(chatTitleProvider(5)) + "!"; }};
    ProviderContainer c;
    gChatBuilds = 0;
    EXPECT_EQ(c.read(header), QStringLiteral("chat 5!"));
    c.flushDisposals();
    EXPECT_TRUE(c.exists(chatTitleProvider(5)));
    c.invalidate(header);  // the watcher goes, and with it the member
    c.flushDisposals();
    EXPECT_FALSE(c.exists(chatTitleProvider(5)));
    EXPECT_EQ(c.stats().familyMembers, 0u);
    EXPECT_EQ(c.read(chatTitleProvider(5)), QStringLiteral("chat 5"));
    // Member 5 was built once for the header and once more for the direct read after it had gone;
    // the invalidated header was not rebuilt in between.
    EXPECT_EQ(gChatBuilds, 2);
}

TEST(ProviderFamily, KeptMembersStayForTheContainerAndGoWhenInvalidatedUnused) {
    ProviderContainer c;
    EXPECT_EQ(c.read(dealTitleProvider("d1")), QStringLiteral("deal d1"));
    std::vector<QString> heard;
    auto sub = c.listen<QString>(dealTitleProvider("d2"), [&](const QString*, const QString& t) { heard.push_back(t); });
    QCoreApplication::processEvents();
    c.flushDisposals();
    EXPECT_EQ(c.stats().familyMembers, 2u);  // not auto-dispose: kept

    c.invalidate(dealTitleProvider("d1"));  // nobody needs it: its entry goes
    // The rebuilt text equals the old one, yet the listener hears it once: a rebuild notifies even
    // when the value is the same.
    c.invalidate(dealTitleProvider("d2"));  // listened: rebuilt in place
    // Invalidating a member that was never read must not create it, so the count stays at 1, for
    // d2.
    c.invalidate(dealTitleProvider("never-read"));
    EXPECT_FALSE(c.exists(dealTitleProvider("d1")));
    EXPECT_EQ(c.stats().familyMembers, 1u);
    EXPECT_EQ(heard, std::vector<QString>{"deal d2"});

    // Another container starts from nothing.
    EXPECT_EQ(ProviderContainer{}.stats().familyMembers, 0u);
}

TEST(ProviderFamily, AFailedFirstBuildLeavesNoEntry) {
    const di::ProviderFamily<int, int> strict{"strict", [](Ref&, const int& n) {
                                                 if (n < 0) throw std::invalid_argument("negative id");
                                                 return n;
                                             }};
    ProviderContainer c;
    // The factory throws before there is a value to store, so neither the member nor its family
    // may remain.
    EXPECT_THROW(c.read(strict(-1)), std::invalid_argument);
    expectEmpty(c);
}

}  // namespace
