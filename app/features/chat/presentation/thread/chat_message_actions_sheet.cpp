/*
 * Builds the action sheets for a chat message, one for ordinary messages and one for messages that
 * failed to send. For ordinary ones, chatMessageSheetRows turns the option flags into row data,
 * buildChatMessageActionsPanel makes the widgets and reports a choice through a callback, and
 * showChatMessageActions connects that callback to the overlay and awaits it. Because an overlay
 * closes with a single QVariant, the choice is packed into it on click and unpacked after the
 * await. The failed-message sheet is simpler and passes its enum as an integer.
 */
#include "app/features/chat/presentation/thread/chat_message_actions_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {

// Makes one row for either sheet. The negative flag colours both icon and title as a destructive
// choice. The leading spaces in the title keep a gap between it and the icon.
QPushButton* actionsSheetRow(QWidget* parent, const QString& key, const QString& icon, const QString& title, bool negative) {
    auto* b = new IconLabelButton(icon, QStringLiteral("  ") + title, parent);
    b->setIconColor(negative ? ChatAppColors::negative() : ChatAppColors::textSecondary());
    b->setIconSize(QSize(20, 20));
    b->setContentAlignment(Qt::AlignLeading);
    b->setObjectName(key);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 0 18px; font-size: 14px; color: %1; border: none; }"
                                    "QPushButton:hover { background: %2; }")
                         .arg((negative ? ChatAppColors::negative() : ChatAppColors::textPrimary()).name(),
                              ChatAppColors::surfaceMuted().name()));
    return b;
}

}  // namespace

// The list is built on first use and returned by reference, so callers share one copy. Its order
// is the order of the buttons.
const QStringList& chatQuickReactions() {
    static const QStringList list = {QStringLiteral("❤️"), QStringLiteral("👍"), QStringLiteral("😂"),
                                     QStringLiteral("😮"), QStringLiteral("😢"), QStringLiteral("🙏")};
    return list;
}

// Keeps the choice of rows free of widgets. Reply needs no flag and comes first, and delete, when
// offered, comes last. With only offerCopy and offerDelete set, the rows are reply, copy, delete.
// The offerReactions flag plays no part here, since reactions are not rows.
std::vector<ChatMessageSheetRow> chatMessageSheetRows(const ChatMessageSheetOptions& o) {
    using A = ChatMessageMenuAction;
    std::vector<ChatMessageSheetRow> rows;
    rows.push_back({QStringLiteral("chatMessageReplyAction"), QStringLiteral("reply"), tr2(QStringLiteral("رد"), QStringLiteral("Reply")), A::reply});
    if (o.offerCopy) rows.push_back({QStringLiteral("chatMessageCopyAction"), QStringLiteral("content_copy"), tr2(QStringLiteral("نسخ النص"), QStringLiteral("Copy text")), A::copy});
    if (o.offerEdit) rows.push_back({QStringLiteral("chatMessageEditAction"), QStringLiteral("edit"), tr2(QStringLiteral("تعديل"), QStringLiteral("Edit")), A::edit});
    if (o.offerForward)
        rows.push_back({QStringLiteral("chatMessageForwardAction"), QStringLiteral("shortcut"), tr2(QStringLiteral("إعادة توجيه"), QStringLiteral("Forward")), A::forward});
    if (o.offerDocument)
        rows.push_back({QStringLiteral("chatMessageDocumentAction"), QStringLiteral("add_task"),
                        tr2(QStringLiteral("إضافة إلى شات صفقة"), QStringLiteral("Add to Deal Chat")), A::document});
    if (o.offerAddToLedger)
        rows.push_back({QStringLiteral("chatMessageAddToLedgerAction"), QStringLiteral("menu_book"),
                        tr2(QStringLiteral("أضف إلى الحساب"), QStringLiteral("Add to account")), A::addToLedger});
    if (o.offerSaveToVault)
        rows.push_back({QStringLiteral("chatMessageSaveToVaultAction"), QStringLiteral("inventory_2"),
                        tr2(QStringLiteral("احفظ في الحافظة"), QStringLiteral("Save to vault")), A::saveToVault});
    if (o.offerExcerptStart)
        rows.push_back({QStringLiteral("chatMessageExcerptStartAction"), QStringLiteral("first_page"),
                        tr2(QStringLiteral("بداية الاقتباس"), QStringLiteral("Quote from here")), A::excerptStart});
    if (o.offerExcerptEnd)
        rows.push_back({QStringLiteral("chatMessageExcerptEndAction"), QStringLiteral("last_page"),
                        tr2(QStringLiteral("نهاية الاقتباس"), QStringLiteral("Quote to here")), A::excerptEnd});
    // The trailing true is the negative flag, which the other rows leave at its default of false.
    if (o.offerDelete)
        rows.push_back({QStringLiteral("chatMessageDeleteAction"), QStringLiteral("delete"), tr2(QStringLiteral("حذف"), QStringLiteral("Delete")),
                        A::delete_, true});
    return rows;
}

