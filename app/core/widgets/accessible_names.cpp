#include "app/core/widgets/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"

namespace {

constexpr char kAccessibleNameFromTip[] = "_accessibleNameFromTip";

// Parts of Qt's compound controls: read and focused through their owner.
bool accessibleNamesInsideCompound(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QScrollBar*>(p) || qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QMenu*>(p) ||
            qobject_cast<const QLineEdit*>(p))
            return true;
        if (p->isWindow()) break;
    }
    return false;
}

QString accessibleNamesPlain(const QString& text) {
    const QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return plain.simplified();
}

// What the control shows as its own words (Qt reads these by itself).
QString accessibleNamesShown(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return a11y::withoutMnemonic(b->text()).trimmed();
    return {};
}

// Words for the icons that stand alone on buttons across the app, for a button that has
// neither text nor tip.
QString accessibleNamesOfGlyph(const QAbstractButton* b) {
    const QString glyph = b->icon().name();
    if (glyph.isEmpty()) return {};
    const bool rtl = b->layoutDirection() == Qt::RightToLeft;
    if ((glyph == u"arrow_back" && !rtl) || (glyph == u"arrow_forward" && rtl) || (glyph == u"arrow_back_ios" && !rtl) ||
        (glyph == u"arrow_forward_ios" && rtl))
        return tr2(QStringLiteral("رجوع"), QStringLiteral("Back"));
    struct Glyph {
        const char16_t* name;
        const char16_t* ar;
        const char16_t* en;
    };
    static constexpr Glyph glyphs[] = {
        {u"close", u"إغلاق", u"Close"},
        {u"search", u"بحث", u"Search"},
        {u"more_vert", u"خيارات أخرى", u"More options"},
        {u"more_horiz", u"خيارات أخرى", u"More options"},
        {u"refresh", u"تحديث", u"Refresh"},
        {u"settings", u"الإعدادات", u"Settings"},
        {u"content_copy", u"نسخ", u"Copy"},
        {u"share", u"مشاركة", u"Share"},
        {u"delete", u"حذف", u"Delete"},
        {u"delete_outline", u"حذف", u"Delete"},
        {u"edit", u"تعديل", u"Edit"},
        {u"add", u"إضافة", u"Add"},
        {u"send", u"إرسال", u"Send"},
        {u"mic", u"تسجيل صوتي", u"Voice note"},
        {u"attach_file", u"إرفاق ملف", u"Attach a file"},
        {u"filter_list", u"تصفية", u"Filter"},
        {u"tune", u"تصفية", u"Filter"},
        {u"notifications", u"الإشعارات", u"Notifications"},
        {u"qr_code", u"رمز QR", u"QR code"},
        {u"qr_code_scanner", u"مسح رمز", u"Scan a code"},
        {u"visibility", u"إظهار", u"Show"},
        {u"visibility_off", u"إخفاء", u"Hide"},
        {u"info", u"معلومات", u"Information"},
        {u"info_outline", u"معلومات", u"Information"},
        {u"help_outline", u"مساعدة", u"Help"},
        {u"call", u"اتصال", u"Call"},
        {u"videocam", u"مكالمة فيديو", u"Video call"},
        {u"download", u"تنزيل", u"Download"},
        {u"menu", u"القائمة", u"Menu"},
        {u"star", u"تمييز", u"Star"},
        {u"star_border", u"تمييز", u"Star"},
        {u"photo_camera", u"الكاميرا", u"Camera"},
        {u"image", u"صورة", u"Picture"},
        {u"emoji_emotions", u"الرموز التعبيرية", u"Emoji"},
        {u"expand_more", u"المزيد", u"Show more"},
        {u"expand_less", u"أقل", u"Show less"},
    };
    for (const Glyph& g : glyphs)
        if (glyph == QStringView(g.name)) return tr2(QString::fromUtf16(g.ar), QString::fromUtf16(g.en));
    return {};
}

// A button drawn as a row of labels (a title and a line under it) says what its labels show.
QString accessibleNamesOfInnerLabels(const QAbstractButton* b) {
    QStringList texts;
    for (const QWidget* c : b->findChildren<QWidget*>()) {
        if (c->isHidden()) continue;
        QString t;
        if (auto* l = qobject_cast<const QLabel*>(c)) t = l->text();
        else if (auto* a = qobject_cast<const AppText*>(c)) t = a->text();
        t = accessibleNamesPlain(t);
        if (!t.isEmpty()) texts << t;
    }
    return texts.join(tr2(QStringLiteral("، "), QStringLiteral(", ")));
}

QString accessibleNamesFallback(const QWidget* w) {
    QString name = accessibleNamesPlain(w->toolTip());
    if (name.isEmpty())
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) name = accessibleNamesOfInnerLabels(b);
    if (name.isEmpty())
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) name = accessibleNamesOfGlyph(b);
    if (name.isEmpty())
        if (auto* field = qobject_cast<const QLineEdit*>(w)) name = field->placeholderText().simplified();
    if (name.isEmpty())
        if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) name = edit->placeholderText().simplified();
    if (name.isEmpty())
        if (auto* edit = qobject_cast<const QTextEdit*>(w)) name = edit->placeholderText().simplified();
    if (name.isEmpty())
        if (auto* combo = qobject_cast<const QComboBox*>(w)) name = combo->placeholderText().simplified();
    return name;
}

