#include "app/core/widgets/accessible_names.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <algorithm>
#include <climits>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/accessible_names_parts.h"

namespace {

constexpr char kAccessibleNameFromTip[] = "_accessibleNameFromTip";
// The name adopted last: a name the page set since is its own, and a new tip leaves it.
constexpr char kAccessibleNameAdopted[] = "_accessibleNameAdopted";
// The text a name was said again from (a button's or a label's own, with marks or breaks).
constexpr char kAccessibleNameFromShown[] = "_accessibleNameFromShown";
// The text last looked at when the control painted.
constexpr char kAccessibleNameSeen[] = "_accessibleNameSeen";

// What Qt reads for a button or a label of its own accord: its text as it stands.
QString accessibleNamesRawShown(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = a11y::shownButtonText(b);
        return a11y::isIconGlyphs(text) ? QString() : text;
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        const QString text = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))
                                 ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                 : l->text();
        return l->buddy() ? a11y::withoutMnemonic(text) : text;
    }
    return {};
}

// A name Qt would read with marks or breaks in it (a button's or a label's text, or one set
// by code) is said again as one clean line; a text that changes is followed.
void accessibleNamesSayCleanly(QWidget* w) {
    QVariant from = w->property(kAccessibleNameFromShown);
    // Renamed by its own code since: that name is its own.
    if (from.isValid() && w->accessibleName() != a11y::spoken(from.toString())) {
        w->setProperty(kAccessibleNameFromShown, QVariant());
        from = QVariant();
    }
    if (!from.isValid() && !w->accessibleName().isEmpty()) {
        if (accessibleNamesUnclean(w->accessibleName())) w->setAccessibleName(a11y::spoken(w->accessibleName()));
        return;
    }
    const QString raw = accessibleNamesRawShown(w);
    if (from.isValid() && from.toString() == raw) return;
    // Qt reads every button's "&" as a shortcut mark: one that draws it is named as drawn.
    auto* button = qobject_cast<const QAbstractButton*>(w);
    const bool unclean = accessibleNamesUnclean(raw) || (button && raw != a11y::withoutMnemonic(button->text()));
    if (!unclean && !from.isValid()) return;  // Qt reads it well as it stands
    const QString name = unclean ? a11y::spoken(raw) : QString();
    if (w->accessibleName() != name) w->setAccessibleName(name);
    w->setProperty(kAccessibleNameFromShown, unclean ? QVariant(raw) : QVariant());
}

QString accessibleNamesPlain(const QString& text) {
    const QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return plain.simplified();
}

// Whether a shown text says something: a letter or a figure, not only a drawn sign ("›", "•").
bool accessibleNamesHasWords(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// What the control shows as its own words (Qt reads these by itself); an icon font's
// character is a picture, not a word.
QString accessibleNamesShown(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = a11y::shownButtonText(b).trimmed();
        return a11y::isIconGlyphs(text) ? QString() : text;
    }
    return {};
}

// Words for the icons that stand alone on buttons across the app, for a button that has
// neither text nor tip.
QString accessibleNamesOfGlyph(const QAbstractButton* b) {
    QString glyph = b->icon().name();
    if (glyph.isEmpty() && a11y::isIconGlyphs(b->text())) glyph = b->property("iconName").toString();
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
        {u"contacts", u"جهات الاتصال", u"Contacts"},
        {u"play_arrow", u"تشغيل", u"Play"},
        {u"pause", u"إيقاف مؤقت", u"Pause"},
        {u"swap_vert", u"ترتيب", u"Sort"},
        {u"sort", u"ترتيب", u"Sort"},
        {u"logout", u"تسجيل الخروج", u"Log out"},
        {u"favorite", u"إعجاب", u"Like"},
        {u"favorite_border", u"إعجاب", u"Like"},
        {u"account_circle", u"الحساب", u"Account"},
        {u"person", u"الحساب", u"Account"},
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
        else if (c->inherits("MoneyText")) t = c->accessibleName();  // an amount, said as words
        t = accessibleNamesPlain(t);
        if (!t.isEmpty() && !a11y::isIconGlyphs(t) && accessibleNamesHasWords(t)) texts << a11y::spoken(t);
    }
    return texts.join(tr2(QStringLiteral("، "), QStringLiteral(", ")));
}

