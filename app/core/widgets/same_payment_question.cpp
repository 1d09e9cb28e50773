/*
 * Asks the user about a payment that may repeat an earlier one, and composes the sentences for
 * such a question. The installed callback opens a confirm dialog over the window and waits for its
 * result without blocking. The word helpers build on each other, from a bare amount up to the full
 * sentence.
 */
#include "app/core/widgets/same_payment_question.h"

#include <QDateTime>
#include <QPointer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/json/json_value.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/money_intents.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"

namespace {

// Both parameters are held by value because the coroutine outlives the call that started it.
QCoro::Task<std::optional<bool>> askSamePayment(QPointer<QWidget> window, SamePaymentQuestion q) {
    if (!window) co_return std::nullopt;
    AppConfirmDialogOptions o;
    // The earlier attempt can no longer be checked: the only question is whether to pay anew.
    o.title = q.newPayment ? tr2(QStringLiteral("عملية دفع جديدة؟"), QStringLiteral("A new payment?"))
                           : tr2(QStringLiteral("هل هي العملية نفسها؟"), QStringLiteral("The same payment?"));
    o.message = q.words;
    o.cancelLabel = q.newPayment ? newPaymentNoText() : samePaymentNoText();
    o.confirmLabel = q.newPayment ? newPaymentYesText() : samePaymentYesText();
    o.accentColor = QColor::fromRgba(BrandColors::gold);
    o.confirmColor = QColor::fromRgba(BrandColors::gold);
    o.confirmKey = q.newPayment ? QStringLiteral("newPaymentYes") : QStringLiteral("samePaymentYes");
    ModalOverlay* dialog = openAppConfirmDialog(window, o);
    // The cancel button is found by its general name and renamed, so each of the two questions has
    // its own pair of names.
    if (auto* no = dialog->findChild<QWidget*>(QStringLiteral("appConfirmCancel"))) no->setObjectName(q.newPayment ? QStringLiteral("newPaymentNo") : QStringLiteral("samePaymentNo"));
    const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
    // A dialog that ends without a result gives nullopt, which callers can tell apart from false,
    // a real "no".
    if (!answer) co_return std::nullopt;
    co_return answer->toBool();
}

}  // namespace

void installSamePaymentQuestion(const std::shared_ptr<MoneyIntents>& intents, QWidget* window) {
    if (!intents) return;
    QPointer<QWidget> where(window);
    // The callback holds only a guarded pointer: if the window is gone when it runs, the answer is
    // nullopt and no dialog opens.
    intents->setSamePaymentAsk([where](SamePaymentQuestion q) { return askSamePayment(where, std::move(q)); });
}

QString newPaymentWordsOf(const QString& earlier, const QDateTime& at, const QString& again) {
    const QString time = at.toLocalTime().toString(QStringLiteral("d/M HH:mm"));
    // One arg() call with all three texts fills the places in a single pass, so a "%2" inside
    // `earlier` stays as written.
    return tr2(QStringLiteral("تعذّر التأكد من %1 الساعة %2، ولم يعد التحقق منه ممكنًا. %3").arg(earlier, time, again),
               QStringLiteral("%1 at %2 could not be confirmed, and it can no longer be checked. %3").arg(earlier, time, again));
}

QString newPaymentStepWords(const QString& earlier, const QString& minor, const QDateTime& at, const QString& again) {
    const QString money = newPaymentMoneyText(minor);
    if (money.isEmpty()) return newPaymentWordsOf(earlier, at, again);
    // The amount is filled in before the join, so "%1" within `earlier` is not taken for its
    // place.
    return newPaymentWordsOf(earlier + tr2(QStringLiteral(" بمبلغ %1"), QStringLiteral(" of %1")).arg(money), at, again);
}

QString newPaymentQuoted(const QString& name) {
    // Inner runs of spaces shrink to one, and a blank name gives an empty string instead of empty
    // quotes.
    const QString n = name.simplified();
    return n.isEmpty() ? QString() : QStringLiteral("«") + n + QStringLiteral("»");
}

QString newPaymentMoneyText(const QString& minor) {
    // Text that does not parse gives an empty string, on which newPaymentStepWords leaves the
    // amount out.
    const std::optional<MinorUnits> m = tryParseMinorUnits(json::Value(minor.trimmed()));
    return m ? moneyInText(*m) : QString();
}
