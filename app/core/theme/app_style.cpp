#include "app/core/theme/app_style.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtMath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStylePainter>
#include <QTextEdit>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/theme/style_sheet_release.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/focus_ring.h"
#include "app/core/widgets/modal_overlay.h"

namespace {

QColor styleMix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

void styleRoundedPanel(QPainter* p, const QRectF& r, qreal radius, const QColor& fill, const QColor& border) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    p->setBrush(fill);
    p->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p->restore();
}

// Keeps a menu inside the window it opens from: Qt only keeps it on the screen, so a menu
// at the window's edge hung outside it.
class StyleMenuKeeper final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        QWidget* owner = menu->parentWidget();
        while (owner && owner->window()->windowType() == Qt::Popup) owner = owner->window()->parentWidget();
        if (!owner) return false;
        const QWidget* window = owner->window();
        menu->move(keptInside(menu->geometry(), QRect(window->mapToGlobal(QPoint(0, 0)), window->size())));
        return false;
    }
};

// Right to left, Qt's push button puts its text at the far edge and its icon mid-button (the
// text's alignment is mirrored twice), with or without a style sheet. Such a button is painted
// here: its panel as the style draws it, then icon and text as one centred group with the icon
// at the reading start, as left to right already does. A sheet that places the text itself,
// and a button with a menu, keep Qt's drawing.
class StylePushButtonLabels final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button->layoutDirection() != Qt::RightToLeft || button->icon().isNull() || button->text().isEmpty() ||
            button->menu() || button->styleSheet().contains(QLatin1String("text-align")))
            return false;
        QStyleOptionButton opt;
        (button->*optionOf)(&opt);
        const QRect box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        const QIcon icon = opt.icon;
        const QSize iconSize = opt.iconSize;
        const QString text = opt.text;
        QStylePainter p(button);
        opt.icon = QIcon();
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        constexpr int gap = 4;
        const int room = qMax(0, box.width() - iconSize.width() - gap);
        const QString shown = opt.fontMetrics.elidedText(text, Qt::ElideRight, room, Qt::TextShowMnemonic);
        QString measured = shown;
        measured.remove(QLatin1Char('&'));
        const int textWidth = qMin(room, opt.fontMetrics.horizontalAdvance(measured));
        const IconTextPlaces at = iconTextPlaces(box, iconSize, textWidth, gap, Qt::RightToLeft);
        icon.paint(&p, at.icon, Qt::AlignCenter, button->isEnabled() ? QIcon::Normal : QIcon::Disabled,
                   button->isChecked() ? QIcon::On : QIcon::Off);
        opt.text = shown;
        opt.rect = at.text;
        p.drawControl(QStyle::CE_PushButtonLabel, opt);
        return true;
    }

private:
    // The button's own option, as its paint event builds it (the member is protected).
    struct Access : QPushButton {
        using QPushButton::initStyleOption;
    };
    static constexpr void (QPushButton::*optionOf)(QStyleOptionButton*) const = &Access::initStyleOption;
};

StylePushButtonLabels* stylePushButtonLabels() {
    static StylePushButtonLabels* labels = new StylePushButtonLabels(qApp);
    return labels;
}

