/*
 * Implements the platform service interfaces without a real device or dialog behind them. A test
 * fills the public fields first, where queues give up their front entry per call, then reads the
 * recorded requests or counters. The asynchronous methods are coroutines that do not suspend, so
 * their recording is done when the call returns, while a PlatformError shows only when the task is
 * awaited. Refusals by the link and file rules are real, since the opener calls the same rule
 * functions.
 */
#pragma once

// Fakes of the platform services for tests (and the dev environment): each answers from
// what the test set and records what it was asked.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>

#include "app/platform/platform_providers.h"

namespace platform::fakes {

class FakeClipboard : public ClipboardService {
public:
    void setText(const QString& text) override { text_ = text; }
    QString text() const override { return text_; }

private:
    QString text_;
};

// Answers each pick with the next queued list (empty: cancelled); a queued failure throws.
class FakeFilePicker : public FilePicker {
public:
    QList<QList<PickedFile>> picks;
    QList<std::optional<QString>> savePaths;  // where saveFile "writes"; nothing: cancelled
    QList<std::optional<QString>> folders;
    // Good for one failure, taken by whichever of pickFiles and saveFile runs first; pickFolder
    // does not look at it.
    bool failNext = false;
    QList<PickRequest> requests;
    QList<std::pair<QString, QByteArray>> saved;  // suggested name, bytes

    QCoro::Task<QList<PickedFile>> pickFiles(QWidget*, PickRequest request) override {
        requests.append(request);
        // exchange() clears the flag as it reads it, so the next call works again. The request has
        // been recorded by then, even though the call fails.
        if (std::exchange(failNext, false)) throw PlatformError(QString::fromLatin1(codes::kFailed));
        co_return picks.isEmpty() ? QList<PickedFile>() : picks.takeFirst();
    }
    QCoro::Task<std::optional<QString>> saveFile(QWidget*, QString suggestedName, QByteArray bytes, QString) override {
        if (std::exchange(failNext, false)) throw PlatformError(QString::fromLatin1(codes::kFailed));
        // Recorded before the path is looked up, so a cancelled save still shows here, while one
        // that failed through failNext does not.
        saved.append({suggestedName, bytes});
        const std::optional<QString> path = savePaths.isEmpty() ? std::nullopt : savePaths.takeFirst();
        // A queued path goes to writeSavedFile with the bytes, and the result is what that
        // function returns.
        if (path) co_return writeSavedFile(*path, bytes);
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString) override {
        co_return folders.isEmpty() ? std::nullopt : folders.takeFirst();
    }
};

// An address book with the given contacts, or one that refuses, or none at all.
class FakeAddressBook : public AddressBook {
public:
    enum class Mode { granted, denied, missing };
    Mode mode = Mode::granted;
    QList<DeviceContact> entries;
    int accessRequests = 0;

    QCoro::Task<ContactsAccess> requestReadAccess() override {
        // Counted in each mode, including the ones that refuse or throw.
        ++accessRequests;
        if (mode == Mode::missing) throw PlatformError(QString::fromLatin1(codes::kNotAvailable));
        co_return mode == Mode::granted ? ContactsAccess::granted : ContactsAccess::denied;
    }
    QCoro::Task<QList<DeviceContact>> contacts() override {
        if (mode == Mode::missing) throw PlatformError(QString::fromLatin1(codes::kNotAvailable));
        // Returns a copy, so entries can be read again by a later call. Denied access is not
        // checked here; callers are expected to stop at requestReadAccess().
        co_return QList<DeviceContact>(entries);
    }
};

// Without a queued capture it behaves like a desktop without a camera.
class FakeCameraCapture : public CameraCapture {
public:
    QList<std::optional<CapturedMedia>> captures;
    QList<PhotoOptions> photoRequests;
    QList<VideoOptions> videoRequests;
    // Stays in force until the test clears it, unlike the file picker's failNext.
    bool fail = false;

    // Follows the queue, so it turns false once the last capture has been taken.
    bool hasCamera() const override { return !captures.isEmpty(); }
    QCoro::Task<std::optional<CapturedMedia>> capturePhoto(QWidget*, PhotoOptions options) override {
        photoRequests.append(options);
        co_return next();
    }
    QCoro::Task<std::optional<CapturedMedia>> captureVideo(QWidget*, VideoOptions options) override {
        videoRequests.append(options);
        co_return next();
    }

private:
    // Photos and videos draw from the same queue, so entries must be queued in the order of the
    // calls. A failure leaves the queue untouched, and a queued nullopt comes back as a capture
    // without media.
    std::optional<CapturedMedia> next() {
        if (fail) throw PlatformError(QString::fromLatin1(codes::kFailed));
        if (captures.isEmpty()) throw PlatformError(QString::fromLatin1(codes::kNotAvailable));
        return captures.takeFirst();
    }
};

// Answers every check with `answer`, or throws `errorCode` when set; counts the prompts.
class FakeDeviceAuthenticator : public DeviceAuthenticator {
public:
    bool supported = true;
    bool answer = true;
    QStringList errorCodes;  // one per call, in order; "" lets `answer` through
    QList<DeviceAuthPrompt> prompts;

