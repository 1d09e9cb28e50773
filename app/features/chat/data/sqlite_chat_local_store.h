#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/features/chat/data/chat_local_store.h"

// The chat cache in a SQLite database of the signed-in user (owner-only file). Values are
// always bound as parameters. A database that cannot be opened gives every operation its
// empty result, and the next operation tries again; `wipe` deletes the file.
class QSqlQuery;

class SqliteChatLocalStore : public ChatLocalStore {
public:
    static constexpr const char* kFileName = "corvel_chat_cache.db";
    // Gives the database file to use now, or none when nobody is signed in.
    using PathResolver = std::function<std::optional<QString>()>;

    explicit SqliteChatLocalStore(PathResolver resolver);
    ~SqliteChatLocalStore() override;

    // <application data>/chat/<digest of the user id>/corvel_chat_cache.db
    static QString defaultPathForUser(const QString& userId);

    QCoro::Task<std::vector<ChatMessage>> readMessages(QString conversationId) override;
    QCoro::Task<> upsertMessages(QString conversationId, std::vector<ChatMessage> messages) override;
    QCoro::Task<> replaceMessages(QString conversationId, std::vector<ChatMessage> messages) override;
    QCoro::Task<> removeMessage(QString conversationId, QString messageId) override;
    QCoro::Task<std::vector<ChatOutboxRecord>> readOutbox() override;
    QCoro::Task<> upsertOutbox(ChatOutboxRecord record) override;
    QCoro::Task<> removeOutbox(QString clientId) override;
    QCoro::Task<std::optional<ChatDraft>> readDraft(QString conversationId) override;
    QCoro::Task<> writeDraft(QString conversationId, ChatDraft draft) override;
    QCoro::Task<> clearDraft(QString conversationId) override;
    QCoro::Task<> writeLastSyncedSeq(QString conversationId, qint64 seq) override;
    QCoro::Task<std::optional<qint64>> readLastSyncedSeq(QString conversationId) override;
    QCoro::Task<> wipe() override;

    // The file in use, empty when none is open.
    QString openPath() const { return path_; }

private:
    bool ensureOpen();
    void close();
    void writeMessages(const QString& conversationId, const std::vector<ChatMessage>& messages, bool replace);

    PathResolver resolver_;
    QString connectionName_;
    QString path_;
    QString lastPath_;
    // A conversation's messages: prepared once per open file, read forward only.
    std::unique_ptr<QSqlQuery> readQuery_;
};
