/*
 * Draws and assembles the visual parts of the ledger screens: labels, icons, buttons, tags, line
 * cards, the sheet frame and a two-way choice. Labels take their colour once, when built, while
 * buttons, tags and cards paint themselves from their fields at each paint. A card turns one
 * ledger record into texts and a list of tags, and passes the tags to a flow container that places
 * them in runs. Presses leave through callbacks or the chosen signal; the word-mode card writes
 * the choice back into the provider container.
 */
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/money/display_formats.h"

namespace {
// Replaces the alpha instead of multiplying it, so fading a colour that is already translucent
// means passing the product, as LedgerButton's outline does.
QColor ledgerAlpha(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}
QString ledgerCss(const QColor& c) { return c.name(QColor::HexArgb); }
}  // namespace

QLabel* ledgerLabel(const QString& text, qreal px, int weight, const QColor& color, bool wrap, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    // Pixel sizes are whole numbers, so halves round up: 12.5 becomes 13 and 14.5 becomes 15.
    f.setPixelSize(int(px + 0.5));
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    l->setWordWrap(wrap);
    // Notes and rejection reasons come from ledger data; as plain text, their angle brackets show
    // as typed instead of being read as rich text.
    l->setTextFormat(Qt::PlainText);
    // Inside a button a label takes the button's roles and draws in ButtonText, the
    // application's (dark) look, not the page's: the colour holds for both.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    l->setPalette(p);
    return l;
}

QLabel* ledgerIcon(QStringView name, qreal px, const QColor& color, QWidget* parent) {
    QLabel* l = ledgerLabel(QString(), px, 400, color, false, parent);
    symbols::setGlyph(l, name, px);
    return l;
}

LedgerButton::LedgerButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!busy_ && action_) action_();
    });
    // No action is set yet, so a new button stays disabled until setAction gives it one.
    refreshEnabled();
}

void LedgerButton::setBusy(bool busy) {
    busy_ = busy;
    refreshEnabled();
    update();
}
void LedgerButton::setDanger(bool danger) {
    danger_ = danger;
    update();
}
void LedgerButton::setOutlined(bool outlined) {
    outlined_ = outlined;
    update();
}
void LedgerButton::setIconName(const QString& name) {
    glyph_ = name;
    update();
}
void LedgerButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    refreshEnabled();
}
// Both fields decide together: setAction during a busy spell does not reopen the button, and
// setBusy(false) does not enable one without an action.
void LedgerButton::refreshEnabled() { setEnabled(action_ && !busy_); }

QColor LedgerButton::buttonColor() const { return danger_ ? ChatAppColors::negative() : QColor::fromRgba(kLedgerGold); }

void LedgerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = buttonColor();
    // A busy button is disabled too but keeps its full colour; the fade is for one disabled for
    // another reason, such as having no action.
    if (!isEnabled() && !busy_) c = ledgerAlpha(c, 0.45);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (outlined_) {
        // ledgerAlpha sets the alpha outright, so the fade already in c is multiplied in: an
        // opaque colour on a disabled outline comes to 0.6 * 0.45 = 0.27.
        p.setPen(QPen(ledgerAlpha(c, 0.6 * c.alphaF()), 1.5));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
    }
    p.drawRoundedRect(r, 14, 14);
    const QColor ink = outlined_ ? c : (danger_ ? QColor(Qt::white) : QColor::fromRgba(0xFF1B1206));
    if (busy_) {
        p.setPen(QPen(ink, 2));
        // Angles count in sixteenths of a degree: the arc starts at twelve o'clock and sweeps
        // three quarters of a circle anticlockwise. It replaces the icon and label.
        p.drawArc(QRectF(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20), 90 * 16, 270 * 16);
        return;
    }
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::ExtraBold);
    const QString label = text();
    const qreal icon = glyph_.isEmpty() ? 0 : 18;
    // One line, scaled down when it does not fit.
    const qreal room = width() - 24 - (icon > 0 ? icon + 8 : 0);
    const qreal natural = QFontMetricsF(f).horizontalAdvance(label);
    // A width of 200 with an icon leaves 200 - 24 - 26 = 150; a label 200 wide at size 15 is then
    // drawn at 15 * 150 / 200 = 11.25, cut to 11. The size does not go below 8, and with no room
    // at all it stays 15.
    if (natural > room && room > 0) f.setPixelSize(std::max(8, int(15 * room / natural)));
    p.setFont(f);
    p.setPen(ink);
    if (icon > 0) symbols::paintWithText(p, glyph_, label, rect(), icon, layoutDirection());
    else p.drawText(rect(), Qt::AlignCenter, label);
}

