#include "tools/screens/frame_checks.h"


#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTextEdit>

#include <algorithm>
#include <vector>

#include "app/core/router/desktop_shell.h"
#include "app/core/widgets/modal_overlay.h"
#include "tools/screens/desktop_frame.h"

namespace {
QRect inPage(const QWidget* w, const QWidget* page) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

// The part of a widget its parents leave visible.
QRect visibleIn(const QWidget* w, const QWidget* page) {
    QRect r = inPage(w, page);
    for (const QWidget* a = w->parentWidget(); a && a != page; a = a->parentWidget()) r &= inPage(a, page);
    return r & page->rect();
}

bool isAncestor(const QWidget* a, const QWidget* of) {
    for (const QWidget* p = of->parentWidget(); p; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

// Whether `top` is painted over `w`: below their nearest common parent, top's branch comes later.
bool paintedOver(const QWidget* top, const QWidget* w) {
    for (const QWidget* a = w; a; a = a->parentWidget()) {
        const QWidget* parent = a->parentWidget();
        if (!parent) break;
        for (const QWidget* b = top; b; b = b->parentWidget())
            if (b->parentWidget() == parent) {
                if (b == a) return false;
                const QObjectList kids = parent->children();
                return kids.indexOf(const_cast<QWidget*>(b)) > kids.indexOf(const_cast<QWidget*>(a));
            }
    }
    return false;
}

const QWidget* layerOf(const QWidget* w) {
    const QWidget* layer = nullptr;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->inherits("ModalOverlay")) layer = p;
    return layer;
}

QString named(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (text.isEmpty()) text = w->accessibleName();
    if (auto* e = qobject_cast<const QLineEdit*>(w); e && text.isEmpty()) text = e->placeholderText();
    text = text.simplified();
    static const QRegularExpression digits(QStringLiteral("[0-9\\x{0660}-\\x{0669}]+"));
    text.replace(digits, QStringLiteral("#"));
    if (text.size() > 40) text = text.left(40) + QChar(0x2026);
    const QString name = w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_")) ? QString()
                                                                                                          : QLatin1Char('#') + w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + name + QStringLiteral(" \"") + text + QLatin1Char('"');
}

bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool isTypedInto(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly() && e->isEnabled();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly() && e->isEnabled();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly() && e->isEnabled();
    return false;
}

int distance(QRgb a, QRgb b) { return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)); }

// The commonest colour of the points (colours rounded to 8 levels a channel).
QRgb commonest(const std::vector<QRgb>& points) {
    QHash<QRgb, int> count;
    QRgb best = 0;
    int most = -1;
    for (QRgb p : points) {
        const QRgb key = qRgb(qRed(p) & 0xF8, qGreen(p) & 0xF8, qBlue(p) & 0xF8);
        const int n = ++count[key];
        if (n > most) {
            most = n;
            best = p;
        }
    }
    return best;
}

// The points along the four sides of `r` (at `inset` inside it, negative: outside), leaving
// out the rounded corners.
std::vector<QRgb> ring(const QImage& picture, const QRect& r, int inset) {
    std::vector<QRgb> out;
    const QRect s = r.adjusted(inset, inset, -inset, -inset);
    const int corner = qMin(14, qMin(s.width(), s.height()) / 3);
    auto at = [&](int x, int y) {
        if (picture.rect().contains(x, y)) out.push_back(picture.pixel(x, y));
    };
    for (int x = s.left() + corner; x <= s.right() - corner; x += 2) {
        at(x, s.top());
        at(x, s.bottom());
    }
    for (int y = s.top() + corner; y <= s.bottom() - corner; y += 2) {
        at(s.left(), y);
        at(s.right(), y);
    }
    return out;
}

