// Sending into the thread from the page: dropped, shared and picked files, a contact, a
// vault paper and the current location.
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
#include "app/platform/incoming_share.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/chat/presentation/thread/chat_thread_screen_steps.h"

namespace {

// Shown with the caught failure when a contact or location message cannot be sent; the attachment
// paths use the text below.
QString screenSendFailed() {
    return tr2(QStringLiteral("تعذّر إرسال رسالتك. حاول مرة أخرى."), QStringLiteral("Couldn't send your message. Please try again."));
}
QString screenAttachFailed() {
    return tr2(QStringLiteral("تعذّر إرسال المرفق. حاول مرة أخرى."), QStringLiteral("Couldn't send the attachment. Please try again."));
}

}  // namespace

// Offers the pending share once at a time and, on confirmation, sends its files in order and then
// its text. Declining consumes nothing here, so a later call can offer the same payload again.
QCoro::Task<> ChatThreadScreen::offerIncomingShare() {
    if (offeringShare_) co_return;
    // A local copy, so consuming items from the provider during the loops below does not disturb
    // the list being walked.
    const std::optional<IncomingSharePayload> pending = container_.read(incomingShareProvider);
    if (!pending || pending->isEmpty()) co_return;
    // Set before the first suspension, so a second call arriving while the sheet is open or files
    // are being sent returns at once.
    offeringShare_ = true;
    // The screen can be destroyed while this coroutine is suspended. The guarded pointer turns
    // null then, and it has to be tested after each wait before any member is touched.
    QPointer<ChatThreadScreen> self(this);
    const ChatThreadState& s = controller_->state();
    // The conversation passed in at the start wins over the loaded one; with neither, the title
    // function gets null and picks the text.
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
    // Keeping the exception instead of handling it in the catch lets success and failure share the
    // cleanup after it, where the flag is reset.
    std::exception_ptr failure;
    try {
        for (const IncomingShareFile& f : pending->files) {
            QFile file(f.path);
            // Thrown into the same handler as a failed send, so one unreadable file stops the
            // files after it and the text.
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("shared file unreadable");
            QByteArray bytes = file.readAll();
            file.close();
            auto send = sendFileWhenFree(std::move(bytes), f.filename, f.mimeType);
            const bool alive = co_await std::move(send);
            if (!alive) co_return;
            // Consumed only after its send has completed without throwing. If the third of three
            // files throws, the first two are gone from the pending share, while the third and the
            // text stay for another try.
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
    // Needed here too, since the exception may have arrived after the screen was destroyed.
    if (!self) co_return;
    offeringShare_ = false;
    if (failure)
        snack(chatFailureText(failure, tr2(QStringLiteral("تعذر قراءة المحتوى المشارك. حاول مشاركته مرة أخرى."),
                                           QStringLiteral("The shared content could not be read. Share it again and retry."))));
}

// The result tells whether the screen still exists, not whether the file was delivered; failures
// reach the caller as exceptions. A caller that gets false must return without touching members.
QCoro::Task<bool> ChatThreadScreen::sendFileWhenFree(QByteArray bytes, QString name, QString mime) {
    QPointer<ChatThreadScreen> self(this);
    auto prepare = container_.read(chatThreadMediaHooksProvider)->prepareSharedFile(std::move(bytes), std::move(name), std::move(mime));
    PickedAttachment picked = co_await std::move(prepare);
    // The controller is reached through this screen, so the check has to come before the send.
    if (!self) co_return false;
    // Waits for a send already running instead of skipping this file.
    auto send = controller_->sendAttachmentWhenFree(std::move(picked));
    co_await std::move(send);
    co_return !self.isNull();
}

// Sends one file at a time and stops at the first failure: if the second of three throws, the
// first stays sent and the third is not tried. The list is taken by value so that it lives in the
// coroutine across the waits.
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
        // Replaces the ignored result of the send, and also covers a throw that comes after the
        // screen is gone.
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
    // The failure is dropped silently when the screen no longer exists, because there is nowhere
    // to show it.
    if (self && failure) snack(chatFailureText(failure, screenAttachFailed()));
}

QCoro::Task<> ChatThreadScreen::pickContactAndSend() {
    QPointer<ChatThreadScreen> self(this);
    std::optional<QString> picked;
    try {
        auto t = platform::showContactPickerSheet(this, container_);
        picked = co_await std::move(t);
    } catch (...) {
        // An error in the picker is treated like a cancelled pick: the flow ends without a
        // message.
        picked.reset();
    }
    if (!self || !picked) co_return;
    // A pick made only of spaces becomes empty here and ends the flow before the confirmation
    // sheet.
    const QString phone = picked->trimmed();
    if (phone.isEmpty()) co_return;
    auto confirm = showChatContactSendConfirmSheet(this, phone, phone);
    const bool yes = co_await std::move(confirm);
    if (!self || !yes) co_return;
    // The number travels twice, as the message body and under "phone" in the metadata, both in
    // trimmed form.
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

// Lets the user pick papers and sends them one by one through the same path as dropped and shared
// files. A null pick ends quietly.
QCoro::Task<> ChatThreadScreen::attachFromVault() {
    QPointer<ChatThreadScreen> self(this);
    std::shared_ptr<ChatThreadVaultHooks> hooks = container_.read(chatThreadVaultHooksProvider);
    std::exception_ptr failure;
    try {
        auto pick = hooks->attachFromVault(this);
        std::shared_ptr<ChatThreadVaultHooks::Outgoing> out = co_await std::move(pick);
        if (!self || !out) co_return;
        for (int i = 0; i < out->count(); ++i) {
            // Each file is prepared just before its own send, so a failure at index 1 of three
            // leaves index 2 unprepared.
            auto prepare = out->prepare(i);
            ChatThreadVaultHooks::File file = co_await std::move(prepare);
            if (!self) co_return;
            auto send = sendFileWhenFree(std::move(file.bytes), file.filename, file.mime);
            const bool alive = co_await std::move(send);
            if (!alive) co_return;
        }
        // Reached only when the loop has run to its end; an exception or a destroyed screen skips
        // it, even if some files have already gone out.
        out->markSent();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure) snack(chatFailureText(failure, screenAttachFailed()));
}

QCoro::Task<> ChatThreadScreen::shareCurrentLocation() {
    QPointer<ChatThreadScreen> self(this);
    // Shown before the wait, so the user sees a response while the position is being looked up.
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
    // Both leave the switch for the check below, which reports "unavailable" and also a granted
    // result that lacks a coordinate. Past that check both optionals hold values and can be
    // dereferenced.
    case ChatLocationStatus::unavailable:
    case ChatLocationStatus::granted:
        break;
    }
    if (r.status != ChatLocationStatus::granted || !r.latitude || !r.longitude) {
        snack(tr2(QStringLiteral("تعذّر تحديد موقعك. حاول مرة أخرى."), QStringLiteral("Couldn't get your location. Try again.")));
        co_return;
    }
    // The number format ignores the locale and uses a point for decimals, so the comma can only be
    // the separator: 24.7136 and 46.6753 become "24.713600,46.675300". The metadata keeps the
    // unrounded values.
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

// Starts the chosen flow and returns without waiting for it; each flow reports its own failures. A
// number that matches no action does nothing.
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
        // Availability is asked before starting, so an unusable vault gives a message instead of
        // opening a picker.
        if (container_.read(chatThreadVaultHooksProvider)->canAttach())
            chatDetach(screenRun(self, attachFromVault()));
        else
            snack(chatAttachmentMessage(QStringLiteral("attachment_unavailable"), true));
        break;
    }
}
