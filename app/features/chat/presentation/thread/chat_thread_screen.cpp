// The thread page: its parts, their wiring, the deal strip and what a new state changes.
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
#include "app/features/chat/presentation/home/chat_conversations_controller.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/chat/presentation/home/chat_realtime_off_note.h"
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
#include "app/platform/incoming_share.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/chat/presentation/thread/chat_thread_screen_steps.h"
#include "app/core/widgets/app_symbols.h"

namespace {

QString screenMediaMessage() { return tr2(QStringLiteral("رسالة وسائط"), QStringLiteral("Media message")); }

QCoro::Task<> screenDragOut(QCoro::Task<QString> drag) {
    co_await std::move(drag);
}

}  // namespace

ChatThreadScreen::ChatThreadScreen(di::ProviderContainer& container, QString conversationId,
                                   std::optional<ChatConversation> conversation, QWidget* parent)
    : QWidget(parent), container_(container), conversationId_(std::move(conversationId)), initial_(std::move(conversation)) {
    setObjectName(QStringLiteral("ChatThreadScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ChatThreadScreen { background: %1; }").arg(ChatAppColors::background().name()));
    if (!RuntimeLocalizations::isEnglish()) setLayoutDirection(Qt::RightToLeft);
    else setLayoutDirection(Qt::LeftToRight);

    const auto member = chatThreadControllerProvider(conversationId_);
    keepAlive_ = container_.listen<std::shared_ptr<ChatThreadController>, QString>(
        member, [](const std::shared_ptr<ChatThreadController>*, const std::shared_ptr<ChatThreadController>&) {});
    controller_ = container_.read(member);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QPointer<ChatThreadScreen> self(this);
    ledgerBadge_ = std::make_shared<ChatThreadLedgerBadge>();
    ChatThreadHeaderContext headerContext{conversationId_, controller_,
                                          [self, this] {
                                              if (!self) return;
                                              if (auto router = container_.read(goRouterProvider); router && router->canPop())
                                                  router->pop();
                                          },
                                          [self] {
                                              if (self) chatDetach(screenRun(self, self->openNotebook()));
                                          },
                                          ledgerBadge_};
    header_ = container_.read(chatThreadHeaderFactoryProvider)(container_, headerContext, page);
    if (header_) column->addWidget(header_);
    column->addWidget(new ChatRealtimeOffNote(container_.read(chatRealtimeServiceProvider), page));

    body_ = new QStackedWidget(page);
    stateLabel_ = new QLabel(body_);
    stateLabel_->setObjectName(QStringLiteral("chatThreadStateText"));
    stateLabel_->setAlignment(Qt::AlignCenter);
    stateLabel_->setWordWrap(true);
    stateLabel_->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; padding: 24px;").arg(ChatAppColors::textSecondary().name()));
    list_ = new ChatMessageListView(body_);
    list_->chatModel()->setOwnTest([weak = std::weak_ptr<ChatThreadController>(controller_)](const ChatMessage& m) {
        auto c = weak.lock();
        return c && c->isOwn(m);
    });
    list_->chatModel()->setReactionsEnabled(messageToolsOn());
    buildLedgerParts(page);
    body_->addWidget(stateLabel_);
    body_->addWidget(list_);
    column->addWidget(ledgerChip_);
    column->addWidget(body_, 1);
    column->addWidget(ledgerHint_);

    quoteBanner_ = new QWidget(page);
    auto* qb = new QHBoxLayout(quoteBanner_);
    qb->setContentsMargins(12, 6, 12, 6);
    auto* qt = new QLabel(quoteBanner_);
    symbols::setWithIcon(qt, u"format_quote", tr2(QStringLiteral("بداية الاقتباس محدّدة"), QStringLiteral("Quote start is set")));
    qt->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::textPrimary().name()));
    auto* qc = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), quoteBanner_);
    qc->setFlat(true);
    connect(qc, &QPushButton::clicked, this, [this] {
        excerptStart_.reset();
        quoteBanner_->hide();
    });
    qb->addWidget(qt, 1);
    qb->addWidget(qc);
    quoteBanner_->hide();
    column->addWidget(quoteBanner_);

    composer_ = new ChatComposer(page);
    composer_->onSend = [this](QString text) { chatDetach(screenRun(QPointer<ChatThreadScreen>(this), submit(std::move(text)))); };
    composer_->onTextChanged = [this](QString text) {
        if (controller_) controller_->notifyComposerActivity(text);
    };
    composer_->onAttach = [this](ChatAttachAction a) { onAttach(int(a)); };
    column->addWidget(composer_);

    auto* drop = new DesktopFileDropArea(
        [self](QList<DesktopDroppedFile> files) {
            if (self) chatDetach(screenRun(self, self->sendDroppedFiles(std::move(files))));
        },
        page, this);
    outer->addWidget(drop);

    connect(list_, &ChatMessageListView::loadOlderRequested, this, [this] { chatDetach(controller_->loadOlder()); });
    connect(list_, &ChatMessageListView::actionsRequested, this, [this](int row) {
        if (const ChatMessage* m = messageAtRow(row)) chatDetach(screenRun(QPointer<ChatThreadScreen>(this), showMessageActions(*m)));
    });
    connect(list_, &ChatMessageListView::replyRequested, this, [this](int row) {
        if (const ChatMessage* m = messageAtRow(row)) startReply(*m);
    });
    connect(list_, &ChatMessageListView::failedBubbleActivated, this, [this](int row) {
        if (const ChatMessage* m = messageAtRow(row)) chatDetach(screenRun(QPointer<ChatThreadScreen>(this), onFailedTap(*m)));
    });
    connect(list_, &ChatMessageListView::reactionActivated, this, [this](int row, const QString& emoji) {
        if (const ChatMessage* m = messageAtRow(row)) chatDetach(screenRun(QPointer<ChatThreadScreen>(this), toggleReaction(*m, emoji)));
    });
    connect(list_, &ChatMessageListView::linkActivated, this,
            [this](const QString& link) { chatDetach(screenRun(QPointer<ChatThreadScreen>(this), openLink(link))); });
    connect(list_, &ChatMessageListView::attachmentActivated, this, [this](int row, int index) {
        const ChatMessage* m = messageAtRow(row);
        if (!m || index < 0 || index >= int(m->attachments.size())) return;
        chatDetach(screenRun(QPointer<ChatThreadScreen>(this), activateAttachment(*m, m->attachments[std::size_t(index)])));
    });
    connect(list_, &ChatMessageListView::reelActivated, this, [this](const QString& reelId) { openReel(reelId); });
    connect(list_, &ChatMessageListView::attachmentDragRequested, this, [this](int row, int index) {
        const ChatMessage* m = messageAtRow(row);
        if (!m || index < 0 || index >= int(m->attachments.size())) return;
        QPointer<ChatMessageListView> list(list_);
        std::function<bool()> released = [list] { return !list || list->releasedSinceDragRequest(); };
        chatDetach(screenDragOut(dragAttachmentOut(*m, m->attachments[std::size_t(index)], std::move(released))));
    });
    // Voice notes and pictures of the server redraw as they play and arrive.
    media_ = container_.read(chatThreadMediaHooksProvider);
    list_->chatModel()->setMedia(media_);
    composer_->setVoiceControl(media_->createVoiceControl(
        composer_,
        [self](ChatVoiceNote note) {
            if (self) chatDetach(screenRun(self, self->controller_->sendVoiceNote(std::move(note))));
        },
        [self](QString text) {
            if (self) self->snack(text);
        },
        [self](bool on) {
            if (self) self->composer_->setRecording(on);
        }));
    reelPreviews_ = container_.read(chatReelPreviewsProvider);
    list_->chatModel()->setReelPreviews(reelPreviews_);
    if (reelPreviews_)
        reelPreviewsListenerId_ = reelPreviews_->addChangeListener([self] {
            if (!self) return;
            self->list_->doItemsLayout();
            self->list_->viewport()->update();
        });
    mediaListenerId_ = media_->addChangeListener([self](bool layout) {
        if (!self) return;
        if (layout) self->list_->doItemsLayout();
        self->list_->viewport()->update();
    });
    connect(list_, &ChatMessageListView::specialActivated, this, [this](int row) {
        if (const ChatMessage* m = messageAtRow(row)) chatDetach(screenRun(QPointer<ChatThreadScreen>(this), handleSpecialTap(*m)));
    });

    listenerId_ = controller_->addListener([this](const ChatThreadState& prev, const ChatThreadState& next) { onState(&prev, next); });
    onState(nullptr, controller_->state());
    QTimer::singleShot(0, this, [this] { start(); });
}

