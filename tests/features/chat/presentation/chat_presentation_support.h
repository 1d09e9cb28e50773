#pragma once

// Helpers of the chat screens' tests: a "dev" container, a chat API whose conversation list
// the test controls, and a protected store that can be slow or broken.

#include <QHash>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "app/core/config/app_config.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/domain/chat_conversation.h"

namespace chat_presentation_test {

inline std::vector<di::Override> devOverrides() {
    return {appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, false, false, false)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>())};
}

inline ChatConversation conversation(const char* id, ChatConversationType type = ChatConversationType::normalDirect) {
    ChatConversation c;
    c.id = QString::fromLatin1(id);
    c.type = type;
    c.state = ChatConversationState::normal;
    return c;
}

// The list is the test's; each fetch is counted, may wait, and may fail.
class ScriptedChatRepository : public MockChatRepository {
public:
    std::vector<ChatConversation> list;
    int fetches = 0;
    int delayMs = 0;
    std::function<void()> fail;  // throws when set

    QCoro::Task<std::vector<ChatConversation>> fetchConversations() override {
        ++fetches;
        const int wait = delayMs;
        const auto failNow = fail;
        const std::vector<ChatConversation> answer = list;
        if (wait > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
        if (failNow) failNow();
        co_return answer;
    }
};

// A store whose reads take a while or fail.
class SlowProtectedStore : public ProtectedStore {
public:
    QHash<QString, QString> values;
    int readDelayMs = 0;
    bool failReads = false;
    bool failWrites = false;
    int writes = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override {
        const int wait = readDelayMs;
        const bool fail = failReads;
        if (wait > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
        if (fail) throw ProtectedStoreError("unreadable");
        if (!values.contains(key)) co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        ++writes;
        if (failWrites) throw ProtectedStoreError("unwritable");
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        values.remove(key);
        co_return;
    }
    QCoro::Task<> writeBatch(StoreBatch) override { co_return; }
};

}  // namespace chat_presentation_test
