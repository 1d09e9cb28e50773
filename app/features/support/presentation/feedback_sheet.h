/*
 * Declares the feedback sheet, the row that opens it and the controller behind it. The controller
 * owns the progress of a send as a FeedbackState; the sheet body only displays that state and
 * passes user input back.
 */
#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/core/di/state_notifier.h"
#include "app/features/support/data/support_records.h"

// Runs idle, sending, then sent or failed. A failed send may be retried or return to idle when the
// note is edited; sent is final for the controller.
enum class FeedbackStatus { idle, sending, sent, failed };

// conversationId is filled only with sent and errorCode only with failed.
struct FeedbackState {
    FeedbackStatus status = FeedbackStatus::idle;
    std::optional<QString> conversationId;
    std::optional<QString> errorCode;
};

class FeedbackController : public di::StateNotifier<FeedbackState> {
public:
    using VersionReader = std::function<QCoro::Task<std::optional<QString>>()>;
    FeedbackController(std::shared_ptr<FeedbackRepository> repository, VersionReader version, QString platform)
        : StateNotifier(FeedbackState{}), repository_(std::move(repository)), version_(std::move(version)),
          platform_(std::move(platform)) {}

    QCoro::Task<> send(QString note);
    void onNoteChanged();

private:
    void emitState(FeedbackState s, const std::weak_ptr<void>& alive);
    std::shared_ptr<FeedbackRepository> repository_;
    VersionReader version_;
    QString platform_;
};

std::shared_ptr<FeedbackController> buildFeedbackController(di::Ref& ref);
extern const di::StateNotifierProvider<FeedbackController> feedbackControllerProvider;

// Opens the feedback sheet; completes when it closes.
QCoro::Task<> showFeedbackSheet(QWidget* context);

// The account page's feedback row.
class FeedbackTile : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackTile(QWidget* parent = nullptr);
};

// The sheet's content; it watches its own controller.
class FeedbackSheetBody : public QWidget {
    Q_OBJECT
public:
    FeedbackSheetBody(di::ProviderContainer& c, std::function<void()> close, QWidget* parent = nullptr);
    class QPlainTextEdit* noteField() const { return note_; }

private:
    void rebuild(const FeedbackState& s);
    // Not owned; the container has to outlive the sheet.
    di::ProviderContainer* container_;
    std::shared_ptr<FeedbackController> controller_;
    std::function<void()> close_;
    class QPlainTextEdit* note_ = nullptr;
    QWidget* compose_ = nullptr;
    QWidget* sent_ = nullptr;
    class AppText* error_ = nullptr;
    class GoldCtaButton* send_ = nullptr;
    class QPushButton* openConversation_ = nullptr;
    // Last text handled, kept to ignore change signals that leave the text as it was.
    QString lastText_;
    bool hasText_ = false;
    // As the last member it is destroyed first, so the state callback ends before the fields it
    // uses.
    di::Bindings bindings_{this};
};
