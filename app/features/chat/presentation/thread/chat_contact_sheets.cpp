/*
 * Builds two bottom sheets about a phone contact, a list of actions and a send confirmation, and
 * picks the title for a conversation. Each sheet function hands showAppBottomSheet a builder that
 * makes the panel and wires its buttons to close the overlay with a QVariant, then suspends until
 * that value arrives and turns it back into a typed result. An action travels as the integer of
 * its enum value and a confirmation as a bool, so the closing side and the decoding side must
 * agree. Which action rows appear is decided apart from the widgets, by chatContactSheetActions.
 */
#include "app/features/chat/presentation/thread/chat_contact_sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/thread/chat_link_text.h"
#include "app/core/widgets/app_symbols.h"

namespace {

// Makes one full-width row of the actions sheet. A non-empty key becomes the object name, by which
// the row can be found; with an empty key the button stays unnamed. The text colour is written
// into the style sheet once, as it stands when the row is built.
QPushButton* contactSheetRow(QWidget* parent, const QString& key, const QString& icon, const QString& title) {
    auto* b = new IconLabelButton(icon, title, parent);
    if (!key.isEmpty()) b->setObjectName(key);
    b->setFlat(true);
    b->setMinimumHeight(44);
    b->setContentAlignment(Qt::AlignLeading);
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 0 18px; font-size: 14px; color: %1; border: none; }")
                         .arg(ChatAppColors::textPrimary().name()));
    return b;
}

}  // namespace

// The order of the list is the order of preference, and blank values count as absent. With a title
// of "  " and a display name of " Sami ", the result is "Sami" and the phone is not looked at. The
// fixed word makes sure that a row never has an empty title.
QString chatThreadConversationTitle(const ChatConversation& c) {
    for (const auto& v : {c.title, c.displayName, c.phone})
        if (v && !v->trimmed().isEmpty()) return v->trimmed();
    return tr2(QStringLiteral("محادثة"), QStringLiteral("Conversation"));
}

// A missing or blank name drops only the copyNameAndNumber row, since there would be no name to
// copy. A name of "  " therefore gives copy, saveToContacts, openChat, transfer.
std::vector<ChatContactSheetAction> chatContactSheetActions(const std::optional<QString>& name) {
    std::vector<ChatContactSheetAction> out = {ChatContactSheetAction::copy};
    if (name && !name->trimmed().isEmpty()) out.push_back(ChatContactSheetAction::copyNameAndNumber);
    out.push_back(ChatContactSheetAction::saveToContacts);
    out.push_back(ChatContactSheetAction::openChat);
    out.push_back(ChatContactSheetAction::transfer);
    return out;
}

