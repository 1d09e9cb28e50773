/*
 * Follows one photo through the vault's own code with an in-memory repository and fake platform
 * services: it is picked, named, saved, shown, marked and exported. Each stage works on what the
 * one before left behind, so the item read from the home feeds the card, and its stored bytes are
 * the yardstick for the marked copy and the exported file. The add flow runs as a pending task
 * while the test clicks through its sheets, so a widget is waited for before it is used.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_add_flow.h"
#include "app/features/vault/presentation/export/vault_export.h"
#include "app/features/vault/presentation/item/vault_card_screen.h"
#include "app/features/vault/presentation/share/vault_mark.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {
// A plain 900x600 picture made in memory. It is a PNG, so a stored type of JPEG can only come from
// a conversion on the way in.
QByteArray devPathPicture() {
    QImage img(900, 600, QImage::Format_RGB32);
    img.fill(QColor(0x2E, 0x5E, 0x8C));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}
}  // namespace

// What the dev vault offers end to end: a photo picked into the in-memory vault, shown on
// the card view, stamped with the copy mark and exported to Downloads.
TEST(VaultDevPath, PictureAddedShownMarkedAndExported) {
    QTemporaryDir tmp;
    auto repo = std::make_shared<MockVaultRepository>();
    auto picker = std::make_shared<platform::fakes::FakeFilePicker>();
    auto wake = std::make_shared<platform::fakes::FakeScreenWakeLock>();
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
                             platform::filePickerProvider.overrideWithValue(std::shared_ptr<platform::FilePicker>(picker)),
                             platform::screenWakeLockProvider.overrideWithValue(std::shared_ptr<platform::ScreenWakeLock>(wake)),
                             platform::shareServiceProvider.overrideWithValue(
                                 std::shared_ptr<platform::ShareService>(std::make_shared<platform::fakes::FakeShareService>())),
                             platform::privateFilesProvider.overrideWithValue(
                                 std::make_shared<platform::PrivateFiles>(tmp.filePath("private")))});
    QWidget screen;
    // The add flow and the export are given just a widget and find their providers through it, so
    // this comes before both.
    di::ProviderScope::attach(&screen, &c);
    screen.resize(420, 760);
    screen.show();

    const QByteArray photo = devPathPicture();
    // The picker's answer has to be queued before the gallery button is clicked.
    picker->picks.append({{QString(), QStringLiteral("IMG_0142.png"), QStringLiteral("image/png"), photo.size(), photo}});
    // Started, not run to its end: the flow finishes only after the clicks below, so waiting for
    // it here would never return.
    auto added = startTask(showVaultAddFlow(&screen));
    ASSERT_TRUE(spinUntil([&] { return screen.findChild<QPushButton*>(QStringLiteral("vaultAddGallery")) != nullptr; }));
    screen.findChild<QPushButton*>(QStringLiteral("vaultAddGallery"))->click();
    ASSERT_TRUE(spinUntil([&] { return screen.findChild<QLineEdit*>(QStringLiteral("vaultPaperName")) != nullptr; }));
    auto* save = screen.findChild<QPushButton*>(QStringLiteral("vaultSaveButton"));
    EXPECT_FALSE(save->isEnabled()) << "photos come without a name";
    screen.findChild<QLineEdit*>(QStringLiteral("vaultPaperName"))->setText(QStringLiteral("ID card"));
    // click() does nothing on a disabled button, so the flow finishing also shows that typing a
    // name enabled it.
    save->click();
    ASSERT_TRUE(spinUntil([&] { return added->done; }));
    ASSERT_TRUE(added->value.value_or(false));
    const VaultHome home = runTask(repo->home());
    ASSERT_EQ(home.recent.size(), 1u);
    const VaultItem item = home.recent.front();
    EXPECT_EQ(item.contentType, "image/jpeg");  // a PNG photo goes up as JPEG

    VaultCardScreen card(c, {item});
    ASSERT_TRUE(spinUntil([&] { return card.sideCount() == 1; }));
    EXPECT_TRUE(wake->held());

    // The bytes as the vault keeps them, fetched through the item's address. Both comparisons
    // below are made against these.
    const QByteArray stored = runTask(repo->fetchBytes(runTask(repo->itemUrl(item.id, true))));
    // The mark goes into a copy: the bytes differ from the stored ones while the picture keeps its
    // 900x600 size.
    const auto [marked, markedType] = vaultOutgoing(stored, item, vaultMarkWords(false, QStringLiteral("the bank"), QDate(2027, 3, 5)));
    EXPECT_NE(marked, stored);
    EXPECT_EQ(QImage::fromData(marked).size(), QSize(900, 600));
    EXPECT_FALSE(markedType.isEmpty());

    runTask(vaultExportAll(&screen, tmp.filePath("dl")));
    // The paper is in no folder, so it lies directly in the export root, named after its title
    // with the extension of its JPEG type.
    QFile exported(QDir(tmp.filePath("dl")).filePath(vaultExportRootName() + QStringLiteral("/ID card.jpg")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The export writes the stored bytes unchanged, without the copy mark.
    EXPECT_EQ(exported.readAll(), stored);
}
