#include <gtest/gtest.h>

#include <QtEndian>

#include "host/command_line.h"
#include "host/window_placement.h"

using host::InitialPlacement;
using host::WindowPlacementRecord;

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
    ASSERT_EQ(bytes.size(), 44);
    auto field = [&](int offset) { return qFromLittleEndian<qint32>(bytes.constData() + offset); };
    EXPECT_EQ(field(0), 44);
    EXPECT_EQ(field(8), 3);
    EXPECT_EQ(field(28), 10);
    EXPECT_EQ(field(32), 20);
    EXPECT_EQ(field(36), 1190);
    EXPECT_EQ(field(40), 800);
    auto back = WindowPlacementRecord::fromBytes(bytes);
    ASSERT_TRUE(back);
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
    wrongLength.length = 40;
    EXPECT_FALSE(host::usablePlacement(wrongLength.toBytes(), screens));

    WindowPlacementRecord offScreen = good;  // a monitor that is no longer attached
    offScreen.left = 2500;
    offScreen.right = 3600;
    EXPECT_FALSE(host::usablePlacement(offScreen.toBytes(), screens));
    EXPECT_TRUE(host::usablePlacement(offScreen.toBytes(), screens + QList<QRect>{QRect(1920, 0, 1920, 1080)}));
}

TEST(CommandLine, ArgumentsComeFirstAndInvalidTextBecomesEmpty) {
    char prog[] = "ovalo_brendix";
    char a[] = "window=dravel";
    char bad[] = "\xed\xa0\x80x";  // an encoded lone surrogate: not valid UTF-8
    char arabic[] = "\xd8\xb4\xd8\xa7\xd8\xaa";
    char* argv[] = {prog, a, bad, arabic};
    const QStringList args = host::startArguments(host::commandLineArgumentsUtf8(4, argv));
    EXPECT_EQ(args, (QStringList{"window=dravel", "", QString::fromUtf8("شات"), "window=chat", "brand=ovalo"}));
}
