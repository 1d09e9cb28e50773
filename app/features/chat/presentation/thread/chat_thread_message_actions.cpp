// Acting on a message from the thread page: the actions sheet, reply, edit, copy, react,
// delete, forward, keep in the deal chat or the vault, and a failed send's choices.
#include "app/features/chat/presentation/thread/chat_thread_screen.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/conversation/chat_picker_sheets.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/chat/presentation/thread/chat_attachment_drag.h"
#include "app/features/chat/presentation/thread/chat_composer.h"
#include "app/features/chat/presentation/thread/chat_share_offer.h"
#include "app/features/chat/presentation/thread/chat_contact_sheets.h"
#include "app/features/chat/presentation/thread/chat_link_text.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/features/chat/presentation/thread/chat_thread_texts.h"
#include "app/features/chat/presentation/thread/thread_header_slot.h"
#include "app/features/chat/presentation/thread/thread_ledger_hooks.h"
#include "app/features/chat/presentation/thread/thread_vault_hooks.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/chat/presentation/thread/chat_thread_screen_steps.h"

namespace {

// Carries out what the user picks for a message on the thread page. A long press leads through
// showMessageActions, which works out what to offer, shows a sheet and hands the answer to
// actOnSheetResult, which starts the matching step. Sheets and requests suspend these coroutines
// while the page may be closed, so a QPointer to the screen is tested after the wait before
// members are used again. Requests made through the controller change the thread state there,
// while this side turns failures into a snack. The start of an excerpt is kept in excerptStart_
// between two separate visits to the sheet.
QString screenCopied() { return tr2(QStringLiteral("تم نسخ النص."), QStringLiteral("Text copied.")); }

// Three answers: none, for me, for everyone.
QCoro::Task<std::optional<bool>> screenAskDelete(QWidget* context, bool allowEveryone) {
    // The builder captures allowEveryone by value, so it doesn't depend on the coroutine's own
    // locals when the sheet calls it.
    AppSheetBuilder builder = [allowEveryone](ModalOverlay* sheet) -> QWidget* {
        auto* panel = new QWidget;
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(18, 18, 18, 22);
        column->setSpacing(10);
        auto* title = new QLabel(tr2(QStringLiteral("حذف الرسالة؟"), QStringLiteral("Delete message?")), panel);
        title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px; color: %1;").arg(ChatAppColors::textPrimary().name()));
        auto* body = new QLabel(tr2(QStringLiteral("لن تتمكن من استرجاعها بعد الحذف."), QStringLiteral("You won't be able to recover it after deleting.")),
                                panel);
        body->setWordWrap(true);
        body->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::textSecondary().name()));
        column->addWidget(title);
        column->addWidget(body);
        // The value carries the answer: QVariant(false) for me, QVariant(true) for everyone, and
        // an invalid QVariant for cancel. The click handler copies the value and the sheet pointer
        // because it runs long after this local lambda has gone.
        auto add = [&](const char* key, const QString& text, const QVariant& value, bool negative) {
            auto* b = new QPushButton(text, panel);
            b->setObjectName(QString::fromLatin1(key));
            b->setMinimumHeight(40);
            if (negative) b->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::negative().name()));
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, value] {
                // Validity is tested, not truth. QVariant(false) is valid and closes the sheet
                // with an answer, so "for me" isn't mistaken for cancel.
                if (value.isValid()) sheet->close(value);
                else sheet->dismiss();
            });
            column->addWidget(b);
        };
        add("chatDeleteForMe", tr2(QStringLiteral("حذف عندي"), QStringLiteral("Delete for me")), QVariant(false), true);
        // Without this permission the sheet offers only "for me" and cancel, so true can't be
        // returned.
        if (allowEveryone)
            add("chatDeleteForEveryone", tr2(QStringLiteral("حذف عند الجميع"), QStringLiteral("Delete for everyone")), QVariant(true), true);
        add("chatDeleteCancel", tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), QVariant(), false);
        return panel;
    };
    auto t = showAppBottomSheet(context, builder, ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(t);
    // A sheet closed without a value gives nullopt, which callers must keep apart from false,
    // since false still deletes the message for this user.
    if (!v) co_return std::nullopt;
    co_return v->toBool();
}

// Takes a weak pointer so that a waiting caller, such as the vault, doesn't keep a closed thread's
// controller alive. Once the download starts, the locked pointer in this coroutine's frame holds
// the controller until the bytes arrive. If it has already gone, the caller gets an exception
// instead of empty bytes.
QCoro::Task<QByteArray> screenAttachmentBytes(std::weak_ptr<ChatThreadController> weak, ChatAttachment attachment) {
    auto c = weak.lock();
    if (!c) throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    auto t = c->attachmentBytes(std::move(attachment));
    co_return co_await std::move(t);
}

