/*
 * Builds the panels, rows, messages and tiles of the domain screens, and turns minor units given
 * as text into display money. The widgets are put together once in their constructors from shared
 * helpers: domain_look supplies colours and texts, domainCard the frame, domainLtrValue the bold
 * values. Taps and retries go out through the callbacks handed in. The money functions stand apart
 * from the widgets and return an em dash when there is no readable integer.
 */
#include "app/core/widgets/domain_panels.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"

namespace domain_look {
// These are functions, not constants like kGold, because the palette is looked up at each call.
// The constructors below call them while building, so a widget receives the colours of that
// moment.
QColor panelFill() { return QColor::fromRgba(AppColors::palette().surface); }
QColor panelBorder() { return QColor::fromRgba(AppColors::palette().border); }
QColor textMain() { return QColor::fromRgba(AppColors::palette().textPrimary); }
QColor textSecondary() { return QColor::fromRgba(AppColors::palette().textSecondary); }
QColor textMuted() { return QColor::fromRgba(AppColors::palette().textMuted); }

AppText* text(const QString& value, qreal size, int weight, int maxLines, const QColor& color) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    if (maxLines > 1) s.lineHeight = 1.4;
    // The same limit decides both class and line height: one line gives a plain AppText, two or
    // more a wrapping one with 1.4 spacing.
    auto* t = maxLines > 1 ? new WrappingAppText(value, s) : new AppText(value, s);
    t->setMaxLines(maxLines);
    return t;
}
}  // namespace domain_look

namespace {

AppCard* domainCard(QWidget* inner, std::function<void()> onTap = {}, int padding = 14) {
    AppCardOptions o;
    o.padding = QMargins(padding, padding, padding, padding);
    o.color = domain_look::panelFill();
    o.borderColor = domain_look::panelBorder();
    o.radius = 16;
    o.onTap = std::move(onTap);
    return new AppCard(inner, o);
}

// A code such as "A-102" has no right-to-left letter and is forced left to right. One Arabic
// letter is enough to send the value through moneyRun instead and leave the label its inherited
// direction.
QLabel* domainLtrValue(const QString& value, const QColor& color) {
    // Figures, ids and codes are drawn left to right. A value with words in it ("1,250.00 جنيه",
    // "استلم 2 من 2") reads in its words' direction with each amount one isolated run: forced
    // left to right, the currency word of an Arabic money text would stand right of the digits.
    const bool words = std::any_of(value.begin(), value.end(),
                                   [](QChar c) { return c.direction() == QChar::DirR || c.direction() == QChar::DirAL; });
    auto* v = new QLabel(words ? moneyRun(value) : value);
    if (!words) v->setLayoutDirection(Qt::LeftToRight);
    // Values come from callers, so a "<" or "&" in one is shown as typed, not read as markup.
    v->setTextFormat(Qt::PlainText);
    QFont f = v->font();
    f.setBold(true);
    v->setFont(f);
    // QColor::name() gives #RRGGBB, so an alpha in the colour has no effect here.
    v->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
    return v;
}

}  // namespace

DomainPanel::DomainPanel(const QString& title, QWidget* trailing, QWidget* child, QWidget* parent) : QWidget(parent) {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->addWidget(domain_look::text(title, 15, 800, 2, domain_look::textMain()), 1);
    if (trailing) top->addWidget(trailing);
    col->addLayout(top);
    // A layout of its own under the title row: whatever a caller adds later through body() lands
    // below the title and after the first child.
    body_ = new QVBoxLayout;
    body_->setSpacing(8);
    if (child) body_->addWidget(child);
    col->addLayout(body_);
    auto* l = new QVBoxLayout(this);
    // The bottom margin lies outside the card and is the gap between stacked panels.
    l->setContentsMargins(0, 0, 0, 12);
    l->addWidget(domainCard(inner, {}, 16));
}

DomainStatRow::DomainStatRow(const QString& label, const QString& value, std::optional<QColor> valueColor, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Both sides are held to the top, so when the label wraps to two lines the value stays level
    // with its first line.
    row->addWidget(domain_look::text(label, 13, 400, 2, domain_look::textSecondary()), 1, Qt::AlignTop);
    row->addWidget(domainLtrValue(value, valueColor.value_or(domain_look::textMain())), 0, Qt::AlignTop);
}

// Done is tested first, so a finished step has the same colour whether it was optional or
// required.
QColor DomainCheckRow::markerColor(const Options& o) {
    if (o.done) return QColor::fromRgba(domain_look::kDone);
    return o.optional ? domain_look::textSecondary() : QColor::fromRgba(domain_look::kRequired);
}

