/*
 * Caches messages, unsent outbox entries, drafts and the last synced seq in one SQLite file per
 * resolved path. Operations on the tables first go through ensureOpen, which asks the resolver for
 * the path and opens, keeps or switches the connection; without a database, reads give empty
 * results and writes do nothing. Both message writers share writeMessages, which picks a column or
 * JSON form for each row, and readMessages turns either form back. The methods are coroutines but
 * never suspend, so the SQL runs on the calling thread, and Qt ties a connection to the thread
 * that opened it.
 */
#include "app/features/chat/data/sqlite_chat_local_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSet>
#include <QUuid>

#include "app/core/json/json_value.h"

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Run on each open, so every statement has to tolerate that its table or index exists already. The
// messages table starts here without its plain-text columns; addMissingMessageColumns adds them to
// new and old files alike.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS messages (conversation_id TEXT NOT NULL, message_id TEXT NOT NULL, seq INTEGER NOT NULL,"
    " json TEXT NOT NULL, PRIMARY KEY (conversation_id, message_id))",
    "CREATE INDEX IF NOT EXISTS messages_by_seq ON messages (conversation_id, seq)",
    "CREATE TABLE IF NOT EXISTS outbox (client_id TEXT PRIMARY KEY, conversation_id TEXT NOT NULL, type TEXT NOT NULL,"
    " body TEXT NOT NULL, reply_to_message_id TEXT, created_at INTEGER NOT NULL, state TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS drafts (conversation_id TEXT PRIMARY KEY, text TEXT NOT NULL, reply_to_message_id TEXT)",
    "CREATE TABLE IF NOT EXISTS synced (conversation_id TEXT PRIMARY KEY, seq INTEGER NOT NULL)",
};

// Columns that hold a plain message (text fields only) whole, so reading one needs no JSON. A
// file made before them gets them on open; its rows keep plain = 0 and are read from their JSON.
const char* const kMessageColumns[][2] = {
    {"plain", "INTEGER NOT NULL DEFAULT 0"}, {"sender_id", "TEXT"}, {"type", "TEXT"},      {"body", "TEXT"},
    {"reply_to_message_id", "TEXT"},        {"sent_at", "INTEGER"}, {"edited_at", "INTEGER"}, {"forwarded", "INTEGER"},
};

// Compares the table's present columns with kMessageColumns and adds those missing, which makes it
// repeatable on each open. Column 1 of table_info is the name.
bool addMissingMessageColumns(QSqlQuery& q) {
    if (!q.exec(QStringLiteral("PRAGMA table_info(messages)"))) return false;
    QSet<QString> have;
    while (q.next()) have.insert(q.value(1).toString());
    for (const auto& [name, type] : kMessageColumns) {
        if (have.contains(QLatin1String(name))) continue;
        // SQLite has no "IF NOT EXISTS" for a column and fails on a duplicate, hence the check
        // above. A NOT NULL column added to a table needs a default, as "plain" has.
        if (!q.exec(QStringLiteral("ALTER TABLE messages ADD COLUMN %1 %2").arg(QLatin1String(name), QLatin1String(type)))) return false;
    }
    return true;
}

