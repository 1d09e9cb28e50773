#pragma once

// The chat preferences that outlive a screen: the chat home's selected section, whether
// chats and deals are merged into one list, and the light or dark chat look. Each lives in
// the protected store under its own key; storage errors are never shown (a failed read is
// "nothing stored", a failed write keeps the value in memory for the run).

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/storage/protected_store.h"
#include "app/core/theme/app_palette.h"

enum class ChatSection { chats, deals, statuses };

QString chatSectionName(ChatSection s);
// Exact, case-sensitive match; anything else (or nothing) is chats.
ChatSection chatSectionFromName(const std::optional<QString>& name);

inline constexpr const char* kChatSectionKey = "corvelpay.chat.section";
inline constexpr const char* kChatSectionsMergedKey = "corvelpay.chat.sections_merged";
inline constexpr const char* kChatLookKey = "corvelpay.chat.look";

class ChatSectionStore {
public:
    virtual ~ChatSectionStore() = default;
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(ChatSection section) = 0;
};

class ChatSectionsMergedStore {
public:
    virtual ~ChatSectionsMergedStore() = default;
    // Nothing when the key is absent or the read fails.
    virtual QCoro::Task<std::optional<bool>> read() = 0;
    virtual QCoro::Task<> write(bool merged) = 0;
};

class ChatLookPreferencesStore {
public:
    virtual ~ChatLookPreferencesStore() = default;
    // Nothing on any error.
    virtual QCoro::Task<std::optional<QString>> readChatLook() = 0;
    virtual QCoro::Task<> writeChatLook(AppThemeMode mode) = 0;
};

class SecureChatSectionStore : public ChatSectionStore {
public:
    explicit SecureChatSectionStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(ChatSection section) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};

class SecureChatSectionsMergedStore : public ChatSectionsMergedStore {
public:
    explicit SecureChatSectionsMergedStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<bool>> read() override;
    QCoro::Task<> write(bool merged) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};

class SecureChatLookPreferencesStore : public ChatLookPreferencesStore {
public:
    explicit SecureChatLookPreferencesStore(std::shared_ptr<ProtectedStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::optional<QString>> readChatLook() override;
    QCoro::Task<> writeChatLook(AppThemeMode mode) override;

private:
    std::shared_ptr<ProtectedStore> store_;
};

extern const di::Provider<std::shared_ptr<ChatSectionStore>> chatSectionStoreProvider;
extern const di::Provider<std::shared_ptr<ChatSectionsMergedStore>> chatSectionsMergedStoreProvider;
extern const di::Provider<std::shared_ptr<ChatLookPreferencesStore>> chatLookPreferencesStoreProvider;

// The selected chat home section. Starts at chats and is corrected once by the stored value,
// unless the user chose first.
class ChatSectionController : public di::StateNotifier<ChatSection> {
public:
    explicit ChatSectionController(std::shared_ptr<ChatSectionStore> store);
    QCoro::Task<> choose(ChatSection section);

private:
    static QCoro::Task<> restore(std::weak_ptr<void> alive, ChatSectionController* self,
                                 std::shared_ptr<ChatSectionStore> store);
    std::shared_ptr<ChatSectionStore> store_;
    bool chosen_ = false;
};

class ChatSectionsMergedController : public di::StateNotifier<bool> {
public:
    ChatSectionsMergedController(std::shared_ptr<ChatSectionsMergedStore> store,
                                 std::shared_ptr<ChatSectionController> sections);
    QCoro::Task<> merge();
    QCoro::Task<> split();

private:
    static QCoro::Task<> restore(std::weak_ptr<void> alive, ChatSectionsMergedController* self,
                                 std::shared_ptr<ChatSectionsMergedStore> store);
    std::shared_ptr<ChatSectionsMergedStore> store_;
    std::shared_ptr<ChatSectionController> sections_;
    bool chosen_ = false;
};

extern const di::StateNotifierProvider<ChatSectionController> chatSectionProvider;
extern const di::StateNotifierProvider<ChatSectionsMergedController> chatSectionsMergedProvider;

// The look read at start-up; light unless the entry point overrides it.
extern const di::Provider<AppThemeMode> initialChatLookProvider;

// Applies a look to the chat palette (mode and palette change together).
void applyChatLook(AppThemeMode mode);

// Reads the stored look, waiting at most `limitMs`; a time-out or a failure is light.
// Applies the result to the chat palette and returns it.
QCoro::Task<AppThemeMode> initializeChatLook(std::shared_ptr<ChatLookPreferencesStore> store, int limitMs = 800);

class ChatLookController : public di::StateNotifier<AppThemeMode> {
public:
    ChatLookController(AppThemeMode initial, std::shared_ptr<ChatLookPreferencesStore> store);
    // Choosing the current look again writes nothing.
    QCoro::Task<> setMode(AppThemeMode mode);

private:
    std::shared_ptr<ChatLookPreferencesStore> store_;
};

extern const di::StateNotifierProvider<ChatLookController> chatLookControllerProvider;

// The wrapper of every chat page: its subtree takes the theme of the current chat look and
// follows every later change of the look.
class ChatLookFrame : public QWidget {
    Q_OBJECT
public:
    explicit ChatLookFrame(QWidget* child, QWidget* parent = nullptr);
    static QWidget* wrap(QWidget* child) { return new ChatLookFrame(child); }

private:
    void reapply();
};

// Calls `restyle` now and after every change of the chat look, for as long as `owner` lives.
void followChatLook(QWidget* owner, std::function<void()> restyle);
