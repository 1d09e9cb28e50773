/*
 * Holds a whole vault in process memory and answers the repository's coroutines from it. Papers
 * sit in paperList_ in the order they were added, and listings walk it backwards to show the
 * latest first. Bytes, manual places and digests live in side tables tied to paper ids, so a paper
 * can move to trashEntries_ and back without losing them. The lock alone goes beyond memory: it is
 * written to lockStore_ when there is one, and each lock method awaits loadKeptLock before
 * touching lock_ or ownPin_.
 */
#include <algorithm>
#include <stdexcept>

#include "app/features/vault/data/vault_repository.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/web_hosts.h"

namespace {
const QString kMockVaultPlaceholderHost = QStringLiteral("https://vault.invalid/");
// Sort place for a paper that has no entry in manualOrder_. It must stay above any index
// orderItems can hand out, so that unplaced papers come after the placed ones.
constexpr int kMockVaultUnplaced = 1048576;

// The id is built from the kind, so "CAR" gives "f-CAR". Folders made later get a number after the
// same prefix, as in "f-7", so the two sorts of id can't meet.
VaultFolder mockVaultSample(const char* kind, const QString& name) {
    VaultFolder f;
    f.kind = QString::fromLatin1(kind);
    f.id = QStringLiteral("f-") + *f.kind;
    f.name = name;
    return f;
}
}  // namespace

// Names are chosen by tr2 once, here, and stored as plain text; a later change of language doesn't
// rename these folders.
MockVaultRepository::MockVaultRepository() {
    folderList_ = {
        mockVaultSample("PERSONAL", tr2(QStringLiteral("أوراقي الشخصيّة"), QStringLiteral("My personal papers"))),
        mockVaultSample("CAR", tr2(QStringLiteral("السيّارة"), QStringLiteral("Car"))),
        mockVaultSample("HOME", tr2(QStringLiteral("البيت"), QStringLiteral("Home"))),
        mockVaultSample("WORK", tr2(QStringLiteral("العمل"), QStringLiteral("Work"))),
        mockVaultSample("HEALTH", tr2(QStringLiteral("الصحّة"), QStringLiteral("Health"))),
        mockVaultSample("KIDS", tr2(QStringLiteral("الأولاد"), QStringLiteral("Kids"))),
    };
}

QString MockVaultRepository::walletPinStandIn() { return QStringLiteral("907315"); }

// Papers, folders and shares draw on one counter, so a paper "i-4" may be followed by a folder
// "f-5". A number isn't handed out twice by the same object.
QString MockVaultRepository::nextId(const QString& prefix) { return prefix + QString::number(++lastId_); }

// A paper without a daysLeft value is read as 999 and so doesn't count. The limit is inclusive: 60
// counts, 61 doesn't, and a negative value would count too.
bool MockVaultRepository::isExpiring(const VaultItem& i) { return i.daysLeft().value_or(999) <= 60; }

// fetchBytes undoes this by cutting the same prefix off to get the id back, so the two must change
// together.
QString MockVaultRepository::placeholderUrl(const QString& id) { return kMockVaultPlaceholderHost + id; }

QCoro::Task<VaultHome> MockVaultRepository::home() {
    VaultHome h;
    for (const VaultFolder& f : folderList_) {
        // Counts are filled in on a copy, so folderList_ itself never carries numbers that could
        // go stale.
        VaultFolder c = f;
        c.coverThumbUrl.reset();
        // Only papers lying directly in the folder are counted, not those in its subfolders. A
        // paper with no folder matches none, as an empty optional equals no id.
        c.itemCount = int(std::count_if(paperList_.begin(), paperList_.end(),
                                        [&](const VaultItem& i) { return i.folderId == f.id; }));
        c.folderCount = int(std::count_if(folderList_.begin(), folderList_.end(),
                                          [&](const VaultFolder& o) { return o.parentId == f.id; }));
        h.folders.push_back(c);
    }
    // Takes at most 12 from the end of the list: with 15 papers, the 15th down to the 4th.
    // Position decides, not createdAt, so a restored paper counts as recent.
    for (auto it = paperList_.rbegin(); it != paperList_.rend() && h.recent.size() < 12; ++it) h.recent.push_back(*it);
    // The tests are independent, so one paper can raise several counters: a sent PDF adds to both
    // pdf and sent. Papers in the trash are left out here, usedBytes included; trash() sums its
    // own.
    for (const VaultItem& i : paperList_) {
        if (i.pinned) h.pinned.push_back(i);
        if (i.isImage()) ++h.smart.images;
        if (i.isPdf()) ++h.smart.pdf;
        if (isSent(i)) ++h.smart.sent;
        if (isExpiring(i)) ++h.smart.expiring;
        h.usage.usedBytes += i.byteSize;
    }
    h.usage.quotaBytes = 1073741824LL;
    co_return h;
}