// Decides, each time a scroll area or a page is shown or relaid, whether it is a Tab stop.
class StyleScrollStops : public QObject {
public:
    using QObject::QObject;
    // A widget that takes Tab without being a control of its own kind.
    static bool isHolder(const QWidget* w) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->isWindow() || a11y::isInteractive(w) || w->property("ownTabStop").toBool()) return false;
        if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const ModalOverlay*>(w) || qobject_cast<const QLabel*>(w))
            return false;
        // Parts Qt's compound controls are made of.
        return !w->objectName().startsWith(QLatin1String("qt_")) && !w->inherits("QAbstractSpinBox") && !w->inherits("QComboBox");
    }
    void follow(QWidget* area) {
        area->removeEventFilter(this);
        area->installEventFilter(this);
        if (!qobject_cast<QScrollArea*>(area)) {
            // Its own policy, given back when it holds no control any more.
            if (!area->property("_heldStops").isValid()) area->setProperty("_heldStops", int(area->focusPolicy()));
            decideHolder(area);
            return;
        }
        if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget()) {
            scroll->widget()->removeEventFilter(this);
            scroll->widget()->installEventFilter(this);
        }
        decide(qobject_cast<QScrollArea*>(area));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->property("_heldStops").isValid()) {
                decideHolder(w);
                return QObject::eventFilter(watched, event);
            }
            QObject* o = watched;
            while (o && !qobject_cast<QScrollArea*>(o)) o = o->parent();
            decide(qobject_cast<QScrollArea*>(o));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool holdsStops(const QWidget* w) {
        for (const QWidget* c : w->findChildren<QWidget*>())
            if ((c->focusPolicy() & Qt::TabFocus) && !c->isHidden()) return true;
        return false;
    }
    static void decideHolder(QWidget* w) {
        if (!w || !w->property("_heldStops").isValid() || w->property("ownTabStop").toBool()) return;
        const bool held = holdsStops(w);
        const Qt::FocusPolicy own = Qt::FocusPolicy(w->property("_heldStops").toInt());
        const Qt::FocusPolicy policy = held ? Qt::ClickFocus : own;
        if (w->focusPolicy() != policy) w->setFocusPolicy(policy);
        // Still a stop (it holds no control): it reads as the words it shows.
        if (!held && (w->accessibleName().isEmpty() || w->property("_nameFromText").toBool())) {
            QString words = a11y::shownWords(w);
            if (words.size() > 120) words = words.section(tr2(QStringLiteral("، "), QStringLiteral(", ")), 0, 0).left(120);
            if (w->accessibleName() != words) w->setAccessibleName(words);
            w->setProperty("_nameFromText", !words.isEmpty());
        }
    }
    static void decide(QScrollArea* area) {
        // A viewer that is a stop of its own (marked once polished, or after): left as it is.
        if (!area || area->property("ownTabStop").toBool()) return;
        bool controls = false;
        if (QWidget* page = area->widget()) controls = holdsStops(page);
        // A page of text only is read by its first words; a page with neither controls nor text
        // has nothing to stop at.
        const QString words = controls || !area->widget() ? QString() : a11y::shownWords(area->widget());
        const bool stop = !controls && !words.isEmpty();
        const Qt::FocusPolicy policy = stop ? Qt::StrongFocus : Qt::ClickFocus;
        if (area->focusPolicy() != policy) area->setFocusPolicy(policy);
        if (stop && (area->accessibleName().isEmpty() || area->property("_nameFromText").toBool())) {
            const QString first = words.section(QStringLiteral("، "), 0, 0).section(QStringLiteral(", "), 0, 0).left(80);
            if (area->accessibleName() != first) area->setAccessibleName(first);
            area->setProperty("_nameFromText", true);
        }
    }
};

StyleScrollStops* styleScrollStops() {
    static StyleScrollStops* stops = new StyleScrollStops(qApp);
    return stops;
}

// Marks a field of several lines drawn on the rounded panel of its frame.
constexpr const char* kRoundField = "_roundField";