LedgerFreeNote::LedgerFreeNote(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ledgerFreeNote"));
    // The selector names this frame alone, so the labels inside do not pick up the background and
    // the rounded corners.
    setStyleSheet(QStringLiteral("#ledgerFreeNote{background:%1;border-radius:14px;}").arg(ledgerCss(ChatAppColors::surfaceMuted())));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(ledgerIcon(u"info", 18, ChatAppColors::info()), 0, Qt::AlignTop);
    row->addWidget(ledgerLabel(tr2(QStringLiteral(u"مجّانيّة دائمًا. CorvelPay لا تحرّك مالًا هنا؛ هذا سجلّ لكما، وليست طرفًا في هذه الديون."),
                                   QStringLiteral("Always free. Corvel Pay moves no money here: this is your record, and it is "
                                                  "not a party to these debts.")),
                               12.5, 400, ChatAppColors::textSecondary()),
                   1);
}

LedgerTag::LedgerTag(const QString& label, const QColor& color, QWidget* parent)
    : QWidget(parent), label_(label), color_(color) {
    // The font is stored on the widget because sizeHint measures with it and paintEvent draws with
    // it; the two must agree or the label is cut.
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LedgerTag::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(label_) + 18, fm.height() + 6};
}

void LedgerTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ledgerAlpha(color_, 0.35), 1));
    p.setBrush(ledgerAlpha(color_, 0.12));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    // The 0.12 must match the brush's alpha above, since the text colour is chosen against that
    // tint.
    p.setPen(readableOnTint(color_, 0.12, ChatAppColors::palette()));
    p.drawText(rect(), Qt::AlignCenter, label_);
}

