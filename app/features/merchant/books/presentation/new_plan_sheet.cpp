/*
 * Lets the merchant type a plan, checks the description and total, and sends it through the
 * collect repository. The constructor builds the fields, and refresh redraws the parts that
 * change: the first due date and the submit button. Both coroutines can outlive the sheet, so they
 * check a QPointer after each wait before touching a member. Once a save has been tried, the
 * instalment and client lists reload whatever the outcome; only a confirmed save closes the sheet.
 */
#include "app/features/merchant/books/presentation/new_plan_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/date_pick_sheet.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/collect_rules.h"
#include "app/features/merchant/books/presentation/collect_widgets.h"

namespace {

// The counts offered. 6 must stay among them, because the constructor preselects it by value.
constexpr int kPlanCounts[] = {2, 3, 4, 6, 9, 12, 18, 24};

// Adds a caption and an empty box under it; the caller fills the box. The caption is not tied to
// the box, so the box carries the same words as its accessible name.
QComboBox* planChoice(QVBoxLayout* into, const QString& objectName, const QString& label) {
    auto* caption = new QLabel(label);
    into->addWidget(caption);
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    box->setAccessibleName(label);
    box->setMinimumHeight(36);
    into->addWidget(box);
    return box;
}

}  // namespace

// An empty clock falls back to the system time; a caller can pass its own to fix what counts as
// today. The container is kept by reference and must outlive the sheet.
CollectNewPlanSheet::CollectNewPlanSheet(di::ProviderContainer& c, ModalOverlay* overlay, Clock clock, QWidget* parent)
    : QWidget(parent), container_(c), overlay_(overlay), clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {
    setObjectName(QStringLiteral("newPlanSheet"));
    firstDue_ = books::planDefaultFirstDue(clock_());
    QVBoxLayout* col = nullptr;
    QWidget* frame = collect_ui::sheetFrame(&col);
    col->addWidget(collect_ui::sheetTitle(tr2(QStringLiteral("خطّة جديدة"), QStringLiteral("New plan"))));
    description_ = collect_ui::field(col, QStringLiteral("planDescription"), tr2(QStringLiteral("ما هي؟"), QStringLiteral("What is it for?")));
    total_ = collect_ui::field(col, QStringLiteral("planTotal"), tr2(QStringLiteral("الإجمالي"), QStringLiteral("Total")));
    // The hint only suggests a keyboard and rejects nothing, so submit still has to parse the
    // text.
    total_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    total_->setLayoutDirection(Qt::LeftToRight);
    name_ = collect_ui::field(col, QStringLiteral("planBuyerName"), tr2(QStringLiteral("اسم العميل (اختياري)"), QStringLiteral("Customer name (optional)")));
    phone_ = collect_ui::field(col, QStringLiteral("planBuyerPhone"), tr2(QStringLiteral("رقم العميل (اختياري)"), QStringLiteral("Customer number (optional)")));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_->setLayoutDirection(Qt::LeftToRight);

    auto* choices = new QHBoxLayout;
    auto* countCol = new QVBoxLayout;
    auto* freqCol = new QVBoxLayout;
    count_ = planChoice(countCol, QStringLiteral("planCount"), tr2(QStringLiteral("عدد الأقساط"), QStringLiteral("Instalments")));
    // Each item carries its number as data, and submit reads that rather than the visible text.
    for (int n : kPlanCounts) count_->addItem(QString::number(n), n);
    // findData gives -1 for a number not in the list, which would leave the box with nothing
    // selected.
    count_->setCurrentIndex(count_->findData(6));
    frequency_ = planChoice(freqCol, QStringLiteral("planFrequency"), tr2(QStringLiteral("كلّ"), QStringLiteral("Every")));
    frequency_->addItem(tr2(QStringLiteral("أسبوع"), QStringLiteral("Week")), 7);
    frequency_->addItem(tr2(QStringLiteral("أسبوعين"), QStringLiteral("Two weeks")), 15);
    frequency_->addItem(tr2(QStringLiteral("شهر"), QStringLiteral("Month")), 30);
    // Index 2 is the month, whose data is 30 days; reordering the items above would change this
    // default.
    frequency_->setCurrentIndex(2);
    choices->addLayout(countCol, 1);
    choices->addLayout(freqCol, 1);
    col->addLayout(choices);

    due_ = new QPushButton;
    due_->setObjectName(QStringLiteral("planFirstDue"));
    due_->setFlat(true);
    due_->setCursor(Qt::PointingHandCursor);
    due_->setMinimumHeight(40);
    due_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; }"));
    connect(due_, &QPushButton::clicked, this, [this] { pickFirstDue(); });
    col->addWidget(due_);
    error_ = collect_ui::errorLine(QStringLiteral("planError"));
    col->addWidget(error_);
    col->addWidget(collect_ui::note(tr2(QStringLiteral(u"\u200FCorvelPay لا يموّل هذه البضاعة ولا يقدّم لك مالًا: الخطّة جدولٌ تسجّله أنت، والدَّين بينك وبين عميلك."),
                                        QStringLiteral("Corvel does not finance these goods and advances you nothing: the plan is a schedule you record, "
                                                       "and the debt is between you and your customer."))));
    submit_ = new GoldCtaButton(tr2(QStringLiteral("أنشئ الخطّة"), QStringLiteral("Create plan")));
    submit_->setObjectName(QStringLiteral("submitPlan"));
    col->addWidget(submit_);
    col->addStretch();
    collect_ui::fillSheet(this, frame);
    // Must come after the widgets exist: it gives the date button its first text and the submit
    // button its handler, which is connected nowhere else.
    refresh();
}

