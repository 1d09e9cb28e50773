/*
 * Shows one task and lets the user move it on or add a comment, a proof or an attachment. The
 * widgets are built once in the constructor; the state binding then calls render(), which refills
 * the info card, the action buttons and the record lists. A press starts a coroutine that hands
 * the typed values to the controller and awaits a bool: true gives a toast, while errors come back
 * through the state. These coroutines hold a QPointer to the screen, since it can be destroyed
 * while they wait.
 */
#include "app/features/agents/tasks/task_detail_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/agents/presentation/agents_ui.h"
#include "app/features/agents/tasks/tasks_copy.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/reading_side_text.h"

namespace tasks {

namespace {

const QColor kTaskGold(0xD4, 0xB0, 0x74);
const QColor kTaskText(0xEE, 0xEE, 0xF2);
const QColor kTaskMuted(0x9A, 0xA0, 0xAE);
const QColor kTaskError(0xF2, 0x8B, 0x82);

// The selectors name only the two text widgets, so a combo box given this sheet by taskField()
// matches none of its rules.
const QString kTaskFieldStyle = QStringLiteral(
    "QLineEdit, QPlainTextEdit { background: #1B1E26; color: #EEEEF2; border: 1px solid #3A4150; border-radius: 10px; padding: 6px 8px; }"
    "QLineEdit:disabled, QPlainTextEdit:disabled { color: #6B7080; }");

AppText* taskText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent, bool wraps = false) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    if (!wraps) return new AppText(text, s, parent);
    auto* t = new WrappingAppText(text, s, parent);
    t->setMaxLines(40);
    return t;
}

// The key becomes the object name. The outline style is for the lesser choices, cancel and reject.
QPushButton* taskButton(const QString& key, const QString& label, bool filled, QWidget* parent) {
    auto* b = new QPushButton(label, parent);
    b->setObjectName(key);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    if (filled) styleAsGoldButton(b);
    else styleAsGoldOutlineButton(b);
    return b;
}

// A card with a heading over its content column.
std::pair<AppCard*, QVBoxLayout*> taskCard(const QString& key, const QString& title) {
    // The heading goes in first, so whatever callers append to the returned column lands under it.
    auto* inner = new QWidget();
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->setAlignment(Qt::AlignTop);
    auto* heading = taskText(title, 16, 800, kTaskText, inner);
    heading->setObjectName(key + QStringLiteral("Title"));
    col->addWidget(heading);
    auto* card = new AppCard(inner);
    card->setObjectName(key);
    return {card, col};
}

PaintedCardList* taskRows(const QString& key, QWidget* parent) {
    auto* list = new PaintedCardList(parent);
    list->setObjectName(key);
    list->setFitsContent(true);
    list->setCardInset(0);
    return list;
}

QFrame* taskDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #3A4150;"));
    return line;
}

// A label over its field; the field joins the form's controls.
template <class Field>
Field* taskField(QVBoxLayout* col, const QString& key, const QString& label, QList<QWidget*>& controls, QWidget* parent) {
    col->addWidget(taskText(label, 12, 600, kTaskMuted, parent));
    auto* f = new Field(parent);
    f->setObjectName(key);
    // The visible label is a separate widget, so a screen reader needs the name on the field
    // itself.
    f->setAccessibleName(label);
    f->setStyleSheet(kTaskFieldStyle);
    if constexpr (std::is_same_v<Field, QPlainTextEdit>) {
        // One to three lines.
        f->setFixedHeight(f->fontMetrics().lineSpacing() * 3 + 18);
        f->setTabChangesFocus(true);
        alignWithReading(f);
    }
    col->addWidget(f);
    controls << f;
    return f;
}

// The submit button at the end side of a form; a press starts `step`.
void taskSubmitRow(QVBoxLayout* col, const QString& key, const QString& label, QList<QWidget*>& controls, QWidget* parent,
                   std::function<QCoro::Task<void>()> step) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    QPushButton* b = taskButton(key, label, true, parent);
    QObject::connect(b, &QPushButton::clicked, parent, [step = std::move(step)] {
        // A QCoro task starts at once and runs on after its handle is destroyed, so dropping the
        // handle here does not cancel the step.
        auto t = step();
        Q_UNUSED(t);
    });
    row->addWidget(b);
    col->addLayout(row);
    // The button is locked together with the fields by setFormsEnabled(), which keeps a second
    // press from sending the form again during a write.
    controls << b;
}