// The words a widget shows: its own text, else the texts inside it, in reading order.
QString accessibleNamesTextOf(const QWidget* w) {
    QString t;
    if (auto* l = qobject_cast<const QLabel*>(w)) t = l->text();
    else if (auto* a = qobject_cast<const AppText*>(w)) t = a->text();
    t = accessibleNamesPlain(t);
    if (!t.isEmpty()) return a11y::isIconGlyphs(t) ? QString() : a11y::spoken(t);
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || a11y::isInteractive(c)) continue;
        QString inner;
        if (auto* l = qobject_cast<const QLabel*>(c)) inner = l->text();
        else if (auto* a = qobject_cast<const AppText*>(c)) inner = a->text();
        inner = accessibleNamesPlain(inner);
        if (!inner.isEmpty() && !a11y::isIconGlyphs(inner)) return a11y::spoken(inner);
    }
    return {};
}

// Whether `w` is or holds a control other than `field`.
bool accessibleNamesHoldsOtherControl(const QWidget* w, const QWidget* field) {
    if (w == field || w->isAncestorOf(field)) {
        for (const QWidget* c : w->findChildren<QWidget*>())
            if (c != field && !field->isAncestorOf(c) && a11y::isInteractive(c) && c->isVisibleTo(w)) return true;
        return false;
    }
    if (a11y::isInteractive(w)) return true;
    for (const QWidget* c : w->findChildren<QWidget*>())
        if (a11y::isInteractive(c) && c->isVisibleTo(w)) return true;
    return false;
}

// The layout under `l` that holds `item` directly.
QLayout* accessibleNamesLayoutHolding(QLayout* l, const QWidget* item) {
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (it->widget() == item) return l;
        if (it->layout())
            if (QLayout* found = accessibleNamesLayoutHolding(it->layout(), item)) return found;
    }
    return nullptr;
}

// The words a field stands under: a label naming it as its buddy, else the caption right
// above it in its column. A row's neighbours (a currency beside an amount, a button) are not
// its name, so the search climbs out of rows to the column that holds them, and stops where
// the column holds other controls.
QString accessibleNamesOfFieldLabel(const QWidget* field) {
    const QWidget* parent = field->parentWidget();
    if (!parent) return {};
    for (const QLabel* l : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->buddy() == field) return accessibleNamesPlain(a11y::withoutMnemonic(l->text()));
    const QWidget* item = field;
    for (int depth = 0; depth < 4 && item->parentWidget() && !item->isWindow(); ++depth) {
        QWidget* holder = item->parentWidget();
        QLayout* own = holder->layout() ? accessibleNamesLayoutHolding(holder->layout(), item) : nullptr;
        if (!own) return {};
        auto* box = qobject_cast<QBoxLayout*>(own);
        if (box && box->direction() == QBoxLayout::TopToBottom) {
            int at = -1;
            for (int i = 0; i < own->count(); ++i)
                if (own->itemAt(i)->widget() == item) at = i;
            for (int i = at - 1; i >= 0; --i) {
                QLayoutItem* before = own->itemAt(i);
                QList<QWidget*> shown;
                if (QWidget* w = before->widget()) shown << w;
                else if (QLayout* l = before->layout())
                    for (int k = 0; k < l->count(); ++k)
                        if (QWidget* w = l->itemAt(k)->widget()) shown << w;
                shown.removeIf([](QWidget* w) { return w->isHidden(); });
                if (shown.isEmpty()) continue;  // a spacer, or what is hidden now
                QString words;
                for (QWidget* w : shown) {
                    if (accessibleNamesHoldsOtherControl(w, field)) return {};  // another control's place
                    if (words.isEmpty()) words = accessibleNamesTextOf(w);
                }
                return words;
            }
        }
        if (accessibleNamesHoldsOtherControl(holder, field)) return {};
        item = holder;
    }
    return {};
}

