/*
 * Drives confirm dialogs, bottom sheets, snack messages and identity prompts over a test page,
 * then reads back their answers, geometry and colours. The show functions for dialogs and sheets
 * return a task, and the overlay is then fetched with ModalOverlay::topmostOver or caught in the
 * builder; the open functions hand the overlay back directly. Input is simulated with QTest on
 * widgets often found by object name, so those names are part of what the tests rely on. Tasks
 * finish through the event loop, which is why resultOf turns it before taking an answer.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/widgets/app_filled_button.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/choice_row_button.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"
#include "support/run_task.h"
#include "tests/core/widgets/widget_test_support.h"

namespace {
// Builds fresh options on each call, so a test can change one field without touching another
// dialog's. cancelWeight is left alone here because its default is itself under test.
AppConfirmDialogOptions question() {
    AppConfirmDialogOptions o;
    o.accentColor = Qt::red;
    o.confirmColor = Qt::red;
    o.title = QStringLiteral("Sign out?");
    o.message = QStringLiteral("You will need a code to come back.");
    o.cancelLabel = QStringLiteral("Cancel");
    o.confirmLabel = QStringLiteral("Sign out");
    return o;
}

// Awaiting code resumes from the event loop; turn it briefly, then take the result.
template <typename T>
T resultOf(QCoro::Task<T>& task) {
    // An answer that does not come within 2000 ms is reported as a failed check. The task is then
    // moved from, so it can be passed here once.
    EXPECT_TRUE(test_support::spinUntil([&] { return task.isReady(); }, 2000));
    return QCoro::waitFor(std::move(task));
}
}  // namespace

TEST(AppConfirmDialogTest, EveryWayOutGivesItsAnswer) {
    enum class Way { confirm, cancel, outside, escape };
    // The first entry is spelled out as a std::pair because it fixes the element type for the bare
    // braces after it.
    for (auto [way, expected] : {std::pair{Way::confirm, true}, {Way::cancel, false}, {Way::outside, false}, {Way::escape, false}}) {
        LanguagePage page(QStringLiteral("en"), QSize(480, 600));
        page.show();
        auto task = showAppConfirmDialog(page.get(), question());
        ModalOverlay* overlay = ModalOverlay::topmostOver(page.get());
        ASSERT_NE(overlay, nullptr);
        // The question must still be open at this point; an answer already there would say nothing
        // about the click or key that follows.
        EXPECT_FALSE(task.isReady());
        switch (way) {
            case Way::confirm: QTest::mouseClick(overlay->findChild<AppLinkButton*>(QStringLiteral("appConfirmConfirm")), Qt::LeftButton); break;
            case Way::cancel: QTest::mouseClick(overlay->findChild<AppLinkButton*>(QStringLiteral("appConfirmCancel")), Qt::LeftButton); break;
            // The click goes to the overlay itself at a point near its corner, which must lie
            // outside the dialog for this to count as a press on the barrier.
            case Way::outside: QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5)); break;
            case Way::escape: QTest::keyClick(overlay, Qt::Key_Escape); break;
        }
        EXPECT_EQ(resultOf(task), expected) << int(way);
        // An answer alone is not enough: the overlay has to be gone too, or it would go on
        // covering the page.
        EXPECT_EQ(ModalOverlay::topmostOver(page.get()), nullptr);
    }
}

TEST(AppTextLinesTest, ALineBreakStartsANewLineWithinTheLineLimit) {
    // A text layout reads "\n" as a space: a second paragraph ran on along the first line.
    struct Case {
        const char* text;
        // The limit handed to setMaxLines; the next field is the line count expected under it.
        int maxLines;
        int lines;
    };
    const Case cases[] = {
        {"Rating: 4 of 5\nQuick service", 20, 2},
        {"Rating: 4 of 5\n\nQuick service", 20, 3},   // a blank line stays
        {"one\ntwo\nthree\nfour", 2, 2},              // the rest shares the last line
        {"one\ntwo", 1, 1},                             // one line stays one line
        {"no break at all", 20, 1},
    };
    for (const Case& c : cases) {
        AppTextStyle style;
        style.size = 13;
        AppText text(QString::fromUtf8(c.text), style);
        text.setMaxLines(c.maxLines);
        // Wide enough for these short texts at size 13 that the counts come from the line breaks
        // and not from wrapping.
        text.resize(400, 200);
        EXPECT_EQ(text.lineCount(), c.lines) << c.text;
    }
    AppTextStyle style;
    style.size = 13;
    AppText two(QStringLiteral("Rating: 4 of 5\nQuick service"), style), one(QStringLiteral("Rating: 4 of 5"), style);
    two.setMaxLines(20);
    one.setMaxLines(20);
    // Two paragraphs must ask for twice the height of one, less a pixel for rounding: if one line
    // asks for 17, two must ask for at least 33.
    EXPECT_GE(two.heightForWidth(400), 2 * one.heightForWidth(400) - 1);

    LanguagePage page(QStringLiteral("en"), QSize(480, 600));
    AppConfirmDialogOptions o = question();
    o.message = QStringLiteral("Rating: 4 of 5\nQuick service, though the queue was long.");
    ModalOverlay* overlay = openAppConfirmDialog(page.get(), o);
    page.show();
    auto* message = overlay->findChild<AppText*>(QStringLiteral("appConfirmMessage"));
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(test_support::spinUntil([&] { return message->width() > 0; }, 2000));
    EXPECT_EQ(message->lineCount(), 2);
    // The dialog must give the message the height it needs at the width it really got, or the
    // second line would be cut off.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
}

TEST(AppConfirmDialogTest, CancelWeightDefaultsTo600AndTheConfirmIsBold) {
    LanguagePage page(QStringLiteral("en"), QSize(480, 600));
    ModalOverlay* overlay = openAppConfirmDialog(page.get(), question());
    EXPECT_EQ(overlay->findChild<AppLinkButton*>(QStringLiteral("appConfirmCancel"))->textStyle().weight, 600);
    auto* confirm = overlay->findChild<AppLinkButton*>(QStringLiteral("appConfirmConfirm"));
    EXPECT_EQ(confirm->textStyle().weight, 800);
    // The style's colour is dereferenced, so the confirm button's style has to carry one.
    EXPECT_EQ(*confirm->textStyle().color, QColor(Qt::red));
    overlay->dismiss();

    AppConfirmDialogOptions o = question();
    o.cancelWeight = 400;
    overlay = openAppConfirmDialog(page.get(), o);
    EXPECT_EQ(overlay->findChild<AppLinkButton*>(QStringLiteral("appConfirmCancel"))->textStyle().weight, 400);
}

TEST(AppConfirmDialogTest, PageGoingAwayEndsTheQuestionWithNo) {
    // A plain heap widget, so that the test itself can delete the page while the question is open.
    auto* page = new QWidget;
    page->resize(400, 400);
    auto task = showAppConfirmDialog(page, question());
    delete page;
    // Nobody answered, yet the task has to finish, or code awaiting it would hang. The result is
    // taken after the page is deleted, so it cannot depend on the page still being there.
    EXPECT_FALSE(resultOf(task));
}

TEST(AppBottomSheetTest, CompletesWithTheValueItWasClosedWithOrNothing) {
    LanguagePage page(QStringLiteral("en"), QSize(480, 600));
    page.show();
    ModalOverlay* sheet = nullptr;
    // Keeps the overlay it is handed, which lets the test close the sheet with a value of its own.
    // The builder has to run during showAppBottomSheet itself, as sheet is checked straight after
    // that call.
    auto builder = [&](ModalOverlay* s) {
        sheet = s;
        auto* w = new QWidget;
        w->setMinimumHeight(120);
        return w;
    };
    auto closed = showAppBottomSheet(page.get(), builder);
    ASSERT_NE(sheet, nullptr);
    sheet->close(QStringLiteral("picked"));
    const std::optional<QVariant> value = resultOf(closed);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toString(), QStringLiteral("picked"));

    auto dismissed = showAppBottomSheet(page.get(), builder);
    QTest::mouseClick(ModalOverlay::topmostOver(page.get()), Qt::LeftButton, {}, QPoint(5, 5));
    // A dismissal gives an empty optional rather than one holding an empty QVariant, so a caller
    // can tell it from a choice.
    EXPECT_FALSE(resultOf(dismissed).has_value());
}

// The background is settled in three steps: the colour passed in, then the sheet colour of the
// theme, then the surface colour. The barrier has two: the colour passed in, then
// kDefaultBarrierColor.
TEST(AppBottomSheetTest, BackgroundAndBarrierFallBackInOrder) {
    LanguagePage page(QStringLiteral("en"), QSize(480, 600));
    auto empty = [](ModalOverlay*) { return new QWidget; };
    // The cast is unchecked, so this helper is for overlays whose panel is an AppSheetPanel.
    auto panelOf = [](ModalOverlay* o) { return static_cast<AppSheetPanel*>(o->panel()); };

    ModalOverlay* dark = openAppBottomSheet(page.get(), empty, std::nullopt, std::nullopt);
    EXPECT_EQ(panelOf(dark)->background().rgba(), 0xFF15131Au);  // no sheet colour: the surface
    EXPECT_EQ(dark->barrierColor().rgba(), kDefaultBarrierColor);
    EXPECT_DOUBLE_EQ(panelOf(dark)->topRadius(), 24);
    dark->dismiss();

    // The light theme goes on a child and not on the page, so the next sheet shows that colours
    // are taken from the widget the sheet is opened from.
    auto* chat = new QWidget(page.get());
    applyAppTheme(chat, AppThemeMode::light);
    ModalOverlay* light = openAppBottomSheet(chat, empty, std::nullopt, QColor(0, 0, 0, 10));
    EXPECT_EQ(panelOf(light)->background().rgba(), 0xFFF4F5F7u);  // the light theme's sheet colour
    EXPECT_EQ(light->barrierColor(), QColor(0, 0, 0, 10));
    light->dismiss();

    // Opened from the same themed widget, so blue can win only if the given colour goes before the
    // theme's.
    ModalOverlay* given = openAppBottomSheet(chat, empty, QColor(Qt::blue), std::nullopt);
    EXPECT_EQ(panelOf(given)->background(), QColor(Qt::blue));
}

TEST(AppBottomSheetTest, TheHeightShareTheBuilderSetsIsKept) {
    LanguagePage page(QStringLiteral("en"), QSize(480, 600));
    page.show();
    // Makes a builder for content of a chosen share; 0 is this test's own mark for a builder that
    // sets no share. The inner lambda copies share because the outer call has returned by the time
    // the sheet runs it.
    auto tall = [](qreal share) {
        return [share](ModalOverlay* o) {
            if (share > 0) o->setMaxHeightFraction(share);
            auto* w = new QWidget;
            // Far taller than the 600 pixel page, so the limit decides the panel's height and not
            // the content.
            w->setMinimumHeight(2000);
            return w;
        };
    };
    ModalOverlay* kept = openAppBottomSheet(page.get(), tall(0.5), std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(kept->maxHeightFraction(), 0.5);
    QCoreApplication::processEvents();
    // In an overlay 600 high the panel may reach 301: half of it, and a pixel for rounding.
    EXPECT_LE(kept->panel()->height(), kept->height() / 2 + 1);
    kept->dismiss();

    ModalOverlay* whole = openAppBottomSheet(page.get(), tall(0), std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(whole->maxHeightFraction(), 1.0) << "without a share the sheet may take the window";
    whole->dismiss();
}

// A sheet of more choices than the window has room for, at the desktop size and at the
// window's least: the barrier shows above it, it ends at the window's bottom, and its content
// scrolls so the last choice can still be reached.
TEST(AppBottomSheetTest, ASheetTallerThanTheWindowKeepsAMarginAndScrolls) {
    for (const QSize size : {QSize(1600, 1000), QSize(400, 560)}) {
        LanguagePage page(QStringLiteral("en"), size);
        page.show();
        ChoiceRowButton* last = nullptr;
        auto choices = [&](ModalOverlay*) {
            auto* box = new QWidget;
            auto* col = new QVBoxLayout(box);
            // last is reassigned on each pass and so ends up at the sixteenth row, the one hardest
            // to reach.
            for (int i = 0; i < 16; ++i)
                col->addWidget(last = new ChoiceRowButton(QStringLiteral("Choice %1").arg(i + 1),
                                                          {QStringLiteral("Paid straight from your wallet balance")},
                                                          u"account_balance_wallet", box));
            return box;
        };
        ModalOverlay* sheet = openAppBottomSheet(page.get(), choices, std::nullopt, std::nullopt);
        // The second turn handles layout work that was posted during the first, before the
        // geometry is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QRect panel = sheet->panel()->geometry();
        EXPECT_GE(panel.top(), 48) << size.height();
        EXPECT_EQ(panel.bottom(), sheet->rect().bottom()) << size.height();
        auto* scroll = sheet->panel()->findChild<QScrollArea*>(QStringLiteral("appBottomSheetScroll"));
        ASSERT_TRUE(scroll) << size.height();
        ASSERT_TRUE(last);
        // Content that is too tall must scroll rather than shrink, so the row still has the height
        // it needs at its width, less a pixel for rounding.
        EXPECT_GE(last->height(), last->heightForWidth(last->width()) - 1) << "the choices are not squeezed";
        scroll->ensureWidgetVisible(last, 0, 0);
        // The row's rectangle in the viewport's coordinates; the viewport containing it means the
        // whole row shows, not just a part.
        const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << size.height();
        sheet->dismiss();
    }
}

// A sheet of choices in a desktop window stands as tall as its rows at the sheet's width: not as
// if every line wrapped at the narrowest width, which stretched it and cut it at the bottom.
TEST(AppBottomSheetTest, ASheetOfChoicesIsAsTallAsItsRows) {
    for (const char* lang : {"ar", "en"}) {
        LanguagePage page(QString::fromLatin1(lang), QSize(1180, 780));
        page.show();
        std::vector<ChoiceRowButton*> rows;
        auto choices = [&](ModalOverlay*) {
            auto* box = new QWidget;
            auto* col = new QVBoxLayout(box);
            col->addWidget(new QLabel(QStringLiteral("Where will you pay from?"), box));
            for (int i = 0; i < 4; ++i)
                rows.push_back(new ChoiceRowButton(QStringLiteral("CorvelPay wallet"),
                                                   {QStringLiteral("Paid straight from your wallet balance"),
                                                    QStringLiteral("The source chosen when the deal was created")},
                                                   u"account_balance_wallet", box));
            for (ChoiceRowButton* r : rows) col->addWidget(r);
            return box;
        };
        ModalOverlay* sheet = openAppBottomSheet(page.get(), choices, std::nullopt, std::nullopt);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QWidget* panel = sheet->panel();
        // Only an upper bound is checked: the panel may not be taller than its own answer for the
        // width it was given, apart from a pixel of rounding.
        EXPECT_LE(panel->height(), panel->heightForWidth(panel->width()) + 1) << lang;
        // With room for all four rows the sheet adds no scroll area, unlike the sheet of sixteen
        // choices above.
        EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("appBottomSheetScroll")), nullptr) << lang;
        // Spare height can also end up inside the rows, so they are held to the same bound as the
        // panel.
        for (ChoiceRowButton* r : rows) EXPECT_LE(r->height(), r->heightForWidth(r->width()) + 1) << lang;
        sheet->dismiss();
    }
}

// A form that brings its own scroll area (Qt offers such an area's content only up to 24 lines
// of its font) stands as tall as the form where the window has room, its main button whole; in
// a short window the sheet ends at the window's bottom and the button is reached by scrolling.
TEST(AppBottomSheetTest, AFormInItsOwnScrollAreaShowsItsMainButtonWhole) {
    // The two heights pick the two branches below: 780 is over 600 and must show the button at
    // once, 420 must let it be scrolled to.
    for (const QSize size : {QSize(1180, 780), QSize(420, 420)}) {
        LanguagePage page(QStringLiteral("ar"), size);
        page.show();
        QPushButton* submit = nullptr;
        QScrollArea* scroll = nullptr;
        auto form = [&](ModalOverlay*) {
            scroll = new QScrollArea;
            // The content follows the viewport's width, so the wrapped notes, and with them the
            // form's height, depend on how wide the sheet is.
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* content = new QWidget;
            auto* col = new QVBoxLayout(content);
            for (int i = 0; i < 6; ++i) {
                auto* note = new QLabel(QStringLiteral("الفاتورة طلبُ دفعٍ فقط: لا يتحرّك بها مال، ولا تُخصم من أحد حتى يدفع عميلك."), content);
                note->setWordWrap(true);
                col->addWidget(note);
                col->addWidget(new QLineEdit(content));
            }
            col->addWidget(submit = new QPushButton(QStringLiteral("أنشئ الفاتورة"), content));
            scroll->setWidget(content);
            return scroll;
        };
        ModalOverlay* sheet = openAppBottomSheet(page.get(), form, std::nullopt, std::nullopt);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(submit && scroll);
        const QRect panel = sheet->panel()->geometry();
        EXPECT_LE(panel.bottom(), sheet->rect().bottom()) << size.height();
        EXPECT_GE(panel.top(), 0) << size.height();
        // Nothing is scrolled in this branch, so the button has to be whole as the sheet opens. In
        // the other branch ensureWidgetVisible comes first, and the check is whether scrolling can
        // bring it fully into view.
        if (size.height() > 600) {
            const QRect shown(submit->mapTo(scroll->viewport(), QPoint(0, 0)), submit->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the main button is cut at the sheet's bottom edge";
        } else {
            scroll->ensureWidgetVisible(submit, 0, 0);
            const QRect shown(submit->mapTo(scroll->viewport(), QPoint(0, 0)), submit->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the main button cannot be reached";
        }
        sheet->dismiss();
    }
}

TEST(AppSnackTest, ANewMessageTakesThePlaceOfTheOneShowingAndLeavesAfterTwoSeconds) {
    LanguagePage page(QStringLiteral("en"), QSize(480, 400));
    page.show();
    showAppSnack(page.get(), QStringLiteral("first"));
    AppSnackHost* host = AppSnackHost::of(page.get());
    // A QPointer turns null when its object is deleted, so the later check proves that the first
    // bar was destroyed and not merely hidden.
    QPointer<AppSnackBar> first = host->current();
    ASSERT_TRUE(first);
    showAppSnack(page.get(), QStringLiteral("second"));
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->message(), QStringLiteral("second"));
    EXPECT_NE(host->current(), first.data());
    const QRect g = host->current()->geometry();
    // The bar keeps 16 pixels from three edges of the 480 by 400 page. QRect::right() and bottom()
    // name the last pixel inside, hence the further 1: right is 463 and bottom is 383.
    EXPECT_EQ(g.left(), 16);
    EXPECT_EQ(g.right(), 480 - 16 - 1);
    EXPECT_EQ(g.bottom(), 400 - 16 - 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 1000));  // the first has left
    // The second bar's two seconds have been running since it was shown, so the wait for the first
    // one to go counts towards them along with these 1500 ms.
    QTest::qWait(1500);
    EXPECT_TRUE(host->current());  // still within its 2 s
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host->current(); }, 1500));

    showComingSoonNotice(page.get());
    EXPECT_EQ(host->current()->message(), QStringLiteral("Coming soon"));
    // The page stays as it was made and just the language in use changes, so the notice has to
    // look up its text when it is shown.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    showComingSoonNotice(page.get());
    EXPECT_EQ(host->current()->message(), QString::fromUtf8("قريباً"));
}

// A sheet that opens after a message (a receipt after "Added to your wallet") leaves the
// message showing above it; once the sheet goes, the bar is back at the bottom.
TEST(AppSnackTest, ASheetOpeningAfterTheMessageLeavesItShowing) {
    LanguagePage page(QStringLiteral("en"), QSize(480, 800));
    page.show();
    showAppSnack(page.get(), QStringLiteral("Added to your wallet"));
    AppSnackBar* bar = AppSnackHost::of(page.get())->current();
    ASSERT_TRUE(bar);
    // Taken before the sheet opens, as the place the bar must return to once the sheet is gone.
    const QRect resting = bar->geometry();
    ModalOverlay* sheet = openAppBottomSheet(
        page.get(),
        [](ModalOverlay*) {
            auto* w = new QWidget;
            w->setMinimumHeight(300);
            return w;
        },
        std::nullopt, std::nullopt);
    QTest::qWait(20);
    ASSERT_TRUE(sheet->panel()->isVisible());
    EXPECT_FALSE(bar->geometry().intersects(sheet->panel()->geometry()));
    QWidget* window = page.get()->window();
    // Asks the window which widget is on top at the bar's centre. The point goes through global
    // coordinates because the bar's own are relative to its parent.
    QWidget* seen = window->childAt(window->mapFromGlobal(bar->mapToGlobal(bar->rect().center())));
    // childAt returns the deepest child, which may be a part of the bar, so a descendant counts as
    // well as the bar itself.
    EXPECT_TRUE(seen == bar || bar->isAncestorOf(seen)) << "the barrier does not cover the bar";
    sheet->dismiss();
    QTest::qWait(20);
    EXPECT_EQ(bar->geometry(), resting);
}

// A message leaves what a person presses next uncovered: it shows above a bar docked at the
// page's bottom, above a main action there, above a floating action standing on the bar (the
// chat list's "New conversation" over its sections), and at the bottom where none lies. A main
// action that stays a plain button in the gold look (the deal page's pay button) counts as one.
TEST(AppSnackTest, AMessageShowsAboveTheBottomBarAndTheMainAction) {
    enum class Below { nothing, dockedBar, mainAction, goldPlainButton, actionOverBar };
    for (Below below : {Below::nothing, Below::dockedBar, Below::mainAction, Below::goldPlainButton, Below::actionOverBar}) {
        SCOPED_TRACE(int(below));
        LanguagePage page(QStringLiteral("en"), QSize(480, 800));
        QWidget* underneath = nullptr;
        QWidget* floating = nullptr;
        if (below == Below::dockedBar || below == Below::actionOverBar) {
            underneath = new QWidget(page.get());
            underneath->setProperty(kKeepsClearOfMessages, true);
        } else if (below == Below::mainAction) {
            // The test sets no kKeepsClearOfMessages here, nor on the plain gold button below: a
            // main action has to be recognised without the caller marking it.
            underneath = new GoldCtaButton(QStringLiteral("Next"), {}, false, page.get());
        } else if (below == Below::goldPlainButton) {
            auto* pay = new QPushButton(QStringLiteral("Pay and hold the amount in escrow"), page.get());
            styleAsGoldButton(pay);
            underneath = pay;
        }
        // Covers y from 730 to the bottom of the 800 high page, right where a resting message
        // would lie.
        if (underneath) underneath->setGeometry(0, 730, 480, 70);
        // The button covers y from 640 to 687. A message raised just clear of the bar at 730 could
        // still land on it, so clearing one obstacle must not end the search for others.
        if (below == Below::actionOverBar) {
            floating = new QPushButton(QStringLiteral("New conversation"), page.get());
            floating->setProperty(kKeepsClearOfMessages, true);
            floating->setGeometry(260, 640, 200, 48);  // above the bar, where the raised message lands
        }
        page.show();
        showAppSnack(page.get(), QStringLiteral("Saved"));
        AppSnackBar* bar = AppSnackHost::of(page.get())->current();
        ASSERT_TRUE(bar);
        if (floating) {
            EXPECT_FALSE(bar->geometry().intersects(floating->geometry()));
            // Not overlapping is not enough, since a message squeezed in below the button would
            // pass that check too; it has to end above the button's top.
            EXPECT_LT(bar->geometry().bottom(), 640);
        }
        if (underneath) {
            EXPECT_FALSE(bar->geometry().intersects(underneath->geometry()));
            EXPECT_LT(bar->geometry().bottom(), 730);
        } else {
            // The last pixel row of the 800 high page is 799, so the bar's bottom is expected at
            // 783.
            EXPECT_EQ(bar->geometry().bottom(), 799 - 16);  // 16 from the bottom edge
        }
    }
}

TEST(IdentityPromptsTest, SheetActionClosesTheSheetBeforeOpeningTheCapture) {
    LanguagePage page(QStringLiteral("en"), QSize(480, 600));
    auto* screen = new QWidget(page.get());
    QStringList pushed;
    bool sheetGoneWhenPushed = false;
    // The pusher is installed on the page while the sheet is opened from its child, so the route
    // has to find it through the parent.
    NamedRoutePusher::install(page.get(), [&](const QString& route) {
        pushed << route;
        // Looked up at the moment of the push. A check made after the click would also pass if the
        // sheet closed only once the route had opened.
        sheetGoneWhenPushed = ModalOverlay::topmostOver(screen) == nullptr;
    });
    page.show();
    auto task = showVerifyIdentitySheet(screen, QStringLiteral("Verify to withdraw."));
    ModalOverlay* sheet = ModalOverlay::topmostOver(screen);
    ASSERT_NE(sheet, nullptr);
    auto* card = sheet->findChild<VerifyIdentityCard*>(QStringLiteral("verifyIdentityCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->actionButton(), nullptr);  // the sheet has its own button
    auto* action = sheet->findChild<AppFilledButton*>(QStringLiteral("verifyIdentitySheetAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Verify your identity"));
    QTest::mouseClick(action, Qt::LeftButton);
    // The test turns no event loop after the click, so the push has to happen while the click is
    // handled.
    EXPECT_EQ(pushed, QStringList{QStringLiteral("kycDocuments")});
    EXPECT_TRUE(sheetGoneWhenPushed);
    // Waits for the sheet's task to finish, so closing through the action must complete it as
    // well; its result is not examined.
    resultOf(task);
}

TEST(IdentityPromptsTest, CardActionOpensTheCaptureAndNoPusherIsNoCrash) {
    LanguagePage page(QStringLiteral("ar"), QSize(480, 600));
    auto* card = new VerifyIdentityCard(QStringLiteral("x"), true, page.get());
    ASSERT_NE(card->actionButton(), nullptr);
    EXPECT_EQ(card->actionButton()->objectName(), QStringLiteral("verifyIdentityAction"));
    EXPECT_EQ(card->actionButton()->text(), QString::fromUtf8("وثّق هويّتك"));
    page.show();
    // With no pusher installed above the card, the call reports false and pushes nothing.
    EXPECT_FALSE(pushNamedRoute(card, kIdentityVerificationRoute));
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);  // nothing to push through: a warning only

    QStringList pushed;
    // Installed after the card was built and already clicked once, so the card has to look for a
    // pusher at each click and not keep what it found earlier.
    NamedRoutePusher::install(page.get(), [&](const QString& r) { pushed << r; });
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    EXPECT_EQ(pushed, QStringList{QStringLiteral("kycDocuments")});
}
