#pragma once

// Every text of the personal tasks screens, chosen by the runtime language when read.

#include <QString>

#include "app/features/agents/tasks/task_records.h"

// The task's short reference as one left-to-right run, so "…" stays before its tail in Arabic.
QString isolatedTaskReference(const MobileTask& task);

class TasksCopy {
public:
    // The words for a task type, priority or subject code the server sends ("field_visit",
    // "high", "customer"); a code not known here is shown as it came.
    static QString codeWordFor(const QString& code);
    static QString tasksTitle();
    static QString assignedSectionTitle();
    static QString claimableSectionTitle();
    static QString noTasks();
    static QString detailTitle();
    static QString referenceLabel();
    static QString taskTypeLabel();
    static QString priorityLabel();
    static QString dueAtLabel();
    static QString subjectLabel();
    static QString createdAtLabel();
    static QString claimCta();
    static QString acceptCta();
    static QString startCta();
    static QString completeCta();
    static QString rejectCta();
    static QString rejectReasonTitle();
    static QString rejectReasonHint();
    static QString rejectConfirm();
    static QString cancel();
    static QString actionSuccess();
    static QString commentsTitle();
    static QString noComments();
    static QString commentHint();
    static QString commentSend();
    static QString proofsTitle();
    static QString noProofs();
    static QString addProofTitle();
    static QString addProofNote();
    static QString proofTypeLabel();
    static QString proofStorageKeyLabel();
    static QString proofContentHashLabel();
    static QString proofNoteLabel();
    static QString proofSubmit();
    static QString proofStorageKeyRef();
    static QString proofContentHashRef();
    static QString attachmentsTitle();
    static QString noAttachments();
    static QString addAttachmentTitle();
    static QString addAttachmentNote();
    static QString attachmentContentHashLabel();
    static QString attachmentMimeLabel();
    static QString attachmentSizeLabel();
    static QString attachmentFileNameLabel();
    static QString attachmentSubmit();
    static QString attachmentMimeRef();
    static QString attachmentSizeRef();
    static QString sessionExpiredMessage();
    static QString notAuthorizedMessage();
    static QString notFoundMessage();
    static QString invalidMessage();
    static QString networkErrorMessage();
    static QString tempErrorMessage();
    static QString statusLabelFor(TaskStatus status);
    static QString proofTypeLabelFor(ProofType type);
    // The text of a failure code, compared exactly; any other code is the temporary error.
    static QString messageForError(const QString& code);
};
