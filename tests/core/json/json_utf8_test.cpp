#include <gtest/gtest.h>

#include "app/core/json/json_value.h"

namespace {

// The encoding check skips plain ASCII in runs: a character or a fault right after a run, or
// across the end of one, is still found, at its own offset.
TEST(JsonUtf8Test, LongTextsAreCheckedAtEveryPlace) {
    const QByteArray faults[] = {"\xff", "\xc3(", "\xe2\x82", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf"};
    for (int run = 0; run <= 40; ++run) {
        const QByteArray head = '"' + QByteArray(run, 'a');
        const json::ParseResult good = json::parse(head + "منى😀" + QByteArray(20, 'b') + '"');
        ASSERT_TRUE(good.ok()) << run << ": " << good.error.toStdString();
        EXPECT_EQ(good.value.toString(), QString(run, u'a') + QStringLiteral("منى😀") + QString(20, u'b')) << run;
        for (const QByteArray& fault : faults) {
            const json::ParseResult bad = json::parse(head + fault + QByteArray(20, 'b') + '"');
            EXPECT_FALSE(bad.ok()) << run << " " << fault.toHex().toStdString();
            EXPECT_TRUE(bad.error.endsWith(QStringLiteral("at offset %1").arg(run + 1)))
                << run << " " << fault.toHex().toStdString() << ": " << bad.error.toStdString();
        }
    }
}

}  // namespace
