#pragma once

// Collects the messages logged while it lives (all categories), for checks on what the
// store tells the user and what it must never write to the log.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace storage_test {

class LogCapture {
public:
    LogCapture() {
        active_ = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        active_ = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& messages() const { return messages_; }
    QString all() const { return messages_.join(QLatin1Char('\n')); }
    int count(QtMsgType type) const { return types_.count(type); }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (!active_) return;
        active_->messages_.append(msg);
        active_->types_.append(type);
    }

    static inline LogCapture* active_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
    QList<QtMsgType> types_;
};

}  // namespace storage_test
