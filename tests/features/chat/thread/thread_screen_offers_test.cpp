// The thread page's offers: shared content, "Add to Deal Chat", reel cards, and a drag-out
// of an attachment from the page.

#include "thread_test_support.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"
#include "app/features/chat/presentation/thread/chat_attachment_drag.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/features/chat/presentation/thread/chat_reel_card.h"
#include "app/features/chat/presentation/thread/chat_share_offer.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/chat/presentation/thread/chat_thread_texts.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/features/chat/presentation/thread/thread_vault_hooks.h"
#include "app/features/feature_flags/data/feature_flag_repository.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"
#include "app/platform/incoming_share.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/platform/platform_providers.h"

using namespace thread_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

class OffersMedia : public ChatThreadMediaHooks {
public:
    // The refusal by name gives the tests a file that fails in the middle of a run, so they can
    // check what happens to the files before and after it.
    QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray bytes, QString name, QString mime) override {
        if (name.endsWith(QLatin1String(".exe"))) throw ChatAttachmentException(QStringLiteral("attachment_executable_refused"));
        PickedAttachment p{ChatMessageType::file, mime, bytes.size(), name, bytes, {}};
        co_return p;
    }
};

class OffersFlags : public FeatureFlagRepository {
public:
    std::vector<FeatureFlag> flags;
    // The first entry with the key wins, and an unknown key gives no flag at all rather than a
    // disabled one. The vector is searched on each call, so a flag added after the container is
    // built is still found.
    std::optional<FeatureFlag> flag(const QString& key) const override {
        for (const auto& f : flags)
            if (f.key == key) return f;
        return std::nullopt;
    }
    const std::vector<FeatureFlag>& all() const override { return flags; }
};

class OffersDeals : public MockChatDealRepository {
public:
    QStringList calls;
    std::optional<QString> failDocument;
    // Always answers the same new id, which the tests then look for in the document call and in
    // the route.
    QCoro::Task<DealChat> createDealChat(QString conversationId) override {
        calls << QStringLiteral("create");
        DealChat d;
        d.id = QStringLiteral("deal-new");
        d.originConversationId = conversationId;
        co_return d;
    }
    QCoro::Task<DocumentedItem> documentMessage(QString dealChatId, QString messageId) override {
        // Recorded before the refusal is thrown, so a failed attempt appears in calls as well.
        calls << QStringLiteral("document ") + dealChatId + QLatin1Char(' ') + messageId;
        if (failDocument) throw ChatDealException(*failDocument);
        DocumentedItem i;
        i.id = QStringLiteral("doc-1");
        i.dealChatId = dealChatId;
        co_return i;
    }
};

class OffersTrades : public MockTradeRepository {
public:
    // Copied into the trades handed out. Left empty, it stands for a trade that has no deal chat.
    std::optional<QString> dealChatId;
    QStringList fetched;
    QCoro::Task<Trade> fetchTrade(QString id) override {
        fetched << id;
        Trade t;
        t.tradeId = id;
        t.dealChatId = dealChatId;
        co_return t;
    }
};

// Papers "chosen in the vault": names in order; markSent counts the runs that finished.
class OffersVault : public ChatThreadVaultHooks {
public:
    std::vector<QString> names;
    int marked = 0;
    // Reads the names through a plain pointer to the vault, so the vault must outlive it; the
    // fixture's shared pointer sees to that. Changing names during a run would change the run.
    class Out : public Outgoing {
    public:
        explicit Out(OffersVault* v) : v_(v) {}
        int count() const override { return int(v_->names.size()); }
        // Builds the paper when it is asked for, one index at a time. An index outside the names
        // throws from at().
        QCoro::Task<File> prepare(int i) override {
            File f{QByteArray("paper"), v_->names.at(size_t(i)), QStringLiteral("application/pdf")};
            co_return f;
        }
        void markSent() override { ++v_->marked; }

    private:
        OffersVault* v_;
    };
    bool canAttach() const override { return true; }
    QCoro::Task<std::shared_ptr<Outgoing>> attachFromVault(QWidget*) override {
        // A null result means that nothing was chosen, which differs from a selection with a count
        // of 0.
        if (names.empty()) co_return std::shared_ptr<Outgoing>();  // the picker was left
        co_return std::make_shared<Out>(this);
    }
};

// Has no trade id, so a test that needs a trade sets one itself.
ChatConversation offersConversation(const char* id) {
    ChatConversation c;
    c.id = QString::fromLatin1(id);
    c.type = ChatConversationType::normalDirect;
    return c;
}

