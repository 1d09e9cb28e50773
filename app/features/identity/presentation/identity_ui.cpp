/*
 * Builds the plain widgets from which the identity screens are put together: styled text, icons,
 * tinted notes, cards, columns and the page frame. The larger pieces are made of the smaller ones,
 * so tintedNote wraps an iconLine, which in turn holds an icon and a text. The builders create
 * widgets without a parent, and a caller hands ownership over by adding them to a layout. Screens
 * that redraw themselves empty a column with clear and fill it again.
 */
#include "app/features/identity/presentation/identity_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace identity_ui {

AppText* text(const QString& value, qreal size, int weight, int maxLines, std::optional<QColor> color) {
    AppText* t = wallet_ui::text(value, size, weight, maxLines);
    // Without a colour the text keeps the one wallet_ui::text gave it.
    if (color) {
        AppTextStyle s = t->style();
        s.color = *color;
        t->setStyle(s);
    }
    return t;
}

QWidget* icon(QStringView name, const QColor& color, int px) {
    auto* l = new QLabel;
    l->setPixmap(symbols::icon(name, color).pixmap(px, px));
    l->setFixedSize(px, px);
    return l;
}

QWidget* iconLine(QStringView iconName, const QString& value, const QColor& tone, qreal size) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(icon(iconName, tone, 18), 0, Qt::AlignTop);
    l->addWidget(text(value, size, 500, 6, tone), 1);
    return w;
}

QWidget* tintedNote(QStringView iconName, const QString& value, const QColor& tone, const QString& objectName) {
    auto* inner = iconLine(iconName, value, tone);
    QColor fill = tone;
    fill.setAlphaF(0.10);
    QColor border = tone;
    border.setAlphaF(0.35);
    AppCardOptions o;
    o.padding = QMargins(12, 10, 12, 10);
    o.color = fill;
    o.borderColor = border;
    o.radius = 14;
    auto* c = new AppCard(inner, o);
    if (!objectName.isEmpty()) c->setObjectName(objectName);
    return c;
}

QWidget* card(QWidget* content, std::optional<QColor> border, std::function<void()> onTap, int padding) {
    AppCardOptions o;
    o.padding = QMargins(padding, padding, padding, padding);
    o.borderColor = border;
    o.onTap = std::move(onTap);
    return new AppCard(content, o);
}

QWidget* column(QVBoxLayout** layout, int spacing) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    // The layout belongs to the returned widget, so the caller's pointer is good only as long as
    // that widget lives.
    if (layout) *layout = l;
    return w;
}

QVBoxLayout* framePage(QWidget* screen, const QString& title, std::function<void()> back) {
    screen->setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    auto* root = new QVBoxLayout(screen);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(wallet_ui::pageHeader(title, std::move(back)));
    QVBoxLayout* col = nullptr;
    root->addWidget(wallet_ui::scrollPage(&col), 1);
    return col;
}

// Widgets are hidden at once because they stay children of the page until the event loop deletes
// them. The deletion is deferred since a redraw can start inside a tap on one of these very
// widgets. A nested layout would lose its item here but leave its widgets behind, so add widgets,
// not bare layouts, to a column that gets cleared.
void clear(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

}  // namespace identity_ui
