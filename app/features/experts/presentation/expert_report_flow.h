#pragma once

// The report form's steps, apart from widgets: the result, the media list (photos, prepared
// videos, voice notes), then submit, deliver (a money exit) and the media into the report's
// chat, one by one. What did not arrive is kept: the final view tries again with the rest.

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/money/money_write.h"
#include "app/features/chat/data/chat_repository.h"
#include "app/features/chat/presentation/media/chat_attachment_picker.h"
#include "app/features/chat/presentation/media/chat_voice_recorder.h"
#include "app/features/experts/data/expert_report_media.h"
#include "app/features/inspections/data/expert_repository.h"

class QWidget;

namespace experts {

inline constexpr int kReportMediaLimit = 10;

struct ExpertReportFormState {
    std::optional<QString> result;
    std::vector<PickedAttachment> media;
    bool saving = false;
    bool recording = false;
    std::optional<double> progress;  // a video is being prepared
    std::optional<QString> uploadLine;
    std::optional<QString> errorLine;
    std::optional<QString> finalNote;  // set: the final view shows
    std::optional<QString> chatId;
    // Where a send stopped: the report stored but not delivered, and the files not yet in the chat.
    bool delivered = false;
    std::vector<PickedAttachment> unsent;

    bool busy() const { return saving || progress.has_value(); }
    bool locked() const { return busy() || recording; }
};

struct ExpertReportDeps {
    std::shared_ptr<insp::ExpertRepository> experts;
    std::shared_ptr<ChatRepository> chat;
    std::shared_ptr<ExpertReportVideoSource> videos;
    std::shared_ptr<ChatAttachmentPicker> pictures;
    std::function<std::shared_ptr<ChatVoiceRecorder>()> recorder;  // taken on first use
    std::shared_ptr<MoneyIntents> intents{};  // the session's: a form opened again finds the delivery's key
};

class ExpertReportFlow {
public:
    ExpertReportFlow(insp::InspectionRequest request, ExpertReportDeps deps);
    ~ExpertReportFlow();
    ExpertReportFlow(const ExpertReportFlow&) = delete;
    ExpertReportFlow& operator=(const ExpertReportFlow&) = delete;

    const ExpertReportFormState& state() const { return state_; }
    const insp::InspectionRequest& request() const { return request_; }

    // Every change of the state; and the end: the success text, then the form closes with yes.
    std::function<void()> onChanged;
    std::function<void(QString)> onFinished;

    void choose(const QString& result);
    void remove(int index);
    QCoro::Task<void> addPhoto(QWidget* context, bool camera);
    QCoro::Task<void> addVideo(QWidget* context, bool camera);
    QCoro::Task<void> toggleVoice();
    QCoro::Task<void> save(QString what, QString defects, QString advice);
    // From the final view: deliver when that failed, then send the files that are left.
    QCoro::Task<void> retry();
    // The form is closing: a recording under way is dropped.
    void close();

private:
    QCoro::Task<void> deliverAndSend(std::shared_ptr<bool> alive);
    QCoro::Task<void> sendRest(std::shared_ptr<bool> alive);
    void changed();
    bool full();

    insp::InspectionRequest request_;
    ExpertReportDeps deps_;
    ExpertReportFormState state_;
    std::shared_ptr<ChatVoiceRecorder> recorder_;
    MoneyWrite deliver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

QString expertReportSuccessText();
QString expertReportPartialText();
QString expertReportNotDeliveredText();

}  // namespace experts

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString expertNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