// Downloads answer the bytes the test set.
class OffersRepository : public ScriptedThreadRepository {
public:
    QHash<QString, QByteArray> bytes;
    // Finds the bytes by the end of the URL, so a test registers them under the attachment id.
    // Anything else gets a single "?" instead of an error.
    QCoro::Task<QByteArray> downloadAttachmentBytes(QString url) override {
        for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
            if (url.endsWith(it.key())) co_return it.value();
        co_return QByteArray("?");
    }
};

class ThreadOffersTest : public ::testing::TestWithParam<const char*> {
protected:
    // Unlike the container, which build() makes later, the fetch handler is set up here. It reads
    // server at call time, so messages added in the test body before open() are part of the first
    // page.
    void SetUp() override {
        RuntimeLocalizations::use(QString::fromLatin1(GetParam()));
        repo->onFetch = [this](std::optional<qint64> since) {
            std::vector<ChatMessage> out;
            for (const auto& m : server)
                if (!since || m.seq > *since) out.push_back(m);
            return pageOf(out);
        };
    }
    // The order matters: the screen uses the container until it is deleted.
    void TearDown() override {
        delete screen;
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Separate from open() because a pending share has to be in the container before the page
    // starts. It also creates files, which is null until then. Calling it again would replace the
    // container under a screen that still uses it.
    void build() {
        AuthUser me;
        me.userId = QStringLiteral("me");
        files = std::make_shared<platform::PrivateFiles>(dir.filePath(QStringLiteral("private")));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, false, false, false)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(repo)),
            chatMessageToolsRepositoryProvider.overrideWithValue(std::shared_ptr<ChatMessageToolsRepository>(tools)),
            chatClockProvider.overrideWithValue(std::shared_ptr<ChatClock>(clock)),
            chatThreadMediaHooksProvider.overrideWithValue(std::shared_ptr<ChatThreadMediaHooks>(std::make_shared<OffersMedia>())),
            chatDealRepositoryProvider.overrideWithValue(std::shared_ptr<ChatDealRepository>(deals)),
            chatDealRegistryProvider.overrideWithValue(std::shared_ptr<ChatDealRegistry>(std::make_shared<InMemoryChatDealRegistry>())),
            tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(trades)),
            featureFlagRepositoryProvider.overrideWithValue(std::shared_ptr<FeatureFlagRepository>(flags)),
            platform::privateFilesProvider.overrideWithValue(files),
            chatThreadVaultHooksProvider.overrideWithValue(std::shared_ptr<ChatThreadVaultHooks>(vault)),
            currentUserProvider.overrideWithValue(std::optional<AuthUser>(me)),
            signInStatusProvider.overrideWithValue(AuthStatus::authenticated),
        });
    }
    // Builds the container only if the test has not, so a second open() in the same test keeps the
    // providers' state. The earlier screen must be deleted first, because the pointer is simply
    // overwritten.
    ChatThreadScreen* open(std::optional<ChatConversation> initial = std::nullopt) {
        if (!container) build();
        screen = new ChatThreadScreen(*container, QStringLiteral("c1"), std::move(initial));
        di::ProviderScope::attach(screen, container.get());
        screen->resize(420, 700);
        screen->show();
        screen->start();
        EXPECT_TRUE(spinUntil([&] { return screen->controller()->state().status == ChatThreadStatus::loaded; }));
        settle();
        return screen;
    }
    void settle() {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    // The open sheet's button (a closed sheet may linger while it fades).
    QPushButton* sheetButton(const char* key) {
        // Climbs from each candidate through its parents and drops it if a finished overlay is
        // among them. The last open and visible match is returned, or null, so callers can wait
        // for a sheet to appear as well as to go away.
        QPushButton* found = nullptr;
        for (QPushButton* b : screen->window()->findChildren<QPushButton*>(QString::fromLatin1(key))) {
            bool closed = false;
            for (QObject* o = b; o; o = o->parent())
                if (auto* overlay = qobject_cast<ModalOverlay*>(o); overlay && overlay->isFinished()) closed = true;
            if (!closed && b->isVisible()) found = b;
        }
        return found;
    }
    // Writes a real file, because the tests check whether it is still on disk after sending. Needs
    // build() first, as files is null before it.
    IncomingShareFile shareFile(const char* name, const QByteArray& bytes, const char* mime) {
        const QString path = files->write(QStringLiteral("share"), QString::fromLatin1(name), bytes);
        return IncomingShareFile{path, QString::fromLatin1(name), QString::fromLatin1(mime)};
    }
    // Files and text together, as the platform hands them over.
    void offerShare(const std::vector<IncomingShareFile>& list, const QString& text = {}) {
        engine::EncodableList items;
        for (const auto& f : list)
            items.emplace_back(engine::EncodableMap{{engine::EncodableValue(QStringLiteral("path")), engine::EncodableValue(f.path)},
                                                    {engine::EncodableValue(QStringLiteral("filename")), engine::EncodableValue(f.filename)},
                                                    {engine::EncodableValue(QStringLiteral("mime")), engine::EncodableValue(f.mimeType)}});
        // The list of files is always present, even when empty, while the text key is left out
        // when there is no text.
        engine::EncodableMap map{{engine::EncodableValue(QStringLiteral("files")), engine::EncodableValue(items)}};
        if (!text.isEmpty()) map.emplace(engine::EncodableValue(QStringLiteral("text")), engine::EncodableValue(text));
        container->read(incomingShareProvider.notifier)->setPlatformPayload(engine::EncodableValue(map));
    }
    // Returns a copy of the present state. It is empty before a share is offered and again once
    // the share has been fully sent.
    std::optional<IncomingSharePayload> pendingShare() { return container->read(incomingShareProvider); }
    void enableDealChats() { flags->flags.push_back(FeatureFlag{QStringLiteral("chat.deal"), true, {}}); }

    // Declared before files and the container, so it is destroyed after them and the folder is
    // removed last.
    QTemporaryDir dir;
    std::shared_ptr<platform::PrivateFiles> files;
    std::vector<ChatMessage> server = {msg("m1", 1, "peer", "first"), msg("m2", 2, "me", "mine")};
    std::shared_ptr<FakeChatClock> clock = std::make_shared<FakeChatClock>();
    std::shared_ptr<OffersRepository> repo = std::make_shared<OffersRepository>();
    std::shared_ptr<ScriptedTools> tools = std::make_shared<ScriptedTools>();
    std::shared_ptr<OffersDeals> deals = std::make_shared<OffersDeals>();
    std::shared_ptr<OffersTrades> trades = std::make_shared<OffersTrades>();
    std::shared_ptr<OffersFlags> flags = std::make_shared<OffersFlags>();
    std::shared_ptr<OffersVault> vault = std::make_shared<OffersVault>();
    std::unique_ptr<di::ProviderContainer> container;
    ChatThreadScreen* screen = nullptr;
};