// The parts a caller still needs: col and in to append a form, list and note for taskShowRows().
// The pointers are plain; the widgets belong to the card's widget tree.
struct TaskRecordsCard {
    AppCard* card;
    QVBoxLayout* col;
    QWidget* in;
    PaintedCardList* list;
    AppText* note;
};

// A card of records: its heading, the painted list with its "none yet" note in its place, and,
// when the card has a form, a divider with the form's heading and explanation.
TaskRecordsCard taskRecordsCard(const QString& key, const QString& title, const QString& none, const QString& formTitle, const QString& formNote) {
    auto [card, col] = taskCard(key + QStringLiteral("Card"), title);
    QWidget* in = card->child();
    PaintedCardList* list = taskRows(key + QStringLiteral("List"), in);
    list->setAccessibleName(title);
    col->addWidget(list);
    AppText* note = taskText(none, 13, 400, kTaskMuted, in, true);
    note->setObjectName(key + QStringLiteral("Note"));
    col->addWidget(note);
    // An empty form title leaves out the divider, heading and explanation. The comments card uses
    // this and puts its field straight under the note.
    if (!formTitle.isEmpty()) {
        col->addWidget(taskDivider(in));
        col->addWidget(taskText(formTitle, 14, 700, kTaskText, in));
        col->addWidget(taskText(formNote, 12, 400, kTaskMuted, in, true));
    }
    return {card, col, in, list, note};
}

// Keys are numbered by position, taskComment_0 first, so a comment's key changes when another is
// inserted before it.
std::vector<PaintedCard> taskCommentCards(const std::vector<TaskComment>& list) {
    std::vector<PaintedCard> cards;
    int i = 0;
    for (const TaskComment& c : list) {
        PaintedCard card;
        card.key = QStringLiteral("taskComment_") + QString::number(i++);
        card.title = CardLine{c.body, kTaskText, 13, 400};
        if (c.createdAt) card.lines.push_back(CardLine{*c.createdAt, kTaskMuted, 11});
        cards.push_back(std::move(card));
    }
    return cards;
}

// Each optional detail that is present adds a line, in the order note, storage key, content hash;
// a proof with none of them is a title alone. Keys are positional, as with comments.
std::vector<PaintedCard> taskProofCards(const std::vector<TaskProof>& list) {
    std::vector<PaintedCard> cards;
    int i = 0;
    for (const TaskProof& p : list) {
        PaintedCard card;
        card.key = QStringLiteral("taskProof_") + QString::number(i++);
        card.title = CardLine{TasksCopy::proofTypeLabelFor(p.proofType), kTaskText, 14, 700};
        if (p.note) card.lines.push_back(CardLine{*p.note, kTaskText, 13});
        if (p.storageKey) card.lines.push_back(CardLine{TasksCopy::proofStorageKeyRef() + QStringLiteral(": ") + *p.storageKey, kTaskMuted, 12});
        if (p.contentHash) card.lines.push_back(CardLine{TasksCopy::proofContentHashRef() + QStringLiteral(": ") + *p.contentHash, kTaskMuted, 12});
        cards.push_back(std::move(card));
    }
    return cards;
}

// Keys use the attachment's own id, so they stay with the record when the order changes.
std::vector<PaintedCard> taskAttachmentCards(const std::vector<TaskAttachment>& list) {
    std::vector<PaintedCard> cards;
    for (const TaskAttachment& a : list) {
        PaintedCard card;
        card.key = QStringLiteral("taskAttachment_") + a.id;
        // The title falls back from the file name to the storage key and then to the id, which
        // TaskAttachment::tryFromJson() requires. With only the id a1 known, the title is a1.
        card.title = CardLine{a.fileName.value_or(a.storageKey.value_or(a.id)), kTaskText, 14, 700};
        const auto line = [&card](const QString& label, const QString& value) {
            card.lines.push_back(CardLine{label + QStringLiteral(": ") + value, kTaskMuted, 12});
        };
        if (a.storageKey) line(TasksCopy::proofStorageKeyRef(), *a.storageKey);
        if (a.contentHash) line(TasksCopy::proofContentHashRef(), *a.contentHash);
        if (a.mime) line(TasksCopy::attachmentMimeRef(), *a.mime);
        if (a.sizeBytes) line(TasksCopy::attachmentSizeRef(), QString::number(*a.sizeBytes));
        cards.push_back(std::move(card));
    }
    return cards;
}

