/*
 * Declares the dispute page as two things at once: a widget that draws a DisputeFileState, and the
 * DisputeFileUi through which that state asks the user for photos, an appeal reason or shows a
 * notice. The state signals a change, rebuild() redraws the frame and rebuildFile() the contents.
 */
#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "app/features/trades/presentation/disputes/dispute_file_state.h"

class DisputeMediaCache;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// "Dispute file": the stage, the reply deadline, the verdict and appeal, the discussion
// log, the evidence and the dispute's details, with the composer while it is active.
class DisputeFileScreen : public QWidget, public DisputeFileUi {
    Q_OBJECT
public:
    DisputeFileScreen(di::ProviderContainer& container, QString tradeId, std::optional<Trade> initial, QWidget* parent = nullptr);
    DisputeFileState* state() const { return state_; }

    void showSnack(const QString& text) override;
    QCoro::Task<std::vector<dispute_rules::EvidencePhoto>> pickImages(int maxCount) override;
    QCoro::Task<std::optional<QString>> appealReason() override;

private:
    void rebuild();
    void rebuildFile(const DisputeFile& file);
    QCoro::Task<void> sendComposer();
    void viewPicture(const QString& url);
    QCoro::Task<void> openVideo(QString url);

    di::ProviderContainer& container_;
    // Owned as a child of this widget; it also holds a pointer back to it as its UI.
    DisputeFileState* state_;
    std::shared_ptr<DisputeMediaCache> media_;
    QPushButton* refresh_;
    QPushButton* back_ = nullptr;
    QStackedWidget* body_;
    QLabel* error_;
    // Layout of the file page, emptied and refilled by rebuildFile().
    QVBoxLayout* list_;
    QWidget* composer_;
    QPlainTextEdit* field_;
    QPushButton* send_;
};

QWidget* buildDisputeFileScreen(di::ProviderContainer& container, const QString& tradeId, std::optional<Trade> initial);