TEST_P(ThreadOffersTest, SharedContentIsSentInOrderAfterSendAndConsumed) {
    // Comes first because shareFile writes through files and offerShare goes through the
    // container.
    build();
    const IncomingShareFile one = shareFile("one.pdf", "1111", "application/pdf");
    const IncomingShareFile two = shareFile("two.pdf", "2222", "application/pdf");
    offerShare({one, two}, QStringLiteral("see these"));
    ASSERT_TRUE(pendingShare() && pendingShare()->files.size() == 2 && pendingShare()->hasText());
    ChatConversation c = offersConversation("c1");
    c.displayName = QStringLiteral("Mona");
    open(c);
    // The page brings the sheet up by itself after opening, so the test waits for the button
    // instead of expecting it at once.
    ASSERT_TRUE(spinUntil([&] { return sheetButton("chatShareOfferSend") != nullptr; }));
    auto* target = screen->window()->findChild<QLabel*>(QStringLiteral("chatShareOfferTarget"));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->text().contains(QStringLiteral("Mona")));
    QTest::mouseClick(sheetButton("chatShareOfferSend"), Qt::LeftButton);
    // The share is cleared at the end of the run, which makes this the point after which uploads
    // and texts can be checked.
    ASSERT_TRUE(spinUntil([&] { return !pendingShare().has_value(); }));
    EXPECT_EQ(repo->uploadedNames, (std::vector<QString>{"one.pdf", "two.pdf"}));
    EXPECT_EQ(repo->sentTexts, std::vector<QString>{"see these"});
    EXPECT_FALSE(QFile::exists(one.path)) << "a sent file leaves the private folder";
}