QCoro::Task<VaultItemsPage> MockVaultRepository::items(VaultItemsQuery q) {
    std::vector<VaultItem> list(paperList_.rbegin(), paperList_.rend());
    // A query of nothing but spaces trims to empty and is treated as no query at all.
    const QString needle = q.query.value_or(QString()).trimmed();
    std::vector<VaultItem> kept;
    for (const VaultItem& i : list) {
        bool keep;
        // A search looks through titles and notes in the whole vault and ignores folderId. Without
        // a search, a missing folderId means every paper, not just those outside folders. The kind
        // filter then narrows whichever set was chosen.
        if (!needle.isEmpty()) keep = i.title.contains(needle) || (i.note && i.note->contains(needle));
        else keep = !q.folderId || i.folderId == q.folderId;
        if (keep && q.kind) {
            switch (*q.kind) {
                case VaultKind::images: keep = i.isImage(); break;
                case VaultKind::pdf: keep = i.isPdf(); break;
                case VaultKind::sent: keep = isSent(i); break;
                case VaultKind::pinned: keep = i.pinned; break;
                case VaultKind::expiring: keep = isExpiring(i); break;
                // Openings aren't recorded in this class, so this filter yields an empty list.
                case VaultKind::opened: keep = false; break;
            }
        }
        if (keep) kept.push_back(i);
    }
    // kept arrives latest first, so newest needs no work and oldest is a plain reversal. The other
    // cases use stable sorts, which leave papers with equal keys latest first.
    switch (q.sort) {
        case VaultSort::newest: break;
        case VaultSort::oldest: std::reverse(kept.begin(), kept.end()); break;
        case VaultSort::name:
            std::stable_sort(kept.begin(), kept.end(),
                             [](const VaultItem& a, const VaultItem& b) { return vaultNaturalCompare(a.title, b.title) < 0; });
            break;
        case VaultSort::size:
            std::stable_sort(kept.begin(), kept.end(),
                             [](const VaultItem& a, const VaultItem& b) { return a.byteSize > b.byteSize; });
            break;
        case VaultSort::type:
            std::stable_sort(kept.begin(), kept.end(),
                             [](const VaultItem& a, const VaultItem& b) { return a.contentType < b.contentType; });
            break;
        case VaultSort::mine: {
            const auto place = [this](const VaultItem& i) { return manualOrder_.value(i.id, kMockVaultUnplaced); };
            std::stable_sort(kept.begin(), kept.end(),
                             [&](const VaultItem& a, const VaultItem& b) { return place(a) < place(b); });
            break;
        }
    }
    VaultItemsPage page;
    page.items = std::move(kept);
    co_return page;
}

// An unknown id throws inside the coroutine, so the caller meets the exception when it awaits the
// task.
QCoro::Task<VaultItem> MockVaultRepository::item(QString id) {
    for (const VaultItem& i : paperList_) {
        if (i.id == id) co_return VaultItem(i);
    }
    throw std::out_of_range("no such paper");
}

QCoro::Task<QString> MockVaultRepository::itemUrl(QString id, bool) { co_return placeholderUrl(id); }

