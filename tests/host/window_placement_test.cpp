/*
 * Checks the window geometry rules of the host and the way its start arguments are put together. A
 * first start is sized from the work area and the scale; a later one goes through a 44-byte record
 * that is parsed, checked against the screens and fitted to them. The tests work on plain values
 * and byte arrays, so they open no window.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include <limits>

#include "host/command_line.h"
#include "host/window_placement.h"

using host::InitialPlacement;
using host::WindowPlacementRecord;

// The expected sizes are at most 1180 by 780, centred, with the height kept 30 below that of the
// work area. The work area is divided by the scale first: 1920x1040 at 1.5 is 1280 by about 693,
// which gives a height of 663 and a left edge of (1280 - 1180) / 2 = 50.
TEST(InitialPlacement, FitsTheWorkArea) {
    struct Case {
        QRect workArea;
        double scale;
        InitialPlacement expected;
    } cases[] = {
        {QRect(0, 0, 1280, 720), 1.0, {50, 15, 1180, 690}},
        {QRect(0, 0, 1920, 1040), 1.5, {50, 15, 1180, 663}},
        {QRect(0, 0, 1920, 1040), 1.0, {370, 130, 1180, 780}},
        // Narrower than 1220: 40 less than the work area, centred.
        {QRect(0, 0, 1000, 900), 1.0, {20, 60, 960, 780}},
        // A work area that does not start at the origin (taskbar on the left or top).
        {QRect(60, 40, 1280, 720), 1.0, {110, 55, 1180, 690}},
        // A scale of 0 counts as 1.
        {QRect(0, 0, 1280, 720), 0.0, {50, 15, 1180, 690}},
        // The preset used when no screen is known.
        {QRect(0, 0, 1366, 728), 1.0, {93, 15, 1180, 698}},
    };
    for (const auto& c : cases) EXPECT_EQ(host::initialPlacement(c.workArea, c.scale), c.expected) << c.workArea.width();
}

TEST(WindowPlacementRecord, KeepsTheBinaryLayout) {
    WindowPlacementRecord r;
    r.showCmd = WindowPlacementRecord::maximized;
    r.left = 10;
    r.top = 20;
    r.right = 1190;
    r.bottom = 800;
    const QByteArray bytes = r.toBytes();
    // Asserted before the fields are read, because the offsets below reach up to byte 43.
    ASSERT_EQ(bytes.size(), 44);
    // Decodes explicitly as little-endian, so the stored format is checked independently of the
    // byte order of the machine.
    auto field = [&](int offset) { return qFromLittleEndian<qint32>(bytes.constData() + offset); };
    EXPECT_EQ(field(0), 44);
    EXPECT_EQ(field(8), 3);
    EXPECT_EQ(field(28), 10);
    EXPECT_EQ(field(32), 20);
    EXPECT_EQ(field(36), 1190);
    EXPECT_EQ(field(40), 800);
    auto back = WindowPlacementRecord::fromBytes(bytes);
    ASSERT_TRUE(back);
    // The right and bottom edges are exclusive: 1190 - 10 = 1180 wide and 800 - 20 = 780 high.
    // QRect's own right() is one less than that, so the two must not be mixed.
    EXPECT_EQ(back->normalRect(), QRect(10, 20, 1180, 780));
}

TEST(WindowPlacementRecord, OnlyAUsableRecordIsApplied) {
    const QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    WindowPlacementRecord good;
    good.left = 100;
    good.top = 100;
    good.right = 1280;
    good.bottom = 880;
    EXPECT_TRUE(host::usablePlacement(good.toBytes(), screens));

    EXPECT_FALSE(host::usablePlacement(good.toBytes().left(40), screens)) << "too short";
    EXPECT_FALSE(host::usablePlacement(good.toBytes() + QByteArray(4, 0), screens)) << "too long";
    EXPECT_FALSE(host::usablePlacement(QByteArray(), screens));

    WindowPlacementRecord wrongLength = good;
    // The length field inside the record has to agree as well, not only the number of bytes.
    wrongLength.length = 40;
    EXPECT_FALSE(host::usablePlacement(wrongLength.toBytes(), screens));

    WindowPlacementRecord offScreen = good;  // a monitor that is no longer attached
    offScreen.left = 2500;
    offScreen.right = 3600;
    EXPECT_FALSE(host::usablePlacement(offScreen.toBytes(), screens));
    // The same record becomes usable once a screen covers x from 1920 to 3840, since its span is
    // 2500 to 3600.
    EXPECT_TRUE(host::usablePlacement(offScreen.toBytes(), screens + QList<QRect>{QRect(1920, 0, 1920, 1080)}));
}

// A rectangle is shrunk to its screen if it is too big, then moved inside. Left 1500 and right
// 2500 make a width of 1000, so on a 1920 wide area the left edge becomes 1920 - 1000 = 920. With
// two screens the larger overlap decides: 1800 to 2900 has 120 on the first and 980 on the second,
// so it moves to 1920.
TEST(WindowPlacementRecord, ARestoredRectangleIsFittedToTheScreens) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const QList<QRect> one{QRect(0, 0, 1920, 1040)};
    const QList<QRect> two{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 984)};
    struct Case {
        const char* name;
        std::int32_t left, top, right, bottom;
        QList<QRect> areas;
        std::optional<QRect> expected;
    } cases[] = {
        {"inside stays", 100, 100, 1280, 880, one, QRect(100, 100, 1180, 780)},
        {"exactly the area", 0, 0, 1920, 1040, one, QRect(0, 0, 1920, 1040)},
        {"huge", 0, 0, 100000, 100000, one, QRect(0, 0, 1920, 1040)},
        {"whole 32-bit range", kMin, kMin, kMax, kMax, one, QRect(0, 0, 1920, 1040)},
        {"past the right edge moves in", 1500, 900, 2500, 1500, one, QRect(920, 440, 1000, 600)},
        {"above and left moves in", -300, -200, 500, 400, one, QRect(0, 0, 800, 600)},
        {"mostly on the second screen", 1800, 100, 2900, 900, two, QRect(1920, 100, 1100, 800)},
        {"too big for the second", 2000, 0, 4000, 2000, two, QRect(1920, 0, 1280, 984)},
        {"no screen", 50000, 0, 51000, 700, one, std::nullopt},
        {"no screens at all", 100, 100, 1280, 880, {}, std::nullopt},
        {"inverted", 1280, 880, 100, 100, one, std::nullopt},
        {"inverted across the range", kMax, kMax, kMin, kMin, one, std::nullopt},
        {"empty", 100, 100, 100, 880, one, std::nullopt},
        {"touches only an edge", 1920, 0, 2500, 600, one, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowPlacementRecord r;
        r.left = c.left;
        r.top = c.top;
        r.right = c.right;
        r.bottom = c.bottom;
        // Goes through the bytes as a stored record would, so the extreme values are also checked
        // for surviving the round trip.
        const auto used = host::usablePlacement(r.toBytes(), c.areas);
        ASSERT_EQ(used.has_value(), c.expected.has_value());
        if (!used) continue;
        EXPECT_EQ(used->normalRect(), *c.expected);
        // Widened to 64 bits before subtracting, because the difference of two 32-bit edges can
        // overflow; kMax - kMin does.
        EXPECT_EQ(std::int64_t(used->right) - used->left, c.expected->width());
        EXPECT_EQ(std::int64_t(used->bottom) - used->top, c.expected->height());
    }
}

TEST(CommandLine, ArgumentsComeFirstAndInvalidTextBecomesEmpty) {
    char prog[] = "ovalo_brendix";
    char a[] = "window=dravel";
    char bad[] = "\xed\xa0\x80x";  // an encoded lone surrogate: not valid UTF-8
    char arabic[] = "\xd8\xb4\xd8\xa7\xd8\xaa";
    char* argv[] = {prog, a, bad, arabic};
    // The program name is dropped, and the two fixed arguments follow the given ones even though a
    // window= was already passed. The malformed argument keeps its place as an empty string, and
    // its valid trailing x is lost with the rest.
    const QStringList args = host::startArguments(host::commandLineArgumentsUtf8(4, argv));
    EXPECT_EQ(args, (QStringList{"window=dravel", "", QString::fromUtf8("شات"), "window=chat", "brand=ovalo"}));
}
