/*
 * Builds the shared widgets of the arbitrator screens and runs their writes. ArbPageBody keeps
 * three stacked layouts in one scroll area and swaps only the middle one, so each show call first
 * clears what the last one put there. runArbitratorWrite awaits a request and turns its outcome
 * into a message and a bool. ArbTextInput wraps either a one-line edit or a growing box behind one
 * interface, and its other methods choose by which of the two pointers is set.
 */
#include "app/features/arbitration/presentation/arbitration_ui.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/arbitration/presentation/arbitration_texts.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace arbitration {

// The label comes back without a parent; the layout it is added to gives it one, and with that an
// owner.
QLabel* arbText(const QString& value, bool bold, ArbTone tone, const QString& key) {
    auto* l = new QLabel(value);
    l->setWordWrap(true);
    // Plain text shows markup in a value, such as "<b>", as typed; automatic detection could
    // render it as rich text.
    l->setTextFormat(Qt::PlainText);
    if (!key.isEmpty()) l->setObjectName(key);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    const QColor color = tone == ArbTone::gold    ? QColor::fromRgba(domain_look::kGold)
                         : tone == ArbTone::muted ? domain_look::textSecondary()
                                                  : domain_look::textMain();
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

QPushButton* arbOutlinedButton(const QString& key, const QString& label, const QString& icon) {
    auto* b = new IconLabelButton(icon, label);
    b->setObjectName(key);
    b->setMinimumHeight(40);
    // The companion of the filled main action beside it.
    styleAsGoldOutlineButton(b);
    return b;
}

GoldCtaButton* arbFilledButton(const QString& key, const QString& label) {
    auto* b = new GoldCtaButton(label);
    b->setObjectName(key);
    return b;
}

QToolButton* arbRefreshButton(QWidget* page, std::function<void()> refresh) {
    return workspace_ui::refreshAction(page, QStringLiteral("arbRefresh"), std::move(refresh));
}

ArbPageBody::ArbPageBody(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area resizes this widget to its viewport, and with no horizontal bar the long
    // labels wrap instead of running off the side.
    auto* inner = new QWidget(scroll_);
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(12);
    lead_ = new QVBoxLayout();
    lead_->setSpacing(12);
    column_ = new QVBoxLayout();
    column_->setSpacing(12);
    tail_ = new QVBoxLayout();
    tail_->setSpacing(12);
    col->addLayout(lead_);
    col->addLayout(column_);
    col->addLayout(tail_);
    // The stretch takes up the spare height, so short content stays at the top.
    col->addStretch(1);
    scroll_->setWidget(inner);
    outer->addWidget(scroll_);
}

void ArbPageBody::clear() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater waits for the event loop, and until then the widget is still a child of
            // the page; hiding it now keeps it from being painted over the new content. Waiting
            // also lets a widget be removed from inside its own signal handler.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the item, so it is deleted here; this also removes spacers, such as
        // the one showLoading adds. Deleting a nested layout would not delete its widgets, so
        // content should be added as direct widgets.
        delete item;
    }
}

void ArbPageBody::showLoading() {
    clear();
    auto* spinner = new AppSpinner(AppSpinner::Look{});
    spinner->setObjectName(QStringLiteral("arbLoading"));
    column_->addSpacing(48);
    column_->addWidget(spinner, 0, Qt::AlignHCenter);
}

void ArbPageBody::showLine(const QString& text, const QString& key) {
    clear();
    column_->addWidget(arbText(text, false, ArbTone::muted, key));
}

void ArbPageBody::showError(std::exception_ptr error) { showLine(arbitratorFailureText(error), QStringLiteral("arbError")); }

void ArbPageBody::showContent(const std::function<void(QVBoxLayout*)>& fill) {
    clear();
    // The callback runs at once and is not stored, so it may capture locals of the caller by
    // reference.
    fill(column_);
}

QString caseTitle(const ArbitrationCase& c) {
    return c.categoryLabel ? *c.categoryLabel : tr2(QStringLiteral("ملف القضية"), QStringLiteral("Case file"));
}

QWidget* buildCaseSummary(const ArbitrationCase& c) {
    auto* w = new QWidget();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    if (c.tradeDescription) col->addWidget(arbText(*c.tradeDescription, true));
    col->addWidget(new DomainStatRow(tr2(QStringLiteral("مبلغ الصفقة"), QStringLiteral("Deal amount")), moneyFromMinor(c.amountMinor)));
    // The sensitive mark is a suffix of the category, so a case without a label gets neither. The
    // amount and date rows are added in either case.
    if (c.categoryLabel) {
        QString label = *c.categoryLabel;
        if (c.categorySensitive) label += QStringLiteral(" · ") + tr2(QStringLiteral("حسّاس"), QStringLiteral("sensitive"));
        col->addWidget(new DomainStatRow(tr2(QStringLiteral("التصنيف"), QStringLiteral("Category")), label));
    }
    col->addWidget(new DomainStatRow(tr2(QStringLiteral("فُتح النزاع"), QStringLiteral("Dispute opened")), arbDateText(c.openedAt)));
    return w;
}

