/*
 * Supplies the parts that sign-in pages are put together from: a scrolling page frame with two
 * corner slots, digit and phone inputs, caption and error lines, a country choice, a language
 * switch, buttons and a spinner. The buttons paint themselves, and where a size hint is measured
 * from the text it uses the same font as the painting, so the two must change together. Mirroring
 * for right-to-left pages is worked out from layoutDirection() while painting or placing. Presses
 * and choices leave through std::function callbacks, which are tested first because they may be
 * empty.
 */
#include "app/features/auth/presentation/widgets/auth_widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QtMath>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/user_content.h"

namespace {
QColor authGold() { return QColor::fromRgba(BrandColors::gold); }

// Keeps ASCII digits, converts Arabic-Indic (U+0660 to U+0669) and Extended Arabic-Indic (U+06F0
// to U+06F9) digits by their offset from zero, and drops all other characters. U+0663 is 3 above
// its zero and becomes '3', so a typed "٠١٢-3" gives "0123".
QString asciiDigitsOf(const QString& text) {
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9') out += c;
        else if (u >= 0x0660 && u <= 0x0669) out += QChar(u - 0x0660 + '0');
        else if (u >= 0x06F0 && u <= 0x06F9) out += QChar(u - 0x06F0 + '0');
    }
    return out;
}

// The page's scroll area, its hint its content's. QScrollArea's own hint is bounded by lines
// of its font, which no auth page draws with: measuring them opened a font engine of its own
// on the sign-in page's first frame.
class AuthPageScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Adds the frame on both sides to the content's hint. Without a content widget the start value
    // is QSize(), which is (-1, -1) and, with no frame, stays invalid, so a layout takes it as no
    // hint.
    QSize sizeHint() const override {
        const int f = 2 * frameWidth();
        return (widget() ? widget()->sizeHint() : QSize()) + QSize(f, f);
    }
};
}  // namespace

// A maxLength of 0 or less means no limit, as filter() cuts only for a positive one. The input
// method hint merely suggests a keyboard; pasted or typed text is restricted by filter().
DigitsLineEdit::DigitsLineEdit(int maxLength, QWidget* parent) : QLineEdit(parent), maxDigits_(maxLength) {
    setLayoutDirection(Qt::LeftToRight);
    setInputMethodHints(Qt::ImhDigitsOnly);
    connect(this, &QLineEdit::textChanged, this, &DigitsLineEdit::filter);
}

void DigitsLineEdit::filter() {
    QString digits = asciiDigitsOf(text());
    // The limit is applied after the filtering. QLineEdit's own maxLength would count separators
    // too: with a limit of 6, a pasted "12-34-56" would be cut to "12-34-" and leave only 1234,
    // while here it gives 123456.
    if (maxDigits_ > 0 && digits.size() > maxDigits_) digits.truncate(maxDigits_);
    // Ends the recursion: setText() below emits textChanged and enters this function again, now
    // with clean text that equals its digits.
    if (digits == text()) return;
    // Read before setText(), which moves the cursor to the end, and limited to the new length.
    // With the cursor at 3 in "12a" the text becomes "12" and the cursor goes to 2.
    const int cursor = std::min<int>(cursorPosition(), digits.size());
    setText(digits);
    setCursorPosition(cursor);
}

