#pragma once

// The review sheet of a documented item and the status chip the deal chat pages share.

#include <QLabel>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/features/chat/domain/deal_chat.h"

class QPlainTextEdit;

// A label in a tone colour on a pill tinted with the same tone, as wide as its text.
class DealStatusChip : public QLabel {
    Q_OBJECT
public:
    DealStatusChip(const QString& text, const QColor& tone, QWidget* parent = nullptr);
};

// What the review sheet returns: an approval never carries a reason; a rejection carries
// its trimmed reason, or none when it is blank.
struct DocumentReviewResult {
    DocumentedItemReviewDecision decision = DocumentedItemReviewDecision::approve;
    std::optional<QString> reason;
};

// The sheet's content. The first "Reject" only reveals the reason field; the second
// rejects. "Approve" approves, also once the reason field is shown.
class DocumentReviewSheet : public QWidget {
    Q_OBJECT
public:
    DocumentReviewSheet(const DocumentedItem& item, std::function<void(DocumentReviewResult)> done, QWidget* parent = nullptr);
    bool rejectMode() const { return rejectMode_; }
    bool fingerprintExpanded() const { return expanded_; }
    // The fingerprint row's text as read (without direction marks); empty without a content hash.
    QString fingerprintText() const;
    // A tap on the fingerprint row.
    void toggleFingerprint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void approve();
    void reject();
    void showFingerprint();

    QString hash_;
    QString short_;
    std::function<void(DocumentReviewResult)> done_;
    QPlainTextEdit* reason_;
    QLabel* fingerprint_ = nullptr;
    bool rejectMode_ = false;
    bool expanded_ = false;
};

// Opens the sheet over `context`: the choice, or none when it is dismissed.
QCoro::Task<std::optional<DocumentReviewResult>> showDocumentReviewSheet(QWidget* context, DocumentedItem item);

// "The digital fingerprint proves the content hasn't changed." in the active language.
QString documentFingerprintNote();
// The small caption over the item's content and the box holding that content.
QLabel* documentCaption(const QString& text, QWidget* parent);
QLabel* documentContentBox(const std::optional<QString>& snapshot, const QString& key, QWidget* parent);
// The item's title or snapshot as shown: trimmed, or "Documented items" when blank.
QString documentShownText(const std::optional<QString>& text);
