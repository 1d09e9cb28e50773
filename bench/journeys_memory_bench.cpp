// Resident memory of the user's roads walked twice in one process: the journeys themselves
// (tests/e2e, built into this program), each on a new root of the "dev" samples driven by hand:
// the sign-in and its restore, a money send, the deals, a chat thread, the vault and the reels.
// The first walk fills the caches a run keeps (fonts, glyphs, pictures, on-demand libraries);
// what the second walk adds is what grows. Aim: under 5 MB more.
// Run: ninja -C build journeys_memory_bench && build/journeys_memory_bench [--gtest_filter=...]

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <malloc.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <cstring>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/resident_memory.h"
#include "host/process_settings.h"
#include "tests/support/private_home.h"

namespace {

// The roads walked, by their journeys.
constexpr const char* kRoads =
    "SignInJourney.SignInRestoreAndSignOut:"
    "WalletSendJourney.SignInSendMoneyAndFindItInTheList:"
    "PersonalHandsJourney.DealsNotificationsAndTheWayHome:"
    "NewUserJourney.ChatWindowRoads:"
    "PersonalRoadsJourney.OpensAVaultFolderAndAPaper:"
    "ReelsBrowseJourney.SectionsSearchLibraryAndReport:"
    "PersonalHandsJourney.ReelCommentFromTheComposer";

using bench_memory::residentKb;
using bench_memory::settle;

// Resident kB of each mapping by name ("[heap]", a library, "[anon]"), for telling what grew.
std::map<QString, long> residentByMapping() {
    std::map<QString, long> out;
    QFile f(QStringLiteral("/proc/self/smaps"));
    if (!f.open(QIODevice::ReadOnly)) return out;
    QString name;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        if (!std::isupper(static_cast<unsigned char>(line[0]))) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            name = parts.size() > 5 ? QString::fromUtf8(parts[5]) : QStringLiteral("[anon]");
            if (name == QStringLiteral("[anon]") && qEnvironmentVariableIsSet("JOURNEYS_MEMORY_RANGES")) name += QString::fromUtf8(" " + parts[0]);
        } else if (line.startsWith("Rss:")) {
            out[name] += line.mid(4).trimmed().split(' ').value(0).toLong();
        }
    }
    return out;
}

long heapInUseKb() {
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

class WalkMemory : public ::testing::EmptyTestEventListener {
public:
    void OnTestIterationStart(const ::testing::UnitTest&, int) override {
        if (startRss_ == 0) {
            settle();
            startRss_ = residentKb();
            startHeap_ = heapInUseKb();
        }
    }
    void OnTestIterationEnd(const ::testing::UnitTest& unit, int iteration) override {
        settle();
        rss_.push_back(residentKb());
        maps_.push_back(residentByMapping());
        heap_.push_back(heapInUseKb());
        failed_ = failed_ || unit.failed_test_count() > 0;
        std::printf("walk %d: %lld threads, resident %.1f MB, heap in use %.1f MB%s\n", iteration + 1, (long long)QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), double(rss_.back()) / 1024.0,
                    double(heap_.back()) / 1024.0, unit.failed_test_count() > 0 ? " (a road failed)" : "");
        std::fflush(stdout);
    }
    void report() const {
        std::printf("%-44s %8.1f MB\n", "resident memory at start", double(startRss_) / 1024.0);
        if (rss_.size() < 2) {
            std::printf("the roads were not walked twice\n");
            return;
        }
        std::printf("%-44s %8.1f MB\n", "resident memory after walking the roads once", double(rss_[0]) / 1024.0);
        std::printf("%-44s %8.1f MB\n", "resident memory after walking them twice", double(rss_[1]) / 1024.0);
        std::printf("%-44s %8.1f MB (aim: under 5)\n", "growth of the second walk", double(rss_[1] - rss_[0]) / 1024.0);
        std::printf("%-44s %8.1f MB\n", "heap in use, growth of the second walk", double(heap_[1] - heap_[0]) / 1024.0);
        if (failed_) std::printf("note  a road failed: its figure is of a walk cut short\n");
        // For the table that ends bench/run.
        std::printf("measure %-42s %6.1f\n", "growth of the second walk, MB", double(rss_[1] - rss_[0]) / 1024.0);
        std::fflush(stdout);
    }
    // The mappings that grew most in the second walk (JOURNEYS_MEMORY_MAPS=1).
    void reportMappings() const {
        if (maps_.size() < 2) return;
        std::vector<std::pair<long, QString>> grown;
        for (const auto& [name, kb] : maps_[1]) {
            const auto before = maps_[0].find(name);
            const long d = kb - (before == maps_[0].end() ? 0 : before->second);
            if (d != 0) grown.emplace_back(d, name);
        }
        std::sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return std::abs(a.first) > std::abs(b.first); });
        for (std::size_t i = 0; i < grown.size() && i < 15; ++i)
            std::printf("grew %8.1f MB  %s\n", double(grown[i].first) / 1024.0, qPrintable(grown[i].second));
    }
    bool failed() const { return failed_; }

private:
    long startRss_ = 0, startHeap_ = 0;
    std::vector<long> rss_, heap_;
    std::vector<std::map<QString, long>> maps_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The journeys' profile, keys and databases in a folder of this run, as the tests keep them.
    const auto home = keepHomeToThisRun(QStringLiteral("corvelpay-memory"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CorvelPayTests"));
    QApplication::setApplicationName(QStringLiteral("ovalo_memory"));

    bool filtered = false;
    for (int i = 1; i < argc; ++i) filtered = filtered || std::strncmp(argv[i], "--gtest_filter", 14) == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (!filtered) GTEST_FLAG_SET(filter, kRoads);
    GTEST_FLAG_SET(repeat, 2);
    auto* memory = new WalkMemory;  // owned by the listeners
    ::testing::UnitTest::GetInstance()->listeners().Append(memory);
    const int result = RUN_ALL_TESTS();
    memory->report();
    if (qEnvironmentVariableIsSet("JOURNEYS_MEMORY_MAPS")) memory->reportMappings();
    return result;
}