ChatThreadScreen::~ChatThreadScreen() {
    if (openNoted_ && container_.exists(chatConversationsControllerProvider.notifier))
        container_.read(chatConversationsControllerProvider.notifier)->noteThreadOpen(conversationId_, false);
    if (media_) media_->removeChangeListener(mediaListenerId_);
    if (reelPreviews_) reelPreviews_->removeChangeListener(reelPreviewsListenerId_);
    if (pockets_) pockets_->dismiss();
    if (controller_) controller_->removeListener(listenerId_);
}

void ChatThreadScreen::start() {
    if (started_) return;
    started_ = true;
    // The list beside or under this page shows no unread count for it while it is open.
    if (container_.exists(chatConversationsControllerProvider.notifier)) {
        container_.read(chatConversationsControllerProvider.notifier)->noteThreadOpen(conversationId_, true);
        openNoted_ = true;
    }
    controller_->primeConversation(initial_);
    chatDetach(controller_->load());
    chatDetach(controller_->hydrateConversationIfNeeded());
    chatDetach(screenRun(QPointer<ChatThreadScreen>(this), loadLedger()));
    if (dealChatsOn()) chatDetach(screenRun(QPointer<ChatThreadScreen>(this), loadDeal()));
    chatDetach(screenRun(QPointer<ChatThreadScreen>(this), offerIncomingShare()));
}

