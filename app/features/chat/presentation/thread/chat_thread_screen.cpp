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
#include "app/features/notifications/data/incoming_share.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"

namespace {

QString screenMediaMessage() { return tr2(QStringLiteral("رسالة وسائط"), QStringLiteral("Media message")); }
QString screenSendFailed() {
    return tr2(QStringLiteral("تعذّر إرسال رسالتك. حاول مرة أخرى."), QStringLiteral("Couldn't send your message. Please try again."));
}
QString screenAttachFailed() {
    return tr2(QStringLiteral("تعذّر إرسال المرفق. حاول مرة أخرى."), QStringLiteral("Couldn't send the attachment. Please try again."));
}
QString screenCopied() { return tr2(QStringLiteral("تم نسخ النص."), QStringLiteral("Text copied.")); }

std::optional<std::pair<double, double>> screenPointOf(const ChatMessage& m) {
    if (auto lat = m.locationLat(), lng = m.locationLng(); lat && lng) return std::make_pair(*lat, *lng);
    static const QRegularExpression re(QStringLiteral("^\\s*(-?\\d{1,3}(?:\\.\\d+)?)\\s*,\\s*(-?\\d{1,3}(?:\\.\\d+)?)\\s*$"));
    const auto match = re.match(m.body.value_or(QString()));
    if (!match.hasMatch()) return std::nullopt;
    return std::make_pair(match.captured(1).toDouble(), match.captured(2).toDouble());
}

QCoro::Task<> screenRun(QPointer<ChatThreadScreen> self, QCoro::Task<> step) {
    try {
        co_await std::move(step);
    } catch (...) {
    }
    (void)self;
}

// Three answers: none, for me, for everyone.
QCoro::Task<std::optional<bool>> screenAskDelete(QWidget* context, bool allowEveryone) {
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
        auto add = [&](const char* key, const QString& text, const QVariant& value, bool negative) {
            auto* b = new QPushButton(text, panel);
            b->setObjectName(QString::fromLatin1(key));
            b->setMinimumHeight(40);
            if (negative) b->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::negative().name()));
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, value] {
                if (value.isValid()) sheet->close(value);
                else sheet->dismiss();
            });
            column->addWidget(b);
        };
        add("chatDeleteForMe", tr2(QStringLiteral("حذف عندي"), QStringLiteral("Delete for me")), QVariant(false), true);
        if (allowEveryone)
            add("chatDeleteForEveryone", tr2(QStringLiteral("حذف عند الجميع"), QStringLiteral("Delete for everyone")), QVariant(true), true);
        add("chatDeleteCancel", tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), QVariant(), false);
        return panel;
    };
    auto t = showAppBottomSheet(context, builder, ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(t);
    if (!v) co_return std::nullopt;
    co_return v->toBool();
}

QCoro::Task<QByteArray> screenAttachmentBytes(std::weak_ptr<ChatThreadController> weak, ChatAttachment attachment) {
    auto c = weak.lock();
    if (!c) throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    auto t = c->attachmentBytes(std::move(attachment));
    co_return co_await std::move(t);
}

QCoro::Task<ChatDragFile> screenDragFile(std::weak_ptr<ChatThreadController> weak, ChatAttachment attachment) {
    auto c = weak.lock();
    if (!c) throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    auto t = c->attachmentBytes(attachment);
    QByteArray bytes = co_await std::move(t);
    co_return ChatDragFile{std::move(bytes), chatDragFileName(attachment)};
}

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
    auto* qt = new QLabel(QStringLiteral("❝  ") + tr2(QStringLiteral("بداية الاقتباس محدّدة"), QStringLiteral("Quote start is set")), quoteBanner_);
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
    if (media_) media_->removeChangeListener(mediaListenerId_);
    if (pockets_) pockets_->dismiss();
    if (controller_) controller_->removeListener(listenerId_);
}

