#pragma once

// The quiet line the chat home and the thread show while realtime has stopped as unavailable:
// new messages still come by the periodic refresh, a little later. It hides once the
// connection is back.

#include <QLabel>

#include <memory>

#include "app/features/chat/data/chat_streams.h"

class ChatRealtimeService;

class ChatRealtimeOffNote : public QLabel {
    Q_OBJECT
public:
    // realtime: null shows nothing.
    explicit ChatRealtimeOffNote(std::shared_ptr<ChatRealtimeService> realtime, QWidget* parent = nullptr);
    ~ChatRealtimeOffNote() override;
    static QString text();

private:
    void follow();
    void restyle();
    std::shared_ptr<ChatRealtimeService> realtime_;
    StreamSubscription connectionSub_;
};
