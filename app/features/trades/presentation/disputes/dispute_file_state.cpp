/*
 * Holds the trade and its dispute file and runs the four operations on them: load, send a message,
 * add evidence and request an appeal. Each is a coroutine that sets a busy flag or clears an old
 * error, emits changed, waits for the repository and emits changed again. The last three call
 * load() after succeeding, so the page shows the server's copy rather than a local guess. The
 * object can be destroyed during a wait, so a QPointer is tested before members are touched again.
 */
#include "app/features/trades/presentation/disputes/dispute_file_state.h"

#include <QPointer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"
#include "app/features/trades/presentation/disputes/dispute_opening.h"

DisputeFileState::DisputeFileState(QString tradeId, std::optional<Trade> initial, DisputeFileDeps deps, DisputeFileUi* ui,
                                   QObject* parent)
    : QObject(parent), tradeId_(std::move(tradeId)), deps_(std::move(deps)), ui_(ui) {
    // Done in the body, once deps_ is in place, because withRole() calls deps_.userPhone.
    if (initial) trade_ = withRole(*initial);
}

Trade DisputeFileState::withRole(Trade trade) const {
    return TradeDetailScreenState::withEffectiveRole(std::move(trade), deps_.userPhone ? deps_.userPhone() : QString());
}

std::optional<DisputePartyRole> DisputeFileState::myRole() const {
    if (!trade_) return std::nullopt;
    return dispute_rules::sideOf(*trade_);
}

bool DisputeFileState::composerEnabled() const { return file_ && myRole().has_value(); }

// Only the seller's message while the dispute is still open counts as the formal reply; later
// messages, and the buyer's, are clarifications.
bool DisputeFileState::formalReply() const { return isSeller() && file_ && file_->status == DisputeFileStatus::open; }

QCoro::Task<void> DisputeFileState::load() {
    QPointer<DisputeFileState> self(this);
    // Set only when there is nothing to show yet, so a refresh keeps the present file on screen
    // instead of the spinner.
    if (!file_) loading_ = true;
    errorCode_.reset();
    Q_EMIT changed();
    std::shared_ptr<TradeRepository> repo = deps_.trades;
    try {
        auto fetch = repo->fetchTrade(tradeId_);
        Trade trade = co_await std::move(fetch);
        if (!self) co_return;
        trade = withRole(std::move(trade));
        // A missing id and one made of blanks are treated alike.
        const QString disputeId = trade.disputeId.value_or(QString()).trimmed();
        if (disputeId.isEmpty()) {
            trade_ = trade;
            errorCode_ = QStringLiteral("no_dispute");
            loading_ = false;
            Q_EMIT changed();
            co_return;
        }
        auto fetchFile = repo->fetchDisputeFile(disputeId);
        DisputeFile file = co_await std::move(fetchFile);
        if (!self) co_return;
        // The trade and the file are stored together after both requests have succeeded; if the
        // second one fails, the earlier pair stays as it was.
        trade_ = trade;
        file_ = file;
        loading_ = false;
        Q_EMIT changed();
    } catch (const TradeException& e) {
        if (!self) co_return;
        loading_ = false;
        // Without a file the code feeds the error page; with one, the page stays and the failure
        // is only a passing notice.
        if (!file_) errorCode_ = e.code();
        else ui_->showSnack(dispute_rules::fileErrorMessage(e.code()));
        Q_EMIT changed();
    } catch (...) {
        if (!self) co_return;
        loading_ = false;
        if (!file_) errorCode_ = QStringLiteral("dispute_failed");
        Q_EMIT changed();
    }
}

QCoro::Task<bool> DisputeFileState::send(QString text) {
    const QString message = text.trimmed();
    const std::optional<DisputePartyRole> role = myRole();
    // Refused input returns false without a notice, and the caller keeps its text.
    if (!file_ || message.isEmpty() || sending_ || !role) co_return false;
    QPointer<DisputeFileState> self(this);
    sending_ = true;
    Q_EMIT changed();
    // Taken before the request, because a load finishing meanwhile can change the status and with
    // it the answer.
    const bool formal = formalReply();
    const QString id = file_->id;
    std::shared_ptr<TradeRepository> repo = deps_.trades;
    bool ok = false;
    try {
        auto post = repo->sendDisputeMessage(id, message, *role == DisputePartyRole::seller ? QStringLiteral("SELLER")
                                                                                            : QStringLiteral("BUYER"));
        co_await std::move(post);
        ok = true;
    } catch (const TradeException& e) {
        if (self) ui_->showSnack(dispute_rules::fileErrorMessage(e.code()));
    } catch (...) {
        if (self)
            ui_->showSnack(tr2(QStringLiteral("تعذر إرسال الرسالة — أعد المحاولة"), QStringLiteral("The message could not be sent — please try again")));
    }
    if (!self) co_return ok;
    if (ok) {
        ui_->showSnack(formal ? tr2(QStringLiteral("وصل ردّك الرسمي — توقّف الاسترداد التلقائي وانتقل النزاع للمراجعة"),
                                    QStringLiteral("Your formal reply was received — the automatic refund is stopped and the dispute has moved to review"))
                              : tr2(QStringLiteral("أُضيفت رسالتك إلى ملف النزاع"), QStringLiteral("Your message was added to the dispute file")));
        // sending_ stays set through the reload, so the button is released only when the refreshed
        // file is in place.
        auto reload = load();
        co_await std::move(reload);
        if (!self) co_return ok;
    }
    sending_ = false;
    Q_EMIT changed();
    co_return ok;
}

