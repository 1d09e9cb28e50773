/*
 * Draws a rounded card around one child widget and, when its options make it tappable, lets it act
 * as a button for mouse, keyboard and screen reader. The options drive everything: applyOptions
 * pushes them into margins, cursor, focus policy and shadow, while painting and the accessible
 * view read them afresh each time. A left click, Return, Enter or Space, and a reader's press all
 * end in activate, which emits the signal and then runs the tap action. New options or a palette
 * change go through applyOptions again.
 */
#include "app/core/widgets/app_card.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/core/theme/app_theme.h"
#include "app/core/theme/box_shadow.h"
#include "app/core/widgets/accessible_names.h"

namespace {
// A card with a tap action is a button to a screen reader, named by the texts it shows
// (read when asked, so a card whose texts arrive later reads them).
class AppCardAccessible : public QAccessibleWidget {
public:
    explicit AppCardAccessible(AppCard* card) : QAccessibleWidget(card, QAccessible::Client) {}
    QAccessible::Role role() const override {
        const auto* card = static_cast<const AppCard*>(widget());
        if (!card->isTappable()) return QAccessible::Client;
        // `chosen` has three states: unset reads as a plain button, while false and true both read
        // as a radio button, off or on.
        return card->options().chosen ? QAccessible::RadioButton : QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override {
        const auto* card = static_cast<const AppCard*>(widget());
        // A name set on the card itself wins over the texts it shows.
        if (t == QAccessible::Name && card->isTappable() && card->accessibleName().isEmpty())
            return a11y::shownWords(card);
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        // A card picked among others (the current workspace) says so.
        if (widget()->property("selected").toBool()) st.selected = true;
        if (const std::optional<bool>& chosen = static_cast<const AppCard*>(widget())->options().chosen) {
            st.checkable = true;
            st.checked = *chosen;
        }
        return st;
    }
    QStringList actionNames() const override {
        if (static_cast<const AppCard*>(widget())->isTappable()) return {pressAction()};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // As the keyboard presses it.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Delivered before sendEvent returns, so the event can live on the stack;
            // keyPressEvent then takes it to activate.
            QCoreApplication::sendEvent(widget(), &enter);
        }
        else QAccessibleWidget::doAction(name);
    }
};

// Qt asks with the object's own class name first, then its base classes' names, so a subclass of
// the card gets this view too. Null leaves the object to Qt's other factories.
QAccessibleInterface* appCardAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("AppCard"))
        if (auto* card = qobject_cast<AppCard*>(object)) return new AppCardAccessible(card);
    return nullptr;
}
}  // namespace

AppCard::AppCard(QWidget* child, const Options& options, QWidget* parent) : QWidget(parent), options_(options) {
    // A function static, so the factory is installed once, by the first card built.
    static const bool factory = [] {
        QAccessible::installFactory(&appCardAccessibleFactory);
        return true;
    }();
    (void)factory;
    // The layout has to exist before setChild and applyOptions, which both use it without a check.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    setAttribute(Qt::WA_Hover);
    setChild(child);
    applyOptions();
}

void AppCard::setChild(QWidget* child) {
    // Setting the same child again must stop here, or the child being kept would be scheduled for
    // deletion.
    if (child_ == child) return;
    // The card disposes of the child it replaces, so callers must not keep using the old pointer.
    if (child_) child_->deleteLater();
    child_ = child;
    if (child_) static_cast<QVBoxLayout*>(layout())->addWidget(child_);
    if (child_ && options_.gradient) applyAppInk(child_, AppThemeMode::dark);
}

void AppCard::setOptions(const Options& options) {
    // Compared before the options are overwritten, with unset counted as false: unset to false
    // tells a reader nothing, false to true does.
    const bool toldChosen = options_.chosen.value_or(false) != options.chosen.value_or(false);
    options_ = options;
    applyOptions();
    if (toldChosen) {
        QAccessible::State changed;
        // Marks which flag changed, not its new value; a reader gets that from state().
        changed.checked = true;
        QAccessibleStateChangeEvent told(this, changed);
        QAccessible::updateAccessibility(&told);
    }
}

