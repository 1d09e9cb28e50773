/*
 * Builds the chat settings page and the tile that picks the light or dark chat look. A click on a
 * choice asks the look controller for its mode, and the marks move when the provider reports the
 * mode back, so the buttons do not mark themselves. buildChatSettingsScreen puts the tile and the
 * row buttons into a ChatPageFrame, with the feature flags deciding which rows exist. Rows open
 * their pages through the router captured in their callbacks.
 */
#include "app/features/chat/presentation/home/chat_settings_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/home/chat_edition_stand_ins.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"

namespace {
constexpr QRgb kLookGold = 0xFFAF8B3A;

// The controller is taken by value, so the coroutine keeps it alive until setMode has finished,
// even if the tile goes first.
QCoro::Task<> chatLookSet(std::shared_ptr<ChatLookController> controller, AppThemeMode mode) {
    auto t = controller->setMode(mode);
    co_await std::move(t);
}
}  // namespace

ChatLookChoice::ChatLookChoice(AppThemeMode mode, const QString& label, QWidget* parent) : QAbstractButton(parent), mode_(mode) {
    // Object name and swatch treat each mode other than dark as light, and so does choice() below.
    setObjectName(QStringLiteral("chat_look_choice_") + (mode == AppThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
}

void ChatLookChoice::setSelectedLook(bool selected) {
    selected_ = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

// QAbstractButton draws nothing of its own, so frame, swatch and label are all painted here,
// mirrored by hand for right to left.
void ChatLookChoice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // One pixel in on each side leaves room for the 2 pixel pen of the selected frame, which would
    // be clipped at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = selected_ ? QColor::fromRgba(kLookGold) : ChatAppColors::surfaceElevated();
    // Alpha 36 of 255 makes the gold a light wash that the label stays readable on; the frame
    // keeps the full colour.
    if (selected_) fill.setAlpha(36);
    p.setPen(QPen(selected_ ? QColor::fromRgba(kLookGold) : ChatAppColors::border(), selected_ ? 2 : 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 14, 14);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At 140 wide the frame runs from 1 to 139. Left to right the swatch covers 13 to 41 and the
    // label 49 to 131; right to left the swatch covers 99 to 127 and the label 9 to 91.
    const QRectF swatch(rtl ? r.right() - 40 : r.left() + 12, r.center().y() - 14, 28, 28);
    p.setPen(QPen(ChatAppColors::borderStrong(), 1));
    p.setBrush(mode_ == AppThemeMode::dark ? QColor::fromRgba(0xFF08090F) : QColor(Qt::white));
    p.drawEllipse(swatch);
    p.setPen(selected_ ? ChatAppColors::accentSoft() : ChatAppColors::textSecondary());
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(selected_);
    p.setFont(f);
    const QRectF label = rtl ? QRectF(r.left() + 8, r.top(), r.width() - 56, r.height())
                             : QRectF(r.left() + 48, r.top(), r.width() - 56, r.height());
    // The side is already chosen from the direction; AlignAbsolute stops Qt from mirroring it a
    // second time.
    p.drawText(label, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, text());
}

ChatLookSettingsTile::ChatLookSettingsTile(di::ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chatLookSettingsTile"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    auto* header = new QLabel(symbols::withIcon(u"contrast", tr2(QStringLiteral("خلفية الدردشة"), QStringLiteral("Chat background"))), this);
    layout->addWidget(header);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    light_ = new ChatLookChoice(AppThemeMode::light, tr2(QStringLiteral("أبيض"), QStringLiteral("Light")), this);
    dark_ = new ChatLookChoice(AppThemeMode::dark, tr2(QStringLiteral("أسود"), QStringLiteral("Dark")), this);
    row->addWidget(light_, 1);
    row->addWidget(dark_, 1);
    layout->addLayout(row);
    auto controller = container.read(chatLookControllerProvider.notifier);
    for (ChatLookChoice* c : {light_, dark_}) {
        // The choice is captured per pass of the loop, and the controller is shared by both
        // connections. Tapping the look already in use ends at the first check.
        connect(c, &QAbstractButton::clicked, this, [c, controller] {
            if (c->selectedLook()) return;
            // Nothing waits for the task here; its outcome arrives through the binding below.
            auto t = chatLookSet(controller, c->mode());
            Q_UNUSED(t);
        });
    }
    followChatLook(header, [header] {
        header->setStyleSheet(QStringLiteral("color:%1;font-size:14.5px;font-weight:bold").arg(ChatAppColors::textPrimary().name()));
    });
    // One callback sets both marks from the same mode, so they cannot both be lit.
    di::bindTo<AppThemeMode>(bindings_, container, chatLookControllerProvider, [this](const AppThemeMode& mode) {
        light_->setSelectedLook(mode == AppThemeMode::light);
        dark_->setSelectedLook(mode == AppThemeMode::dark);
    });
}

ChatLookChoice* ChatLookSettingsTile::choice(AppThemeMode mode) const { return mode == AppThemeMode::dark ? dark_ : light_; }

// Returns a frame without a parent, so the caller must take ownership. The flags are read once
// while building; a later change shows when the page is built again.
QWidget* buildChatSettingsScreen(di::ProviderContainer& container) {
    auto router = container.read(goRouterProvider);
    auto* frame = new ChatPageFrame(QStringLiteral("ChatSettingsScreen"),
                                    tr2(QStringLiteral("إعدادات الدردشة"), QStringLiteral("Chat settings")),
                                    [router] {
                                        if (router && router->canPop()) router->pop();
                                    });
    QVBoxLayout* col = frame->column();
    QWidget* host = frame->columnWidget();
    // Counts layout items, the spacer included, and so keeps each row above the frame's closing
    // stretch. With all flags on, the tile is 0, the space 1, the store 2, privacy 3, blocked 4
    // and temporary ids 5. Without the chat tools, temporary ids move up to 3.
    int at = 0;
    col->insertWidget(at++, new ChatLookSettingsTile(container, host));
    col->insertSpacing(at++, 8);
    const auto flags = container.read(featureFlagsProvider);
    // Makes a tap callback for a named route. The bare pointer is kept until the tap, so the name
    // must be a string literal or live as long as the row.
    const auto push = [router](const char* name) {
        return [router, name] {
            if (router) router->pushNamed(QString::fromLatin1(name));
        };
    };
    // The store has no route: its page is pushed as it is, under the chat look.
    const auto openStore = [router] {
        if (router) router->pushPage([] { return ChatLookFrame::wrap(chatEditionStandInPage(QStringLiteral("ChatStoreScreen"))); });
    };
    col->insertWidget(at++, chat_ui::rowButton(QStringLiteral("chatSettingsStoreTile"), QStringLiteral("storefront"),
                                               tr2(QStringLiteral("متجر الدردشة"), QStringLiteral("Chat store")), openStore, host,
                                               QColor(), true));
    if (flags->canShowChatTools()) {
        col->insertWidget(at++, chat_ui::rowButton(QStringLiteral("chatSettingsPrivacyTile"), QStringLiteral("shield"),
                                                   tr2(QStringLiteral("الخصوصية والحماية"), QStringLiteral("Privacy & protection")),
                                                   push("chat-privacy"), host, QColor(), true));
        col->insertWidget(at++, chat_ui::rowButton(QStringLiteral("chatSettingsBlockedTile"), QStringLiteral("block"),
                                                   tr2(QStringLiteral("المستخدمون المحظورون"), QStringLiteral("Blocked users")),
                                                   push("chat-blocked"), host, QColor(), true));
    }
    if (flags->canShowChatTempId())
        col->insertWidget(at++, chat_ui::rowButton(QStringLiteral("chatSettingsTempIdsTile"), QStringLiteral("badge"),
                                                   tr2(QStringLiteral("المعرفات المؤقتة"), QStringLiteral("Temporary IDs")),
                                                   push("chat-temp-ids"), host, QColor(), true));
    return frame;
}
