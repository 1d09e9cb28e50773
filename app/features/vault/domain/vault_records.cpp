/*
 * Turns the server's JSON into vault records and holds the folder tree, the wire names and the
 * text helpers the vault screens share. Flat records are filled by vaultReadFields, which picks a
 * reader by the type of the member; nested lists and objects go through VaultStrict and then the
 * fromJson of their own record. VaultTree is built once from a folder list and answers its queries
 * from two indexes, one by id and one by parent. The remaining functions convert enumerations to
 * and from stored text, compare names in natural order and format counts, sizes and dates in
 * English or Arabic.
 */
#include "app/features/vault/domain/vault_records.h"

#include "app/core/l10n/plural_rules.h"
#include "app/core/contracts/contract_read.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

// Does not return: the exception carries the key, so a failed read can be traced to its place in
// the JSON.
void refuseVaultValue(QStringView key) {
    throw VaultTypeError("expected a list or an object under " + key.toString().toStdString());
}

namespace {
// Each member type has one reader, so a record reads as a list of members and their keys.
void vaultReadInto(const json::Value& v, QString& out) { out = ContractRead::textOnlyOf(v).value_or(QString()); }
void vaultReadInto(const json::Value& v, std::optional<QString>& out) { out = ContractRead::filledTextOf(v); }
void vaultReadInto(const json::Value& v, qint64& out) { out = ContractRead::integerOf(v); }
void vaultReadInto(const json::Value& v, int& out) { out = static_cast<int>(ContractRead::integerOf(v)); }
// Null must stay apart from 0 here, because the member tells "not given" from a count of zero.
void vaultReadInto(const json::Value& v, std::optional<int>& out) {
    // Present but unreadable is 0, as for a plain count.
    out = v.isNull() ? std::nullopt : std::optional<int>(static_cast<int>(ContractRead::integerOf(v)));
}
void vaultReadInto(const json::Value& v, bool& out) { out = ContractRead::isTrueOf(v); }
void vaultReadInto(const json::Value& v, std::optional<QDateTime>& out) { out = ContractRead::localDateTimeOf(v); }
void vaultReadInto(const json::Value& v, std::optional<QDate>& out) { out = ContractRead::calendarDayOf(v); }

// Ends the recursion below once the member and key pairs are used up.
template <class R>
void vaultReadFields(const json::Object&, R&) {}

// Takes one member and key off the front, reads it, then calls itself with the rest, so the
// arguments must alternate strictly. A member whose type has no vaultReadInto does not compile, as
// the readers take their target by non-const reference. A new reader has to stand above this
// template to be found by it.
template <class R, class T, class... Rest>
void vaultReadFields(const json::Object& j, R& record, T R::*member, const char16_t* key, Rest... rest) {
    vaultReadInto(j[QStringView(key)], record.*member);
    vaultReadFields(j, record, rest...);
}
}  // namespace

VaultItem VaultItem::fromJson(const json::Object& j) {
    VaultItem i;
    // The key "daysLeft" fills trashDaysLeft, the server's count for a deleted paper. It is
    // unrelated to the daysLeft() method, which is worked out from expiresOn.
    vaultReadFields(j, i, &VaultItem::id, u"id", &VaultItem::folderId, u"folderId", &VaultItem::title, u"title",
                    &VaultItem::contentType, u"contentType", &VaultItem::byteSize, u"byteSize",
                    &VaultItem::source, u"source", &VaultItem::pageCount, u"pageCount",
                    &VaultItem::thumbUrl, u"thumbUrl", &VaultItem::createdAt, u"createdAt",
                    &VaultItem::pinned, u"pinned", &VaultItem::openedAt, u"openedAt", &VaultItem::sentAt, u"sentAt",
                    &VaultItem::expiresOn, u"expiresOn", &VaultItem::thumbStale, u"thumbStale",
                    &VaultItem::notePreview, u"notePreview", &VaultItem::note, u"note",
                    &VaultItem::deletedAt, u"deletedAt", &VaultItem::trashDaysLeft, u"daysLeft");
    return i;
}