// Run after each change of firstDue_ or busy_, since neither updates the widgets by itself.
void CollectNewPlanSheet::refresh() {
    // The first due line: its label at the start, the date at the end, left to right.
    due_->setText(tr2(QStringLiteral("أوّل قسط يستحقّ"), QStringLiteral("First instalment due")) + QStringLiteral("    ") +
                  bidi::ltr(books::planDayText(firstDue_)));
    collect_ui::setSubmitting(submit_, busy_, [this] { submit(); });
}

// Opens the date picker and waits for it. Closing it without a date leaves firstDue_ as it was.
QCoro::Task<void> CollectNewPlanSheet::pickFirstDue() {
    QPointer<CollectNewPlanSheet> self = this;
    // Read once, so both ends of the allowed range come from the same moment even around midnight.
    const QDateTime now = clock_();
    auto t = showDatePickSheet(window(), books::planPickerFirst(now), books::planPickerLast(now), firstDue_, QStringLiteral("planDatePicker"));
    const std::optional<QDate> picked = co_await std::move(t);
    if (!self || !picked) co_return;
    firstDue_ = *picked;
    refresh();
}

// Checks the input, sends the plan and handles the answer. Until the first wait it runs straight
// through on the caller's thread, so no second press can slip in between the busy test and the
// line that sets busy_.
QCoro::Task<void> CollectNewPlanSheet::submit() {
    if (busy_) co_return;
    const QString description = description_->text().trimmed();
    const std::optional<qint64> total = books::typedAmountMinor(total_->text());
    // The total is empty when the text does not parse as an amount. This check has to refuse that
    // case, because the total is dereferenced below without another test.
    if (!books::collectInputAcceptable(description, total)) {
        collect_ui::setError(error_, books::collectInputRefusedText());
        co_return;
    }
    busy_ = true;
    collect_ui::setError(error_, std::nullopt);
    refresh();
    NewInstalmentPlan plan;
    plan.description = description;
    plan.totalMinor = *total;
    // The fallbacks, 6 instalments and 30 days, equal the preselected items and apply only when a
    // box has no selection.
    plan.numInstalments = count_->currentIndex() >= 0 ? count_->currentData().toLongLong() : 6;
    plan.firstDueDate = books::planDayText(firstDue_);
    plan.frequencyDays = frequency_->currentIndex() >= 0 ? frequency_->currentData().toLongLong() : 30;
    plan.sendChannel = SendChannel::manual;
    plan.buyerName = books::optionalField(name_->text());
    plan.buyerPhone = books::optionalField(phone_->text());
    // Everything needed after the wait is copied into locals here, since the sheet and its members
    // may be gone by then. The shared pointer keeps the repository alive during the call.
    QPointer<CollectNewPlanSheet> self = this;
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
    bool saved = false;
    try {
        auto t = repo->createPlan(std::move(plan));
        co_await std::move(t);
        saved = true;
    } catch (...) {
        // Refused, or answered with a reply we cannot read (the plan may exist): the lists
        // load again either way and the sheet keeps what was typed.
    }
    // Runs before the check on self, so the lists reload even if the sheet was closed during the
    // save.
    live.invalidate(merchantInstalmentsProvider);
    live.invalidate(merchantClientsProvider);
    if (!self) co_return;
    if (saved) {
        // The overlay's result is true only after a save. busy_ stays set, so a press while the
        // sheet closes cannot create a second plan.
        if (overlay_) overlay_->close(QVariant(true));
        co_return;
    }
    // Lifts the guard so the merchant can try again with the same input.
    busy_ = false;
    collect_ui::setError(error_, books::collectSaveFailedText());
    refresh();
}

// Opens the sheet and returns its overlay, whose result tells the caller whether a plan was saved.
// The overlay goes to the content as well, so that the content can close it.
ModalOverlay* showNewPlanSheet(QWidget* context, di::ProviderContainer& c) {
    di::ProviderContainer* container = &c;
    return openAppBottomSheet(
        context, [container](ModalOverlay* sheet) -> QWidget* { return new CollectNewPlanSheet(*container, sheet); }, QColor(0x15, 0x13, 0x1A),
        std::nullopt);
}