TEST_P(ThreadOffersTest, CancelKeepsTheShareAndAFailureKeepsTheRestPending) {
    build();
    const IncomingShareFile one = shareFile("one.pdf", "1111", "application/pdf");
    const IncomingShareFile bad = shareFile("tool.exe", "MZ", "application/x-msdownload");
    const IncomingShareFile three = shareFile("three.pdf", "3333", "application/pdf");
    // The refused file sits in the middle, so the test can tell what was sent before it from what
    // was kept after it.
    offerShare({one, bad, three});
    open();
    ASSERT_TRUE(spinUntil([&] { return sheetButton("chatShareOfferCancel") != nullptr; }));
    QTest::mouseClick(sheetButton("chatShareOfferCancel"), Qt::LeftButton);
    // Becomes true as soon as the overlay is finished, even if its widgets still exist.
    ASSERT_TRUE(spinUntil([&] { return sheetButton("chatShareOfferCancel") == nullptr; }));
    settle();
    ASSERT_TRUE(pendingShare().has_value());
    EXPECT_EQ(pendingShare()->files.size(), 3u);
    EXPECT_TRUE(repo->uploadedNames.empty());

    // Offered again (another page opening): the first file goes, the refusal stops the rest.
    auto offer = screen->offerIncomingShare();
    ASSERT_TRUE(spinUntil([&] { return sheetButton("chatShareOfferSend") != nullptr; }));
    QTest::mouseClick(sheetButton("chatShareOfferSend"), Qt::LeftButton);
    // The offer completes only after the sheet has been answered, so it is started first, the
    // button is clicked, and the task is awaited last. Awaiting it earlier would wait for a click
    // that could not come.
    runTask(std::move(offer));
    EXPECT_EQ(repo->uploadedNames, std::vector<QString>{"one.pdf"});
    EXPECT_EQ(screen->lastSnack(), chatAttachmentMessage(QStringLiteral("attachment_executable_refused"), true));
    ASSERT_TRUE(pendingShare().has_value());
    // Of three files the first was sent and removed. The refused one stays at the front with the
    // untouched third behind it, so 3 becomes 2.
    ASSERT_EQ(pendingShare()->files.size(), 2u);
    EXPECT_EQ(pendingShare()->files[0].filename, QStringLiteral("tool.exe"));
    EXPECT_TRUE(QFile::exists(three.path));
}

TEST_P(ThreadOffersTest, VaultPapersAreSentInOrderAndMarkedSentOnlyWhenAllWent) {
    open();
    // names is still empty, so the hook answers null, as when the picker is closed without a
    // choice.
    runTask(screen->attachFromVault());
    EXPECT_TRUE(repo->uploadedNames.empty()) << "nothing chosen sends nothing";
    EXPECT_EQ(vault->marked, 0);

    vault->names = {QStringLiteral("lease.pdf"), QStringLiteral("tool.exe"), QStringLiteral("id.pdf")};
    runTask(screen->attachFromVault());
    EXPECT_EQ(repo->uploadedNames, std::vector<QString>{"lease.pdf"}) << "the refusal stops the rest";
    // One paper did go out, but the run stopped at the second, and markSent belongs to a complete
    // run.
    EXPECT_EQ(vault->marked, 0);
    EXPECT_EQ(screen->lastSnack(), chatAttachmentMessage(QStringLiteral("attachment_executable_refused"), true));

    // Cleared so that the next check sees the uploads of the second run alone.
    repo->uploadedNames.clear();
    vault->names = {QStringLiteral("lease.pdf"), QStringLiteral("id.pdf")};
    runTask(screen->attachFromVault());
    EXPECT_EQ(repo->uploadedNames, (std::vector<QString>{"lease.pdf", "id.pdf"}));
    // Called once for the whole run, not once for each of the two papers.
    EXPECT_EQ(vault->marked, 1);
}

