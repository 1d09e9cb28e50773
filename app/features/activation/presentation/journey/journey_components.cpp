/*
 * Builds and paints the widgets that make up a journey step: a scrolling scaffold that centres its
 * children, and the cards, labels, buttons and number chip placed in it. Text styles come from one
 * helper, so sizes and weights are set where each widget is built. Most colours are read from the
 * dark palette or the brand colours at construction, while the primary button looks up the current
 * theme each time it paints. The widgets hold no journey state: they show the strings they are
 * given, and the buttons report clicks through the callback passed in.
 */
#include "app/features/activation/presentation/journey/journey_components.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/theme/app_gradients.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_icon_badge.h"
#include "app/core/widgets/app_symbols.h"

namespace {

// Half of this goes into the scaffold's bottom margin, so raising it by 2 adds 1 pixel there and
// lifts a short step by half a pixel.
constexpr int kJourneyHeightReserve = 80;
// Used for text on the progress hint and the number chip; the chip's border and fill use
// BrandColors::gold instead.
constexpr QRgb kJourneyLightGold = 0xFFD4B074;

// With no colour given, the choice is left to the user of the style: JourneyLabel falls back to
// the primary text colour, and the number chip uses the style for its font alone and sets its own
// pen.
AppTextStyle journeyStyle(qreal size, int weight, std::optional<QColor> color = std::nullopt, qreal spacing = 0,
                          std::optional<qreal> lineHeight = std::nullopt) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    s.letterSpacing = spacing;
    s.lineHeight = lineHeight;
    return s;
}

// Centred variant of JourneyLabel with a high line limit, for running text. The alignment is set
// after construction because the label's constructor sets a leading one.
JourneyLabel* journeyText(const QString& text, const AppTextStyle& style, QWidget* parent) {
    auto* t = new JourneyLabel(text, style, parent);
    t->setMaxLines(20);
    t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return t;
}

}  // namespace

// The style is applied once, here: the font is picked for this text and the colour is written into
// the widget's style sheet.
JourneyLabel::JourneyLabel(const QString& text, const AppTextStyle& style, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    // Without this QLabel guesses the format, and a name or address containing something like
    // "<b>" would be rendered as markup instead of shown as typed.
    setTextFormat(Qt::PlainText);
    setFont(style.font(text));
    const QColor color = style.color.value_or(QColor::fromRgba(AppPalette::dark().textPrimary));
    // HexArgb keeps the alpha of a translucent colour; the default name() format would drop it.
    setStyleSheet(QStringLiteral("QLabel{color:%1;background:transparent;}").arg(color.name(QColor::HexArgb)));
    // The leading side is mirrored for right-to-left text, so Arabic begins at the right edge.
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The vertical Minimum policy makes the size hint the least height, so a layout may stretch
    // the label but not squeeze its lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

// Children appear in the order of the list and are reparented to the column by the layout, so the
// scaffold ends up owning them. Null entries are skipped, which lets a caller pass nullptr for a
// part that a step does not have.
JourneyScaffold::JourneyScaffold(const std::vector<QWidget*>& children, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("journeyScaffold"));
    // Needed for the centring: the column then fills the viewport height and the two stretches
    // share what is left over. When the step is taller than the viewport they shrink to nothing
    // and the area scrolls vertically.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    column_ = new QWidget;
    auto* outer = new QVBoxLayout(column_);
    // Start and end follow the layout direction.
    outer->setContentsMargins(20, 20, 20, 32);
    outer->setSpacing(0);
    outer->addStretch(1);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(16);
    for (QWidget* child : children)
        if (child) inner->addWidget(child);
    outer->addLayout(inner);
    outer->addStretch(1);
    // The scroll area takes ownership of the column here; column_ stays as a plain pointer for
    // resizeEvent.
    setWidget(column_);
}

// The bottom margin becomes 32 + 80 / 2 = 72 against 20 at the top. In a 600 high column, 508
// remain; a 300 high step gets 104 above and below, so its centre lies at 274, 26 above the
// middle. The margins are set outright rather than added to, so repeated resizes do not
// accumulate.
void JourneyScaffold::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The stretches centre a short step in the height the scroll area gives the column; the
    // reserve below it keeps the centre a little above the middle.
    if (auto* l = qobject_cast<QVBoxLayout*>(column_->layout())) l->setContentsMargins(20, 20, 20, 32 + kJourneyHeightReserve / 2);
}

