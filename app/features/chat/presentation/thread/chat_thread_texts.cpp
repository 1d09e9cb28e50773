/*
 * Turns failures of thread actions into short texts for the user, in Arabic or English.
 * chatFailureText is the general entry: it rethrows the stored exception to learn its type, then
 * hands its code to the attachment or message-tools table, or asks ServerRefusals. Codes without a
 * text of their own end in a general "try again" line or in the caller's fallback. Nothing is kept
 * between calls.
 */
#include "app/features/chat/presentation/thread/chat_thread_texts.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/features/chat/domain/chat_message.h"

// The first two codes tested here and the size code include those sendAttachment throws for a
// policy refusal. An unknown code still yields a text: with sending true it's the "couldn't send"
// line, otherwise the "couldn't open" one.
QString chatAttachmentMessage(const QString& code, bool sending) {
    if (code == QLatin1String("attachment_unsupported"))
        return tr2(QStringLiteral("نوع الملف غير مدعوم."), QStringLiteral("This file type isn't supported."));
    if (code == QLatin1String("attachment_executable_refused"))
        return tr2(QStringLiteral("لا يمكن إرسال الملفات التشغيلية أو ملفات التثبيت لأسباب أمنية."),
                   QStringLiteral("Executable and installer files can't be sent for safety reasons."));
    if (code == QLatin1String("attachment_too_large"))
        return tr2(QStringLiteral("حجم الملف كبير جداً للإرسال."), QStringLiteral("This file is too large to send."));
    if (code == QLatin1String("attachment_unavailable") || code == QLatin1String("attachment_not_found"))
        return tr2(QStringLiteral("المرفقات غير متاحة حالياً."), QStringLiteral("Attachments aren't available right now."));
    return sending ? tr2(QStringLiteral("تعذّر إرسال المرفق. حاول مرة أخرى."), QStringLiteral("Couldn't send the attachment. Please try again."))
                   : tr2(QStringLiteral("تعذّر فتح المرفق. حاول مرة أخرى."), QStringLiteral("Couldn't open the attachment. Please try again."));
}

QString chatToolFallback(ChatToolAction action) {
    switch (action) {
    case ChatToolAction::edit:
        return tr2(QStringLiteral("تعذّر تعديل الرسالة. حاول مرة أخرى."), QStringLiteral("Couldn't edit the message. Try again."));
    case ChatToolAction::delete_:
        return tr2(QStringLiteral("تعذّر حذف الرسالة. حاول مرة أخرى."), QStringLiteral("Couldn't delete the message. Try again."));
    case ChatToolAction::react:
        return tr2(QStringLiteral("تعذّر تسجيل التفاعل. حاول مرة أخرى."), QStringLiteral("Couldn't save the reaction. Try again."));
    case ChatToolAction::forward:
        return tr2(QStringLiteral("تعذّر إعادة التوجيه. حاول مرة أخرى."), QStringLiteral("Couldn't forward the message. Try again."));
    }
    // The switch has no default, so a compiler that checks enum switches can point out an action
    // added without a text. Only a value outside the enum gets here.
    return QString();
}

// Goes from the most specific text to the least. A forbidden code with the reason
// only_text_editable names that rule; the same code with no reason, or an unlisted one, falls
// through to the action's line, such as "Couldn't delete the message. Try again."
QString chatMessageToolsError(const QString& code, const std::optional<QString>& reason, ChatToolAction action) {
    if (code == QLatin1String("message_tools_unavailable"))
        return tr2(QStringLiteral("هذه الميزة غير متاحة حاليًّا"), QStringLiteral("This feature isn't available right now"));
    if (code == QLatin1String("message_tools_forbidden") && reason) {
        if (*reason == QLatin1String("edit_window_elapsed"))
            return tr2(QStringLiteral("انتهت مهلة تعديل الرسالة."), QStringLiteral("The edit window for this message has passed."));
        if (*reason == QLatin1String("only_text_editable"))
            return tr2(QStringLiteral("يمكن تعديل الرسائل النصية فقط."), QStringLiteral("Only text messages can be edited."));
        if (*reason == QLatin1String("not_the_sender"))
            return tr2(QStringLiteral("يمكنك تعديل رسائلك أنت فقط."), QStringLiteral("You can only edit your own messages."));
        if (*reason == QLatin1String("deal_chat_immutable"))
            return tr2(QStringLiteral("لا يمكن تعديل رسائل شات الصفقة أو حذفها."),
                       QStringLiteral("Deal Chat messages can't be edited or deleted."));
    }
    return chatToolFallback(action);
}

// The order of the handlers matters: the chat exceptions must be caught before std::exception, or
// their codes would never reach the feature's tables.
QString chatFailureText(std::exception_ptr error, const QString& fallback, std::optional<ChatToolAction> tool,
                        bool attachmentSending) {
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered before the try.
    if (!error) return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const ChatMessageToolsException& e) {
        // The tools table needs an action for its last resort, so without one the caller's
        // fallback is used and the code is ignored.
        if (tool) return chatMessageToolsError(e.code(), e.reason(), *tool);
        return fallback;
    } catch (const ChatAttachmentException& e) {
        return chatAttachmentMessage(e.code(), attachmentSending);
    } catch (const std::exception& e) {
        const QString lang = RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar");
        // An empty answer means no refusal text was found for this error, and the caller's
        // fallback stands in.
        if (auto text = ServerRefusals::forError(e, lang)) return *text;
        return fallback;
    } catch (...) {
        return fallback;
    }
}
