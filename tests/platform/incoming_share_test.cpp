/*
 * Checks how a loosely typed platform payload becomes a pending share, and how that share is used
 * up one file at a time. The first test sends encoded maps and compares the resulting state; the
 * second offers typed files and consumes them until no state is left. Real files in two temporary
 * folders show which of them consuming deletes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/platform/incoming_share.h"
#include "app/platform/private_files.h"

namespace {
engine::EncodableValue shareMap(std::initializer_list<std::pair<const char*, engine::EncodableValue>> members) {
    engine::EncodableMap m;
    for (const auto& [k, v] : members) m.emplace(engine::EncodableValue(k), v);
    return engine::EncodableValue(m);
}
}  // namespace

TEST(IncomingShareTest, PlatformPayloadsAreReadLeniently) {
    // No file store is needed here, because this test never consumes a file.
    IncomingShareController c(nullptr);
    c.setPlatformPayload(shareMap({{"text", engine::EncodableValue("  hello  ")}, {"files", engine::EncodableValue(engine::EncodableList{})}}));
    ASSERT_TRUE(c.state());
    EXPECT_EQ(c.state()->text, QStringLiteral("hello"));
    EXPECT_TRUE(c.state()->files.empty());

    const engine::EncodableValue file = shareMap({{"path", engine::EncodableValue("  /x/a.pdf ")}, {"mime", engine::EncodableValue("APPLICATION/PDF")}});
    c.setPlatformPayload(shareMap({{"files", engine::EncodableValue(engine::EncodableList{file, engine::EncodableValue(3)})}}));
    ASSERT_EQ(c.state()->files.size(), 1u);
    // The path is trimmed, the MIME type is trimmed of nothing but lower-cased, and an absent
    // filename becomes "shared-file". The list entry 3 is not a map and is skipped, which leaves
    // one file.
    EXPECT_EQ(c.state()->files[0], (IncomingShareFile{QStringLiteral("/x/a.pdf"), QStringLiteral("shared-file"), QStringLiteral("application/pdf")}));

    // A payload whose only file has no path is empty and changes nothing; so does a non-map.
    const auto before = c.state();
    c.setPlatformPayload(shareMap({{"files", engine::EncodableValue(engine::EncodableList{shareMap({{"filename", engine::EncodableValue("a")}})})}}));
    c.setPlatformPayload(engine::EncodableValue("text"));
    EXPECT_EQ(c.state(), before);
    // Blank text and an empty file list count as nothing offered, so they must not replace the
    // pending share.
    c.offerText(QStringLiteral("   "));
    c.offerFiles({});
    EXPECT_EQ(c.state(), before);
}

TEST(IncomingShareTest, ConsumingDeletesOnlyFilesInsideThePrivateFolder) {
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    auto files = std::make_shared<platform::PrivateFiles>(root.path() + QStringLiteral("/private"));
    const QString inside = files->write(QStringLiteral("share"), QStringLiteral("a.txt"), "a");
    const QString outside = elsewhere.path() + QStringLiteral("/keep.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // The controller shares the store that wrote the first file, so it can tell that file from the
    // one outside the store's folder.
    IncomingShareController c(files);
    c.offerFiles({{inside, QStringLiteral("a.txt"), QStringLiteral("text/plain")}, {outside, QStringLiteral("keep.txt"), QStringLiteral("text/plain")}});
    c.consumeFile(c.state()->files[0]);
    EXPECT_FALSE(QFile::exists(inside));
    ASSERT_TRUE(c.state());
    // The consumed entry has left the list, so index 0 is now the file outside.
    c.consumeFile(c.state()->files[0]);
    EXPECT_FALSE(c.state());  // nothing left
    EXPECT_TRUE(QFile::exists(outside));  // named, never ours: left alone
}