// Whether a box shows at `r`: its fill, or a line along its edge, unlike the colour around it.
bool boxShows(const QImage& picture, const QRect& r) {
    const std::vector<QRgb> around = ring(picture, r, -3);
    if (around.size() < 8) return true;  // at the picture's edge: nothing to compare with
    const QRgb ground = commonest(around);
    const QRgb fill = commonest(ring(picture, r, 3));
    if (distance(fill, ground) > 18) return true;
    // A hairline edge lies on the field's outermost pixels or, drawn on the half pixel, on the next.
    for (int inset : {0, 1, 2}) {
        int differing = 0, total = 0;
        for (QRgb p : ring(picture, r, inset)) {
            ++total;
            if (distance(p, ground) > 24) ++differing;
        }
        if (total > 0 && differing * 5 > total * 3) return true;
    }
    return false;
}

bool showsBack(const QWidget* window) {
    static const QStringList readAs{QStringLiteral("Back"), QStringLiteral("رجوع"), QStringLiteral("العودة"), QStringLiteral("عودة")};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0) continue;
        const QString name = w->objectName();
        if (name.endsWith(QLatin1String("Back"), Qt::CaseInsensitive) || name.endsWith(QLatin1String("BackButton"), Qt::CaseInsensitive))
            return true;
        if (readAs.contains(w->accessibleName())) return true;
    }
    return false;
}
}  // namespace

