/*
 * Sets out the vault's data access: an abstract repository of coroutines, an HTTP form and an
 * in-memory form of it, the records they exchange, and a counter that announces changes. Callers
 * hold a VaultRepository and need not know which form answers; vaultRepositoryProvider picks it
 * from the configuration. Results arrive through co_await. The repositories have no member that
 * refers to the counter, so a change made through them is announced only if someone calls `bump`.
 */
#pragma once

#include "app/core/storage/protected_store.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/network/transfer_address.h"
#include "app/features/vault/domain/vault_records.h"

class HttpClient;
struct HttpRequest;
namespace json {
class Object;
}

using VaultProgress = std::function<void(qint64 sent, qint64 total)>;

// A default-built query has no filter and sorts by newest. An optional left unset can be told from
// an empty string or 0, so set only the fields that should count.
struct VaultItemsQuery {
    std::optional<QString> folderId;
    std::optional<VaultKind> kind;
    std::optional<QString> query;
    VaultSort sort = VaultSort::newest;
    std::optional<QString> before;
    std::optional<int> offset;
};

// One paper on its way into the vault, with its bytes held in memory. The optionals mark what the
// caller does not have; `onProgress` may be an empty function, so it must be tested before a call.
struct VaultNewPaper {
    QByteArray bytes;
    QString contentType;
    std::optional<QString> folderId;
    QString source;
    std::optional<QByteArray> thumbJpeg;
    QString title;
    std::optional<int> pageCount;
    std::optional<QString> sha256;
    VaultProgress onProgress;
    std::optional<QString> noteText;
};

struct VaultTrashPage {
    std::vector<VaultItem> items;
    // 64 bits wide, as a sum of file sizes can pass the 2,147,483,647 that a 32-bit int holds.
    qint64 usedBytes = 0;
};

// The one door to the vault's data. Lists bounded by the server (restore, erase, order,
// sent, duplicates) go out in batches of that bound; the count returned is what was sent.
class VaultRepository {
public:
    virtual ~VaultRepository() = default;

    // Strings, lists and records are taken by value throughout this interface: a coroutine then
    // keeps its own copy across a co_await, where a reference could point to something the caller
    // has already destroyed.
    virtual QCoro::Task<VaultHome> home() = 0;
    virtual QCoro::Task<VaultItemsPage> items(VaultItemsQuery query) = 0;
    virtual QCoro::Task<VaultItem> item(QString id) = 0;
    // Gives an address, not the content; vaultFillPdfThumbs passes the result straight to
    // `fetchBytes`.
    virtual QCoro::Task<QString> itemUrl(QString id, bool download) = 0;
    virtual QCoro::Task<QByteArray> fetchBytes(QString url) = 0;

    virtual QCoro::Task<VaultItem> addPaper(VaultNewPaper paper) = 0;
    // None means that no updated paper came back, which is not an exception: vaultFillPdfThumbs
    // then still forgets the old thumbnail but skips its `update` callback.
    virtual QCoro::Task<std::optional<VaultItem>> addThumb(QString id, QByteArray jpegBytes) = 0;
    virtual QCoro::Task<std::vector<VaultDuplicate>> duplicates(QStringList hashes) = 0;

    virtual QCoro::Task<VaultItem> renameItem(QString id, QString title) = 0;
    virtual QCoro::Task<VaultItem> updateNote(QString id, QString text) = 0;
    virtual QCoro::Task<void> pinItem(QString id, bool pinned) = 0;
    virtual QCoro::Task<VaultItem> setExpiry(QString id, std::optional<QDate> date) = 0;
    virtual QCoro::Task<void> moveItems(QStringList ids, std::optional<QString> folderId) = 0;
    virtual QCoro::Task<int> markSent(QStringList ids) = 0;
    virtual QCoro::Task<int> orderItems(QStringList ids) = 0;

    virtual QCoro::Task<void> deleteItems(QStringList ids) = 0;
    virtual QCoro::Task<VaultTrashPage> trash() = 0;
    virtual QCoro::Task<int> restoreItems(QStringList ids) = 0;
    // None erases the whole trash.
    virtual QCoro::Task<int> deleteForever(std::optional<QStringList> ids) = 0;

