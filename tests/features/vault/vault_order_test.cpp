/*
 * Tests the rules that decide how a folder's contents are arranged, named and offered for actions.
 * Most of them are plain functions fed with hand-made papers and folders, so no repository or
 * event loop is needed, and time and language are passed in as arguments. The last test goes
 * through the list model instead and reads each row as a screen reader would, which makes it set
 * the app's language for a while.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/vault/domain/vault_order.h"
#include "app/features/vault/presentation/list/vault_paper_list.h"

namespace {

// The id doubles as the title; a paper made without a date stands for one whose day is unknown.
VaultItem vaultOrderPaper(const QString& id, const QString& type, std::optional<QDateTime> at = std::nullopt) {
    VaultItem i;
    i.id = id;
    i.title = id;
    i.contentType = type;
    i.createdAt = at;
    return i;
}

// Folders carry only a link to their parent; VaultTree builds the nesting from a flat list of
// them.
VaultFolder vaultOrderFolder(const QString& id, const QString& name, std::optional<QString> parent = std::nullopt) {
    VaultFolder f;
    f.id = id;
    f.name = name;
    f.parentId = parent;
    return f;
}

const QString kImg = QStringLiteral("image/png");
const QString kPdf = QStringLiteral("application/pdf");

}  // namespace

TEST(VaultOrder, DefaultViewNeedsMoreThanHalfImages) {
    EXPECT_EQ(vaultDefaultView({}), VaultViewMode::list);
    // One image out of two is exactly half and not enough; two out of three tip it to the grid.
    EXPECT_EQ(vaultDefaultView({vaultOrderPaper("a", kImg), vaultOrderPaper("b", kPdf)}), VaultViewMode::list);
    EXPECT_EQ(vaultDefaultView({vaultOrderPaper("a", kImg), vaultOrderPaper("b", kPdf), vaultOrderPaper("c", kImg)}),
              VaultViewMode::grid);
}

TEST(VaultOrder, StoredPreferenceReading) {
    struct Case {
        std::optional<QString> stored;
        VaultViewPref want;
    };
    // The stored text is sort, bar, view. Each half is judged alone: an unknown view such as
    // "tiles" is left unset and keeps the sort, an unknown sort falls back to newest and keeps the
    // view, and a third part is ignored.
    const Case cases[] = {
        {std::nullopt, {}},
        {QStringLiteral("size"), {VaultSort::size, std::nullopt}},
        {QStringLiteral("name|tiles"), {VaultSort::name, std::nullopt}},
        {QStringLiteral("bogus|grid"), {VaultSort::newest, VaultViewMode::grid}},
        {QStringLiteral("mine|list|extra"), {VaultSort::mine, VaultViewMode::list}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(vaultParseViewPref(c.stored), c.want);
    }
    EXPECT_EQ(vaultWriteViewPref(VaultSort::name, VaultViewMode::grid), QStringLiteral("name|grid"));
    EXPECT_EQ(vaultParseViewPref(vaultWriteViewPref(VaultSort::oldest, VaultViewMode::list)),
              (VaultViewPref{VaultSort::oldest, VaultViewMode::list}));
}

TEST(VaultOrder, TimeGroupsAgainstAFixedClock) {
    const QDateTime now(QDate(2026, 5, 20), QTime(10, 0));
    struct Case {
        QDateTime at;
        const char* en;
        QString ar;
    };
    // The week is the last seven days and not a calendar week: six days back is 14 May, still this
    // week, and seven back is 13 May, only this month. Earlier months of the same year go by name,
    // earlier years by number, and a future date counts as today.
    const Case cases[] = {
        {now.addDays(1), "Today", QStringLiteral("اليوم")},
        {QDateTime(QDate(2026, 5, 20), QTime(0, 1)), "Today", QStringLiteral("اليوم")},
        {now.addDays(-6), "This week", QStringLiteral("هذا الأسبوع")},
        {now.addDays(-7), "This month", QStringLiteral("هذا الشهر")},
        {QDateTime(QDate(2026, 2, 3), QTime(9, 0)), "February", QStringLiteral("فبراير")},
        {QDateTime(QDate(2025, 12, 30), QTime(9, 0)), "2025", QStringLiteral("٢٠٢٥")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(vaultTimeGroup(c.at, now, false), QString::fromLatin1(c.en));
        EXPECT_EQ(vaultTimeGroup(c.at, now, true), c.ar);
    }
    // A paper without a date has no group, so it gets no heading.
    EXPECT_EQ(vaultTimeGroup(std::nullopt, now, false), QString());
}

TEST(VaultOrder, RowsGroupOnlyNeighboursAndOnlyForTimeSorts) {
    const QDateTime now = QDateTime::currentDateTime();
    const std::vector<VaultItem> papers = {vaultOrderPaper("a", kPdf, now), vaultOrderPaper("b", kPdf),
                                           vaultOrderPaper("c", kPdf, now)};
    // Turns rows into short text: a heading becomes # and its label, any other row the number of
    // entries on its line.
    const auto labels = [](const std::vector<VaultListRow>& rows) {
        QStringList out;
        for (const VaultListRow& r : rows)
            out << (r.kind == VaultListRow::Kind::heading ? QStringLiteral("#") + r.label
                                                          : QString::number(int(r.indices.size())));
        return out;
    };
    // The undated paper splits "Today" in two.
    EXPECT_EQ(labels(vaultListRows({}, papers, VaultViewMode::list, VaultSort::newest, true, now, false)),
              (QStringList{"#Today", "1", "1", "#Today", "1"}));
    // Sorted by name, neighbours share no period, so no headings appear even with grouping on, and
    // the three papers fill one grid line.
    EXPECT_EQ(labels(vaultListRows({}, papers, VaultViewMode::grid, VaultSort::name, true, now, false)), (QStringList{"3"}));
    // The sort is by time here, but grouping is switched off.
    EXPECT_EQ(labels(vaultListRows({}, papers, VaultViewMode::grid, VaultSort::newest, false, now, false)), (QStringList{"3"}));
    // Folders two to a line, then the "Papers" heading.
    const std::vector<VaultFolder> folders = {vaultOrderFolder("f1", "A"), vaultOrderFolder("f2", "B"), vaultOrderFolder("f3", "C")};
    // Three folders give one line of two and one of one. The papers get their own heading here
    // because folders stand above them.
    EXPECT_EQ(labels(vaultListRows(folders, papers, VaultViewMode::grid, VaultSort::size, true, now, false)),
              (QStringList{"2", "1", "#Papers", "3"}));
}

TEST(VaultOrder, SubfoldersByNameUseNaturalOrder) {
    const VaultTree tree({vaultOrderFolder("p", "Parent"), vaultOrderFolder("x", "Folder 10", QStringLiteral("p")),
                          vaultOrderFolder("y", "Folder 2", QStringLiteral("p"))});
    const auto names = [](const std::vector<VaultFolder>& fs) {
        QStringList out;
        for (const auto& f : fs) out << f.name;
        return out;
    };
    // Natural order compares the numbers in the names, so 2 comes before 10. With the newest sort
    // below, the folders stay in the order the tree was given.
    EXPECT_EQ(names(vaultSubfoldersFor(tree, QStringLiteral("p"), VaultSort::name)), (QStringList{"Folder 2", "Folder 10"}));
    EXPECT_EQ(names(vaultSubfoldersFor(tree, QStringLiteral("p"), VaultSort::newest)), (QStringList{"Folder 10", "Folder 2"}));
}

TEST(VaultOrder, PickerExclusions) {
    // Four folders: a holds a1, a1 holds a11, and b stands alone beside a.
    const VaultTree tree({vaultOrderFolder("a", "A"), vaultOrderFolder("a1", "A1", QStringLiteral("a")),
                          vaultOrderFolder("a11", "A11", QStringLiteral("a1")), vaultOrderFolder("b", "B")});
    // Moving folder "a" (at the top): neither it nor anything below it; the top is disabled.
    VaultPickRows moving = vaultPickRows(tree, std::nullopt, QStringLiteral("a"));
    // The second argument is where the thing lies now, the third the folder being moved. Leaving
    // out a, a1 and a11 keeps only b.
    ASSERT_EQ(moving.rows.size(), 1u);
    EXPECT_EQ(moving.rows[0].folder.id, "b");
    EXPECT_TRUE(moving.showTop);
    // The folder already lies at the top, so moving it there would change nothing; the choice
    // stays visible but cannot be picked.
    EXPECT_FALSE(moving.topEnabled);
    EXPECT_FALSE(moving.showNoFolder);
    // Moving nested folder a11 (parent a1): the top is offered, a1 is disabled.
    VaultPickRows nested = vaultPickRows(tree, QStringLiteral("a1"), QStringLiteral("a11"));
    EXPECT_TRUE(nested.topEnabled);
    // Only a11 itself drops out, leaving a, a1 and b. Its present parent a1 stays in the list, one
    // level deep, but is disabled.
    ASSERT_EQ(nested.rows.size(), 3u);
    EXPECT_EQ(nested.rows[1].folder.id, "a1");
    EXPECT_EQ(nested.rows[1].depth, 1);
    EXPECT_FALSE(nested.rows[1].enabled);
    // Papers in no folder: "No folder" is shown but disabled.
    VaultPickRows papers = vaultPickRows(tree, std::nullopt, std::nullopt);
    // No folder is being moved, so none is left out and all four are offered.
    EXPECT_EQ(papers.rows.size(), 4u);
    EXPECT_TRUE(papers.showNoFolder);
    EXPECT_FALSE(papers.noFolderEnabled);
}

TEST(VaultOrder, DragCarriesTheSelectionOnlyFromASelectedPaper) {
    const QStringList sel{"a", "b", "c", "d"};
    // Dragging a selected paper takes the whole selection in its order, while a paper outside it
    // travels alone and the selection is not dragged along.
    EXPECT_EQ(vaultDragIds("c", sel), sel);
    EXPECT_EQ(vaultDragIds("x", sel), QStringList{"x"});
}

TEST(VaultOrder, ShowNeedsOneToSixImagesOrPdfs) {
    std::vector<VaultItem> six(6, vaultOrderPaper("i", kImg));
    EXPECT_TRUE(vaultCanShow(six));
    // A PDF is a kind that may be shown, so it is the count of seven that fails here.
    six.push_back(vaultOrderPaper("j", kPdf));
    EXPECT_FALSE(vaultCanShow(six));
    VaultItem note = vaultOrderPaper("n", QStringLiteral("text/plain"));
    note.source = QStringLiteral("NOTE");
    // Two papers are well within the limit; the note alone makes the whole set refused.
    EXPECT_FALSE(vaultCanShow({vaultOrderPaper("a", kImg), note}));
    EXPECT_FALSE(vaultCanShow({}));
}

// A reader hears what a paper is, never the keys tests find it by.
TEST(VaultOrder, RowsReadThePapersNameKindDayAndSize) {
    // The language is shared by the whole process, so the old one is kept and put back before the
    // checks, and a failed check cannot leave English behind.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    VaultItem contract = vaultOrderPaper(QStringLiteral("p-contract"), kPdf, QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    contract.title = QStringLiteral("Lease contract");
    contract.byteSize = 2 * 1024 * 1024;
    VaultItem note = vaultOrderPaper(QStringLiteral("p-note"), QStringLiteral("text/plain"));
    note.title = QStringLiteral("Gate code");
    note.source = QStringLiteral("NOTE");
    VaultPaperListModel model;
    model.setContent({vaultOrderFolder(QStringLiteral("f-1"), QStringLiteral("Receipts"))}, {contract, note}, VaultViewMode::list,
                     VaultSort::name, false, {});
    QStringList spoken;
    for (int r = 0; r < model.rowCount(); ++r) spoken << model.index(r).data(Qt::AccessibleTextRole).toString();
    RuntimeLocalizations::use(before);
    EXPECT_TRUE(spoken.contains(QStringLiteral("Receipts"))) << spoken.join(QLatin1Char('|')).toStdString();
    // The day and size are built with the app's own label helpers, so the expected text stays
    // right whatever day the test runs.
    EXPECT_TRUE(spoken.contains(QStringLiteral("Lease contract, PDF file, ") +
                                vaultDayLabel(*contract.createdAt, QDate::currentDate(), false) + QStringLiteral(", ") +
                                vaultSizeLabel(contract.byteSize, false)))
        << spoken.join(QLatin1Char('|')).toStdString();
    // This note has no date and no size, so its row ends after the kind, with no empty parts or
    // stray commas.
    EXPECT_TRUE(spoken.contains(QStringLiteral("Gate code, Note"))) << spoken.join(QLatin1Char('|')).toStdString();
    // The object names that tests search by contain "vault", and none of the spoken rows may carry
    // one.
    for (const QString& s : spoken) EXPECT_FALSE(s.contains(QStringLiteral("vault"))) << s.toStdString();
}