constexpr int kStyleScrollExtent = 10;
constexpr int kStyleFieldHeight = 34;
constexpr int kStyleScrollMinHandle = 28;

}  // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::polish(QWidget* widget) {
    style_sheet_release::beforePolish(widget, this);
    QProxyStyle::polish(widget);
    // Every control reads as something: its text, else its tool tip.
    a11y::adoptAccessibleName(widget);
    // A page's scroll area is no Tab stop of its own when it holds controls: the keyboard
    // goes from control to control, and the area scrolls to each. A page of text only keeps
    // it, so its text can still be scrolled by keys, and reads as the text's start. A page or
    // panel that takes the keyboard for keys of its own (a viewer's arrows, Escape) and holds
    // controls is no Tab stop either: its keys still come up to it from the control in use.
    // A viewer marked "ownTabStop" (a paper's pages, the reels) stays a stop of its own
    // whatever it shows or holds: Tab reaches it as it reaches its controls.
    if (qobject_cast<QScrollArea*>(widget) && widget->focusPolicy() == Qt::StrongFocus && !widget->property("ownTabStop").toBool())
        styleScrollStops()->follow(widget);
    else if (StyleScrollStops::isHolder(widget)) styleScrollStops()->follow(widget);
    // Hover feedback on every button and picker.
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget)) widget->setAttribute(Qt::WA_Hover, true);
    // IconLabelButton lays itself out.
    if (qobject_cast<QPushButton*>(widget) && !widget->inherits("IconLabelButton")) {
        widget->removeEventFilter(stylePushButtonLabels());
        widget->installEventFilter(stylePushButtonLabels());
    }
    // A field of several lines that no style sheet draws is drawn on the rounded panel of its
    // frame: its square viewport would cover the corners. A sheet on a page around it (a
    // scrolled page's see-through ground) leaves the field to this style too: without the panel
    // the field had no box at all.
    const bool ownLook = widget->style() == this || (widget->styleSheet().isEmpty() && widget->style()->inherits("QStyleSheetStyle"));
    if ((qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget)) && ownLook) {
        auto* area = static_cast<QAbstractScrollArea*>(widget);
        if (area->frameShape() == QFrame::StyledPanel) {
            area->viewport()->setAutoFillBackground(false);
            area->setProperty(kRoundField, true);
        }
    }
    // Arabic glyphs (the tail of a final reh or noon) reach about a quarter of the font
    // size past their advance; a wrapped line fills the label's width, so at the line's
    // end that ink fell outside the label and was cut. A label that sets no margins of its
    // own keeps room for it on both sides.
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap() && label->contentsMargins().isNull()) {
        const int ink = qMax(2, qCeil(QFontInfo(label->font()).pixelSize() * 0.25));
        label->setContentsMargins(ink, 0, ink, 0);
    }
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        static StyleMenuKeeper* keeper = new StyleMenuKeeper(qApp);
        menu->removeEventFilter(keeper);
        menu->installEventFilter(keeper);
    }
}

QPoint keptInside(const QRect& popup, const QRect& area) {
    // A popup larger than the area keeps its start edge inside.
    const int x = qMax(area.left(), qMin(popup.x(), area.right() + 1 - popup.width()));
    const int y = qMax(area.top(), qMin(popup.y(), area.bottom() + 1 - popup.height()));
    return {x, y};
}

