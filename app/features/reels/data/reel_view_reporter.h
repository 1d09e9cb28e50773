#pragma once

// Views and completions sent to the backend, and the process-wide memory of reels opened
// from a share link.

#include <QDateTime>
#include <QHash>

#include <memory>

#include "app/features/reels/data/feed_repository.h"

// Reels opened from a share link, with the local time the link was opened; for the run.
class SharedReelOrigin {
public:
    static void mark(const QString& reelId);
    // Consumes the mark; true only when it was made less than 48 hours ago.
    static bool take(const QString& reelId);
    // The clock the marks read; tests move it.
    static void setClock(std::function<QDateTime()> now);
    static void clearForTest();
};

class ReelViewReporter {
public:
    virtual ~ReelViewReporter() = default;
    // True when the server counted the view; never throws.
    virtual QCoro::Task<bool> reportView(QString reelId) = 0;
    // Ignores the reply and every failure.
    virtual QCoro::Task<> reportCompletion(QString reelId) = 0;
};

class HttpReelViewReporter : public ReelViewReporter {
public:
    explicit HttpReelViewReporter(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    static QString viewPath(const QString& reelId);
    static QString completePath(const QString& reelId);
    QCoro::Task<bool> reportView(QString reelId) override;
    QCoro::Task<> reportCompletion(QString reelId) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev": nothing is posted, and no view is counted.
class NoopReelViewReporter : public ReelViewReporter {
public:
    QCoro::Task<bool> reportView(QString) override { co_return false; }
    QCoro::Task<> reportCompletion(QString) override { co_return; }
};

extern const di::Provider<std::shared_ptr<ReelViewReporter>> reelViewReporterProvider;