// Builds a scroll area around one content widget whose layout is column_, and top sets that
// column's upper margin. The layers above the frame are kept transparent so that the background
// filled in paintEvent() shows through them.
AuthPageFrame::AuthPageFrame(int top, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new AuthPageScroll(this);
    scroll->setObjectName(QStringLiteral("authPageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so long pages scroll only up and down and the
    // horizontal bar can stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, top, 20, 20);
    column_->setSpacing(0);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turns it on; the frame paints the page
    outer->addWidget(scroll);
    new ScreenHalo(this);
}

// The corner widget lies outside the layout and is placed by hand. raise() lifts it over the
// scroll area, which fills the whole frame and would otherwise cover it and take its clicks.
// setParent() hides a widget that comes from another parent, so a frame already on screen needs a
// show() from the caller.
void AuthPageFrame::setCornerWidget(QWidget* w) {
    corner_ = w;
    w->setParent(this);
    w->raise();
    placeCorners();
}

void AuthPageFrame::setStartCornerWidget(QWidget* w) {
    startCorner_ = w;
    w->setParent(this);
    w->raise();
    placeCorners();
}

// Puts corner_ at the end side with a margin of 12 and startCorner_ at the start side with a
// margin of 8, both at their hinted size. In a frame 400 wide a 100 wide corner_ goes to x = 288
// left to right and to x = 12 right to left; a 40 wide startCorner_ goes to 8 or to 352.
void AuthPageFrame::placeCorners() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (corner_) {
        const QSize s = corner_->sizeHint();
        corner_->setGeometry(rtl ? 12 : width() - s.width() - 12, 12, s.width(), s.height());
    }
    if (startCorner_) {
        const QSize s = startCorner_->sizeHint();
        startCorner_->setGeometry(rtl ? width() - s.width() - 8 : 8, 8, s.width(), s.height());
    }
}

void AuthPageFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeCorners();
}

void AuthPageFrame::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A switch of language moves the corners to the other side without a resize.
    if (e->type() == QEvent::LayoutDirectionChange) placeCorners();
}

void AuthPageFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppTheme::of(this).palette.background));
}

AppText* makeAuthCaption(QWidget* parent) {
    AppTextStyle style;
    style.size = 11;
    style.weight = 700;
    style.letterSpacing = 1.3;  // AppText leaves it out for Arabic text
    style.color = QColor::fromRgba(AppPalette::dark().textSecondary);
    auto* t = new AppText(QString(), style, parent);
    t->setContentsMargins(0, 16, 0, 8);
    return t;
}

// The line starts hidden and so takes no room in a layout until setAuthErrorLine() gives it a
// text.
AppText* makeAuthErrorLine(QWidget* parent) {
    AppTextStyle style;
    style.size = 12;
    style.weight = 600;
    style.color = QColor::fromRgba(AppPalette::dark().negative);
    auto* t = new AppText(QString(), style, parent);
    t->setMaxLines(3);
    t->setContentsMargins(0, 10, 0, 0);
    t->hide();
    return t;
}

// Visibility depends on whether there is a value, not on its length: no value hides the line,
// while a present but empty string leaves it shown without words. This fits the optional that
// authErrorText() returns.
void setAuthErrorLine(AppText* line, const std::optional<QString>& text) {
    line->setText(text.value_or(QString()));
    line->setVisible(text.has_value());
}

void styleAuthInput(QLineEdit* editor) {
    editor->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #14151C; color: #F4F1EA; border: 1px solid rgba(175,139,58,90); border-radius: 14px;"
        " padding: 6px 12px; } QLineEdit:focus { border-color: rgba(175,139,58,200); }"));
}

PhoneField::PhoneField(QWidget* parent)
    : AppCard(nullptr,
              [] {
                  // The options are made in a lambda that is called on the spot, because the base
                  // constructor needs them finished before this constructor's body runs.
                  AppCardOptions o;
                  o.padding = QMargins(14, 4, 14, 4);
                  o.borderColor = withOpacity(BrandColors::gold, 0.22);
                  return o;
              }(),
              parent) {
    // The base was given a null child since the row could not exist yet; setChild() hands it over
    // once it is filled.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    prefix_ = new QLabel(row);
    prefix_->setObjectName(QStringLiteral("phoneFieldPrefix"));
    prefix_->setLayoutDirection(Qt::LeftToRight);
    // The font is requested with a sample text, as the label stays empty until setCountry() runs
    // at the end.
    QFont f = AppTextStyle{16, 700}.font(QStringLiteral("+20"));
    prefix_->setFont(f);
    QPalette pal = prefix_->palette();
    pal.setColor(QPalette::WindowText, authGold());
    prefix_->setPalette(pal);
    auto* divider = new QFrame(row);
    divider->setFixedSize(1, 24);
    divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,40);"));
    // With 0 the field accepts a number of any length; it does not check the length against the
    // chosen country.
    editor_ = new DigitsLineEdit(0, row);
    editor_->setObjectName(QStringLiteral("phoneFieldInput"));
    editor_->setFrame(false);
    editor_->setFont(AppTextStyle{16, 600}.font(QStringLiteral("1")));
    // Replaces the digits-only hint set by DigitsLineEdit. The keyboard may now offer signs such
    // as "+", but filter() still removes them from the text.
    editor_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    editor_->setMinimumHeight(44);
    editor_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: #F4F1EA; }"));
    layout->addWidget(prefix_);
    layout->addWidget(divider);
    layout->addWidget(editor_, 1);
    setChild(row);
    setCountry(CountryCode::eg);
}

