/*
 * Supplies the wording for personal tasks in Arabic and English. Fixed texts take no input, while
 * the lookups turn a status, an evidence type, a failure code or a server word into text, and
 * every wording goes through tr2 with its two versions side by side. A failure travels as a code:
 * messageForError picks the matching message method, so screens need not know the wording. Nothing
 * is cached between calls except the constant word table, so a text obtained earlier does not
 * follow a later language change.
 */
#include "app/features/agents/tasks/tasks_copy.h"

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"

// The Arabic text is the first argument of tr2 and the English the second, here and in every call
// below. Both are plain QStrings, so a swapped pair would still compile and show the wrong
// language.
QString TasksCopy::tasksTitle() { return tr2(QStringLiteral("مهامي"), QStringLiteral("My tasks")); }
QString TasksCopy::assignedSectionTitle() { return tr2(QStringLiteral("المهام المسندة إليّ"), QStringLiteral("Tasks assigned to me")); }
QString TasksCopy::claimableSectionTitle() { return tr2(QStringLiteral("مهام متاحة للاستلام"), QStringLiteral("Tasks available to claim")); }
QString TasksCopy::noTasks() { return tr2(QStringLiteral("لا توجد مهام لك حاليًا."), QStringLiteral("You have no tasks right now.")); }
QString TasksCopy::detailTitle() { return tr2(QStringLiteral("تفاصيل المهمة"), QStringLiteral("Task details")); }
QString TasksCopy::referenceLabel() { return tr2(QStringLiteral("مرجع المهمة"), QStringLiteral("Task reference")); }
QString TasksCopy::taskTypeLabel() { return tr2(QStringLiteral("نوع المهمة"), QStringLiteral("Task type")); }
QString TasksCopy::priorityLabel() { return tr2(QStringLiteral("الأولوية"), QStringLiteral("Priority")); }
QString TasksCopy::dueAtLabel() { return tr2(QStringLiteral("موعد الاستحقاق"), QStringLiteral("Due date")); }
QString TasksCopy::subjectLabel() { return tr2(QStringLiteral("الموضوع"), QStringLiteral("Subject")); }
QString TasksCopy::createdAtLabel() { return tr2(QStringLiteral("تاريخ الإنشاء"), QStringLiteral("Created at")); }
QString TasksCopy::claimCta() { return tr2(QStringLiteral("استلام المهمة"), QStringLiteral("Claim task")); }
QString TasksCopy::acceptCta() { return tr2(QStringLiteral("قبول"), QStringLiteral("Accept")); }
QString TasksCopy::startCta() { return tr2(QStringLiteral("بدء التنفيذ"), QStringLiteral("Start work")); }
QString TasksCopy::completeCta() { return tr2(QStringLiteral("إنهاء المهمة"), QStringLiteral("Complete task")); }
QString TasksCopy::rejectCta() { return tr2(QStringLiteral("رفض"), QStringLiteral("Reject")); }
QString TasksCopy::rejectReasonTitle() { return tr2(QStringLiteral("سبب الرفض"), QStringLiteral("Reason for rejection")); }
QString TasksCopy::rejectReasonHint() { return tr2(QStringLiteral("اكتب سبب رفض المهمة"), QStringLiteral("Enter the reason for rejecting this task")); }
QString TasksCopy::rejectConfirm() { return tr2(QStringLiteral("تأكيد الرفض"), QStringLiteral("Confirm rejection")); }
QString TasksCopy::cancel() { return tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")); }
QString TasksCopy::actionSuccess() { return tr2(QStringLiteral("تم تنفيذ الإجراء بنجاح."), QStringLiteral("Action completed successfully.")); }
QString TasksCopy::commentsTitle() { return tr2(QStringLiteral("الملاحظات"), QStringLiteral("Notes")); }
QString TasksCopy::noComments() { return tr2(QStringLiteral("لا توجد ملاحظات بعد."), QStringLiteral("No notes yet.")); }
QString TasksCopy::commentHint() { return tr2(QStringLiteral("أضف ملاحظة"), QStringLiteral("Add a note")); }
QString TasksCopy::commentSend() { return tr2(QStringLiteral("إرسال"), QStringLiteral("Send")); }
QString TasksCopy::proofsTitle() { return tr2(QStringLiteral("إثباتات التنفيذ"), QStringLiteral("Completion evidence")); }
QString TasksCopy::noProofs() { return tr2(QStringLiteral("لم تُضَف إثباتات بعد."), QStringLiteral("No evidence has been added yet.")); }
QString TasksCopy::addProofTitle() { return tr2(QStringLiteral("إضافة إثبات"), QStringLiteral("Add evidence")); }
// NewProofInput holds a type and three texts, with no file content, and this sentence tells the
// user so. If evidence ever carries a file, both versions of the text have to change.
QString TasksCopy::addProofNote() { return tr2(QStringLiteral("يُسجَّل الإثبات كبيانات وصفية فقط (نوع ومرجع وملاحظة) — لا يتم رفع ملفات من هذه الشاشة."), QStringLiteral("Evidence is recorded as metadata only (type, reference, and note). No files are uploaded from this screen.")); }
QString TasksCopy::proofTypeLabel() { return tr2(QStringLiteral("نوع الإثبات"), QStringLiteral("Evidence type")); }
QString TasksCopy::proofStorageKeyLabel() { return tr2(QStringLiteral("مرجع التخزين (اختياري)"), QStringLiteral("Storage reference (optional)")); }
QString TasksCopy::proofContentHashLabel() { return tr2(QStringLiteral("بصمة المحتوى (اختياري)"), QStringLiteral("Content fingerprint (optional)")); }
QString TasksCopy::proofNoteLabel() { return tr2(QStringLiteral("ملاحظة (اختياري)"), QStringLiteral("Note (optional)")); }
QString TasksCopy::proofSubmit() { return tr2(QStringLiteral("حفظ الإثبات"), QStringLiteral("Save evidence")); }
// Same words as proofStorageKeyLabel without the "(optional)" mark, which makes sense only beside
// an input field. Keep the two in step when the term is reworded; the other names ending in Ref
// pair up in the same way.
QString TasksCopy::proofStorageKeyRef() { return tr2(QStringLiteral("مرجع التخزين"), QStringLiteral("Storage reference")); }
QString TasksCopy::proofContentHashRef() { return tr2(QStringLiteral("بصمة المحتوى"), QStringLiteral("Content fingerprint")); }
QString TasksCopy::attachmentsTitle() { return tr2(QStringLiteral("المرفقات"), QStringLiteral("Attachments")); }
// The wording is limited to this session because the repositories in tasks_repository.cpp can add
// an attachment but implement no read that lists earlier ones. An empty list therefore does not
// mean that the task has none.
QString TasksCopy::noAttachments() { return tr2(QStringLiteral("لم تُضَف مرفقات في هذه الجلسة."), QStringLiteral("No attachments were added in this session.")); }
QString TasksCopy::addAttachmentTitle() { return tr2(QStringLiteral("إضافة مرفق"), QStringLiteral("Add attachment")); }
QString TasksCopy::addAttachmentNote() { return tr2(QStringLiteral("يُسجَّل المرفق كبيانات وصفية فقط (مرجع التخزين وبصمة المحتوى) — لا يتم رفع ملفات من هذه الشاشة."), QStringLiteral("The attachment is recorded as metadata only (storage reference and content fingerprint). No files are uploaded from this screen.")); }
// SHA-256 gives 256 bits, and a hexadecimal digit holds 4, hence 256 / 4 = 64 characters. Unlike
// the evidence fingerprint label, this one has no optional mark.
QString TasksCopy::attachmentContentHashLabel() { return tr2(QStringLiteral("بصمة المحتوى (SHA-256، 64 خانة)"), QStringLiteral("Content fingerprint (SHA-256, 64 characters)")); }
QString TasksCopy::attachmentMimeLabel() { return tr2(QStringLiteral("نوع الملف (اختياري)"), QStringLiteral("File type (optional)")); }
// NewAttachmentInput keeps the size as an optional number, so a size left out stays distinct from
// a size of 0 bytes.
QString TasksCopy::attachmentSizeLabel() { return tr2(QStringLiteral("الحجم بالبايت (اختياري)"), QStringLiteral("Size in bytes (optional)")); }
QString TasksCopy::attachmentFileNameLabel() { return tr2(QStringLiteral("اسم الملف (اختياري)"), QStringLiteral("File name (optional)")); }
QString TasksCopy::attachmentSubmit() { return tr2(QStringLiteral("حفظ المرفق"), QStringLiteral("Save attachment")); }
QString TasksCopy::attachmentMimeRef() { return tr2(QStringLiteral("نوع الملف"), QStringLiteral("File type")); }
QString TasksCopy::attachmentSizeRef() { return tr2(QStringLiteral("الحجم"), QStringLiteral("Size")); }
QString TasksCopy::sessionExpiredMessage() { return tr2(QStringLiteral("انتهت صلاحية الجلسة. فضلًا سجّل الدخول مرة أخرى للمتابعة."), QStringLiteral("Your session has expired. Please sign in again to continue.")); }
QString TasksCopy::notAuthorizedMessage() { return tr2(QStringLiteral("هذه الخدمة غير متاحة لحسابك حاليًا."), QStringLiteral("This service is not currently available for your account.")); }
// Names both possibilities because the failure code does not tell a missing task from one that
// belongs to somebody else.
QString TasksCopy::notFoundMessage() { return tr2(QStringLiteral("هذه المهمة غير متاحة أو غير مسندة إليك."), QStringLiteral("This task is unavailable or is not assigned to you.")); }
QString TasksCopy::invalidMessage() { return tr2(QStringLiteral("تعذّر تنفيذ هذا الإجراء على المهمة الآن."), QStringLiteral("This action cannot be performed on the task right now.")); }
// Also what the user reads when the server answers with a 5xx status, since
// HttpTasksRepository::codeFor puts those under the same code as timeouts and lost connections.
QString TasksCopy::networkErrorMessage() { return tr2(QStringLiteral("تعذّر الاتصال بالخادم. تحقّق من اتصالك بالإنترنت وحاول مرة أخرى."), QStringLiteral("Could not connect to the server. Check your internet connection and try again.")); }
QString TasksCopy::tempErrorMessage() { return tr2(QStringLiteral("حدث خطأ مؤقت. حاول مرة أخرى."), QStringLiteral("A temporary error occurred. Try again.")); }

// The switch lists every status and has no default, so compilers that check enum switches can
// point here when a status is added.
QString TasksCopy::statusLabelFor(TaskStatus status) {
    switch (status) {
    // An offered task is one the user may still claim, so the label says "Available", in line with
    // the title of the claimable section.
    case TaskStatus::offered: return tr2(QStringLiteral("متاحة"), QStringLiteral("Available"));
    case TaskStatus::assigned: return tr2(QStringLiteral("مسندة"), QStringLiteral("Assigned"));
    case TaskStatus::accepted: return tr2(QStringLiteral("مقبولة"), QStringLiteral("Accepted"));
    case TaskStatus::inProgress: return tr2(QStringLiteral("قيد التنفيذ"), QStringLiteral("In progress"));
    case TaskStatus::done: return tr2(QStringLiteral("مكتملة"), QStringLiteral("Completed"));
    case TaskStatus::failed: return tr2(QStringLiteral("متعثرة"), QStringLiteral("Failed"));
    case TaskStatus::cancelled: return tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled"));
    // taskStatusFromWire turns any word it does not recognise into unknown, so a status newly
    // introduced by the server reads "Unspecified" until it is added to the enum and here.
    case TaskStatus::unknown: return tr2(QStringLiteral("غير محددة"), QStringLiteral("Unspecified"));
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. Without
    // it the function could end without returning a value.
    return tr2(QStringLiteral("غير محددة"), QStringLiteral("Unspecified"));
}

// Built like statusLabelFor: one case for each evidence type, with the wording of `other` repeated
// at the end for values outside the enum.
QString TasksCopy::proofTypeLabelFor(ProofType type) {
    switch (type) {
    case ProofType::visitPhoto: return tr2(QStringLiteral("صورة زيارة"), QStringLiteral("Visit photo"));
    case ProofType::qrScan: return tr2(QStringLiteral("مسح رمز QR"), QStringLiteral("QR code scan"));
    case ProofType::deliveryCode: return tr2(QStringLiteral("كود تسليم"), QStringLiteral("Delivery code"));
    case ProofType::signature: return tr2(QStringLiteral("توقيع"), QStringLiteral("Signature"));
    case ProofType::geoCheckin: return tr2(QStringLiteral("تسجيل موقع"), QStringLiteral("Location check-in"));
    // Covers both evidence deliberately recorded as `other` and a type word from the server that
    // proofTypeFromWire does not know.
    case ProofType::other: return tr2(QStringLiteral("أخرى"), QStringLiteral("Other"));
    }
    return tr2(QStringLiteral("أخرى"), QStringLiteral("Other"));
}

// The last step for a failure: a 422 reply becomes "tasks_invalid" in codeFor, travels in a
// TasksException and ends here as invalidMessage(). A code renamed in the repository must be
// renamed here too, or its message silently becomes the general one.
QString TasksCopy::messageForError(const QString& code) {
    // This code has no "tasks_" prefix, unlike the four compared below.
    if (code == QLatin1String("session_required")) return sessionExpiredMessage();
    if (code == QLatin1String("tasks_not_authorized")) return notAuthorizedMessage();
    if (code == QLatin1String("tasks_not_found")) return notFoundMessage();
    if (code == QLatin1String("tasks_invalid")) return invalidMessage();
    if (code == QLatin1String("tasks_network_error")) return networkErrorMessage();
    // "tasks_temporary_error" and "malformed_response" have no branch of their own and arrive
    // here, so a reply that cannot be read is shown as something worth retrying.
    return tempErrorMessage();
}

// Shortening comes first and direction second: the 12-character id "abcdef123456" becomes
// "…123456" and is then wrapped. The result is for display only; a shortened id has lost its front
// and cannot be used in a request.
QString isolatedTaskReference(const MobileTask& task) { return bidi::ltr(task.shortReference()); }

// Looks up a cleaned copy of the code but falls back to the original. " High " is searched as
// "high" and gives "High" in English, while "Field-Visit" matches nothing and keeps its capitals
// and hyphen.
QString TasksCopy::codeWordFor(const QString& code) {
    struct Word {
        // Must be written in lower case without outer spaces, because the searched key has been
        // through both steps; an entry such as "High" could never match. It is also read as
        // Latin-1, so keep it to ASCII.
        const char* code;
        // UTF-8 bytes, which is why the match is converted with fromUtf8; reading them as Latin-1
        // would garble the Arabic.
        const char* ar;
        const char* en;
    };
    // Task types, priorities and subjects share this one table, so a code has the same wording
    // whichever field it came from. Codes are compared whole, so "visit" and "field_visit" do not
    // collide and the order of entries does not matter.
    static const Word kWords[] = {
        {"delivery", "توصيل", "Delivery"},
        {"pickup", "استلام", "Pickup"},
        {"field_visit", "زيارة ميدانية", "Field visit"},
        {"visit", "زيارة", "Visit"},
        {"activation", "تفعيل", "Activation"},
        {"collection", "تحصيل", "Collection"},
        {"inspection", "معاينة", "Inspection"},
        {"installation", "تركيب", "Installation"},
        {"low", "منخفضة", "Low"},
        {"normal", "عادية", "Normal"},
        {"medium", "متوسطة", "Medium"},
        {"high", "عالية", "High"},
        {"urgent", "عاجلة", "Urgent"},
        {"customer", "عميل", "Customer"},
        {"merchant", "تاجر", "Merchant"},
        {"agent", "وكيل", "Agent"},
        {"order", "طلب", "Order"},
        {"line", "خط", "Line"},
        {"device", "جهاز", "Device"},
    };
    const QString key = code.trimmed().toLower();
    // Text is converted only for the entry that matches, and the language is chosen at that
    // moment, so the table itself is independent of the language.
    for (const Word& w : kWords)
        if (key == QLatin1String(w.code)) return tr2(QString::fromUtf8(w.ar), QString::fromUtf8(w.en));
    // An unknown code is server text whose direction need not match the sentence around it;
    // isolating it keeps it from reordering its neighbours. An empty code ends here as well.
    return bidi::isolate(code);
}