namespace {
// Tags side by side, wrapping onto further runs when the width runs out.
class LedgerTagFlow : public QWidget {
public:
    explicit LedgerTagFlow(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return {120, place(width() > 0 ? width() : 320, false)}; }
    QSize minimumSizeHint() const override { return {40, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // One pass both measures and places, so the height given to the layout agrees with where the
    // tags land. In a width of 100, take tags 60, 30 and 50 wide and 20 high: the second ends at
    // 66 + 30 = 96 and fits, the third would start at 102 and moves to y = 24, for a height of 44.
    // Without tags the height is 0.
    int place(int width, bool move) const {
        int x = 0, y = 0, rowHeight = 0;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QSize s = w->sizeHint();
            // The test on x keeps a tag wider than the whole row on its own run, with no empty run
            // above it.
            if (x > 0 && x + s.width() > width) {
                x = 0;
                y += rowHeight + 4;
                rowHeight = 0;
            }
            // Right-to-left runs are mirrored: in a width of 100, a tag 30 wide at x = 66 goes to
            // 100 - 66 - 30 = 4.
            if (move) w->setGeometry(rtl ? width - x - s.width() : x, y, s.width(), s.height());
            x += s.width() + 6;
            rowHeight = std::max(rowHeight, s.height());
        }
        return y + rowHeight;
    }
};
}  // namespace

QWidget* ledgerTagRow(const std::vector<LedgerTagLook>& tags, QWidget* parent) {
    auto* w = new LedgerTagFlow(parent);
    // The row owns the tags as their parent and finds them as direct children, so creating them is
    // enough; the order here is the order on screen.
    for (const LedgerTagLook& t : tags) new LedgerTag(t.label, t.color, w);
    return w;
}

LedgerLineTile::LedgerLineTile(const ChatLedgerLineDto& line, const QString& currency, std::optional<QString> strikeText,
                               std::optional<QColor> accent, std::vector<LedgerTagLook> extraTags,
                               std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), accent_(accent), onTap_(std::move(onTap)) {
    const bool en = RuntimeLocalizations::isEnglish();
    const bool strike = line.isStrike();
    const bool owesMe = line.owesMe();
    // A strike request takes the negative colour whichever way the debt runs; only an ordinary
    // line owed to the user gets the positive one.
    iconColor_ = owesMe && !strike ? ChatAppColors::positive() : ChatAppColors::negative();
    struck_ = line.struck;
    if (strike) {
        headline_ = tr2(QStringLiteral(u"شطب سطر: "), QStringLiteral("Strike a line: ")) + strikeText.value_or(QString());
    } else {
        headline_ = (owesMe ? tr2(QStringLiteral(u"عليه لي"), QStringLiteral("They owe me"))
                            : tr2(QStringLiteral(u"عليّ له"), QStringLiteral("I owe them"))) +
                    u' ' + moneyRun(ledgerAmount(line.amountMinor, currency, en));
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(ledgerIcon(strike ? u"remove_circle_outline" : (owesMe ? u"south_east" : u"north_east"), 24, iconColor_), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    QLabel* head = ledgerLabel(headline_, 15, 700, struck_ ? ChatAppColors::textMuted() : ChatAppColors::textPrimary());
    head->setObjectName(QStringLiteral("ledgerTileHeadline"));
    if (struck_) {
        QFont f = head->font();
        f.setStrikeOut(true);
        head->setFont(f);
    }
    col->addWidget(head);
    if (line.note && !line.note->isEmpty()) {
        QLabel* note = ledgerLabel(*line.note, 13, 400, ChatAppColors::textSecondary());
        QFont f = note->font();
        f.setStrikeOut(struck_);
        note->setFont(f);
        col->addWidget(note);
    }
    // Source and status come before the caller's tags, and tags_ keeps the labels in that same
    // order for tagLabels().
    std::vector<LedgerTagLook> tags{ledgerLineSourceTag(line, en), ledgerLineStatusTag(line, en)};
    tags.insert(tags.end(), extraTags.begin(), extraTags.end());
    for (const LedgerTagLook& t : tags) tags_ << t.label;
    col->addWidget(ledgerTagRow(tags));
    // The reason depends on the status as well, so a reason on a line that is not rejected stays
    // hidden.
    if (line.status == ledger_wire::rejected && line.rejectReason && !line.rejectReason->isEmpty())
        col->addWidget(ledgerLabel(tr2(QStringLiteral(u"مرفوض: "), QStringLiteral("Rejected: ")) + *line.rejectReason, 12, 400,
                                   ChatAppColors::negative()));
    // Shows the approval time once there is one, and the creation time until then.
    col->addWidget(ledgerLabel(ledgerTime(line.approvedAt ? line.approvedAt : line.createdAt), 11, 400,
                               ChatAppColors::textMuted(), false));
    row->addLayout(col, 1);
    if (onTap_) setCursor(Qt::PointingHandCursor);
}

void LedgerLineTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(accent_ ? ledgerAlpha(*accent_, 0.08) : ChatAppColors::surface());
    p.setPen(QPen(accent_ ? ledgerAlpha(*accent_, 0.5) : ChatAppColors::border(), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void LedgerLineTile::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card cancels the tap. The base handler still runs after the callback,
    // so the callback must not delete the tile on the spot; deleteLater is fine.
    if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
    QFrame::mouseReleaseEvent(event);
}

QWidget* ledgerSheetFrame(const QString& title, const std::vector<QWidget*>& children) {
    // Created without a parent, so the caller must take it over; the layout makes it the parent of
    // the children passed in.
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 12, 16, 16);
    col->setSpacing(12);
    auto* handle = new QFrame;
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;").arg(ledgerCss(ChatAppColors::border())));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    QLabel* t = ledgerLabel(title, 18, 700, ChatAppColors::textPrimary());
    t->setObjectName(QStringLiteral("ledgerSheetTitle"));
    col->addWidget(t);
    for (QWidget* c : children) col->addWidget(c);
    return w;
}

LedgerSegments::LedgerSegments(const QString& first, const QString& second, int selected, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString labels[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(labels[i]);
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(40);
        // A click toggles a checkable button, so pressing the selected segment would uncheck it;
        // setSelected puts both back in line. The signal goes out even when the choice is
        // unchanged.
        connect(b, &QPushButton::clicked, this, [this, i] {
            setSelected(i);
            Q_EMIT chosen(i);
        });
        buttons_[i] = b;
        row->addWidget(b, 1);
    }
    // Touches both buttons, so it has to come after the loop that creates them.
    setSelected(selected);
}

// Changes the look without emitting chosen. An index other than 0 or 1 leaves both segments
// unselected.
void LedgerSegments::setSelected(int index) {
    selected_ = index;
    for (int i = 0; i < 2; ++i) {
        const bool on = i == index;
        buttons_[i]->setChecked(on);
        buttons_[i]->setStyleSheet(
            QStringLiteral("QPushButton{border:1px solid %1;border-radius:10px;padding:6px;color:%2;background:%3;font-weight:%4;}")
                .arg(ledgerCss(ChatAppColors::border()),
                     ledgerCss(on ? ChatAppColors::textPrimary() : ChatAppColors::textSecondary()),
                     ledgerCss(on ? ledgerAlpha(QColor::fromRgba(kLedgerGold), 0.18) : QColor(Qt::transparent)),
                     on ? QStringLiteral("700") : QStringLiteral("400")));
    }
}

QWidget* buildLedgerWordModeCard(di::ProviderContainer& container) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("ledgerWordModeCard"));
    card->setStyleSheet(QStringLiteral("#ledgerWordModeCard{background:%1;border:1px solid %2;border-radius:14px;}")
                            .arg(ledgerCss(ChatAppColors::surface()), ledgerCss(ChatAppColors::border())));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    col->addWidget(ledgerLabel(tr2(QStringLiteral(u"الكلمات الملوّنة في المحادثة"), QStringLiteral("Coloured words in the chat")),
                               14.5, 700, ChatAppColors::textPrimary()));
    col->addWidget(ledgerLabel(
        tr2(QStringLiteral(u"حين تأتي «ليك» أو «ليّا» بجانب رقم تتلوّن الكلمة. الفحص على هذا الجهاز وحده، ولا يُرسَل شيء."),
            QStringLiteral("When “you have with me” or “I have with you” comes next to a number, the word is coloured. "
                           "Checked on this computer only; nothing is sent.")),
        12.5, 400, ChatAppColors::textSecondary()));
    // The mode is read once, so an open card does not follow a change made elsewhere.
    const LedgerWordMode mode = container.read(ledgerWordModeProvider);
    auto* seg = new LedgerSegments(tr2(QStringLiteral(u"أسجّلها بضغطة"), QStringLiteral("I record it with a tap")),
                                   tr2(QStringLiteral(u"تُسجَّل وحدها"), QStringLiteral("It records by itself")),
                                   mode == LedgerWordMode::tap ? 0 : 1);
    seg->setObjectName(QStringLiteral("ledgerWordMode"));
    // The container is held by plain pointer and must outlive the card; the connection itself ends
    // with the segments.
    di::ProviderContainer* c = &container;
    QObject::connect(seg, &LedgerSegments::chosen, seg, [c](int i) {
        // This mapping mirrors the one that picks the initial segment, so reordering the options
        // means changing both.
        c->read(ledgerWordModeProvider.notifier)->set(i == 0 ? LedgerWordMode::tap : LedgerWordMode::autoRecord);
    });
    col->addWidget(seg);
    return card;
}