std::optional<int> VaultItem::daysLeft(QDate today) const {
    if (!expiresOn) return std::nullopt;
    // 0 on the last day and negative after it: for an expiry on 12 March, 10 March gives 2 and 13
    // March gives -1.
    return static_cast<int>(today.daysTo(*expiresOn));
}

// The limit counts UTF-16 units, as QString does, not visible characters.
QString vaultNotePreview(const QString& note) { return note.size() <= 300 ? note : note.left(300); }

// An argument left empty keeps the field as it is. The thumbnail address can therefore be replaced
// here but not removed.
VaultItem VaultItem::copyWith(std::optional<QString> newTitle, VaultChange<QString> newFolderId,
                              std::optional<bool> newPinned, std::optional<QString> newThumbUrl,
                              VaultChange<QDate> newExpiresOn, std::optional<QString> newNote) const {
    VaultItem c = *this;
    if (newTitle) c.title = *newTitle;
    if (newFolderId) c.folderId = *newFolderId;
    if (newPinned) c.pinned = *newPinned;
    if (newThumbUrl) c.thumbUrl = *newThumbUrl;
    if (newExpiresOn) c.expiresOn = *newExpiresOn;
    // The note and its preview change together; setting one alone would leave lists showing the
    // old text.
    if (newNote) {
        c.note = *newNote;
        c.notePreview = vaultNotePreview(*newNote);
    }
    return c;
}

VaultFolder VaultFolder::fromJson(const json::Object& j) {
    VaultFolder f;
    vaultReadFields(j, f, &VaultFolder::id, u"id", &VaultFolder::name, u"name", &VaultFolder::kind, u"kind",
                    &VaultFolder::icon, u"icon", &VaultFolder::parentId, u"parentId", &VaultFolder::pinned, u"pinned",
                    &VaultFolder::itemCount, u"itemCount", &VaultFolder::folderCount, u"folderCount",
                    &VaultFolder::coverThumbUrl, u"coverThumbUrl");
    return f;
}

// A VaultTree holds copies of its folders, so a new parent set here does not move the folder in a
// tree already built.
VaultFolder VaultFolder::copyWith(std::optional<QString> newName, std::optional<QString> newIcon,
                                  VaultChange<QString> newParentId, std::optional<bool> newPinned) const {
    VaultFolder c = *this;
    if (newName) c.name = *newName;
    if (newIcon) c.icon = *newIcon;
    if (newParentId) c.parentId = *newParentId;
    if (newPinned) c.pinned = *newPinned;
    return c;
}

// --- the tree ---

namespace {
// The control character in front keeps this key apart from a folder whose id is plain "top".
const QString kVaultTreeTopKey = QStringLiteral("\x01top");
}

QString VaultTree::keyOf(const std::optional<QString>& parent) { return parent ? *parent : kVaultTreeTopKey; }

// Two passes are needed because a child may come before its parent in the list. A folder whose
// parent is not in the list is put at the top, so it stays reachable. Siblings keep the order of
// the list.
VaultTree::VaultTree(std::vector<VaultFolder> folders) {
    for (const VaultFolder& f : folders) byId_.insert(f.id, f);
    for (const VaultFolder& f : folders) {
        const bool known = f.parentId && byId_.contains(*f.parentId);
        childrenByParent_[known ? *f.parentId : kVaultTreeTopKey].push_back(f);
    }
}

// Returns a copy, which is empty for a folder without children and for an unknown id.
std::vector<VaultFolder> VaultTree::under(const std::optional<QString>& parentId) const {
    return childrenByParent_.value(keyOf(parentId));
}

// The id itself comes first, even when the tree does not know it, then everything below it. For A
// with children B and C, and D under B, the result is A, B, C, D.
QStringList VaultTree::subtree(const QString& id) const {
    QStringList result{id};
    QSet<QString> seen{id};
    QStringList stack{id};
    while (!stack.isEmpty()) {
        const QString current = stack.takeLast();
        const auto it = childrenByParent_.constFind(current);
        if (it == childrenByParent_.constEnd()) continue;
        for (const VaultFolder& child : *it) {
            // Without this test folders that are each other's parents would keep the loop running
            // for ever.
            if (seen.contains(child.id)) continue;
            seen.insert(child.id);
            result.push_back(child.id);
            stack.push_back(child.id);
        }
    }
    return result;
}

