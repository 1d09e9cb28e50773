/*
 * Checks that a secret buffer has a single owner: copying in, moving, cloning, wiping and
 * replacing run for plain and locked memory alike, and implicit copies are ruled out at compile
 * time.
 */
#include <gtest/gtest.h>

#include "app/core/storage/secret_bytes.h"

TEST(SecretBytes, OneOwnerAndNoSharedCopies) {
    for (auto memory : {SecretBytes::Memory::plain, SecretBytes::Memory::locked}) {
        SCOPED_TRACE(memory == SecretBytes::Memory::locked ? "locked" : "plain");
        QByteArray source("k3y-bytes");
        SecretBytes a = SecretBytes::copyOf(source, memory);
        source[0] = 'X';  // the buffer holds its own bytes
        EXPECT_EQ(a.view(), QByteArrayView("k3y-bytes"));

        SecretBytes b = std::move(a);  // the bytes move, the old owner is empty
        EXPECT_TRUE(a.isEmpty());
        EXPECT_EQ(a.view().size(), 0);
        EXPECT_EQ(b.view(), QByteArrayView("k3y-bytes"));

        SecretBytes c = b.clone();
        EXPECT_TRUE(c == b);
        // Equality compares contents, so only the addresses show that the clone has its own
        // buffer.
        EXPECT_NE(c.data(), b.data());
        c.data()[0] = 'K';
        EXPECT_FALSE(c == b);
        b.wipe();
        EXPECT_TRUE(b.isEmpty());
        // The clone outlives the wipe of its source, with its own changed first byte.
        EXPECT_EQ(c.toLatin1String(), QStringLiteral("K3y-bytes"));

        c = SecretBytes::fromUtf8(u"منى", memory);  // replacing wipes the old bytes
        EXPECT_EQ(c.toUtf8String(), QStringLiteral("منى"));

        const SecretBytes r1 = SecretBytes::random(32, memory), r2 = SecretBytes::random(32, memory);
        EXPECT_EQ(r1.size(), 32);
        // Two 32-byte random draws practically never match, so equality would mean the buffers
        // were not filled at random.
        EXPECT_FALSE(r1 == r2);
        EXPECT_TRUE(SecretBytes(0, memory).isEmpty());
    }
    static_assert(!std::is_copy_constructible_v<SecretBytes> && !std::is_copy_assignable_v<SecretBytes>);
}