// Follows a named control: a new tip renames it; Enter presses a focused button.
class AccessibleNameFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange) {
            if (auto* w = qobject_cast<QWidget*>(watched)) a11y::adoptAccessibleName(w);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            auto* button = qobject_cast<QAbstractButton*>(watched);
            const auto mods = key->modifiers() & ~Qt::KeypadModifier;
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // A dialog's default button keeps Qt's own Enter handling.
            auto* push = qobject_cast<QPushButton*>(button);
            if (enter && mods == Qt::NoModifier && button && button->isEnabled() && !button->isCheckable() &&
                !(push && (push->autoDefault() || push->isDefault()))) {
                button->animateClick();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

AccessibleNameFollower* accessibleNameFollower() {
    static AccessibleNameFollower* follower = new AccessibleNameFollower(QCoreApplication::instance());
    return follower;
}

QString accessibleFindingPath(const QWidget* w, const QWidget* root) {
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        QString part = QString::fromLatin1(p->metaObject()->className());
        if (!p->objectName().isEmpty()) part += QLatin1Char('#') + p->objectName();
        parts.prepend(part);
        if (p == root) break;
    }
    return parts.join(QLatin1Char('/'));
}

}  // namespace

namespace a11y {

QString withoutMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

bool isInteractive(const QWidget* w) {
    if (!w || accessibleNamesInsideCompound(w)) return false;
    if (qobject_cast<const QScrollBar*>(w)) return false;
    if (auto* edit = qobject_cast<const QTextEdit*>(w)) return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return !edit->isReadOnly();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w);
}

void adoptAccessibleName(QWidget* w) {
    // Tab leaves a text box rather than typing a tab: no field here wants one, and a box that
    // keeps Tab traps the keyboard.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->setTabChangesFocus(true);
    else if (auto* rich = qobject_cast<QTextEdit*>(w)) rich->setTabChangesFocus(true);
    if (!isInteractive(w)) return;
    auto* follower = accessibleNameFollower();
    w->removeEventFilter(follower);
    w->installEventFilter(follower);
    const bool ours = w->property(kAccessibleNameFromTip).toBool();
    if (!w->accessibleName().isEmpty() && !ours) return;  // named by its own code
    const QString name = accessibleNamesShown(w).isEmpty() ? accessibleNamesFallback(w) : QString();
    if (name.isEmpty() && !ours) return;
    w->setAccessibleName(name);
    w->setProperty(kAccessibleNameFromTip, !name.isEmpty());
}

bool focusFirstControl(QWidget* area) {
    if (!area || !area->isVisible()) return false;
    QWidget* w = area;
    for (int guard = 0; guard < 20000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == area) break;
        if (area->isAncestorOf(w) && isInteractive(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

QString accessibleNameOf(QWidget* w) {
    QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return i ? i->text(QAccessible::Name).trimmed() : QString();
}

QString spoken(const QString& shown) {
    QString out;
    out.reserve(shown.size());
    for (QChar c : shown) {
        const char16_t u = c.unicode();
        // Direction marks and isolates: shaping only, nothing to say.
        if (u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)) continue;
        out += c;
    }
    static const QRegularExpression dots(QStringLiteral("[•●*]{3,}"));
    out.replace(dots, tr2(QStringLiteral("مخفي"), QStringLiteral("hidden")));
    const QString pause = tr2(QStringLiteral("، "), QStringLiteral(", "));
    out.replace(QStringLiteral(" · "), pause);
    out.replace(QChar(0x00B7), pause);
    static const QRegularExpression minus(QStringLiteral("(^|\\s)[-\\x{2212}](?=\\d)"));
    out.replace(minus, QStringLiteral("\\1") + tr2(QStringLiteral("سالب "), QStringLiteral("minus ")));
    static const QRegularExpression plus(QStringLiteral("(^|\\s)\\+(?=\\d)"));
    out.replace(plus, QStringLiteral("\\1") + tr2(QStringLiteral("زائد "), QStringLiteral("plus ")));
    return out.simplified();
}

}  // namespace a11y

namespace {
// One of a set of choices where one is picked: Qt lets Tab reach the picked one and the
// arrows move among the rest.
bool accessibleChoiceInGroup(const QWidget* w) {
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->isCheckable() && ((b->group() && b->group()->exclusive()) || b->autoExclusive());
}
}  // namespace

std::vector<AccessibilityFinding> accessibilityFindings(QWidget* root) {
    std::vector<AccessibilityFinding> out;
    if (!root) return out;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (w != root && !w->isVisibleTo(root)) continue;
        if (w == root && w->isHidden()) continue;
        if (!a11y::isInteractive(w)) continue;
        if (a11y::accessibleNameOf(w).isEmpty()) out.push_back({w, AccessibilityFinding::Problem::noName, accessibleFindingPath(w, root)});
        // A control shown dimmed ("inactive") acts on nothing now, as a disabled one.
        if (w->isEnabled() && !w->property("inactive").toBool() && !accessibleChoiceInGroup(w) && !(w->focusPolicy() & Qt::TabFocus))
            out.push_back({w, AccessibilityFinding::Problem::noFocus, accessibleFindingPath(w, root)});
    }
    return out;
}

QString describeAccessibilityFindings(const std::vector<AccessibilityFinding>& findings) {
    QStringList lines;
    for (const AccessibilityFinding& f : findings)
        lines << (f.problem == AccessibilityFinding::Problem::noName ? QStringLiteral("no accessible name: ")
                                                                     : QStringLiteral("cannot take focus by Tab: ")) +
                     f.path;
    return lines.join(QLatin1Char('\n'));
}