QCoro::Task<void> DisputeFileState::addEvidence() {
    if (!file_ || uploading_) co_return;
    QPointer<DisputeFileState> self(this);
    std::vector<dispute_rules::EvidencePhoto> picked;
    try {
        auto pick = ui_->pickImages(5);
        picked = co_await std::move(pick);
    } catch (...) {
    }
    // A picker that threw ends up here as well, as an empty selection.
    if (!self || picked.empty()) co_return;
    uploading_ = true;
    Q_EMIT changed();
    // The limit is enforced here whatever the picker returns: of 7 photos the first 5 are
    // uploaded.
    if (picked.size() > 5) picked.resize(5);
    // Copied because a load during the uploads may replace file_.
    const QString id = file_->id;
    std::shared_ptr<DealV2Repository> v2 = deps_.dealV2;
    int failed = 0;
    for (const dispute_rules::EvidencePhoto& p : picked) {
        // Photos go up one at a time and each failure is only counted, so one bad photo does not
        // stop the rest. A photo without bytes counts as failed and sends no request. With 5
        // photos and 2 failures the notice names 2, and the file is reloaded to show the other 3.
        try {
            if (p.bytes.isEmpty()) throw std::runtime_error("empty evidence");
            auto up = v2->uploadDisputeEvidence(id, p.bytes, dispute_rules::evidenceFileName(p.name),
                                                dispute_rules::evidenceContentType(p.mimeType));
            co_await std::move(up);
        } catch (...) {
            ++failed;
        }
        if (!self) co_return;
    }
    uploading_ = false;
    Q_EMIT changed();
    ui_->showSnack(failed == 0 ? tr2(QStringLiteral("رُفعت الأدلة إلى ملف النزاع"), QStringLiteral("Your evidence was uploaded to the dispute file"))
                               : tr2(QStringLiteral("تعذر رفع ") + QString::number(failed) + QStringLiteral(" من الصور — أعد المحاولة"),
                                     QString::number(failed) + QStringLiteral(" of the images could not be uploaded — please try again")));
    auto reload = load();
    co_await std::move(reload);
}

QCoro::Task<void> DisputeFileState::requestAppeal() {
    // One appeal request at a time: a second press while it runs sends nothing.
    if (!file_ || appealing_) co_return;
    QPointer<DisputeFileState> self(this);
    appealing_ = true;
    Q_EMIT changed();
    std::optional<QString> reason;
    try {
        auto sheet = ui_->appealReason();
        reason = co_await std::move(sheet);
    } catch (...) {
    }
    if (!self) co_return;
    // No reason means the sheet was dismissed: the flag is released and nothing is sent.
    if (!reason) {
        appealing_ = false;
        Q_EMIT changed();
        co_return;
    }
    const QString id = file_->id;
    std::shared_ptr<TradeRepository> repo = deps_.trades;
    bool ok = false;
    try {
        auto post = repo->requestDisputeAppeal(id, *reason);
        co_await std::move(post);
        ok = true;
    } catch (const TradeException& e) {
        if (self) ui_->showSnack(dispute_rules::fileErrorMessage(e.code()));
    } catch (...) {
        if (self)
            ui_->showSnack(tr2(QStringLiteral("تعذر تقديم الاستئناف — أعد المحاولة"), QStringLiteral("The appeal could not be submitted — please try again")));
    }
    if (!self) co_return;
    // Released after success and failure alike, so the appeal button does not stay disabled after
    // an error.
    appealing_ = false;
    Q_EMIT changed();
    if (ok) {
        ui_->showSnack(tr2(QStringLiteral("قُدِّم استئنافك — سيراجعه فريق CorvelPay"),
                           QStringLiteral("Your appeal was submitted — the Corvel Pay team will review it")));
        auto reload = load();
        co_await std::move(reload);
    }
}
