#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"

// A reply whose payload has the wrong kind of value where a list or object is needed.
class VaultTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A refused vault operation, carried by a short code ("wrong", "no_url", ...).
class VaultStateError : public std::runtime_error {
public:
    explicit VaultStateError(const QString& code) : std::runtime_error(code.toStdString()), code_(code) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};

// The vault's refusal of a reply value of the wrong kind (a list or object expected).
[[noreturn]] void refuseVaultValue(QStringView key);
using VaultStrict = StrictRead<&refuseVaultValue>;

// Keeps a field or sets a new value that may itself be none.
template <class T>
using VaultChange = std::optional<std::optional<T>>;

struct VaultItem {
    QString id;
    std::optional<QString> folderId;
    QString title;
    QString contentType;
    qint64 byteSize = 0;
    QString source;
    std::optional<int> pageCount;
    std::optional<QString> thumbUrl;
    std::optional<QDateTime> createdAt;
    bool pinned = false;
    std::optional<QDateTime> openedAt;
    std::optional<QDateTime> sentAt;
    std::optional<QDate> expiresOn;
    bool thumbStale = false;
    std::optional<QString> notePreview;
    std::optional<QString> note;
    std::optional<QDateTime> deletedAt;
    std::optional<int> trashDaysLeft;

    static VaultItem fromJson(const json::Object& j);

    bool isPdf() const { return contentType == QLatin1String("application/pdf"); }
    bool isImage() const { return contentType.startsWith(QLatin1String("image/")); }
    bool isNote() const { return source == QLatin1String("NOTE") || notePreview || note; }
    // Whole days from `today` to the expiry day; none without one.
    std::optional<int> daysLeft(QDate today = QDate::currentDate()) const;

    VaultItem copyWith(std::optional<QString> newTitle = {}, VaultChange<QString> newFolderId = {},
                       std::optional<bool> newPinned = {}, std::optional<QString> newThumbUrl = {},
                       VaultChange<QDate> newExpiresOn = {}, std::optional<QString> newNote = {}) const;
};

// The preview of a note: its first 300 UTF-16 code units.
QString vaultNotePreview(const QString& note);

struct VaultFolder {
    QString id;
    QString name;
    std::optional<QString> kind;
    std::optional<QString> icon;
    std::optional<QString> parentId;
    bool pinned = false;
    int itemCount = 0;
    int folderCount = 0;
    std::optional<QString> coverThumbUrl;

    static VaultFolder fromJson(const json::Object& j);
    VaultFolder copyWith(std::optional<QString> newName = {}, std::optional<QString> newIcon = {},
                         VaultChange<QString> newParentId = {}, std::optional<bool> newPinned = {}) const;
};

// An index over a list of folders, fixed once built.
class VaultTree {
public:
    explicit VaultTree(std::vector<VaultFolder> folders);

    const QHash<QString, VaultFolder>& byId() const { return byId_; }
    std::vector<VaultFolder> under(const std::optional<QString>& parentId) const;
    // The id itself first, then every folder below it in the order found.
    QStringList subtree(const QString& id) const;
    std::vector<VaultFolder> pathTo(const std::optional<QString>& id) const;
    std::vector<std::pair<VaultFolder, int>> flat() const;

private:
    static QString keyOf(const std::optional<QString>& parent);
    void walk(const std::optional<QString>& parent, int depth, std::vector<std::pair<VaultFolder, int>>& out,
              QSet<QString>& seen) const;
    QHash<QString, VaultFolder> byId_;
    QHash<QString, std::vector<VaultFolder>> childrenByParent_;  // "\x01" stands for the top level
};

struct VaultSmartCounts {
    int images = 0;
    int pdf = 0;
    int sent = 0;
    int opened = 0;
    int expiring = 0;
    static VaultSmartCounts fromJson(const json::Object& j);
};

struct VaultUsage {
    qint64 usedBytes = 0;
    qint64 quotaBytes = 0;
    static VaultUsage fromJson(const json::Object& j);
};

struct VaultHome {
    std::vector<VaultFolder> folders;
    std::vector<VaultItem> recent;
    std::vector<VaultItem> pinned;
    VaultSmartCounts smart;
    VaultUsage usage;
    static VaultHome fromJson(const json::Object& j);
    VaultTree tree() const { return VaultTree(folders); }
};

struct VaultItemsPage {
    std::vector<VaultItem> items;
    std::optional<QString> nextBefore;
    std::optional<int> nextOffset;
};

struct VaultShare {
    QString id;
    QString url;
    QString title;
    bool isFolder = false;
    bool locked = false;
    std::optional<QDateTime> expiresAt;
    int viewCount = 0;
    static VaultShare fromJson(const json::Object& j);
};

struct VaultSharedItem {
    QString title;
    QString contentType;
    qint64 byteSize = 0;
    std::optional<QString> thumbUrl;
    QString viewUrl;
    QString downloadUrl;
    static VaultSharedItem fromJson(const json::Object& j);
};

struct VaultSharedPage {
    bool locked = false;
    bool unlocked = false;
    QString ownerName;
    std::optional<QString> ownerAccountId;
    std::optional<QString> ownerAvatarUrl;
    std::optional<QString> title;
    std::vector<VaultSharedItem> items;
    static VaultSharedPage fromJson(const json::Object& j);
};

struct VaultExportEntry {
    QString title;
    std::optional<QString> folder;
    QString contentType;
    QString downloadUrl;
    static VaultExportEntry fromJson(const json::Object& j);
};

struct VaultDuplicate {
    QString sha256;
    QString itemId;
    std::optional<QString> folderName;
    static VaultDuplicate fromJson(const json::Object& j);
};

struct VaultLock {
    bool enabled = false;
    QString method = QStringLiteral("WALLET_PIN");
    bool hasOwnPin = false;
    static VaultLock fromJson(const json::Object& j);
    bool usesOwnPin() const { return method == QLatin1String("OWN_PIN"); }
};

// The smart folders.
enum class VaultKind { pinned, expiring, images, pdf, sent, opened };
QString vaultKindWire(VaultKind kind);

enum class VaultSort { newest, oldest, name, size, type, mine };
struct VaultSortWire {
    static QString wire(VaultSort sort);
    static VaultSort parse(const QString& text);
};

// MIME type to file extension, in table order.
const std::vector<std::pair<QString, QString>>& vaultFileTypes();

int vaultNaturalCompare(const QString& a, const QString& b);
QString vaultSizeLabel(qint64 bytes, bool arabic);
QString vaultDigits(const QString& decimalText, bool arabic);
QString vaultDigits(qint64 n, bool arabic);
// "3 folders · 1 paper": the noun takes the number's form in either language.
QString vaultFolderCounts(qint64 folders, qint64 papers, bool arabic);
QString vaultDayWire(QDate date);
std::optional<QString> vaultTypeFromName(const QString& fileName);