// Climbs from the folder to the top and returns the path with the highest folder first. It starts
// empty for no id or an unknown one.
std::vector<VaultFolder> VaultTree::pathTo(const std::optional<QString>& id) const {
    std::vector<VaultFolder> path;
    std::optional<QString> current = id;
    // The limit ends the climb when parents form a loop. On a deeper chain the 20 folders nearest
    // to the start are kept.
    while (current && path.size() < 20) {
        const auto it = byId_.constFind(*current);
        // An unknown parent ends the path, in line with the constructor, which shows such a folder
        // at the top.
        if (it == byId_.constEnd()) break;
        path.insert(path.begin(), *it);
        current = it->parentId;
    }
    return path;
}

// Goes depth first and adds a parent before its children, the order an indented list needs. The
// set is shared by the whole walk, so an id listed twice appears once, at the first place it is
// met.
void VaultTree::walk(const std::optional<QString>& parent, int depth, std::vector<std::pair<VaultFolder, int>>& out,
                     QSet<QString>& seen) const {
    for (const VaultFolder& child : under(parent)) {
        if (seen.contains(child.id)) continue;
        // Marked before going down, so a repeat of this id further below is skipped too.
        seen.insert(child.id);
        out.emplace_back(child, depth);
        walk(child.id, depth + 1, out, seen);
    }
}

std::vector<std::pair<VaultFolder, int>> VaultTree::flat() const {
    std::vector<std::pair<VaultFolder, int>> out;
    QSet<QString> seen;
    // Starts at the top, so folders that are only each other's parents, with none of them at the
    // top, do not appear.
    walk(std::nullopt, 0, out, seen);
    return out;
}

// --- the other records ---

VaultSmartCounts VaultSmartCounts::fromJson(const json::Object& j) {
    VaultSmartCounts s;
    vaultReadFields(j, s, &VaultSmartCounts::images, u"images", &VaultSmartCounts::pdf, u"pdf",
                    &VaultSmartCounts::sent, u"sent", &VaultSmartCounts::opened, u"opened",
                    &VaultSmartCounts::expiring, u"expiring");
    return s;
}

VaultUsage VaultUsage::fromJson(const json::Object& j) {
    VaultUsage u;
    u.usedBytes = ContractRead::integerOf(j[u"usedBytes"]);
    u.quotaBytes = ContractRead::integerOf(j[u"quotaBytes"]);
    return u;
}

VaultHome VaultHome::fromJson(const json::Object& j) {
    VaultHome h;
    for (const auto& o : VaultStrict::objects(j, u"folders")) h.folders.push_back(VaultFolder::fromJson(o));
    for (const auto& o : VaultStrict::objects(j, u"recent")) h.recent.push_back(VaultItem::fromJson(o));
    for (const auto& o : VaultStrict::objects(j, u"pinned")) h.pinned.push_back(VaultItem::fromJson(o));
    h.smart = VaultSmartCounts::fromJson(VaultStrict::object(j, u"smart"));
    h.usage = VaultUsage::fromJson(VaultStrict::object(j, u"usage"));
    return h;
}

VaultShare VaultShare::fromJson(const json::Object& j) {
    VaultShare s;
    vaultReadFields(j, s, &VaultShare::id, u"id", &VaultShare::url, u"url", &VaultShare::title, u"title",
                    &VaultShare::isFolder, u"isFolder", &VaultShare::locked, u"locked",
                    &VaultShare::expiresAt, u"expiresAt", &VaultShare::viewCount, u"viewCount");
    return s;
}

VaultSharedItem VaultSharedItem::fromJson(const json::Object& j) {
    VaultSharedItem i;
    vaultReadFields(j, i, &VaultSharedItem::title, u"title", &VaultSharedItem::contentType, u"contentType",
                    &VaultSharedItem::byteSize, u"byteSize", &VaultSharedItem::thumbUrl, u"thumbUrl",
                    &VaultSharedItem::viewUrl, u"viewUrl", &VaultSharedItem::downloadUrl, u"downloadUrl");
    return i;
}

