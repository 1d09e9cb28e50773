/*
 * Supplies the report form's voice recorder: by default the chat's own, through a separate
 * provider that can be overridden without touching the chat. The sample recorder only notes a
 * start time and makes a generated sound of matching length on stop.
 */
#include "app/features/experts/experts_providers.h"

#include <QDateTime>

#include <algorithm>

#include "app/features/chat/data/mock_chat_media_samples.h"

namespace experts {

const di::Provider<std::shared_ptr<ChatVoiceRecorder>> expertVoiceRecorderProvider{
    "expertVoiceRecorderProvider", [](di::Ref& ref) -> std::shared_ptr<ChatVoiceRecorder> { return ref.watch(chatVoiceRecorderProvider); }};

QCoro::Task<ChatVoiceRecorderStart> SampleVoiceRecorder::start() {
    startedMs_ = QDateTime::currentMSecsSinceEpoch();
    co_return ChatVoiceRecorderStart::recording;
}

QCoro::Task<std::optional<ChatVoiceNote>> SampleVoiceRecorder::stop() {
    // Stopping without a start, twice, or after cancel gives no note.
    if (!startedMs_) co_return std::nullopt;
    // Kept between 1 and 30 seconds: a 200 ms tap gives 1000, 45 s gives 30000.
    const qint64 ms = std::clamp<qint64>(QDateTime::currentMSecsSinceEpoch() - *startedMs_, 1000, 30000);
    startedMs_.reset();
    ChatVoiceNote note;
    note.bytes = mockChatSampleVoiceWav(int(ms));
    note.durationMs = ms;
    note.filename = QStringLiteral("voice_") + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".wav");
    note.mime = QStringLiteral("audio/wav");
    co_return note;
}

QCoro::Task<> SampleVoiceRecorder::cancel() {
    startedMs_.reset();
    co_return;
}

}  // namespace experts