bool ChatThreadScreen::dealChatsOn() const {
    try {
        const auto& flags = container_.read(featureFlagsProvider);
        return flags && flags->canShowChatDeal();
    } catch (...) {
        return false;
    }
}

QCoro::Task<> ChatThreadScreen::loadDeal() {
    auto deal = dealController();
    if (!deal) co_return;
    auto t = deal->load();
    co_await std::move(t);
}

std::shared_ptr<ConversationDealController> ChatThreadScreen::dealController() {
    if (!dealController_) {
        const auto member = conversationDealControllerProvider(conversationId_);
        dealKeepAlive_ = container_.listen<std::shared_ptr<ConversationDealController>, QString>(
            member, [](const std::shared_ptr<ConversationDealController>*, const std::shared_ptr<ConversationDealController>&) {});
        dealController_ = container_.read(member);
    }
    return dealController_;
}

bool ChatThreadScreen::messageToolsOn() const {
    try {
        const auto& flags = container_.read(featureFlagsProvider);
        return flags && flags->canShowChatMessageTools();
    } catch (...) {
        return false;
    }
}

const ChatMessage* ChatThreadScreen::messageAtRow(int row) const { return list_->chatModel()->messageAt(row); }

void ChatThreadScreen::snack(const QString& text) {
    lastSnack_ = text;
    showAppSnack(this, text);
}