TEST(ThreadShareOffer, PreviewIsTheFirstPictureAndAnUnreadableOneShowsNothing) {
    IncomingSharePayload p;
    p.files = {IncomingShareFile{QStringLiteral("/nowhere/a.pdf"), QStringLiteral("a.pdf"), QStringLiteral("application/pdf")},
               IncomingShareFile{QStringLiteral("/nowhere/b.jpg"), QStringLiteral("b.jpg"), QStringLiteral("image/jpeg")},
               IncomingShareFile{QStringLiteral("/nowhere/c.png"), QStringLiteral("c.png"), QStringLiteral("image/png")}};
    ASSERT_NE(chatSharePreviewFile(p), nullptr);
    // The choice follows the mime type and the order: the PDF is passed over and the JPEG comes
    // before the PNG. Whether the file can be read plays no part yet.
    EXPECT_EQ(chatSharePreviewFile(p)->filename, QStringLiteral("b.jpg"));
    std::unique_ptr<QWidget> panel(buildChatShareOfferPanel(QStringLiteral("Mona"), p, [](bool) {}));
    // The chosen file does not exist, so the panel leaves the preview label out altogether instead
    // of showing an empty one.
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("chatShareOfferPreview")), nullptr);
    p.files.push_back(p.files[0]);
    p.files.push_back(p.files[0]);
    p.text = QStringLiteral("1\n2\n3\n4\n5\n6\n7");
    panel.reset(buildChatShareOfferPanel(QStringLiteral("Mona"), p, [](bool) {}));
    // Five files are offered now. Four names on separate lines have three line breaks between
    // them.
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("chatShareOfferFiles"))->text().count(QLatin1Char('\n')), 3) << "at most 4 names";
    // Of seven lines the first five are kept, with an ellipsis directly after the fifth.
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("chatShareOfferText"))->text(), QStringLiteral("1\n2\n3\n4\n5…"));
}

TEST_P(ThreadOffersTest, AddToDealChatFollowsTradeFlagAndDealState) {
    // Neither a trade nor the flag: not offered.
    open(offersConversation("c1"));
    EXPECT_FALSE(screen->offersDealChat());
    // open() does not delete the earlier screen, so the test does it before opening the next one.
    delete screen;
    screen = nullptr;

    // With the flag, a plain conversation documents into its own deal chat, made first.
    enableDealChats();
    open(offersConversation("c1"));
    EXPECT_TRUE(screen->offersDealChat());
    runTask(screen->documentMessage(screen->controller()->state().messages[0]));
    // The order is the point: the deal chat has to exist first, because its id, deal-new, is
    // needed to document m1.
    EXPECT_EQ(deals->calls.join(QLatin1Char('|')), QStringLiteral("create|document deal-new m1"));
    EXPECT_EQ(screen->lastSnack(), tr2(QStringLiteral("تمت إضافة العنصر إلى شات الصفقة."), QStringLiteral("Item added to the Deal Chat.")));
    // A successful addition also moves the router to the deal chat that received the item.
    EXPECT_EQ(container->read(goRouterProvider)->currentPath(), QStringLiteral("/chat/deals/deal-new"));

    // A refusal shows the deal chat's own text.
    deals->failDocument = QStringLiteral("deal_unavailable");
    runTask(screen->documentMessage(screen->controller()->state().messages[0]));
    EXPECT_EQ(screen->lastSnack(), dealErrorMessage(QStringLiteral("deal_unavailable")));
}

// The flag stays off here, so the trade id on the conversation is the sole reason for the offer.
TEST_P(ThreadOffersTest, AConversationWithATradeDocumentsIntoTheTradesDealChat) {
    ChatConversation c = offersConversation("c1");
    c.tradeId = QStringLiteral("T-9");
    server[0].conversationId = QStringLiteral("c1");
    trades->dealChatId = QStringLiteral("deal-of-trade");
    open(c);
    ASSERT_TRUE(screen->controller()->state().conversation.has_value());
    EXPECT_TRUE(screen->offersDealChat()) << "a trade offers it without the flag";
    runTask(screen->documentMessage(screen->controller()->state().messages[1]));
    EXPECT_EQ(trades->fetched, QStringList{"T-9"});
    // There is no "create" entry: the deal chat comes from the fetched trade, not from a new one.
    EXPECT_EQ(deals->calls, QStringList{"document deal-of-trade m2"});
    EXPECT_EQ(container->read(goRouterProvider)->currentPath(), QStringLiteral("/chat/deals/deal-of-trade"));

    // A trade without a deal chat fails with the plain text.
    trades->dealChatId.reset();
    runTask(screen->documentMessage(screen->controller()->state().messages[1]));
    EXPECT_EQ(screen->lastSnack(), tr2(QStringLiteral("تعذّرت إضافة العنصر. حاول مرة أخرى."), QStringLiteral("Couldn't add the item. Try again.")));
    // Still the one call from before. Without a deal chat id nothing is documented, and none is
    // created in its place.
    EXPECT_EQ(deals->calls.size(), 1);
}