void AppStyle::unpolish(QWidget* widget) {
    if (widget->property(kRoundField).toBool()) {
        static_cast<QAbstractScrollArea*>(widget)->viewport()->setAutoFillBackground(true);
        widget->setProperty(kRoundField, QVariant());
    }
    if (qobject_cast<QPushButton*>(widget)) widget->removeEventFilter(stylePushButtonLabels());
    QProxyStyle::unpolish(widget);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const QPalette& pal = option->palette;
    const bool enabled = option->state & State_Enabled;
    const bool hover = enabled && (option->state & State_MouseOver);
    const bool down = option->state & (State_Sunken | State_On);
    const bool focus = option->state & State_HasFocus;
    const QColor gold = pal.color(QPalette::Highlight);
    if (element == PE_IndicatorArrowDown) {
        // The same corner arrow when a style sheet draws the button (see the tool button below).
        const auto* tool = qobject_cast<const QToolButton*>(widget);
        if (tool && tool->arrowType() == Qt::NoArrow && tool->popupMode() != QToolButton::MenuButtonPopup &&
            (tool->menu() || !tool->actions().isEmpty()))
            return;
    }
    switch (element) {
        case PE_PanelButtonCommand:
        case PE_PanelButtonBevel: {
            QColor fill = pal.color(QPalette::Button);
            if (down) fill = styleMix(fill, gold, 0.18);
            else if (hover) fill = styleMix(fill, pal.color(QPalette::ButtonText), 0.06);
            if (!enabled) fill = styleMix(fill, pal.color(QPalette::Window), 0.5);
            const QColor border = down || focus ? gold : pal.color(QPalette::Mid);
            styleRoundedPanel(painter, option->rect, 12, fill, border);
            return;
        }
        case PE_PanelButtonTool: {
            // Raised tool buttons (the calendar's arrows, icon buttons) show a panel only
            // while hovered or pressed.
            if (!hover && !down) return;
            QColor fill = styleMix(pal.color(QPalette::Button), gold, down ? 0.22 : 0.0);
            if (hover && !down) fill = styleMix(pal.color(QPalette::Button), pal.color(QPalette::ButtonText), 0.08);
            styleRoundedPanel(painter, option->rect, 10, fill, Qt::transparent);
            return;
        }
        case PE_FrameFocusRect:
            // The keyboard's place is the one ring of focus_ring, drawn over every control
            // that does not mark its focus itself; painted lists ring their current row.
            return;
        case PE_FrameButtonTool:
        case PE_FrameDefaultButton:
            return;
        case PE_PanelLineEdit: {
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth <= 0) {
                painter->fillRect(option->rect, pal.color(QPalette::Base));
                return;
            }
            const QColor border = focus ? gold : pal.color(QPalette::Mid);
            styleRoundedPanel(painter, option->rect, 10, enabled ? pal.color(QPalette::Base) : pal.color(QPalette::Window), border);
            return;
        }
        case PE_FrameLineEdit:
            return;  // the panel above draws its own border
        case PE_PanelMenu:
        case PE_FrameMenu: {
            // A popup menu takes the look of the page it opens from, whose palette it does not inherit.
            const QColor panel = AppTheme::of(widget).popupMenuBackground.value_or(pal.color(QPalette::Base));
            styleRoundedPanel(painter, option->rect, 0, panel, pal.color(QPalette::Mid));
            return;
        }
        case PE_PanelTipLabel: {
            styleRoundedPanel(painter, option->rect, 6, pal.color(QPalette::ToolTipBase), pal.color(QPalette::Mid));
            return;
        }
        case PE_IndicatorCheckBox:
        case PE_IndicatorRadioButton: {
            // A check box and a radio mark in the look: a ring in the text's colour that reads
            // on its page, filled with the accent when on.
            const bool on = option->state & State_On;
            const bool partly = option->state & State_NoChange;
            const qreal side = qMin(option->rect.width(), option->rect.height());
            const QRectF box = QRectF(QPointF(option->rect.center()) - QPointF(side / 2.0 - 0.5, side / 2.0 - 0.5), QSizeF(side - 1, side - 1));
            QColor ring = pal.color(QPalette::WindowText);
            ring.setAlphaF(enabled ? 0.7f : 0.35f);
            if (focus || (hover && !on)) ring = gold;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const bool radio = element == PE_IndicatorRadioButton;
            if (on || partly) {
                painter->setPen(QPen(enabled ? gold : ring, 1.5));
                painter->setBrush(radio ? Qt::NoBrush : QBrush(enabled ? gold : ring));
            } else {
                painter->setPen(QPen(ring, 1.5));
                painter->setBrush(Qt::NoBrush);
            }
            if (radio) painter->drawEllipse(box);
            else painter->drawRoundedRect(box, 4, 4);
            if (radio && on) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(enabled ? gold : ring);
                painter->drawEllipse(box.center(), box.width() * 0.27, box.height() * 0.27);
            } else if (!radio && (on || partly)) {
                // The mark in the ink that reads on the accent.
                QPen mark(pal.color(QPalette::HighlightedText), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                painter->setPen(mark);
                const qreal w = box.width(), h = box.height();
                if (partly && !on) {
                    painter->drawLine(QPointF(box.left() + w * 0.25, box.center().y()), QPointF(box.right() - w * 0.25, box.center().y()));
                } else {
                    QPainterPath tick;
                    tick.moveTo(box.left() + w * 0.24, box.top() + h * 0.52);
                    tick.lineTo(box.left() + w * 0.43, box.top() + h * 0.70);
                    tick.lineTo(box.left() + w * 0.77, box.top() + h * 0.32);
                    painter->setBrush(Qt::NoBrush);
                    painter->drawPath(tick);
                }
            }
            painter->restore();
            return;
        }
        case PE_IndicatorArrowDown:
        case PE_IndicatorArrowUp:
        case PE_IndicatorArrowLeft:
        case PE_IndicatorArrowRight: {
            QStringView name = u"expand_more";
            if (element == PE_IndicatorArrowUp) name = u"expand_less";
            else if (element == PE_IndicatorArrowLeft) name = u"chevron_left";
            else if (element == PE_IndicatorArrowRight) name = u"chevron_right";
            const qreal side = qMin(option->rect.width(), option->rect.height()) + 4;
            const QRectF box(QPointF(option->rect.center()) - QPointF(side / 2, side / 2), QSizeF(side, side));
            symbols::paint(*painter, name, box, enabled ? pal.color(QPalette::ButtonText) : pal.color(QPalette::PlaceholderText));
            return;
        }
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    // Divider lines take the look's divider colour. Qt draws a plain line in the text colour
    // (white on the dark look) and a sunken one in the light and dark shades.
    const QColor divider = option->palette.color(QPalette::Dark);
    if (element == CE_ShapedFrame) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        // A field of several lines has the rounded panel of a one-line field (its viewport lets
        // the panel show, see polish).
        if (frame && widget && widget->property(kRoundField).toBool()) {
            const bool enabled = option->state & State_Enabled;
            const QColor fill = enabled ? option->palette.color(QPalette::Base) : option->palette.color(QPalette::Window);
            if (frame->frameShape == QFrame::StyledPanel) {
                styleRoundedPanel(painter, option->rect, 10, fill, option->palette.color(QPalette::Mid));
                return;
            }
            // Its frame was taken away since: the square fill its viewport would have drawn.
            painter->fillRect(option->rect, fill);
        }
        if (frame && (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine)) {
            const QRect r = option->rect;
            const int width = qMax(1, frame->lineWidth);
            const QRect line = frame->frameShape == QFrame::HLine ? QRect(r.left(), r.center().y() - width / 2, r.width(), width)
                                                                  : QRect(r.center().x() - width / 2, r.top(), width, r.height());
            painter->fillRect(line, divider);
            return;
        }
    }
    if (element == CE_MenuItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator) {
            const QRect r = option->rect;
            painter->fillRect(QRect(r.left() + 8, r.center().y(), qMax(0, r.width() - 16), 1), divider);
            return;
        }
        if (item && item->text.contains(QLatin1Char('&'))) {
            QStyleOptionMenuItem literal(*item);
            literal.text = literalMenuText(item->text);
            QProxyStyle::drawControl(element, &literal, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
    const QPalette& pal = option->palette;
    if (control == CC_ScrollBar) {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return;
        const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        if (bar->minimum == bar->maximum || handle.isEmpty()) return;
        const bool active = (option->state & State_MouseOver) || (option->activeSubControls & SC_ScrollBarSlider);
        QColor c = pal.color(QPalette::Light);  // the look's strong border
        if (active) c = styleMix(c, pal.color(QPalette::WindowText), 0.25);
        const QRectF r = QRectF(handle).adjusted(2, 2, -2, -2);
        const qreal radius = qMin(r.width(), r.height()) / 2.0;
        styleRoundedPanel(painter, r, radius, c, Qt::transparent);
        return;
    }
    if (control == CC_ComboBox) {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (!combo) return;
        const bool enabled = option->state & State_Enabled;
        const bool focus = option->state & (State_HasFocus | State_On);
        if (combo->frame) {
            QColor fill = combo->editable ? pal.color(QPalette::Base) : pal.color(QPalette::Button);
            if (enabled && (option->state & State_MouseOver)) fill = styleMix(fill, pal.color(QPalette::ButtonText), 0.06);
            styleRoundedPanel(painter, option->rect, 10, fill, focus ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
        }
        const QRect arrow = subControlRect(control, option, SC_ComboBoxArrow, widget);
        const qreal side = 18;
        const QRectF box(QPointF(arrow.center()) - QPointF(side / 2, side / 2), QSizeF(side, side));
        symbols::paint(*painter, u"expand_more", box, enabled ? pal.color(QPalette::ButtonText) : pal.color(QPalette::PlaceholderText));
        return;
    }
    if (control == CC_ToolButton) {
        // A button that opens a menu when pressed (the ⋮ buttons) says so by its icon; the toolkit's
        // small down-arrow in its corner only reads as a stray mark.
        const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (tool && (tool->features & QStyleOptionToolButton::HasMenu) &&
            !(tool->features & QStyleOptionToolButton::MenuButtonPopup)) {
            QStyleOptionToolButton plain(*tool);
            plain.features &= ~QStyleOptionToolButton::HasMenu;
            QProxyStyle::drawComplexControl(control, &plain, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return {};
        // No arrow buttons: the groove is the whole bar and the handle moves along it.
        const QRect groove = option->rect;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const int length = horizontal ? groove.width() : groove.height();
        const int range = bar->maximum - bar->minimum;
        int handleLength = length;
        if (range > 0) {
            handleLength = int(qint64(length) * bar->pageStep / (range + qMax(1, bar->pageStep)));
            handleLength = qBound(qMin(kStyleScrollMinHandle, length), handleLength, length);
        }
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handleLength,
                                                  bar->upsideDown);
        const QRect handle = horizontal ? QRect(groove.x() + start, groove.y(), handleLength, groove.height())
                                        : QRect(groove.x(), groove.y() + start, groove.width(), handleLength);
        switch (sub) {
            case SC_ScrollBarGroove: return groove;
            case SC_ScrollBarSlider: return handle;
            case SC_ScrollBarAddLine:
            case SC_ScrollBarSubLine: return {};
            case SC_ScrollBarSubPage:
                return horizontal ? QRect(groove.x(), groove.y(), handle.x() - groove.x(), groove.height())
                                  : QRect(groove.x(), groove.y(), groove.width(), handle.y() - groove.y());
            case SC_ScrollBarAddPage:
                return horizontal ? QRect(handle.right() + 1, groove.y(), groove.right() - handle.right(), groove.height())
                                  : QRect(groove.x(), handle.bottom() + 1, groove.width(), groove.bottom() - handle.bottom());
            default: return {};
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

QString literalMenuText(const QString& text) {
    // The part after a tab is the shortcut's, which Qt draws without mnemonics.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    QString words = tab < 0 ? text : text.left(tab);
    words.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return tab < 0 ? words : words + text.mid(tab);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                 const QWidget* widget) const {
    QSize size = QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    // A field of one line, a picker and a spin box stand as tall as a button, whatever their
    // font: side by side in a form they line up, and none is a thin strip beside the others.
    // A frameless field (a search line drawn into its bar, a painted row's editor) keeps its own.
    bool framed = type == CT_SpinBox;
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); type == CT_LineEdit && frame) framed = frame->lineWidth > 0;
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option); type == CT_ComboBox && combo) framed = combo->frame;
    if (framed) size.setHeight(qMax(size.height(), kStyleFieldHeight));
    // The menu measured its entry with each "&" taken away: room for them as drawn.
    if (type == CT_MenuItem)
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            const QString words = item->text.section(QLatin1Char('\t'), 0, 0);
            if (const qsizetype amps = words.count(QLatin1Char('&')))
                size.rwidth() += int(amps) * item->fontMetrics.horizontalAdvance(QLatin1Char('&'));
        }
    return size;
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_ScrollBarExtent: return kStyleScrollExtent;
        case PM_ScrollBarSliderMin: return kStyleScrollMinHandle;
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical: return 0;
        case PM_MenuPanelWidth: return 1;
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 18;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_ScrollBar_Transient: return 0;
        case SH_ScrollBar_ContextMenu: return 0;
        case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
        default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void installAppStyle() {
    focus_ring::install();
    ModalOverlay::watchPresses();
    a11y::installAccessibleTree();
    style_sheet_release::install();
    if (qobject_cast<AppStyle*>(QApplication::style())) return;
    QApplication::setStyle(new AppStyle);
}