QString accessibleNamesFallback(const QWidget* w) {
    QString name = accessibleNamesPlain(w->toolTip());
    if (name.isEmpty())
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) name = accessibleNamesOfInnerLabels(b);
    if (name.isEmpty())
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) name = accessibleNamesOfGlyph(b);
    if (name.isEmpty() && (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                           qobject_cast<const QAbstractSpinBox*>(w)))
        name = accessibleNamesOfFieldLabel(w);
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
        if (event->type() == QEvent::ToolTipChange || event->type() == QEvent::Show) {
            if (auto* w = qobject_cast<QWidget*>(watched)) a11y::adoptAccessibleName(w);
        } else if (event->type() == QEvent::Paint) {
            // A text or name set since (Qt tells of it by a repaint only): said again cleanly.
            auto* w = static_cast<QWidget*>(watched);
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
            const QVariant seen = w->property(kAccessibleNameSeen);
            if (!seen.isValid() || seen.toString() != text || accessibleNamesUnclean(w->accessibleName())) {
                w->setProperty(kAccessibleNameSeen, text);
                accessibleNamesSayCleanly(w);
            }
        } else if (event->type() == QEvent::LanguageChange) {
            // The captions and tips are retranslated by their pages after this event.
            if (QPointer<QWidget> w = qobject_cast<QWidget*>(watched))
                QTimer::singleShot(0, w, [w] { a11y::adoptAccessibleName(w); });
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

QString shownButtonText(const QAbstractButton* b) {
    if (!b) return {};
    const bool qtDrawn = qobject_cast<const QPushButton*>(b) || qobject_cast<const QToolButton*>(b) || b->inherits("QCheckBox") ||
                         b->inherits("QRadioButton");
    return qtDrawn ? withoutMnemonic(b->text()) : b->text();
}

bool isIconGlyphs(const QString& text) {
    bool any = false;
    for (QChar c : text) {
        if (c.isSpace()) continue;
        if (c.unicode() < 0xE000 || c.unicode() > 0xF8FF) return false;
        any = true;
    }
    return any;
}

bool isInteractive(const QWidget* w) {
    if (!w || accessibleNamesInsideCompound(w)) return false;
    if (qobject_cast<const QScrollBar*>(w)) return false;
    if (auto* edit = qobject_cast<const QTextEdit*>(w)) return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return !edit->isReadOnly();
    if (auto* card = qobject_cast<const AppCard*>(w)) return card->isTappable();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w);
}

void adoptAccessibleName(QWidget* w) {
    // Tab leaves a text box rather than typing a tab: no field here wants one, and a box that
    // keeps Tab traps the keyboard.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->setTabChangesFocus(true);
    else if (auto* rich = qobject_cast<QTextEdit*>(w)) rich->setTabChangesFocus(true);
    readAsChoice(w);
    // A field's icon (a search glass, a clear cross) is a button to a reader: named by its
    // action, else by the field it serves.
    if (w->inherits("QLineEditIconButton") && w->accessibleName().isEmpty()) {
        auto* icon = qobject_cast<QToolButton*>(w);
        QAction* a = icon ? icon->defaultAction() : nullptr;
        QString name = a ? withoutMnemonic(a->text()).trimmed() : QString();
        if (name.isEmpty() && a) name = a->toolTip().trimmed();
        if (auto* field = qobject_cast<QLineEdit*>(w->parentWidget()); name.isEmpty() && field)
            name = !field->accessibleName().isEmpty() ? field->accessibleName() : field->placeholderText().simplified();
        if (!name.isEmpty()) w->setAccessibleName(name);
        return;
    }
    // A text to read that Tab stops at (terms, a contract, a note): named by its caption, else
    // by its first words.
    if ((qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) && !isInteractive(w) && (w->focusPolicy() & Qt::TabFocus)) {
        const bool ours = w->property(kAccessibleNameFromTip).toBool() && w->property(kAccessibleNameAdopted).toString() == w->accessibleName();
        if (!w->accessibleName().isEmpty() && !ours) return;
        QString name = accessibleNamesOfFieldLabel(w);
        if (name.isEmpty()) {
            const QString text = qobject_cast<QTextEdit*>(w) ? static_cast<QTextEdit*>(w)->toPlainText()
                                                             : static_cast<QPlainTextEdit*>(w)->toPlainText();
            name = spoken(text.section(QLatin1Char('\n'), 0, 0)).left(80);
        }
        w->setAccessibleName(name);
        w->setProperty(kAccessibleNameFromTip, !name.isEmpty());
        w->setProperty(kAccessibleNameAdopted, name);
        auto* follower = accessibleNameFollower();
        w->removeEventFilter(follower);
        w->installEventFilter(follower);
        return;
    }
    auto* follower = accessibleNameFollower();
    if (qobject_cast<QLabel*>(w)) {
        w->removeEventFilter(follower);
        w->installEventFilter(follower);
        accessibleNamesSayCleanly(w);
        return;
    }
    if (!isInteractive(w)) return;
    w->removeEventFilter(follower);
    w->installEventFilter(follower);
    const bool ours = w->property(kAccessibleNameFromTip).toBool() && w->property(kAccessibleNameAdopted).toString() == w->accessibleName();
    const bool shown = !accessibleNamesShown(w).isEmpty();
    if ((!w->accessibleName().isEmpty() && !ours) || (shown && !ours)) {  // named by its own code or its text
        accessibleNamesSayCleanly(w);
        return;
    }
    QString name = shown ? QString() : accessibleNamesFallback(w);
    name.removeIf([](QChar c) { return accessibleNamesIsMark(c.unicode()); });
    if (name.isEmpty() && !ours) return;
    w->setAccessibleName(name);
    w->setProperty(kAccessibleNameFromTip, !name.isEmpty());
    w->setProperty(kAccessibleNameAdopted, name);
    if (shown) accessibleNamesSayCleanly(w);
}

}  // namespace a11y

