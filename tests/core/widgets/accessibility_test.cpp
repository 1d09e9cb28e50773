/*
 * Exercises the keyboard and screen-reader behaviour of the app's widgets on small pages built in
 * each test: names, roles, tab order, focus rings, sheets and menus. A typical test shows its
 * page, makes it the active window, sets focus and calls a11ySettle before looking, because focus
 * and posted updates arrive through the event loop. Painted lists are driven through
 * A11yMembersList, which records what its callbacks receive, while tree tests gather what a reader
 * would meet by walking a11yOf and a11yReached from the page down. Results are then compared with
 * accessibleNameOf, with the QAccessible interfaces or with accessibilityFindings, whose empty
 * result is the usual closing check. The locale in RuntimeLocalizations is shared by the whole
 * process, so tests that set it put the earlier one back.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_style.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/focus_ring.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/money_text.h"
#include "app/core/widgets/painted_action_buttons.h"
#include "app/core/widgets/painted_list_access.h"

namespace {

// Runs several passes because handling one event can post another, as a show followed by a layout
// and then a focus change does. It returns after five passes whether or not the loop is idle, so
// work that waits on a timer needs qWaitFor or a spy instead.
void a11ySettle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A painted list of members whose rows offer "remove" (and "reactivate" on inactive rows).
struct A11yMembersList {
    // Declared before the view, so it is destroyed after it: members go in reverse order, and the
    // view never outlives the model it shows.
    QStandardItemModel model;
    QListView view;
    std::vector<QString> pressed;
    std::vector<int> opened;

    // Leaves the list shown, focused and settled, so a test can send keys at once. The press and
    // open callbacks capture this, so the object has to stay where it was built. Passing false
    // leaves the open handler unset, which is the case where Enter falls back to the view's own
    // signal.
    explicit A11yMembersList(bool withOpen = true) {
        for (const char* name : {"Mona", "Karim", "Salma"}) {
            auto* item = new QStandardItem(QString::fromLatin1(name));
            // The spoken text differs from the shown one on purpose: "Salma" is drawn and "Salma,
            // member" is heard, so a test can tell which of the two was read.
            item->setData(QStringLiteral("%1, member").arg(QString::fromLatin1(name)), Qt::AccessibleTextRole);
            model.appendRow(item);
        }
        view.setModel(&model);
        view.resize(300, 200);
        PaintedListAccess::Options options;
        options.actions = [](const QModelIndex& index) {
            // The key carries the row it was made for, as "removeMember_2" does for row 2, while
            // the second string is the wording offered to the user.
            std::vector<PaintedRowAction> out{{QStringLiteral("removeMember_%1").arg(index.row()), QStringLiteral("Remove")}};
            // Row 2 alone has two actions, which lets the tests check both their order and that
            // actions are asked for per row.
            if (index.row() == 2) out.push_back({QStringLiteral("reactivateMember_2"), QStringLiteral("Reactivate")});
            return out;
        };
        // Records the key and the row as delivered, for instance "removeMember_2@2". The number
        // before the @ comes from the actions callback and the one after it from the index passed
        // here, so a press sent to the wrong row shows up as a mismatch.
        options.press = [this](const QModelIndex& index, const QString& key) {
            pressed.push_back(key + QStringLiteral("@") + QString::number(index.row()));
        };
        if (withOpen) options.open = [this](const QModelIndex& index) { opened.push_back(index.row()); };
        PaintedListAccess::attach(&view, std::move(options));
        view.show();
        // A widget has focus only while its window is the active one, so activation comes before
        // setFocus.
        QApplication::setActiveWindow(&view);
        // The reason matters: the first test expects arrival by Tab to make row 0 current without
        // an arrow key being pressed.
        view.setFocus(Qt::TabFocusReason);
        a11ySettle();
    }
};

// Looks first and pumps events afterwards, up to 20 times, so a menu opened synchronously is found
// at once and one opened from a posted event is still caught. Returns null when none appears, so
// callers must check it before use.
QMenu* a11yOpenMenu(QWidget* parent) {
    for (int i = 0; i < 20; ++i) {
        // The visibility test keeps a closed menu with the same name from being taken for the one
        // just requested.
        if (auto* menu = parent->findChild<QMenu*>(QStringLiteral("paintedRowActions")); menu && menu->isVisible()) return menu;
        QCoreApplication::processEvents();
    }
    return nullptr;
}

}  // namespace

TEST(PaintedListAccess, ArrowsMoveEnterOpensAndTheMenuKeysOfferTheRowsActions) {
    A11yMembersList list;
    ASSERT_TRUE(list.view.hasFocus());
    EXPECT_EQ(list.view.currentIndex().row(), 0) << "focus by Tab lands on the first row";
    // Two steps down from row 0 lead to row 2, the row that offers both actions.
    QTest::keyClick(&list.view, Qt::Key_Down);
    QTest::keyClick(&list.view, Qt::Key_Down);
    EXPECT_EQ(list.view.currentIndex().row(), 2);
    QTest::keyClick(&list.view, Qt::Key_Return);
    // Comparing the whole vector also proves that one Return opened the row once: a second call
    // would give {2, 2}.
    EXPECT_EQ(list.opened, std::vector<int>{2});

    // The ring is looked up among the viewport's children, where its geometry shares the
    // coordinates of visualRect and the two can be compared without mapping.
    auto* ring = list.view.viewport()->findChild<QWidget*>(QStringLiteral("paintedRowFocusRing"));
    ASSERT_TRUE(ring);
    a11ySettle();
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), list.view.visualRect(list.view.currentIndex())) << "the ring sits on the current row";

    // Both customary ways to ask for a context menu from the keyboard must lead to the same menu,
    // so the whole round is repeated for each.
    for (const auto& [key, mods] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_Menu, Qt::NoModifier},
                                                                                        {Qt::Key_F10, Qt::ShiftModifier}}) {
        // Cleared for each key, so the comparison at the end of the round expects a single entry
        // and not the presses of both rounds.
        list.pressed.clear();
        QTest::keyClick(&list.view, key, mods);
        QMenu* menu = a11yOpenMenu(&list.view);
        ASSERT_TRUE(menu) << "no menu for key " << key;
        QStringList names;
        // Object names carry the action keys, so this checks which actions are offered and in what
        // order, whatever words they show.
        for (QAction* a : menu->actions()) names << a->objectName();
        EXPECT_EQ(names, (QStringList{QStringLiteral("removeMember_2"), QStringLiteral("reactivateMember_2")}));
        menu->findChild<QAction*>(QStringLiteral("reactivateMember_2"))->trigger();
        // Triggering an action from code does not close its menu. It is closed here so that the
        // next key opens one afresh and does not go to a popup still on screen.
        menu->close();
        a11ySettle();
        EXPECT_EQ(list.pressed, std::vector<QString>{QStringLiteral("reactivateMember_2@2")});
    }
}

TEST(PaintedListAccess, WithoutAnOpenHandlerEnterIsTheViewsActivated) {
    // Built without an open handler, so Enter has nothing to call and the view's activated signal
    // must carry the request.
    A11yMembersList list(false);
    QSignalSpy activated(&list.view, &QAbstractItemView::activated);
    QTest::keyClick(&list.view, Qt::Key_Down);
    // The keypad key is Key_Enter with KeypadModifier, a different key code from the Key_Return
    // used in the test before, so both forms are covered.
    QTest::keyClick(&list.view, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(activated.count(), 1) << "once, not again by Qt's own Enter";
    // The first at picks the emission and the second its argument: row 1, one Down from the row
    // Tab landed on.
    EXPECT_EQ(activated.at(0).at(0).toModelIndex().row(), 1);
}

TEST(PaintedListAccess, TheAccessibilityTreeHasEachRowsNameAndActions) {
    A11yMembersList list;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list.view);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::List);
    // A lower bound, since the viewport counts as a child beside the three rows. It has to hold
    // before child(2) is asked for.
    ASSERT_GE(iface->childCount(), 3);
    QAccessibleInterface* row = iface->child(2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Salma, member")) << "the spoken text, not the shown one";
    // Child and index must agree in both directions, since a reader moves from the list to a row
    // and from the row back to its parent.
    EXPECT_EQ(iface->indexOfChild(row), 2);
    EXPECT_EQ(row->parent(), iface);
    QAccessibleActionInterface* actions = row->actionInterface();
    ASSERT_TRUE(actions);
    // A reader hears an action by its name: its words, never its key.
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction(),
                           QStringLiteral("Remove"), QStringLiteral("Reactivate")}));
    EXPECT_EQ(actions->localizedActionName(QStringLiteral("Reactivate")), QStringLiteral("Reactivate"));

    // Three routes into the same callbacks: an action by its spoken name, another by its key, and
    // the standard press action. The first two end in pressed; the last opens the row, so it shows
    // up in opened and adds nothing to pressed.
    actions->doAction(QStringLiteral("Reactivate"));
    actions->doAction(QStringLiteral("removeMember_2"));  // by its key, as code names it
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(list.pressed, (std::vector<QString>{QStringLiteral("reactivateMember_2@2"), QStringLiteral("removeMember_2@2")}));
    EXPECT_EQ(list.opened, std::vector<int>{2});

    // Rows renumbered by a removal are read afresh, never as the row that was there before.
    list.model.removeRow(0);
    // Removing row 0 moves Salma from row 2 to row 1. The child is requested again from the list
    // because the interface held above was obtained for the old numbering.
    QAccessibleInterface* again = iface->child(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(QAccessible::Name), QStringLiteral("Salma, member"));
    EXPECT_EQ(iface->childCount(), 3) << "two rows and the viewport";
}

// Checks that a list fitted with PaintedActionButtons gets its rows' actions into the
// accessibility tree with no PaintedListAccess attached by the test itself.
TEST(PaintedListAccess, PaintedActionButtonsListsGetTheSameMenuAndTree) {
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("INV-1")));
    QListView view;
    view.setModel(&model);
    view.resize(300, 120);
    std::vector<QString> pressed;
    new PaintedActionButtons(
        &view,
        [](const QModelIndex& index, const QRect& row) {
            const QString id = QString::number(index.row());
            // The first entry is an ordinary action. The second sets the two trailing flags, and
            // the checks below expect it to be left out of the action names although it is painted
            // in the same row.
            return std::vector<PaintedAction>{{QStringLiteral("sendInvoice_") + id, QStringLiteral("Send"), QRect(row.left(), row.top(), 40, 20)},
                                              {QStringLiteral("note_") + id, QStringLiteral("Failed"), QRect(row.left() + 50, row.top(), 40, 20), true, true}};
        },
        [&](const QModelIndex&, const QString& key) { pressed.push_back(key); });
    view.show();
    a11ySettle();
    // No active window or focus is needed here: the tree is queried directly, and child 0 is the
    // only row of the model.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&view)->child(0);
    ASSERT_TRUE(row && row->actionInterface());
    EXPECT_TRUE(row->actionInterface()->actionNames().contains(QStringLiteral("Send")));
    EXPECT_FALSE(row->actionInterface()->actionNames().contains(QStringLiteral("Failed"))) << "a note is read, not pressed";
    row->actionInterface()->doAction(QStringLiteral("Send"));
    // The action is asked for by its words, "Send", and the callback receives its key,
    // "sendInvoice_0", with the row number filled in.
    EXPECT_EQ(pressed, std::vector<QString>{QStringLiteral("sendInvoice_0")});
}

TEST(AccessibleNames, ControlsAreNamedByTextElseTipAndFollowTheTip) {
    installAppStyle();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // The ampersand marks the keyboard mnemonic and is not part of the word, so the name expected
    // below is "Save".
    auto* save = new QPushButton(QStringLiteral("&Save"));
    auto* icon = new QToolButton;
    // Markup in a tip belongs to its drawing. The name must keep the words and drop the tags.
    icon->setToolTip(QStringLiteral("<b>Search</b> messages"));
    auto* own = new QToolButton;
    // Has both a tip and a name set in code, to show which of the two takes precedence.
    own->setToolTip(QStringLiteral("Tip"));
    own->setAccessibleName(QStringLiteral("Own name"));
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Phone number"));
    auto* row = new QPushButton;  // drawn as a title and a line under it
    auto* rowLines = new QVBoxLayout(row);
    rowLines->addWidget(new QLabel(QStringLiteral("Scan a paper")));
    rowLines->addWidget(new QLabel(QStringLiteral("Several pages become one file")));
    // A hidden child of the same button: its text must not be joined to the two visible lines.
    auto* gone = new QLabel(QStringLiteral("hidden line"), row);
    gone->hide();
    for (QWidget* w : {static_cast<QWidget*>(save), static_cast<QWidget*>(icon), static_cast<QWidget*>(own), static_cast<QWidget*>(field),
                       static_cast<QWidget*>(row)})
        layout->addWidget(w);
    page.show();
    a11ySettle();

    EXPECT_EQ(a11y::accessibleNameOf(save), QStringLiteral("Save"));
    EXPECT_EQ(a11y::accessibleNameOf(icon), QStringLiteral("Search messages"));
    EXPECT_EQ(a11y::accessibleNameOf(own), QStringLiteral("Own name")) << "a name the code gave wins";
    EXPECT_EQ(a11y::accessibleNameOf(field), QStringLiteral("Phone number"));
    // The joining comma depends on the current language and this test does not set one, so the
    // expected text is built with tr2 and holds in either.
    EXPECT_EQ(a11y::accessibleNameOf(row), QStringLiteral("Scan a paper") + tr2(QStringLiteral("، "), QStringLiteral(", ")) +
                                                   QStringLiteral("Several pages become one file"));
    // The tip is replaced with no a11ySettle before the next check, so the new name has to be
    // there as soon as setToolTip returns.
    icon->setToolTip(QStringLiteral("Close search"));
    EXPECT_EQ(a11y::accessibleNameOf(icon), QStringLiteral("Close search"));
    EXPECT_TRUE(accessibilityFindings(&page).empty()) << describeAccessibilityFindings(accessibilityFindings(&page)).toStdString();

    // Enter presses a focused button as Space does.
    QSignalSpy clicked(icon, &QToolButton::clicked);
    icon->setFocus();
    QTest::keyClick(icon, Qt::Key_Return);
    // The click may arrive during keyClick or later from the event loop. wait sees only signals
    // emitted while it waits, so a click that came earlier is accepted through the count.
    EXPECT_TRUE(clicked.wait(1000) || clicked.count() == 1);
    // A doubled ampersand stands for a real one and a single one is dropped: "R&&D" becomes "R&D"
    // and "&now" becomes "now".
    EXPECT_EQ(a11y::withoutMnemonic(QStringLiteral("R&&D &now")), QStringLiteral("R&D now"));
}

// Plants one control for each kind of problem among controls that look suspicious but are fine,
// then expects exactly the problems back. The passing controls matter as much as the failing ones,
// since they pin down which exceptions the check allows.
TEST(AccessibilityCheck, APlantedTreeListsEachNamelessOrUnfocusableControl) {
    installAppStyle();
    QWidget root;
    root.setObjectName(QStringLiteral("plantedScreen"));
    auto* layout = new QVBoxLayout(&root);
    auto* bare = new QToolButton;  // an icon with neither text nor tip
    bare->setObjectName(QStringLiteral("bareIcon"));
    auto* unfocusable = new QPushButton(QStringLiteral("Pay"));
    unfocusable->setObjectName(QStringLiteral("payButton"));
    unfocusable->setFocusPolicy(Qt::NoFocus);
    auto* fine = new QPushButton(QStringLiteral("Cancel"));
    auto* arrow = new QPushButton(QStringLiteral("›"));  // a drawn sign, no words
    arrow->setObjectName(QStringLiteral("arrowOnly"));
    auto* hidden = new QToolButton;  // not shown: not in the scene
    hidden->hide();
    auto* blankField = new QLineEdit;
    blankField->setObjectName(QStringLiteral("amountField"));
    blankField->addAction(new QAction(blankField), QLineEdit::TrailingPosition);  // Qt's own button inside: the field answers for it
    auto* dimmed = new QPushButton(QStringLiteral("Send"));  // shown dimmed until it can act
    dimmed->setFocusPolicy(Qt::NoFocus);
    // This property excuses the missing focus: the button has the same NoFocus policy as the Pay
    // button, yet it must not be listed.
    dimmed->setProperty("inactive", true);
    // A QButtonGroup is exclusive by default, so the unpicked button being out of Tab's path is
    // normal and must not count as unfocusable.
    auto* choices = new QButtonGroup(&root);  // Tab reaches the picked one, the arrows the other
    auto* link = new QPushButton(QStringLiteral("Link"));
    auto* note = new QPushButton(QStringLiteral("Note"));
    for (QPushButton* b : {link, note}) {
        b->setCheckable(true);
        choices->addButton(b);
        layout->addWidget(b);
    }
    link->setChecked(true);
    // The controls enter the layout in this order, and the expected lines below follow it: the
    // icon, Pay, the arrow, then the field.
    for (QWidget* w : {static_cast<QWidget*>(bare), static_cast<QWidget*>(unfocusable), static_cast<QWidget*>(fine),
                       static_cast<QWidget*>(arrow), static_cast<QWidget*>(hidden), static_cast<QWidget*>(blankField), static_cast<QWidget*>(dimmed)})
        layout->addWidget(w);
    root.show();
    a11ySettle();

    const auto findings = accessibilityFindings(&root);
    QStringList lines = describeAccessibilityFindings(findings).split(QLatin1Char('\n'));
    // Each line gives the problem and then the path from the root as Class#objectName steps. That
    // is why every planted offender is given an object name.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("no name: QWidget#plantedScreen/QToolButton#bareIcon"),
                                  QStringLiteral("no focus: QWidget#plantedScreen/QPushButton#payButton"),
                                  QStringLiteral("named without words: QWidget#plantedScreen/QPushButton#arrowOnly"),
                                  QStringLiteral("no name: QWidget#plantedScreen/QLineEdit#amountField")}));
    // An assertion and not an expectation, because findings[0] is read next and must exist.
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_EQ(findings[0].widget, bare);

    // Mends each of the four problems in turn. The hidden button still has neither text nor tip,
    // and the result must be empty all the same.
    bare->setToolTip(QStringLiteral("Scan"));
    unfocusable->setFocusPolicy(Qt::StrongFocus);
    blankField->setAccessibleName(QStringLiteral("Amount"));
    arrow->setAccessibleName(QStringLiteral("Open the seal"));
    EXPECT_TRUE(accessibilityFindings(&root).empty());
}

// A name heard as it stands, untidy: a break, a direction mark, a run of spaces, a space at an
// end or an icon's character beside the words is a finding; the same words clean are not.
TEST(AccessibilityCheck, AnUncleanNameIsAFinding) {
    installAppStyle();
    // The first two names are clean, the Arabic one with its own digits and separators included,
    // so the check must not mistake ordinary non-Latin text for stray marks. Each of the others
    // carries one kind of untidiness.
    const struct {
        const char16_t* name;
        bool unclean;
    } cases[] = {
        {u"Pay now", false},       {u"ادفع ١٬٢٥٠ ج.م", false}, {u"Pay\nnow", true}, {u"Pay\u2028now", true},
        {u"\u200fPay now", true}, {u"Pay \u2066now\u2069", true}, {u"Pay  now", true}, {u" Pay now", true},
        {u"Pay now ", true},       {u"Pay\tnow", true},        {u"\ue9e0 82", true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        // Adds the name to the message of any failure in this round, which otherwise would not say
        // which case it belongs to.
        SCOPED_TRACE(name.toStdString());
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        // A plain widget has no text that could be tidied on the way, so the name given here
        // reaches the check exactly as written.
        auto* drawn = new QWidget;  // a control that draws itself, named by its own code
        drawn->setObjectName(QStringLiteral("drawnPay"));
        drawn->setFocusPolicy(Qt::StrongFocus);
        drawn->setFixedSize(120, 40);
        drawn->setAccessibleName(name);
        layout->addWidget(drawn);
        root.show();
        a11ySettle();
        const auto findings = accessibilityFindings(&root);
        // Looks for this one problem on this one widget, so a finding of another kind can neither
        // satisfy an unclean case nor spoil a clean one.
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const AccessibilityFinding& f) {
            return f.widget == drawn && f.problem == AccessibilityFinding::Problem::uncleanName;
        });
        EXPECT_EQ(found, c.unclean) << describeAccessibilityFindings(findings).toStdString();
    }
}

TEST(AccessibleNames, AmountsAndDatesReadAsWords) {
    // The checks here are all expectations, which carry on after a failure, so the call that
    // restores the locale is still reached. An ASSERT would return before it and leave the later
    // tests in another language.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    struct Case {
        QString shown;
        QString spoken;
    };
    // A middle dot becomes a comma, direction isolates vanish, a leading sign becomes a word and a
    // row of bullets reads as "hidden". The last case is the counterweight: the hyphen inside
    // "ID-12" joins two parts and must not turn into "minus".
    for (const Case& c : std::vector<Case>{{QStringLiteral("5 March · 3:07 PM"), QStringLiteral("5 March, 3:07 PM")},
                                           {QString(QChar(0x2066)) + QStringLiteral("-12.50") + QChar(0x2069), QStringLiteral("minus 12.50")},
                                           {QStringLiteral("+5.00"), QStringLiteral("plus 5.00")},
                                           {QStringLiteral("••••••"), QStringLiteral("hidden")},
                                           {QStringLiteral("ID-12"), QStringLiteral("ID-12")}})
        EXPECT_EQ(a11y::spoken(c.shown), c.spoken) << c.shown.toStdString();

    MoneyText amount(QStringLiteral("-1,234,567.50"), AppTextStyle{}, MoneyTextOptions{QStringLiteral("EGP")});
    EXPECT_EQ(amount.accessibleName(), QStringLiteral("minus 1,234,567.50 EGP"));
    MoneyTextOptions masked;
    // A hidden amount must not leak through its name: neither the figure nor the currency may be
    // heard.
    masked.visible = false;
    amount.setOptions(masked);
    EXPECT_EQ(amount.accessibleName(), QStringLiteral("Amount hidden"));
    // The locale is switched before the options are set again, and the name built then must use
    // the Arabic word for minus and the new currency.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    amount.setOptions(MoneyTextOptions{QStringLiteral("جنيه")});
    EXPECT_EQ(amount.accessibleName(), QStringLiteral("سالب 1,234,567.50 جنيه"));
    RuntimeLocalizations::use(before);
}

TEST(ModalOverlayFocus, ASheetTakesTheKeyboardKeepsItAndGivesItBack) {
    QWidget window;
    auto* opener = new QPushButton(QStringLiteral("Open"), &window);
    window.resize(400, 500);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus is placed before the sheet exists, so there is something definite for the sheet to
    // give it back to.
    opener->setFocus();
    a11ySettle();
    ASSERT_TRUE(opener->hasFocus());

    auto* overlay = new ModalOverlay(&window, ModalOverlay::Placement::bottom, QColor(0, 0, 0, 120));
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* first = new QPushButton(QStringLiteral("Confirm"));
    auto* second = new QPushButton(QStringLiteral("Back"));
    layout->addWidget(first);
    layout->addWidget(second);
    // The panel is filled and handed over before open, so its first button is already there when
    // the sheet looks for a control to focus.
    overlay->setPanel(panel);
    overlay->open();
    a11ySettle();
    EXPECT_TRUE(first->hasFocus()) << "the sheet's first control takes the keyboard";
    // From the first button, three Tabs must give second, first, second. With two controls that
    // covers a step forward, the wrap at the end and a step after the wrap.
    for (QWidget* expected : {static_cast<QWidget*>(second), static_cast<QWidget*>(first), static_cast<QWidget*>(second)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << "Tab goes round inside the sheet";
    }
    // Back Tab is sent as Key_Backtab with Shift held, as Qt reports it. It leads from the second
    // button back to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // Keys go to whichever widget has focus, as they would from a real keyboard, so Escape starts
    // at a button inside the panel and must still close the sheet.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    a11ySettle();
    EXPECT_TRUE(opener->hasFocus()) << "closed, the keyboard is back where it was";
}

// Beside a list pane, a sheet whose opener has gone meanwhile (a main button whose step is
// done) gives the keyboard to its own pane's first control, never on the way to the list's.
TEST(ModalOverlayFocus, WhatHadTheKeyboardGoneItGoesToTheSheetsPaneNotTheOneBeside) {
    installAppStyle();
    std::vector<QWidget*> focused;  // outlives the window, whose end still moves the keyboard
    QWidget window;
    window.setLayoutDirection(Qt::LeftToRight);
    window.resize(800, 500);
    auto* row = new QHBoxLayout(&window);
    auto* list = new QWidget;
    auto* page = new QWidget;
    for (QWidget* pane : {list, page}) {
        // Marks both halves as content panes. The expected result depends on it: focus must stay
        // in the pane the sheet belongs to.
        pane->setProperty(kContentPaneProperty, true);
        row->addWidget(pane);
    }
    auto* listButton = new QPushButton(QStringLiteral("Vault"), list);
    auto* pageCol = new QVBoxLayout(page);
    auto* back = new QPushButton(QStringLiteral("Back"));
    auto* pay = new QPushButton(QStringLiteral("Pay"));
    pageCol->addWidget(back);
    pageCol->addWidget(pay);
    window.show();
    QApplication::setActiveWindow(&window);
    // Pay has the keyboard when the sheet opens, which makes it the control to return to. The tab
    // order set below puts the list's button right after it, so simply following Qt's chain from
    // Pay would land in the wrong pane.
    pay->setFocus();
    a11ySettle();
    // Qt's own chain goes from the page's last control to the list.
    QWidget::setTabOrder(pay, listButton);

    auto* overlay = new ModalOverlay(pay, ModalOverlay::Placement::bottom, QColor(0, 0, 0, 120));
    auto* panel = new QWidget;
    (new QVBoxLayout(panel))->addWidget(new QPushButton(QStringLiteral("Authorize")));
    overlay->setPanel(panel);
    overlay->open();
    a11ySettle();
    // Hidden while the sheet is still open, so at closing time the remembered control can no
    // longer take focus and a replacement has to be found.
    pay->hide();  // paid: the page has no main button now
    // Connected just before close, so the record covers only the moves that closing causes. The
    // window is the context object, which ends the connection with it. The new widget may be null
    // when focus is lost, and the pointers are only compared, never followed.
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&](QWidget*, QWidget* now) { focused.push_back(now); });
    overlay->close(QVariant(true));
    a11ySettle();
    EXPECT_EQ(QApplication::focusWidget(), back);
    // The final focus alone would not reveal a brief stop on the list's button, which a reader
    // would speak aloud. The whole record is searched for that reason.
    EXPECT_TRUE(std::find(focused.begin(), focused.end(), listButton) == focused.end()) << "the list's button was announced on the way";
}

TEST(AccessibleNames, EnterPressesAFocusedButtonOnAThemedPage) {
    // Both the application palette and the page get the dark theme, so the key is tried on a
    // button under the theme's styling and not under the plain application style.
    applyApplicationPalette(AppThemeMode::dark);
    QWidget page;
    applyAppTheme(&page, AppThemeMode::dark);
    auto* layout = new QVBoxLayout(&page);
    int runs = 0;
    auto* cta = new GoldCtaButton(QStringLiteral("Continue"), [&] { ++runs; });
    layout->addWidget(cta);
    page.show();
    QApplication::setActiveWindow(&page);
    cta->setFocus(Qt::TabFocusReason);
    a11ySettle();
    QTest::keyClick(cta, Qt::Key_Return);
    // Pumps events for up to a second until the callback has run, since the press may be delivered
    // after keyClick returns. The style's class name is printed on failure because key handling
    // can differ with the style in use.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 1000)) << qApp->style()->metaObject()->className();
}

namespace {
// The interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface* a11yOf(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

// The widgets a reader reaches from `root` walking the tree's children.
void a11yReached(QAccessibleInterface* node, QList<QObject*>& out) {
    // Adds each object before those below it, so positions in out follow reading order and can be
    // compared. Nothing is cleared here: a caller reusing a list empties it first.
    if (!node) return;
    // Some nodes, such as the rows of an item view, have no QObject behind them. They are skipped
    // in the list, but their children are still walked.
    if (node->object()) out << node->object();
    for (int i = 0; i < node->childCount(); ++i) a11yReached(node->child(i), out);
}
}  // namespace

TEST(AccessibleTree, TextsReadAsLabelsOrHeadingsAndCardsAsButtons) {
    installAppStyle();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // Title and amount share a size and are both heavy, so size and weight alone cannot decide the
    // role: the words must become a heading and the figure must stay plain text.
    auto* title = new AppText(QStringLiteral("Wallet"), AppTextStyle{}.withSize(22).withWeight(700));
    auto* body = new AppText(QStringLiteral("Available · 1,250.00 EGP"));
    auto* amount = new AppText(QStringLiteral("1,250.00"), AppTextStyle{}.withSize(22).withWeight(800));  // large, yet no title
    int taps = 0;
    auto* inside = new QWidget;
    auto* insideLines = new QVBoxLayout(inside);
    insideLines->addWidget(new AppText(QStringLiteral("The land plot")));
    insideLines->addWidget(new QLabel(QStringLiteral("Lines: 3")));
    // The tap handler is what makes the card act as a button, and the checks below expect the
    // button role, the press action and a place in the tab order.
    AppCardOptions tappable;
    tappable.onTap = [&] { ++taps; };
    auto* card = new AppCard(inside, tappable);
    // A note in a framed panel with an icon drawn beside it: the icon is a picture, not a text.
    auto* note = new QFrame;
    auto* noteRow = new QHBoxLayout(note);
    auto* noteIcon = new QLabel;
    symbols::setGlyph(noteIcon, u"info", 18);
    // The same icon placed straight on the page, so that both surroundings are tested: inside a
    // frame and outside one.
    auto* plainIcon = new QLabel;
    symbols::setGlyph(plainIcon, u"info", 18);
    noteRow->addWidget(noteIcon);
    noteRow->addWidget(new QLabel(QStringLiteral("Always free")));
    // A bar of tabs that paints itself and says which kind of control it is.
    auto* tabs = new QWidget;
    // The role is stored as an int in a dynamic property, since a plain QWidget has no role of its
    // own to say what it draws.
    tabs->setProperty("accessibleRole", int(QAccessible::PageTab));
    tabs->setAccessibleName(QStringLiteral("Chats, selected"));
    tabs->setFocusPolicy(Qt::TabFocus);
    tabs->setMinimumHeight(40);
    layout->addWidget(title);
    layout->addWidget(body);
    layout->addWidget(amount);
    layout->addWidget(card);
    layout->addWidget(tabs);
    layout->addWidget(note);
    layout->addWidget(plainIcon);
    page.show();
    a11ySettle();

    QList<QObject*> reached;
    a11yReached(a11yOf(&page), reached);
    EXPECT_TRUE(reached.contains(note));
    EXPECT_FALSE(reached.contains(noteIcon)) << "an icon in a frame is no text to hear";
    EXPECT_FALSE(reached.contains(plainIcon)) << "nor one on the page";

    EXPECT_EQ(a11yOf(tabs)->role(), QAccessible::PageTab) << "not a nameless filler";
    EXPECT_EQ(a11yOf(title)->role(), QAccessible::Heading);
    EXPECT_EQ(a11yOf(amount)->role(), QAccessible::StaticText);
    EXPECT_EQ(a11yOf(title)->text(QAccessible::Name), QStringLiteral("Wallet"));
    EXPECT_EQ(a11yOf(body)->role(), QAccessible::StaticText);
    EXPECT_EQ(a11yOf(body)->text(QAccessible::Name), QStringLiteral("Available") + tr2(QStringLiteral("، "), QStringLiteral(", ")) +
                                                          QStringLiteral("1,250.00 EGP"));
    // The name is read straight after setText, without settling, so it has to come from the
    // current text and not from a copy refreshed later.
    body->setText(QStringLiteral("Nothing to send"));
    EXPECT_EQ(a11yOf(body)->text(QAccessible::Name), QStringLiteral("Nothing to send")) << "a new text is read at once";

    QAccessibleInterface* c = a11yOf(card);
    EXPECT_EQ(c->role(), QAccessible::Button);
    EXPECT_EQ(c->text(QAccessible::Name), QStringLiteral("The land plot") + tr2(QStringLiteral("، "), QStringLiteral(", ")) +
                                              QStringLiteral("Lines: 3"));
    ASSERT_TRUE(c->actionInterface());
    // Presses through the accessibility interface, as a reader would, and must run the same
    // handler as a click.
    c->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1);
    // A bit test and not an equality, because policies such as StrongFocus include TabFocus along
    // with others.
    EXPECT_TRUE(card->focusPolicy() & Qt::TabFocus);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    EXPECT_EQ(taps, 2) << "the keyboard presses a card as a click does";
    EXPECT_TRUE(accessibilityFindings(&page).empty()) << describeAccessibilityFindings(accessibilityFindings(&page)).toStdString();
}

TEST(AccessibleNames, FieldsTakeTheCaptionAboveAndIconButtonsTheirIconsWords) {
    installAppStyle();
    const QString before = RuntimeLocalizations::localeCode();
    // The expected names are English words, among them the one found for the bell's icon, so the
    // language is fixed for the test.
    RuntimeLocalizations::use(QStringLiteral("en"));
    QWidget page;
    auto* col = new QVBoxLayout(&page);
    // A caption over a row holding the amount and its currency: the caption names it.
    col->addWidget(new AppText(QStringLiteral("Amount")));
    // Inside the row the nearest text is "EGP". The name has to be found one level up, in the
    // column, where the caption stands above the whole row.
    auto* amountRow = new QWidget;
    auto* amountLine = new QHBoxLayout(amountRow);
    amountLine->addWidget(new AppText(QStringLiteral("EGP")));
    auto* amount = new QLineEdit;
    amount->setPlaceholderText(QStringLiteral("0.00"));
    amountLine->addWidget(amount);
    col->addWidget(amountRow);
    // A field right under another control has no caption of its own: its placeholder stays.
    auto* search = new QLineEdit;
    // What stands directly above this field is the amount row, which holds a control, so the
    // caption "Amount" must not be carried down to it.
    search->setPlaceholderText(QStringLiteral("Search by name"));
    col->addWidget(search);
    auto* phoneCaption = new QLabel(QStringLiteral("Phone number"));
    col->addWidget(phoneCaption);
    auto* phone = new QLineEdit;
    phone->setPlaceholderText(QStringLiteral("1XXXXXXXXX"));
    col->addWidget(phone);
    // Has only an icon, so its name must come from the icon's meaning. The button after it has an
    // icon and a tip as well, and there the tip must win.
    auto* bell = new QToolButton;
    symbols::setGlyph(bell, u"notifications", 22);
    auto* eye = new QToolButton;
    symbols::setGlyph(eye, u"visibility", 22);
    eye->setToolTip(QStringLiteral("Show the balance"));
    col->addWidget(bell);
    col->addWidget(eye);
    page.show();
    a11ySettle();

    EXPECT_EQ(a11y::accessibleNameOf(amount), QStringLiteral("Amount")) << "not its currency or its pattern";
    EXPECT_EQ(a11y::accessibleNameOf(search), QStringLiteral("Search by name"));
    EXPECT_EQ(a11y::accessibleNameOf(phone), QStringLiteral("Phone number"));
    EXPECT_EQ(a11y::accessibleNameOf(bell), QStringLiteral("Notifications")) << "never the icon's code point";
    EXPECT_EQ(a11y::accessibleNameOf(eye), QStringLiteral("Show the balance"));
    EXPECT_TRUE(accessibilityFindings(&page).empty()) << describeAccessibilityFindings(accessibilityFindings(&page)).toStdString();

    // A caption that changes renames its field when the language changes.
    phoneCaption->setText(QStringLiteral("Mobile number"));
    // The event goes to the field and not to the caption, so the field must look its caption up
    // again. sendEvent works synchronously and takes no ownership, which is why the event can live
    // on the stack.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(phone, &change);
    a11ySettle();
    EXPECT_EQ(a11y::accessibleNameOf(phone), QStringLiteral("Mobile number"));
    RuntimeLocalizations::use(before);
}

TEST(AccessibleTree, APageUnderAnOpenSheetLeavesTheTreeUntilItCloses) {
    installAppStyle();
    QWidget window;
    window.resize(400, 500);
    auto* page = new QWidget(&window);
    page->setGeometry(window.rect());
    auto* send = new QPushButton(QStringLiteral("Send"), page);
    window.show();
    a11ySettle();
    // A reading before the sheet opens proves that the button can be reached at all. Without it,
    // its absence later would prove nothing.
    QList<QObject*> reached;
    a11yReached(a11yOf(&window), reached);
    EXPECT_TRUE(reached.contains(send));

    auto* overlay = new ModalOverlay(&window, ModalOverlay::Placement::bottom, QColor(0, 0, 0, 120));
    auto* panel = new QWidget;
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), panel);
    overlay->setPanel(panel);
    overlay->open();
    a11ySettle();
    // a11yReached appends, so entries left from the first walk would make the page seem still
    // present.
    reached.clear();
    a11yReached(a11yOf(&window), reached);
    EXPECT_FALSE(reached.contains(page)) << "the page under the sheet is not read";
    EXPECT_TRUE(reached.contains(confirm));
    EXPECT_TRUE(accessibilityFindings(&window).empty()) << describeAccessibilityFindings(accessibilityFindings(&window)).toStdString();

    // Closing must bring the page back into the tree, since a page that stayed out would be silent
    // for the rest of its life.
    overlay->dismiss();
    a11ySettle();
    reached.clear();
    a11yReached(a11yOf(&window), reached);
    EXPECT_TRUE(reached.contains(send));
}

TEST(TabOrder, TabWalksAPageBuiltBottomFirstInReadingOrderBothWays) {
    installAppStyle();
    // Both directions must give the same sequence of controls, because the layout mirrors the top
    // row: Back is on the right in the first round and on the left in the second.
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QWidget page;
        page.setLayoutDirection(direction);
        auto* col = new QVBoxLayout(&page);
        // Made first, shown last: the page's bottom action.
        auto* pay = new QPushButton(QStringLiteral("Pay"));
        auto* top = new QHBoxLayout;
        auto* start = new QPushButton(QStringLiteral("Back"));
        auto* end = new QPushButton(QStringLiteral("Refresh"));
        top->addWidget(start);
        top->addStretch(1);
        top->addWidget(end);
        auto* note = new QLineEdit;
        note->setAccessibleName(QStringLiteral("Note"));
        col->addLayout(top);
        col->addWidget(note);
        col->addWidget(pay);
        page.resize(360, 300);
        page.show();
        QApplication::setActiveWindow(&page);
        start->setFocus(Qt::TabFocusReason);
        a11ySettle();
        // From Back, Tab must go across the row to Refresh, then down to the note and last to Pay,
        // whatever order the widgets were created in.
        for (QWidget* expected : {static_cast<QWidget*>(end), static_cast<QWidget*>(note), static_cast<QWidget*>(pay)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), expected) << (direction == Qt::RightToLeft ? "rtl" : "ltr");
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), note);
        EXPECT_TRUE(accessibilityFindings(&page).empty()) << describeAccessibilityFindings(accessibilityFindings(&page)).toStdString();

        // A page that keeps the order it built is judged by it.
        page.setProperty("keepsTabOrder", true);
        // The chain becomes Back, Refresh, Pay, Note. Since the page now asks to keep its own
        // order, nothing rearranges it and the check has to report it.
        QWidget::setTabOrder(end, pay);  // the bottom action before the note above it
        const auto findings = accessibilityFindings(&page);
        ASSERT_EQ(findings.size(), 1u) << describeAccessibilityFindings(findings).toStdString();
        EXPECT_EQ(findings.front().problem, AccessibilityFinding::Problem::readingOrder);
        // The note is the one blamed: it is reached after Pay although it stands above it.
        EXPECT_EQ(findings.front().widget, note);
    }
}

// Two cards side by side in a list that takes Tab itself, each with a note at its foot: the list
// is read first, then each card and its note before the next card; a page moved wholly out of
// its holder (a feed's neighbour) is neither read nor reached.
TEST(TabOrder, CardsAndTheirNotesInAHolderReadInTurnAndAPageOutOfSightIsPassed) {
    installAppStyle();
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        const bool rtl = direction == Qt::RightToLeft;
        QWidget page;
        page.setLayoutDirection(direction);
        page.resize(400, 500);
        auto* holder = new QListView(&page);
        // Without a frame the viewport can fill the whole 380 by 300 of the holder, so positions
        // worked out for a width of 380 are right inside it.
        holder->setFrameShape(QFrame::NoFrame);
        holder->setAccessibleName(QStringLiteral("Deals"));
        holder->setGeometry(10, 10, 380, 300);
        QWidget* cells = holder->viewport();
        // Mirrors a position across the 380 wide viewport, because these children have no layout
        // to do so. Right to left, the first card goes from x 0 to 380 - 0 - 180 = 200 and the
        // second from 190 to 10. Left to right, x is used as given.
        const auto at = [rtl](int x, int w) { return rtl ? 380 - x - w : x; };
        auto* first = new QPushButton(QStringLiteral("Card one"), cells);
        first->setGeometry(at(0, 180), 0, 180, 290);
        auto* second = new QPushButton(QStringLiteral("Card two"), cells);
        second->setGeometry(at(190, 180), 0, 180, 290);
        // The note is a sibling of its card and merely lies over its foot: 8 to 172 across within
        // 0 to 180, and 260 to 282 down within 290. Sorting by the top edge alone would read both
        // cards before either note, so the overlap has to count.
        auto* firstNote = new QPushButton(QStringLiteral("27 views"), cells);
        firstNote->setGeometry(at(8, 164), 260, 164, 22);
        auto* secondNote = new QPushButton(QStringLiteral("11 views"), cells);
        secondNote->setGeometry(at(198, 164), 260, 164, 22);
        auto* gone = new QWidget(&page);
        // From y -600 and 500 high it ends 100 above the page's top edge. It is still a visible
        // child in Qt's sense, so hiding flags alone would not rule it out.
        gone->setGeometry(0, -600, 400, 500);
        auto* goneButton = new QPushButton(QStringLiteral("Like"), gone);
        goneButton->setGeometry(10, 10, 80, 30);
        page.show();
        QApplication::setActiveWindow(&page);
        holder->setFocus(Qt::TabFocusReason);
        a11ySettle();
        // Four Tabs pass through the cards and notes, and the fifth must wrap round to the holder.
        // A stop on the button out of sight would break the sequence.
        for (QWidget* expected : {static_cast<QWidget*>(first), static_cast<QWidget*>(firstNote), static_cast<QWidget*>(second),
                                  static_cast<QWidget*>(secondNote), static_cast<QWidget*>(holder)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << (rtl ? "rtl " : "ltr ") << a11y::accessibleNameOf(expected).toStdString() << " but on "
                << a11y::accessibleNameOf(QApplication::focusWidget()).toStdString();
        }
        QList<QObject*> reached;
        a11yReached(a11yOf(&page), reached);
        EXPECT_FALSE(reached.contains(goneButton));
        EXPECT_TRUE(accessibilityFindings(&page).empty()) << describeAccessibilityFindings(accessibilityFindings(&page)).toStdString();
    }
}

TEST(FocusRing, ShownOnTheFocusedControlWhileTheKeyboardIsInUse) {
    installAppStyle();
    QWidget page;
    auto* col = new QVBoxLayout(&page);
    AppCardOptions tappable;
    tappable.onTap = [] {};
    auto* card = new AppCard(new AppText(QStringLiteral("Deals")), tappable);
    auto* other = new QPushButton(QStringLiteral("Wallet"));
    auto* field = new QLineEdit;
    // Named in code because the field has neither caption nor placeholder.
    field->setAccessibleName(QStringLiteral("Name"));
    col->addWidget(card);
    col->addWidget(other);
    col->addWidget(field);
    page.show();
    QApplication::setActiveWindow(&page);
    a11ySettle();
    // A real click, and not setFocus, because the ring depends on whether the mouse or the
    // keyboard was used last.
    QTest::mouseClick(other, Qt::LeftButton);
    a11ySettle();
    ASSERT_TRUE(other->hasFocus());
    EXPECT_FALSE(focus_ring::shownOn(other)) << "a click shows no ring";
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_FALSE(focus_ring::shownOn(field)) << "a field marks its focus with its own frame";
    // The layout order is card, Wallet, field, so Tab from the last of them wraps round to the
    // card.
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(card->hasFocus()) << "Tab goes round to the card";
    EXPECT_TRUE(focus_ring::shownOn(card));
    // The ring was showing a moment ago. A click must switch back to mouse use at once, with no
    // event pass in between.
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(focus_ring::shownOn(other));
    // The ring is drawn over what the card painted.
    QTest::keyClick(other, Qt::Key_Tab);
    QTest::keyClick(field, Qt::Key_Tab);
    a11ySettle();
    ASSERT_TRUE(focus_ring::shownOn(card));
    // grab renders the card together with its children, so a ring hidden beneath the card's own
    // painting would not be found in the image.
    const QImage shot = card->grab().toImage();
    // Samples the middle of the top edge, one pixel down, where the ring runs straight and away
    // from the corners.
    EXPECT_EQ(shot.pixelColor(card->width() / 2, 1).rgb(), focus_ring::color(card).rgb());
}

// What Qt would read as shown (a card button's several lines, a prefix wrapped in direction
// isolates, a name set with marks, a painted row's text) is heard as one clean line, and
// follows a text set later; a clean text stays Qt's own, so its changes are announced by Qt.
TEST(AccessibleNames, ShownTextsAreHeardAsOneCleanLine) {
    installAppStyle();
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The invisible characters that open and close a left-to-right isolate. They keep signs and
    // digits in order on screen and must never reach the spoken name.
    const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
    QWidget page;
    auto* col = new QVBoxLayout(&page);
    // Holds a run of spaces, two line breaks and a middle dot. The spaces shrink to one and the
    // other three become commas: "Phone case 250 EGP, DL-1001, Active, Buyer".
    auto* card = new QPushButton(QStringLiteral("Phone case    250 EGP\nDL-1001\nActive · Buyer"));
    auto* prefix = new QLabel(lri + QStringLiteral("+20") + pdi);
    // Here the break follows a full stop, so it must become a plain space and not a comma, and the
    // indent after it goes too.
    auto* sentence = new QLabel(QStringLiteral("Code sent.\n  Check your phone"));
    auto* named = new QToolButton;
    named->setAccessibleName(lri + QStringLiteral("1,250 EGP") + pdi);
    auto* plain = new QPushButton(QStringLiteral("Pay"));
    // The plus is only a sign before a word and is dropped, whereas in "+20" it belongs to the
    // number and is heard as "plus".
    auto* add = new QPushButton(QStringLiteral("+ Add"));
    auto* score = new QLabel(QString(QChar(0xE9E0)) + QStringLiteral(" 82"));  // a star drawn beside the figure
    // A balance card: its amount is painted, and heard with the card and as a text of its own;
    // its chevron is not heard.
    auto* balance = new QWidget;
    // Built from a painted amount, a text and a chevron, so the card's name must be gathered from
    // different kinds of children while the chevron is left out.
    auto* lines = new QVBoxLayout(balance);
    auto* amount = new MoneyText(QStringLiteral("25,205.00"), AppTextStyle{}, MoneyTextOptions{QStringLiteral("EGP")});
    lines->addWidget(amount);
    lines->addWidget(new AppText(QStringLiteral("Available to use 21,340.00")));
    lines->addWidget(new AppText(QStringLiteral("›")));  // a drawn sign, nothing to say
    AppCardOptions tappable;
    tappable.onTap = [] {};
    auto* balanceCard = new AppCard(balance, tappable);
    QStandardItemModel rows;
    rows.appendRow(new QStandardItem(QStringLiteral("Sent to Amal\n") + lri + QStringLiteral("-150.00 EGP") + pdi));
    auto* list = new QListView;
    list->setModel(&rows);
    PaintedListAccess* access = PaintedListAccess::attach(list);
    // Naming the element type converts each pointer to QWidget*, where a bare braced list of mixed
    // types would not compile without casts.
    for (QWidget* w : std::initializer_list<QWidget*>{card, prefix, sentence, named, plain, add, score, balanceCard, list}) col->addWidget(w);
    page.show();
    a11ySettle();

    struct Case {
        QWidget* widget;
        QString heard;
    };
    for (const Case& c : std::vector<Case>{{card, QStringLiteral("Phone case 250 EGP, DL-1001, Active, Buyer")},
                                           {prefix, QStringLiteral("plus 20")},
                                           {sentence, QStringLiteral("Code sent. Check your phone")},
                                           {named, QStringLiteral("1,250 EGP")},
                                           {plain, QStringLiteral("Pay")},
                                           {add, QStringLiteral("Add")},
                                           {score, QStringLiteral("82")},
                                           {balanceCard, QStringLiteral("25,205.00 EGP, Available to use 21,340.00")}})
        EXPECT_EQ(a11y::accessibleNameOf(c.widget), c.heard) << c.widget->metaObject()->className();
    EXPECT_EQ(access->nameOf(rows.index(0, 0)), QStringLiteral("Sent to Amal, minus 150.00 EGP"));
    // Compares the stored property with the heard name: "Pay" is heard although nothing was
    // stored, because a stored name would hide later changes of the text from Qt.
    EXPECT_TRUE(plain->accessibleName().isEmpty()) << "a clean text is left to Qt";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(amount)->role(), QAccessible::StaticText);

    // Goes from an untidy text to a clean one, so the tidied name stored earlier must be removed.
    // If it stayed, the card would go on being heard as the phone case.
    card->setText(QStringLiteral("Done"));
    prefix->setText(lri + QStringLiteral("+966") + pdi);
    a11ySettle();
    EXPECT_EQ(a11y::accessibleNameOf(card), QStringLiteral("Done"));
    EXPECT_TRUE(card->accessibleName().isEmpty()) << "clean again, the text is Qt's to read";
    EXPECT_EQ(a11y::accessibleNameOf(prefix), QStringLiteral("plus 966"));
    RuntimeLocalizations::use(before);
}

// A page gives the keyboard to the control it marks for it (the field it asks for) before the
// way back above it, and to its first control once that is hidden. A viewer marked so, holding
// controls of its own, passes Tab to the first of them and back Tab to the stop before.
TEST(TabOrder, APagesMarkedControlTakesTheKeyboardFirstAndAHolderPassesTabOn) {
    installAppStyle();
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    auto* col = new QVBoxLayout(&page);
    auto* back = new QPushButton(QStringLiteral("Back"));
    auto* code = new QLineEdit;
    code->setAccessibleName(QStringLiteral("Verification code"));
    // This mark puts the field ahead of Back, which comes first in the layout.
    code->setProperty("takesKeyboardFirst", true);
    auto* viewer = new QWidget;
    viewer->setFocusPolicy(Qt::StrongFocus);
    viewer->setMinimumHeight(120);
    auto* like = new QPushButton(QStringLiteral("Like"), viewer);
    like->move(10, 40);
    col->addWidget(back);
    col->addWidget(code);
    col->addWidget(viewer);
    page.resize(360, 400);
    page.show();
    QApplication::setActiveWindow(&page);
    a11ySettle();

    ASSERT_TRUE(a11y::focusFirstControl(&page));
    EXPECT_TRUE(code->hasFocus());
    // A marked control that is hidden cannot take focus, so the search has to fall back to the
    // ordinary first control and still report success.
    code->hide();
    ASSERT_TRUE(a11y::focusFirstControl(&page));
    EXPECT_TRUE(back->hasFocus()) << "the marked field hidden, the first control";

    code->show();
    // Setting an invalid QVariant removes a dynamic property, so the mark passes to the viewer and
    // the page has one marked control at a time.
    code->setProperty("takesKeyboardFirst", QVariant());
    viewer->setProperty("takesKeyboardFirst", true);
    a11ySettle();
    ASSERT_TRUE(a11y::focusFirstControl(&page));
    ASSERT_TRUE(viewer->hasFocus());
    QTest::keyClick(viewer, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), like);
    // Focus returns to the viewer before going back. Back Tab must then leave for the field above
    // it and not enter the viewer's own button, which comes after it.
    viewer->setFocus();
    QTest::keyClick(viewer, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), code);
}

// A page kept scrolled down (the home, back from a page opened from it) gives the keyboard to
// its first control in sight: the page scrolls back to it.
TEST(TabOrder, TheFirstControlTakesTheKeyboardInSight) {
    installAppStyle();
    QWidget page;
    auto* col = new QVBoxLayout(&page);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    auto* inner = new QWidget;
    auto* lines = new QVBoxLayout(inner);
    auto* first = new QPushButton(QStringLiteral("Profile"));
    lines->addWidget(first);
    auto* tall = new QWidget;
    // Far taller than the 400 high page, so scrolling to the end is certain to carry the first
    // button out of sight.
    tall->setMinimumHeight(1500);
    lines->addWidget(tall);
    lines->addWidget(new QPushButton(QStringLiteral("See all")));
    area->setWidget(inner);
    col->addWidget(area);
    page.resize(360, 400);
    page.show();
    QApplication::setActiveWindow(&page);
    a11ySettle();
    // Scrolled only after the page is shown and settled, because the scroll bar has no real
    // maximum until the contents are laid out.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ASSERT_TRUE(a11y::focusFirstControl(&page));
    ASSERT_TRUE(first->hasFocus());
    // Maps the button into viewport coordinates. Had the page stayed scrolled down, y would be far
    // below zero and the rectangle would lie outside the viewport.
    const QRect seen(first->mapTo(area->viewport(), QPoint(0, 0)), first->size());
    EXPECT_TRUE(area->viewport()->rect().contains(seen)) << seen.y();
}

// A menu opened under its button hangs along the reading direction from the button's reading
// start, and stays inside the window where it fits.
TEST(MenuPlacement, AMenuOpensUnderItsButtonMirroredRightToLeft) {
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QWidget window;
        window.setLayoutDirection(direction);
        window.setGeometry(100, 100, 600, 400);
        auto* middle = new QPushButton(QStringLiteral("More"), &window);
        middle->setGeometry(250, 20, 100, 30);
        auto* edge = new QPushButton(QStringLiteral("Menu"), &window);
        // Sits flush with the window's reading end: x 0 right to left, or 560 + 40 = 600, the full
        // width, left to right. A menu wider than 40 hung from the button's reading start would
        // stick out, so it has to be moved inwards.
        edge->setGeometry(direction == Qt::RightToLeft ? 0 : 560, 60, 40, 30);
        window.show();
        a11ySettle();
        const QString where = direction == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
        for (QPushButton* button : {middle, edge}) {
            auto* menu = new QMenu(&window);
            menu->addAction(QStringLiteral("Share the whole folder"));
            menu->addAction(QStringLiteral("Rename folder"));
            popupUnder(menu, button, button->rect());
            a11ySettle();
            // Menus are separate windows with geometry in screen coordinates, so the button and
            // the window are mapped to the screen before they are compared.
            const QRect at = menu->geometry();
            const QRect own(button->mapToGlobal(QPoint(0, 0)), button->size());
            const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
            // QRect::bottom is top + height - 1. The middle button at y 20 and 30 high has its
            // bottom at 49 in the window, so the menu starts at 50, touching the button without
            // covering it.
            EXPECT_EQ(at.top(), own.bottom() + 1) << where.toStdString();
            // Only the middle button has room for exact alignment. For the one at the edge,
            // staying inside the window takes precedence, and the two checks below cover that.
            if (button == middle) {
                if (direction == Qt::RightToLeft) {
                    EXPECT_EQ(at.right(), own.right()) << "hangs from its right edge";
                } else {
                    EXPECT_EQ(at.left(), own.left()) << "hangs from its left edge";
                }
            }
            EXPECT_GE(at.left(), frame.left()) << where.toStdString();
            EXPECT_LE(at.right(), frame.right()) << where.toStdString();
            // Deleted before the next round, so an open popup does not linger over the window
            // while the other button's menu is measured.
            delete menu;
        }
    }
}

// One choice of several reads as a radio button (or a page tab where the row says so), a lone
// toggle as a check box; Space takes a choice and the keyboard stays on it.
TEST(AccessibleChoices, ExclusiveChoicesAreRadioButtonsOrPageTabs) {
    installAppStyle();
    QWidget page;
    auto* col = new QVBoxLayout(&page);
    // Builds a row of checkable buttons and adds it to the page, setting no exclusivity. Each
    // caller adds its own hint afterwards, so the rows differ in nothing but the way they say that
    // one is chosen.
    const auto chipRow = [&](QWidget* row, int count) {
        auto* l = new QHBoxLayout(row);
        QList<QPushButton*> chips;
        for (int i = 0; i < count; ++i) {
            auto* b = new QPushButton(QStringLiteral("Chip %1").arg(i), row);
            b->setCheckable(true);
            l->addWidget(b);
            chips << b;
        }
        col->addWidget(row);
        return chips;
    };
    auto* grouped = new QWidget;
    const QList<QPushButton*> rails = chipRow(grouped, 3);
    auto* group = new QButtonGroup(grouped);
    for (QPushButton* b : rails) group->addButton(b);
    rails[0]->setChecked(true);
    auto* bare = new QWidget;  // chips a page checks itself, one at a time
    const QList<QPushButton*> filters = chipRow(bare, 2);
    // No group and no property here: one checked chip among several is all there is to suggest a
    // single choice.
    filters[1]->setChecked(true);
    auto* pages = new QWidget;
    pages->setProperty("choicesArePages", true);
    const QList<QPushButton*> tabs = chipRow(pages, 2);
    // Auto-exclusive buttons with the same parent exclude one another without a QButtonGroup. The
    // property on the row is what turns the expected role from radio button to page tab.
    for (QPushButton* b : tabs) b->setAutoExclusive(true);
    tabs[0]->setChecked(true);
    auto* marked = new QWidget;
    // With none checked yet, the state of the chips gives no clue, so the row has to declare
    // itself.
    marked->setProperty("oneChoice", true);
    const QList<QPushButton*> unchosen = chipRow(marked, 2);  // none chosen yet
    auto* alone = new QWidget;
    const QList<QPushButton*> toggle = chipRow(alone, 1);
    page.show();
    a11ySettle();

    struct Case {
        QPushButton* button;
        QAccessible::Role role;
        bool checked;
    };
    for (const Case& c : {Case{rails[0], QAccessible::RadioButton, true}, Case{rails[1], QAccessible::RadioButton, false},
                          Case{filters[0], QAccessible::RadioButton, false}, Case{tabs[1], QAccessible::PageTab, false},
                          Case{unchosen[0], QAccessible::RadioButton, false}, Case{toggle[0], QAccessible::CheckBox, false}}) {
        SCOPED_TRACE(c.button->text().toStdString());
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->role(), c.role);
        EXPECT_EQ(heard->text(QAccessible::Name), c.button->text());
        EXPECT_TRUE(heard->state().checkable);
        // The state is a bit field of an unsigned integer type, so it is cast before being
        // compared with a bool.
        EXPECT_EQ(bool(heard->state().checked), c.checked);
    }
    // Space takes the choice; again, it stays taken and the keyboard stays.
    rails[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rails[1], Qt::Key_Space);
    // The second Space falls on a choice already taken. In an exclusive group that must not clear
    // it, or the row would be left with nothing chosen.
    QTest::keyClick(rails[1], Qt::Key_Space);
    EXPECT_TRUE(rails[1]->isChecked());
    EXPECT_FALSE(rails[0]->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), rails[1]);
}

// A pill is heard with its title, an amount drawn in parts whole, a drawn chevron not at all,
// and a container's parts in the order its layout places them.
TEST(AccessibleTree, BadgesAmountsSignsAndLayoutOrderAreHeardAsRead) {
    installAppStyle();
    QWidget page;
    auto* col = new QVBoxLayout(&page);
    // Each text gets the page as parent on creation, so the child order is the creation order. The
    // layout filled below places two of them the other way round, and that difference is what the
    // order check relies on.
    auto* title = new AppText(QStringLiteral("CorvelPay is now in Egypt"), AppTextStyle{}, &page);
    auto* pill = new AppText(QStringLiteral("Beta"), AppTextStyle{}, &page);
    auto* amount = new QWidget(&page);
    auto* parts = new QHBoxLayout(amount);
    for (const char* piece : {"EGP", "25,205", ".00"}) parts->addWidget(new AppText(QString::fromLatin1(piece), AppTextStyle{}, amount));
    // Asks for the pieces to be treated as a single text. The name set next also differs from the
    // drawn order, where the currency comes first.
    amount->setProperty("readsAsOne", true);
    amount->setAccessibleName(QStringLiteral("25,205.00 EGP"));
    auto* chevron = new QLabel(QStringLiteral("›"), &page);
    auto* early = new AppText(QStringLiteral("Made first, placed last"), AppTextStyle{}, &page);
    col->addWidget(title);
    col->addWidget(pill);
    col->addWidget(amount);
    col->addWidget(chevron);
    auto* inner = new QHBoxLayout;
    col->addLayout(inner);
    auto* late = new AppText(QStringLiteral("Made last, placed first"), AppTextStyle{}, &page);
    inner->addWidget(late);
    col->addWidget(early);
    // Ties the pill to the title: its word joins the title's name and the pill leaves the tree, so
    // it is not heard twice.
    a11y::hearWith(title, pill);
    page.show();
    a11ySettle();

    QList<QObject*> reached;
    a11yReached(a11yOf(&page), reached);
    EXPECT_FALSE(reached.contains(pill)) << "the pill is heard with its title, not alone";
    EXPECT_EQ(a11yOf(title)->text(QAccessible::Name),
              QStringLiteral("CorvelPay is now in Egypt") + tr2(QStringLiteral("، "), QStringLiteral(", ")) + QStringLiteral("Beta"));
    EXPECT_EQ(a11yOf(amount)->role(), QAccessible::StaticText);
    EXPECT_EQ(a11yOf(amount)->text(QAccessible::Name), QStringLiteral("25,205.00 EGP"));
    EXPECT_EQ(a11yOf(amount)->childCount(), 0) << "heard whole, not in its pieces";
    EXPECT_FALSE(reached.contains(chevron)) << "a drawn sign is no text";
    // The text created last is placed first, and since a11yReached lists objects in walking order,
    // a smaller index means it is heard earlier.
    EXPECT_LT(reached.indexOf(late), reached.indexOf(early)) << "read in the order the page places them";
    MoneyText money(QStringLiteral("25,205.00"), AppTextStyle{}, MoneyTextOptions{QStringLiteral("EGP")});
    EXPECT_EQ(money.accessibleName(), QStringLiteral("25,205.00 EGP")) << "as the screen shows it";
}