QColor AppCard::resolvedFill() const {
    if (options_.color) return *options_.color;
    return QColor::fromRgba(AppTheme::of(this).palette.surface);
}

QColor AppCard::resolvedBorder() const {
    if (options_.borderColor) return *options_.borderColor;
    return QColor::fromRgba(AppTheme::of(this).palette.border);
}

QList<BoxShadow> AppCard::shadows() const {
    if (!options_.elevated) return {};
    if (isTappable()) return {{QColor(0, 0, 0, 0x59), QPointF(0, 3), 10, 0}};  // raised depth 6
    const bool light = AppTheme::modeOf(this) == AppThemeMode::light;
    // The first byte is the alpha: 0x1A is 26 of 255, about 10% black in the light look, against
    // 0x66, 40%, in the dark one.
    return {{QColor::fromRgba(light ? 0x1A000000 : 0x66000000), QPointF(0, 12), 28, -4},
            {QColor::fromRgba(light ? 0x0F000000 : 0x33000000), QPointF(0, 1), 4, 0}};
}

void AppCard::applyOptions() {
    layout()->setContentsMargins(options_.padding);
    // Every hero gradient is a dark surface: what stands on it reads the dark look's ink,
    // whichever look the page around it has.
    if (options_.gradient && child_) applyAppInk(child_, AppThemeMode::dark);
    setCursor(isTappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Without a tap action the card takes no focus, so the Tab order, which asks for TabFocus,
    // leaves it out.
    setFocusPolicy(isTappable() ? Qt::StrongFocus : Qt::NoFocus);
    const QList<BoxShadow> list = shadows();
    if (list.isEmpty()) {
        if (shadow_) setGraphicsEffect(nullptr);  // deletes it
        shadow_ = nullptr;
    } else {
        if (!shadow_) {
            // The widget owns the effect once it is set, so one effect is kept and fed new shadows
            // rather than built each time.
            shadow_ = new BoxShadowEffect(this);
            setGraphicsEffect(shadow_);
        }
        shadow_->setShadows(list, resolvedRadius());
    }
    update();
}

void AppCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = resolvedRadius();
    // Half a pixel in on each side, so the one-pixel border falls on whole pixels: on a card 100
    // wide the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    if (options_.gradient) p.fillPath(shape, options_.gradient->over(rect(), layoutDirection()));
    else p.fillPath(shape, resolvedFill());
    if (isTappable() && (hovered_ || pressed_)) {
        // Over a gradient the touch feedback is black, over a plain fill gold.
        const QColor base = options_.gradient ? QColor(0, 0, 0) : QColor::fromRgba(BrandColors::gold);
        // Pressed wins over hovered, as both are usually true under a mouse.
        const qreal a = options_.gradient ? (pressed_ ? 0.12 : 0.06) : (pressed_ ? 0.10 : 0.05);
        p.fillPath(shape, withOpacity(base, a));
    }
    QPen pen(resolvedBorder());
    pen.setWidthF(1.0);
    p.setPen(pen);
    p.drawPath(shape);
}

void AppCard::activate() {
    if (!isTappable()) return;
    const auto action = options_.onTap;  // the action may replace our options
    Q_EMIT tapped();
    action();
}

void AppCard::mousePressEvent(QMouseEvent* event) {
    if (isTappable() && event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
        // Returning without the base class keeps the press here; on a card with no tap action
        // QWidget ignores it and it goes on to the parent.
        return;
    }
    QWidget::mousePressEvent(event);
}

void AppCard::mouseReleaseEvent(QMouseEvent* event) {
    if (pressed_ && event->button() == Qt::LeftButton) {
        // Cleared and repainted before activate, since the action may change the card. A release
        // outside the card drops the tap.
        pressed_ = false;
        update();
        if (rect().contains(event->position().toPoint())) activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void AppCard::keyPressEvent(QKeyEvent* event) {
    if (isTappable() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AppCard::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void AppCard::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

// The shadow's colours are stored in the effect, so a repaint alone would keep the old look's
// strength.
void AppCard::changeEvent(QEvent* event) {
    // The ambient look decides the default fill, border and shadow strength.
    if (event->type() == QEvent::PaletteChange) applyOptions();
    QWidget::changeEvent(event);
}