// "+20" keeps its sign in front inside an Arabic page.
void PhoneField::setCountry(CountryCode country) { prefix_->setText(bidi::ltr(country.dial())); }
void PhoneField::setHint(const QString& hint) { editor_->setPlaceholderText(hint); }

namespace {
// Every country other than eg gets the second name, so a third one needs its own branch here.
QString countryName(CountryCode c) {
    return c == CountryCode::eg ? tr2(QStringLiteral("مصر"), QStringLiteral("Egypt"))
                                : tr2(QStringLiteral("السعودية"), QStringLiteral("Saudi Arabia"));
}

// Paints the country's name and dialling code as two texts with separate fonts, since a plain
// button label has just one. The checked state selects the gold border, the fill and the heavier
// weights.
class CountryPill : public QAbstractButton {
public:
    CountryPill(CountryCode c, QWidget* parent) : QAbstractButton(parent), country_(c) {
        setObjectName(QStringLiteral("countryPill_") + c.iso().toLower());
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setMinimumHeight(46);
        setText(countryName(c));
    }
    QSize sizeHint() const override { return {160, 46}; }
    CountryCode country() const { return country_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        // The half pixel inset puts a 1 pixel pen on whole pixels and keeps the border from being
        // clipped at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(on ? withOpacity(BrandColors::gold, 0.85) : QColor(255, 255, 255, 36), on ? 1.4 : 1));
        p.setBrush(on ? QColor(0x2A, 0x22, 0x12) : QColor(0x14, 0x15, 0x1C));
        p.drawRoundedRect(r, 14, 14);
        const QColor ink = on ? authGold() : QColor::fromRgba(AppPalette::dark().textSecondary);
        const QString name = text();
        const QString dial = country_.dial();
        QFont nf = AppTextStyle{14, on ? 800 : 600}.font(name);
        QFont df = AppTextStyle{13, on ? 700 : 500}.font(dial);
        const int gap = 8;
        const int nw = QFontMetrics(nf).horizontalAdvance(name);
        const int dw = QFontMetrics(df).horizontalAdvance(dial);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Left edge of the name, gap and code taken as one centred group. With width 160, name 40,
        // code 30 and gap 8 it is 41: left to right the name starts at 41 and the code at 89,
        // right to left the code starts at 41 and the name at 79.
        int x = (width() - nw - gap - dw) / 2;
        p.setPen(ink);
        // Name first in reading order, the prefix after it.
        const QRect nameBox(rtl ? x + dw + gap : x, 0, nw, height());
        const QRect dialBox(rtl ? x : x + nw + gap, 0, dw, height());
        p.setFont(nf);
        p.drawText(nameBox, Qt::AlignCenter, name);
        p.setFont(df);
        // A dialling code keeps its "+" in front in either language: laid out right to left it
        // drew "20+", and the painter's own direction does not reach the text's paragraph.
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(dialBox, int(Qt::AlignCenter) | Qt::TextForceLeftToRight, bidi::ltr(dial));
    }

private:
    CountryCode country_;
};
}  // namespace