    virtual QCoro::Task<VaultFolder> createFolder(QString name, std::optional<QString> icon,
                                                  std::optional<QString> parentId) = 0;
    // Unset differs from an empty name and from `pinned` false, so a caller can give one field and
    // leave the others out.
    virtual QCoro::Task<void> updateFolder(QString id, std::optional<QString> name, std::optional<QString> icon,
                                           std::optional<bool> pinned) = 0;
    virtual QCoro::Task<void> moveFolder(QString id, std::optional<QString> parentId) = 0;
    virtual QCoro::Task<void> deleteFolder(QString id) = 0;
    virtual QCoro::Task<int> orderFolders(QStringList ids) = 0;

    virtual QCoro::Task<std::vector<VaultShare>> shares() = 0;
    virtual QCoro::Task<VaultShare> createShare(std::optional<QStringList> itemIds, std::optional<QString> folderId,
                                                std::optional<int> expiresInDays,
                                                std::optional<QString> password) = 0;
    virtual QCoro::Task<void> stopShare(QString id) = 0;
    virtual QCoro::Task<VaultSharedPage> openShared(QString token, std::optional<QString> password) = 0;

    virtual QCoro::Task<std::vector<VaultExportEntry>> exportAll() = 0;

    virtual QCoro::Task<VaultLock> lockStatus() = 0;
    virtual QCoro::Task<VaultLock> setLock(bool enabled, std::optional<QString> method,
                                           std::optional<QString> pin) = 0;
    // There is no result to test: finishing normally is the yes, and a refusal can only arrive as
    // an exception.
    virtual QCoro::Task<void> verifyLockPin(QString pin) = 0;
};

// Batch sizes the server accepts.
inline constexpr int kVaultSentBatch = 200;
// With 450 ids, vaultBatches cuts slices of 200, 200 and 50 at this size.
inline constexpr int kVaultRestoreBatch = 200;
inline constexpr int kVaultOrderBatch = 500;
inline constexpr int kVaultEraseBatch = 500;
// Smaller than the limits above: 250 entries make three batches of 100, 100 and 50.
inline constexpr int kVaultDigestBatch = 100;

// Consecutive slices of at most `size` entries.
std::vector<QStringList> vaultBatches(const QStringList& ids, int size);

// An id or share token as one path segment: a strict character set, never "." or "..".
// Throws VaultStateError("bad_id") for anything else.
QString vaultPathId(const QString& id);

// The reply's `data` object, or an empty object.
json::Object vaultData(const json::Value& body);

// vaultRepositoryProvider passes only `api`, so the repository it provides gets the defaults for
// the other two: a bare client made for it and the https-only check.
class HttpVaultRepository : public VaultRepository {
public:
    // `api` is the shared API client; `bare` carries no base address, headers or session
    // (presigned uploads and file downloads). Without one a bare client is made.
    // Uploads and downloads go only to addresses `check` accepts (https in the application).
    explicit HttpVaultRepository(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> bare = nullptr,
                                 TransferAddressCheck check = httpsTransfersOnly());

    static QString publicPath(const QString& token);
    // The bare client: no base address, headers or interceptors, but connect, send and
    // inactivity time-outs so a stalled transfer ends with a failure.
    static std::shared_ptr<HttpClient> makeBareClient();

