#pragma once

// Time for the chat controllers: the current time and single or repeating timers, so that
// tests can move time by hand.

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"

class ChatTimer {
public:
    virtual ~ChatTimer() = default;
    // Replaces any running schedule.
    virtual void start(int ms, bool repeating, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class ChatClock {
public:
    virtual ~ChatClock() = default;
    virtual QDateTime now() const = 0;
    virtual std::unique_ptr<ChatTimer> makeTimer() = 0;
};

class QtChatTimer : public ChatTimer {
public:
    QtChatTimer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!timer_.isSingleShot()) {
                if (fire_) fire_();
                return;
            }
            auto f = fire_;  // the callback may restart this timer
            if (f) f();
        });
    }
    void start(int ms, bool repeating, std::function<void()> fire) override {
        fire_ = std::move(fire);
        timer_.setSingleShot(!repeating);
        timer_.start(ms);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> fire_;
};

class SystemChatClock : public ChatClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<ChatTimer> makeTimer() override { return std::make_unique<QtChatTimer>(); }
};

extern const di::Provider<std::shared_ptr<ChatClock>> chatClockProvider;