VaultSharedPage VaultSharedPage::fromJson(const json::Object& j) {
    VaultSharedPage p;
    p.locked = ContractRead::isTrueOf(j[u"locked"]);
    p.unlocked = ContractRead::isTrueOf(j[u"unlocked"]);
    // The owner is an object of its own in the JSON, but its fields are stored directly in the
    // page, hence the read from one object into the other record.
    const json::Object& owner = VaultStrict::object(j, u"owner");
    vaultReadFields(owner, p, &VaultSharedPage::ownerName, u"name", &VaultSharedPage::ownerAccountId, u"accountId",
                    &VaultSharedPage::ownerAvatarUrl, u"avatarUrl");
    p.title = ContractRead::filledTextOf(j[u"title"]);
    for (const auto& o : VaultStrict::objects(j, u"items")) p.items.push_back(VaultSharedItem::fromJson(o));
    return p;
}

VaultExportEntry VaultExportEntry::fromJson(const json::Object& j) {
    VaultExportEntry e;
    vaultReadFields(j, e, &VaultExportEntry::title, u"title", &VaultExportEntry::folder, u"folder",
                    &VaultExportEntry::contentType, u"contentType", &VaultExportEntry::downloadUrl, u"downloadUrl");
    return e;
}

VaultDuplicate VaultDuplicate::fromJson(const json::Object& j) {
    VaultDuplicate d;
    vaultReadFields(j, d, &VaultDuplicate::sha256, u"sha256", &VaultDuplicate::itemId, u"itemId",
                    &VaultDuplicate::folderName, u"folderName");
    return d;
}

VaultLock VaultLock::fromJson(const json::Object& j) {
    VaultLock l;
    l.enabled = ContractRead::isTrueOf(j[u"enabled"]);
    const json::Value& m = j[u"method"];
    // Any value but the exact text "OWN_PIN", a missing or non-text one included, becomes
    // "WALLET_PIN", so callers deal with two values.
    l.method = m.isString() && m.toString() == QLatin1String("OWN_PIN") ? QStringLiteral("OWN_PIN")
                                                                         : QStringLiteral("WALLET_PIN");
    l.hasOwnPin = ContractRead::isTrueOf(j[u"hasOwnPin"]);
    return l;
}

// --- enumerations and helpers ---

QString vaultKindWire(VaultKind kind) {
    switch (kind) {
        case VaultKind::pinned: return QStringLiteral("pinned");
        case VaultKind::expiring: return QStringLiteral("expiring");
        case VaultKind::images: return QStringLiteral("images");
        case VaultKind::pdf: return QStringLiteral("pdf");
        case VaultKind::sent: return QStringLiteral("sent");
        case VaultKind::opened: return QStringLiteral("opened");
    }
    return {};
}

// These words are also saved in the view preferences. Changing one makes preferences already
// stored read as newest.
QString VaultSortWire::wire(VaultSort sort) {
    switch (sort) {
        case VaultSort::newest: return QStringLiteral("new");
        case VaultSort::oldest: return QStringLiteral("old");
        case VaultSort::name: return QStringLiteral("name");
        case VaultSort::size: return QStringLiteral("size");
        case VaultSort::type: return QStringLiteral("type");
        case VaultSort::mine: return QStringLiteral("mine");
    }
    return {};
}

// Compares against wire() rather than a second table, so both directions stay in step. A new sort
// must be added to this list too, or its own text would read as newest.
VaultSort VaultSortWire::parse(const QString& text) {
    for (VaultSort s : {VaultSort::newest, VaultSort::oldest, VaultSort::name, VaultSort::size, VaultSort::type,
                        VaultSort::mine}) {
        if (wire(s) == text) return s;
    }
    return VaultSort::newest;
}

