#include "app/core/widgets/icon_label_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "app/core/theme/mirrored_geometry.h"
#include "app/core/theme/program_fonts.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// A radio or check mark makes the button a choice row: it reads from its mark at the start.
bool isChoiceMark(QStringView name) { return name.startsWith(u"radio_button") || name.startsWith(u"check_box"); }

// The label's size in its font, kept by text and font: layouts ask a button its size again
// and again, and the same labels come back on every page that is built anew.
QSize labelSize(const QFont& font, const QString& text) {
    static program_fonts::Measures<QSize> sizes;
    const QString key = program_fonts::measureKey(font) + QChar(0x1F) + text;
    if (const QSize* kept = sizes.find(key)) return *kept;
    const QSize size = QFontMetrics(font).size(Qt::TextShowMnemonic, text);
    sizes.keep(key, size);
    return size;
}
}  // namespace

IconLabelButton::IconLabelButton(QStringView iconName, const QString& text, QWidget* parent)
    : QPushButton(text, parent), iconName_(iconName.toString()) {
    setCursor(Qt::PointingHandCursor);
    if (isChoiceMark(iconName)) alignment_ = Qt::AlignLeading;
}

IconLabelButton::IconLabelButton(QWidget* parent) : IconLabelButton(QStringView(), QString(), parent) {}

IconLabelButton::IconLabelButton(const QString& text, QWidget* parent) : IconLabelButton(QStringView(), text, parent) {}

void IconLabelButton::setIconName(QStringView name) {
    if (name == iconName_) return;
    iconName_ = name.toString();
    updateGeometry();
    update();
}

void IconLabelButton::setIconColor(const QColor& color) {
    iconColor_ = color;
    update();
}

void IconLabelButton::setContentAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

bool IconLabelButton::hasIcon() const { return !iconName_.isEmpty() || !icon().isNull(); }

int IconLabelButton::gap() const { return !hasIcon() || text().isEmpty() ? 0 : 8; }

IconLabelButton::Parts IconLabelButton::parts() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The push button's own contents box: the style's frame, or a style sheet's border and padding.
    const QRect box = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const int iconSide = hasIcon() ? iconSize().width() : 0;
    const int iconHeight = hasIcon() ? iconSize().height() : 0;
    const int room = std::max(0, box.width() - iconSide - gap());
    Parts out;
    out.shownText = fontMetrics().elidedText(text(), Qt::ElideRight, room);
    const int textWidth = std::min(room, fontMetrics().horizontalAdvance(out.shownText));
    const IconTextPlaces at = iconTextPlaces(box, QSize(iconSide, iconHeight), textWidth, gap(), layoutDirection(), alignment_ & Qt::AlignLeading);
    out.icon = at.icon;
    out.label = at.text;
    return out;
}

QRect IconLabelButton::iconRect() const { return parts().icon; }

QRect IconLabelButton::labelRect() const { return parts().label; }

QSize IconLabelButton::sizeHint() const {
    ensurePolished();
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.icon = QIcon();
    int w = 0, h = 0;
    if (hasIcon()) {
        w = iconSize().width() + gap();
        h = iconSize().height();
    }
    // As a push button measures: an empty one is as wide as a short word.
    const bool empty = text().isEmpty();
    const QSize textSize = labelSize(font(), empty ? QStringLiteral("XXXX") : text());
    if (!empty || w == 0) w += textSize.width();
    if (!empty || h == 0) h = std::max(h, textSize.height());
    opt.rect.setSize(QSize(w, h));
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(w, h), this);
}

QSize IconLabelButton::minimumSizeHint() const { return sizeHint(); }

void IconLabelButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QIcon given = opt.icon;
    opt.icon = QIcon();
    opt.text.clear();
    // The panel, hover, press and focus frame, as any push button draws them.
    p.drawControl(QStyle::CE_PushButton, opt);
    const Parts at = parts();
    if (!at.icon.isEmpty() && !iconName_.isEmpty()) {
        const QColor ink = iconColor_.isValid() && isEnabled()
                               ? iconColor_
                               : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        symbols::paint(p, iconName_, at.icon, ink);
    } else if (!at.icon.isEmpty()) {
        // A QIcon set through the push button's own setIcon (symbols::setButtonIcon) is kept too.
        given.paint(&p, at.icon, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    // The label through the style too, so a style sheet's colour and font for the state apply;
    // with no icon in the option nothing in it is mirrored again.
    opt.text = at.shownText;
    opt.rect = at.label;
    p.drawControl(QStyle::CE_PushButtonLabel, opt);
}