// Gives the trade id only for a conversation that isn't itself a deal chat. An unloaded
// conversation, a deal chat, a missing id and a blank id all come back as an empty string, so
// callers need just one isEmpty test.
QString screenTradeIdOf(const ChatThreadState& s) {
    if (!s.conversation || s.conversation->type == ChatConversationType::dealChat) return {};
    return s.conversation->tradeId.value_or(QString()).trimmed();
}
QString screenDocumented() { return tr2(QStringLiteral("تمت إضافة العنصر إلى شات الصفقة."), QStringLiteral("Item added to the Deal Chat.")); }
QString screenDocumentFailed() { return tr2(QStringLiteral("تعذّرت إضافة العنصر. حاول مرة أخرى."), QStringLiteral("Couldn't add the item. Try again.")); }
// Rethrows the stored exception to find its type. A ChatDealException is worded from its code;
// anything else leaves the try block through the empty catch and gets the general chat wording,
// with the text above as fallback.
QString screenDocumentFailure(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const ChatDealException& d) {
        return dealErrorMessage(d.code());
    } catch (...) {
    }
    return chatFailureText(e, screenDocumentFailed());
}

}  // namespace

// Sorts the message by delivery state first: a failed one gets its own sheet, a pending one gets
// nothing, and the rest get the full sheet. The message is taken by value, so the copy in the
// coroutine frame stays valid while the sheet is open, even if the list changes.
QCoro::Task<> ChatThreadScreen::showMessageActions(ChatMessage message) {
    if (message.failed) {
        auto t = showFailedActions(message);
        co_await std::move(t);
        co_return;
    }
    if (message.pending) co_return;
    const bool tools = messageToolsOn();
    // This reference points into the controller's state, so it's used only before the first wait
    // below; publishing a new state could leave it stale.
    const auto& conversation = controller_->state().conversation;
    const bool direct = conversation && conversation->type == ChatConversationType::normalDirect;
    const bool hasText = message.body && !message.body->trimmed().isEmpty();
    ChatMessageSheetOptions o;
    o.offerReactions = tools;
    o.currentReaction = controller_->myReactionOf(message);
    o.offerCopy = hasText;
    o.offerEdit = tools && controller_->canEditMessage(message);
    o.offerForward = tools;
    o.offerDocument = offersDealChat();
    o.offerDelete = tools;
    // Excerpts and ledger entries are limited to ordinary direct chats, and a message that is
    // itself an excerpt can't be part of another one.
    const bool plainDirect = direct && !(message.type == ChatMessageType::excerpt && message.excerpt);
    // With no start set, only "start" is offered. Once message A is the start, the sheet on A
    // offers only "end", which makes a one-message excerpt, while the sheet on B offers both, so
    // the start can still be moved to B.
    o.offerExcerptStart = plainDirect && (!excerptStart_ || excerptStart_->id != message.id);
    o.offerExcerptEnd = plainDirect && excerptStart_.has_value();
    const bool confirmed = !message.pending && !message.failed;
    // Something must exist to store: either a first attachment that has an id, or text that isn't
    // blank.
    o.offerSaveToVault = confirmed && ((!message.attachments.empty() && !message.attachments.front().id.isEmpty()) || hasText);
    o.offerAddToLedger = plainDirect && ledgerOn() && !ledger_->isRecorded(message.id);
    QPointer<ChatThreadScreen> self(this);
    auto t = showChatMessageActions(this, o);
    const std::optional<ChatMessageSheetResult> result = co_await std::move(t);
    // The page may have been destroyed while the sheet was open, so self is tested before any
    // member is used. An empty result means the sheet was closed without a choice.
    if (!self || !result) co_return;
    auto act = actOnSheetResult(message, *result);
    co_await std::move(act);
}

