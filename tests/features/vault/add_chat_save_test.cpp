/*
 * Follows a chat message into the vault: the save hook turns an attachment or a text into a sheet
 * or note editor, and the tests check which paper reaches the repository. The fixture mounts a
 * real screen on a provider container with a recording repository. The save tests start the hook
 * without waiting for it, spin the event loop until a named widget turns up, click its save
 * button, then spin until the task is done. The order matters, because the hook's task waits for
 * the user's click.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_chat_save.h"
#include "app/features/vault/presentation/lock/vault_lock.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/support/run_task.h"
#include "tests/support/typed_text_side.h"

using test_support::spinUntil;
using test_support::startTask;

namespace {
// Records what reached the vault and whether a duplicate check was asked.
class ChatSaveVault : public MockVaultRepository {
public:
    std::vector<VaultNewPaper> sent;
    int duplicateChecks = 0;
    QCoro::Task<VaultItem> addPaper(VaultNewPaper p) override {
        // Copied before the base call moves the paper away.
        sent.push_back(p);
        auto t = MockVaultRepository::addPaper(std::move(p));
        VaultItem item = co_await std::move(t);
        co_return item;
    }
    QCoro::Task<std::vector<VaultDuplicate>> duplicates(QStringList h) override {
        ++duplicateChecks;
        auto t = MockVaultRepository::duplicates(h);
        std::vector<VaultDuplicate> found = co_await std::move(t);
        co_return found;
    }
};

// The name picks the outcome: "gone.pdf" throws inside the coroutine, so the error comes out where
// the task is awaited. Other names get bytes that begin like a PDF, whatever their type says.
QCoro::Task<QByteArray> chatSaveBytes(ChatAttachment a) {
    if (a.filename == QStringLiteral("gone.pdf")) throw std::runtime_error("download failed");
    co_return QByteArray("%PDF-1.7\nbody");
}

QCoro::Task<QByteArray> chatSaveNoBytes(ChatAttachment) {
    // ADD_FAILURE marks the test as failed and carries on. FAIL() would not compile here, since it
    // uses a plain return, which a coroutine may not contain.
    ADD_FAILURE() << "a text message fetches nothing";
    co_return QByteArray();
}

ChatAttachment chatSaveFile(const QString& name, const QString& mime) {
    ChatAttachment a;
    a.id = QStringLiteral("att-1");
    a.kind = ChatMessageType::file;
    a.filename = name;
    a.mime = mime;
    return a;
}

class VaultChatSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Chosen before any sheet is built, because the tests compare English texts.
        RuntimeLocalizations::use(QStringLiteral("en"));
        repo = std::make_shared<ChatSaveVault>();
        // The fixture keeps its own typed pointer to the repository handed over here, so a test
        // can read what was sent.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
            platform::imageEncoderProvider.overrideWithValue(
                std::shared_ptr<platform::ImageEncoder>(std::make_shared<platform::fakes::NoImageEncoder>()))});
        // Attached before a test calls the hook, which is given only this widget to start from.
        di::ProviderScope::attach(&screen, container.get());
        screen.resize(420, 760);
        screen.show();
    }
    // The language is shared by the whole process, so it goes back to Arabic for the tests that
    // run next.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    QString snack() {
        // With no bar showing this gives an empty string, so a comparison fails plainly instead of
        // reading through null.
        AppSnackBar* bar = AppSnackHost::of(&screen)->current();
        return bar ? bar->message() : QString();
    }
    template <class T>
    T* find(const char* name) {
        // Searches all descendants by type and object name. Null means not there yet, which makes
        // it usable as a spin condition.
        return screen.findChild<T*>(QString::fromLatin1(name));
    }
    std::shared_ptr<ChatSaveVault> repo;
    // Declared before the screen, so it is destroyed after it and the widgets never outlive the
    // container they are attached to.
    std::unique_ptr<di::ProviderContainer> container;
    QWidget screen;
    VaultChatSave hooks;
};
}  // namespace

TEST_F(VaultChatSaveTest, FirstAttachmentGoesThroughTheSaveSheetWithoutADuplicateCheck) {
    ChatMessage m;
    m.id = QStringLiteral("m-1");
    m.type = ChatMessageType::file;
    // The double space checks that the suggested name is tidied. The second attachment must be
    // left out, which the single sent paper below confirms.
    m.attachments = {chatSaveFile(QStringLiteral("Lease  2026.pdf"), QString()),
                     chatSaveFile(QStringLiteral("second.png"), QStringLiteral("image/png"))};
    auto out = startTask(hooks.saveToVault(&screen, m, chatSaveBytes));
    ASSERT_TRUE(spinUntil([&] { return find<QLineEdit>("vaultPaperName") != nullptr; }));
    // No MIME type given: the name decides; the name loses its extension.
    EXPECT_EQ(find<QLineEdit>("vaultPaperName")->text(), "Lease 2026");
    // Nothing is typed first, so the stored title is the suggested one.
    find<QPushButton>("vaultSaveButton")->click();
    ASSERT_TRUE(spinUntil([&] { return out->done; }));
    // A task that ended without a value counts as false here.
    EXPECT_TRUE(out->value.value_or(false));
    ASSERT_EQ(repo->sent.size(), 1u);
    EXPECT_EQ(repo->sent[0].source, "CHAT");
    EXPECT_EQ(repo->sent[0].contentType, "application/pdf");
    EXPECT_EQ(repo->sent[0].title, "Lease 2026");
    EXPECT_EQ(repo->duplicateChecks, 0);
    EXPECT_EQ(snack(), "Saved to your vault");
}

TEST_F(VaultChatSaveTest, UnkeepableTypesAndFailedDownloadsAreToldAndNothingOpens) {
    // One case is refused for its type, the other fails while fetching. For archive.zip the
    // fetcher would return bytes that look like a PDF, so those must not rescue it.
    const struct {
        const char* name;
        const char* mime;
    } cases[] = {{"archive.zip", "application/zip"}, {"gone.pdf", "application/pdf"}};
    for (const auto& c : cases) {
        ChatMessage m;
        m.id = QStringLiteral("m-2");
        m.attachments = {chatSaveFile(QString::fromLatin1(c.name), QString::fromLatin1(c.mime))};
        auto out = startTask(hooks.saveToVault(&screen, m, chatSaveBytes));
        ASSERT_TRUE(spinUntil([&] { return out->done; })) << c.name;
        EXPECT_TRUE(out->value.value_or(false)) << "handled, so the thread says nothing more";
        EXPECT_EQ(find<QWidget>("vaultSaveSheet"), nullptr) << c.name;
        EXPECT_EQ(snack(), "Could not do that — try again") << c.name;
    }
    EXPECT_TRUE(repo->sent.empty());
}

TEST_F(VaultChatSaveTest, TextMessageBecomesANoteTitledByItsFirstLine) {
    ChatMessage m;
    m.id = QStringLiteral("m-3");
    // The blank first line and the trailing spaces must go before the title is taken; otherwise
    // the first line, and so the title, would be empty.
    m.body = QStringLiteral("  \nMeter number 445219\npay before the 10th  ");
    auto out = startTask(hooks.saveToVault(&screen, m, chatSaveNoBytes));
    ASSERT_TRUE(spinUntil([&] { return find<QPlainTextEdit>("vaultNoteText") != nullptr; }));
    EXPECT_EQ(find<QPlainTextEdit>("vaultNoteText")->toPlainText(), "Meter number 445219\npay before the 10th");
    EXPECT_EQ(find<QLineEdit>("vaultNoteTitle")->text(), "Meter number 445219");
    // The editor is no guarded screen: the vault must not lock under it.
    EXPECT_EQ(container->read(vaultUnlockedProvider.notifier)->holds(), 1);
    find<QPushButton>("vaultNoteSave")->click();
    ASSERT_TRUE(spinUntil([&] { return out->done; }));
    EXPECT_TRUE(out->value.value_or(false));
    ASSERT_EQ(repo->sent.size(), 1u);
    EXPECT_EQ(repo->sent[0].source, "CHAT");
    EXPECT_EQ(repo->sent[0].noteText, "Meter number 445219\npay before the 10th");
    // The hold counted while the editor was open is given back once the note is saved.
    EXPECT_EQ(container->read(vaultUnlockedProvider.notifier)->holds(), 0);
}

// An Arabic message kept as a note opens in the Arabic window with its text on the right.
TEST_F(VaultChatSaveTest, AnArabicNoteStartsOnTheRight) {
    // SetUp chose English, so both language and direction are switched before the editor is built.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    screen.setLayoutDirection(Qt::RightToLeft);
    ChatMessage m;
    m.id = QStringLiteral("m-4");
    m.body = QString::fromUtf16(u"رقم العداد ٤٤٥٢١٩");
    auto out = startTask(hooks.saveToVault(&screen, m, chatSaveNoBytes));
    ASSERT_TRUE(spinUntil([&] { return find<QPlainTextEdit>("vaultNoteText") != nullptr; }));
    QPlainTextEdit* note = find<QPlainTextEdit>("vaultNoteText");
    // The editor can be found before it is shown, and its text is only reliably laid out once
    // visible, so measuring the side waits for that.
    ASSERT_TRUE(spinUntil([&] { return note->isVisible(); }));
    EXPECT_EQ(typed_text::startSide(note), typed_text::Side::right) << typed_text::sideName(typed_text::startSide(note));
    find<QPushButton>("vaultNoteSave")->click();
    ASSERT_TRUE(spinUntil([&] { return out->done; }));
    screen.setLayoutDirection(Qt::LeftToRight);
}
