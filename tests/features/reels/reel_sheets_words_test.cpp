/*
 * Checks the labels, keys and reported codes of the place picker, then the question asked before
 * blocking an author and the sheet that lists blocked people. The widgets run against an in-memory
 * repository that logs each request as a short string, so one comparison covers both what was
 * asked and in which order. The blocking question runs as a task: the test finds the overlay it
 * raises, dismisses or confirms it, and waits for the task's answer. Text expectations hold for
 * the language switched to just before them, and both tests end on Arabic.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/features/reels/presentation/sheets/reel_place_picker.h"
#include "support/run_task.h"

using test_support::spinUntil;
using test_support::startTask;

namespace {

// The blocked list and what was asked of it, answered at once.
class SheetWordsZenvar : public MockZenvarRepository {
public:
    // Served by fetchBlocks and shortened by unblock, so a fetch made after an unblock returns the
    // shorter list.
    std::vector<ReelBlockedKnight> blocked;
    QStringList calls;
    // Takes the reel's id, not the author's, and leaves `blocked` alone; a test that needs rows
    // fills that list itself.
    QCoro::Task<> blockAuthor(QString reelId) override {
        calls << QStringLiteral("block ") + reelId;
        co_return;
    }
    QCoro::Task<std::vector<ReelBlockedKnight>> fetchBlocks() override {
        calls << QStringLiteral("list");
        co_return std::vector<ReelBlockedKnight>(blocked);  // a copy: a bare member would be moved out
    }
    QCoro::Task<> unblock(QString userId) override {
        calls << QStringLiteral("unblock ") + userId;
        // Drops every entry with this id; an unknown id changes nothing but is still logged.
        std::erase_if(blocked, [&](const ReelBlockedKnight& b) { return b.userId == userId; });
        co_return;
    }
};

// Waits up to two seconds for an overlay over `page`, then looks the button up by object name.
// Null means either no overlay came or it has no such button, so callers assert before using it.
QAbstractButton* sheetWordsConfirm(QWidget* page, const QString& key) {
    if (!spinUntil([&] { return ModalOverlay::topmostOver(page) != nullptr; }, 2000)) return nullptr;
    return ModalOverlay::topmostOver(page)->findChild<QAbstractButton*>(key);
}

}  // namespace

// "Not set" holds row 0, so a place at position i of the list sits at row i + 1: two places make
// three rows, and ALX, the second, is row 2.
TEST(ReelPlacePickerTest, NotSetThenEachPlaceWithItsKey) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    ReelPlacePicker picker(QStringLiteral("Your area"));
    const std::vector<ReelPlace> places{{QStringLiteral("CAI"), QStringLiteral("القاهرة"), QStringLiteral("Cairo")},
                                        {QStringLiteral("ALX"), QStringLiteral("الإسكندرية"), QStringLiteral("Alexandria")}};
    std::vector<std::optional<QString>> chosen;
    picker.onChanged([&](std::optional<QString> code) { chosen.push_back(code); });
    picker.setPlaces(places, QStringLiteral("ALX"));
    ASSERT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.itemText(0), QStringLiteral("Not set"));
    EXPECT_EQ(picker.keyAt(0), QStringLiteral("reelPlace_none"));
    EXPECT_EQ(picker.keyAt(1), QStringLiteral("reelPlace_CAI"));
    EXPECT_EQ(picker.keyAt(2), QStringLiteral("reelPlace_ALX"));
    EXPECT_EQ(picker.currentIndex(), 2);
    EXPECT_EQ(picker.accessibleName(), QStringLiteral("Your area"));
    // A value none of the places has shows "Not set".
    picker.setPlaces(places, QStringLiteral("ASW"));
    EXPECT_EQ(picker.currentIndex(), 0);
    // Emitted by hand to stand for the user's choice, once for a place and once for "Not set".
    Q_EMIT picker.activated(1);
    Q_EMIT picker.activated(0);
    // Exactly two reports also shows that the two setPlaces calls above reported nothing, though
    // the second moved the selection.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], std::optional<QString>(QStringLiteral("CAI")));
    EXPECT_FALSE(chosen[1].has_value());
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // The rows are filled again after the language switch, and both "Not set" and the place names
    // are then expected in Arabic.
    picker.setPlaces(places, std::nullopt);
    EXPECT_EQ(picker.itemText(0), QStringLiteral("لم تحدّد"));
    EXPECT_EQ(picker.itemText(1), QStringLiteral("القاهرة"));
}

TEST(ReelBlockSheets, TheBlockQuestionAsksBeforeBlockingAndTheListUnblocks) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto repository = std::make_shared<SheetWordsZenvar>();
    QWidget page;
    page.resize(800, 700);
    page.show();
    // Cancel blocks nothing; the key names the red "Block".
    auto first = startTask(confirmBlockReelAuthor(QPointer<QWidget>(&page), repository, QStringLiteral("r1")));
    QAbstractButton* block = sheetWordsConfirm(&page, QStringLiteral("reelBlockConfirm"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->text(), QStringLiteral("Block"));
    ModalOverlay::topmostOver(&page)->dismiss();
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    // The fallback is the opposite of the expected answer, so a task that ended without a value
    // fails here too; the confirmed case below uses false for the same reason.
    EXPECT_FALSE(first->value.value_or(true));
    EXPECT_TRUE(repository->calls.isEmpty());
    auto second = startTask(confirmBlockReelAuthor(QPointer<QWidget>(&page), repository, QStringLiteral("r1")));
    block = sheetWordsConfirm(&page, QStringLiteral("reelBlockConfirm"));
    ASSERT_NE(block, nullptr);
    block->click();
    ASSERT_TRUE(spinUntil([&] { return second->done; }));
    EXPECT_TRUE(second->value.value_or(false));
    EXPECT_EQ(repository->calls, QStringList{QStringLiteral("block r1")});

    // Clears the "block r1" entry, so the count of three awaited below is made of the sheet's own
    // requests.
    repository->calls.clear();
    repository->blocked = {{QStringLiteral("u1"), QStringLiteral("Mona Adel"), std::nullopt}, {QStringLiteral("u2"), QStringLiteral("Karim"), std::nullopt}};
    auto* sheet = new ReelBlocksSheet(repository, nullptr, &page);
    sheet->show();
    ASSERT_TRUE(spinUntil([&] { return sheet->findChild<QWidget*>(QStringLiteral("reelBlocked_u2")) != nullptr; }));
    EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("reelBlocked_u1")), nullptr);
    sheet->findChild<QPushButton*>(QStringLiteral("reelUnblock_u1"))->click();
    // The list is read again and drawn without the unblocked row (old rows go on deferred deletion).
    ASSERT_TRUE(spinUntil([&] {
        // A row awaiting deferred deletion is still found by findChild, so each pass delivers
        // those deletions before looking.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The third call alone only shows that the list was asked for again; u1 gone with u2
        // present shows it was redrawn and not merely emptied.
        return repository->calls.size() == 3 && !sheet->findChild<QWidget*>(QStringLiteral("reelBlocked_u1")) &&
               sheet->findChild<QWidget*>(QStringLiteral("reelBlocked_u2"));
    }));
    EXPECT_EQ(repository->calls, (QStringList{QStringLiteral("list"), QStringLiteral("unblock u1"), QStringLiteral("list")}));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
