#pragma once

// Keeps the screen awake while a view needs it (the vault card view), through the
// desktop's screensaver inhibit service on the session bus. Failures are ignored: the
// screen may then dim as usual. Holds are counted; the last release lifts the inhibit.

#include <QDBusConnection>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

class ScreenWakeLock {
public:
    virtual ~ScreenWakeLock() = default;
    virtual void acquire(const QString& reason) = 0;
    virtual void release() = 0;
    virtual bool held() const = 0;
};

class DBusScreenWakeLock : public ScreenWakeLock {
public:
    explicit DBusScreenWakeLock(QDBusConnection bus = QDBusConnection::sessionBus()) : bus_(std::move(bus)) {}
    ~DBusScreenWakeLock() override;
    void acquire(const QString& reason) override;
    void release() override;
    bool held() const override { return holds_ > 0; }

private:
    void uninhibit();
    QDBusConnection bus_;
    int holds_ = 0;
    int generation_ = 0;  // a reply for an older hold period is undone at once
    std::optional<unsigned> cookie_;
    std::shared_ptr<int> aliveToken_ = std::make_shared<int>(0);
};

}  // namespace platform
