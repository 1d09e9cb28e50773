// Providers written the usual way (a literal name, a lambda without captures) are constants:
// `constinit` fails to compile if one of the kinds needs code at load again. Loading the
// library then runs nothing for its hundreds of providers.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"

namespace {

using di::ProviderContainer;
using di::Ref;

struct Shape {
    virtual ~Shape() = default;
    virtual int sides() const = 0;
};
struct Square : Shape {
    int sides() const override { return 4; }
};

class Tally : public di::StateNotifier<int> {
public:
    explicit Tally(int start) : StateNotifier(start) {}
    // Goes through setState, so the container learns of the new state and later reads of the
    // provider return it.
    void add(int n) { setState(state() + n); }
};

int three(Ref&) { return 3; }

// Never suspends, so the task is already finished when the call returns. The tests read its value
// without an event loop because of this.
QCoro::Task<int> loadSeven() { co_return 7; }
QCoro::Task<QString> loadLabel(int n) { co_return QStringLiteral("item %1").arg(n); }

constinit const di::Provider<int> plainProvider{"plainProvider", [](Ref&) { return 2; }};
constinit const di::Provider<int> functionProvider{"functionProvider", three};
// The lambda gives a derived pointer: still a constant, through a trampoline.
constinit const di::Provider<std::shared_ptr<const Shape>> shapeProvider{
    "shapeProvider", [](Ref&) { return std::make_shared<const Square>(); }};
// Watches both providers, 2 and 3, and so gives 5.
constinit const di::AutoDisposeProvider<int> sumProvider{
    "sumProvider", [](Ref& ref) { return ref.watch(plainProvider) + ref.watch(functionProvider); }};
constinit const di::FutureProvider<int> sevenProvider{"sevenProvider", [](Ref&) { return loadSeven(); }};
// Calling the family with an argument gives the provider for that argument: squareProvider(9)
// reads as 81.
constinit const di::ProviderFamily<int, int> squareProvider{"squareProvider", [](Ref&, const int& n) { return n * n; }};
constinit const di::FutureProviderFamily<QString, int> labelProvider{"labelProvider",
                                                                     [](Ref&, const int& n) { return loadLabel(n); }};
constinit const di::StateNotifierProvider<Tally> tallyProvider{"tallyProvider",
                                                               [](Ref&) { return std::make_shared<Tally>(10); }};
constinit const di::StateNotifierProviderFamily<Tally, int> tallyFromProvider{
    "tallyFromProvider", [](Ref&, const int& start) { return std::make_shared<Tally>(start); }};

TEST(ConstantProviders, EveryKindBuildsItsValue) {
    ProviderContainer c;
    EXPECT_EQ(c.read(plainProvider), 2);
    EXPECT_EQ(c.read(functionProvider), 3);
    EXPECT_EQ(c.read(shapeProvider)->sides(), 4);
    EXPECT_EQ(c.read(sumProvider), 5);
    EXPECT_EQ(c.read(squareProvider(9)), 81);

    ASSERT_TRUE(c.read(sevenProvider).hasData());  // finished without waiting
    EXPECT_EQ(*c.read(sevenProvider).data(), 7);
    ASSERT_TRUE(c.read(labelProvider(4)).hasData());
    EXPECT_EQ(*c.read(labelProvider(4)).data(), QStringLiteral("item 4"));

    EXPECT_EQ(c.read(tallyProvider), 10);
    // The provider itself reads as the state, while .notifier gives the object that changes it.
    // Both refer to the same Tally, so 10 becomes 15 on the next read.
    c.read(tallyProvider.notifier)->add(5);
    EXPECT_EQ(c.read(tallyProvider), 15);
    EXPECT_EQ(c.read(tallyFromProvider(100)), 100);
    c.read(tallyFromProvider.notifier(100))->add(1);
    EXPECT_EQ(c.read(tallyFromProvider(100)), 101);
    // Each argument has its own Tally: raising the one for 100 to 101 leaves the one for 1 as it
    // was.
    EXPECT_EQ(c.read(tallyFromProvider(1)), 1);
}

TEST(ConstantProviders, NamesAreTheLiteralsAndANotifierIsSuffixed) {
    ProviderContainer c;
    c.read(tallyProvider);
    c.read(squareProvider(2));
    // Reading the state provider builds its notifier too, and the outer name is listed first. A
    // family member appears under the family's name, without its argument.
    EXPECT_EQ(c.builtNames(), (std::vector<QString>{QStringLiteral("tallyProvider"), QStringLiteral("tallyProvider.notifier"),
                                                    QStringLiteral("squareProvider")}));
    EXPECT_EQ(tallyFromProvider.notifier.name(), QStringLiteral("tallyFromProvider.notifier"));
    EXPECT_EQ(labelProvider.name(), QStringLiteral("labelProvider"));
}

TEST(ConstantProviders, ProvidersMadeAtRunTimeKeepTheirCaptures) {
    // Captured by reference, so it must outlive every build of the providers below, and they see
    // its later changes.
    int base = 40;
    const di::Provider<int> captured{"captured", [&base](Ref& ref) { return base + ref.watch(plainProvider); }};
    const di::ProviderFamily<int, int> offset{"offset", [&base](Ref&, const int& n) { return base + n; }};
    const di::FutureProvider<int> later{"later", [&base](Ref&) -> QCoro::Task<int> { co_return base; }};
    // A std::function kept in a variable is accepted just like a lambda written in place.
    const std::function<int(Ref&)> held = [&base](Ref&) { return base * 2; };
    const di::Provider<int> fromFunction{"fromFunction", held};
    ProviderContainer c;
    // 40 from the capture plus 2 from the watched provider.
    EXPECT_EQ(c.read(captured), 42);
    EXPECT_EQ(c.read(offset(2)), 42);
    EXPECT_EQ(*c.read(later).data(), 40);
    EXPECT_EQ(c.read(fromFunction), 80);
    base = 1;
    // The container cannot see a change to a plain variable, so the cached 42 has to be dropped by
    // hand. The rebuild then gives 1 + 2 = 3.
    c.invalidate(captured);
    EXPECT_EQ(c.read(captured), 3);
}

}  // namespace
