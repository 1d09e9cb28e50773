/*
 * Builds a row of four checkable buttons in an exclusive group and reports the user's pick as a
 * signal. The row keeps no choice of its own beyond the checked button: the owner passes the
 * choice and the count to setContent, and a click goes back out through filterPicked. The fixed
 * filter array sets the order for building, refreshing and reading out the labels.
 */
#include "app/features/chat/presentation/home/chat_deals_filter_row.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {
constexpr QRgb kFilterGold = 0xFFAF8B3A;
constexpr QRgb kFilterOnGold = 0xFF1B1206;
constexpr DealsFilter kFilters[] = {DealsFilter::needsYou, DealsFilter::active, DealsFilter::done, DealsFilter::all};
}  // namespace

ChatDealsFilterRow::ChatDealsFilterRow(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("chatDealsFilterBar"));
    group_->setExclusive(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    for (DealsFilter f : kFilters) {
        auto* b = new QPushButton(dealsFilterLabel(f, 0), this);
        b->setObjectName(QStringLiteral("chatDealsFilter_") + dealsFilterName(f));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedHeight(32);
        // The enum value doubles as the group id, so button() and the click handler convert with a
        // plain cast. The values must stay distinct and never be -1, which QButtonGroup takes as a
        // request to pick an id itself.
        group_->addButton(b, int(f));
        row->addWidget(b);
    }
    row->addStretch(1);
    // A press on the choice in force keeps it; the arrows move and choose within the group.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT filterPicked(DealsFilter(id)); });
    followChatLook(this, [this] { restyle(); });
}

void ChatDealsFilterRow::setContent(DealsFilter chosen, int needsYou) {
    for (DealsFilter f : kFilters) {
        QAbstractButton* b = button(f);
        b->setText(dealsFilterLabel(f, needsYou));
        // Setting the check from code doesn't emit idClicked, so a refresh can't come back as a
        // pick. Going from active to all, unchecking active is ignored by the exclusive group;
        // checking all then releases it.
        b->setChecked(f == chosen);
        // Tab comes to the row at its choice, as to a radio group; the arrows go on from there
        // (Qt moves this stop with the keyboard once a choice has it).
        b->setFocusPolicy(f == chosen ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

QAbstractButton* ChatDealsFilterRow::button(DealsFilter f) const { return group_->button(int(f)); }

QString ChatDealsFilterRow::shownWords() const {
    QStringList words;
    for (DealsFilter f : kFilters) words << button(f)->text();
    return words.join(tr2(QStringLiteral("، "), QStringLiteral(", ")));
}

void ChatDealsFilterRow::restyle() {
    // The colours are written into the text as #rrggbb, so a changed look shows only once this
    // runs again.
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:16px;padding:0 14px;"
                                 "font-size:13px;font-weight:bold}"
                                 "QPushButton:checked{background:%4;color:%5;border:none}")
                      .arg(ChatAppColors::surfaceMuted().name(), ChatAppColors::textSecondary().name(), ChatAppColors::divider().name(),
                           QColor::fromRgba(kFilterGold).name(), QColor::fromRgba(kFilterOnGold).name()));
}