// The bytes of papers added in this run, so a picture can be viewed, shown as a card and
// exported in "dev"; any other address gives no bytes.
QCoro::Task<QByteArray> MockVaultRepository::fetchBytes(QString url) {
    // An id with no stored bytes yields an empty array, the same answer as a foreign address.
    if (url.startsWith(kMockVaultPlaceholderHost)) co_return QByteArray(bytesById_.value(url.mid(kMockVaultPlaceholderHost.size())));
    co_return QByteArray();
}

QCoro::Task<VaultItem> MockVaultRepository::addPaper(VaultNewPaper p) {
    VaultItem i;
    i.id = nextId(QStringLiteral("i-"));
    i.title = p.title;
    i.contentType = p.contentType;
    i.folderId = p.folderId;
    i.source = p.source;
    i.pageCount = p.pageCount;
    i.byteSize = p.bytes.size();
    i.createdAt = QDateTime::currentDateTime();
    if (p.noteText) {
        i.note = *p.noteText;
        i.notePreview = vaultNotePreview(*p.noteText);
    }
    paperList_.push_back(i);
    bytesById_.insert(i.id, p.bytes);
    // Inserting a digest again replaces the earlier entry, so it points to the paper added last. A
    // paper added without a digest can't be found by duplicates().
    if (p.sha256) paperByDigest_.insert(*p.sha256, i.id);
    co_return i;
}

// Stores nothing and leaves the paper as it was; the empty optional tells the caller there is no
// updated paper.
QCoro::Task<std::optional<VaultItem>> MockVaultRepository::addThumb(QString, QByteArray) {
    co_return std::optional<VaultItem>();
}

// Goes from digest to id to paper. A trashed paper keeps its digest entry but is missing from
// paperList_, so it isn't reported until it is restored. folderName stays unset for a paper
// outside any folder.
QCoro::Task<std::vector<VaultDuplicate>> MockVaultRepository::duplicates(QStringList hashes) {
    std::vector<VaultDuplicate> out;
    for (const QString& h : hashes) {
        const auto it = paperByDigest_.constFind(h);
        if (it == paperByDigest_.constEnd()) continue;
        for (const VaultItem& i : paperList_) {
            if (i.id != *it) continue;
            VaultDuplicate d;
            d.sha256 = h;
            d.itemId = i.id;
            for (const VaultFolder& f : folderList_) {
                if (i.folderId && f.id == *i.folderId) {
                    d.folderName = f.name;
                    break;
                }
            }
            out.push_back(d);
        }
    }
    co_return out;
}

QCoro::Task<VaultItem> MockVaultRepository::renameItem(QString id, QString title) {
    for (VaultItem& i : paperList_) {
        if (i.id == id) {
            i = i.copyWith(title);
            co_return VaultItem(i);
        }
    }
    throw std::out_of_range("no such paper");
}

QCoro::Task<VaultItem> MockVaultRepository::updateNote(QString id, QString text) {
    for (VaultItem& i : paperList_) {
        if (i.id == id) {
            // The note is the sixth positional argument of copyWith, so the number of empty braces
            // has to follow that signature.
            i = i.copyWith({}, {}, {}, {}, {}, text);
            co_return VaultItem(i);
        }
    }
    throw std::out_of_range("no such paper");
}

// An id that isn't found is passed over silently, unlike in renameItem, updateNote and setExpiry,
// which throw.
QCoro::Task<void> MockVaultRepository::pinItem(QString id, bool pinned) {
    for (VaultItem& i : paperList_) {
        if (i.id == id) i.pinned = pinned;
    }
    co_return;
}

QCoro::Task<VaultItem> MockVaultRepository::setExpiry(QString id, std::optional<QDate> date) {
    for (VaultItem& i : paperList_) {
        if (i.id == id) {
            // An empty date clears the expiry.
            i.expiresOn = date;
            co_return VaultItem(i);
        }
    }
    throw std::out_of_range("no such paper");
}

QCoro::Task<void> MockVaultRepository::moveItems(QStringList ids, std::optional<QString> folderId) {
    for (VaultItem& i : paperList_) {
        // An empty folderId takes the papers out of their folders.
        if (ids.contains(i.id)) i.folderId = folderId;
    }
    co_return;
}