// Holds one pill for each country and keeps one selected. onChanged_ runs on a user's click only;
// setSelected() called from code changes the pills without a callback.
CountrySelector::CountrySelector(std::function<void(CountryCode)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("countrySelector"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (CountryCode::Value v : CountryCode::values) {
        auto* pill = new CountryPill(CountryCode(v), this);
        connect(pill, &QAbstractButton::clicked, this, [this, v] {
            // A checkable button flips itself when clicked, so a click on the selected pill would
            // switch it off. Setting the selection again restores it, and doing so first means the
            // callback already finds the new choice in place.
            setSelected(CountryCode(v));
            if (onChanged_) onChanged_(CountryCode(v));
        });
        pills_.push_back(pill);
        layout->addWidget(pill, 1);
    }
    // Matches the country a new PhoneField starts with, so the two agree before the first click.
    setSelected(CountryCode::eg);
}

void CountrySelector::setSelected(CountryCode country) {
    selected_ = country;
    // The pills are in no exclusive button group; this loop is what unchecks the others. The cast
    // holds because the constructor puts nothing but CountryPill objects into pills_.
    for (QAbstractButton* b : pills_) b->setChecked(static_cast<CountryPill*>(b)->country() == country);
}

void CountrySelector::retranslate() {
    for (QAbstractButton* b : pills_) b->setText(countryName(static_cast<CountryPill*>(b)->country()));
}

// Shows the language a press would switch to, not the active one. Until a container is attached
// the active code comes from RuntimeLocalizations and a press has no effect, because the click is
// connected only in the callback below.
LanguageToggleButton::LanguageToggleButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("auth-language-toggle"));
    setCursor(Qt::PointingHandCursor);
    active_ = RuntimeLocalizations::localeCode();
    setText(targetCode() == QStringLiteral("ar") ? QStringLiteral("العربية") : QStringLiteral("English"));
    setAccessibleName(text());
    // The other language's own name, written in that language.
    markTextLanguage(this, targetCode());
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) {
        di::bindTo<QString>(this, c, activeLocaleProvider, [this](const QString& code) {
            active_ = code;
            setText(targetCode() == QStringLiteral("ar") ? QStringLiteral("العربية") : QStringLiteral("English"));
            setAccessibleName(text());
            markTextLanguage(this, targetCode());
            // The two names differ in width and sizeHint() depends on the text, so the layout has
            // to ask for the hint again.
            updateGeometry();
            update();
        });
        di::ProviderContainer* container = &c;
        connect(this, &QAbstractButton::clicked, this, [this, container] {
            auto controller = container->read(localeControllerProvider.notifier);
            // QCoro starts a task when it is called, and it runs on after the Task object is
            // dropped, so the click handler need not wait for it.
            auto task = controller->setLanguage(targetCode());
            Q_UNUSED(task);
        });
    });
}

// Any active code other than "en" leads to English, so an unexpected code still gives a usable
// target.
QString LanguageToggleButton::targetCode() const {
    return active_ == QStringLiteral("en") ? QStringLiteral("ar") : QStringLiteral("en");
}

// The text box in paintEvent() is 44 narrower than the button, so the 48 added here leaves 4
// spare: a text 50 wide asks for 98 and gets a box of 54.
QSize LanguageToggleButton::sizeHint() const {
    const QFont f = AppTextStyle{13, 700}.font(text());
    return {QFontMetrics(f).horizontalAdvance(text()) + 48, 34};
}

void LanguageToggleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withOpacity(BrandColors::gold, 0.5), 1));
    p.setBrush(QColor(0x14, 0x15, 0x1C, underMouse() ? 255 : 220));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF globe(rtl ? width() - 31 : 11, (height() - 18) / 2.0, 18, 18);
    symbols::paint(p, u"language", globe, authGold());
    p.setFont(AppTextStyle{13, 700}.font(text()));
    p.setPen(QColor::fromRgba(AppPalette::dark().textPrimary));
    // The box leaves 34 pixels on the globe's side and 10 on the other, mirrored with the
    // direction so that the text does not run under the globe.
    const QRect textBox = rtl ? QRect(10, 0, width() - 44, height()) : QRect(34, 0, width() - 44, height());
    p.drawText(textBox, Qt::AlignCenter, text());
}