TEST_P(ThreadOffersTest, AReelLinkGetsACardWhoseTapOpensTheReel) {
    // Mixed case on purpose: the route at the end must carry the id exactly as it was written.
    const QString id = QStringLiteral("3F2B8C1E-7d4a-4e2b-9c1d-5a6b7c8d9e0f");
    server.push_back(msg("m3", 3, "peer", QStringLiteral("look https://zenvar.example/reels/") + id + QStringLiteral(" now")));
    open();
    ChatMessageListView* list = screen->list();
    const int row = list->chatModel()->rowOfMessage(QStringLiteral("m3"));
    // The click below goes to a point in the viewport, so the row is brought into view before its
    // rectangle is read.
    list->scrollTo(list->chatModel()->index(row));
    settle();
    const QRect rect = list->visualRect(list->chatModel()->index(row));
    const ChatBubbleLayout L = list->chatDelegate()->layoutFor(*list->chatModel(), row, rect.width(), list->layoutDirection(), list->font());
    ASSERT_FALSE(L.reelCard.isNull());
    EXPECT_TRUE(L.bubble.contains(L.reelCard));
    EXPECT_GT(L.reelCard.top(), L.textOrigin.y()) << "under the text";
    // Plain messages get no card.
    const int plain = list->chatModel()->rowOfMessage(QStringLiteral("m1"));
    EXPECT_TRUE(list->chatDelegate()->layoutFor(*list->chatModel(), plain, rect.width(), list->layoutDirection(), list->font()).reelCard.isNull());
    // The card is reached by position: its centre within the row plus the row's top left in the
    // viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.topLeft() + L.reelCard.center().toPoint());
    EXPECT_EQ(container->read(goRouterProvider)->currentPath(), QStringLiteral("/reels/") + id);
}

TEST_P(ThreadOffersTest, DraggingASentAttachmentWritesItsBytesIntoThePrivateFolder) {
    ChatMessage withFile = msg("m3", 3, "peer", QString());
    // With no body and no file name on the attachment, the name of the dragged file can only come
    // from the id and the mime type.
    withFile.body.reset();
    withFile.type = ChatMessageType::file;
    ChatAttachment a;
    a.id = QStringLiteral("a1b2c3d4e5f6");
    a.kind = ChatMessageType::file;
    a.mime = QStringLiteral("application/pdf");
    withFile.attachments = {a};
    server.push_back(withFile);
    // Registered under the attachment id, because the repository compares the key with the end of
    // the download URL.
    repo->bytes.insert(QStringLiteral("a1b2c3d4e5f6"), QByteArray("%PDF-1.4"));
    open();
    // Taken as a copy, so that it stays valid if the controller's state changes while the drag
    // runs.
    const ChatMessage m = screen->controller()->state().messages.back();
    const QString path = runTask(screen->dragAttachmentOut(m, m.attachments[0]));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(files->contains(path));
    // The first eight characters of the id, after the usual prefix, with the extension taken from
    // application/pdf.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("ovalo-a1b2c3d4.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-1.4");

    // A pending copy is never dragged.
    ChatMessage local = m;
    // Everything else is equal to the message that was just dragged, id included, so the pending
    // flag alone makes the difference.
    local.pending = true;
    EXPECT_TRUE(runTask(screen->dragAttachmentOut(local, local.attachments[0])).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothDirections, ThreadOffersTest, ::testing::Values("ar", "en"));

TEST(ThreadReelLinks, FirstReelIdOfAText) {
    const QString u = QStringLiteral("3f2b8c1e-7d4a-4e2b-9c1d-5a6b7c8d9e0f");
    const QString caps = u.toUpper();
    struct Case {
        QString text;
        std::optional<QString> id;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("see https://any.host/reels/") + caps + QStringLiteral("?x=1"), caps},
        {QStringLiteral("http://h/reels/") + u, u},
        {QStringLiteral("corvelpay://reels/") + u + QStringLiteral(" and more"), u},
        {QStringLiteral("https://h/reels/") + u + QStringLiteral(" https://h/reels/00000000-0000-0000-0000-000000000000"), u},
        {QStringLiteral("https://h/reels/3f2b8c1e-7d4a-4e2b-9c1d-5a6b7c8d9e0"), std::nullopt},
        {QStringLiteral("https://h/x/reels/") + u, std::nullopt},
        {QStringLiteral("reels/") + u, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(reelIdInText(c.text), c.id) << c.text.toStdString();
    // A message without a body is treated like an empty text: no id.
    EXPECT_FALSE(reelIdInText(std::nullopt));
}

}  // namespace
