/*
 * Builds the shell that chat pages sit in and the small widgets that fill it. The constructor lays
 * out a fixed bar above a scroll area, and a page puts its rows into the column inside that area,
 * above a closing stretch. Colours are not fixed at build time: the frame, labels, rows and cards
 * hand a styling callback to followChatLook, which reads ChatAppColors when it runs. Taps leave
 * through std::function callbacks, and an empty one does nothing.
 */
#include "app/features/chat/presentation/home/chat_page_frame.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/home/chat_look.h"

ChatPageFrame::ChatPageFrame(const QString& objectName, const QString& title, std::function<void()> back, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("chatPageBar"));
    bar_->setFixedHeight(56);
    auto* bl = new QHBoxLayout(bar_);
    bl->setContentsMargins(8, 0, 12, 0);
    back_ = new QToolButton(bar_);
    back_->setObjectName(QStringLiteral("chatPageBack"));
    back_->setAutoRaise(true);
    back_->setIconSize(QSize(22, 22));
    // A page without a back callback gets no back button; the bar then holds just the title.
    back_->setVisible(bool(back));
    connect(back_, &QToolButton::clicked, this, [back] {
        if (back) back();
    });
    title_ = new QLabel(title, bar_);
    title_->setObjectName(QStringLiteral("chatPageTitle"));
    bl->addWidget(back_);
    bl->addWidget(title_, 1);
    layout->addWidget(bar_);
    scroll_ = new QScrollArea(this);
    // The scroll area sizes the column to its viewport, so rows get the page's width and add
    // height alone.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columnWidget_ = new QWidget(scroll_);
    // The column follows the page's width; long rows are cut, never scrolled sideways.
    columnWidget_->setMinimumSize(1, 1);
    columnWidget_->setObjectName(QStringLiteral("chatPageColumn"));
    column_ = new QVBoxLayout(columnWidget_);
    column_->setContentsMargins(16, 8, 16, 24);
    column_->setSpacing(8);
    // The stretch takes the spare height and keeps short pages at the top. Rows must be inserted
    // before it by index; a plain addWidget would land below it.
    column_->addStretch(1);
    scroll_->setWidget(columnWidget_);
    layout->addWidget(scroll_, 1);
    // Comes last because restyle() uses bar_, back_ and scroll_, which must exist before it can
    // run.
    followChatLook(this, [this] { restyle(); });
}

void ChatPageFrame::setTitle(const QString& title) { title_->setText(title); }
QString ChatPageFrame::title() const { return title_->text(); }

// Empties the layout from the front; takeAt hands over each item, so it is deleted here. Widgets
// go through deleteLater, which lets a row's own click handler call this without destroying the
// row under it. Until the event loop runs they are still children of columnWidget_, so a lookup by
// object name can find them. The closing stretch is removed too, and refilling starts from an
// empty layout.
void ChatPageFrame::clearColumn() {
    while (column_->count() > 0) {
        QLayoutItem* item = column_->takeAt(0);
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

void ChatPageFrame::restyle() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ChatAppColors::background());
    setPalette(pal);
    bar_->setStyleSheet(QStringLiteral("QWidget#chatPageBar{background:%1}QLabel{color:%2;font-size:18px;font-weight:bold}"
                                       "QToolButton{color:%2;font-size:18px;border:none}")
                            .arg(ChatAppColors::background().name(), ChatAppColors::textPrimary().name()));
    // The icon is drawn in a given colour, so the bar's stylesheet cannot recolour it and it is
    // made again here. The arrow follows the layout direction at this moment.
    back_->setIcon(symbols::icon(symbols::backName(layoutDirection()), ChatAppColors::textPrimary()));
    // The background is bound to the column's object name, so it does not spread to the rows
    // inside.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:%1}QWidget#chatPageColumn{background:%1}")
                               .arg(ChatAppColors::background().name()));
}

namespace chat_ui {

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    followChatLook(l, [l] {
        l->setStyleSheet(QStringLiteral("color:%1;font-size:14px;font-weight:bold;padding-top:8px").arg(ChatAppColors::textPrimary().name()));
    });
    return l;
}

