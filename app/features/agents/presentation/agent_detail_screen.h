#pragma once

// One agent place (when the opener handed it over) and its reviews; "Write a review" opens
// the review sheet and sends what it gives.

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/agents/presentation/agents_controllers.h"

class ModalOverlay;
class QPlainTextEdit;
class QPushButton;
class AppSpinner;

namespace agents {
class AgentsPage;

// The review cards: five stars filled up to the rating, and the comment when there is one.
std::vector<PaintedCard> agentReviewCards(const AgentReviewsBundle& bundle);
// The review the sheet's fields make: the rating and the trimmed comment, none when blank.
NewAgentReview agentReviewFrom(int rating, const QString& comment);
// The question before a review is sent: its rating, and its comment on the lines below.
AppConfirmDialogOptions agentReviewConfirmDialog(const NewAgentReview& review);

// The sheet's content; `done` closes the sheet with the review or with nothing.
class AgentReviewSheet : public QWidget {
    Q_OBJECT
public:
    explicit AgentReviewSheet(ModalOverlay* overlay, QWidget* parent = nullptr);
    int rating() const { return rating_; }
    void setRating(int rating);
    QPlainTextEdit* comment() const { return comment_; }

private:
    void paintStars();
    int rating_ = 5;
    std::vector<QPushButton*> stars_;
    QPlainTextEdit* comment_;
};

class AgentDetailScreen : public QWidget {
    Q_OBJECT
public:
    AgentDetailScreen(di::ProviderContainer& c, QString placeId, std::optional<AgentPlace> place, QWidget* parent = nullptr);
    // Opens the sheet and sends its review; does nothing while one is being sent.
    void writeReview();
    bool isBusy() const { return busy_; }
    PaintedCardList* list() const { return list_; }

private:
    QCoro::Task<void> writeReviewTask();
    void show(const AgentReviewsState& s);
    void setBusy(bool busy);
    void countReview(int rating);
    void refresh();
    di::ProviderContainer* container_;
    QString placeId_;
    std::optional<AgentPlace> place_;
    QWidget* placeHeader_ = nullptr;
    AgentsPage* page_;
    QPushButton* write_ = nullptr;
    AppSpinner* busyMark_ = nullptr;
    PaintedCardList* list_ = nullptr;
    bool busy_ = false;
    di::Bindings bindings_{this};
};

}  // namespace agents
