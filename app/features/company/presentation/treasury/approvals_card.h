#pragma once

// What one dual-approval card shows for the signed-in user at the build's moment, apart from
// widgets: the headline, the facts line and which note or buttons follow.

#include <QDateTime>
#include <QString>

#include <optional>

struct DualApprovalRequest;

enum class ApprovalCardOffer {
    none,               // only the headline and the facts
    executeByOther,     // approved settlement; the user asked for it, another member carries it out
    execute,            // approved settlement the user may carry out
    waitsAsRequester,   // pending; the user asked for it
    waitsAsApprover,    // pending; the user already approved
    decide,             // pending; Approve and Reject
};

struct ApprovalCardView {
    QString headline;
    QString amount;  // "—" when the request carries none
    QString facts;
    ApprovalCardOffer offer = ApprovalCardOffer::none;
    std::optional<QString> note;
};

ApprovalCardView approvalCardView(const DualApprovalRequest& request, const std::optional<QString>& userId, const QDateTime& moment);