namespace {
// Gives `w` the keyboard where it can be seen: a page kept scrolled down (the home after a
// page opened from it closes) scrolls back to the control rather than leave it out of sight.
// Room kept around a control scrolled into sight, as Qt's own Tab keeps.
constexpr int kSightMargin = 50;

void accessibleFocusInSight(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    a11y::scrollIntoSight(w, kSightMargin);
}
}  // namespace

namespace a11y {

bool focusFirstControl(QWidget* area) {
    if (!area || !area->isVisible()) return false;
    // The place a page keeps for the keyboard (the field it asks for, a viewer's own keys).
    for (QWidget* w : area->findChildren<QWidget*>()) {
        if (!w->property("takesKeyboardFirst").toBool() || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus))
            continue;
        bool covered = false;
        for (const QWidget* p = w; p && p != area && !covered; p = p->parentWidget()) covered = isCovered(p);
        if (covered) continue;
        accessibleFocusInSight(w);
        return true;
    }
    // The first in reading order, as Tab would go from the page's start.
    arrangeTabOrder(area);
    QWidget* w = area;
    for (int guard = 0; guard < 20000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == area) break;
        if (area->isAncestorOf(w) && isInteractive(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !isCovered(w)) {
            accessibleFocusInSight(w);
            return true;
        }
    }
    return false;
}

void scrollIntoSightOf(QAbstractScrollArea* area, QWidget* w, int margin) {
    QWidget* port = area ? area->viewport() : nullptr;
    if (!port || !w || !port->isAncestorOf(w)) return;
    const QRect r(w->mapTo(port, QPoint(0, 0)), w->size());
    // How far the content has to move: to the left (or up) when positive. A control wider
    // than the view shows its start along the reading direction.
    const auto shift = [](int start, int end, int view, int room) {
        room = std::max(0, std::min(room, (view - (end - start)) / 2));
        if (end - start > view) return start;
        if (end > view - room) return end - (view - room);
        if (start < room) return start - room;
        return 0;
    };
    const bool rtl = area->layoutDirection() == Qt::RightToLeft;
    int across = 0;
    if (r.width() > port->width() && rtl) across = r.right() + 1 - port->width();
    else across = shift(r.left(), r.right() + 1, port->width(), margin);
    // Right to left, the bar's value counts from the right edge: moving the content to the left is less.
    if (across) area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + (rtl ? -across : across));
    if (const int down = shift(r.top(), r.bottom() + 1, port->height(), margin))
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + down);
}

void scrollIntoSight(QWidget* w, int margin) {
    // Innermost first: an outer area then scrolls to where the inner one put it.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w)) scrollIntoSightOf(area, w, margin);
}

bool focusBackOn(QWidget* control, QWidget* area) {
    if (!control || !area || !area->isVisible() || !area->isAncestorOf(control) || !control->isVisible() || !control->isEnabled() ||
        !(control->focusPolicy() & Qt::TabFocus))
        return false;
    for (const QWidget* p = control; p && p != area; p = p->parentWidget())
        if (isCovered(p)) return false;
    accessibleFocusInSight(control);
    return true;
}

QString accessibleNameOf(QWidget* w) {
    QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return i ? i->text(QAccessible::Name).trimmed() : QString();
}