QStringList checkFrame(QWidget* page, const QImage& picture) {
    QSet<QString> found;
    QList<QWidget*> widgets = page->findChildren<QWidget*>();
    QList<QWidget*> shown;
    for (QWidget* w : widgets)
        if (w->isVisibleTo(page) && !w->isWindow() && !visibleIn(w, page).isEmpty()) shown << w;

    // Controls whose boxes cross, in one layer of the window (a sheet's controls lie over the
    // page's by design). A control held wholly inside a much larger one (a field's own clear
    // button) sits there on purpose.
    std::vector<std::pair<QWidget*, QRect>> controls;
    for (QWidget* w : shown)
        if (isControl(w) && !w->testAttribute(Qt::WA_TransparentForMouseEvents)) controls.emplace_back(w, visibleIn(w, page));
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            auto [a, ra] = controls[i];
            auto [b, rb] = controls[j];
            if (isAncestor(a, b) || isAncestor(b, a) || layerOf(a) != layerOf(b)) continue;
            const QRect both = ra & rb;
            if (both.width() <= 2 || both.height() <= 2) continue;
            const qint64 areaA = qint64(ra.width()) * ra.height(), areaB = qint64(rb.width()) * rb.height();
            const bool aHolds = ra.contains(rb) && areaB * 2 < areaA;
            const bool bHolds = rb.contains(ra) && areaA * 2 < areaB;
            if (aHolds || bHolds) continue;
            found.insert(QStringLiteral("cross\t") + named(a) + QStringLiteral(" / ") + named(b));
        }

    // What lies under an open surface's barrier is dimmed on purpose and not read until it closes.
    QList<QWidget*> overlays;
    for (QWidget* w : shown)
        if (w->inherits("ModalOverlay") || w->property("desktopOverlay").toBool()) overlays << w;
    const auto underBarrier = [&](const QWidget* w) {
        const QRect r = inPage(w, page);
        for (QWidget* o : overlays)
            if (o != w && !isAncestor(o, w) && inPage(o, page).contains(r) && paintedOver(o, w)) return true;
        return false;
    };

    // A field with no box to see where to type.
    for (QWidget* w : shown) {
        if (!isTypedInto(w) || underBarrier(w)) continue;
        const QRect r = visibleIn(w, page);
        if (r != inPage(w, page) || r.width() < 24 || r.height() < 16) continue;  // partly scrolled away
        if (boxShows(picture, r)) continue;
        // The box may be drawn by a holder a little larger than the field (a prefix, an icon).
        bool held = false;
        int up = 0;
        for (const QWidget* holder = w->parentWidget(); holder && holder != page && up < 3 && !held; holder = holder->parentWidget(), ++up) {
            const QRect h = inPage(holder, page);
            if (h.height() > r.height() + 120 || h.width() > r.width() + 200) break;
            held = boxShows(picture, h);
        }
        if (held) continue;
        found.insert(QStringLiteral("boxless\t") + named(w));
    }

    // An open sheet or dialog with an empty band: above its first row, below its last, or
    // between two rows.
    for (QWidget* w : shown) {
        auto* overlay = qobject_cast<ModalOverlay*>(w);
        if (!overlay || !overlay->panel() || !overlay->panel()->isVisible() || underBarrier(overlay)) continue;
        // A sheet the program holds at a share of the window (a list of comments) is as tall as
        // that share, not as its rows.
        if (overlay->maxHeightFraction() < 1.0) continue;
        QWidget* panel = overlay->panel();
        // So is one whose content its page sets at a fixed height.
        bool fixed = false;
        for (QWidget* c : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Content taller than the window has room for scrolls inside the sheet: its own height counts.
            if (auto* scroll = qobject_cast<QScrollArea*>(c); scroll && scroll->objectName() == QLatin1String("appBottomSheetScroll") && scroll->widget())
                c = scroll->widget();
            fixed = fixed || (c->isVisibleTo(panel) && c->minimumHeight() > 0 && c->minimumHeight() == c->maximumHeight());
        }
        if (fixed) continue;
        const QRect box = inPage(panel, page);
        std::vector<std::pair<int, int>> rows;
        for (QWidget* c : panel->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(panel)) continue;
            bool leaf = true;
            for (QWidget* k : c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (k->isVisibleTo(panel)) leaf = false;
            if (!leaf && !isControl(c)) continue;
            const QRect r = visibleIn(c, page) & box;
            if (r.height() > 0 && r.width() > 0) rows.emplace_back(r.top(), r.bottom() + 1);
        }
        if (rows.empty()) continue;
        std::sort(rows.begin(), rows.end());
        int reached = box.top(), widest = 0;
        for (auto [top, bottom] : rows) {
            widest = qMax(widest, top - reached);
            reached = qMax(reached, bottom);
        }
        widest = qMax(widest, box.bottom() + 1 - reached);
        // The padding of a sheet and the space between two sections of it.
        constexpr int padding = 64;
        if (widest > padding) found.insert(QStringLiteral("tall\t") + named(panel));
    }

    // The window's frame: a pushed page's arrow, the one conversation list.
    if (page->objectName() == QLatin1String("desktopWindow") || page->property("desktopScenePlace").isValid()) {
        if (page->property("desktopScenePlace").toInt() == static_cast<int>(DesktopFrames::Place::pushed) && !showsBack(page))
            found.insert(QStringLiteral("backless\t") + named(DesktopFrames::pageOf(page) ? DesktopFrames::pageOf(page) : page));
        // The frame's own bar above a page that, opened over another, draws its arrow itself.
        if (page->property("desktopPageOwnBack").toBool())
            for (QWidget* w : shown)
                if (w->objectName() == QLatin1String("shellPageBar"))
                    found.insert(QStringLiteral("extrabar\t") + named(DesktopFrames::pageOf(page) ? DesktopFrames::pageOf(page) : page));
        if (page->property("desktopGroundMissed").toBool())
            found.insert(QStringLiteral("groundless\t") + named(DesktopFrames::pageOf(page) ? DesktopFrames::pageOf(page) : page));
        auto* shell = page->findChild<OvaloDesktopShell*>();
        if (shell && shell->isVisibleTo(page) && shell->mode() == OvaloDesktopShell::Mode::twoPane) {
            int lists = 0;
            for (QWidget* w : shown)
                if (w->objectName() == QLatin1String("ChatConversationsScreen")) ++lists;
            if (lists != 1) found.insert(QStringLiteral("lists\t%1 conversation lists").arg(lists));
        }
    }
    QStringList out(found.begin(), found.end());
    out.sort();
    return out;
}
