/*
 * Checks that bound callbacks run while their owner lives and stay silent once its destruction
 * begins. C++ destroys members in reverse order, so Bindings has to be declared last to go first,
 * and it throws a logic_error when another member follows it.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <stdexcept>

#include "app/core/di/provider_scope.h"

namespace {

using di::ProviderContainer;
using di::Ref;

const di::Provider<int> levelProvider{"levelProvider", [](Ref&) { return 1; }};

struct Probe {
    bool destroying = false;
    int rebuildsWhileDestroying = 0;
};

// A member whose destruction changes what the widget watches, as a child controller
// going away may.
struct Nudger {
    ProviderContainer* container;
    ~Nudger() { container->invalidate(levelProvider); }
};

class LevelView : public QWidget {
public:
    LevelView(ProviderContainer& c, Probe& probe) : nudger_{&c}, probe_(probe) {
        di::bindTo<int>(bindings_, c, levelProvider, [this](const int& v) {
            if (probe_.destroying) ++probe_.rebuildsWhileDestroying;
            shown_.push_back(v);
        });
    }
    ~LevelView() override { probe_.destroying = true; }
    const std::vector<int>& shown() const { return shown_; }

private:
    // Declared first and so destroyed last: its invalidation comes when shown_ is already gone,
    // and a binding still active would push into a dead vector.
    Nudger nudger_;
    Probe& probe_;
    std::vector<int> shown_;
    di::Bindings bindings_{this};
};

TEST(Bindings, RebuildsWhileAliveAndNeverDuringDestruction) {
    int level = 1;
    ProviderContainer c({levelProvider.overrideWith([&level](Ref&) { return level; })});
    Probe probe;
    {
        LevelView view(c, probe);
        level = 2;
        c.invalidate(levelProvider);
        EXPECT_EQ(view.shown(), (std::vector<int>{1, 2}));
        // No invalidate follows here. The new value could only be delivered by the Nudger when the
        // view is destroyed, which is the call that must not happen.
        level = 3;
    }
    EXPECT_EQ(probe.rebuildsWhileDestroying, 0);
}

struct Last {
    int before = 0;
    di::Bindings bindings{this};
};
struct First {
    di::Bindings bindings{this};
    int after = 0;
};
struct BeforeAFlag {
    di::Bindings bindings{this};
    // Even a single byte after the bindings has to be noticed.
    bool flag = false;
};

TEST(Bindings, MustBeTheLastMember) {
    EXPECT_NO_THROW({ [[maybe_unused]] Last l; });
    EXPECT_THROW({ [[maybe_unused]] First f; }, std::logic_error);
    EXPECT_THROW({ [[maybe_unused]] BeforeAFlag b; }, std::logic_error);
}

}  // namespace
