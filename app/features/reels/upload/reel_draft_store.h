#pragma once

// Drafts of reels kept on this device: one folder per draft under the drafts root, holding
// draft.json and copies of the media, so a draft survives when the picked files move.
// Draft ids are "d" and digits; nothing else names a folder here.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"

struct ReelDraft {
    QString id;
    QDateTime savedAt;
    std::optional<QString> videoPath;
    QStringList photoPaths;
    qint64 durationSeconds = 0;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> tags;
    std::optional<QString> category;
    std::optional<QString> placeCode;
    std::optional<QString> postKind;
    std::optional<QString> templateCode;
    std::optional<QString> overlayText;
    std::optional<QString> overlayPos;
    std::optional<QString> seriesId;
    std::optional<qint64> trimStart;
    std::optional<qint64> trimEnd;
    std::optional<qint64> coverMs;

    bool isPhotos() const { return !photoPaths.isEmpty(); }
    // All eighteen keys in order, absent values as null.
    json::Object toJson() const;
    // Throws ReelDraftError for a draft that does not read (wrong types, no text id).
    static ReelDraft fromJson(const json::Object& map);
};

class ReelDraftError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "d" followed by digits.
bool isReelDraftId(const QString& id);
// "d" and the current time in microseconds since the epoch.
QString newReelDraftId();
// Local time as ISO-8601 text without a zone ("2030-03-05T09:07:00.000").
QString reelDraftTimeText(const QDateTime& t);

class ReelDraftStore {
public:
    using RootFn = std::function<QString()>;
    explicit ReelDraftStore(RootFn root) : root_(std::move(root)) {}

    // The readable drafts whose media are all files in their own folder, newest first.
    // Throws ReelDraftError only when the root cannot be made or read.
    QCoro::Task<std::vector<ReelDraft>> list();
    // Stores the draft (media copied into its folder unless already there) and answers it
    // as stored. Throws ReelDraftError (a bad id, a copy or a write that failed).
    QCoro::Task<ReelDraft> save(ReelDraft draft);
    // Removes the draft's folder; an unknown or malformed id does nothing.
    QCoro::Task<> remove(QString id);

    // The root folder, created when missing.
    QString root() const;

private:
    RootFn root_;
};

// "<application data>/zenvar_drafts".
QString defaultReelDraftRoot();

extern const di::Provider<std::shared_ptr<ReelDraftStore>> reelDraftStoreProvider;

extern const di::FutureProvider<std::vector<ReelDraft>> reelDraftsProvider;
