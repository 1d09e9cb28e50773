#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/features/chat/domain/chat_attachment.h"

class QToolButton;
class QLabel;

enum class ChatAttachAction { vault, gallery, cameraPhoto, cameraVideo, document, contact, location };

// The reply or edit banner above the composer field.
struct ChatComposerPreview {
    QString label;
    QString body;
    QString cancelTooltip;
    std::function<void()> onCancel;
};

// The input bar at the foot of a thread: attach button, text field, send button. Enter sends
// (Shift+Enter breaks the line); the send button confirms an edit while one is open.
class ChatComposer : public QWidget {
    Q_OBJECT
public:
    explicit ChatComposer(QWidget* parent = nullptr);

    QPlainTextEdit* field() const { return field_; }
    QString text() const { return field_->toPlainText(); }
    void setText(const QString& text);  // caret at the end
    void clear() { field_->clear(); }

    void setAttachEnabled(bool on);
    void setEditing(bool on);
    void setPreview(const std::optional<ChatComposerPreview>& preview);
    bool editing() const { return editing_; }
    bool sendEnabled() const;

    std::function<void(QString)> onSend;
    std::function<void(ChatAttachAction)> onAttach;
    std::function<void(QString)> onTextChanged;

    // Runs the send step as Enter or the send button would.
    void submit();
    // The microphone, shown instead of the send button while the text is blank and no edit
    // runs; while it records, it takes the field's place.
    void setVoiceControl(QWidget* control);
    void setRecording(bool on);
    // Off while the thread sends: no microphone is offered and a recording is discarded.
    void setVoiceEnabled(bool on);
    bool micOffered() const;

private:
    void refreshButtons();
    void fitHeight();
    void showAttachSheet();

    QWidget* previewBox_;
    QLabel* previewLabel_;
    QLabel* previewBody_;
    QToolButton* previewCancel_;
    QToolButton* attach_;
    QPlainTextEdit* field_;
    QToolButton* send_;
    std::function<void()> previewCancelAction_;
    bool editing_ = false;
    class QHBoxLayout* row_ = nullptr;
    QWidget* voice_ = nullptr;
    bool recording_ = false;
    bool voiceEnabled_ = true;
};

// The attach grid as a bottom sheet: the chosen action, or none when dismissed.
QCoro::Task<std::optional<ChatAttachAction>> showChatAttachGridSheet(QWidget* context);