// A list, or in its place the "none yet" text, or the reason it could not be read.
void taskShowRows(PaintedCardList* list, AppText* note, std::vector<PaintedCard> cards, const QString& none, const std::optional<QString>& failure) {
    // Visibility is settled before the cards are moved away on the next line, because a moved-from
    // vector no longer tells whether there were any.
    list->setVisible(!cards.empty());
    list->setCards(std::move(cards));
    // isHidden() reads the flag set on the list itself. isVisible() is also false while a parent
    // is hidden, as content_ is during the first render, and the note would then show beside a
    // filled list.
    note->setVisible(list->isHidden());
    AppTextStyle s;
    s.size = 13;
    // Colour and text are both set on each call; otherwise the look of an earlier error would stay
    // after a good reload.
    s.color = failure ? kTaskError : kTaskMuted;
    note->setStyle(s);
    note->setText(failure ? TasksCopy::messageForError(*failure) : none);
    note->setProperty("loadFailed", failure.has_value());
}

}  // namespace

QString taskActionLabel(TaskAction action) {
    // With no default case, a compiler can warn when a new action lacks a label; the empty return
    // covers a value outside the enum.
    switch (action) {
    case TaskAction::claim: return TasksCopy::claimCta();
    case TaskAction::accept: return TasksCopy::acceptCta();
    case TaskAction::start: return TasksCopy::startCta();
    case TaskAction::complete: return TasksCopy::completeCta();
    case TaskAction::reject: return TasksCopy::rejectCta();
    }
    return {};
}