QCoro::Task<int> MockVaultRepository::markSent(QStringList ids) {
    for (const QString& id : ids) sentIds_.insert(id);
    // Counts the ids passed in, with repeats, not the marks newly made.
    co_return int(ids.size());
}

QCoro::Task<int> MockVaultRepository::orderItems(QStringList ids) {
    // Only the ids named here get a new place; others keep theirs from earlier calls. After [a, b,
    // c] and then [c], both a and c hold 0 and b holds 1, and the tie falls back to latest first.
    for (qsizetype n = 0; n < ids.size(); ++n) manualOrder_.insert(ids[n], int(n));
    co_return int(ids.size());
}

// The whole paper goes into the trash entry, and the tables keyed by its id are left alone, so
// restoreItems brings it back with its bytes and manual place. One timestamp serves the whole
// batch.
QCoro::Task<void> MockVaultRepository::deleteItems(QStringList ids) {
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<VaultItem> kept;
    for (const VaultItem& i : paperList_) {
        if (ids.contains(i.id)) trashEntries_.push_back({i, now});
        else kept.push_back(i);
    }
    paperList_ = std::move(kept);
    co_return;
}

QCoro::Task<VaultTrashPage> MockVaultRepository::trash() {
    VaultTrashPage page;
    for (auto it = trashEntries_.rbegin(); it != trashEntries_.rend(); ++it) {
        // The listing carries a chosen set of fields. Others, such as the full note and the pin,
        // stay in the trash entry and return on restore.
        VaultItem c;
        c.id = it->item.id;
        c.title = it->item.title;
        c.contentType = it->item.contentType;
        c.folderId = it->item.folderId;
        c.byteSize = it->item.byteSize;
        c.source = it->item.source;
        c.createdAt = it->item.createdAt;
        c.notePreview = it->item.notePreview;
        c.deletedAt = it->at;
        c.trashDaysLeft = 30;
        page.items.push_back(c);
    }
    for (const TrashEntry& e : trashEntries_) page.usedBytes += e.item.byteSize;
    co_return page;
}

QCoro::Task<int> MockVaultRepository::restoreItems(QStringList ids) {
    int restored = 0;
    std::vector<TrashEntry> kept;
    for (TrashEntry& e : trashEntries_) {
        if (!ids.contains(e.item.id)) {
            // Entries that stay are moved out of trashEntries_, which is therefore spent after
            // this loop and must be replaced by kept before anyone reads it.
            kept.push_back(std::move(e));
            continue;
        }
        VaultItem i = e.item;
        // The folder may have been deleted while the paper was in the trash. Without this reset
        // the paper would point to a folder that no longer exists and appear in no folder's
        // listing.
        if (i.folderId && std::none_of(folderList_.begin(), folderList_.end(),
                                       [&](const VaultFolder& f) { return f.id == *i.folderId; }))
            i.folderId.reset();
        paperList_.push_back(i);
        ++restored;
    }
    trashEntries_ = std::move(kept);
    co_return restored;
}

// No list empties the trash, while an empty list removes nothing. The result is the size
// difference, so unknown ids don't add to it.
QCoro::Task<int> MockVaultRepository::deleteForever(std::optional<QStringList> ids) {
    const auto before = trashEntries_.size();
    if (!ids) trashEntries_.clear();
    else
        std::erase_if(trashEntries_, [&](const TrashEntry& e) { return ids->contains(e.item.id); });
    co_return int(before - trashEntries_.size());
}

QCoro::Task<VaultFolder> MockVaultRepository::createFolder(QString name, std::optional<QString> icon,
                                                           std::optional<QString> parentId) {
    VaultFolder f;
    f.id = nextId(QStringLiteral("f-"));
    f.name = name;
    f.icon = icon;
    f.parentId = parentId;
    folderList_.push_back(f);
    co_return f;
}

