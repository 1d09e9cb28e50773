#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// An image chosen for upload.
struct PickedImage {
    QString filename;
    QString contentType;  // "image/jpeg", "image/png" or "image/webp"
    qint64 sizeBytes = 0;
    QByteArray bytes;
    bool operator==(const PickedImage&) const = default;
};

// "avatar_failed", "avatar_unsupported" or "avatar_too_large".
class AccountAvatarException : public std::runtime_error {
public:
    explicit AccountAvatarException(QString code)
        : std::runtime_error(("AccountAvatarException(" + code + ")").toStdString()), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};
