#include "app/core/widgets/leave_guard.h"

#include <QColor>
#include <QWidget>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"

namespace {
class LeaveGuard : public QObject {
public:
    LeaveGuard(QWidget* page, std::function<bool()> unsaved) : QObject(page), page_(page), unsaved_(std::move(unsaved)) {
        setObjectName(QStringLiteral("leaveGuard"));
    }
    bool holdsUnsaved() const { return page_->isVisible() && unsaved_ && unsaved_(); }

private:
    QWidget* page_;  // the parent, so never dangling
    std::function<bool()> unsaved_;
};
}  // namespace

namespace leave_guard {

void install(QWidget* page, std::function<bool()> unsaved) {
    if (page) new LeaveGuard(page, std::move(unsaved));
}

bool unsavedIn(const QWidget* within) {
    if (!within) return false;
    for (const LeaveGuard* g : within->findChildren<LeaveGuard*>(QStringLiteral("leaveGuard")))
        if (g->holdsUnsaved()) return true;
    return false;
}

QCoro::Task<bool> askToDiscard(QWidget* context) {
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("تتجاهل ما كتبته؟"), QStringLiteral("Discard what you typed?"));
    o.message = tr2(QStringLiteral("إن غادرت هذه الصفحة الآن يضيع ما كتبته فيها."),
                    QStringLiteral("If you leave this page now, what you typed on it is lost."));
    o.cancelLabel = tr2(QStringLiteral("أكمل الكتابة"), QStringLiteral("Keep editing"));
    o.confirmLabel = tr2(QStringLiteral("تجاهل"), QStringLiteral("Discard"));
    o.confirmKey = QStringLiteral("leaveDiscard");
    o.accentColor = QColor(0xD4, 0xB0, 0x74);
    o.confirmColor = QColor(0xE2, 0x6B, 0x6B);  // the input goes: the danger's colour
    co_return co_await showAppConfirmDialog(context, std::move(o));
}

}  // namespace leave_guard