// The panel is created without a parent, so whoever calls this must take ownership of it. It does
// not close anything itself: a click only calls `done`, which each connection holds as its own
// copy.
QWidget* buildChatMessageActionsPanel(const ChatMessageSheetOptions& options, std::function<void(ChatMessageSheetResult)> done) {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 14, 0, 18);
    column->setSpacing(0);
    if (options.offerReactions) {
        auto* reactions = new QWidget(panel);
        // Gives assistive tools a name for the group, which has no visible caption.
        reactions->setAccessibleName(tr2(QStringLiteral("تفاعل"), QStringLiteral("React")));
        auto* row = new QHBoxLayout(reactions);
        row->setContentsMargins(14, 0, 14, 10);
        for (const QString& emoji : chatQuickReactions()) {
            auto* b = new QToolButton(reactions);
            b->setObjectName(QStringLiteral("chatQuickReaction_") + emoji);
            b->setText(emoji);
            b->setFixedSize(44, 44);
            // An absent current reaction equals no emoji, so nothing is marked. The comparison is
            // exact, so the same picture written with different code units is not marked either.
            const bool selected = options.currentReaction == emoji;
            b->setCheckable(true);
            b->setChecked(selected);
            // The colours are read inside the lambda, so each run takes the values of that moment.
            // The selected state is captured when the panel is built, so the frame and background
            // do not follow a later click.
            followChatLook(b, [b, selected] {
                b->setStyleSheet(QStringLiteral("QToolButton { border-radius: 22px; font-size: 20px; background: %1; border: %2; color: %3; }")
                                     .arg(selected ? ChatAppColors::accentMuted().name() : ChatAppColors::surfaceMuted().name(),
                                          selected ? QStringLiteral("1px solid #AF8B3A") : QStringLiteral("none"), ChatAppColors::textPrimary().name()));
            });
            // The emoji is reported in the same way whether or not it was already selected;
            // telling a new reaction from a repeated one is up to the receiver.
            QObject::connect(b, &QToolButton::clicked, panel, [done, emoji] { done(ChatMessageSheetResult{std::nullopt, emoji}); });
            row->addWidget(b);
        }
        column->addWidget(reactions);
    }
    for (const auto& r : chatMessageSheetRows(options)) {
        auto* b = actionsSheetRow(panel, r.key, r.icon, r.title, r.negative);
        const ChatMessageMenuAction action = r.action;
        QObject::connect(b, &QPushButton::clicked, panel, [done, action] { done(ChatMessageSheetResult{action, std::nullopt}); });
        column->addWidget(b);
    }
    return panel;
}

// The options are taken by value, since the coroutine suspends and the builder needs its own copy
// of them.
QCoro::Task<std::optional<ChatMessageSheetResult>> showChatMessageActions(QWidget* context, ChatMessageSheetOptions options) {
    AppSheetBuilder builder = [options](ModalOverlay* sheet) -> QWidget* {
        return buildChatMessageActionsPanel(options, [sheet](ChatMessageSheetResult r) {
            // One string carries both kinds of result: a thumbs-up travels as "r:" plus the emoji,
            // and an action numbered 3 as "a:3". The second branch dereferences the action without
            // a test, so it relies on a result having one of its two fields set.
            sheet->close(r.reaction ? QVariant(QStringLiteral("r:") + *r.reaction)
                                    : QVariant(QStringLiteral("a:") + QString::number(int(*r.action))));
        });
    };
    auto t = showAppBottomSheet(context, builder, ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(t);
    // Without a value there is nothing to decode; an empty string would otherwise be read below as
    // action 0.
    if (!v) co_return std::nullopt;
    const QString s = v->toString();
    ChatMessageSheetResult r;
    // Both prefixes are two characters long, so mid(2) yields the payload in either case. Whatever
    // lacks "r:" is taken as an action, so a third kind of result would need its own test here.
    if (s.startsWith(QLatin1String("r:"))) r.reaction = s.mid(2);
    else r.action = ChatMessageMenuAction(s.mid(2).toInt());
    co_return r;
}

// Retry and copy depend on the flags, but delete is added unconditionally, so this sheet has at
// least one row.
QCoro::Task<std::optional<ChatFailedMessageAction>> showChatFailedMessageActions(QWidget* context, bool offerCopy,
                                                                                 bool offerRetry) {
    AppSheetBuilder builder = [offerCopy, offerRetry](ModalOverlay* sheet) -> QWidget* {
        auto* panel = new QWidget;
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 14, 0, 18);
        column->setSpacing(0);
        // The helper captures locals by reference, which holds because it is called only while the
        // builder runs. The click handler outlives the builder and therefore copies the sheet
        // pointer and the number.
        auto add = [&](const char* key, const QString& glyph, const QString& title, ChatFailedMessageAction a, bool negative) {
            auto* b = actionsSheetRow(panel, QString::fromLatin1(key), glyph, title, negative);
            const int value = int(a);
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, value] { sheet->close(QVariant(value)); });
            column->addWidget(b);
        };
        if (offerRetry)
            add("chatFailedRetryAction", QStringLiteral("refresh"), tr2(QStringLiteral("إعادة الإرسال"), QStringLiteral("Resend")),
                ChatFailedMessageAction::retry, false);
        if (offerCopy)
            add("chatFailedCopyAction", QStringLiteral("content_copy"), tr2(QStringLiteral("نسخ النص"), QStringLiteral("Copy text")),
                ChatFailedMessageAction::copy, false);
        add("chatFailedDeleteAction", QStringLiteral("delete"), tr2(QStringLiteral("حذف"), QStringLiteral("Delete")),
            ChatFailedMessageAction::delete_, true);
        return panel;
    };
    auto t = showAppBottomSheet(context, builder, ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(t);
    // Tested before the cast because 0 stands for retry: a sheet that ended without a choice must
    // not resend the message.
    if (!v) co_return std::nullopt;
    co_return ChatFailedMessageAction(v->toInt());
}