QString shownWords(const QWidget* w) {
    QStringList texts;
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w)) continue;
        QString t;
        if (auto* l = qobject_cast<const QLabel*>(c)) t = l->text();
        else if (auto* a = qobject_cast<const AppText*>(c)) t = a->text();
        else if (c->inherits("MoneyText")) t = c->accessibleName();  // an amount, said as words
        else if (auto* b = qobject_cast<const QAbstractButton*>(c)) t = b->text();
        t = accessibleNamesPlain(t);
        if (!t.isEmpty() && !isIconGlyphs(t) && accessibleNamesHasWords(t)) texts << spoken(t);
    }
    return texts.join(tr2(QStringLiteral("، "), QStringLiteral(", ")));
}

QString spoken(const QString& shown) {
    QString out;
    out.reserve(shown.size());
    for (QChar c : shown) {
        const char16_t u = c.unicode();
        // Direction marks and isolates: shaping only, nothing to say.
        if (u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)) continue;
        // An icon font's character is a picture beside the words.
        if (u >= 0xE000 && u <= 0xF8FF) continue;
        out += c;
    }
    static const QRegularExpression dots(QStringLiteral("[•●*]{3,}"));
    out.replace(dots, tr2(QStringLiteral("مخفي"), QStringLiteral("hidden")));
    const QString pause = tr2(QStringLiteral("، "), QStringLiteral(", "));
    // Lines are read one after the other with a pause between, unless a line ends in its own.
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n\\x{2028}\\x{2029}]\\s*"));
    for (QRegularExpressionMatch m = breaks.match(out); m.hasMatch(); m = breaks.match(out, m.capturedStart())) {
        const QStringView before = QStringView(out).left(m.capturedStart()).trimmed();
        const bool stops = before.isEmpty() || QStringLiteral(".,;:!?\u060C\u061B\u061F").contains(before.back());
        out.replace(m.capturedStart(), m.capturedLength(), stops ? QStringLiteral(" ") : pause);
    }
    out.replace(QStringLiteral(" · "), pause);
    out.replace(QChar(0x00B7), pause);
    static const QRegularExpression minus(QStringLiteral("(^|\\s)[-\\x{2212}](?=\\d)"));
    out.replace(minus, QStringLiteral("\\1") + tr2(QStringLiteral("سالب "), QStringLiteral("minus ")));
    static const QRegularExpression drawnPlus(QStringLiteral("^\\+\\s+(?=\\p{L})"));
    out.replace(drawnPlus, QString());
    static const QRegularExpression plus(QStringLiteral("(^|\\s)\\+(?=\\d)"));
    out.replace(plus, QStringLiteral("\\1") + tr2(QStringLiteral("زائد "), QStringLiteral("plus ")));
    return out.simplified();
}

bool isCovered(const QWidget* w) {
    if (!w || w->isWindow()) return false;
    // Faded out to nothing (a bar that hides while a clip plays): not drawn, so not there.
    if (auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect()); fade && fade->isEnabled() && fade->opacity() < 0.05)
        return true;
    const QWidget* parent = w->parentWidget();
    // Placed wholly outside its parent (a paged feed's neighbour page, a panel slid away): not
    // drawn, so not there.
    if (!parent->size().isEmpty() && !w->size().isEmpty() && !parent->rect().intersects(w->geometry())) return true;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
        auto* s = qobject_cast<const QWidget*>(siblings[i]);
        if (!s || s->isWindow() || s->isHidden()) continue;
        if (auto* overlay = qobject_cast<const ModalOverlay*>(s); overlay && !overlay->isFinished()) return true;
        if (s->property("coversBelow").toBool() && s->geometry().contains(w->geometry())) return true;
    }
    return false;
}

}  // namespace a11y

