#pragma once

// The full-window call page and its three faces (outgoing, incoming, in-call), chosen by
// the call's phase. The faces keep no state of their own: every change of the call state
// rebuilds the face. The page closes itself when the call returns to idle.

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/calls/domain/active_call_state.h"

class QLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ChatCallController;
class ChatRemotePictureWatch;

enum class ChatCallFace { none, outgoing, incoming, inCall };
ChatCallFace chatCallFaceFor(const ActiveCallState& s);
// The status line of a face (the in-call face while running shows the timer instead: "").
QString chatCallStatusText(const ActiveCallState& s, ChatCallFace face);

// A circular button with its label under it.
class ChatCallControlButton : public QWidget {
    Q_OBJECT
public:
    ChatCallControlButton(const QString& key, const QString& icon, const QString& label, std::function<void()> action,
                          bool highlighted, int diameter, std::optional<QColor> background = std::nullopt,
                          QWidget* parent = nullptr);
    QToolButton* button() const { return button_; }
    QString label() const;
    bool highlighted() const { return highlighted_; }

private:
    QToolButton* button_;
    QLabel* label_;
    bool highlighted_;
};

// The time since the call connected, ticking once a second while shown.
class ChatCallTimer : public QWidget {
    Q_OBJECT
public:
    ChatCallTimer(QDateTime connectedAt, std::function<QDateTime()> now, QWidget* parent = nullptr);
    QString text() const;

private:
    void tick();
    QDateTime connectedAt_;
    std::function<QDateTime()> now_;
    QLabel* label_;
    QTimer* ticker_;
};

class ChatCallScreen : public QWidget {
    Q_OBJECT
public:
    explicit ChatCallScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    ~ChatCallScreen() override;
    ChatCallFace face() const { return face_; }
    QString statusText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild(const ActiveCallState& s);
    void closeIfIdle();
    void buildPeerHeader(QVBoxLayout* column, const ActiveCallState& s, const QString& status, bool compact);
    void buildInCallControls(QVBoxLayout* column, const ActiveCallState& s);
    void answerPressed();

    di::ProviderContainer& container_;
    std::shared_ptr<ChatCallController> controller_;
    ChatCallFace face_ = ChatCallFace::none;
    QWidget* body_ = nullptr;
    QPointer<QLabel> status_;
    QPointer<ChatCallTimer> timer_;
    std::unique_ptr<ChatRemotePictureWatch> pictures_;
    bool pictureRebuildQueued_ = false;
    di::Bindings bindings_{this};
};

QWidget* buildChatCallScreen(di::ProviderContainer& container);
