#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/resource.h>

#include "host/process_settings.h"
#include "tests/support/sanitizer_build.h"

namespace {

long processSettingsMinorFaults() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Takes a block of the size of a large window's image, writes each of its pages, frees it.
void processSettingsUseLargeBlock() {
    constexpr std::size_t size = 8u << 20;
    char* volatile block = static_cast<char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    for (std::size_t i = 0; i < size; i += 4096) block[i] = 1;
    std::free(block);
}

}  // namespace

// Without the setting each such block is a fresh mapping: 2,048 page faults every time.
TEST(ProcessSettings, AFreedLargeBlockIsTakenAgainWithoutNewPageFaults) {
    if (test_support::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator takes no heap settings";
    host::keepFreedHeapMapped();
    processSettingsUseLargeBlock();
    const long before = processSettingsMinorFaults();
    for (int i = 0; i < 4; ++i) processSettingsUseLargeBlock();
    EXPECT_LT(processSettingsMinorFaults() - before, 200);
}
