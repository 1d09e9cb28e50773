/*
 * Pins down how folders and papers of the vault get their pictures, and how the widgets for
 * picking a picture or a folder answer to taps. The first tests call free functions on hand-built
 * folders and compare glyphs, keys, suggestions and paths; the later ones build real widgets, look
 * cells and chips up by key or id and click them. Answers come back through callbacks that write
 * into locals of the test, so the reports can be read right after a click. Expected picture glyphs
 * are looked up by key in vaultFolderPictures(), so a redrawn glyph breaks nothing while a renamed
 * key does.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QSet>

#include "app/features/vault/presentation/icons/vault_folder_icons.h"
#include "tests/support/run_task.h"

using test_support::spinUntil;

namespace {
// The name repeats the id, so an expected path such as "a › b" can be read straight off the ids of
// the folders. A folder without a parent is a top one.
VaultFolder iconsFolder(const QString& id, std::optional<QString> kind, std::optional<QString> icon,
                        std::optional<QString> parent = std::nullopt) {
    VaultFolder f;
    f.id = id;
    f.name = id;
    f.kind = std::move(kind);
    f.icon = std::move(icon);
    f.parentId = std::move(parent);
    return f;
}

// An unknown key gives an empty string and no failure here; a case that names a missing key shows
// up later, where the glyphs are compared.
QString iconsGlyphOfKey(const QString& key) {
    for (const VaultFolderPicture& p : vaultFolderPictures())
        if (p.key == key) return p.glyph;
    return QString();
}
}  // namespace

TEST(VaultFolderPictures, ThirtyThreeDistinctPicturesInOrder) {
    const auto& all = vaultFolderPictures();
    // ASSERT and not EXPECT, because the lines below index the list as far as 21 and would read
    // past the end of a shorter one.
    ASSERT_EQ(all.size(), 33u);
    EXPECT_EQ(all.front().key, QStringLiteral("personal"));
    EXPECT_EQ(all[21].key, QStringLiteral("court"));
    EXPECT_EQ(all.back().key, QStringLiteral("photo"));
    EXPECT_EQ(all.back().label(true), QStringLiteral(u"صور"));
    EXPECT_EQ(all[14].label(false), QStringLiteral("Property"));
    // Sets drop duplicates, so two pictures sharing a key or a glyph show up as a smaller size.
    QSet<QString> keys, glyphs;
    for (const VaultFolderPicture& p : all) {
        keys << p.key;
        glyphs << p.glyph;
    }
    // The plain folder joins as the 34th glyph: 33 pictures and this one. A picture that looked
    // like it would leave 33.
    glyphs << vaultPlainFolderGlyph();
    EXPECT_EQ(keys.size(), 33);
    EXPECT_EQ(glyphs.size(), 34) << "every picture and the plain folder look different";
}

// Glyph and key follow different rules. A stored icon comes back as the key even if no picture has
// that name: KIDS with "rocket" draws the kids glyph but keeps the key "rocket". Without an icon
// the kind supplies both, and an unknown kind such as BOAT gives the plain glyph and no key.
// "none" is a choice of its own, so it beats the kind CAR.
TEST(VaultFolderPictures, IconAndKeyOfAFolder) {
    struct Case {
        const char* name;
        std::optional<QString> kind, icon;
        QString glyph;
        std::optional<QString> key;
    };
    const QString plain = vaultPlainFolderGlyph();
    const Case cases[] = {
        {"predefined car, no icon", QStringLiteral("CAR"), std::nullopt, iconsGlyphOfKey(QStringLiteral("car")), QStringLiteral("car")},
        {"car with no picture", QStringLiteral("CAR"), QStringLiteral("none"), plain, QStringLiteral("none")},
        {"a chosen picture wins over the kind", QStringLiteral("HOME"), QStringLiteral("gold"), iconsGlyphOfKey(QStringLiteral("gold")), QStringLiteral("gold")},
        {"unknown key falls back to the kind", QStringLiteral("KIDS"), QStringLiteral("rocket"), iconsGlyphOfKey(QStringLiteral("kids")), QStringLiteral("rocket")},
        {"unknown key and no kind", std::nullopt, QStringLiteral("rocket"), plain, QStringLiteral("rocket")},
        {"an unknown kind", QStringLiteral("BOAT"), std::nullopt, plain, std::nullopt},
        {"nothing at all", std::nullopt, std::nullopt, plain, std::nullopt},
    };
    for (const Case& c : cases) {
        const VaultFolder f = iconsFolder(QStringLiteral("f"), c.kind, c.icon);
        EXPECT_EQ(vaultFolderGlyphOf(f), c.glyph) << c.name;
        EXPECT_EQ(vaultFolderPictureKey(f), c.key) << c.name;
    }
    // Even a folder with neither kind nor icon must give something that can be drawn.
    EXPECT_FALSE(vaultFolderIconOf(iconsFolder(QStringLiteral("f"), std::nullopt, std::nullopt)).isNull());
}

// Matching ignores letter case ("My CAR" gives car) and finds a word inside a longer name ("Bank
// papers" gives bank). Where a name fits several pictures the order of the rules decides, so
// moving a rule can change a suggestion. A blank or unmatched name gives nullopt, which is not the
// same as the key "none".
TEST(VaultFolderPictures, TheNameSuggestsAPicture) {
    struct Case {
        const char16_t* name;
        std::optional<QString> key;
    };
    const Case cases[] = {
        {u"شركة النور", QStringLiteral("company")},
        {u"  تأمين السيارة ", QStringLiteral("insurance")},  // hamza folded, and insurance comes before car
        {u"الإقامة", QStringLiteral("passport")},
        {u"فواتير الكهرباء", QStringLiteral("electricity")},  // the earlier row wins
        {u"مدرسة الأولاد", QStringLiteral("study")},
        {u"My CAR", QStringLiteral("car")},
        {u"Bank papers", QStringLiteral("bank")},
        {u"أوراقي", QStringLiteral("personal")},
        {u"xyz", std::nullopt},
        {u"   ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(vaultSuggestPicture(QString::fromUtf16(c.name)), c.key) << QString::fromUtf16(c.name).toStdString();
}

TEST(VaultFolderPictures, ChoicesCarryThePathFromTheTop) {
    // b sits inside a, while c is a top folder. The choices list a parent, then its child, then
    // the next top folder, and the second part of each pair is the path from the top.
    const VaultTree tree({iconsFolder(QStringLiteral("a"), std::nullopt, std::nullopt),
                          iconsFolder(QStringLiteral("b"), std::nullopt, std::nullopt, QStringLiteral("a")),
                          iconsFolder(QStringLiteral("c"), std::nullopt, std::nullopt)});
    const VaultFolderChoiceList choices = vaultFolderChoices(tree);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].first.id, QStringLiteral("a"));
    EXPECT_EQ(choices[0].second, QStringLiteral("a"));
    EXPECT_EQ(choices[1].second, QStringLiteral(u"a \u203A b"));
    EXPECT_EQ(choices[2].second, QStringLiteral("c"));
}

TEST(VaultNewFolderSheet, APictureTappedBeforeANameAddsTheFolderUnderItsLabel) {
    // Both languages run, because the label of the tapped picture becomes the name of the folder
    // and the label depends on the language.
    for (const bool arabic : {false, true}) {
        std::optional<VaultNewFolderSheet::Answer> answer;
        VaultNewFolderSheet sheet(arabic, [&answer](VaultNewFolderSheet::Answer a) { answer = a; });
        sheet.tapPicture(QStringLiteral("none"));
        EXPECT_FALSE(answer) << "\"No picture\" with no name only selects it";
        EXPECT_EQ(sheet.picture(), QStringLiteral("none"));
        // Clicks the cell itself, so the way from the grid to the sheet is covered too; the tap
        // above went straight to the sheet.
        sheet.grid()->cell(QStringLiteral("car"))->click();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->first, arabic ? QStringLiteral(u"سيّارة") : QStringLiteral("Car"));
        EXPECT_EQ(answer->second, QStringLiteral("car"));
    }
}

// The suggestion follows each edit of the name only while no picture was tapped. "Bank" selects
// bank; after gold is tapped, "  Bank box  " no longer moves the choice back to bank.
TEST(VaultNewFolderSheet, TheNameSuggestsUntilAPictureIsPickedByHand) {
    std::optional<VaultNewFolderSheet::Answer> answer;
    VaultNewFolderSheet sheet(false, [&answer](VaultNewFolderSheet::Answer a) { answer = a; });
    EXPECT_EQ(sheet.nameField()->maxLength(), 60);
    sheet.save();
    EXPECT_FALSE(answer) << "a blank name saves nothing";
    sheet.nameField()->setText(QStringLiteral("Bank"));
    EXPECT_EQ(sheet.picture(), QStringLiteral("bank"));
    EXPECT_EQ(sheet.grid()->selected(), QStringLiteral("bank"));
    // A name that suggests nothing takes the earlier suggestion away, so bank must not linger.
    sheet.nameField()->setText(QStringLiteral("Notes"));
    EXPECT_EQ(sheet.picture(), std::nullopt);
    sheet.tapPicture(QStringLiteral("gold"));
    EXPECT_FALSE(answer) << "with a name typed a tap only picks";
    sheet.nameField()->setText(QStringLiteral("  Bank box  "));
    EXPECT_EQ(sheet.picture(), QStringLiteral("gold")) << "a picture picked by hand stays";
    sheet.save();
    ASSERT_TRUE(answer);
    // The outer spaces are trimmed and the inner one stays.
    EXPECT_EQ(answer->first, QStringLiteral("Bank box"));
    EXPECT_EQ(answer->second, QStringLiteral("gold"));
}

TEST(VaultPictureGrid, NoPictureFirstThenTheSetAndTheSelectedCellMarked) {
    QString picked;
    VaultPictureGrid grid(QStringLiteral("car"), [&picked](const QString& k) { picked = k; }, false);
    const auto cells = grid.findChildren<QAbstractButton*>();
    // The 33 pictures and, ahead of them, the cell for no picture.
    ASSERT_EQ(cells.size(), 34);
    EXPECT_EQ(cells.front()->objectName(), QStringLiteral("vaultPicture-none"));
    EXPECT_TRUE(grid.cell(QStringLiteral("car"))->property("selected").toBool());
    EXPECT_FALSE(grid.cell(QStringLiteral("home"))->property("selected").toBool());
    grid.cell(QStringLiteral("none"))->click();
    EXPECT_EQ(picked, QStringLiteral("none"));
    // A key that has no cell marks nothing, not even "none". The callback can be left empty
    // because no cell of this grid is clicked.
    VaultPictureGrid unknown(QStringLiteral("rocket"), {}, false);
    for (QAbstractButton* b : unknown.findChildren<QAbstractButton*>()) EXPECT_FALSE(b->property("selected").toBool());
}

TEST(VaultFolderChoice, TapsChooseAndClearAndANewListRevealsTheChoiceAgain) {
    const VaultTree tree({iconsFolder(QStringLiteral("a"), std::nullopt, std::nullopt),
                          iconsFolder(QStringLiteral("b"), std::nullopt, std::nullopt, QStringLiteral("a"))});
    std::vector<std::optional<QString>> reports;
    // b is chosen while the list is still empty, so the choice has no chip yet and must be kept
    // until setChoices() brings one.
    VaultFolderChoice row({}, QStringLiteral("b"), [&reports](std::optional<QString> id) { reports.push_back(id); }, true);
    row.resize(200, 48);
    row.show();
    EXPECT_FALSE(row.revealed()) << "nothing to reveal before the folders arrive";
    row.setChoices(vaultFolderChoices(tree));
    EXPECT_TRUE(row.revealed());
    row.chip(QStringLiteral("a"))->click();
    row.chip(QStringLiteral("b"))->click();
    // The chip is looked up anew after a tap and no pointer to it is kept, so the test also holds
    // if the row replaces its chips.
    ASSERT_TRUE(spinUntil([&] { return row.chip(QStringLiteral("b")) != nullptr; }));
    row.chip(QStringLiteral("b"))->click();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], QStringLiteral("a"));
    EXPECT_EQ(reports[1], QStringLiteral("b"));
    EXPECT_EQ(reports[2], std::nullopt) << "tapping the chosen chip clears it";

    // Reports into the same vector, so a count that stays at 3 shows that the tap was not passed
    // on.
    VaultFolderChoice off(vaultFolderChoices(tree), std::nullopt, [&reports](std::optional<QString> id) { reports.push_back(id); }, false);
    off.chip(QStringLiteral("a"))->click();
    EXPECT_EQ(reports.size(), 3u) << "a disabled row ignores taps";
}

// The order of the rules matters where types overlap: the spreadsheet and presentation types
// contain "officedocument", so a rule that looks for "document" has to come after those for tables
// and slideshows.
TEST(VaultTypeIcons, TheFirstRuleOfTheTypeWinsAndNotesHaveTheirOwn) {
    using K = VaultTypeIconKind;
    struct Case {
        const char* type;
        K kind;
    };
    const Case cases[] = {
        {"image/svg+xml", K::picture},
        {"application/pdf", K::pdf},
        {"video/mp4", K::film},
        {"audio/ogg", K::soundWave},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", K::table},
        {"application/vnd.ms-excel", K::table},
        {"application/vnd.openxmlformats-officedocument.presentationml.presentation", K::slideshow},
        {"application/vnd.ms-powerpoint", K::slideshow},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", K::document},
        {"text/plain", K::document},
    };
    for (const Case& c : cases) EXPECT_EQ(vaultTypeIconKind(QString::fromLatin1(c.type)), c.kind) << c.type;
    // Carries a PDF type and a note text at once, so the sticky note can only come from the note
    // fields and not from the type.
    VaultItem note;
    note.contentType = QStringLiteral("application/pdf");
    note.note = QStringLiteral("text");
    note.notePreview = QStringLiteral("text");
    EXPECT_EQ(vaultItemIconKind(note), K::stickyNote);
}
