// Opening what a message carries: attachments, special messages, locations, links, reels,
// and dragging an attachment out of the window.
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

// Opens what a message carries, choosing between the app's own viewer or pages and the system.
// Attachments go through the controller, which downloads them; locations, links and contact
// actions are handled here with the opener, router and clipboard. Outcomes are gathered first and
// reported by a snack once the page is known to exist still. Dragging out uses its own loader,
// which depends on the controller and not on the page.
std::optional<std::pair<double, double>> screenPointOf(const ChatMessage& m) {
    if (auto lat = m.locationLat(), lng = m.locationLng(); lat && lng) return std::make_pair(*lat, *lng);
    // Used when the message has no pair of coordinates of its own. The whole body must be two
    // decimal numbers: "12.5, -7.25" gives 12.5 and -7.25, while "12.5" alone or a sentence
    // containing the pair gives nothing. Being static, the expression is compiled once.
    static const QRegularExpression re(QStringLiteral("^\\s*(-?\\d{1,3}(?:\\.\\d+)?)\\s*,\\s*(-?\\d{1,3}(?:\\.\\d+)?)\\s*$"));
    const auto match = re.match(m.body.value_or(QString()));
    if (!match.hasMatch()) return std::nullopt;
    return std::make_pair(match.captured(1).toDouble(), match.captured(2).toDouble());
}

// Loads the bytes for a drag and pairs them with a file name. The controller is held only while
// the download runs; if it's already gone, an exception ends the load.
QCoro::Task<ChatDragFile> screenDragFile(std::weak_ptr<ChatThreadController> weak, ChatAttachment attachment) {
    auto c = weak.lock();
    if (!c) throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    auto t = c->attachmentBytes(attachment);
    QByteArray bytes = co_await std::move(t);
    co_return ChatDragFile{std::move(bytes), chatDragFileName(attachment)};
}

}  // namespace

QCoro::Task<> ChatThreadScreen::openAttachment(ChatMessage message, ChatAttachment attachment) {
    if (message.pending || message.failed || attachment.id.isEmpty()) co_return;
    QPointer<ChatThreadScreen> self(this);
    std::exception_ptr failure;
    try {
        auto t = controller_->openAttachment(message, attachment);
        co_await std::move(t);
    } catch (...) {
        // Kept for later because the page may have closed during the download; the snack needs a
        // living screen.
        failure = std::current_exception();
    }
    if (self && failure)
        snack(chatFailureText(failure, chatAttachmentMessage(QString(), false), std::nullopt, /*attachmentSending=*/false));
}

// A voice note plays in its bubble; a delivered picture or video opens in the viewer, whose
// one action opens it with the system; anything else opens with the system directly.
QCoro::Task<> ChatThreadScreen::activateAttachment(ChatMessage message, ChatAttachment attachment) {
    if (message.pending || message.failed || attachment.id.isEmpty()) co_return;
    // Without media support, a voice note skips this branch and the next and is opened by the
    // system instead.
    if (attachment.kind == ChatMessageType::audio && media_) {
        media_->pressVoicePlayer(conversationId_, attachment);
        co_return;
    }
    if ((attachment.kind == ChatMessageType::image || attachment.kind == ChatMessageType::video) && media_) {
        QPointer<ChatThreadScreen> self(this);
        // The viewer may call this after the page has closed, so it captures a QPointer and copies
        // of the message and attachment, not references into this coroutine.
        std::function<void()> openOutside = [self, message, attachment] {
            if (self) chatDetach(screenRun(self, self->openAttachment(message, attachment)));
        };
        auto media = media_;
        auto t = media->openInViewer(this, conversationId_, attachment, std::move(openOutside));
        const bool shown = co_await std::move(t);
        // When the viewer couldn't show the item, control falls through to the system opener,
        // provided the page still exists.
        if (shown || !self) co_return;
    }
    auto t = openAttachment(message, attachment);
    co_await std::move(t);
}

// A location goes to the map. For anything else a phone number is needed: the message's own number
// first, then the contact's, and with neither the tap does nothing.
QCoro::Task<> ChatThreadScreen::handleSpecialTap(ChatMessage message) {
    if (message.type == ChatMessageType::location) {
        auto t = openLocation(message);
        co_await std::move(t);
        co_return;
    }
    QString phone = message.phoneNumber().value_or(QString());
    if (phone.isEmpty()) phone = message.contactPhone().value_or(QString());
    if (phone.isEmpty()) co_return;
    // The name is passed on only for contact messages, so a plain phone number gets a sheet
    // without one.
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
        // Puts the name and number on two lines, or copies the number alone when there is no
        // usable name.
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
        // The number travels as the route's extra value, not as part of its path.
        if (auto router = container_.read(goRouterProvider)) router->pushNamed(QStringLiteral("send"), {}, {}, std::any(phone));
        break;
    }
}

// Tries a geo link first and falls back to a web map when that throws or doesn't open. The snack
// appears only if both attempts fail.
QCoro::Task<> ChatThreadScreen::openLocation(ChatMessage message) {
    const auto point = screenPointOf(message);
    if (!point) co_return;
    // Fixed notation with six decimals avoids an exponent for values near zero: 12.5 and -7.25
    // become "12.500000,-7.250000".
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
        // The comma is percent-encoded, so the pair reaches the query as "12.500000%2C-7.250000".
        web.setQuery(QStringLiteral("api=1&q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)));
        try {
            auto w = opener->openLink(web);
            // Overwrites the geo outcome, so the final check judges whichever attempt came last.
            outcome = co_await std::move(w);
        } catch (...) {
            outcome = platform::OpenOutcome::failed;
        }
    }
    if (self && outcome != platform::OpenOutcome::opened)
        snack(tr2(QStringLiteral("تعذّر فتح الخرائط على هذا الجهاز."), QStringLiteral("Couldn't open maps on this device.")));
}

// Sorts the link against the router's table: an invalid one gets a snack, one that matches the app
// is pushed as a page, and the rest go to the system.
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
    // An exception gets wording drawn from its cause, with the plain text as fallback; an attempt
    // that ended without opening gets the plain text directly.
    if (failure) snack(chatFailureText(failure, couldNot));
    else if (outcome != platform::OpenOutcome::opened) snack(couldNot);
}

void ChatThreadScreen::openReel(const QString& reelId) {
    if (reelId.isEmpty()) return;
    if (auto router = container_.read(goRouterProvider)) router->push(AppRoutes::reelsByIdPath(reelId));
}

// Runs a drag of the attachment out of the window and returns the string the drag gives. A message
// not yet delivered, or an attachment that isn't ready, returns an empty string without starting
// one.
QCoro::Task<QString> ChatThreadScreen::dragAttachmentOut(ChatMessage message, ChatAttachment attachment,
                                                        std::function<bool()> released) {
    if (message.pending || message.failed || !attachment.isReady()) co_return QString();
    std::weak_ptr<ChatThreadController> weak = controller_;
    // The loader holds the controller weakly and copies the attachment, so it doesn't rely on the
    // page being there when it's called.
    ChatAttachmentDragOut::Loader loader = [weak, attachment] { return screenDragFile(weak, attachment); };
    // The drag object lives in this coroutine's frame, so it lasts until run has finished.
    ChatAttachmentDragOut drag(container_.read(platform::privateFilesProvider));
    auto t = drag.run(chatDragCacheKey(attachment), std::move(loader), std::move(released));
    co_return co_await std::move(t);
}
