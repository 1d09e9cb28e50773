/*
 * Ties a test for unsaved input to a page and finds it again from a widget that holds the page.
 * The guard is a child object of the page, looked up by a fixed object name among the descendants
 * of the widget asked about. It counts only while its page is visible. One confirm dialog asks the
 * question, in default words or the guard's own.
 */
#include "app/core/widgets/leave_guard.h"

#include <QColor>
#include <QWidget>

#include <optional>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"

namespace {
class LeaveGuard : public QObject {
public:
    LeaveGuard(QWidget* page, std::function<bool()> unsaved, std::function<leave_guard::Question()> question)
        : QObject(page), page_(page), unsaved_(std::move(unsaved)), question_(std::move(question)) {
        // The searches below depend on this name: the class has no Q_OBJECT, so its type alone
        // would match every QObject. No other object may bear it.
        setObjectName(QStringLiteral("leaveGuard"));
    }
    // Visibility comes first, so the page's test is not run while the page is hidden; an empty
    // test counts as nothing unsaved.
    bool holdsUnsaved() const { return page_->isVisible() && unsaved_ && unsaved_(); }
    const std::function<leave_guard::Question()>& question() const { return question_; }

private:
    QWidget* page_;  // the parent, so never dangling
    std::function<bool()> unsaved_;
    std::function<leave_guard::Question()> question_;
};

// `words` replaces the title and message only; the button labels stay the same for every question.
QCoro::Task<bool> ask(QWidget* context, std::optional<leave_guard::Question> words) {
    AppConfirmDialogOptions o;
    o.title = words ? words->title : tr2(QStringLiteral("تتجاهل ما كتبته؟"), QStringLiteral("Discard what you typed?"));
    o.message = words ? words->message
                      : tr2(QStringLiteral("إن غادرت هذه الصفحة الآن يضيع ما كتبته فيها."),
                            QStringLiteral("If you leave this page now, what you typed on it is lost."));
    o.cancelLabel = tr2(QStringLiteral("أكمل الكتابة"), QStringLiteral("Keep editing"));
    o.confirmLabel = tr2(QStringLiteral("تجاهل"), QStringLiteral("Discard"));
    o.confirmKey = QStringLiteral("leaveDiscard");
    o.accentColor = QColor(0xD4, 0xB0, 0x74);
    o.confirmColor = QColor(0xE2, 0x6B, 0x6B);  // the input goes: the danger's colour
    co_return co_await showAppConfirmDialog(context, std::move(o));
}
}  // namespace

namespace leave_guard {

void install(QWidget* page, std::function<bool()> unsaved, std::function<Question()> question) {
    if (page) new LeaveGuard(page, std::move(unsaved), std::move(question));
}

bool unsavedIn(const QWidget* within) {
    if (!within) return false;
    for (const LeaveGuard* g : within->findChildren<LeaveGuard*>(QStringLiteral("leaveGuard")))
        if (g->holdsUnsaved()) return true;
    return false;
}

QCoro::Task<bool> askToDiscard(QWidget* context) { return ask(context, std::nullopt); }

// Asks even when no guard holds input, so unsavedIn() is the test to make beforehand. The first
// guard holding input settles the words: if it has none of its own, the default ones are used,
// whatever a later guard offers.
QCoro::Task<bool> askToLeave(QWidget* context, const QWidget* within) {
    std::optional<Question> words;
    if (within)
        for (const LeaveGuard* g : within->findChildren<LeaveGuard*>(QStringLiteral("leaveGuard")))
            if (g->holdsUnsaved()) {
                if (g->question()) words = g->question()();
                break;
            }
    return ask(context, std::move(words));
}

}  // namespace leave_guard
