/*
 * Makes a child process usable as a scripted peer: start() returns once the process has reported
 * its port, command() sends it one line, and readLines() turns its output into records that the
 * queries filter. Output is picked up while Qt handles the process's events, so tests wait with
 * spinUntil or waitForCount. Records only accumulate, and counts cover the whole life of the
 * server.
 */
#pragma once

// Starts the npm socket.io server of tools/socketio_server (installed into the build folder
// by the test setup) on a loopback port, scripts it through its standard input and
// collects what it prints.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <functional>
#include <vector>

#include "app/core/json/json_value.h"
#include "support/run_task.h"

class SocketIoServer {
public:
    // Closing the input lets the server end by itself; after 2 s it is killed, and the last wait
    // collects the process before QProcess is destroyed.
    ~SocketIoServer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(2000)) process_.kill();
            process_.waitForFinished(2000);
        }
    }

    bool start(const QString& token, int pingIntervalMs = 250, int pingTimeoutMs = 1000) {
        const QString dir = qEnvironmentVariable("TEST_BINARY_DIR") + QStringLiteral("/socketio_server");
        process_.setWorkingDirectory(dir);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readLines(); });
        process_.start(QStringLiteral("node"), {dir + QStringLiteral("/server.js"), QStringLiteral("--token"), token,
                                                QStringLiteral("--ping-interval"), QString::number(pingIntervalMs),
                                                QStringLiteral("--ping-timeout"), QString::number(pingTimeoutMs)});
        if (!process_.waitForStarted(5000)) return false;
        // waitForStarted only proves that node was launched. The port stays 0 until the LISTENING
        // line has been read, and apiBase() is of no use before that.
        return test_support::spinUntil([this] { return port_ > 0; }, 10000);
    }
    quint16 port() const { return port_; }
    QString apiBase() const { return QStringLiteral("http://127.0.0.1:") + QString::number(port_) + QStringLiteral("/api/v1/"); }

    void command(const QString& line) {
        process_.write(line.toUtf8() + '\n');
        process_.waitForBytesWritten(1000);
    }

    const std::vector<json::Value>& lines() const { return lines_; }
    std::vector<json::Value> ofKind(const char* kind) const {
        std::vector<json::Value> out;
        for (const auto& l : lines_)
            if (l["kind"].toString() == QLatin1String(kind)) out.push_back(l);
        return out;
    }
    // Events named `event` the server received.
    std::vector<json::Value> received(const char* event) const {
        std::vector<json::Value> out;
        // An event without arguments is returned as an empty value, so that it still counts.
        for (const auto& l : ofKind("event"))
            if (l["event"].toString() == QLatin1String(event)) out.push_back(l["args"].toArray().empty() ? json::Value() : l["args"].toArray()[0]);
        return out;
    }
    bool waitForCount(const char* kind, std::size_t n, int timeoutMs = 8000) {
        return test_support::spinUntil([&] { return ofKind(kind).size() >= n; }, timeoutMs);
    }

private:
    void readLines() {
        // A line that has only partly arrived stays in the buffer until its end comes with a later
        // signal.
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("LISTENING ")) {
                // The prefix has 10 characters, so "LISTENING 41234" gives 41234. Text that is not
                // a number gives 0, and start() goes on waiting until it times out.
                port_ = quint16(line.mid(10).toUInt());
                continue;
            }
            const json::ParseResult r = json::parse(line);
            // Output that is not JSON is skipped.
            if (r.ok()) lines_.push_back(r.value);
        }
    }

    QProcess process_;
    quint16 port_ = 0;
    std::vector<json::Value> lines_;
};
