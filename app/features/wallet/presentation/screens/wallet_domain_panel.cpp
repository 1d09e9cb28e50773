/*
 * Supplies the parts of the wallet's titled panels: a card with a title row and a body the caller
 * fills, a label-value line for that body, and the formatting of minor units given as text.
 */
#include "app/features/wallet/presentation/screens/wallet_domain_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/widgets/app_text.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace wallet_ui {

// The title takes the free width and pushes the trailing item to the row's end. body_ starts empty
// and sits inside the card; callers add their rows to it through body().
DomainPanel::DomainPanel(const QString& title, QWidget* trailing, QWidget* parent) : QWidget(parent) {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->addWidget(text(title, 15, 800, 2), 1);
    if (trailing) top->addWidget(trailing);
    col->addLayout(top);
    body_ = new QVBoxLayout;
    body_->setSpacing(8);
    col->addLayout(body_);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(card(inner));
}

QWidget* domainStatRow(const QString& label, const QString& value, std::optional<QColor> color) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    AppText* l = text(label, 13, 400, 2);
    l->setFallbackColor(AppText::ColorRole::textSecondary);
    row->addWidget(l, 1);
    auto* v = new QLabel(value);
    v->setLayoutDirection(Qt::LeftToRight);
    QFont f = v->font();
    f.setBold(true);
    v->setFont(f);
    // The colour is written without its alpha, so a translucent colour comes out solid.
    if (color) v->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color->name()));
    row->addWidget(v);
    return w;
}

QString moneyFromMinor(const QString& minor, const QString& currency) {
    const QString t = minor.trimmed();
    // Blank text is kept away from the parser. The test below asks whether a number was read and
    // not whether it is zero, so "0" is formatted as an amount while "12a" gives the dash.
    const std::optional<MinorUnits> n = t.isEmpty() ? std::nullopt : parseDecimalInteger(t);
    if (!n) return QStringLiteral("—");
    return formatMinorUnits(*n) + QLatin1Char(' ') + displayCurrency(currency);
}

}  // namespace wallet_ui
