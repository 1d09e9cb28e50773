#pragma once

// Identity documents to the backend: each image goes to a presigned address the backend
// hands out, then the object keys are submitted with the number and the name.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/network/transfer_address.h"
#include "app/features/identity/domain/kyc_document_records.h"

class HttpClient;
class HttpFailure;
namespace platform {
class PrivateFiles;
}

class KycDocumentRepository {
public:
    virtual ~KycDocumentRepository() = default;
    // Fails with KycDocumentException; failures that are not transport failures pass through.
    virtual QCoro::Task<KycSubmitResult> submitDocuments(CapturedDocument front, CapturedDocument back,
                                                         CapturedDocument selfie, QString fullName,
                                                         QString nationalId) = 0;
};

class HttpKycDocumentRepository : public KycDocumentRepository {
public:
    // `uploads` is a plain client (no base address, no session headers, no interceptors).
    HttpKycDocumentRepository(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> uploads,
                              TransferAddressCheck uploadCheck = httpsTransfersOnly())
        : api_(std::move(api)), uploads_(std::move(uploads)), uploadCheck_(std::move(uploadCheck)) {}

    QCoro::Task<KycSubmitResult> submitDocuments(CapturedDocument front, CapturedDocument back, CapturedDocument selfie,
                                                 QString fullName, QString nationalId) override;

    // The client code of a failed upload intent or submission.
    static QString mapSubmitError(const HttpFailure& failure);

private:
    QCoro::Task<QString> uploadOne(CapturedDocument document);

    std::shared_ptr<HttpClient> api_;
    std::shared_ptr<HttpClient> uploads_;
    TransferAddressCheck uploadCheck_;
};

// Waits 600 ms and approves; uploads nothing ("dev").
class MockKycDocumentRepository : public KycDocumentRepository {
public:
    explicit MockKycDocumentRepository(int delayMs = 600) : delayMs_(delayMs) {}
    QCoro::Task<KycSubmitResult> submitDocuments(CapturedDocument front, CapturedDocument back, CapturedDocument selfie,
                                                 QString fullName, QString nationalId) override;

private:
    int delayMs_;
};

// Deletes the temporary photos: only files inside the private folder, never anything of the
// user's own; empty paths and every error are ignored.
class KycTempFileDisposer {
public:
    virtual ~KycTempFileDisposer() = default;
    virtual void deleteFile(const QString& path) = 0;
};

class IoKycTempFileDisposer : public KycTempFileDisposer {
public:
    explicit IoKycTempFileDisposer(std::shared_ptr<platform::PrivateFiles> files) : files_(std::move(files)) {}
    void deleteFile(const QString& path) override;

private:
    std::shared_ptr<platform::PrivateFiles> files_;
};
