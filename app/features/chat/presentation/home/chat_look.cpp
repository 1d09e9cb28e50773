/*
 * Keeps the chat section, the merged switch and the light or dark look, and carries them between
 * memory and the protected store. The section and merged controllers start from a default and
 * restore the stored value in the background, while the look is read before its controller exists
 * and handed in as its initial value. A choice changes the state first and is written afterwards,
 * so the screen does not wait for storage. Look changes also go through the shared ChatAppColors,
 * whose changed signal restyles the frames and the widgets registered with followChatLook.
 */
#include "app/features/chat/presentation/home/chat_look.h"

#include <QVBoxLayout>

#include <QElapsedTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"

// These names are also the stored values, so renaming one makes an already stored section
// unreadable and chatSectionFromName falls back to chats.
QString chatSectionName(ChatSection s) {
    switch (s) {
    case ChatSection::chats: return QStringLiteral("chats");
    case ChatSection::deals: return QStringLiteral("deals");
    case ChatSection::statuses: return QStringLiteral("statuses");
    }
    return QStringLiteral("chats");
}

ChatSection chatSectionFromName(const std::optional<QString>& name) {
    if (!name) return ChatSection::chats;
    for (ChatSection s : {ChatSection::chats, ChatSection::deals, ChatSection::statuses})
        if (chatSectionName(s) == *name) return s;
    return ChatSection::chats;
}