QCoro::Task<void> MockVaultRepository::updateFolder(QString id, std::optional<QString> name,
                                                    std::optional<QString> icon, std::optional<bool> pinned) {
    for (VaultFolder& f : folderList_) {
        if (f.id == id) f = f.copyWith(name, icon, {}, pinned);
    }
    co_return;
}

QCoro::Task<void> MockVaultRepository::moveFolder(QString id, std::optional<QString> parentId) {
    // A folder can't go beneath its own descendant, as that would form a loop cut off from the top
    // level. With A holding B and B holding C, moving A under C throws. Moving to the top level
    // has no parent to check.
    if (parentId && VaultTree(folderList_).subtree(id).contains(*parentId))
        throw VaultStateError(QStringLiteral("CHAT_VAULT_FOLDER_MOVE"));
    for (VaultFolder& f : folderList_) {
        if (f.id == id) f.parentId = parentId;
    }
    co_return;
}

QCoro::Task<void> MockVaultRepository::deleteFolder(QString id) {
    // The subtree has to be worked out before any folder is erased, since it is read from the
    // parent links in folderList_. Papers in these folders are erased outright and don't pass
    // through trashEntries_.
    const QStringList gone = VaultTree(folderList_).subtree(id);
    std::erase_if(folderList_, [&](const VaultFolder& f) { return gone.contains(f.id); });
    std::erase_if(paperList_, [&](const VaultItem& i) { return i.folderId && gone.contains(*i.folderId); });
    co_return;
}

// Named folders come first in the given order, then the rest in their old order, so a partial list
// loses none: [A, B, C, D] with [C, A] becomes [C, A, B, D]. Each id should appear once, because a
// folder is pushed for every mention.
QCoro::Task<int> MockVaultRepository::orderFolders(QStringList ids) {
    std::vector<VaultFolder> ordered;
    for (const QString& id : ids) {
        for (const VaultFolder& f : folderList_) {
            if (f.id == id) ordered.push_back(f);
        }
    }
    for (const VaultFolder& f : folderList_) {
        if (!ids.contains(f.id)) ordered.push_back(f);
    }
    folderList_ = std::move(ordered);
    co_return int(ids.size());
}

QCoro::Task<std::vector<VaultShare>> MockVaultRepository::shares() {
    co_return std::vector<VaultShare>(shareList_.rbegin(), shareList_.rend());
}

QCoro::Task<VaultShare> MockVaultRepository::createShare(std::optional<QStringList> itemIds, std::optional<QString> folderId,
                                                         std::optional<int>, std::optional<QString> password) {
    VaultShare s;
    // Must run before the address is built, which reads the number just taken from lastId_.
    s.id = nextId(QStringLiteral("s-"));
    // On the public web host the router opens, as a server's share link is.
    s.url = QStringLiteral("https://") + web_hosts::publicWeb + QStringLiteral("/f/mock") + QString::number(lastId_) +
            QStringLiteral("qzvtrpwkmnbxsl");
    // Listed under what it shares: the folder's name, the one paper's, else how many.
    const QStringList ids = itemIds.value_or(QStringList());
    // A folder takes precedence: when folderId is given, itemIds has no effect on the title.
    if (folderId) {
        for (const VaultFolder& f : folderList_)
            if (f.id == *folderId) s.title = f.name;
    } else if (ids.size() == 1) {
        for (const VaultItem& i : paperList_)
            if (i.id == ids.front()) s.title = i.title;
    }
    // Covers several papers, an id that wasn't found and a blank name. Three papers give a count
    // of 3; an empty list is raised to 1.
    if (s.title.trimmed().isEmpty()) s.title = vaultFolderCounts(0, std::max<qint64>(1, ids.size()), !RuntimeLocalizations::isEnglish());
    s.isFolder = folderId.has_value();
    // An empty password counts as none.
    s.locked = password && !password->isEmpty();
    shareList_.push_back(s);
    co_return s;
}

QCoro::Task<void> MockVaultRepository::stopShare(QString id) {
    std::erase_if(shareList_, [&](const VaultShare& s) { return s.id == id; });
    co_return;
}

