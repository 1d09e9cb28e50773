/*
 * Holds the wording, colours and small widgets that the store-operations pages share, and turns
 * failures into text. A form typically places an errorLine and an OpsBusyButton in a sheetColumn,
 * then drives them with setError and setBusy as its call starts and ends. merchantCode and
 * refusalOr read a stored exception, so a coroutine can keep the failure and word it later.
 */
#include "app/features/merchant/ops/presentation/ops_ui.h"

#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/merchant/domain/merchant_records.h"

namespace ops_text {
QString loadFailed() {
    return tr2(QStringLiteral("تعذّر جلب بيانات المتجر. حاول مرة أخرى."), QStringLiteral("Could not load your store data. Try again."));
}
QString notAvailable() {
    return tr2(QStringLiteral("واجهة المتجر غير متاحة لحسابك حاليًا."), QStringLiteral("The store interface is not available for your account yet."));
}
QString saveFailed() { return tr2(QStringLiteral("تعذّر الحفظ. حاول مرّة أخرى."), QStringLiteral("Could not save. Try again.")); }
QString actionFailed() {
    return tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Could not complete that. Try again."));
}
QString retry() { return tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")); }
}  // namespace ops_text

namespace ops_look {
// fromRgba keeps the alpha of the packed value; the plain QColor constructor for a QRgb would
// ignore it.
QColor positive() { return QColor::fromRgba(domain_look::kDone); }
QColor warning() { return QColor(0xFF, 0xAB, 0x40); }
QColor danger() { return QColor(0xFF, 0x52, 0x52); }
QColor muted() { return domain_look::textMuted(); }
QColor accent() { return QColor::fromRgba(domain_look::kGold); }
}  // namespace ops_look

OpsBusyButton::OpsBusyButton(const QString& text, QWidget* parent) : QPushButton(text, parent), text_(text) {
    setMinimumHeight(42);
    // The sheet's or the page's main action.
    styleAsGoldButton(this);
    AppSpinner::Look look;
    look.size = 18;
    ring_ = new AppSpinner(look, this);
    ring_->hide();
}

// Swaps the label for the ring and back. The label returns from text_, so a text set from outside
// with setText is lost at the next change of state.
void OpsBusyButton::setBusy(bool busy) {
    busy_ = busy;
    setEnabled(!busy);
    setText(busy ? QString() : text_);
    ring_->setVisible(busy);
    // A null event stands for "just centre the ring"; resizeEvent then skips the base class, which
    // needs a real one.
    resizeEvent(nullptr);
}

void OpsBusyButton::resizeEvent(QResizeEvent* e) {
    if (e) QPushButton::resizeEvent(e);
    ring_->move((width() - ring_->width()) / 2, (height() - ring_->height()) / 2);
}

namespace ops_ui {

Qt::Alignment startAlign(Qt::LayoutDirection direction) {
    return Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

// The returned widget has no parent yet. `column` points to its layout and is valid as long as the
// widget lives.
QWidget* sheetColumn(const QString& heading, QVBoxLayout** column) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(domain_look::text(heading, 17, 800, 2, domain_look::textMain()));
    *column = col;
    return w;
}

AppText* text(const QString& value, qreal size, int weight, const QColor& color, int maxLines) {
    return domain_look::text(value, size, weight, maxLines, color);
}

AppText* errorLine(const QString& objectName) {
    AppText* t = domain_look::text(QString(), 13, 600, 4, ops_look::danger());
    t->setObjectName(objectName);
    t->hide();
    return t;
}

void setError(AppText* line, const QString& error) {
    line->setText(error);
    // A line without a parent stays hidden, because showing a parentless widget would open it as a
    // window of its own.
    line->setVisible(!error.isEmpty() && line->parentWidget());
}

QWidget* loading(const QString& objectName) {
    auto* w = new QWidget;
    w->setObjectName(objectName.isEmpty() ? QStringLiteral("opsLoading") : objectName);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 32, 0, 32);
    l->addWidget(new AppSpinner, 0, Qt::AlignCenter);
    return w;
}

QString refusalOr(const std::exception_ptr& error, const QString& fallback) {
    if (!error) return fallback;
    return ServerRefusals::forError(error, RuntimeLocalizations::localeCode()).value_or(fallback);
}

std::optional<QString> merchantCode(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. A null pointer must not
        // be rethrown, so it falls through to the empty result.
        if (error) std::rethrow_exception(error);
    } catch (const MerchantDataException& e) {
        return e.code();
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace ops_ui