DomainCheckRow::DomainCheckRow(const Options& o, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    const QString marker = o.done ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked");
    row->addWidget(new AppIconView(symbols::icon(marker, markerColor(o)), 20, markerColor(o)), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(domain_look::text(o.label, 14, 600, 3, o.done ? domain_look::textMain() : domain_look::textSecondary()));
    if (!o.done && o.hint) col->addWidget(domain_look::text(*o.hint, 12, 400, 3, domain_look::textMuted()));
    row->addLayout(col, 1);
    // Needs a label and a callable action; a label alone makes no button, and std::function would
    // throw if called empty.
    if (!o.done && o.actionLabel && o.onAction) {
        auto* b = new QPushButton(*o.actionLabel);
        // The name is built from the action's label, not the row's, so code that finds the button
        // by name depends on that wording.
        b->setObjectName(QStringLiteral("check_action_") + *o.actionLabel);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        // The handler needs its own copy: the options are only a reference to the caller's object,
        // which may be gone by the time of the click.
        std::function<void()> action = o.onAction;
        connect(b, &QPushButton::clicked, b, [action] { action(); });
        row->addWidget(b, 0, Qt::AlignTop);
    }
}

DomainMessage::DomainMessage(const QString& message, std::function<void()> onRetry, const QString& icon, QWidget* parent)
    : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(12);
    // This stretch and the one at the end share the spare height equally, which centres the
    // content vertically.
    col->addStretch();
    const QString name = icon.isEmpty() ? QStringLiteral("inbox") : icon;
    col->addWidget(new AppIconView(symbols::icon(name, domain_look::textSecondary()), 40, domain_look::textSecondary()), 0,
                   Qt::AlignHCenter);
    AppText* t = domain_look::text(message, 14, 400, 6, domain_look::textSecondary());
    t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    col->addWidget(t);
    if (onRetry) {
        auto* b = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")));
        b->setObjectName(QStringLiteral("domainMessageRetry"));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, b, [onRetry] { onRetry(); });
        col->addWidget(b, 0, Qt::AlignHCenter);
    }
    col->addStretch();
}

DomainListTile::DomainListTile(const Options& o, QWidget* parent) : QWidget(parent) {
    const QColor tint = o.color.value_or(QColor::fromRgba(domain_look::kGold));
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(symbols::icon(o.icon, tint), 22, tint));
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(domain_look::text(o.title, 14, 700, 1, domain_look::textMain()));
    // An empty subtitle counts as none, so the title is not left with a blank line under it.
    if (o.subtitle && !o.subtitle->isEmpty()) col->addWidget(domain_look::text(*o.subtitle, 12, 400, 2, domain_look::textSecondary()));
    row->addLayout(col, 1);
    if (o.trailing) row->addWidget(domainLtrValue(*o.trailing, o.color.value_or(domain_look::textMain())));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 8);
    // The tap action belongs to the card; the tile itself handles no clicks, and its 8-pixel gap
    // below is outside the card.
    l->addWidget(domainCard(inner, o.onTap));
}

// Text is trimmed, then read as hexadecimal or decimal. "0x1F4" runs 1, then 1*16+15 = 31, then
// 31*16+4 = 500 minor units; "-0x1F4" gives -500. A bad digit, as in "0x1G", ends the loop with ok
// false, and the result is the dash.
QString moneyFromMinor(const std::optional<QString>& minor, const QString& currency) {
    const QString t = minor ? minor->trimmed() : QString();
    if (t.isEmpty()) return QStringLiteral("—");
    std::optional<MinorUnits> n;
    QStringView digits(t);
    const bool signed_ = digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'));
    // The sign is set aside only to find the "0x" behind it. The decimal parser further down gets
    // the whole trimmed text, sign included.
    QStringView body = signed_ ? digits.mid(1) : digits;
    // The size check keeps a bare "0x" out of this branch, where a loop over no digits would
    // otherwise yield zero.
    if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && body.size() > 2) {
        MinorUnits v = 0;
        bool ok = true;
        for (QChar ch : body.mid(2)) {
            const int d = QString(ch).toInt(&ok, 16);
            if (!ok) break;
            v = v * 16 + d;
        }
        // The minus is applied once all digits are in, as the loop builds only the magnitude.
        if (ok) n = digits.startsWith(QLatin1Char('-')) ? MinorUnits(-v) : v;
    } else {
        n = parseDecimalInteger(t);
    }
    if (!n) return QStringLiteral("—");
    return displayMoney(*n, currency);
}

// The dash for a missing amount passes through moneyRun as well, so callers need no separate case
// for it.
QString moneyInTextFromMinor(const std::optional<QString>& minor, const QString& currency) {
    return moneyRun(moneyFromMinor(minor, currency));
}