// The message as the JSON round trip would give it back (texts trimmed, blank ones absent).
std::optional<QString> trimmedOrNone(const std::optional<QString>& s) {
    if (!s) return std::nullopt;
    QString t = s->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// An absent or invalid time becomes a typed SQL null, which readMessages leaves as absent instead
// of turning it into the epoch.
QVariant instantOrNull(const std::optional<QDateTime>& t) {
    return t && t->isValid() ? QVariant(t->toMSecsSinceEpoch()) : QVariant(QMetaType(QMetaType::LongLong));
}

// Finds the type whose wire text was stored, through a table built once from the enum. Text that
// matches none gives unknown.
ChatMessageType storedMessageType(const QString& wire) {
    static const std::vector<std::pair<QString, ChatMessageType>> known = [] {
        std::vector<std::pair<QString, ChatMessageType>> out;
        // Relies on the enum's values running from 0 without gaps and on unknown being the last; a
        // type placed after it would not be found.
        for (int t = 0; t <= int(ChatMessageType::unknown); ++t)
            out.emplace_back(chatMessageTypeWire(ChatMessageType(t)), ChatMessageType(t));
        return out;
    }();
    for (const auto& [text, type] : known)
        if (text == wire) return type;
    return ChatMessageType::unknown;
}

// True when the columns alone give back what the JSON form would: no attachments, reply
// preview, meta, reactions or excerpt, and ids that need no trimming.
bool fitsColumns(const ChatMessage& m, const QString& conversationId) {
    if (m.replyTo || !m.attachments.empty() || m.meta || !m.reactions.empty() || m.excerpt) return false;
    // The row stores no conversation id of the message's own: reading fills it in from the key, so
    // the two must agree once trimmed.
    if (m.id != m.id.trimmed() || m.conversationId.trimmed() != conversationId) return false;
    // If two types shared one wire text, reading would give the first of them; a type that does
    // not survive this round trip goes to JSON.
    return storedMessageType(chatMessageTypeWire(m.type)) == m.type;
}

QDateTime instantOf(const QVariant& v) { return QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC); }

QVariant nullable(const std::optional<QString>& s) { return s ? QVariant(*s) : QVariant(QMetaType(QMetaType::QString)); }

std::optional<QString> optionalText(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

// Prepares, binds in order and runs one statement.
bool run(QSqlQuery& q, const char* sql, std::initializer_list<QVariant> values) {
    // Values are bound by position, so their order in the list must be that of the question marks
    // in the SQL.
    if (!q.prepare(QString::fromLatin1(sql))) return false;
    for (const QVariant& v : values) q.addBindValue(v);
    return q.exec();
}

}  // namespace

// Qt keeps connections in a process-wide registry by name, so a random name keeps two stores from
// taking over each other's connection.
SqliteChatLocalStore::SqliteChatLocalStore(PathResolver resolver)
    : resolver_(std::move(resolver)), connectionName_(QStringLiteral("chat_cache_") + QUuid::createUuid().toString(QUuid::Id128)) {}

SqliteChatLocalStore::~SqliteChatLocalStore() { close(); }

QString SqliteChatLocalStore::defaultPathForUser(const QString& userId) {
    // A digest, so no user id can steer the path.
    const QByteArray digest = QCryptographicHash::hash(userId.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return base + QStringLiteral("/chat/") + QString::fromLatin1(digest) + QLatin1Char('/') + QString::fromLatin1(kFileName);
}

bool SqliteChatLocalStore::ensureOpen() {
    // Asked on each call, so a change of user takes effect at the next operation: a different path
    // closes the old file and opens the new one, and no path closes it and fails.
    const std::optional<QString> wanted = resolver_ ? resolver_() : std::nullopt;
    if (!wanted || wanted->isEmpty()) {
        close();
        return false;
    }
    if (!path_.isEmpty() && path_ == *wanted) return true;
    close();
    const QFileInfo info(*wanted);
    if (!QDir().mkpath(info.absolutePath())) return false;
    // A directory needs the execute bit for its owner to reach the files inside.
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Made owner-only before SQLite writes a byte into it.
    {
        QFile file(*wanted);
        if (!file.exists() && !file.open(QIODevice::ReadWrite, kOwnerOnly)) return false;
    }
    // Also tightens a file that existed before. SQLite gives its -wal and -shm files the
    // permissions of the database.
    QFile::setPermissions(*wanted, kOwnerOnly);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(*wanted);
        bool ok = db.open();
        if (ok) {
            QSqlQuery q(db);
            // With a write-ahead log, NORMAL skips the sync at each commit: a power cut may lose
            // the latest commits but does not corrupt the file.
            ok = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            for (const char* sql : kSchema) ok = ok && q.exec(QString::fromLatin1(sql));
            ok = ok && addMissingMessageColumns(q);
        }
        if (!ok) {
            qWarning("chat cache: the database could not be opened: %s", qPrintable(db.lastError().text()));
            db.close();
        }
        if (!ok) {
            // removeDatabase wants no handle to the connection left, so this one is emptied first.
            // The query has gone with its own block.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName_);
            return false;
        }
    }
    // Set only after the schema is in place, so a failed open is tried again by the next
    // operation. lastPath_ survives close(), which is what wipe() needs.
    path_ = *wanted;
    lastPath_ = path_;
    return true;
}

