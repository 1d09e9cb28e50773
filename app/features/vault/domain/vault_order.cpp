/*
 * Decides how vault contents are ordered, grouped and labelled, from values passed in and with no
 * state kept between calls. Time headings and day labels work on local calendar days and take the
 * current day as an argument. The view preference goes through a write and parse pair that must
 * agree on its text form. The picker rows are built from the tree's flat list, less the folders
 * that may not be a target.
 */
#include "app/features/vault/domain/vault_order.h"

#include <algorithm>

#include "app/core/sort/stable_sort_records.h"

QString vaultViewModeName(VaultViewMode mode) {
    return mode == VaultViewMode::grid ? QStringLiteral("grid") : QStringLiteral("list");
}

VaultViewMode vaultDefaultView(const std::vector<VaultItem>& items) {
    if (items.empty()) return VaultViewMode::list;
    const auto images = std::count_if(items.begin(), items.end(), [](const VaultItem& i) { return i.isImage(); });
    // Doubling the count avoids a division that would round: 2 images of 3 give 4 > 3 and a grid,
    // 2 of 4 give 4 > 4 and a list.
    return 2 * images > qint64(items.size()) ? VaultViewMode::grid : VaultViewMode::list;
}

QString vaultMonthName(int month, bool arabic) {
    static const char* const en[] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
    static const char* const ar[] = {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو",
                                     "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
    if (month < 1 || month > 12) return {};
    return arabic ? QString::fromUtf8(ar[month - 1]) : QString::fromLatin1(en[month - 1]);
}

// The tests run from the nearest span outwards and the first match wins. With today 10 March 2024,
// 4 March is this week, 3 March this month, 28 February goes under its month name and December
// 2023 under 2023. On 3 January, 30 December still counts as this week, because that test comes
// before the year is looked at.
QString vaultTimeGroup(const std::optional<QDateTime>& time, const QDateTime& now, bool arabic) {
    if (!time || !time->isValid()) return {};
    const QDate day = time->toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day >= today) return arabic ? QStringLiteral("اليوم") : QStringLiteral("Today");
    // Calendar days, so a daylight-saving change does not move the boundary.
    if (day >= today.addDays(-6)) return arabic ? QStringLiteral("هذا الأسبوع") : QStringLiteral("This week");
    if (day.year() == today.year() && day.month() == today.month())
        return arabic ? QStringLiteral("هذا الشهر") : QStringLiteral("This month");
    // Must come before the month name, or a paper of last May would share a heading with one of
    // this May.
    if (day.year() != today.year()) return vaultDigits(qint64(day.year()), arabic);
    return vaultMonthName(day.month(), arabic);
}

bool vaultSortHasTimeGroups(VaultSort sort) { return sort == VaultSort::newest || sort == VaultSort::oldest; }

QString vaultSortLabel(VaultSort sort, bool arabic) {
    switch (sort) {
    case VaultSort::newest: return arabic ? QStringLiteral("الأحدث أولًا") : QStringLiteral("Newest first");
    case VaultSort::oldest: return arabic ? QStringLiteral("الأقدم أولًا") : QStringLiteral("Oldest first");
    case VaultSort::name: return arabic ? QStringLiteral("بالاسم") : QStringLiteral("By name");
    case VaultSort::size: return arabic ? QStringLiteral("الأكبر حجمًا") : QStringLiteral("Largest first");
    case VaultSort::type: return arabic ? QStringLiteral("حسب النوع") : QStringLiteral("By kind");
    case VaultSort::mine: return arabic ? QStringLiteral("ترتيبي") : QStringLiteral("My order");
    }
    return {};
}

QString vaultKindLabel(VaultKind kind, bool arabic) {
    switch (kind) {
    case VaultKind::images: return arabic ? QStringLiteral("الصور") : QStringLiteral("Photos");
    case VaultKind::pdf: return arabic ? QStringLiteral("ملفّات PDF") : QStringLiteral("PDF files");
    case VaultKind::sent: return arabic ? QStringLiteral("أُرسلت مؤخرًا") : QStringLiteral("Sent lately");
    case VaultKind::opened: return arabic ? QStringLiteral("فُتحت مؤخرًا") : QStringLiteral("Opened lately");
    case VaultKind::pinned: return arabic ? QStringLiteral("المثبّتة") : QStringLiteral("Pinned");
    case VaultKind::expiring: return arabic ? QStringLiteral("تنتهي قريبًا") : QStringLiteral("Ending soon");
    }
    return {};
}

QString vaultDayLabel(const QDateTime& time, QDate today, bool arabic) {
    const QDate d = time.toLocalTime().date();
    QString out = vaultDigits(qint64(d.day()), arabic) + QLatin1Char(' ') + vaultMonthName(d.month(), arabic);
    if (d.year() != today.year()) out += QLatin1Char(' ') + vaultDigits(qint64(d.year()), arabic);
    return out;
}

std::vector<VaultFolder> vaultSubfoldersFor(const VaultTree& tree, const std::optional<QString>& parentId, VaultSort sort) {
    // This is a copy of the tree's list, so the sort below leaves the tree's own order alone.
    std::vector<VaultFolder> out = tree.under(parentId);
    if (sort == VaultSort::name)
        stableSortRecords(out, [](const VaultFolder& a, const VaultFolder& b) { return vaultNaturalCompare(a.name, b.name) < 0; });
    return out;
}

VaultViewPref vaultParseViewPref(const std::optional<QString>& stored) {
    if (!stored) return {};
    const QStringList parts = stored->split(QLatin1Char('|'));
    VaultViewPref p;
    // Text the parser does not know gives newest, so a stored value has a sort in the result; only
    // a missing one leaves it unset. An unknown view stays unset: "name|tiles" reads as by name
    // with no view.
    p.sort = VaultSortWire::parse(parts.value(0));
    if (parts.size() >= 2) {
        if (parts[1] == QLatin1String("grid")) p.view = VaultViewMode::grid;
        else if (parts[1] == QLatin1String("list")) p.view = VaultViewMode::list;
    }
    return p;
}

QString vaultWriteViewPref(VaultSort sort, VaultViewMode view) {
    return VaultSortWire::wire(sort) + QLatin1Char('|') + vaultViewModeName(view);
}

VaultPickRows vaultPickRows(const VaultTree& tree, const std::optional<QString>& currentId,
                            const std::optional<QString>& movingFolder) {
    VaultPickRows out;
    QStringList excluded;
    // A folder can't go into itself or below itself, as that would cut the branch off from the top
    // in a loop.
    if (movingFolder) excluded = tree.subtree(*movingFolder);
    for (const auto& [folder, depth] : tree.flat()) {
        if (excluded.contains(folder.id)) continue;
        // The current folder stays in the list, so its children keep a visible parent, but it
        // can't be chosen.
        out.rows.push_back({folder, depth, !currentId || *currentId != folder.id});
    }
    out.showTop = movingFolder.has_value();
    // With no current folder the top is already the present place, so it is shown but disabled.
    // The same goes for "no folder" below.
    out.topEnabled = out.showTop && currentId.has_value();
    out.showNoFolder = !movingFolder.has_value();
    out.noFolderEnabled = out.showNoFolder && currentId.has_value();
    return out;
}

bool vaultCanShow(const std::vector<VaultItem>& picked) {
    // The empty case needs its own test, since all_of is true for an empty range.
    if (picked.empty() || picked.size() > 6) return false;
    return std::all_of(picked.begin(), picked.end(), [](const VaultItem& i) { return i.isImage() || i.isPdf(); });
}
