#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "app/features/vault/domain/vault_records.h"

enum class VaultViewMode { grid, list };
QString vaultViewModeName(VaultViewMode mode);

// `grid` when more than half of the papers are images, else `list` (also for none).
VaultViewMode vaultDefaultView(const std::vector<VaultItem>& items);

// The time heading of a paper: "" for none; today (or later), this week (six days back),
// this month, a month of this year by name, or an earlier year.
QString vaultTimeGroup(const std::optional<QDateTime>& time, const QDateTime& now, bool arabic);

// Headings apply only to the time sorts.
bool vaultSortHasTimeGroups(VaultSort sort);

QString vaultSortLabel(VaultSort sort, bool arabic);
QString vaultKindLabel(VaultKind kind, bool arabic);
QString vaultMonthName(int month, bool arabic);
// The day and month, and the year only when it is not the current one.
QString vaultDayLabel(const QDateTime& time, QDate today, bool arabic);

// Subfolders as a folder shows them: under `name` in natural order, else as given.
std::vector<VaultFolder> vaultSubfoldersFor(const VaultTree& tree, const std::optional<QString>& parentId, VaultSort sort);

// The stored preference "sort|view" of a folder.
struct VaultViewPref {
    std::optional<VaultSort> sort;
    std::optional<VaultViewMode> view;
    bool operator==(const VaultViewPref&) const = default;
};
VaultViewPref vaultParseViewPref(const std::optional<QString>& stored);
QString vaultWriteViewPref(VaultSort sort, VaultViewMode view);

// The rows of the folder-tree picker: folders with their depth, without the excluded ones.
struct VaultPickRow {
    VaultFolder folder;
    int depth = 0;
    bool enabled = true;
};
struct VaultPickRows {
    std::vector<VaultPickRow> rows;
    bool showTop = false;  // "The vault (top)" (moving a folder)
    bool topEnabled = false;
    bool showNoFolder = false;  // "No folder" (moving papers)
    bool noFolderEnabled = false;
};
VaultPickRows vaultPickRows(const VaultTree& tree, const std::optional<QString>& currentId,
                            const std::optional<QString>& movingFolder);

// "Show" is offered for 1 to 6 picked papers that are all images or PDFs.
bool vaultCanShow(const std::vector<VaultItem>& picked);