namespace {

// The store and the key are taken by value: a coroutine keeps its own copies across a suspension,
// whereas references could outlive the caller's objects. A failure gives the same answer as an
// absent key.
QCoro::Task<std::optional<QString>> chatLookReadKey(std::shared_ptr<ProtectedStore> store, QString key) {
    try {
        auto read = store->read(key);
        co_return co_await std::move(read);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> chatLookWriteKey(std::shared_ptr<ProtectedStore> store, QString key, QString value) {
    try {
        auto write = store->write(key, value);
        co_await std::move(write);
    } catch (...) {
        // The value stays in memory for the rest of the run.
    }
}

}  // namespace

QCoro::Task<std::optional<QString>> SecureChatSectionStore::read() {
    auto t = chatLookReadKey(store_, QString::fromLatin1(kChatSectionKey));
    co_return co_await std::move(t);
}
QCoro::Task<> SecureChatSectionStore::write(ChatSection section) {
    auto t = chatLookWriteKey(store_, QString::fromLatin1(kChatSectionKey), chatSectionName(section));
    co_await std::move(t);
}

// Only the exact text "true" means merged. Other stored text gives false rather than nothing, so
// the controller treats it as a stored answer.
QCoro::Task<std::optional<bool>> SecureChatSectionsMergedStore::read() {
    auto t = chatLookReadKey(store_, QString::fromLatin1(kChatSectionsMergedKey));
    const std::optional<QString> text = co_await std::move(t);
    if (!text) co_return std::nullopt;
    co_return *text == QStringLiteral("true");
}
QCoro::Task<> SecureChatSectionsMergedStore::write(bool merged) {
    auto t = chatLookWriteKey(store_, QString::fromLatin1(kChatSectionsMergedKey),
                              merged ? QStringLiteral("true") : QStringLiteral("false"));
    co_await std::move(t);
}

QCoro::Task<std::optional<QString>> SecureChatLookPreferencesStore::readChatLook() {
    auto t = chatLookReadKey(store_, QString::fromLatin1(kChatLookKey));
    co_return co_await std::move(t);
}
// Only two texts are ever written: a mode other than dark is stored as "light", matching how
// applyChatLook treats it.
QCoro::Task<> SecureChatLookPreferencesStore::writeChatLook(AppThemeMode mode) {
    auto t = chatLookWriteKey(store_, QString::fromLatin1(kChatLookKey),
                              mode == AppThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
    co_await std::move(t);
}

// --- sections ---

ChatSectionController::ChatSectionController(std::shared_ptr<ChatSectionStore> store)
    : di::StateNotifier<ChatSection>(ChatSection::chats), store_(std::move(store)) {
    // Not awaited, since a constructor cannot suspend. The coroutine runs on by itself, which is
    // why it is static and gets a weak alive token and its own hold on the store.
    restore(aliveToken(), this, store_);
}

QCoro::Task<> ChatSectionController::restore(std::weak_ptr<void> alive, ChatSectionController* self,
                                             std::shared_ptr<ChatSectionStore> store) {
    std::optional<QString> stored;
    try {
        auto read = store->read();
        stored = co_await std::move(read);
    } catch (...) {
    }
    // The token has to be tested before self is touched, because the controller may have been
    // destroyed during the read. A choice made meanwhile is newer than the stored value and must
    // not be overwritten.
    if (alive.expired() || self->chosen_) co_return;
    self->setState(chatSectionFromName(stored));
}

QCoro::Task<> ChatSectionController::choose(ChatSection section) {
    // Set before anything can suspend, so a restore still waiting for its read sees it and leaves
    // the new section alone.
    chosen_ = true;
    setState(section);
    // The local copy keeps the store alive during the write even if the controller goes away;
    // after the suspension no member is used.
    auto store = store_;
    auto write = store->write(section);
    co_await std::move(write);
}

ChatSectionsMergedController::ChatSectionsMergedController(std::shared_ptr<ChatSectionsMergedStore> store,
                                                           std::shared_ptr<ChatSectionController> sections)
    : di::StateNotifier<bool>(false), store_(std::move(store)), sections_(std::move(sections)) {
    restore(aliveToken(), this, store_);
}

QCoro::Task<> ChatSectionsMergedController::restore(std::weak_ptr<void> alive, ChatSectionsMergedController* self,
                                                    std::shared_ptr<ChatSectionsMergedStore> store) {
    std::optional<bool> stored;
    try {
        auto read = store->read();
        stored = co_await std::move(read);
    } catch (...) {
    }
    // Unlike the section, an absent value changes nothing here and the initial false stays. As in
    // the section's restore, the token is tested before self is read.
    if (alive.expired() || self->chosen_ || !stored) co_return;
    self->setState(*stored);
}

// Switches to the merged list and leaves the section at chats, as deals has no list of its own
// while merged. Both pointers are copied first because the controller may be gone after the first
// wait.
QCoro::Task<> ChatSectionsMergedController::merge() {
    chosen_ = true;
    setState(true);
    auto sections = sections_;
    auto store = store_;
    // Applies to statuses as well as deals, so merging always ends on the joint list. The
    // section's write finishes before the merged flag's write begins.
    if (sections && sections->state() != ChatSection::chats) {
        auto choose = sections->choose(ChatSection::chats);
        co_await std::move(choose);
    }
    auto write = store->write(true);
    co_await std::move(write);
}

// Leaves the selected section as it is: after a merge the user stays on chats and deals is merely
// selectable again.
QCoro::Task<> ChatSectionsMergedController::split() {
    chosen_ = true;
    setState(false);
    auto store = store_;
    auto write = store->write(false);
    co_await std::move(write);
}

// --- look ---

void applyChatLook(AppThemeMode mode) { ChatAppColors::setMode(mode == AppThemeMode::dark ? AppThemeMode::dark : AppThemeMode::light); }

namespace {
// Shared between the start-up wait and the read. Each side holds it by shared_ptr, so a read that
// finishes after the time-out still has somewhere to write.
struct ChatLookRead {
    std::optional<QString> text;
    bool done = false;
};

// Runs on by itself when the start stops waiting; its answer is then dropped.
QCoro::Task<> chatLookReadInto(std::shared_ptr<ChatLookPreferencesStore> store, std::shared_ptr<ChatLookRead> out) {
    try {
        auto read = store->readChatLook();
        std::optional<QString> text = co_await std::move(read);
        out->text = std::move(text);
    } catch (...) {
    }
    // Set last and on failure too: the waiting loop takes it as the sign that text is final, and
    // without it an error would cost the full time limit.
    out->done = true;
}
}  // namespace

// Checks every 10 ms until the read is done or the limit has passed, so the wait can overrun the
// limit by about one step. A read that completes at once skips the loop. Stored "dark" gives dark;
// "Dark", nothing or a late answer gives light.
QCoro::Task<AppThemeMode> initializeChatLook(std::shared_ptr<ChatLookPreferencesStore> store, int limitMs) {
    auto read = std::make_shared<ChatLookRead>();
    auto running = chatLookReadInto(store, read);
    Q_UNUSED(running);
    QElapsedTimer waited;
    waited.start();
    while (!read->done && waited.elapsed() < limitMs) co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    const std::optional<QString> text = read->done ? read->text : std::nullopt;
    const AppThemeMode mode = text && *text == QStringLiteral("dark") ? AppThemeMode::dark : AppThemeMode::light;
    applyChatLook(mode);
    co_return mode;
}

ChatLookController::ChatLookController(AppThemeMode initial, std::shared_ptr<ChatLookPreferencesStore> store)
    : di::StateNotifier<AppThemeMode>(initial), store_(std::move(store)) {
    // Creating the controller sets the palette to the initial look, so that value has to be the
    // one initializeChatLook returned, or the look applied at start-up is replaced.
    applyChatLook(initial);
}

QCoro::Task<> ChatLookController::setMode(AppThemeMode mode) {
    if (mode == state()) co_return;
    // The palette changes before the state does, so listeners of the state already find the new
    // colours when they rebuild. The write comes last, and its duration does not delay the change
    // on screen.
    applyChatLook(mode);
    setState(mode);
    auto store = store_;
    auto write = store->writeChatLook(mode);
    co_await std::move(write);
}

// --- wrapper ---

ChatLookFrame::ChatLookFrame(QWidget* child, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chatLook"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the child a child of this frame, which then deletes it. A null child leaves
    // an empty themed frame.
    if (child) layout->addWidget(child);
    setAutoFillBackground(true);
    reapply();
    // With this as the context object, Qt drops the connection when the frame is destroyed, so
    // reapply() is not called on a dead widget.
    connect(&ChatAppColors::instance(), &ChatAppColors::changed, this, [this] { reapply(); });
}

void ChatLookFrame::reapply() { applyAppTheme(this, ChatAppColors::mode()); }

// The function is copied into a connection tied to the owner. It may capture the owner itself, but
// anything else it captures by pointer has to live at least as long.
void followChatLook(QWidget* owner, std::function<void()> restyle) {
    restyle();
    QObject::connect(&ChatAppColors::instance(), &ChatAppColors::changed, owner, [restyle] { restyle(); });
}

const di::Provider<std::shared_ptr<ChatSectionStore>> chatSectionStoreProvider{
    "chatSectionStoreProvider", [](di::Ref& ref) -> std::shared_ptr<ChatSectionStore> {
        return std::make_shared<SecureChatSectionStore>(ref.watch(protectedStoreProvider));
    }};

const di::Provider<std::shared_ptr<ChatSectionsMergedStore>> chatSectionsMergedStoreProvider{
    "chatSectionsMergedStoreProvider", [](di::Ref& ref) -> std::shared_ptr<ChatSectionsMergedStore> {
        return std::make_shared<SecureChatSectionsMergedStore>(ref.watch(protectedStoreProvider));
    }};

const di::Provider<std::shared_ptr<ChatLookPreferencesStore>> chatLookPreferencesStoreProvider{
    "chatLookPreferencesStoreProvider", [](di::Ref& ref) -> std::shared_ptr<ChatLookPreferencesStore> {
        return std::make_shared<SecureChatLookPreferencesStore>(ref.watch(protectedStoreProvider));
    }};

const di::StateNotifierProvider<ChatSectionController> chatSectionProvider{
    "chatSectionProvider",
    [](di::Ref& ref) { return std::make_shared<ChatSectionController>(ref.read(chatSectionStoreProvider)); }};

// Takes its section controller from chatSectionProvider, so that merge() moves the section held
// there and not a separate copy.
const di::StateNotifierProvider<ChatSectionsMergedController> chatSectionsMergedProvider{
    "chatSectionsMergedProvider", [](di::Ref& ref) {
        return std::make_shared<ChatSectionsMergedController>(ref.read(chatSectionsMergedStoreProvider),
                                                              ref.read(chatSectionProvider.notifier));
    }};

const di::Provider<AppThemeMode> initialChatLookProvider{"initialChatLookProvider",
                                                                [](di::Ref&) { return AppThemeMode(AppThemeMode::light); }};

const di::StateNotifierProvider<ChatLookController> chatLookControllerProvider{
    "chatLookControllerProvider", [](di::Ref& ref) {
        return std::make_shared<ChatLookController>(ref.read(initialChatLookProvider),
                                                    ref.read(chatLookPreferencesStoreProvider));
    }};