    QCoro::Task<VaultHome> home() override;
    QCoro::Task<VaultItemsPage> items(VaultItemsQuery query) override;
    QCoro::Task<VaultItem> item(QString id) override;
    QCoro::Task<QString> itemUrl(QString id, bool download) override;
    QCoro::Task<QByteArray> fetchBytes(QString url) override;
    QCoro::Task<VaultItem> addPaper(VaultNewPaper paper) override;
    QCoro::Task<std::optional<VaultItem>> addThumb(QString id, QByteArray jpegBytes) override;
    QCoro::Task<std::vector<VaultDuplicate>> duplicates(QStringList hashes) override;
    QCoro::Task<VaultItem> renameItem(QString id, QString title) override;
    QCoro::Task<VaultItem> updateNote(QString id, QString text) override;
    QCoro::Task<void> pinItem(QString id, bool pinned) override;
    QCoro::Task<VaultItem> setExpiry(QString id, std::optional<QDate> date) override;
    QCoro::Task<void> moveItems(QStringList ids, std::optional<QString> folderId) override;
    QCoro::Task<int> markSent(QStringList ids) override;
    QCoro::Task<int> orderItems(QStringList ids) override;
    QCoro::Task<void> deleteItems(QStringList ids) override;
    QCoro::Task<VaultTrashPage> trash() override;
    QCoro::Task<int> restoreItems(QStringList ids) override;
    // None and an empty list are different requests: none stands for the whole trash, so a caller
    // with nothing picked must not turn its empty list into none.
    QCoro::Task<int> deleteForever(std::optional<QStringList> ids) override;
    QCoro::Task<VaultFolder> createFolder(QString name, std::optional<QString> icon,
                                          std::optional<QString> parentId) override;
    QCoro::Task<void> updateFolder(QString id, std::optional<QString> name, std::optional<QString> icon,
                                   std::optional<bool> pinned) override;
    QCoro::Task<void> moveFolder(QString id, std::optional<QString> parentId) override;
    QCoro::Task<void> deleteFolder(QString id) override;
    QCoro::Task<int> orderFolders(QStringList ids) override;
    QCoro::Task<std::vector<VaultShare>> shares() override;
    QCoro::Task<VaultShare> createShare(std::optional<QStringList> itemIds, std::optional<QString> folderId,
                                        std::optional<int> expiresInDays, std::optional<QString> password) override;
    QCoro::Task<void> stopShare(QString id) override;
    QCoro::Task<VaultSharedPage> openShared(QString token, std::optional<QString> password) override;
    QCoro::Task<std::vector<VaultExportEntry>> exportAll() override;
    QCoro::Task<VaultLock> lockStatus() override;
    QCoro::Task<VaultLock> setLock(bool enabled, std::optional<QString> method, std::optional<QString> pin) override;
    QCoro::Task<void> verifyLockPin(QString pin) override;

    // The presigned upload: one PUT of the bytes with their content type and length.
    static QCoro::Task<void> put(std::shared_ptr<HttpClient> bare, QString url, QByteArray bytes, QString contentType,
                                 VaultProgress onProgress);

private:
    std::shared_ptr<HttpClient> api_;
    // Shared, because `put` takes its own pointer: an upload under way keeps the client alive even
    // when the repository goes.
    std::shared_ptr<HttpClient> bare_;
    TransferAddressCheck check_;
};

// The in-memory vault of the "dev" environment and tests.
class MockVaultRepository : public VaultRepository {
public:
    // Papers, folders and shares are kept in ordinary members, so two instances do not see each
    // other's data. Code that is to work on the same vault must hold the same instance.
    MockVaultRepository();