// Pairs of content type and file extension, built on first use and kept for the whole run, so the
// reference stays valid. Extensions are lower case, which vaultTypeFromName relies on.
const std::vector<std::pair<QString, QString>>& vaultFileTypes() {
    static const std::vector<std::pair<QString, QString>> table{
        {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},
        {QStringLiteral("image/png"), QStringLiteral("png")},
        {QStringLiteral("image/webp"), QStringLiteral("webp")},
        {QStringLiteral("image/heic"), QStringLiteral("heic")},
        {QStringLiteral("application/pdf"), QStringLiteral("pdf")},
        {QStringLiteral("video/mp4"), QStringLiteral("mp4")},
        {QStringLiteral("audio/mpeg"), QStringLiteral("mp3")},
        {QStringLiteral("audio/mp4"), QStringLiteral("m4a")},
        {QStringLiteral("audio/aac"), QStringLiteral("aac")},
        {QStringLiteral("text/plain"), QStringLiteral("txt")},
        {QStringLiteral("application/msword"), QStringLiteral("doc")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
         QStringLiteral("docx")},
        {QStringLiteral("application/vnd.ms-excel"), QStringLiteral("xls")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), QStringLiteral("xlsx")},
        {QStringLiteral("application/vnd.ms-powerpoint"), QStringLiteral("ppt")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
         QStringLiteral("pptx")},
    };
    return table;
}