QCoro::Task<> ChatThreadScreen::actOnSheetResult(ChatMessage message, ChatMessageSheetResult result) {
    // A picked emoji takes precedence: the action is looked at only when there is no reaction.
    if (result.reaction) {
        auto t = toggleReaction(message, *result.reaction);
        co_await std::move(t);
        co_return;
    }
    if (!result.action) co_return;
    switch (*result.action) {
    case ChatMessageMenuAction::reply:
        startReply(message);
        break;
    case ChatMessageMenuAction::copy:
        // Copies the body as it was sent, with its outer spaces; trimming is used only to decide
        // whether copying is offered.
        container_.read(platform::clipboardServiceProvider)->setText(message.body.value_or(QString()));
        snack(screenCopied());
        break;
    case ChatMessageMenuAction::edit:
        startEdit(message);
        break;
    case ChatMessageMenuAction::forward: {
        auto t = forwardMessage(message);
        co_await std::move(t);
        break;
    }
    case ChatMessageMenuAction::delete_: {
        auto t = confirmAndDelete(message);
        co_await std::move(t);
        break;
    }
    case ChatMessageMenuAction::excerptStart:
        // Keeps a full copy of the message, so the start survives changes to the list. Choosing
        // "start" again on another message replaces it.
        excerptStart_ = message;
        quoteBanner_->show();
        snack(tr2(QStringLiteral("حُدّدت البداية. اضغط مطوّلًا على آخر رسالة ثم «نهاية الاقتباس»."),
                  QStringLiteral("Start set. Long-press the last message, then \"Quote to here\".")));
        break;
    case ChatMessageMenuAction::excerptEnd:
        if (excerptStart_) {
            // The id is copied out before the reset, because the reset destroys the message that
            // owns it.
            const QString from = excerptStart_->id;
            // The selection and its banner are cleared before navigating, so coming back to the
            // thread doesn't show an excerpt still in progress. They're cleared even when there is
            // no router.
            excerptStart_.reset();
            quoteBanner_->hide();
            if (auto router = container_.read(goRouterProvider))
                router->push(AppRoutes::chatExcerptPath(conversationId_, from, message.id));
        }
        break;
    case ChatMessageMenuAction::addToLedger:
        liftMessage(message, std::nullopt, /*force=*/true);
        break;
    case ChatMessageMenuAction::saveToVault: {
        auto t = saveToVault(message);
        co_await std::move(t);
        break;
    }
    case ChatMessageMenuAction::document: {
        auto t = documentMessage(message);
        co_await std::move(t);
        break;
    }
    }
}

// A conversation tied to a trade always offers this, whatever dealChatsOn says, since the trade
// names the deal chat. Otherwise the feature must be on, and inside a deal chat the deal must
// already be loaded.
bool ChatThreadScreen::offersDealChat() const {
    const ChatThreadState& s = controller_->state();
    if (!screenTradeIdOf(s).isEmpty()) return true;
    if (!dealChatsOn()) return false;
    if (s.conversation && s.conversation->type == ChatConversationType::dealChat)
        return dealController_ && dealController_->state().deal.has_value();
    return true;
}

// Adds the message to a deal chat and then opens that chat, by one of two routes. With a trade id,
// the trade is fetched to learn its deal chat; without one, the deal controller does the work and
// returns the chat it used. Both leave the id in dealChatId for the navigation at the end.
QCoro::Task<> ChatThreadScreen::documentMessage(ChatMessage message) {
    QPointer<ChatThreadScreen> self(this);
    const QString tradeId = screenTradeIdOf(controller_->state());
    std::exception_ptr failure;
    std::optional<DealChat> opened;
    QString dealChatId;
    try {
        if (!tradeId.isEmpty()) {
            auto trades = container_.read(tradeRepositoryProvider);
            auto fetch = trades->fetchTrade(tradeId);
            const Trade trade = co_await std::move(fetch);
            // The next steps read container_, a member, so the page has to be checked between the
            // two requests and not just at the end.
            if (!self) co_return;
            dealChatId = trade.dealChatId.value_or(QString()).trimmed();
            // A trade with no deal chat is thrown into the catch below, so it's reported like a
            // failed request and nothing is sent to the deal repository.
            if (dealChatId.isEmpty()) throw std::runtime_error("trade without a deal chat");
            auto deals = container_.read(chatDealRepositoryProvider);
            auto doc = deals->documentMessage(dealChatId, message.id);
            co_await std::move(doc);
        } else {
            auto deal = dealController();
            auto doc = deal->documentMessage(message.id);
            std::pair<DealChat, DocumentedItem> done = co_await std::move(doc);
            // Only this route has a DealChat in hand. The trade route knows just the id and leaves
            // opened empty.
            opened = done.first;
            dealChatId = done.first.id;
        }
    } catch (...) {
        // The failure is stored instead of shown here because the page may be gone by now; self is
        // tested first, below.
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        snack(screenDocumentFailure(failure));
        co_return;
    }
    snack(screenDocumented());
    auto router = container_.read(goRouterProvider);
    if (!router) co_return;
    // A deal chat already in hand goes along with the route as its extra value; otherwise the
    // route gets the id alone.
    if (opened) router->pushNamed(QStringLiteral("chat-deal"), {{QStringLiteral("dealChatId"), dealChatId}}, {}, *opened);
    else router->pushNamed(QStringLiteral("chat-deal"), {{QStringLiteral("dealChatId"), dealChatId}});
}

