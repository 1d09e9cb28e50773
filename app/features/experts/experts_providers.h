#pragma once

// What the expert screens read besides the expert service: the voice recorder of the report
// form (the chat's own; in "dev" a sample note where no microphone answers).

#include <memory>

#include "app/core/di/provider.h"
#include "app/features/chat/presentation/media/chat_voice_recorder.h"

namespace experts {

extern const di::Provider<std::shared_ptr<ChatVoiceRecorder>> expertVoiceRecorderProvider;

// "dev": a short chime as the note, timed from start to stop; nothing is recorded.
class SampleVoiceRecorder : public ChatVoiceRecorder {
public:
    QCoro::Task<ChatVoiceRecorderStart> start() override;
    QCoro::Task<std::optional<ChatVoiceNote>> stop() override;
    QCoro::Task<> cancel() override;

private:
    std::optional<qint64> startedMs_;
};

}  // namespace experts
