/*
 * Offers the actions for one chat in a bottom sheet, runs the chosen one against the repositories
 * and reports the result in a snack. The list of options and the code that runs them meet only
 * through the action strings, so a word changed on one side must change on the other. Every action
 * but the delete goes through one shared runner and is followed by a refresh of the conversations
 * controller. The delete asks for confirmation first and then takes its row out of the controller
 * locally. The screen can go away during any wait, so it is held weakly and tested again before
 * each message.
 */
#include "app/features/chat/presentation/home/chat_conversation_options.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_conversations_controller.h"

// Each of the first four rows is one half of a pair, picked from the chat's present state, so the
// sheet has five rows for any chat. A pinned chat with nothing else set gets unpin, mute, unread,
// archive, delete, in that order.
std::vector<ChatConversationOption> chatConversationOptions(const ChatConversation& c) {
    std::vector<ChatConversationOption> out;
    if (c.isPinned)
        out.push_back({QStringLiteral("unpin"), tr2(QStringLiteral("ألغِ التثبيت"), QStringLiteral("Unpin")),
                       QStringLiteral("chatOptionUnpin"), false});
    else
        out.push_back({QStringLiteral("pin"), tr2(QStringLiteral("ثبّت في الأعلى"), QStringLiteral("Pin to top")),
                       QStringLiteral("chatOptionPin"), false});
    if (c.isMuted)
        out.push_back({QStringLiteral("unmute"), tr2(QStringLiteral("ألغِ الكتم"), QStringLiteral("Unmute")),
                       QStringLiteral("chatOptionUnmute"), false});
    else
        out.push_back({QStringLiteral("mute"), tr2(QStringLiteral("اكتم الإشعارات"), QStringLiteral("Mute notifications")),
                       QStringLiteral("chatOptionMute"), false});
    // The two unread signs are joined: a count of 3 without the mark, or a count of 0 with it,
    // both offer "read". Only a chat with neither offers "unread".
    if (c.unreadCount >= 1 || c.isMarkedUnread)
        out.push_back({QStringLiteral("read"), tr2(QStringLiteral("علّمها مقروءة"), QStringLiteral("Mark as read")),
                       QStringLiteral("chatOptionMarkRead"), false});
    else
        out.push_back({QStringLiteral("unread"), tr2(QStringLiteral("علّمها غير مقروءة"), QStringLiteral("Mark as unread")),
                       QStringLiteral("chatOptionMarkUnread"), false});
    if (c.isArchivedForMe)
        out.push_back({QStringLiteral("unarchive"), tr2(QStringLiteral("أخرج من الأرشيف"), QStringLiteral("Unarchive")),
                       QStringLiteral("chatOptionUnarchive"), false});
    else
        out.push_back({QStringLiteral("archive"), tr2(QStringLiteral("أرشفة"), QStringLiteral("Archive")),
                       QStringLiteral("chatOptionArchive"), false});
    // The one row flagged destructive, which the sheet paints bold and in the negative colour. Its
    // action is not handled by runChatConversationAction.
    out.push_back({QStringLiteral("delete"), tr2(QStringLiteral("احذف المحادثة"), QStringLiteral("Delete chat")),
                   QStringLiteral("chatOptionDelete"), true});
    return out;
}

// Either the chat's type or its state is enough. The answer only adds a sentence to the delete
// confirmation; the delete call itself is the same.
bool chatConversationIsDealBound(const ChatConversation& c) {
    return c.type == ChatConversationType::dealChat || c.state == ChatConversationState::hasDealChat;
}