QColor JourneyHeroCard::goldAccent() { return QColor::fromRgba(BrandColors::gold); }
QColor JourneyHeroCard::successAccent() { return QColor::fromRgba(AppPalette::dark().positive); }

// The base card starts without a child because the content is built in the body and handed over at
// the end with setChild. The accent tints both the icon and its badge, and reaches the card
// options at 0.4 opacity.
JourneyHeroCard::JourneyHeroCard(const QString& icon, const QString& title, const QString& body, const QColor& accent, QWidget* parent)
    : AppCard(nullptr, AppCardOptions{{20, 24, 20, 24}, std::nullopt, AppGradients::activationHero(), withOpacity(accent, 0.4), 20, {}, false},
              parent),
      title_(title),
      body_(body) {
    setObjectName(QStringLiteral("journeyHeroCard"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new AppIconBadge(symbols::icon(icon, accent), 56, accent, content), 0, Qt::AlignHCenter);
    const auto& pal = AppPalette::dark();
    auto* t = journeyText(title, journeyStyle(20, 800, QColor::fromRgba(pal.textPrimary)), content);
    t->setObjectName(QStringLiteral("journeyHeroTitle"));
    col->addWidget(t);
    // The 0 is the default letter spacing, written out to reach the line-height argument after it.
    auto* b = journeyText(body, journeyStyle(14, 400, QColor::fromRgba(pal.textSecondary), 0, 1.45), content);
    b->setObjectName(QStringLiteral("journeyHeroBody"));
    col->addWidget(b);
    setChild(content);
}

JourneyProgressHint::JourneyProgressHint(const QString& text, QWidget* parent)
    : AppText(text, journeyStyle(13, 700, QColor::fromRgba(kJourneyLightGold)), parent) {
    setObjectName(QStringLiteral("journeyProgressHint"));
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

JourneyNumberChip::JourneyNumberChip(const QString& number, QWidget* parent) : QWidget(parent), number_(number) {
    setObjectName(QStringLiteral("journeyNumberChip"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The style must match the one in paintEvent, letter spacing included, or the painted number will
// not fit the measured room. The extra 48 and 28 leave 24 at each side and 14 above and below: a
// number measuring 150.2 by 24 asks for 199 by 52.
QSize JourneyNumberChip::sizeHint() const {
    const QFontMetricsF fm(journeyStyle(20, 800, std::nullopt, 1.0).font(number_));
    return {qCeil(fm.horizontalAdvance(number_)) + 48, qCeil(fm.height()) + 28};
}

void JourneyNumberChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 pixel border on whole pixels; on the bare rectangle half
    // of it would fall outside the widget and be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor gold = QColor::fromRgba(BrandColors::gold);
    p.setPen(QPen(withOpacity(gold, 0.45), 1));
    p.setBrush(withOpacity(gold, 0.14));
    p.drawRoundedRect(box, 16, 16);
    p.setFont(journeyStyle(20, 800, std::nullopt, 1.0).font(number_));
    p.setPen(QColor::fromRgba(kJourneyLightGold));
    // A phone number reads left to right in either language.
    p.setLayoutDirection(Qt::LeftToRight);
    // These two characters are the Unicode left-to-right isolate and its closing mark. They keep a
    // leading "+" in front of the digits instead of letting right-to-left ordering move it to the
    // end.
    p.drawText(box, Qt::AlignCenter, QChar(0x2066) + number_ + QChar(0x2069));
}

// An empty action is how a caller asks for a disabled button; the state and the cursor are set
// once from it here.
JourneyPrimaryButton::JourneyPrimaryButton(const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)) {
    setObjectName(QStringLiteral("journeyPrimaryButton"));
    setText(label);
    // Tests the member and not the parameter, which has already been moved from.
    setEnabled(static_cast<bool>(action_));
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the check still matters if the button is
        // enabled later from outside.
        if (action_) action_();
    });
}

QSize JourneyPrimaryButton::sizeHint() const { return {240, 52}; }
// At this minimum width paintEvent has 120 - 32 = 88 pixels for the label and scales down a longer
// one.
QSize JourneyPrimaryButton::minimumSizeHint() const { return {120, 52}; }

void JourneyPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& pal = AppTheme::of(this).palette;
    const bool on = isEnabled();
    QColor fill = on ? QColor::fromRgba(BrandColors::gold) : QColor::fromRgba(pal.surfaceMuted);
    // Pressed is tested before hover because the pointer is normally over a button while it is
    // held down; in the other order the darker shade would hardly show.
    if (on && isDown()) fill = fill.darker(112);
    else if (on && underMouse()) fill = fill.lighter(106);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
    if (hasFocus() && on) {
        p.setPen(QPen(QColor::fromRgba(pal.textPrimary), 1.5));
        p.setBrush(Qt::NoBrush);
        // The focus ring is inset by 1, so its radius is 15 rather than 16 to stay parallel to the
        // button's corner.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 15, 15);
    }
    const AppTextStyle style = journeyStyle(15.5, 700);
    QFont f = style.font(text());
    const QFontMetricsF fm(f);
    const qreal room = width() - 32;
    // A long label is shrunk to one line instead of being cut: at width 240 the room is 208, so a
    // label 260 wide gets its font scaled by 208 / 260 = 0.8. The room > 0 test keeps a button 32
    // wide or narrower from asking for a zero or negative font size.
    if (fm.horizontalAdvance(text()) > room && room > 0) f.setPointSizeF(f.pointSizeF() * room / fm.horizontalAdvance(text()));
    p.setFont(f);
    p.setPen(on ? QColor::fromRgba(BrandColors::onGold) : QColor::fromRgba(pal.textMuted));
    p.drawText(rect(), Qt::AlignCenter, text());
}