void ChatThreadScreen::onState(const ChatThreadState* previous, const ChatThreadState& next) {
    const bool wasNearBottom = list_->isNearBottom();
    list_->chatModel()->setState(next);
    switch (next.status) {
    case ChatThreadStatus::initial:
    case ChatThreadStatus::loading:
        stateLabel_->setText(QStringLiteral("…"));
        body_->setCurrentWidget(stateLabel_);
        break;
    case ChatThreadStatus::error:
        stateLabel_->setText(tr2(QStringLiteral("تعذّر تحميل الرسائل. حاول مرة أخرى."), QStringLiteral("Couldn't load messages. Please try again.")));
        body_->setCurrentWidget(stateLabel_);
        break;
    case ChatThreadStatus::unavailable:
        stateLabel_->setText(tr2(QStringLiteral("المحادثات غير متاحة حالياً."), QStringLiteral("Chat isn't available right now.")));
        body_->setCurrentWidget(stateLabel_);
        break;
    case ChatThreadStatus::loaded:
        if (next.messages.empty()) {
            stateLabel_->setText(tr2(QStringLiteral("لا توجد رسائل بعد"), QStringLiteral("No messages yet")) + QLatin1Char('\n') +
                                 tr2(QStringLiteral("أرسل أول رسالة."), QStringLiteral("Send the first message.")));
            body_->setCurrentWidget(stateLabel_);
        } else {
            body_->setCurrentWidget(list_);
        }
        break;
    }

    composer_->setAttachEnabled(!next.sending);
    // No voice note while a send runs: a recording in progress is discarded.
    composer_->setVoiceEnabled(!next.sending);
    composer_->setEditing(next.editTarget.has_value());
    if (next.editTarget) {
        const QString body = next.editTarget->body ? next.editTarget->body->trimmed() : QString();
        composer_->setPreview(ChatComposerPreview{tr2(QStringLiteral("تعديل الرسالة"), QStringLiteral("Edit message")),
                                                  body.isEmpty() ? screenMediaMessage() : body, tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")),
                                                  [this] { controller_->cancelEdit(); }});
    } else if (next.replyTarget) {
        const QString body = next.replyTarget->body ? next.replyTarget->body->trimmed() : QString();
        const QString who = controller_->isOwn(*next.replyTarget) ? tr2(QStringLiteral("أنت"), QStringLiteral("You"))
                                                                  : tr2(QStringLiteral("مشارك"), QStringLiteral("Participant"));
        composer_->setPreview(ChatComposerPreview{who, body.isEmpty() ? screenMediaMessage() : body,
                                                  tr2(QStringLiteral("إلغاء الرد"), QStringLiteral("Cancel reply")),
                                                  [this] { controller_->cancelReply(); }});
    } else {
        composer_->setPreview(std::nullopt);
    }

    // An edit that ended gives the composer back what it held before.
    if (previous && previous->editTarget && !next.editTarget) composer_->setText(textBeforeEdit_);
    // A restored draft fills only an empty composer.
    if (next.restoredDraft && !next.restoredDraft->isEmpty() && (!previous || previous->restoredDraft != next.restoredDraft) &&
        composer_->text().trimmed().isEmpty())
        composer_->setText(*next.restoredDraft);

    // Follow new messages when just opened, when the message is the user's own, or when
    // the reader was already near the end; a reader scrolled up keeps their place.
    const std::optional<QString> lastBefore =
        previous && !previous->messages.empty() ? std::optional<QString>(previous->messages.back().id) : std::nullopt;
    const std::optional<QString> lastNow = next.messages.empty() ? std::nullopt : std::optional<QString>(next.messages.back().id);
    const auto typeOf = [](const ChatThreadState* s) {
        return s && s->conversation ? std::optional<ChatConversationType>(s->conversation->type) : std::nullopt;
    };
    if (ledger_ && typeOf(previous) != typeOf(&next)) refreshLedgerParts();
    if (lastNow && lastNow != lastBefore) {
        chatDetach(screenRun(QPointer<ChatThreadScreen>(this), ledgerAutoRecord()));
        if (lastBefore && ledgerOn()) chatDetach(screenRun(QPointer<ChatThreadScreen>(this), loadLedger()));
    }
    if (lastNow && lastNow != lastBefore) {
        const bool own = controller_->isOwn(next.messages.back());
        if (!lastBefore || own || wasNearBottom) list_->scrollToBottomSoon();
    }
}

QCoro::Task<> ChatThreadScreen::submit(QString text) {
    QPointer<ChatThreadScreen> self(this);
    if (!controller_->state().editTarget) {
        auto t = controller_->send(text);
        co_await std::move(t);
        if (self) composer_->clear();
        co_return;
    }
    std::exception_ptr failure;
    try {
        auto t = controller_->submitEdit(text);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) snack(chatFailureText(failure, chatToolFallback(ChatToolAction::edit), ChatToolAction::edit));
}

void ChatThreadScreen::startReply(ChatMessage message) {
    controller_->selectReply(message);
    composer_->field()->setFocus();
}

void ChatThreadScreen::startEdit(ChatMessage message) {
    textBeforeEdit_ = composer_->text();
    controller_->startEdit(message);
    if (!controller_->state().editTarget) return;
    composer_->setText(message.body.value_or(QString()));
    composer_->field()->setFocus();
}

QWidget* buildChatThreadScreen(di::ProviderContainer& container, const QString& conversationId,
                               const std::optional<ChatConversation>& conversation) {
    return new ChatThreadScreen(container, conversationId, conversation);
}