// The parameters are taken by value so that the coroutine owns them across its suspensions; a
// reference could dangle once the caller moves on. The result is the text to show on success. A
// failed call throws out of the co_await to the caller, so no success text is returned for it.
QCoro::Task<std::optional<QString>> runChatConversationAction(std::shared_ptr<ChatConversationAdminRepository> admin,
                                                              std::shared_ptr<ChatRepository> chat,
                                                              ChatConversation conversation, QString action) {
    const QString id = conversation.id;
    if (action == QStringLiteral("pin") || action == QStringLiteral("unpin")) {
        const bool pin = action == QStringLiteral("pin");
        auto t = admin->setConversationPinned(id, pin);
        co_await std::move(t);
        co_return pin ? tr2(QStringLiteral("ثُبّتت في أعلى القائمة."), QStringLiteral("Pinned to the top."))
                      : tr2(QStringLiteral("أُلغي التثبيت."), QStringLiteral("Unpinned."));
    }
    if (action == QStringLiteral("mute") || action == QStringLiteral("unmute")) {
        const bool mute = action == QStringLiteral("mute");
        auto t = admin->setConversationMuted(id, mute);
        co_await std::move(t);
        co_return mute ? tr2(QStringLiteral("تم كتم المحادثة."), QStringLiteral("Conversation muted."))
                       : tr2(QStringLiteral("تم إلغاء الكتم."), QStringLiteral("Conversation unmuted."));
    }
    if (action == QStringLiteral("unread")) {
        auto t = admin->setConversationMarkedUnread(id, true);
        co_await std::move(t);
        co_return tr2(QStringLiteral("عُلّمت غير مقروءة."), QStringLiteral("Marked as unread."));
    }
    // The manual mark and the unread count are cleared by separate calls, each made only when
    // needed. With the mark set and a count of 2 both run, the mark first; with the mark set and a
    // count of 0 only the first does.
    if (action == QStringLiteral("read")) {
        if (conversation.isMarkedUnread) {
            auto t = admin->setConversationMarkedUnread(id, false);
            co_await std::move(t);
        }
        if (conversation.unreadCount > 0) {
            auto t = chat->markConversationRead(id, std::nullopt);
            co_await std::move(t);
        }
        co_return tr2(QStringLiteral("عُلّمت مقروءة."), QStringLiteral("Marked as read."));
    }
    if (action == QStringLiteral("archive")) {
        auto t = admin->archiveConversation(id);
        co_await std::move(t);
        co_return tr2(QStringLiteral("نُقلت إلى «المؤرشفة»."), QStringLiteral("Moved to «Archived»."));
    }
    if (action == QStringLiteral("unarchive")) {
        auto t = admin->unarchiveConversation(id);
        co_await std::move(t);
        co_return tr2(QStringLiteral("أُخرجت من الأرشيف."), QStringLiteral("Unarchived."));
    }
    // An action not known here, "delete" included, changes nothing and yields no text, which the
    // caller takes as nothing to report.
    co_return std::nullopt;
}

// A refusal that ServerRefusals recognises is shown in its own words for the current locale; any
// other error gets the general text.
QString chatConversationActionFailureText(std::exception_ptr error) {
    if (std::optional<QString> refusal = ServerRefusals::forError(error, RuntimeLocalizations::localeCode())) return *refusal;
    return tr2(QStringLiteral("تعذّر تنفيذ الإجراء. حاول مرة أخرى."), QStringLiteral("Couldn't complete the action. Try again."));
}

namespace {

// The box is created without a parent, so whoever receives it must take it over. A row runs
// nothing itself: it closes the sheet with its action string, which the waiting coroutine then
// reads.
QWidget* chatOptionsSheetContent(ModalOverlay* sheet, const ChatConversation& conversation) {
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("chatConversationOptionsSheet"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);
    for (const ChatConversationOption& o : chatConversationOptions(conversation)) {
        auto* row = new QPushButton(o.label, box);
        row->setObjectName(o.key);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        const QColor fg = o.destructive ? ChatAppColors::negative() : ChatAppColors::textPrimary();
        // "left" is the reading start: Qt mirrors it in right-to-left rows.
        row->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:%2;text-align:left;padding:14px 20px;border:none;"
                                          "background:transparent;font-size:15px}QPushButton:hover{background:%3}")
                               .arg(fg.name(), o.destructive ? QStringLiteral("bold") : QStringLiteral("500"),
                                    ChatAppColors::surfaceMuted().name()));
        // Copied because the option belongs to a vector that is gone after the loop, while the
        // click comes later. With the sheet as the connection's context, the handler is dropped
        // when the sheet is destroyed.
        const QString action = o.action;
        QObject::connect(row, &QPushButton::clicked, sheet, [sheet, action] { sheet->close(QVariant(action)); });
        layout->addWidget(row);
    }
    return box;
}

}  // namespace