// Unlike the primary button, this one stays enabled when the action is empty, and a click then
// does nothing. The action is held by the connected lambda, so it lives as long as the connection.
JourneySecondaryButton::JourneySecondaryButton(const QString& label, std::function<void()> action, QWidget* parent)
    : AppLinkButton(label, journeyStyle(14, 600, QColor::fromRgba(AppPalette::dark().textSecondary)), parent) {
    setObjectName(QStringLiteral("journeySecondaryButton"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

// Shows the message as centred text with no card around it, and also keeps the string in message_.
JourneyStepNotice::JourneyStepNotice(const QString& message, QWidget* parent) : QWidget(parent), message_(message) {
    setObjectName(QStringLiteral("journeyStepNotice"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 16);
    l->addWidget(journeyText(message, journeyStyle(14, 500, QColor::fromRgba(AppPalette::dark().textSecondary)), this));
}

// Uses JourneyLabel directly rather than journeyText, so label and value line up at the leading
// edge instead of being centred. The content is complete before setChild passes it to the card.
JourneyInfoRow::JourneyInfoRow(const QString& label, const QString& value, QWidget* parent)
    : AppCard(nullptr, AppCardOptions{{16, 14, 16, 14}, std::nullopt, std::nullopt, std::nullopt, 20, {}, false}, parent) {
    setObjectName(QStringLiteral("journeyInfoRow"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    const auto& pal = AppPalette::dark();
    auto* l = new JourneyLabel(label, journeyStyle(12, 500, QColor::fromRgba(pal.textMuted)), content);
    auto* v = new JourneyLabel(value, journeyStyle(15, 600, QColor::fromRgba(pal.textPrimary)), content);
    // Leaves room for a long value such as an address to wrap, but caps it at four lines so that
    // one row cannot fill the step.
    v->setMaxLines(4);
    col->addWidget(l);
    col->addWidget(v);
    setChild(content);
}

// Adds nothing to AppSpinner beyond a fixed look in the brand gold and an object name.
JourneySpinner::JourneySpinner(QWidget* parent) : AppSpinner(Look{40, QColor::fromRgba(BrandColors::gold), 3, 8, 12, 30}, parent) {
    setObjectName(QStringLiteral("journeySpinner"));
}
