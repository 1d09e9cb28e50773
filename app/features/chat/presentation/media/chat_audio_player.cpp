/*
 * Plays one voice note at a time through a device made on first use, and tells listeners about
 * each state change. play() publishes a loading state and lets loadOnce fetch and start the
 * source; after that the device's callbacks update the state. A request counter makes an older
 * load give up when a newer one starts. The service must be owned by a shared_ptr, since callbacks
 * and coroutines obtain their references from it. dispose() is final.
 */
#include "app/features/chat/presentation/media/chat_audio_player.h"

#include <QDateTime>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

#include "app/core/loader/on_demand_library.h"

// The device is shared and may outlive the service, so its callbacks are cleared here too, in case
// dispose() was not called.
ChatAudioPlayerService::~ChatAudioPlayerService() {
    if (device_) {
        device_->onState = nullptr;
        device_->onPosition = nullptr;
        device_->onDuration = nullptr;
    }
}

// A factory that throws or gives null leaves nothing behind, so the next play() tries again.
ChatAudioPlayerDevice* ChatAudioPlayerService::device() {
    if (device_ || disposed_) return device_.get();
    try {
        device_ = factory_ ? factory_() : nullptr;
    } catch (...) {
        device_.reset();
    }
    if (!device_) return nullptr;
    // The service owns the device, so a strong capture in the callbacks would be a cycle that
    // keeps both alive.
    std::weak_ptr<ChatAudioPlayerService> weak = weak_from_this();
    auto alive = [weak] { return weak.lock(); };
    device_->onState = [alive](bool playing, bool completed) {
        auto s = alive();
        if (!s || s->disposed_) return;
        ChatAudioPlayback next = s->state_;
        // Completion wins over the playing flag. The id is kept, so the next play() can restart
        // the note without loading it.
        next.playing = playing && !completed;
        if (completed) next.position = std::chrono::milliseconds(0);
        s->publish(std::move(next));
    };
    device_->onPosition = [alive](std::chrono::milliseconds p) {
        auto s = alive();
        if (!s || s->disposed_) return;
        ChatAudioPlayback next = s->state_;
        next.position = p;
        s->publish(std::move(next));
    };
    device_->onDuration = [alive](std::chrono::milliseconds d) {
        auto s = alive();
        if (!s || s->disposed_) return;
        if (s->state_.duration && *s->state_.duration == d) return;
        ChatAudioPlayback next = s->state_;
        next.duration = d;
        s->publish(std::move(next));
    };
    return device_.get();
}

void ChatAudioPlayerService::publish(ChatAudioPlayback next) {
    state_ = std::move(next);
    // A listener may remove itself while being told.
    const auto copy = listeners_;
    // A listener removed earlier in this round is skipped; one added during it waits for the next
    // publish.
    for (const auto& [id, l] : copy)
        if (listeners_.count(id) && l) l();
}

QCoro::Task<bool> ChatAudioPlayerService::loadOnce(int request, UrlLoader loader) {
    auto self = shared_from_this();
    auto urlTask = loader();
    const QUrl url = co_await std::move(urlTask);
    // During an await the service may be disposed or a newer play() may start, so this check
    // follows both awaits before the device is touched.
    if (disposed_ || requests_ != request || !device_) co_return false;
    auto set = device_->setSource(url);
    co_await std::move(set);
    if (disposed_ || requests_ != request || !device_) co_return false;
    ChatAudioPlayback next = state_;
    next.loading = false;
    publish(std::move(next));
    device_->play();
    co_return true;
}

QCoro::Task<> ChatAudioPlayerService::play(QString id, UrlLoader loadUrl) {
    if (disposed_ || id.isEmpty()) co_return;
    auto self = shared_from_this();
    ChatAudioPlayerDevice* d = device();
    if (!d) co_return;
    if (!state_.isActive(id) || state_.loading) {
        // Retires earlier loads: if A loads as request 1 and B starts as 2, A's loadOnce finds 2
        // != 1 after its await and returns false.
        const int request = ++requests_;
        ChatAudioPlayback next;
        next.id = id;
        next.loading = true;
        publish(std::move(next));
        try {
            d->stop();
        } catch (...) {
        }
        // The second attempt runs the loader again instead of reusing the first URL. Only an
        // exception counts as failure; a superseded load just ends.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool failed = false;
            try {
                auto t = loadOnce(request, loadUrl);
                co_await std::move(t);
            } catch (...) {
                failed = true;
            }
            if (!failed || disposed_ || requests_ != request) co_return;
        }
        // Ends the loading state after two failures, but only for the current request, else it
        // would wipe a newer note's state.
        if (!disposed_ && requests_ == request) publish(ChatAudioPlayback{});
        co_return;
    }
    try {
        if (d->completed()) d->seekToStart();
        d->play();
    } catch (...) {
        publish(ChatAudioPlayback{});
    }
}

void ChatAudioPlayerService::pause() {
    if (disposed_ || !device_) return;
    try {
        device_->pause();
    } catch (...) {
    }
}

void ChatAudioPlayerService::dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (device_) {
        device_->onState = nullptr;
        device_->onPosition = nullptr;
        device_->onDuration = nullptr;
        try {
            device_->stop();
        } catch (...) {
        }
        device_.reset();
    }
    listeners_.clear();
}

int ChatAudioPlayerService::addListener(std::function<void()> listener) {
    const int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void ChatAudioPlayerService::removeListener(int id) { listeners_.erase(id); }

std::shared_ptr<ChatAudioPlayerDevice> createQtChatAudioPlayerDevice() {
    return std::shared_ptr<ChatAudioPlayerDevice>(
        loader::onDemandFunction<ChatAudioPlayerDevice*()>(loader::OnDemandLibrary::media, "appMediaChatAudioPlayerDevice")());
}

const di::Provider<std::shared_ptr<ChatAudioPlayerService>> chatAudioPlayerProvider{
    "chatAudioPlayerProvider", [](di::Ref& ref) {
        auto service = std::make_shared<ChatAudioPlayerService>([] { return createQtChatAudioPlayerDevice(); });
        std::weak_ptr<ChatAudioPlayerService> weak = service;
        // The hook holds the service weakly, so it does not prolong its life.
        ref.onDispose([weak] {
            if (auto s = weak.lock()) s->dispose();
        });
        return service;
    }};
