/*
 * Provides the small widgets the inspection screens share and a scrolling pane that shows one
 * state at a time: loading, a message or cards. The widget builders delegate to deal_cards and
 * then adjust names, colours or button looks. Every pane state follows the same order: empty the
 * column, add the new content, then show what was added. The clear and show helpers also serve
 * cards that redraw themselves in place.
 */
#include "app/features/inspections/presentation/insp_ui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"

namespace insp {

QFrame* inspCard(const QString& key, Tone tone, QWidget* parent) { return deal_cards::card(key, tone, parent); }

QLabel* inspText(const QString& value, QWidget* parent, bool bold, std::optional<Tone> tone, const QString& key) {
    QLabel* l = deal_cards::text(value, parent, bold, tone);
    if (!key.isEmpty()) l->setObjectName(key);
    return l;
}

// Returns null when expertSpeedText has nothing to say, so callers must test the result before
// adding it to a layout.
QWidget* expertSpeedLine(const std::optional<ExpertSpeed>& speed, bool own, const QString& key, QWidget* parent) {
    const std::optional<QString> text = expertSpeedText(speed, own);
    if (!text) return nullptr;
    const QColor gold(0xD4, 0xB0, 0x74);
    auto* line = new QWidget(parent);
    line->setObjectName(key);
    line->setAccessibleName(*text);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Aligned to the top so that the icon stays beside the first line if the text takes several.
    row->addWidget(new AppIconView(symbols::icon(u"timer", gold), 14, gold, line), 0, Qt::AlignTop);
    QLabel* label = deal_cards::text(*text, line, true, Tone::accent);
    label->setObjectName(key + QStringLiteral("Text"));
    QFont f = label->font();
    f.setPixelSize(12);
    f.setWeight(QFont::Bold);
    label->setFont(f);
    label->setStyleSheet(label->styleSheet() + QStringLiteral("color: %1;").arg(gold.name()));
    row->addWidget(label, 1);
    return line;
}

QPushButton* inspButton(const QString& key, const QString& label, Style style, const QString& icon, QWidget* parent, bool enabled,
                        bool spinner, Tone tone) {
    deal_page::Control c;
    c.key = key;
    c.label = label;
    c.style = style;
    c.icon = icon;
    c.enabled = enabled;
    c.spinner = spinner;
    c.tone = tone;
    QPushButton* b = deal_cards::button(c, parent);
    // A workspace's main action and its companion take the one gold look; toned ones keep their tone.
    const bool gold = tone == Tone::neutral || tone == Tone::accent;
    if (gold && style == Style::filled) styleAsGoldButton(b);
    else if (gold && style == Style::outlined) styleAsGoldOutlineButton(b);
    return b;
}

// Empties a layout that will be reused. Widgets are hidden at once but deleted later, because a
// redraw is often started by a click on one of the very buttons being removed.
void inspClear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // A nested layout has to be emptied before its item is deleted: deleting a layout does not
        // delete the widgets it arranged, and they would stay behind in the parent.
        if (QLayout* l = item->layout()) inspClear(l);
        delete item;
    }
}

// A child added to a parent that is already visible starts hidden, so new content is shown here
// explicitly.
void inspShowAdded(QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Leaves alone a widget that was hidden on purpose. A new widget is hidden as well, but
        // lacks the explicit show/hide mark, so it is shown.
        if (QWidget* w = item->widget(); w && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))) w->show();
        if (QLayout* l = item->layout()) inspShowAdded(l);
    }
}

void inspSnack(QWidget* context, const QString& text) { showAppSnack(context, text); }

InspListPane::InspListPane(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    // Lets the body grow to the height of the viewport, which gives the stretches in the methods
    // below room to work with.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll_);
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(12);
    scroll_->setWidget(body);
    outer->addWidget(scroll_);
}

void InspListPane::showLoading() {
    inspClear(column_);
    column_->addStretch(1);
    auto* spinner = new AppSpinner(AppSpinner::Look{}, column_->parentWidget());
    spinner->setObjectName(QStringLiteral("inspLoading"));
    column_->addWidget(spinner, 0, Qt::AlignHCenter);
    column_->addStretch(1);
    inspShowAdded(column_);
}

// An empty retry function means no button. The stretches of 1 above and 2 below set the text above
// the middle: 300 px of spare height become 100 over it and 200 under it.
void InspListPane::showMessage(const QString& text, std::function<void()> retry) {
    inspClear(column_);
    column_->addStretch(1);
    QLabel* l = inspText(text, column_->parentWidget(), false, Tone::muted, QStringLiteral("inspMessage"));
    l->setAlignment(Qt::AlignCenter);
    column_->addWidget(l);
    if (retry) {
        QPushButton* b = inspButton(QStringLiteral("inspRetry"), tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), Style::text,
                                    QString(), column_->parentWidget());
        // The lambda holds its own copy of retry, as the argument is gone by the time of the
        // click.
        QObject::connect(b, &QPushButton::clicked, b, [retry] { retry(); });
        column_->addWidget(b, 0, Qt::AlignHCenter);
    }
    column_->addStretch(2);
    inspShowAdded(column_);
}

// Calls fill once, before returning, so it may refer to the caller's locals. The bottom room is
// added after the last card, and the stretch takes up any spare height so that the cards stay at
// the top.
void InspListPane::showCards(const std::function<void(QVBoxLayout*)>& fill, int bottomRoom) {
    inspClear(column_);
    fill(column_);
    column_->addSpacing(bottomRoom);
    column_->addStretch(1);
    inspShowAdded(column_);
}

}  // namespace insp