void ChatThreadScreen::start() {
    if (started_) return;
    started_ = true;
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

QCoro::Task<> ChatThreadScreen::showMessageActions(ChatMessage message) {
    if (message.failed) {
        auto t = showFailedActions(message);
        co_await std::move(t);
        co_return;
    }
    if (message.pending) co_return;
    const bool tools = messageToolsOn();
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
    const bool plainDirect = direct && !(message.type == ChatMessageType::excerpt && message.excerpt);
    o.offerExcerptStart = plainDirect && (!excerptStart_ || excerptStart_->id != message.id);
    o.offerExcerptEnd = plainDirect && excerptStart_.has_value();
    const bool confirmed = !message.pending && !message.failed;
    o.offerSaveToVault = confirmed && ((!message.attachments.empty() && !message.attachments.front().id.isEmpty()) || hasText);
    o.offerAddToLedger = plainDirect && ledgerOn() && !ledger_->isRecorded(message.id);
    QPointer<ChatThreadScreen> self(this);
    auto t = showChatMessageActions(this, o);
    const std::optional<ChatMessageSheetResult> result = co_await std::move(t);
    if (!self || !result) co_return;
    auto act = actOnSheetResult(message, *result);
    co_await std::move(act);
}

QCoro::Task<> ChatThreadScreen::actOnSheetResult(ChatMessage message, ChatMessageSheetResult result) {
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
        excerptStart_ = message;
        quoteBanner_->show();
        snack(tr2(QStringLiteral("حُدّدت البداية. اضغط مطوّلًا على آخر رسالة ثم «نهاية الاقتباس»."),
                  QStringLiteral("Start set. Long-press the last message, then \"Quote to here\".")));
        break;
    case ChatMessageMenuAction::excerptEnd:
        if (excerptStart_) {
            const QString from = excerptStart_->id;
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

namespace {
QString screenTradeIdOf(const ChatThreadState& s) {
    if (!s.conversation || s.conversation->type == ChatConversationType::dealChat) return {};
    return s.conversation->tradeId.value_or(QString()).trimmed();
}
QString screenDocumented() { return tr2(QStringLiteral("تمت إضافة العنصر إلى شات الصفقة."), QStringLiteral("Item added to the Deal Chat.")); }
QString screenDocumentFailed() { return tr2(QStringLiteral("تعذّرت إضافة العنصر. حاول مرة أخرى."), QStringLiteral("Couldn't add the item. Try again.")); }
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

bool ChatThreadScreen::offersDealChat() const {
    const ChatThreadState& s = controller_->state();
    if (!screenTradeIdOf(s).isEmpty()) return true;
    if (!dealChatsOn()) return false;
    if (s.conversation && s.conversation->type == ChatConversationType::dealChat)
        return dealController_ && dealController_->state().deal.has_value();
    return true;
}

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
            if (!self) co_return;
            dealChatId = trade.dealChatId.value_or(QString()).trimmed();
            if (dealChatId.isEmpty()) throw std::runtime_error("trade without a deal chat");
            auto deals = container_.read(chatDealRepositoryProvider);
            auto doc = deals->documentMessage(dealChatId, message.id);
            co_await std::move(doc);
        } else {
            auto deal = dealController();
            auto doc = deal->documentMessage(message.id);
            std::pair<DealChat, DocumentedItem> done = co_await std::move(doc);
            opened = done.first;
            dealChatId = done.first.id;
        }
    } catch (...) {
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
    if (opened) router->pushNamed(QStringLiteral("chat-deal"), {{QStringLiteral("dealChatId"), dealChatId}}, {}, *opened);
    else router->pushNamed(QStringLiteral("chat-deal"), {{QStringLiteral("dealChatId"), dealChatId}});
}

QCoro::Task<> ChatThreadScreen::offerIncomingShare() {
    if (offeringShare_) co_return;
    const std::optional<IncomingSharePayload> pending = container_.read(incomingShareProvider);
    if (!pending || pending->isEmpty()) co_return;
    offeringShare_ = true;
    QPointer<ChatThreadScreen> self(this);
    const ChatThreadState& s = controller_->state();
    const QString target = initial_ ? chatConversationTitle(*initial_)
                           : s.conversation ? chatConversationTitle(*s.conversation)
                                            : chatConversationTitle(nullptr);
    auto ask = showChatShareOffer(this, target, *pending);
    const bool yes = co_await std::move(ask);
    if (!self) co_return;
    if (!yes) {
        offeringShare_ = false;
        co_return;
    }
    auto shares = container_.read(incomingShareProvider.notifier);
    std::exception_ptr failure;
    try {
        for (const IncomingShareFile& f : pending->files) {
            QFile file(f.path);
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("shared file unreadable");
            QByteArray bytes = file.readAll();
            file.close();
            auto send = sendFileWhenFree(std::move(bytes), f.filename, f.mimeType);
            const bool alive = co_await std::move(send);
            if (!alive) co_return;
            shares->consumeFile(f);
        }
        if (pending->hasText()) {
            auto send = controller_->send(*pending->text);
            co_await std::move(send);
            if (!self) co_return;
            shares->consumeText();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    offeringShare_ = false;
    if (failure)
        snack(chatFailureText(failure, tr2(QStringLiteral("تعذر قراءة المحتوى المشارك. حاول مشاركته مرة أخرى."),
                                           QStringLiteral("The shared content could not be read. Share it again and retry."))));
}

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
    if (self && !saved) snack(tr2(QStringLiteral("قريبًا"), QStringLiteral("Coming soon")));
}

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

QCoro::Task<> ChatThreadScreen::onFailedTap(ChatMessage message) {
    if (controller_->canRetry(message)) {
        auto t = controller_->retryFailedSend(message);
        co_await std::move(t);
        co_return;
    }
    auto t = showFailedActions(message);
    co_await std::move(t);
}

QCoro::Task<> ChatThreadScreen::openAttachment(ChatMessage message, ChatAttachment attachment) {
    if (message.pending || message.failed || attachment.id.isEmpty()) co_return;
    QPointer<ChatThreadScreen> self(this);
    std::exception_ptr failure;
    try {
        auto t = controller_->openAttachment(message, attachment);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure)
        snack(chatFailureText(failure, chatAttachmentMessage(QString(), false), std::nullopt, /*attachmentSending=*/false));
}

// A voice note plays in its bubble; a delivered picture or video opens in the viewer, whose
// one action opens it with the system; anything else opens with the system directly.
QCoro::Task<> ChatThreadScreen::activateAttachment(ChatMessage message, ChatAttachment attachment) {
    if (message.pending || message.failed || attachment.id.isEmpty()) co_return;
    if (attachment.kind == ChatMessageType::audio && media_) {
        media_->pressVoicePlayer(conversationId_, attachment);
        co_return;
    }
    if ((attachment.kind == ChatMessageType::image || attachment.kind == ChatMessageType::video) && media_) {
        QPointer<ChatThreadScreen> self(this);
        std::function<void()> openOutside = [self, message, attachment] {
            if (self) chatDetach(screenRun(self, self->openAttachment(message, attachment)));
        };
        auto media = media_;
        auto t = media->openInViewer(this, conversationId_, attachment, std::move(openOutside));
        const bool shown = co_await std::move(t);
        if (shown || !self) co_return;
    }
    auto t = openAttachment(message, attachment);
    co_await std::move(t);
}

QCoro::Task<> ChatThreadScreen::handleSpecialTap(ChatMessage message) {
    if (message.type == ChatMessageType::location) {
        auto t = openLocation(message);
        co_await std::move(t);
        co_return;
    }
    QString phone = message.phoneNumber().value_or(QString());
    if (phone.isEmpty()) phone = message.contactPhone().value_or(QString());
    if (phone.isEmpty()) co_return;
    const std::optional<QString> name = message.type == ChatMessageType::contact ? message.contactName() : std::nullopt;
    QPointer<ChatThreadScreen> self(this);
    auto t = showChatContactActionsSheet(this, name, phone);
    const std::optional<ChatContactSheetAction> a = co_await std::move(t);
    if (!self || !a) co_return;
    auto clipboard = container_.read(platform::clipboardServiceProvider);
    switch (*a) {
    case ChatContactSheetAction::copy:
        clipboard->setText(phone);
        snack(tr2(QStringLiteral("تم نسخ الرقم."), QStringLiteral("Number copied.")));
        break;
    case ChatContactSheetAction::copyNameAndNumber:
        clipboard->setText(name && !name->isEmpty() ? *name + QLatin1Char('\n') + phone : phone);
        snack(tr2(QStringLiteral("تم نسخ الاسم والرقم."), QStringLiteral("Name and number copied.")));
        break;
    case ChatContactSheetAction::saveToContacts:
        // No address book on this desktop: the permission is never granted.
        snack(tr2(QStringLiteral("يلزم إذن جهات الاتصال للحفظ. فعِّله من إعدادات التطبيق."),
                  QStringLiteral("Contacts permission is needed to save. Enable it in app settings.")));
        break;
    case ChatContactSheetAction::openChat:
        if (auto router = container_.read(goRouterProvider)) router->pushNamed(QStringLiteral("chat-new"));
        break;
    case ChatContactSheetAction::transfer:
        if (auto router = container_.read(goRouterProvider)) router->pushNamed(QStringLiteral("send"), {}, {}, std::any(phone));
        break;
    }
}

QCoro::Task<> ChatThreadScreen::openLocation(ChatMessage message) {
    const auto point = screenPointOf(message);
    if (!point) co_return;
    const QString text = QString::number(point->first, 'f', 6) + QLatin1Char(',') + QString::number(point->second, 'f', 6);
    QPointer<ChatThreadScreen> self(this);
    auto opener = container_.read(platform::systemOpenerProvider);
    platform::OpenOutcome outcome = platform::OpenOutcome::failed;
    try {
        auto geo = opener->openLink(QUrl(QStringLiteral("geo:") + text + QStringLiteral("?q=") + text), {QStringLiteral("geo")});
        outcome = co_await std::move(geo);
    } catch (...) {
        outcome = platform::OpenOutcome::failed;
    }
    if (!self) co_return;
    if (outcome != platform::OpenOutcome::opened) {
        QUrl web(QStringLiteral("https://www.google.com/maps/search/"));
        web.setQuery(QStringLiteral("api=1&q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)));
        try {
            auto w = opener->openLink(web);
            outcome = co_await std::move(w);
        } catch (...) {
            outcome = platform::OpenOutcome::failed;
        }
    }
    if (self && outcome != platform::OpenOutcome::opened)
        snack(tr2(QStringLiteral("تعذّر فتح الخرائط على هذا الجهاز."), QStringLiteral("Couldn't open maps on this device.")));
}

QCoro::Task<> ChatThreadScreen::openLink(QString link) {
    QPointer<ChatThreadScreen> self(this);
    auto router = container_.read(goRouterProvider);
    const ChatLinkTarget target = router ? chatLinkTarget(link, router->table()) : ChatLinkTarget{};
    if (target.kind == ChatLinkTarget::Kind::invalid) {
        snack(tr2(QStringLiteral("رابط غير صالح"), QStringLiteral("Invalid link")));
        co_return;
    }
    if (target.kind == ChatLinkTarget::Kind::inApp) {
        router->push(target.location);
        co_return;
    }
    const QString couldNot = tr2(QStringLiteral("تعذّر فتح الرابط"), QStringLiteral("Could not open the link"));
    std::exception_ptr failure;
    platform::OpenOutcome outcome = platform::OpenOutcome::failed;
    try {
        auto t = container_.read(platform::systemOpenerProvider)->openLink(target.url);
        outcome = co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) snack(chatFailureText(failure, couldNot));
    else if (outcome != platform::OpenOutcome::opened) snack(couldNot);
}

void ChatThreadScreen::openReel(const QString& reelId) {
    if (reelId.isEmpty()) return;
    if (auto router = container_.read(goRouterProvider)) router->push(AppRoutes::reelsByIdPath(reelId));
}

QCoro::Task<QString> ChatThreadScreen::dragAttachmentOut(ChatMessage message, ChatAttachment attachment,
                                                        std::function<bool()> released) {
    if (message.pending || message.failed || !attachment.isReady()) co_return QString();
    std::weak_ptr<ChatThreadController> weak = controller_;
    ChatAttachmentDragOut::Loader loader = [weak, attachment] { return screenDragFile(weak, attachment); };
    ChatAttachmentDragOut drag(container_.read(platform::privateFilesProvider));
    auto t = drag.run(chatDragCacheKey(attachment), std::move(loader), std::move(released));
    co_return co_await std::move(t);
}

QCoro::Task<bool> ChatThreadScreen::sendFileWhenFree(QByteArray bytes, QString name, QString mime) {
    QPointer<ChatThreadScreen> self(this);
    auto prepare = container_.read(chatThreadMediaHooksProvider)->prepareSharedFile(std::move(bytes), std::move(name), std::move(mime));
    PickedAttachment picked = co_await std::move(prepare);
    if (!self) co_return false;
    // Waits for a send already running instead of skipping this file.
    auto send = controller_->sendAttachmentWhenFree(std::move(picked));
    co_await std::move(send);
    co_return !self.isNull();
}

QCoro::Task<> ChatThreadScreen::sendDroppedFiles(QList<DesktopDroppedFile> files) {
    QPointer<ChatThreadScreen> self(this);
    for (const DesktopDroppedFile& f : files) {
        std::exception_ptr failure;
        try {
            auto send = sendFileWhenFree(f.bytes, f.name, f.mimeType);
            co_await std::move(send);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure) {
            snack(chatFailureText(failure, screenAttachFailed()));
            co_return;
        }
    }
}

QCoro::Task<> ChatThreadScreen::pickAndSend(ChatAttachmentSource source) {
    QPointer<ChatThreadScreen> self(this);
    std::exception_ptr failure;
    try {
        auto t = controller_->pickAndSendAttachment(this, source);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) snack(chatFailureText(failure, screenAttachFailed()));
}

QCoro::Task<> ChatThreadScreen::pickContactAndSend() {
    QPointer<ChatThreadScreen> self(this);
    std::optional<QString> picked;
    try {
        auto t = platform::showContactPickerSheet(this, container_);
        picked = co_await std::move(t);
    } catch (...) {
        picked.reset();
    }
    if (!self || !picked) co_return;
    const QString phone = picked->trimmed();
    if (phone.isEmpty()) co_return;
    auto confirm = showChatContactSendConfirmSheet(this, phone, phone);
    const bool yes = co_await std::move(confirm);
    if (!self || !yes) co_return;
    json::Object meta{{QStringLiteral("phone"), phone}};
    std::exception_ptr failure;
    try {
        auto t = controller_->sendSpecialMessage(phone, meta, ChatMessageType::contact);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) snack(chatFailureText(failure, screenSendFailed()));
}

QCoro::Task<> ChatThreadScreen::attachFromVault() {
    QPointer<ChatThreadScreen> self(this);
    std::shared_ptr<ChatThreadVaultHooks> hooks = container_.read(chatThreadVaultHooksProvider);
    std::exception_ptr failure;
    try {
        auto pick = hooks->attachFromVault(this);
        std::shared_ptr<ChatThreadVaultHooks::Outgoing> out = co_await std::move(pick);
        if (!self || !out) co_return;
        for (int i = 0; i < out->count(); ++i) {
            auto prepare = out->prepare(i);
            ChatThreadVaultHooks::File file = co_await std::move(prepare);
            if (!self) co_return;
            auto send = sendFileWhenFree(std::move(file.bytes), file.filename, file.mime);
            const bool alive = co_await std::move(send);
            if (!alive) co_return;
        }
        out->markSent();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) snack(chatFailureText(failure, screenAttachFailed()));
}

QCoro::Task<> ChatThreadScreen::shareCurrentLocation() {
    QPointer<ChatThreadScreen> self(this);
    snack(tr2(QStringLiteral("جارٍ تحديد موقعك…"), QStringLiteral("Getting your location…")));
    auto media = container_.read(chatThreadMediaHooksProvider);
    auto t = media->currentLocation();
    const ChatLocationResult r = co_await std::move(t);
    if (!self) co_return;
    switch (r.status) {
    case ChatLocationStatus::serviceDisabled:
        snack(tr2(QStringLiteral("فعِّل خدمة تحديد الموقع (GPS) ثم حاول مجددًا."), QStringLiteral("Turn on location services (GPS) and try again.")));
        co_return;
    case ChatLocationStatus::permissionDenied:
    case ChatLocationStatus::permissionDeniedForever:
        snack(tr2(QStringLiteral("يلزم إذن الموقع لمشاركة موقعك. فعِّله من إعدادات التطبيق."),
                  QStringLiteral("Location permission is needed to share your location. Enable it in app settings.")));
        co_return;
    case ChatLocationStatus::unavailable:
    case ChatLocationStatus::granted:
        break;
    }
    if (r.status != ChatLocationStatus::granted || !r.latitude || !r.longitude) {
        snack(tr2(QStringLiteral("تعذّر تحديد موقعك. حاول مرة أخرى."), QStringLiteral("Couldn't get your location. Try again.")));
        co_return;
    }
    const QString body = QString::number(*r.latitude, 'f', 6) + QLatin1Char(',') + QString::number(*r.longitude, 'f', 6);
    json::Object meta{{QStringLiteral("lat"), *r.latitude},
                      {QStringLiteral("lng"), *r.longitude},
                      {QStringLiteral("label"), tr2(QStringLiteral("موقعي الحالي"), QStringLiteral("My current location"))}};
    std::exception_ptr failure;
    try {
        auto s = controller_->sendSpecialMessage(body, meta, ChatMessageType::location);
        co_await std::move(s);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) snack(chatFailureText(failure, screenSendFailed()));
}

void ChatThreadScreen::onAttach(int action) {
    QPointer<ChatThreadScreen> self(this);
    switch (ChatAttachAction(action)) {
    case ChatAttachAction::gallery:
        chatDetach(screenRun(self, pickAndSend(ChatAttachmentSource::image)));
        break;
    case ChatAttachAction::cameraPhoto:
        chatDetach(screenRun(self, pickAndSend(ChatAttachmentSource::camera)));
        break;
    case ChatAttachAction::cameraVideo:
        chatDetach(screenRun(self, pickAndSend(ChatAttachmentSource::videoCamera)));
        break;
    case ChatAttachAction::document:
        chatDetach(screenRun(self, pickAndSend(ChatAttachmentSource::document)));
        break;
    case ChatAttachAction::contact:
        chatDetach(screenRun(self, pickContactAndSend()));
        break;
    case ChatAttachAction::location:
        chatDetach(screenRun(self, shareCurrentLocation()));
        break;
    case ChatAttachAction::vault:
        if (container_.read(chatThreadVaultHooksProvider)->canAttach())
            chatDetach(screenRun(self, attachFromVault()));
        else
            snack(chatAttachmentMessage(QStringLiteral("attachment_unavailable"), true));
        break;
    }
}

QWidget* buildChatThreadScreen(di::ProviderContainer& container, const QString& conversationId,
                               const std::optional<ChatConversation>& conversation) {
    return new ChatThreadScreen(container, conversationId, conversation);
}