    QCoro::Task<VaultHome> home() override;
    QCoro::Task<VaultItemsPage> items(VaultItemsQuery query) override;
    QCoro::Task<VaultItem> item(QString id) override;
    QCoro::Task<QString> itemUrl(QString id, bool download) override;
    QCoro::Task<QByteArray> fetchBytes(QString url) override;
    QCoro::Task<VaultItem> addPaper(VaultNewPaper paper) override;
    QCoro::Task<std::optional<VaultItem>> addThumb(QString id, QByteArray jpegBytes) override;
    QCoro::Task<std::vector<VaultDuplicate>> duplicates(QStringList hashes) override;
    QCoro::Task<VaultItem> renameItem(QString id, QString title) override;
    QCoro::Task<VaultItem> updateNote(QString id, QString text) override;
    QCoro::Task<void> pinItem(QString id, bool pinned) override;
    QCoro::Task<VaultItem> setExpiry(QString id, std::optional<QDate> date) override;
    QCoro::Task<void> moveItems(QStringList ids, std::optional<QString> folderId) override;
    QCoro::Task<int> markSent(QStringList ids) override;
    QCoro::Task<int> orderItems(QStringList ids) override;
    QCoro::Task<void> deleteItems(QStringList ids) override;
    QCoro::Task<VaultTrashPage> trash() override;
    QCoro::Task<int> restoreItems(QStringList ids) override;
    QCoro::Task<int> deleteForever(std::optional<QStringList> ids) override;
    QCoro::Task<VaultFolder> createFolder(QString name, std::optional<QString> icon,
                                          std::optional<QString> parentId) override;
    QCoro::Task<void> updateFolder(QString id, std::optional<QString> name, std::optional<QString> icon,
                                   std::optional<bool> pinned) override;
    QCoro::Task<void> moveFolder(QString id, std::optional<QString> parentId) override;
    QCoro::Task<void> deleteFolder(QString id) override;
    QCoro::Task<int> orderFolders(QStringList ids) override;
    QCoro::Task<std::vector<VaultShare>> shares() override;
    QCoro::Task<VaultShare> createShare(std::optional<QStringList> itemIds, std::optional<QString> folderId,
                                        std::optional<int> expiresInDays, std::optional<QString> password) override;
    QCoro::Task<void> stopShare(QString id) override;
    QCoro::Task<VaultSharedPage> openShared(QString token, std::optional<QString> password) override;
    QCoro::Task<std::vector<VaultExportEntry>> exportAll() override;
    QCoro::Task<VaultLock> lockStatus() override;
    QCoro::Task<VaultLock> setLock(bool enabled, std::optional<QString> method, std::optional<QString> pin) override;
    QCoro::Task<void> verifyLockPin(QString pin) override;

    // The PIN that stands for the user's wallet PIN in the in-memory vault.
    static QString walletPinStandIn();
    // The lock settings live on the server; the "dev" vault keeps them in the protected store
    // so they outlast a restart like the server's would.
    // None keeps them for the run only.
    void keepLockIn(std::shared_ptr<ProtectedStore> store) { lockStore_ = std::move(store); }

private:
    QCoro::Task<> loadKeptLock();

    // Holds the paper by value with a time beside it, so the entry stays complete once the paper
    // is gone from `paperList_`.
    struct TrashEntry {
        VaultItem item;
        QDateTime at;
    };
    QString nextId(const QString& prefix);
    // The mark is kept by id in `sentIds_`, not in the paper, so an older copy of an item gives
    // the same answer as the current one.
    bool isSent(const VaultItem& i) const { return sentIds_.contains(i.id); }
    static bool isExpiring(const VaultItem& i);
    static QString placeholderUrl(const QString& id);

    VaultLock lock_;
    std::optional<QString> ownPin_;
    // keepLockIn only stores this pointer, so `lock_` is still unchanged when it returns. A null
    // store is allowed and keeps the settings for the run only.
    std::shared_ptr<ProtectedStore> lockStore_;
    bool keptLockLoaded_ = false;
    // This list and the two below hold values: a pointer or reference into one can be lost when it
    // grows or loses an entry, so none should be kept across a co_await.
    std::vector<VaultFolder> folderList_;
    std::vector<VaultItem> paperList_;
    std::vector<VaultShare> shareList_;
    int lastId_ = 0;
    // One entry per digest: inserting a digest that is already present replaces the earlier value.
    QHash<QString, QString> paperByDigest_;
    // QByteArray shares its data between copies, so handing out an entry does not duplicate a
    // large file.
    QHash<QString, QByteArray> bytesById_;
    QSet<QString> sentIds_;
    // Looking up an absent id with `value` yields 0, the same as a stored 0; `contains` tells them
    // apart.
    QHash<QString, int> manualOrder_;
    std::vector<TrashEntry> trashEntries_;
};

// Counts changes to the vault; open vault screens reload on every change.
class VaultChanged : public QObject {
    Q_OBJECT
public:
    int value() const { return value_; }
    // The counter goes up before the signal, so a slot that reads `value()` gets the same number
    // as its argument: the first call sends 1. Directly connected slots run inside this call,
    // before it returns.
    void bump() {
        ++value_;
        Q_EMIT changed(value_);
    }
Q_SIGNALS:
    void changed(int value);

private:
    int value_ = 0;
};