namespace {
// A widget's children as a reader walks them, without those an open surface covers (Qt's own
// list, otherwise: no windows, menus or the parts Qt hides).
class CoverAwareAccessible : public QAccessibleWidget {
public:
    explicit CoverAwareAccessible(QWidget* w, QAccessible::Role role = QAccessible::Client) : QAccessibleWidget(w, role) {}
    // An open sheet or dialog reads as one, by the first words it shows.
    QAccessible::Role role() const override {
        if (qobject_cast<const ModalOverlay*>(widget())) return QAccessible::Dialog;
        // A painted amount is a text to read, as a label is; so is a group of texts that
        // reads as one (an amount drawn in parts).
        if (widget()->inherits("MoneyText") || readsAsOne()) return QAccessible::StaticText;
        // A control that paints itself says what kind it is (a bar of tabs read as one).
        if (const QVariant r = widget()->property("accessibleRole"); r.isValid()) return QAccessible::Role(r.toInt());
        return QAccessibleWidget::role();
    }
    QString text(QAccessible::Text t) const override {
        auto* overlay = qobject_cast<const ModalOverlay*>(widget());
        if (t == QAccessible::Name && overlay && overlay->accessibleName().isEmpty() && overlay->panel()) {
            const QString words = a11y::shownWords(overlay->panel());
            return words.section(tr2(QStringLiteral("، "), QStringLiteral(", ")), 0, 0);
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return readsAsOne() ? 0 : int(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        if (readsAsOne()) return nullptr;
        const QList<QWidget*> list = shown();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object()) return -1;
        return int(shown().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // Texts drawn side by side that a reader hears whole, by the group's name: "readsAsOne".
    bool readsAsOne() const { return widget()->property("readsAsOne").toBool() && !widget()->accessibleName().isEmpty(); }
    QList<QWidget*> shown() const {
        QList<QWidget*> out;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || qobject_cast<QMenu*>(w) || w->objectName() == QLatin1String("qt_rubberband") ||
                w->objectName() == QLatin1String("qt_spinbox_lineedit"))
                continue;
            if (a11y::isCovered(w)) continue;
            // A pill or badge said with the thing it qualifies (`hearWith`).
            if (w->property("heardWith").toBool()) continue;
            // A drawn icon alone in its label is a picture: a reader would spell its code point;
            // a drawn sign alone ("‹", "›", "•") is the look of the row it stands on.
            if (auto* l = qobject_cast<const QLabel*>(w); l && l->pixmap().isNull() && !l->text().isEmpty() &&
                                                          (a11y::isIconGlyphs(l->text()) || !accessibleNamesHasWords(l->text())))
                continue;
            if (auto* t = qobject_cast<const AppText*>(w); t && !t->text().isEmpty() && !accessibleNamesHasWords(t->text())) continue;
            out << w;
        }
        // In the order the page lays them out (a block made early and placed low reads where
        // it stands); what no layout places (an open sheet, a floating button) comes after.
        if (QLayout* layout = widget()->layout(); layout && out.size() > 1) {
            QHash<const QWidget*, int> placed;
            accessibleLayoutOrder(layout, placed);
            std::stable_sort(out.begin(), out.end(), [&placed](const QWidget* a, const QWidget* b) {
                return placed.value(a, INT_MAX) < placed.value(b, INT_MAX);
            });
        }
        return out;
    }
    static void accessibleLayoutOrder(QLayout* layout, QHash<const QWidget*, int>& placed) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (!item) continue;
            if (QWidget* w = item->widget()) placed.insert(w, int(placed.size()));
            else if (QLayout* inner = item->layout()) accessibleLayoutOrder(inner, placed);
        }
    }
};

// Plain containers (every widget class with no reader's view of its own ends at QWidget, or at
// QFrame for a framed panel, which Qt reads as a border).
QAccessibleInterface* coverAwareAccessibleFactory(const QString& className, QObject* object) {
    const bool frame = className == QLatin1String("QFrame");
    if (!frame && className != QLatin1String("QWidget")) return nullptr;
    auto* w = qobject_cast<QWidget*>(object);
    return w ? new CoverAwareAccessible(w, frame ? QAccessible::Border : QAccessible::Client) : nullptr;
}
}  // namespace


void a11y::hearWith(QWidget* qualified, QWidget* badge) {
    if (!qualified || !badge) return;
    const QString extra = a11y::accessibleNameOf(badge);
    if (extra.isEmpty()) return;
    badge->setProperty("heardWith", true);
    const QString own = a11y::accessibleNameOf(qualified);
    qualified->setAccessibleName(own.isEmpty() ? extra : own + tr2(QStringLiteral("، "), QStringLiteral(", ")) + extra);
}

void a11y::installAccessibleTree() {
    static const bool installed = [] {
        QAccessible::installFactory(&coverAwareAccessibleFactory);
        a11y::installChoiceButtons();
        a11y::installFieldViews();
        accessibleInstallTabArranger();
        return true;
    }();
    (void)installed;
}

