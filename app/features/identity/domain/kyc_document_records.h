#pragma once

// The identity check by documents: the two sides of the national ID card and a live
// selfie, typed name and number, and what the backend answered.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

#include "app/features/identity/domain/national_id.h"

enum class KycDocumentKind { front, back, selfie };
enum class KycDocumentPhase { collecting, submitting, submitted };

// "front", "back", "selfie".
QString kycDocumentWireKind(KycDocumentKind kind);

inline constexpr qint64 kKycDocumentMaxBytes = 8LL * 1024 * 1024;

struct CapturedDocument {
    KycDocumentKind kind = KycDocumentKind::front;
    QString contentType;  // "image/jpeg", "image/png" or "image/webp"
    qint64 sizeBytes = 0;
    QByteArray bytes;
    QString path;  // the temporary file the capture produced, deleted once no longer needed
    bool operator==(const CapturedDocument&) const = default;
};

struct KycDocumentState {
    std::optional<CapturedDocument> front;
    std::optional<CapturedDocument> back;
    std::optional<CapturedDocument> selfie;
    KycDocumentPhase phase = KycDocumentPhase::collecting;
    QString nationalId;  // ASCII digits only, at most 14
    QString cardName;    // exactly as typed
    bool approved = false;
    std::optional<QString> errorCode;
    std::optional<QString> recordId;

    // The clock of the derived readings; tests set a fixed one.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    const std::optional<CapturedDocument>& document(KycDocumentKind kind) const;

    // Nothing unless the number has exactly 14 characters.
    std::optional<NationalIdReading> nationalIdReading() const;
    bool nationalIdReady() const;
    bool nameReady() const;
    bool canSubmit() const;

    struct Changes {
        std::optional<std::optional<CapturedDocument>> front{}, back{}, selfie{};
        std::optional<KycDocumentPhase> phase{};
        std::optional<QString> nationalId{}, cardName{};
        std::optional<bool> approved{};
        std::optional<QString> errorCode{};
        std::optional<std::optional<QString>> recordId{};
    };
    // Every given field replaces the old one; the error code is the given one or none, so a
    // copy never carries an old error over (`clearError` is the same as giving none).
    KycDocumentState copyWith(Changes changes, bool clearError = false) const;
    // Without the document of that kind and without an error.
    KycDocumentState clearing(KycDocumentKind kind) const;
};

struct KycSubmitResult {
    QString recordId;
    QString status;
    bool isApproved() const { return status == QStringLiteral("APPROVED"); }
};

class KycDocumentException : public std::runtime_error {
public:
    explicit KycDocumentException(QString code)
        : std::runtime_error(("KycDocumentException(" + code + ")").toStdString()), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};