namespace {
// Splits a name into runs of digits and of other characters, losing nothing: "Scan12b" gives
// "Scan", "12", "b". Only 0 to 9 count as digits; Arabic-Indic ones are treated as text.
QStringList vaultNaturalTokens(const QString& s) {
    static const QRegularExpression re(QStringLiteral("([0-9]+)|([^0-9]+)"));
    QStringList out;
    auto it = re.globalMatch(s);
    while (it.hasNext()) out.push_back(it.next().captured(0));
    return out;
}
// The first character is enough, since a token is either all digits or has none.
bool vaultNaturalIsDigits(const QString& t) { return !t.isEmpty() && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'); }
// Works on the text, so a run of digits too long for an integer cannot overflow. Leading zeros go,
// but the last digit stays: "007" becomes "7" and "000" becomes "0".
int vaultNaturalNumberCompare(QString a, QString b) {
    while (a.size() > 1 && a[0] == QLatin1Char('0')) a.remove(0, 1);
    while (b.size() > 1 && b[0] == QLatin1Char('0')) b.remove(0, 1);
    // With the zeros gone the longer number is the larger, as 10 against 9; at equal length text
    // order is number order.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
}  // namespace

// Compares token by token, and the first difference decides: "Scan 2" comes before "Scan 10"
// because 2 is less than 10. Names that differ only in leading zeros, such as "a01" and "a1",
// compare as equal, so their order is left to the sort.
int vaultNaturalCompare(const QString& a, const QString& b) {
    const QStringList ta = vaultNaturalTokens(a);
    const QStringList tb = vaultNaturalTokens(b);
    const qsizetype n = std::min(ta.size(), tb.size());
    for (qsizetype i = 0; i < n; ++i) {
        int c;
        if (vaultNaturalIsDigits(ta[i]) && vaultNaturalIsDigits(tb[i])) {
            c = vaultNaturalNumberCompare(ta[i], tb[i]);
        } else {
            // Case counts here, so "Zoo" sorts before "apple". A number against text is compared
            // as text as well.
            const int raw = QString::compare(ta[i], tb[i], Qt::CaseSensitive);
            c = raw < 0 ? -1 : (raw > 0 ? 1 : 0);
        }
        if (c != 0) return c;
    }
    // All shared tokens are equal, so the shorter name goes first: "Bill" before "Bill2".
    if (ta.size() == tb.size()) return 0;
    return ta.size() < tb.size() ? -1 : 1;
}

// Maps digits by their offset, '3' to U+0660 + 3 = U+0663, and the point to the Arabic decimal
// separator. Other characters, a minus sign included, pass through. It is meant for numbers: in
// other text each full stop would change too.
QString vaultDigits(const QString& decimalText, bool arabic) {
    if (!arabic) return decimalText;
    QString out;
    out.reserve(decimalText.size());
    for (QChar c : decimalText) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out.append(QChar(0x0660 + (c.unicode() - '0')));
        else if (c == QLatin1Char('.')) out.append(QChar(0x066B));
        else out.append(c);
    }
    return out;
}

QString vaultDigits(qint64 n, bool arabic) { return vaultDigits(QString::number(n), arabic); }

namespace {
QString vaultCountedNoun(qint64 n, bool arabic, const char* one, const char* other, const char* arOne, const char* arTwo,
                         const char* arFew, const char* arMany) {
    // The second argument asks for the English rules when the language is not Arabic.
    const PluralCategory c = pluralCategory(n, !arabic);
    if (!arabic) return QString::number(n) + QLatin1Char(' ') + QLatin1String(c == PluralCategory::one ? one : other);
    // The noun for every category not named below. Zero shares the few form, so 0 and 5 papers
    // take the same Arabic noun.
    const char* noun = arMany;
    if (c == PluralCategory::one) noun = arOne;
    else if (c == PluralCategory::two) noun = arTwo;
    else if (c == PluralCategory::few || c == PluralCategory::zero) noun = arFew;
    return vaultDigits(n, true) + QLatin1Char(' ') + QString::fromUtf8(noun);
}
}  // namespace

// Papers are counted even when there are none, folders only when there are some: 2 and 5 give "2
// folders · 5 papers", 0 and 5 give "5 papers".
QString vaultFolderCounts(qint64 folders, qint64 papers, bool arabic) {
    QString out = vaultCountedNoun(papers, arabic, "paper", "papers", "ورقة", "ورقتان", "أوراق", "ورقة");
    if (folders > 0)
        out = vaultCountedNoun(folders, arabic, "folder", "folders", "مجلّد", "مجلّدان", "مجلّدات", "مجلّدًا") +
              QStringLiteral(" · ") + out;
    return out;
}

// Picks the largest unit that fits, in steps of 1024, by testing from the top down. Plain bytes
// return early, as they have no fraction to round.
QString vaultSizeLabel(qint64 bytes, bool arabic) {
    double value = 0;
    QString unit;
    if (bytes >= 1073741824LL) {
        value = double(bytes) / 1073741824.0;
        unit = arabic ? QStringLiteral("جيجا") : QStringLiteral("GB");
    } else if (bytes >= 1048576LL) {
        value = double(bytes) / 1048576.0;
        unit = arabic ? QStringLiteral("ميجا") : QStringLiteral("MB");
    } else if (bytes < 1024) {
        return vaultDigits(bytes, arabic) + QLatin1Char(' ') + (arabic ? QStringLiteral("بايت") : QStringLiteral("B"));
    } else {
        value = double(bytes) / 1024.0;
        unit = arabic ? QStringLiteral("كيلو") : QStringLiteral("KB");
    }
    QString number;
    // One decimal appears only below 10 and only when there is a fraction: 1536 bytes give "1.5
    // KB", 2048 give "2 KB" and 12.4 MB gives "12 MB".
    if (value >= 10 || value == std::floor(value)) number = QString::number(static_cast<qint64>(std::round(value)));
    else number = QString::number(value, 'f', 1);
    return vaultDigits(number, arabic) + QLatin1Char(' ') + unit;
}

// Year, month and day padded with zeros, as in 2024-03-05. The digits do not follow the app's
// language, because this text is for the wire and not for display.
QString vaultDayWire(QDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Only the part after the last dot counts, in any case: "scan.v2.PDF" gives application/pdf. A
// name without a dot, or with an extension outside the table, gives none.
std::optional<QString> vaultTypeFromName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return std::nullopt;
    const QString ext = fileName.mid(dot + 1).toLower();
    // The table lists a single extension for JPEG, "jpg", so the longer spelling is handled here.
    if (ext == QLatin1String("jpeg")) return QStringLiteral("image/jpeg");
    for (const auto& [mime, e] : vaultFileTypes()) {
        if (e == ext) return mime;
    }
    return std::nullopt;
}