// An empty action makes the link look inactive, with muted text, an arrow cursor and no hover
// fill. The click is connected once and looks up action_ when pressed, so setAction() can replace
// the action later without connecting again.
AuthLinkButton::AuthLinkButton(const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setLabel(label);
    setAction(std::move(action));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

void AuthLinkButton::setLabel(const QString& label) {
    setText(label);
    updateGeometry();
}

void AuthLinkButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QSize AuthLinkButton::sizeHint() const {
    const QFont f = AppTextStyle{13, 600}.font(text());
    // Two pixels of slack: an advance that rounds up must not be elided.
    return {qCeil(QFontMetricsF(f).horizontalAdvance(text())) + 18, 34};
}

void AuthLinkButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (action_ && (underMouse() || isDown())) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(BrandColors::gold, isDown() ? 0.18 : 0.08));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    p.setFont(AppTextStyle{13, 600}.font(text()));
    p.setPen(action_ ? authGold() : QColor::fromRgba(AppPalette::dark().textMuted));
    const QFontMetrics fm(p.font());
    // Eliding takes effect only when the layout gives the link less width than it hinted.
    p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter, fm.elidedText(text(), Qt::ElideRight, width() - 14));
}

// The action is fixed at construction; an empty one leaves the look unchanged and makes a click do
// nothing.
OutlinedAuthButton::OutlinedAuthButton(const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(54);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

QSize OutlinedAuthButton::sizeHint() const { return {320, 54}; }

void OutlinedAuthButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
    p.setPen(QPen(withOpacity(BrandColors::gold, 0.55), 1.2));
    p.setBrush(QColor(0x12, 0x13, 0x19, isDown() ? 255 : 235));
    p.drawRoundedRect(r, 16, 16);
    QFont f = AppTextStyle{15, 800}.font(text());
    const int room = width() - 32;
    const int need = QFontMetrics(f).horizontalAdvance(text());
    // Shrinks a label that is too wide in proportion, down to 9 pixels at the least. At width 320
    // the room is 288, so a 15 pixel font that needs 360 becomes 15 * 288 / 360 = 12. Multiplying
    // first keeps the integer division from dropping the ratio to 0.
    if (need > room && room > 0) f.setPixelSize(std::max(9, f.pixelSize() * room / need));
    p.setFont(f);
    p.setPen(authGold());
    p.drawText(rect(), Qt::AlignCenter, text());
}

AuthBackButton::AuthBackButton(std::function<void()> action, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("authBackButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr2(QStringLiteral("العودة"), QStringLiteral("Back")));
    setAccessibleName(toolTip());
    // Captures its own copy of the action, so the button keeps no member for it and the action
    // cannot be replaced later.
    connect(this, &QAbstractButton::clicked, this, [action] {
        if (action) action();
    });
}

void AuthBackButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 20));
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    // The arrow points toward the start side.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal cx = width() / 2.0, cy = height() / 2.0, s = 8;
    // The sign mirrors the whole arrow. Left to right it is -1: with cx at 20 the shaft runs from
    // 28 to the tip at 12, and the two barbs start at 18, 6 above and 6 below the middle. Right to
    // left the tip is at 28.
    const qreal dir = rtl ? 1 : -1;
    QPainterPath path;
    path.moveTo(cx - dir * s, cy);
    path.lineTo(cx + dir * s, cy);
    path.moveTo(cx + dir * s - dir * 6, cy - 6);
    path.lineTo(cx + dir * s, cy);
    path.lineTo(cx + dir * s - dir * 6, cy + 6);
    p.setPen(QPen(QColor::fromRgba(AppPalette::dark().textPrimary), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Fixes the gold look for sign-in pages and leaves only the size to the caller.
AuthSpinner::AuthSpinner(int size, QWidget* parent) : AppSpinner(Look{size, authGold(), 2.5, 2, 8, 16}, parent) {}
