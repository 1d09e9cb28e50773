#pragma once

// Video requests: the shell's requests tab (open and own), one request seen by its owner or
// by a creator, the apply sheet and the sheet that asks for a custom video.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/creator_market/domain/creator_records.h"
#include "app/features/creator_market/presentation/creator_rows.h"

class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace creator_requests {
// The card's line: direct, access, budget, deadline, applicants, applied, joined by " · ".
QString cardLine(const ClipRequest& r);
// The request screen's info line.
QString infoLine(const ClipRequest& r);
// An applicant's rating and sales.
QString applicantLine(const ClipApplication& a);
CreatorRow requestRow(const ClipRequest& r);
// The create sheet sends only with a product of 2 and a description of 3 characters.
bool canSendRequest(const QString& product, const QString& description);
}  // namespace creator_requests

struct CreatorRequestSheetArgs {
    std::optional<QString> productName;
    std::optional<QString> targetCreatorPublicId;
    std::optional<QString> templateId;
};
// Asks for a custom video; on success opens the new request.
QCoro::Task<void> openCreateRequestSheet(QPointer<QWidget> context, di::ProviderContainer* c, CreatorRequestSheetArgs args);

class CreatorRequestList : public QWidget {
    Q_OBJECT
public:
    CreatorRequestList(di::ProviderContainer& c, bool mine, QWidget* parent = nullptr);

private:
    QCoro::Task<void> openDomains();
    di::ProviderContainer* c_;
    bool mine_;
    QVBoxLayout* body_ = nullptr;
    bool hasContent_ = false;
    std::vector<ClipRequest> shown_;
    di::Bindings bindings_{this};
};

class CreatorRequestsTab : public QWidget {
    Q_OBJECT
public:
    explicit CreatorRequestsTab(di::ProviderContainer& c, QWidget* parent = nullptr);
};

class CreatorRequestScreen : public QWidget {
    Q_OBJECT
public:
    CreatorRequestScreen(di::ProviderContainer& c, QString requestId, QWidget* parent = nullptr);

private:
    void show(const ClipRequest& r);
    QWidget* applicationCard(const ClipRequest& r, const ClipApplication& a);
    QCoro::Task<void> choose(QString applicationId);
    QCoro::Task<void> cancel();
    QCoro::Task<void> apply();

    di::ProviderContainer* c_;
    QString id_;
    QVBoxLayout* body_ = nullptr;
    bool hasContent_ = false;
    bool choosing_ = false;
    di::Bindings bindings_{this};
};
