#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// The trades feature has a picked image of its own, so this one lives in a namespace.
namespace account {

// An image chosen for upload.
struct PickedImage {
    QString filename;
    QString contentType;  // "image/jpeg", "image/png" or "image/webp"
    qint64 sizeBytes = 0;
    QByteArray bytes;
    bool operator==(const PickedImage&) const = default;
};

}  // namespace account

// "avatar_failed", "avatar_unsupported" or "avatar_too_large".
class AccountAvatarException : public std::runtime_error {
public:
    explicit AccountAvatarException(QString code)
        : std::runtime_error(("AccountAvatarException(" + code + ")").toStdString()), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};
