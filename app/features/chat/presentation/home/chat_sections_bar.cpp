/*
 * Paints the chat home's tab bar and turns mouse and keys into requests. The owner pushes state in
 * through setContent, and the bar answers with tabChosen, mergeRequested and splitRequested; it
 * does not change the selection or the merge itself. Merged, the tabs are All and Statuses; split,
 * they are Chats, Deals and Statuses, so Statuses is the last index in both. A press starts the
 * hold timer, and whether it is still running at release tells a tap from a hold. Index -1 stands
 * for no tab in the pressed, hovered, dragged and keyed fields.
 */
#include "app/features/chat/presentation/home/chat_conversations_screen.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/window/app_window.h"
#include "app/core/window/window_buttons.h"
#include "app/core/window/window_channel.h"
#include "app/features/chat/calls/presentation/chat_call_entry.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include <QAccessible>

#include "app/features/chat/presentation/home/chat_conversation_options.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_realtime_off_note.h"
#include "app/features/chat/presentation/home/chat_share_banner.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"
#include "app/features/chat/presentation/home/chat_statuses_page.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"
#include "app/platform/platform_providers.h"
#include "app/features/chat/presentation/home/chat_home_colours.h"

// --- the tab bar ---

ChatSectionsBar::ChatSectionsBar(QWidget* parent) : QWidget(parent), hold_(new QTimer(this)) {
    setFixedHeight(kHeight);
    setMouseTracking(true);
    // Focus comes by the Tab key and not by a click, so the keyboard ring does not appear for
    // mouse users.
    setFocusPolicy(Qt::TabFocus);
    // Heard as a tab, not a nameless filler.
    setProperty("accessibleRole", int(QAccessible::PageTab));
    setProperty(kKeepsClearOfMessages, true);
    announce();
    hold_->setSingleShot(true);
    hold_->setInterval(kDragHoldMs);
    // The button has been held long enough. On the merged tab this asks for the split at once; on
    // Chats or Deals it begins a drag that release will finish. Holding Statuses starts nothing,
    // and since the timer is spent, its release is no tap either.
    connect(hold_, &QTimer::timeout, this, [this] {
        if (pressed_ < 0) return;
        if (merged_) {
            if (pressed_ == 0) {
                pressed_ = -1;
                Q_EMIT splitRequested();
            }
            return;
        }
        if (pressed_ == 0 || pressed_ == 1) {
            dragging_ = pressed_;
            update();
        }
    });
}

void ChatSectionsBar::setContent(bool merged, int selectedIndex, int chatsCount, int dealsCount, bool statusesUnseen) {
    merged_ = merged;
    selected_ = selectedIndex;
    chats_ = chatsCount;
    deals_ = dealsCount;
    unseen_ = statusesUnseen;
    // Merging drops a tab, so the key position may point past the end: 2 with two tabs left
    // becomes 1, still Statuses. The -1 of an unfocused bar passes through unchanged.
    if (keyed_ >= tabCount()) keyed_ = tabCount() - 1;
    announce();
    update();
}

QString ChatSectionsBar::tabLabel(int index) const {
    if (merged_ && index == 0) return tr2(QStringLiteral("الكل"), QStringLiteral("All"));
    if (!merged_ && index == 0) return tr2(QStringLiteral("المحادثات"), QStringLiteral("Chats"));
    if (!merged_ && index == 1) return tr2(QStringLiteral("الصفقات"), QStringLiteral("Deals"));
    return tr2(QStringLiteral("الحالات"), QStringLiteral("Statuses"));
}

