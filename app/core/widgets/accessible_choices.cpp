#include "app/core/widgets/accessible_names.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Whether `b` is one of a set of choices of which one is taken: an exclusive group, Qt's own
// exclusive buttons, a parent marked "oneChoice", or checkable buttons side by side of which
// exactly one is checked (chips a page checks and unchecks itself).
bool accessibleChoicesExclusive(const QAbstractButton* b) {
    if (b->group()) return b->group()->exclusive();
    if (b->autoExclusive()) return true;
    const QWidget* parent = b->parentWidget();
    if (!parent) return false;
    if (parent->property("oneChoice").isValid()) return parent->property("oneChoice").toBool();
    int checkable = 0, checked = 0;
    for (const QObject* o : parent->children()) {
        auto* s = qobject_cast<const QAbstractButton*>(o);
        if (!s || !s->isCheckable() || qobject_cast<const QCheckBox*>(s) || s->isHidden()) continue;
        ++checkable;
        if (s->isChecked()) ++checked;
    }
    return checkable >= 2 && checked == 1;
}

// A checkable push or tool button to a reader: a radio button (or a page tab, where its row
// says so) when it is one choice of several, else a check box. Its name and press are a
// button's.
class ChoiceButtonAccessible : public QAccessibleWidget {
public:
    explicit ChoiceButtonAccessible(QAbstractButton* b) : QAccessibleWidget(b, QAccessible::CheckBox) {}
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QAccessible::Role role() const override {
        const QAbstractButton* b = button();
        if (!b->isCheckable()) return QAccessible::Button;
        if (const QVariant r = b->property("accessibleRole"); r.isValid()) return QAccessible::Role(r.toInt());
        if (!accessibleChoicesExclusive(b)) return QAccessible::CheckBox;
        if (const QWidget* p = b->parentWidget(); p && p->property("choicesArePages").toBool()) return QAccessible::PageTab;
        return QAccessible::RadioButton;
    }
    QString text(QAccessible::Text t) const override {
        const QAbstractButton* b = button();
        if (t == QAccessible::Name) {
            if (!b->accessibleName().isEmpty()) return b->accessibleName();
            const QString shown = a11y::shownButtonText(b);
            if (!shown.trimmed().isEmpty() && !a11y::isIconGlyphs(shown)) return shown;
            return b->toolTip();
        }
        if (t == QAccessible::Description) {
            if (!b->accessibleDescription().isEmpty()) return b->accessibleDescription();
            return b->toolTip() != text(QAccessible::Name) ? b->toolTip() : QString();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = button();
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name != pressAction()) return QAccessibleWidget::doAction(name);
        if (button()->isEnabled()) button()->click();
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Space")} : QAccessibleWidget::keyBindingsForAction(name);
    }
};

QAccessibleInterface* choiceButtonAccessibleFactory(const QString& className, QObject* object) {
    // A button class of the app's own that paints itself (a language's choice) reaches
    // "QAbstractButton"; Qt's check boxes and radio buttons are answered by their own names first.
    if (className != QLatin1String("QPushButton") && className != QLatin1String("QToolButton") &&
        className != QLatin1String("QAbstractButton"))
        return nullptr;
    auto* b = qobject_cast<QAbstractButton*>(object);
    // A button made checkable later keeps Qt's view; every chip is made checkable as it is made.
    return b && b->isCheckable() ? new ChoiceButtonAccessible(b) : nullptr;
}

}  // namespace

namespace a11y {
void readAsChoice(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || !b->isCheckable() || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) return;
    // Qt made its own reader's view of the button before it was checkable (at its first
    // accessibility event): that one is made again as a choice.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(b);
    if (made && !dynamic_cast<ChoiceButtonAccessible*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void installChoiceButtons() {
    static const bool installed = [] {
        QAccessible::installFactory(&choiceButtonAccessibleFactory);
        return true;
    }();
    (void)installed;
}
}  // namespace a11y
