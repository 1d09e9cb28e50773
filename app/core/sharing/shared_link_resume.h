#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/queued_result.h"

class RouteTable;
class SharedLinkStore;

// The lookups that name what a clipboard link leads to. Each may throw; a failure
// gives the generic description.
struct SharedLinkLookups {
    struct ReelDeal {
        QString title;
        QString sellerName;
    };
    // The deal template of a showroom offer, nothing when there is none.
    std::function<QCoro::Task<std::optional<ReelDeal>>(QString offerId)> fetchReelDeal;
    // The business name of a public showroom.
    std::function<QCoro::Task<QString>(QString slug)> fetchShowroomBusinessName;
    // The display name of a public trust record (account id in upper case).
    std::function<QCoro::Task<QString>(QString accountId)> fetchTrustDisplayName;
};

// The words that name what a shared link leads to, in the active language.
QCoro::Task<QString> describeSharedLink(QUrl uri, SharedLinkLookups lookups);

// The confirmation dialog (key "sharedLinkResumeDialog"); `answered` is emitted once,
// with false when it is closed any other way than "Yes, open it".
class SharedLinkResumeDialog : public QDialog {
    Q_OBJECT
public:
    SharedLinkResumeDialog(const QString& description, QWidget* parent);
    ~SharedLinkResumeDialog() override;

    // Awaits the answer; false when the dialog goes with its window unanswered. The
    // awaiting code resumes from the event loop, never inside the dialog's destruction.
    using Answer = di::QueuedResult<bool>::Awaiter;
    static Answer answerOf(SharedLinkResumeDialog* dialog) {
        return dialog ? dialog->answer_.wait() : di::QueuedResult<bool>::none();
    }

Q_SIGNALS:
    // Not emitted when the dialog is destroyed unanswered.
    void answered(bool yes);

private:
    void answer(bool yes);
    di::QueuedResult<bool> answer_;
};

struct SharedLinkResumeDeps {
    std::shared_ptr<SharedLinkStore> store;
    std::shared_ptr<const RouteTable> table;  // a stored location must be one of its paths
    SharedLinkLookups lookups;
    // The clipboard's plain text; nothing (or a throw) when it cannot be read.
    std::function<std::optional<QString>()> readClipboard;
    // Replaces the current location (go, not push).
    std::function<void(QString location)> navigate;
    // Asks the user; the default shows SharedLinkResumeDialog over the page.
    std::function<QCoro::Task<bool>(QPointer<QWidget> page, QString description)> confirm;
};

// Offers the stored shared link, or once per installation a link found on the
// clipboard, after sign-in on the first home visit. Runs at most once per process;
// never fails.
QCoro::Task<> maybeResumeSharedLink(QPointer<QWidget> page, SharedLinkResumeDeps deps);

// Lets tests run the resume again in the same process.
void resetSharedLinkResumeForTests();