// toLongLong() refuses text that is empty, overflows 64 bits or has anything beside the number, so
// " 2048 " gives 2048 and "2 KB" gives nothing. A sign is accepted: "-5" gives -5, which
// NewAttachmentInput::toRequestBody() then leaves out.
std::optional<qint64> typedSizeBytes(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

// Both buttons end the sheet through the overlay: cancel dismisses it without a value, and confirm
// closes it with the trimmed reason as a QVariant, which promptRejectReason() turns back into a
// string.
TaskRejectSheet::TaskRejectSheet(ModalOverlay* overlay, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("taskRejectSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(12);
    col->addWidget(taskText(TasksCopy::rejectReasonTitle(), 18, 800, kTaskText, this));
    auto* reason = new QPlainTextEdit(this);
    alignWithReading(reason);
    reason->setObjectName(QStringLiteral("taskRejectReason"));
    reason->setPlaceholderText(TasksCopy::rejectReasonHint());
    reason->setStyleSheet(kTaskFieldStyle);
    reason->setFixedHeight(reason->fontMetrics().lineSpacing() * 3 + 18);
    reason->setTabChangesFocus(true);
    col->addWidget(reason);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    QPushButton* cancel = taskButton(QStringLiteral("taskRejectCancel"), TasksCopy::cancel(), false, this);
    QPushButton* confirm = taskButton(QStringLiteral("taskRejectConfirm"), TasksCopy::rejectConfirm(), true, this);
    // The guarded pointer turns null if the overlay is destroyed first, and the handlers then do
    // nothing.
    QPointer<ModalOverlay> sheet(overlay);
    connect(cancel, &QPushButton::clicked, this, [sheet] {
        if (sheet) sheet->dismiss();
    });
    connect(confirm, &QPushButton::clicked, this, [sheet, reason] {
        const QString text = reason->toPlainText().trimmed();
        // Without a reason the question stays open.
        if (sheet && !text.isEmpty()) sheet->close(QVariant(text));
    });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm, 1);
    col->addLayout(buttons);
    reason->setFocus();
}

// Builds the widgets and only then binds to the state, because render() uses the bar, the page and
// the content without checking that they exist.
TaskDetailScreen::TaskDetailScreen(di::ProviderContainer& c, QString taskId, QWidget* parent)
    : QWidget(parent), container_(&c), id_(std::move(taskId)) {
    setObjectName(QStringLiteral("taskDetailScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    page_ = new agents::AgentsPage(c, QStringLiteral("taskDetail"), TasksCopy::detailTitle(), [this] { refresh(); }, this);
    col->addWidget(page_);
    working_ = new QProgressBar();
    working_->setObjectName(QStringLiteral("taskWorking"));
    // A minimum and maximum of 0 put the bar in Qt's busy mode, which moves without claiming a
    // percentage.
    working_->setRange(0, 0);
    working_->setTextVisible(false);
    working_->setFixedHeight(3);
    working_->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: #2A2F3A; } QProgressBar::chunk { background: %1; }").arg(kTaskGold.name()));
    working_->hide();
    page_->lead()->addWidget(working_);
    content_ = buildContent();
    content_->hide();
    page_->lead()->addWidget(content_);
    di::bindTo<TaskDetailState, QString>(bindings_, c, taskDetailControllerProvider(id_), [this](const TaskDetailState& s) { render(s); });
}

// Called once. The info card and the action row stay empty here because their content depends on
// the task, while fields and submit buttons are collected in formControls_ along the way.
QWidget* TaskDetailScreen::buildContent() {
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("taskContent"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    info_ = new AppCard();
    info_->setObjectName(QStringLiteral("taskInfoCard"));
    col->addWidget(info_);

    inlineError_ = new QFrame();
    inlineError_->setObjectName(QStringLiteral("taskInlineError"));
    // The id selector limits the border to the frame; a bare border rule would also apply to the
    // icon and text inside.
    inlineError_->setStyleSheet(QStringLiteral("#taskInlineError { border: 1px solid %1; border-radius: 12px; }").arg(kTaskError.name()));
    auto* errRow = new QHBoxLayout(inlineError_);
    errRow->setContentsMargins(12, 10, 12, 10);
    auto* errIcon = new QLabel(inlineError_);
    symbols::setGlyph(errIcon, QStringLiteral("error_outline"), 18);
    errIcon->setStyleSheet(QStringLiteral("color: %1;").arg(kTaskError.name()));
    errRow->addWidget(errIcon, 0, Qt::AlignTop);
    inlineErrorText_ = taskText(QString(), 13, 400, kTaskError, inlineError_, true);
    inlineErrorText_->setObjectName(QStringLiteral("taskInlineErrorText"));
    errRow->addWidget(inlineErrorText_, 1);
    col->addWidget(inlineError_);

    actions_ = new QWidget();
    actions_->setObjectName(QStringLiteral("taskActions"));
    actionsRow_ = new QHBoxLayout(actions_);
    actionsRow_->setContentsMargins(0, 0, 0, 0);
    actionsRow_->setSpacing(10);
    col->addWidget(actions_);

    {
        TaskRecordsCard r = taskRecordsCard(QStringLiteral("taskComments"), TasksCopy::commentsTitle(), TasksCopy::noComments(), {}, {});
        comments_ = r.list;
        commentsNote_ = r.note;
        comment_ = new QPlainTextEdit(r.in);
        alignWithReading(comment_);
        comment_->setObjectName(QStringLiteral("taskCommentField"));
        comment_->setPlaceholderText(TasksCopy::commentHint());
        comment_->setStyleSheet(kTaskFieldStyle);
        comment_->setFixedHeight(comment_->fontMetrics().lineSpacing() * 3 + 18);
        comment_->setTabChangesFocus(true);
        r.col->addWidget(comment_);
        formControls_ << comment_;
        // The lambda only passes on the task that the member coroutine creates. As it is no
        // coroutine itself, its captures are not needed once it has returned.
        taskSubmitRow(r.col, QStringLiteral("taskCommentSend"), TasksCopy::commentSend(), formControls_, r.in, [this] { return submitComment(); });
        col->addWidget(r.card);
    }
    {
        TaskRecordsCard r = taskRecordsCard(QStringLiteral("taskProofs"), TasksCopy::proofsTitle(), TasksCopy::noProofs(), TasksCopy::addProofTitle(),
                                            TasksCopy::addProofNote());
        proofs_ = r.list;
        proofsNote_ = r.note;
        proofType_ = taskField<QComboBox>(r.col, QStringLiteral("taskProofType"), TasksCopy::proofTypeLabel(), formControls_, r.in);
        proofType_->setMinimumHeight(34);  // as tall as the fields beside it
        // Each entry carries its enum value as an int, so the choice is read back without relying
        // on label or position.
        for (ProofType t : kAllProofTypes) proofType_->addItem(TasksCopy::proofTypeLabelFor(t), int(t));
        // Connected after the entries are added, so the automatic selection of the first one is
        // not reported here and chosenProofType_ keeps its default until the selection changes.
        connect(proofType_, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i >= 0) chosenProofType_ = ProofType(proofType_->itemData(i).toInt());
        });
        proofStorageKey_ = taskField<QLineEdit>(r.col, QStringLiteral("taskProofStorageKey"), TasksCopy::proofStorageKeyLabel(), formControls_, r.in);
        proofContentHash_ = taskField<QLineEdit>(r.col, QStringLiteral("taskProofContentHash"), TasksCopy::proofContentHashLabel(), formControls_, r.in);
        proofNote_ = taskField<QPlainTextEdit>(r.col, QStringLiteral("taskProofNote"), TasksCopy::proofNoteLabel(), formControls_, r.in);
        taskSubmitRow(r.col, QStringLiteral("taskProofSubmit"), TasksCopy::proofSubmit(), formControls_, r.in, [this] { return submitProof(); });
        col->addWidget(r.card);
    }
    {
        TaskRecordsCard r = taskRecordsCard(QStringLiteral("taskAttachments"), TasksCopy::attachmentsTitle(), TasksCopy::noAttachments(),
                                            TasksCopy::addAttachmentTitle(), TasksCopy::addAttachmentNote());
        attachments_ = r.list;
        attachmentsNote_ = r.note;
        const auto field = [&](const char* key, const QString& label) { return taskField<QLineEdit>(r.col, QString::fromLatin1(key), label, formControls_, r.in); };
        attachmentStorageKey_ = field("taskAttachmentStorageKey", TasksCopy::proofStorageKeyRef());
        attachmentContentHash_ = field("taskAttachmentContentHash", TasksCopy::attachmentContentHashLabel());
        attachmentMime_ = field("taskAttachmentMime", TasksCopy::attachmentMimeLabel());
        attachmentSize_ = field("taskAttachmentSize", TasksCopy::attachmentSizeLabel());
        // This is only a hint for on-screen keyboards. Letters can still be typed or pasted, so
        // typedSizeBytes() checks the text on submit.
        attachmentSize_->setInputMethodHints(Qt::ImhDigitsOnly);
        attachmentFileName_ = field("taskAttachmentFileName", TasksCopy::attachmentFileNameLabel());
        taskSubmitRow(r.col, QStringLiteral("taskAttachmentSubmit"), TasksCopy::attachmentSubmit(), formControls_, r.in, [this] { return submitAttachment(); });
        col->addWidget(r.card);
    }
    return box;
}

std::shared_ptr<TaskDetailController> TaskDetailScreen::controller() const { return container_->read(taskDetailControllerProvider.notifier(id_)); }

void TaskDetailScreen::refresh() {
    auto task = controller()->refresh();
    Q_UNUSED(task);
}

// Serves as the retry of the full-page error message. The outcome arrives through render(), so the
// task handle can be dropped.
void TaskDetailScreen::load() {
    auto task = controller()->load();
    Q_UNUSED(task);
}

// Shows an error, a loading sign or the content. The first two return early and hide content_
// without destroying it, so typed text survives. The working phase has no page of its own: with a
// task present the content stays up, the bar shows and the forms are locked.
void TaskDetailScreen::render(const TaskDetailState& s) {
    const bool working = s.phase == TaskDetailPhase::working;
    working_->setVisible(working);
    if (s.phase == TaskDetailPhase::error) {
        content_->hide();
        page_->showWidget(agents::agentsStateMessage(QStringLiteral("assignment"), TasksCopy::messageForError(s.errorCode.value_or(QString())),
                                                     [this] { load(); }, QStringLiteral("taskDetailError")));
        return;
    }
    // A state without a task counts as loading in the remaining phases too, so the code below may
    // dereference it.
    if (s.phase == TaskDetailPhase::loading || !s.task) {
        content_->hide();
        page_->showLoading();
        return;
    }
    // An empty widget takes the place of a loading sign or error message; the task itself is shown
    // by content_ in the lead area.
    page_->showWidget(new QWidget());
    fillInfo(*s.task);
    inlineError_->setVisible(s.actionErrorKey.has_value());
    inlineErrorText_->setText(TasksCopy::messageForError(s.actionErrorKey.value_or(QString())));
    fillActions(s.availableActions());
    taskShowRows(comments_, commentsNote_, taskCommentCards(s.comments), TasksCopy::noComments(), s.commentsErrorKey);
    taskShowRows(proofs_, proofsNote_, taskProofCards(s.proofs), TasksCopy::noProofs(), s.proofsErrorKey);
    taskShowRows(attachments_, attachmentsNote_, taskAttachmentCards(s.attachments), TasksCopy::noAttachments(), std::nullopt);
    // Locked during a write, so the user cannot type into a field that is about to be cleared on
    // success.
    setFormsEnabled(!working);
    content_->show();
}

// Builds the card's content anew for each state, since the number of lines varies. A fact the task
// lacks gets no line at all, so a task with only an id and a status shows just the head row.
void TaskDetailScreen::fillInfo(const MobileTask& t) {
    auto* inner = new QWidget();
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* head = new QHBoxLayout();
    auto* reference = taskText(TasksCopy::referenceLabel() + QStringLiteral(": ") + isolatedTaskReference(t), 15, 700, kTaskText, inner);
    reference->setObjectName(QStringLiteral("taskReference"));
    head->addWidget(reference, 1);
    auto* status = taskText(TasksCopy::statusLabelFor(t.status), 13, 700, kTaskGold, inner);
    status->setObjectName(QStringLiteral("taskStatus"));
    head->addWidget(status);
    col->addLayout(head);
    const auto fact = [&](const char* key, const QString& label, const QString& value) {
        auto* line = taskText(label + QStringLiteral(": ") + value, 13, 400, QColor(0xB8, 0xBD, 0xC8), inner, true);
        line->setObjectName(QString::fromLatin1(key));
        col->addWidget(line);
    };
    if (!t.taskType.isEmpty()) fact("taskType", TasksCopy::taskTypeLabel(), TasksCopy::codeWordFor(t.taskType));
    if (t.priority) fact("taskPriority", TasksCopy::priorityLabel(), TasksCopy::codeWordFor(*t.priority));
    if (t.subjectType) fact("taskSubject", TasksCopy::subjectLabel(), TasksCopy::codeWordFor(*t.subjectType));
    if (t.dueAt) fact("taskDueAt", TasksCopy::dueAtLabel(), *t.dueAt);
    if (t.createdAt) fact("taskCreatedAt", TasksCopy::createdAtLabel(), *t.createdAt);
    // The old content is looked up before setChild() puts the new one in. deleteLater() puts off
    // its deletion until control is back in the event loop.
    if (QWidget* old = info_->child()) old->deleteLater();
    info_->setChild(inner);
}

void TaskDetailScreen::fillActions(const std::vector<TaskAction>& actions) {
    // The pressed button goes with the old row: without this the keyboard would pass down to
    // the forms below and scroll the page to its end.
    KeptFocus kept(actions_);
    // takeAt() hands over the layout item, which must be deleted here. The item does not own its
    // widget, so the button is disposed of separately.
    while (QLayoutItem* item = actionsRow_->takeAt(0)) {
        // Later: the press that led here may still be on its way out of the old button.
        if (QWidget* w = item->widget()) {
            // The old button exists until the event loop runs again; hiding it now keeps it from
            // being drawn among the new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    actions_->setVisible(!actions.empty());
    for (TaskAction a : actions) {
        QPushButton* b = taskButton(QStringLiteral("taskAction_") + taskActionWire(a), taskActionLabel(a), a != TaskAction::reject, actions_);
        connect(b, &QPushButton::clicked, this, [this, a] {
            auto t = runAction(a);
            Q_UNUSED(t);
        });
        actionsRow_->addWidget(b, 1);
    }
    // Has to follow the loop, since the new buttons must exist before focus can return to the row.
    kept.restore();
}

void TaskDetailScreen::setFormsEnabled(bool enabled) {
    for (QWidget* w : std::as_const(formControls_)) w->setEnabled(enabled);
}

// A write that ends while the screen is not visible says nothing. The current message is dismissed
// first, so the new one takes its place.
void TaskDetailScreen::toast(const QString& text) {
    if (!isVisible()) return;
    if (AppSnackHost* host = AppSnackHost::of(this)) {
        host->dismissCurrent();
        host->show(text);
    }
}

// Waits until the sheet closes. An absent result makes runAction() drop the rejection; a present
// one is not empty, because the sheet does not confirm blank text.
QCoro::Task<std::optional<QString>> TaskDetailScreen::promptRejectReason() {
    auto ask = showAppBottomSheet(this, [](ModalOverlay* sheet) -> QWidget* { return new TaskRejectSheet(sheet); }, std::nullopt);
    const std::optional<QVariant> answer = co_await std::move(ask);
    if (!answer) co_return std::nullopt;
    co_return answer->toString();
}

// Reject alone asks a question first; the other actions go out with an absent reason.
QCoro::Task<void> TaskDetailScreen::runAction(TaskAction action) {
    QPointer<TaskDetailScreen> self(this);
    std::optional<QString> reason;
    if (action == TaskAction::reject) {
        auto ask = promptRejectReason();
        reason = co_await std::move(ask);
        if (!self || !reason) co_return;
    }
    auto write = controller()->performAction(action, std::move(reason));
    const bool done = co_await std::move(write);
    // A false result shows no toast; render() displays the error from actionErrorKey.
    if (self && done) toast(TasksCopy::actionSuccess());
}

// The text is read before the wait and the field is cleared only on success, so a comment that
// failed stays in place to be sent again.
QCoro::Task<void> TaskDetailScreen::submitComment() {
    QPointer<TaskDetailScreen> self(this);
    auto write = controller()->addComment(comment_->toPlainText());
    const bool done = co_await std::move(write);
    if (!self || !done) co_return;
    comment_->clear();
    toast(TasksCopy::actionSuccess());
}

// The field texts go in as typed; NewProofInput::toRequestBody() trims them and leaves out the
// empty ones.
QCoro::Task<void> TaskDetailScreen::submitProof() {
    QPointer<TaskDetailScreen> self(this);
    NewProofInput input{chosenProofType_, proofStorageKey_->text(), proofContentHash_->text(), proofNote_->toPlainText()};
    auto write = controller()->addProof(std::move(input));
    const bool done = co_await std::move(write);
    if (!self || !done) co_return;
    // The chosen type stays for the next proof.
    proofStorageKey_->clear();
    proofContentHash_->clear();
    proofNote_->clear();
    toast(TasksCopy::actionSuccess());
}

// A size that does not parse becomes absent and does not stop the submit; the request body then
// has no sizeBytes.
QCoro::Task<void> TaskDetailScreen::submitAttachment() {
    QPointer<TaskDetailScreen> self(this);
    NewAttachmentInput input{attachmentStorageKey_->text(), attachmentContentHash_->text(), attachmentMime_->text(),
                             typedSizeBytes(attachmentSize_->text()), attachmentFileName_->text()};
    auto write = controller()->addAttachment(std::move(input));
    const bool done = co_await std::move(write);
    if (!self || !done) co_return;
    // Unlike the proof form, this one has no choice to carry over, so all five fields are emptied.
    for (QLineEdit* f : {attachmentStorageKey_, attachmentContentHash_, attachmentMime_, attachmentSize_, attachmentFileName_}) f->clear();
    toast(TasksCopy::actionSuccess());
}

}  // namespace tasks
