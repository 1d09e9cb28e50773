/*
 * Draws 2000 keys from uuidV4 and checks that each has the lower-case version 4 shape, that none
 * repeats and that the variant digit varies.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "app/core/money/idempotency_key.h"

TEST(UuidV4, VersionFourVariantOneAndDistinct) {
    static const QRegularExpression shape(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    QSet<QChar> variants;
    for (int i = 0; i < 2000; ++i) {
        const QString key = uuidV4();
        ASSERT_EQ(key.size(), 36);
        ASSERT_TRUE(shape.match(key).hasMatch()) << key.toStdString();
        EXPECT_EQ(key.at(14), QLatin1Char('4'));
        // Index 19 opens the fourth group: 8 + 4 + 4 digits and three dashes come before it.
        variants.insert(key.at(19));
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 2000);
    // With 2000 draws every variant digit shows up; a fixed byte would not.
    EXPECT_EQ(variants.size(), 4);
}