QCoro::Task<> showChatConversationOptions(QWidget* context, di::ProviderContainer* container,
                                          ChatConversation conversation) {
    // Becomes null if the widget is destroyed during a wait, which the raw pointer would not show.
    QPointer<QWidget> screen(context);
    const ChatConversation c = conversation;
    auto sheet = showAppBottomSheet(
        context, [c](ModalOverlay* overlay) { return chatOptionsSheetContent(overlay, c); }, ChatAppColors::background());
    const std::optional<QVariant> chosen = co_await std::move(sheet);
    // Closing the sheet without a choice ends here, as does a screen that went away while it was
    // open.
    if (!chosen || !screen || !container) co_return;
    const QString action = chosen->toString();
    // The delete shows its own messages and updates the list itself, so its result is not needed
    // and the steps below are skipped.
    if (action == QStringLiteral("delete")) {
        auto del = confirmDeleteChatForMe(screen, container, c.id, chatConversationIsDealBound(c));
        co_await std::move(del);
        co_return;
    }
    std::optional<QString> done;
    std::exception_ptr failure;
    const di::LiveContainer live(container);
    try {
        // The providers are read inside the try, so an error raised while getting a repository is
        // reported like a failed call.
        auto run = runChatConversationAction(container->read(chatConversationAdminRepositoryProvider),
                                             container->read(chatRepositoryProvider), c, action);
        done = co_await std::move(run);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (screen) showAppSnack(screen, chatConversationActionFailureText(failure));
        co_return;
    }
    if (!done) co_return;
    if (screen) showAppSnack(screen, *done);
    // The list follows the server's answer, whether or not the screen is still there.
    if (live && container->exists(chatConversationsControllerProvider.notifier)) {
        auto controller = container->read(chatConversationsControllerProvider.notifier);
        auto r = controller->refresh();
        co_await std::move(r);
    }
}

// True means the delete call completed, even if the screen has gone since. A cancel, a lost
// screen, a null container or a failed call gives false.
QCoro::Task<bool> confirmDeleteChatForMe(QWidget* context, di::ProviderContainer* container, QString conversationId,
                                         bool dealBound) {
    QPointer<QWidget> screen(context);
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("حذف المحادثة؟"), QStringLiteral("Delete this chat?"));
    o.message = tr2(QStringLiteral("تُحذف المحادثة ورسائلها عندك فقط، وتبقى كاملة عند الطرف الآخر. وإن أرسل لك رسالة جديدة تعود المحادثة وفيها رسالته الجديدة فقط."),
                    QStringLiteral("The chat and its messages are deleted for you only; the other side keeps everything. If they send a new message, the chat comes back with that message only."));
    if (dealBound)
        o.message += QStringLiteral("\n") + tr2(QStringLiteral("الصفقة نفسها وما وُثّق فيها يبقى محفوظًا في «صفقاتي»."),
                                                QStringLiteral("The deal itself and everything documented in it stay in «My deals»."));
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("احذف"), QStringLiteral("Delete"));
    o.confirmColor = ChatAppColors::negative();
    auto ask = showAppConfirmDialog(context, o);
    const bool yes = co_await std::move(ask);
    // If the screen went away while the question was open, nothing is deleted, even after a yes.
    if (!yes || !screen || !container) co_return false;
    const di::LiveContainer live(container);
    try {
        auto del = container->read(chatConversationAdminRepositoryProvider)->deleteConversationForMe(conversationId);
        co_await std::move(del);
    } catch (...) {
        if (screen) showAppSnack(screen, chatConversationActionFailureText(std::current_exception()));
        co_return false;
    }
    // Reached only after the delete call succeeded, so a failure leaves the row in the list.
    if (live && container->exists(chatConversationsControllerProvider.notifier))
        container->read(chatConversationsControllerProvider.notifier)->removeLocally(conversationId);
    if (screen) showAppSnack(screen, tr2(QStringLiteral("حُذفت المحادثة عندك."), QStringLiteral("Chat deleted for you.")));
    co_return true;
}