// Name and phone are taken by value because the coroutine outlives the caller's expression:
// references to temporaries could dangle once it suspends.
QCoro::Task<std::optional<ChatContactSheetAction>> showChatContactActionsSheet(QWidget* context, std::optional<QString> name,
                                                                               QString phone) {
    // The builder keeps its own copies of name and phone, so it does not depend on this
    // coroutine's parameters when it runs.
    AppSheetBuilder builder = [name, phone](ModalOverlay* sheet) -> QWidget* {
        auto* panel = new QWidget;
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 16, 0, 18);
        column->setSpacing(0);
        // The same blank test as in chatContactSheetActions, so the header shows a name exactly
        // when the row that copies it is offered.
        const bool named = name && !name->trimmed().isEmpty();
        auto* head = new QLabel(panel);
        head->setObjectName(QStringLiteral("chatContactSheetHeader"));
        // A contact name is free text. Without the plain format QLabel would guess, and a name
        // holding tags could be drawn as rich text.
        head->setTextFormat(Qt::PlainText);
        // The name goes on the first line and the number on the second. The number is isolated so
        // that its digits and plus sign keep their order beside Arabic text.
        head->setText(named ? name->trimmed() + QLatin1Char('\n') + chatIsolated(phone) : chatIsolated(phone));
        head->setStyleSheet(QStringLiteral("padding: 0 18px 10px 18px; font-weight: 700; font-size: 15px; color: %1;")
                                .arg(ChatAppColors::textPrimary().name()));
        column->addWidget(head);
        // Each action needs a case here: the three strings start empty, so an action without one
        // would become a row with no title, icon or object name.
        for (const ChatContactSheetAction a : chatContactSheetActions(name)) {
            QString title, key, glyph;
            switch (a) {
            case ChatContactSheetAction::copy:
                title = tr2(QStringLiteral("نسخ الرقم فقط"), QStringLiteral("Copy number only"));
                glyph = QStringLiteral("content_copy");
                key = QStringLiteral("chatContactCopyAction");
                break;
            case ChatContactSheetAction::copyNameAndNumber:
                title = tr2(QStringLiteral("نسخ الاسم والرقم"), QStringLiteral("Copy name and number"));
                glyph = QStringLiteral("content_copy");
                key = QStringLiteral("chatContactCopyNameAction");
                break;
            case ChatContactSheetAction::saveToContacts:
                title = tr2(QStringLiteral("حفظ في جهات الاتصال"), QStringLiteral("Save to contacts"));
                glyph = QStringLiteral("person_add");
                key = QStringLiteral("chatContactSaveToContactsAction");
                break;
            case ChatContactSheetAction::openChat:
                title = tr2(QStringLiteral("فتح محادثة CorvelPay"), QStringLiteral("Open CorvelPay chat"));
                glyph = QStringLiteral("chat");
                key = QStringLiteral("chatContactOpenChatAction");
                break;
            case ChatContactSheetAction::transfer:
                title = tr2(QStringLiteral("تحويل في CorvelPay"), QStringLiteral("Transfer in CorvelPay"));
                glyph = QStringLiteral("swap_horiz");
                key = QStringLiteral("chatContactTransferAction");
                break;
            }
            auto* b = contactSheetRow(panel, key, glyph, title);
            // The enum crosses the overlay as a plain integer, here 0 for copy up to 4 for
            // transfer, and is cast back after the await.
            const int value = int(a);
            // The sheet is the context object of the connection, so the lambda cannot run with a
            // dangling pointer after the sheet is destroyed.
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, value] { sheet->close(QVariant(value)); });
            column->addWidget(b);
        }
        return panel;
    };
    auto t = showAppBottomSheet(context, builder, ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(t);
    // No value must be told apart before the cast, because 0 is a real choice, copy.
    if (!v) co_return std::nullopt;
    co_return ChatContactSheetAction(v->toInt());
}

// Asks for a yes or no before a contact is sent. Both strings are held by value for the life of
// the coroutine and copied again into the builder.
QCoro::Task<bool> showChatContactSendConfirmSheet(QWidget* context, QString displayName, QString phone) {
    AppSheetBuilder builder = [displayName, phone](ModalOverlay* sheet) -> QWidget* {
        auto* panel = new QWidget;
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(18, 18, 18, 22);
        column->setSpacing(12);
        auto* title = new QLabel(tr2(QStringLiteral("إرسال جهة الاتصال؟"), QStringLiteral("Send this contact?")), panel);
        title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px; color: %1;").arg(ChatAppColors::textPrimary().name()));
        auto* who = new QLabel(panel);
        // Keeps markup in a display name literal, as in the actions sheet.
        who->setTextFormat(Qt::PlainText);
        who->setText(displayName + QLatin1Char('\n') + chatIsolated(phone));
        who->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(ChatAppColors::textPrimary().name()));
        auto* buttons = new QHBoxLayout;
        auto* cancel = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), panel);
        cancel->setObjectName(QStringLiteral("chatContactSendCancelButton"));
        auto* send = new QPushButton(tr2(QStringLiteral("إرسال"), QStringLiteral("Send")), panel);
        send->setObjectName(QStringLiteral("chatContactSendConfirmButton"));
        send->setStyleSheet(QStringLiteral("QPushButton { background: #AF8B3A; color: #1B1206; border-radius: 10px; padding: 8px; }"));
        // Cancel closes with an explicit false, which the caller sees as the same answer as a
        // sheet that ends without a value.
        QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->close(QVariant(false)); });
        QObject::connect(send, &QPushButton::clicked, sheet, [sheet] { sheet->close(QVariant(true)); });
        // Equal stretch factors give both buttons the same share of the width.
        buttons->addWidget(cancel, 1);
        buttons->addWidget(send, 1);
        column->addWidget(title);
        column->addWidget(who);
        column->addLayout(buttons);
        return panel;
    };
    auto t = showAppBottomSheet(context, builder, ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(t);
    // A missing value and a false one both come out as false, so only the Send button's true lets
    // the contact go.
    co_return v && v->toBool();
}