QCoro::Task<bool> runArbitratorWrite(QWidget* context, std::function<QCoro::Task<void>()> write, QString success,
                                     std::function<void()> after) {
    // The context is used only here, before the first suspension, because the page may be gone
    // when the reply arrives. The QPointer turns null if the bar itself is destroyed meanwhile,
    // and the message is then dropped.
    QPointer<AppSnackHost> bar(AppSnackHost::of(context));
    std::exception_ptr failure;
    try {
        // The callable is a by-value parameter and lives in this coroutine's frame, so its
        // captures last as long as the awaited task.
        auto task = write();
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Every failure ends here: a refusal by its text, anything else by the generic one.
        const QString text = arbitratorFailureText(failure);
        if (bar) bar->show(text);
        co_return false;
    }
    // This runs outside the try block, so an exception from it goes to the awaiting caller and is
    // not reported as a failed write. An empty function is skipped.
    if (after) after();
    if (bar) bar->show(success);
    co_return true;
}

ArbTextInput::ArbTextInput(const QString& key, const QString& label, int minLines, int maxLines, QWidget* parent)
    : QWidget(parent), minLines_(minLines), maxLines_(maxLines) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    if (!label.isEmpty()) col->addWidget(arbText(label, false, ArbTone::muted));
    // Exactly one of line_ and box_ is created, and maxLines decides which: 1 gives the single
    // line, 3 gives the box. The early return leaves box_ null, which fit relies on.
    if (maxLines <= 1) {
        line_ = new QLineEdit(this);
        line_->setObjectName(key);
        line_->setAccessibleName(label);
        line_->setMinimumHeight(40);
        col->addWidget(line_);
        connect(line_, &QLineEdit::textChanged, this, &ArbTextInput::changed);
        return;
    }
    box_ = new QPlainTextEdit(this);
    alignWithReading(box_);
    box_->setObjectName(key);
    box_->setAccessibleName(label);
    // Tab moves to the next field of the form instead of typing a tab character.
    box_->setTabChangesFocus(true);
    box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    col->addWidget(box_);
    connect(box_, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the trimmed text emits textChanged again and re-enters this handler; the text
        // then has exactly maxLength_ characters, so the nested call does not trim and the
        // recursion ends. A trimmed edit therefore emits changed twice.
        if (maxLength_ > 0 && box_->toPlainText().size() > maxLength_) {
            // Typing or pasting past the limit keeps the first characters.
            QTextCursor cursor = box_->textCursor();
            // setPlainText sends the cursor to the start, so its place is saved and put back,
            // capped at the new end: with a limit of 100, position 120 becomes 100.
            const int at = cursor.position();
            box_->setPlainText(box_->toPlainText().left(maxLength_));
            cursor = box_->textCursor();
            cursor.setPosition(std::min(at, maxLength_));
            box_->setTextCursor(cursor);
        }
        fit();
        Q_EMIT changed();
    });
    fit();
}

void ArbTextInput::fit() {
    if (!box_) return;
    // For a plain text edit the document's height is counted in lines, not pixels. With limits 2
    // and 4, one line still gets the height of two, and six lines get that of four plus a scroll
    // bar.
    const int lines = std::clamp(int(box_->document()->size().height()), minLines_, maxLines_);
    const int height = lines * box_->fontMetrics().lineSpacing() + 2 * int(box_->document()->documentMargin()) + 8;
    box_->setFixedHeight(height);
    box_->setVerticalScrollBarPolicy(int(box_->document()->size().height()) > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QString ArbTextInput::text() const { return line_ ? line_->text() : box_->toPlainText(); }

void ArbTextInput::setText(const QString& text) {
    if (line_) line_->setText(text);
    else box_->setPlainText(text);
}

void ArbTextInput::setMaxLength(int characters) {
    maxLength_ = characters;
    // QLineEdit has no unlimited setting; 32767 is its own default maximum. The box has no such
    // property, so its limit is applied by the textChanged handler at the next change.
    if (line_) line_->setMaxLength(characters > 0 ? characters : 32767);
}

}  // namespace arbitration