    QCoro::Task<bool> isSupported() override { co_return supported; }
    QCoro::Task<bool> authenticate(DeviceAuthPrompt prompt) override {
        prompts.append(prompt);
        // With "LockedOut" and "" queued, the first check throws LockedOut and the second returns
        // answer; so does each later one, as the list is then empty.
        const QString code = errorCodes.isEmpty() ? QString() : errorCodes.takeFirst();
        if (!code.isEmpty()) throw PlatformError(code);
        co_return answer;
    }
};

// Starts out as a desktop with location switched off; a test sets fix for another outcome. The
// timeout is ignored and the answer comes at once.
class FakeDeviceLocation : public DeviceLocation {
public:
    LocationFix fix = LocationFix::of(LocationStatus::serviceDisabled);
    int calls = 0;
    QCoro::Task<LocationFix> currentPosition(int) override {
        ++calls;
        co_return LocationFix(fix);
    }
};

// Applies the real link and launcher rules, records what would have opened.
class FakeSystemOpener : public SystemOpener {
public:
    using SystemOpener::SystemOpener;
    QList<QUrl> openedLinks;
    QStringList openedFiles;
    bool systemAccepts = true;

    QCoro::Task<OpenOutcome> openLink(QUrl url, QStringList extraSchemes) override {
        // A refused link is not recorded. One that passes the rules is recorded even when
        // systemAccepts is false and the outcome is failed.
        if (!open_rules::isAllowedLink(url, extraSchemes)) co_return OpenOutcome::refused;
        openedLinks.append(url);
        co_return systemAccepts ? OpenOutcome::opened : OpenOutcome::failed;
    }
    QCoro::Task<OpenOutcome> openFile(QWidget*, QString path, QString mimeType) override {
        // The folder check comes first, so a launcher outside the private files is refused, and
        // one inside them ends as saveCancelled. Neither reaches openedFiles.
        if (!privateFiles()->contains(path)) co_return OpenOutcome::refused;
        if (open_rules::isLauncher(path, mimeType)) co_return OpenOutcome::saveCancelled;
        openedFiles.append(path);
        co_return systemAccepts ? OpenOutcome::opened : OpenOutcome::failed;
    }
};

// Records what was offered whatever outcome is set, so a test can check the content of a cancelled
// share too.
class FakeShareService : public ShareService {
public:
    QStringList texts;
    QList<QList<SharedFile>> fileShares;
    ShareOutcome outcome = ShareOutcome::shared;

    QCoro::Task<ShareOutcome> shareText(QWidget*, QString text, QString) override {
        texts.append(text);
        co_return ShareOutcome(outcome);
    }
    QCoro::Task<ShareOutcome> shareFiles(QWidget*, QList<SharedFile> files, QString) override {
        fileShares.append(files);
        co_return ShareOutcome(outcome);
    }
};

class FakeHaptics : public Haptics {
public:
    int light = 0, medium = 0, selection = 0;
    void lightImpact() override { ++light; }
    void mediumImpact() override { ++medium; }
    void selectionClick() override { ++selection; }
};

// Counts holds rather than keeping a flag: after two acquires and one release it is still held.
// reasons keeps the whole history and does not shrink on release.
class FakeScreenWakeLock : public ScreenWakeLock {
public:
    int holds = 0;
    QStringList reasons;
    void acquire(const QString& reason) override {
        ++holds;
        reasons.append(reason);
    }
    void release() override {
        // A release without a matching acquire is ignored; a negative count would swallow the next
        // acquire.
        if (holds > 0) --holds;
    }
    bool held() const override { return holds > 0; }
};

class FakeConnectivity : public Connectivity {
public:
    ConnectivityStatus current = ConnectivityStatus::online;
    ConnectivityStatus status() const override { return current; }
    // Changes must go through here to be announced; writing current directly sends no signal.
    // Setting the present value again is silent.
    void set(ConnectivityStatus s) {
        if (s == current) return;
        // Stored before the signal, so a slot that calls status() already sees the new value.
        current = s;
        Q_EMIT statusChanged(s);
    }
};

}  // namespace platform::fakes

namespace platform::fakes {

// A platform without a picture encoder: sizes are read, every encoding comes back empty.
class NoImageEncoder : public QtImageEncoder {
public:
    // Only the two encoding methods are replaced; everything else is inherited from
    // QtImageEncoder.
    QByteArray encodeJpeg(const QByteArray&, QSize, int) const override { return {}; }
    QByteArray encodePng(const QByteArray&, QSize) const override { return {}; }
};

}  // namespace platform::fakes