// Hands the message to the vault hooks together with a way to fetch attachment bytes on demand.
// The fetch function holds only a weak pointer, so it fails with an exception once the thread's
// controller has gone.
QCoro::Task<> ChatThreadScreen::saveToVault(ChatMessage message) {
    QPointer<ChatThreadScreen> self(this);
    std::weak_ptr<ChatThreadController> weak = controller_;
    ChatThreadVaultHooks::FetchBytes fetch = [weak](ChatAttachment a) { return screenAttachmentBytes(weak, std::move(a)); };
    bool saved = false;
    try {
        auto t = container_.read(chatThreadVaultHooksProvider)->saveToVault(this, std::move(message), std::move(fetch));
        saved = co_await std::move(t);
    } catch (...) {
        saved = true;  // the vault reported it
    }
    // A false result, as opposed to an exception, means the hook didn't handle the request, and
    // the user sees "Coming soon".
    if (self && !saved) snack(tr2(QStringLiteral("قريبًا"), QStringLiteral("Coming soon")));
}

// The controller changes the reaction at once, undoes it on failure and rethrows, so all that's
// left here is to tell the user.
QCoro::Task<> ChatThreadScreen::toggleReaction(ChatMessage message, QString emoji) {
    QPointer<ChatThreadScreen> self(this);
    std::exception_ptr failure;
    try {
        auto t = controller_->toggleReaction(message, emoji);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) snack(chatFailureText(failure, chatToolFallback(ChatToolAction::react), ChatToolAction::react));
}

QCoro::Task<> ChatThreadScreen::confirmAndDelete(ChatMessage message) {
    QPointer<ChatThreadScreen> self(this);
    auto ask = screenAskDelete(this, controller_->canDeleteForEveryone(message));
    const std::optional<bool> everyone = co_await std::move(ask);
    // Tests whether there is an answer, not what it is: an optional holding false means "for me"
    // and must go on to the deletion.
    if (!self || !everyone) co_return;
    std::exception_ptr failure;
    try {
        auto t = controller_->deleteMessage(message, *everyone);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) snack(chatFailureText(failure, chatToolFallback(ChatToolAction::delete_), ChatToolAction::delete_));
}

// Asks for a target conversation first; closing the picker ends here without a message. The
// success snack depends only on the request not throwing, whichever conversation was chosen.
QCoro::Task<> ChatThreadScreen::forwardMessage(ChatMessage message) {
    QPointer<ChatThreadScreen> self(this);
    auto pick = showChatForwardPicker(this, &container_);
    const std::optional<ChatConversation> target = co_await std::move(pick);
    if (!self || !target) co_return;
    std::exception_ptr failure;
    try {
        auto t = controller_->forwardMessage(message, target->id);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) snack(chatFailureText(failure, chatToolFallback(ChatToolAction::forward), ChatToolAction::forward));
    else snack(tr2(QStringLiteral("أُعيد توجيهها"), QStringLiteral("Forwarded")));
}

// Offers retry, copy and delete for a message that was never delivered. Retry and delete aren't
// wrapped in a try here, so an exception from either reaches the coroutine that awaits this one.
QCoro::Task<> ChatThreadScreen::showFailedActions(ChatMessage message) {
    QPointer<ChatThreadScreen> self(this);
    const bool hasText = message.body && !message.body->trimmed().isEmpty();
    auto t = showChatFailedMessageActions(this, hasText, controller_->canRetry(message));
    const std::optional<ChatFailedMessageAction> a = co_await std::move(t);
    if (!self || !a) co_return;
    switch (*a) {
    case ChatFailedMessageAction::retry: {
        auto r = controller_->retryFailedSend(message);
        co_await std::move(r);
        break;
    }
    case ChatFailedMessageAction::copy:
        container_.read(platform::clipboardServiceProvider)->setText(message.body.value_or(QString()));
        snack(screenCopied());
        break;
    case ChatFailedMessageAction::delete_: {
        auto r = controller_->deleteFailedSend(message);
        co_await std::move(r);
        break;
    }
    }
}

// A tap retries straight away when the controller allows it. Otherwise the sheet opens, so the
// user can still copy the text or delete the message.
QCoro::Task<> ChatThreadScreen::onFailedTap(ChatMessage message) {
    if (controller_->canRetry(message)) {
        auto t = controller_->retryFailedSend(message);
        co_await std::move(t);
        co_return;
    }
    auto t = showFailedActions(message);
    co_await std::move(t);
}
