#pragma once

// One task: its facts, the actions open to the user now, its notes, its completion evidence
// and the attachments recorded here, each with a form to add one. The forms belong to the
// screen, so what is typed in one survives the reload after another's write.

#include <qcoro/qcorotask.h>

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/agents/tasks/task_controllers.h"

class AppCard;
class AppText;
class PaintedCardList;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QHBoxLayout;
class ModalOverlay;

namespace agents {
class AgentsPage;
}

namespace tasks {

// The button text of an action.
QString taskActionLabel(TaskAction action);
// The typed size: the trimmed text as a decimal whole number, absent otherwise (1.5, letters).
std::optional<qint64> typedSizeBytes(const QString& text);

// The reject question: a reason is needed; cancel gives none.
class TaskRejectSheet : public QWidget {
    Q_OBJECT
public:
    explicit TaskRejectSheet(ModalOverlay* overlay, QWidget* parent = nullptr);
};

class TaskDetailScreen : public QWidget {
    Q_OBJECT
public:
    TaskDetailScreen(di::ProviderContainer& c, QString taskId, QWidget* parent = nullptr);
    const QString& taskId() const { return id_; }

private:
    void render(const TaskDetailState& s);
    void refresh();
    void load();
    std::shared_ptr<TaskDetailController> controller() const;
    QWidget* buildContent();
    void fillInfo(const MobileTask& t);
    void fillActions(const std::vector<TaskAction>& actions);
    void setFormsEnabled(bool enabled);
    void toast(const QString& text);
    QCoro::Task<void> runAction(TaskAction action);
    QCoro::Task<std::optional<QString>> promptRejectReason();
    QCoro::Task<void> submitComment();
    QCoro::Task<void> submitProof();
    QCoro::Task<void> submitAttachment();

    di::ProviderContainer* container_;
    QString id_;
    agents::AgentsPage* page_;
    QProgressBar* working_;
    QWidget* content_;
    AppCard* info_;
    QWidget* inlineError_;
    AppText* inlineErrorText_;
    QWidget* actions_;
    QHBoxLayout* actionsRow_;
    PaintedCardList* comments_;
    AppText* commentsNote_;
    PaintedCardList* proofs_;
    AppText* proofsNote_;
    PaintedCardList* attachments_;
    AppText* attachmentsNote_;
    QPlainTextEdit* comment_;
    QComboBox* proofType_;
    QLineEdit* proofStorageKey_;
    QLineEdit* proofContentHash_;
    QPlainTextEdit* proofNote_;
    QLineEdit* attachmentStorageKey_;
    QLineEdit* attachmentContentHash_;
    QLineEdit* attachmentMime_;
    QLineEdit* attachmentSize_;
    QLineEdit* attachmentFileName_;
    QList<QWidget*> formControls_;
    ProofType chosenProofType_ = ProofType::visitPhoto;
    di::Bindings bindings_{this};
};

}  // namespace tasks
