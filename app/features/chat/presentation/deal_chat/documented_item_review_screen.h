#pragma once

// "/chat/documented-items/:itemId": one documented item, which the other party approves or
// rejects. Loading registers the item with its deal chat on this device.

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"
#include "app/features/chat/presentation/deal_chat/documented_review_sheet.h"

enum class DocumentedItemLoadStatus { loading, loaded, error, unavailable };

struct DocumentedItemLoad {
    DocumentedItemLoadStatus status = DocumentedItemLoadStatus::loading;
    std::optional<DocumentedItem> item;
};

// Fetches, registers (when the item names its deal chat) and marks the viewer's own items.
QCoro::Task<DocumentedItemLoad> loadDocumentedItemForReview(std::shared_ptr<ChatDealRepository> repository,
                                                            std::shared_ptr<ChatDealRegistry> registry,
                                                            std::optional<QString> userId, QString itemId);

class ChatPageFrame;

class DocumentedItemReviewScreen : public QWidget {
    Q_OBJECT
public:
    DocumentedItemReviewScreen(di::ProviderContainer& container, QString itemId, QWidget* parent = nullptr);
    void load();
    // Opens the review sheet, then sends its answer; nothing while a review runs.
    void review();
    // Sends a review answer: one at a time; the busy flag holds until it ends.
    void submitReview(DocumentReviewResult result);
    const DocumentedItemLoad& current() const { return load_; }
    bool busy() const { return busy_; }
    void show(DocumentedItemLoad load);
    void setBusy(bool on);

private:
    void render();
    di::ProviderContainer& container_;
    QString itemId_;
    DocumentedItemLoad load_;
    bool busy_ = false;
    ChatPageFrame* frame_;
};

QWidget* buildDocumentedItemReviewScreen(di::ProviderContainer& container, const QString& itemId);