void SqliteChatLocalStore::close() {
    // The prepared statement belongs to the connection and has to go before it is closed and
    // removed.
    readQuery_.reset();
    if (!QSqlDatabase::contains(connectionName_)) {
        path_.clear();
        return;
    }
    {
        // False keeps Qt from opening the connection just to close it. The block ends the handle's
        // life before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    path_.clear();
}

QCoro::Task<std::vector<ChatMessage>> SqliteChatLocalStore::readMessages(QString conversationId) {
    std::vector<ChatMessage> out;
    if (!ensureOpen()) co_return out;
    // The statement is prepared once and reused for later reads; close() discards it, so it never
    // outlives its connection.
    if (!readQuery_) {
        auto q = std::make_unique<QSqlQuery>(QSqlDatabase::database(connectionName_));
        q->setForwardOnly(true);
        // A plain row's JSON is empty; an older row's is read as the stored UTF-8 bytes.
        if (!q->prepare(QStringLiteral("SELECT plain, message_id, sender_id, type, body, reply_to_message_id, seq, sent_at, edited_at,"
                                       " forwarded, CAST(json AS BLOB) FROM messages WHERE conversation_id = ? ORDER BY seq ASC")))
            co_return out;
        readQuery_ = std::move(q);
    }
    QSqlQuery& q = *readQuery_;
    q.bindValue(0, conversationId);
    if (!q.exec()) co_return out;
    out.reserve(std::size_t(kMaxMessagesPerConversation));
    while (q.next()) {
        // Rows in JSON form are parsed one by one, and one that throws is skipped without losing
        // the rest of the conversation.
        if (q.value(0).toInt() == 0) {
            try {
                out.push_back(ChatMessage::fromJson(json::parse(q.value(10).toByteArray()).value));
            } catch (const std::exception&) {
            }
            continue;
        }
        // Built in place from the columns. Null columns leave the optional fields unset, and the
        // conversation id comes from the argument the rows were selected by.
        ChatMessage& m = out.emplace_back();
        m.id = q.value(1).toString();
        m.conversationId = conversationId;
        m.senderId = q.value(2).toString();
        m.type = storedMessageType(q.value(3).toString());
        if (const QVariant v = q.value(4); !v.isNull()) m.body = v.toString();
        if (const QVariant v = q.value(5); !v.isNull()) m.replyToMessageId = v.toString();
        m.seq = q.value(6).toLongLong();
        if (const QVariant v = q.value(7); !v.isNull()) m.sentAt = instantOf(v);
        if (const QVariant v = q.value(8); !v.isNull()) m.editedAt = instantOf(v);
        m.forwarded = q.value(9).toInt() != 0;
    }
    // Resets the kept statement, so it does not hold a read transaction open between calls and
    // keep the log from being checkpointed.
    q.finish();
    co_return out;
}

// Stores messages in one transaction, then trims the conversation to its cap. With `replace` the
// old rows go first, so an empty list clears the conversation.
void SqliteChatLocalStore::writeMessages(const QString& conversationId, const std::vector<ChatMessage>& messages, bool replace) {
    if (conversationId.isEmpty() || !ensureOpen()) return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_);
    // The delete, the inserts and the trim become visible together, and SQLite commits once
    // instead of once per row.
    db.transaction();
    QSqlQuery q(db);
    if (replace) run(q, "DELETE FROM messages WHERE conversation_id = ?", {conversationId});
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO messages (conversation_id, message_id, seq, json, plain, sender_id, type, body,"
                             " reply_to_message_id, sent_at, edited_at, forwarded) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant none{QMetaType(QMetaType::QString)};
    for (const ChatMessage& m : messages) {
        // A message turned down here is left out; in a replace its earlier row has already been
        // deleted.
        if (!isCacheable(m)) continue;
        const bool plain = fitsColumns(m, conversationId);
        // Twelve values follow in the order of the column list above; a new column needs its place
        // in both, and in the select of readMessages.
        q.addBindValue(conversationId);
        q.addBindValue(m.id);
        q.addBindValue(m.seq);
        // The json column is NOT NULL, so a plain row needs a value here too, though readMessages
        // does not look at it.
        q.addBindValue(plain ? QString(QLatin1String("")) : QString::fromUtf8(json::serialize(cachedForm(m))));
        q.addBindValue(plain ? 1 : 0);
        // Texts are trimmed as a JSON round trip would do, so both forms read back alike. A JSON
        // row leaves these columns null.
        q.addBindValue(plain ? QVariant(m.senderId.trimmed()) : none);
        q.addBindValue(plain ? QVariant(chatMessageTypeWire(m.type)) : none);
        q.addBindValue(plain ? nullable(trimmedOrNone(m.body)) : none);
        q.addBindValue(plain ? nullable(trimmedOrNone(m.replyToMessageId)) : none);
        q.addBindValue(plain ? instantOrNull(m.sentAt) : none);
        q.addBindValue(plain ? instantOrNull(m.editedAt) : none);
        q.addBindValue(plain ? QVariant(int(m.forwarded)) : none);
        q.exec();
    }
    // Keeps the rows with the highest seq: if the cap were 3, seqs 1 to 5 would lose 1 and 2.
    // Older messages added to a full conversation are therefore removed again in the same
    // transaction.
    run(q,
        "DELETE FROM messages WHERE conversation_id = ? AND message_id NOT IN (SELECT message_id FROM messages"
        " WHERE conversation_id = ? ORDER BY seq DESC LIMIT ?)",
        {conversationId, conversationId, kMaxMessagesPerConversation});
    db.commit();
}

// Messages with a known id overwrite their row, new ones are added, and the others stay unless the
// trim reaches them.
QCoro::Task<> SqliteChatLocalStore::upsertMessages(QString conversationId, std::vector<ChatMessage> messages) {
    writeMessages(conversationId, messages, false);
    co_return;
}

QCoro::Task<> SqliteChatLocalStore::replaceMessages(QString conversationId, std::vector<ChatMessage> messages) {
    writeMessages(conversationId, messages, true);
    co_return;
}

QCoro::Task<> SqliteChatLocalStore::removeMessage(QString conversationId, QString messageId) {
    if (!ensureOpen()) co_return;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    run(q, "DELETE FROM messages WHERE conversation_id = ? AND message_id = ?", {conversationId, messageId});
}

QCoro::Task<std::vector<ChatOutboxRecord>> SqliteChatLocalStore::readOutbox() {
    std::vector<ChatOutboxRecord> out;
    if (!ensureOpen()) co_return out;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    // Entries come back oldest first; rowid settles equal times by order of insertion.
    if (!run(q,
             "SELECT client_id, conversation_id, type, body, reply_to_message_id, created_at, state FROM outbox"
             " ORDER BY created_at ASC, rowid ASC",
             {}))
        co_return out;
    while (q.next()) {
        ChatOutboxRecord r;
        r.clientId = q.value(0).toString();
        r.conversationId = q.value(1).toString();
        r.type = q.value(2).toString();
        r.body = q.value(3).toString();
        r.replyToMessageId = optionalText(q.value(4));
        r.createdAt = QDateTime::fromMSecsSinceEpoch(q.value(5).toLongLong());
        r.state = q.value(6).toString();
        out.push_back(std::move(r));
    }
    co_return out;
}

QCoro::Task<> SqliteChatLocalStore::upsertOutbox(ChatOutboxRecord r) {
    if (!ensureOpen()) co_return;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    // Updating on conflict keeps the row and its rowid, where INSERT OR REPLACE would make a new
    // one and move a retried entry behind others of the same time.
    run(q,
        "INSERT INTO outbox (client_id, conversation_id, type, body, reply_to_message_id, created_at, state)"
        " VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(client_id) DO UPDATE SET conversation_id = excluded.conversation_id,"
        " type = excluded.type, body = excluded.body, reply_to_message_id = excluded.reply_to_message_id,"
        " created_at = excluded.created_at, state = excluded.state",
        {r.clientId, r.conversationId, r.type, r.body, nullable(r.replyToMessageId), r.createdAt.toMSecsSinceEpoch(), r.state});
}

QCoro::Task<> SqliteChatLocalStore::removeOutbox(QString clientId) {
    if (!ensureOpen()) co_return;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    run(q, "DELETE FROM outbox WHERE client_id = ?", {clientId});
}

QCoro::Task<std::optional<ChatDraft>> SqliteChatLocalStore::readDraft(QString conversationId) {
    if (!ensureOpen()) co_return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    // A missing row and a failed query both read as no draft.
    if (!run(q, "SELECT text, reply_to_message_id FROM drafts WHERE conversation_id = ?", {conversationId}) || !q.next())
        co_return std::nullopt;
    co_return ChatDraft{q.value(0).toString(), optionalText(q.value(1))};
}

QCoro::Task<> SqliteChatLocalStore::writeDraft(QString conversationId, ChatDraft draft) {
    if (conversationId.isEmpty() || !ensureOpen()) co_return;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    // The conversation id is the primary key, so a conversation has one draft, replaced whole: a
    // draft without a reply also clears the earlier reply id.
    run(q, "INSERT OR REPLACE INTO drafts (conversation_id, text, reply_to_message_id) VALUES (?, ?, ?)",
        {conversationId, draft.text, nullable(draft.replyToMessageId)});
}

QCoro::Task<> SqliteChatLocalStore::clearDraft(QString conversationId) {
    if (!ensureOpen()) co_return;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    run(q, "DELETE FROM drafts WHERE conversation_id = ?", {conversationId});
}

QCoro::Task<> SqliteChatLocalStore::writeLastSyncedSeq(QString conversationId, qint64 seq) {
    if (conversationId.isEmpty() || seq <= 0 || !ensureOpen()) co_return;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    // The mark only moves forward: with 40 stored, writing 35 leaves 40 and writing 52 gives 52,
    // so a late write cannot undo progress.
    run(q,
        "INSERT INTO synced (conversation_id, seq) VALUES (?, ?)"
        " ON CONFLICT(conversation_id) DO UPDATE SET seq = MAX(seq, excluded.seq)",
        {conversationId, seq});
}

QCoro::Task<std::optional<qint64>> SqliteChatLocalStore::readLastSyncedSeq(QString conversationId) {
    if (!ensureOpen()) co_return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(connectionName_));
    if (!run(q, "SELECT seq FROM synced WHERE conversation_id = ?", {conversationId}) || !q.next()) co_return std::nullopt;
    co_return q.value(0).toLongLong();
}

// Deletes the database with its companion files, then the directory they were in.
QCoro::Task<> SqliteChatLocalStore::wipe() {
    // Sign-out may already have forgotten the user: the file last used is the one to go.
    QString path = path_.isEmpty() ? lastPath_ : path_;
    // Nothing was opened in this run, so the file is found through the resolver; this way a cache
    // left by an earlier run goes as well.
    if (path.isEmpty() && ensureOpen()) path = path_;
    if (path.isEmpty()) co_return;
    // The connection is closed before the files are removed, so SQLite does not go on writing to
    // them.
    close();
    lastPath_.clear();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QString::fromLatin1(suffix));
    // rmdir removes only an empty directory, so one that holds anything else stays.
    QDir().rmdir(QFileInfo(path).absolutePath());
}
