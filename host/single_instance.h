#pragma once

// One running host per user. The first instance holds a lock file for its whole life and,
// once its window is drawn, listens on a local socket; a later start finds the lock taken,
// asks the running one to show its window (its own arguments are not passed on) and ends.
// The socket code lives in data/host_network.so (host/network/), so a start maps Qt Network
// only after its first frame.

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace host {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kName = "OvaloBrendixDesktopSingleInstance";

    // runtimeDir: where the lock and the socket live; empty picks the user's runtime folder.
    explicit SingleInstance(QString runtimeDir = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance: it holds the lock from now on.
    bool claim();
    // The first instance starts serving later starts (once; after claim()).
    void serve();
    // For a later start: asks the running instance to show its window. False when none
    // answered within the timeout (the caller still ends normally).
    bool notifyRunning(int timeoutMs = 2000);

    QString socketPath() const;

Q_SIGNALS:
    void showRequested();

private:
    QString dir_;
    std::unique_ptr<QLockFile> lock_;
    QPointer<QObject> server_;
};

}  // namespace host