void ChatSectionsBar::announce() {
    // The bar is one control to a screen reader: its name is the tab the keys are on (the
    // selected one until they move), with its count, its dot and whether it is selected.
    const int at = keyed_ >= 0 ? keyed_ : selected_;
    const QString comma = tr2(QStringLiteral("، "), QStringLiteral(", "));
    QString name = tabLabel(at);
    const bool statuses = at == tabCount() - 1;
    // The merged tab speaks the sum, so 3 chats and 2 deals are passed on as 5. Statuses has no
    // count, just the word for new.
    const int count = statuses ? 0 : merged_ ? chats_ + deals_ : at == 0 ? chats_ : deals_;
    if (count > 0) name += comma + chat_home::badgeLabel(count);
    if (statuses && unseen_) name += comma + tr2(QStringLiteral("جديدة"), QStringLiteral("new"));
    if (at == selected_) name += comma + tr2(QStringLiteral("محدّد"), QStringLiteral("selected"));
    // Repaints and counts that change nothing audible end here, so the same name is not set twice.
    // A full name reads like "Statuses, new, selected".
    if (name == accessibleName()) return;
    setAccessibleName(name);
    setAccessibleDescription(tr2(QStringLiteral("أقسام الدردشة: تنقّل بالأسهم واختر بمفتاح الإدخال"),
                                 QStringLiteral("Chat sections: arrows to move, Enter to choose")));
}

void ChatSectionsBar::keyPressEvent(QKeyEvent* e) {
    // Keypad Enter carries the keypad modifier; it is masked out so that key works like the main
    // Enter.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) {
        // Alt with an arrow is the way back, not a tab.
        QWidget::keyPressEvent(e);
        return;
    }
    const int n = tabCount();
    int at = keyed_ >= 0 ? keyed_ : selected_;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (e->key()) {
    // Indexes run in reading order while arrows are physical: right to left, Left from tab 0 goes
    // to 1.
    case Qt::Key_Left: at += rtl ? 1 : -1; break;
    case Qt::Key_Right: at += rtl ? -1 : 1; break;
    case Qt::Key_Home: at = 0; break;
    case Qt::Key_End: at = n - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Choosing emits the signal and returns; selected_ waits for the owner's next setContent.
    case Qt::Key_Space: Q_EMIT tabChosen(at); return;
    default: QWidget::keyPressEvent(e); return;
    }
    // Moving stops at the ends and does not wrap: Left from 0 gives -1, held at 0.
    keyed_ = std::clamp(at, 0, n - 1);
    announce();
    update();
}

void ChatSectionsBar::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Each arrival starts from the selected tab, not from where the keys were last time.
    keyed_ = selected_;
    announce();
    update();
}

void ChatSectionsBar::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    keyed_ = -1;
    announce();
    update();
}

// Painting and hit testing share this geometry. With 400 pixels and three tabs each is 133 wide,
// and right to left tab 0 takes visual place 2, starting at 266. The pixel left over belongs to no
// tab, so tabAt gives -1 there.
QRect ChatSectionsBar::tabRect(int index) const {
    const int n = tabCount();
    const int w = width() / n;
    const int visual = layoutDirection() == Qt::RightToLeft ? n - 1 - index : index;
    return QRect(visual * w, 0, w, height());
}

int ChatSectionsBar::tabAt(const QPoint& p) const {
    for (int i = 0; i < tabCount(); ++i)
        if (tabRect(i).contains(p)) return i;
    return -1;
}

void ChatSectionsBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ChatAppColors::background());
    p.setPen(QPen(ChatAppColors::divider(), 1));
    p.drawLine(0, 0, width(), 0);
    struct Tab {
        QString glyph, label;
        int count;
        bool dot;
    };
    std::vector<Tab> tabs;
    if (merged_) {
        tabs.push_back({QStringLiteral("all_inbox"), tr2(QStringLiteral("الكل"), QStringLiteral("All")), chats_ + deals_, false});
    } else {
        tabs.push_back({QStringLiteral("forum"), tr2(QStringLiteral("المحادثات"), QStringLiteral("Chats")), chats_, false});
        tabs.push_back({QStringLiteral("handshake"), tr2(QStringLiteral("الصفقات"), QStringLiteral("Deals")), deals_, false});
    }
    tabs.push_back({QStringLiteral("donut_large"), tr2(QStringLiteral("الحالات"), QStringLiteral("Statuses")), 0, unseen_});
    // The order in this list must match tabLabel() and the indexes sent with tabChosen.
    for (int i = 0; i < int(tabs.size()); ++i) {
        const QRect r = tabRect(i);
        const bool on = i == selected_;
        const bool dragSource = dragging_ == i;
        // While dragging, the other of the first two tabs lights up under the pointer, the same
        // rule the release applies.
        const bool dropTarget = dragging_ >= 0 && hover_ == i && i != dragging_ && i <= 1;
        p.setOpacity(dragSource ? 0.3 : 1.0);
        QFont f = font();
        p.setPen(dropTarget || on ? QColor::fromRgba(kHomeGold) : ChatAppColors::textMuted());
        const qreal side = dropTarget ? 30 : 24;
        // The icon is centred in a 30 pixel slot: at size 24 it starts 11 below the top, at 30 it
        // starts 8 below, so it grows around the same centre.
        const QRectF icon(r.center().x() - side / 2, r.top() + 8 + (30 - side) / 2, side, side);
        symbols::paint(p, tabs[std::size_t(i)].glyph, icon, dropTarget || on ? QColor::fromRgba(kHomeGold) : ChatAppColors::textMuted());
        // The fade of a dragged tab covers its icon; the label and badge are drawn at full
        // strength.
        p.setOpacity(1.0);
        f.setPixelSize(12);
        f.setBold(on);
        p.setFont(f);
        p.setPen(on ? ChatAppColors::textPrimary() : ChatAppColors::textMuted());
        p.drawText(QRect(r.left(), r.top() + 40, r.width(), 20), Qt::AlignCenter, tabs[std::size_t(i)].label);
        const QString badge = chat_home::badgeLabel(tabs[std::size_t(i)].count);
        if (!badge.isEmpty()) {
            QFont bf = font();
            bf.setPixelSize(10);
            bf.setBold(true);
            // At least 18 wide, equal to its height, so a short count makes a circle and longer
            // text a pill.
            const int w = std::max(18, QFontMetrics(bf).horizontalAdvance(badge) + 10);
            const QRect b(r.center().x() + 8, r.top() + 6, w, 18);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kHomeGold));
            p.drawRoundedRect(b, 9, 9);
            p.setFont(bf);
            p.setPen(QColor::fromRgba(kHomeOnGold));
            p.drawText(b, Qt::AlignCenter, badge);
        }
        if (tabs[std::size_t(i)].dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kHomeGreen));
            p.drawEllipse(QRect(r.center().x() + 10, r.top() + 8, 8, 8));
        }
        if (hasFocus() && keyed_ == i) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(r).adjusted(4.5, 3.5, -4.5, -3.5), 10, 10);
        }
    }
}

void ChatSectionsBar::mousePressEvent(QMouseEvent* e) {
    // Any button records the tab, but just the left one starts the timer, so a right click cannot
    // end as a tap.
    pressed_ = tabAt(e->pos());
    dragging_ = -1;
    if (e->button() == Qt::LeftButton && pressed_ >= 0) hold_->start();
}

void ChatSectionsBar::mouseMoveEvent(QMouseEvent* e) {
    const int h = tabAt(e->pos());
    if (h != hover_) {
        hover_ = h;
        if (dragging_ >= 0) update();
    }
}

void ChatSectionsBar::mouseReleaseEvent(QMouseEvent* e) {
    // Must be read before stop(), which would make every release look like the end of a hold.
    const bool holding = hold_->isActive();
    hold_->stop();
    const int at = tabAt(e->pos());
    // The press and drag are cleared before a signal goes out, so a handler that calls back into
    // the bar finds it idle.
    const int dragged = std::exchange(dragging_, -1);
    const int pressed = std::exchange(pressed_, -1);
    update();
    if (dragged >= 0) {
        // Only the other of Chats and Deals accepts the drop.
        if (at >= 0 && at <= 1 && at != dragged) Q_EMIT mergeRequested();
        return;
    }
    // A tap needs a short press released on the tab it began on; sliding to another tab cancels
    // it.
    if (holding && pressed >= 0 && pressed == at) Q_EMIT tabChosen(at);
}

void ChatSectionsBar::contextMenuEvent(QContextMenuEvent* e) {
    if (merged_ && tabAt(e->pos()) == 0) Q_EMIT splitRequested();
}