// Both arguments are ignored, so every link opens the same page, with just the owner's name filled
// in.
QCoro::Task<VaultSharedPage> MockVaultRepository::openShared(QString, std::optional<QString>) {
    VaultSharedPage p;
    p.ownerName = tr2(QStringLiteral("سارة"), QStringLiteral("Sara"));
    co_return p;
}

QCoro::Task<std::vector<VaultExportEntry>> MockVaultRepository::exportAll() {
    std::vector<VaultExportEntry> out;
    // Uses the same address as itemUrl, so fetchBytes can turn each entry into its bytes. Trashed
    // papers aren't exported.
    for (const VaultItem& i : paperList_) out.push_back({i.title, std::nullopt, i.contentType, placeholderUrl(i.id)});
    co_return out;
}

namespace {
const QString kMockVaultLockKey = QStringLiteral("corvelpay.dev.vault_lock");
}  // namespace

QCoro::Task<> MockVaultRepository::loadKeptLock() {
    if (keptLockLoaded_ || !lockStore_) co_return;
    // Set before the first suspension, so an overlapping call doesn't start a second read. A read
    // that fails isn't repeated either.
    keptLockLoaded_ = true;
    std::optional<QString> kept;
    // A failed read is treated like an empty store: kept stays unset and the lock keeps its
    // present values.
    try {
        auto t = lockStore_->read(kMockVaultLockKey);
        kept = co_await std::move(t);
    } catch (...) {
    }
    if (!kept) co_return;
    const json::ParseResult parsed = json::parse(kept->toUtf8());
    if (!parsed.value.isObject()) co_return;
    const json::Value& v = parsed.value;
    // Only a real JSON true switches the lock on; a missing key or the text "true" leaves it off.
    lock_.enabled = v["enabled"].isBool() && v["enabled"].toBool();
    if (v["method"].isString()) lock_.method = v["method"].toString();
    if (v["pin"].isString()) ownPin_ = v["pin"].toString();
    // Derived from the pin just read instead of being stored, so the flag and the pin can't
    // disagree.
    lock_.hasOwnPin = ownPin_.has_value();
}

QCoro::Task<VaultLock> MockVaultRepository::lockStatus() {
    auto t = loadKeptLock();
    co_await std::move(t);
    co_return VaultLock(lock_);
}

QCoro::Task<VaultLock> MockVaultRepository::setLock(bool enabled, std::optional<QString> method,
                                                    std::optional<QString> pin) {
    // Loading comes first for two reasons: an omitted method or pin falls back to the kept one,
    // and a later load can't overwrite what is set here.
    auto load = loadKeptLock();
    co_await std::move(load);
    // Without a new pin the earlier one stays, even when the lock is being switched off.
    if (pin) ownPin_ = *pin;
    VaultLock l;
    l.enabled = enabled;
    l.method = method ? *method : lock_.method;
    l.hasOwnPin = ownPin_.has_value();
    lock_ = l;
    if (lockStore_) {
        // These keys and value types must match what loadKeptLock reads. The pin key is left out
        // when there is no own pin, which loads back as none.
        json::Object kept{{QStringLiteral("enabled"), l.enabled}, {QStringLiteral("method"), l.method}};
        if (ownPin_) kept.insert(QStringLiteral("pin"), *ownPin_);
        auto t = lockStore_->write(kMockVaultLockKey, QString::fromUtf8(json::serialize(json::Value(std::move(kept)))));
        co_await std::move(t);
    }
    co_return l;
}

QCoro::Task<void> MockVaultRepository::verifyLockPin(QString pin) {
    auto load = loadKeptLock();
    co_await std::move(load);
    // If the lock calls for its own pin but none is set, expected is empty and every entry is
    // refused. Success is a plain return; a mismatch is told by the exception.
    const std::optional<QString> expected = lock_.usesOwnPin() ? ownPin_ : std::optional<QString>(walletPinStandIn());
    if (!expected || *expected != pin) throw VaultStateError(QStringLiteral("wrong"));
    co_return;
}
