/*
 * Builds a one-line editor that paints its own hint and caret on top of QLineEdit, and a card that
 * holds it. A proxy style gives the toolkit's caret zero width, so the visible one is drawn in
 * paintEvent, while the field has focus and cursorOn_ is set. Focus changes, cursor moves and the
 * blink timer set that flag and ask for a repaint.
 */
#include "app/core/widgets/app_text_field.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_text_style.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/mirrored_geometry.h"

namespace {
AppTextStyle textStyle() {
    AppTextStyle s;
    s.size = 15;
    s.weight = 700;
    s.letterSpacing = 0.2;
    return s;
}

// Hides the toolkit's cursor, which is always drawn in the text colour; ours is gold.
class NoCursorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_TextCursorWidth) return 0;
        return QProxyStyle::pixelMetric(m, o, w);
    }
};
}  // namespace

AppNameLineEdit::AppNameLineEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Built from the style's name, so the proxy gets a base of its own: handed the application's
    // style object, it would take ownership of it. setStyle does not take ownership either, hence
    // the parent.
    auto* style = new NoCursorStyle(QApplication::style()->name());
    style->setParent(this);
    setStyle(style);
    blink_ = new QTimer(this);
    connect(blink_, &QTimer::timeout, this, [this] {
        cursorOn_ = !cursorOn_;
        update();
    });
    // Shows the caret at once where it lands, even in the dark half of a blink; without focus it
    // stays hidden.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        cursorOn_ = hasFocus();
        update();
    });
    restyle();
}

void AppNameLineEdit::setHint(const QString& hint) {
    // The hint is painted, not a placeholder a reader finds: it names the field unless the
    // code gave one of its own.
    if (accessibleName().isEmpty() || accessibleName() == hint_) setAccessibleName(hint);
    // Must follow the check above, which needs the old hint to tell a name set here from one given
    // elsewhere.
    hint_ = hint;
    update();
}

QColor AppNameLineEdit::cursorColor() const { return QColor::fromRgba(BrandColors::gold); }

void AppNameLineEdit::restyle() {
    setFont(textStyle().font(text()));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Highlight, withOpacity(BrandColors::gold, 0.35));
    setPalette(pal);
}

void AppNameLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter p(this);
    if (text().isEmpty() && !hint_.isEmpty()) {
        AppTextStyle hs;
        hs.size = 15;
        hs.weight = 500;
        p.setFont(hs.font(hint_));
        p.setPen(QColor::fromRgba(AppTheme::of(this).palette.textMuted));
        QTextOption opt(Qt::AlignVCenter | MirroredGeometry(layoutDirection(), rect()).horizontal(Qt::AlignLeading));
        opt.setTextDirection(layoutDirection());
        p.drawText(QRectF(rect()).adjusted(2, 0, -2, 0), hint_, opt);
    }
    if (hasFocus() && cursorOn_) {
        const QRect c = cursorRect();
        // Two pixels wide around the centre of the toolkit's cursor rectangle: a centre at 40
        // fills 39.25 to 41.25.
        p.fillRect(QRectF(c.center().x() - 0.75, c.top(), 2, c.height()), cursorColor());
    }
}

void AppNameLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    cursorOn_ = true;
    // A flash time of zero asks for a steady cursor (a desktop setting; the screenshot tool's too).
    if (const int flash = QApplication::cursorFlashTime(); flash > 0) {
        // Each tick flips the caret, so one phase is half the flash time: 1000 gives 500 on and
        // 500 off. Very short times are held at 100 a phase.
        blink_->setInterval(qMax(100, flash / 2));
        blink_->start();
    }
    update();
}

void AppNameLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Left running, the timer would go on flipping the flag and repainting a field that shows no
    // caret.
    blink_->stop();
    cursorOn_ = false;
    update();
}

void AppNameLineEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ParentChange) restyle();
}

AppTextField::AppTextField(const QString& hint, QWidget* parent) : AppCard(nullptr, parent) {
    Options o;
    o.padding = QMargins(12, 12, 12, 12);
    o.borderColor = withOpacity(BrandColors::gold, 0.22);
    o.elevated = false;
    setOptions(o);
    editor_ = new AppNameLineEdit(this);
    editor_->setHint(hint);
    setChild(editor_);
}
