#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The desktop's secret service (a keyring), reduced to what the store key needs. Never
// throws: every outcome is a reply.
struct SecretReply {
    enum Kind {
        Ok,
        NotFound,
        NoService,  // this desktop has no secret service at all
        Failed,     // it did not answer in time, refused, or failed otherwise
    };
    Kind kind = Failed;
    QString text;     // the secret read, for Ok
    QString message;  // why not, for the log
};

class SecretService {
public:
    virtual ~SecretService() = default;
    virtual QCoro::Task<SecretReply> read(QString service, QString account) = 0;
    virtual QCoro::Task<SecretReply> write(QString service, QString account, QString secret) = 0;
};