// The choice of muted is kept in the callback and holds for the label's life; just the colour
// behind it is read again.
QLabel* body(const QString& text, QWidget* parent, bool muted) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    followChatLook(l, [l, muted] {
        l->setStyleSheet(QStringLiteral("color:%1;font-size:13px")
                             .arg((muted ? ChatAppColors::textMuted() : ChatAppColors::textSecondary()).name()));
    });
    return l;
}

QWidget* rowButton(const QString& key, const QString& glyph, const QString& label, std::function<void()> onTap, QWidget* parent,
                   const QColor& color, bool chevron) {
    auto* b = new QPushButton(parent);
    b->setObjectName(key);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // Rows made before they join their page take the interface's direction.
    const bool rtl = (parent ? parent->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    // A name of the icon set is drawn as the row's icon; anything else stays a text prefix.
    const bool named = !glyph.isEmpty() && symbols::has(glyph);
    // A button reads "&" as its shortcut mark: doubled, it shows as itself.
    QString shown = label;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Three cases: no glyph gives the label alone; a named one such as "storefront" gives an icon
    // and two spaces before "Chat store"; any other glyph is written out, then three spaces and
    // the label.
    QString text = glyph.isEmpty() || named ? shown : glyph + QStringLiteral("   ") + shown;
    if (named) text = QStringLiteral("  ") + text;
    b->setText(text);
    // The chevron sits at the row's far end, as on every other list row; glued to the label
    // it read as part of the text.
    QLabel* mark = nullptr;
    if (chevron) {
        auto* end = new QHBoxLayout(b);
        end->setContentsMargins(0, 0, 10, 0);
        end->addStretch(1);
        mark = new QLabel(b);
        mark->setObjectName(QStringLiteral("chatRowChevron"));
        // The mark lies on top of the button; letting the mouse through keeps presses and hover on
        // the button itself.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        symbols::setGlyph(mark, rtl ? u"chevron_left" : u"chevron_right", 20);
        end->addWidget(mark, 0, Qt::AlignVCenter);
    }
    // Ignored width means a long label cannot widen the column; it is cut at the row's edge.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (named) b->setIconSize(QSize(20, 20));
    // The row's colours follow the chat look: made once, they vanished in the other look.
    followChatLook(b, [b, mark, color, named, glyph] {
        // An invalid colour means the defaults: primary for the label, secondary for the icon. A
        // valid one tints both, while the chevron stays secondary.
        const QColor fg = color.isValid() ? color : ChatAppColors::textPrimary();
        if (mark) mark->setStyleSheet(QStringLiteral("color:%1;background:transparent").arg(ChatAppColors::textSecondary().name()));
        if (named) b->setIcon(symbols::icon(glyph, color.isValid() ? color : ChatAppColors::textSecondary()));
        // "left" is the reading start: Qt mirrors it in right-to-left rows ("right" sent Arabic rows left).
        b->setStyleSheet(QStringLiteral("QPushButton{color:%1;text-align:left;padding:12px 8px;border:none;font-size:14px}"
                                        "QPushButton:hover{background:%2}QPushButton:disabled{color:%3}")
                             .arg(fg.name(), ChatAppColors::surface().name(), ChatAppColors::textMuted().name()));
    });
    QObject::connect(b, &QPushButton::clicked, b, [onTap] {
        if (onTap) onTap();
    });
    return b;
}

QWidget* card(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("chatCard"));
    // A plain QWidget does not paint a stylesheet background without this attribute.
    w->setAttribute(Qt::WA_StyledBackground);
    followChatLook(w, [w] {
        w->setStyleSheet(QStringLiteral("QWidget#chatCard{background:%1;border:1px solid %2;border-radius:14px}")
                             .arg(ChatAppColors::surface().name(), ChatAppColors::border().name()));
    });
    return w;
}

// Finds the container from the widget, then the router in it. With no container, no router or an
// empty stack the call does nothing.
void popPage(QWidget* from) {
    if (di::ProviderContainer* c = di::ProviderScope::of(from)) {
        auto router = c->read(goRouterProvider);
        if (router && router->canPop()) router->pop();
    }
}

}  // namespace chat_ui
