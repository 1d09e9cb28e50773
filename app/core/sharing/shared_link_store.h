#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class ProtectedStore;

// Keeps a shareable link that arrived before sign-in for 48 hours, and remembers that
// the once-per-installation clipboard check was made. Never fails: storage errors give
// nothing (or "checked" for the clipboard flag) and writes that fail do nothing.
class SharedLinkStore {
public:
    virtual ~SharedLinkStore() = default;
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<> write(QString location) = 0;
    virtual QCoro::Task<> clear() = 0;
    virtual QCoro::Task<bool> clipboardChecked() = 0;
    virtual QCoro::Task<> markClipboardChecked() = 0;
};

// Milliseconds since the epoch; injectable so tests can stand at an exact boundary.
using WallClockMs = std::function<qint64()>;

class SecureSharedLinkStore : public SharedLinkStore {
public:
    static inline const QString pendingKey = QStringLiteral("corvelpay.pending_shared_link");
    static inline const QString clipboardKey = QStringLiteral("corvelpay.install_clipboard_checked");
    static constexpr qint64 maxAgeMs = 172'800'000;  // 48 hours, inclusive

    explicit SecureSharedLinkStore(std::shared_ptr<ProtectedStore> store, WallClockMs now = {});

    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<> write(QString location) override;
    QCoro::Task<> clear() override;
    QCoro::Task<bool> clipboardChecked() override;
    QCoro::Task<> markClipboardChecked() override;

private:
    // The redirect starts writes and clears without waiting; they are run one after
    // another so a clear started after a write can never be overtaken by it.
    using Op = std::function<QCoro::Task<>()>;
    QCoro::Task<> enqueue(Op op);
    QCoro::Task<> drain();
    QCoro::Task<> doWrite(QString value);
    QCoro::Task<> doRemove();
    QCoro::Task<> doMark();

    std::shared_ptr<ProtectedStore> store_;
    WallClockMs now_;
    std::deque<Op> queue_;
    bool draining_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// True for the in-app locations a shared link can lead to; only these are stored.
bool isSharedLinkLocation(const QString& location);

// The https link of the public web host that a clipboard text holds, when it is one
// that can be resumed ("showroom", "u", "deal" or "contract" with a second segment).
std::optional<QUrl> sharedLinkFromClipboard(const std::optional<QString>& text);
