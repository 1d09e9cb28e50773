/*
 * Replaces the reels' video players, stored preferences and timers with versions that need no
 * media, storage or waiting. Code under test asks FakeReelTimers for a timer and keeps the
 * returned handle; the callback runs only inside advance(), on the caller's thread, and destroying
 * the handle cancels it.
 */
#pragma once

// A clock the reels timers run on in tests.

#include <map>
#include <memory>

#include "app/features/reels/data/reel_preferences_store.h"
#include "app/features/reels/domain/reel_timers.h"
#include "app/platform/network_video_player.h"

// A player that never starts; `alive` (when given) counts the players that exist.
class QuietVideoPlayer : public platform::NetworkVideoPlayer {
public:
    // `most` keeps the highest number alive at once and needs `alive` to work: three made and one
    // destroyed leave 2 alive, 3 at most. The counter behind `alive` must outlive the player,
    // whose destructor writes to it.
    explicit QuietVideoPlayer(int* alive = nullptr, int* most = nullptr) : alive_(alive) {
        if (alive_) ++*alive_;
        if (alive_ && most && *alive_ > *most) *most = *alive_;
    }
    ~QuietVideoPlayer() override {
        if (alive_) --*alive_;
    }
    void initialize() override {}
    bool isInitialized() const override { return false; }
    void play() override {}
    void pause() override {}
    void seekTo(qint64) override {}
    void setLooping(bool) override {}
    void setVolume(double) override {}
    bool isPlaying() const override { return false; }
    qint64 positionMs() const override { return 0; }
    std::optional<qint64> durationMs() const override { return std::nullopt; }
    QString errorDescription() const override { return {}; }
    void setFrameReceiver(std::function<void(const QImage&)>) override {}

private:
    int* alive_;
};

// Hands out quiet players.
struct QuietVideoPlayers : platform::NetworkVideoPlayerFactory {
    std::unique_ptr<platform::NetworkVideoPlayer> create(const QUrl&, platform::VideoFormatHint) override {
        return std::make_unique<QuietVideoPlayer>();
    }
};

// Fixed stored preferences; writes go nowhere.
class FixedReelPrefs : public ReelPreferencesStore {
public:
    explicit FixedReelPrefs(std::optional<bool> muted = std::nullopt, std::optional<bool> next = std::nullopt)
        : muted_(muted), next_(next) {}
    QCoro::Task<std::optional<bool>> readMuted() override { co_return muted_; }
    QCoro::Task<> writeMuted(bool) override { co_return; }
    QCoro::Task<std::optional<bool>> readAutoPlayNext() override { co_return next_; }
    QCoro::Task<> writeAutoPlayNext(bool) override { co_return; }

private:
    std::optional<bool> muted_, next_;
};

// Must be owned by a shared_ptr: handles reach it through weak_from_this(), which is empty
// otherwise, and then destroying a handle would cancel nothing.
class FakeReelTimers : public ReelTimers, public std::enable_shared_from_this<FakeReelTimers> {
public:
    struct Entry {
        // `due` is on the nowMs scale, not a delay. An `every` of 0 marks a timer that fires once.
        qint64 due;
        int every;
        std::function<void()> fire;
    };
    class Handle : public ReelTimer {
    public:
        Handle(std::weak_ptr<FakeReelTimers> owner, int id) : owner_(std::move(owner)), id_(id) {}
        ~Handle() override {
            // Harmless after a one-shot has fired, since its id is already gone, and after the
            // clock itself is destroyed.
            if (auto o = owner_.lock()) o->entries.erase(id_);
        }

    private:
        std::weak_ptr<FakeReelTimers> owner_;
        int id_;
    };

    std::unique_ptr<ReelTimer> once(int ms, std::function<void()> fire) override { return add(ms, 0, std::move(fire)); }
    std::unique_ptr<ReelTimer> every(int ms, std::function<void()> fire) override { return add(ms, ms, std::move(fire)); }
    QDateTime now() const override { return start.addMSecs(nowMs); }

    // Moves the clock, firing what falls due in order.
    void advance(qint64 ms) {
        const qint64 end = nowMs + ms;
        // Searches afresh after each callback, which may add or cancel timers. With advance(100),
        // a timer due at 30 that sets another for 50 ms sees it fire at 80 in the same call.
        for (;;) {
            int next = -1;
            qint64 due = end + 1;
            // Starting from end + 1 includes timers due exactly at the end. Ids ascend and the
            // comparison is strict, so equal times fire in order of creation.
            for (const auto& [id, e] : entries)
                if (e.due < due) {
                    due = e.due;
                    next = id;
                }
            if (next < 0) break;
            nowMs = due;
            // Copied and rescheduled or erased before the call, because the callback may destroy
            // its own handle and with it the entry. Repeats count from the due time: every 100 ms,
            // advance(250) fires at 100 and 200, leaving 300 next.
            auto fire = entries[next].fire;
            if (entries[next].every > 0) entries[next].due += entries[next].every;
            else entries.erase(next);
            fire();
        }
        nowMs = end;
    }
    std::size_t pending() const { return entries.size(); }

    std::map<int, Entry> entries;
    qint64 nowMs = 0;
    QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0));

private:
    std::unique_ptr<ReelTimer> add(int ms, int every, std::function<void()> fire) {
        // Ids are not reused, so an old handle cannot cancel a newer timer.
        const int id = ++nextId_;
        entries[id] = Entry{nowMs + ms, every, std::move(fire)};
        return std::make_unique<Handle>(weak_from_this(), id);
    }
    int nextId_ = 0;
};
