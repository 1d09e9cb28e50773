#pragma once

// The composer's microphone: hold to record, release to send, slide towards the start side
// to cancel. A tap only says how it works.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/features/chat/presentation/thread/thread_media_hooks.h"

class QLabel;
class QToolButton;

class ChatVoiceRecordButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCancelDistancePx = 96;
    static constexpr int kMinNoteMs = 1000;

    ChatVoiceRecordButton(std::shared_ptr<ChatThreadMediaHooks> media, QWidget* parent = nullptr);
    // A recording still running is discarded: the microphone never stays open.
    ~ChatVoiceRecordButton() override;

    std::function<void(ChatVoiceNote)> onNote;
    std::function<void(QString)> onMessage;
    std::function<void(bool recording)> onRecordingChanged;
    bool recording() const { return recording_; }

    // The press and release steps, public for tests.
    void beginHold();
    void endHold(bool cancel);
    // Discards a recording in progress (or one still starting); the press that began it
    // then ends without sending anything.
    void cancelRecording();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Disabled (the thread started sending): a recording in progress is discarded.
    void changeEvent(QEvent* event) override;

private:
    void setRecording(bool on);
    void tick();

    std::shared_ptr<ChatThreadMediaHooks> media_;
    QToolButton* mic_;
    QWidget* bar_;
    QLabel* elapsed_;
    QTimer ticker_;
    QElapsedTimer clock_;
    QPoint pressAt_;
    bool holding_ = false;
    bool recording_ = false;
    bool starting_ = false;
    bool cancelled_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
