/*
 * Builds the page for a single arbitration case. The page binds to the case provider and draws the
 * summary; when the value also carries a dispute file, it adds the messages and pictures and, in a
 * separate area, an editor that is created once and kept. The editor binds to its own provider
 * under the same dispute id and switches a four-page stack. Saving copies the form into an input
 * record, writes it, sends it if asked, and passes on a callback that invalidates the providers,
 * so new state returns through the same bindings.
 */
#include "app/features/arbitration/presentation/arbitrator_case_screen.h"
#include "app/core/widgets/drawn_rows.h"

#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/arbitration/data/arbitration_providers.h"
#include "app/features/arbitration/presentation/arbitration_texts.h"
#include "app/features/arbitration/presentation/arbitration_ui.h"
#include "app/features/trades/presentation/disputes/dispute_media.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"

namespace arbitration {

namespace {

using RecValue = di::AsyncValue<std::optional<ArbitratorRecommendation>>;
using CaseValue = di::AsyncValue<ArbitrationCaseFile>;

// The status is optional because the form needs a title before a recommendation exists; showEditor
// passes nullopt then, and the wording for that case is left to recStatusText.
QString arbRecTitle(const std::optional<QString>& status) {
    return tr2(QStringLiteral("توصيتك"), QStringLiteral("Your recommendation")) + QStringLiteral(" · ") + recStatusText(status);
}

// The cell is returned without a parent, so the caller has to put it into a layout that adopts it.
// The caption is capped at the same 84 that is given to the picture, which keeps a long role text
// from widening the cell.
QWidget* arbMediaCell(const ArbMediaTile& tile, const std::shared_ptr<DisputeMediaCache>& media) {
    auto* cell = new QWidget();
    auto* col = new QVBoxLayout(cell);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* picture = new DisputeMediaTile(84, cell);
    picture->setObjectName(QStringLiteral("arbMedia"));
    picture->showPicture(media, tile.url);
    // The tap handler outlives this call, and `tile` refers to an element of the caller's local
    // vector, so the handler keeps its own copy of the address and a share of the cache. The
    // QPointer turns null once the picture is destroyed, and the handler then does nothing.
    QPointer<DisputeMediaTile> at(picture);
    const QString url = tile.url;
    picture->setOnTap([at, media, url] {
        if (!at) return;
        auto view = showDisputePictureViewer(at, media, url);
        Q_UNUSED(view);
    });
    col->addWidget(picture);
    QLabel* by = arbText(tile.by, false, ArbTone::muted);
    QFont f = by->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    by->setFont(f);
    by->setMaximumWidth(84);
    col->addWidget(by);
    return cell;
}

// The parameters are taken by value because they live in the coroutine frame across both waits,
// whatever happens to the editor or the lambda that started the task. The write comes first since
// the send carries just the dispute id and no text. If the write throws, the exception leaves here
// and the send is never reached.
QCoro::Task<void> arbWriteThenSend(std::shared_ptr<ArbitratorRepository> repo, QString disputeId, RecommendationInput input, bool send) {
    auto write = repo->writeRecommendation(disputeId, std::move(input));
    co_await std::move(write);
    if (!send) co_return;
    auto sent = repo->sendRecommendation(disputeId);
    co_await std::move(sent);
}

}  // namespace

// An item without an address gives no tile. With three evidence items, one of them lacking an
// address, and two inspection items that have one, the result is four tiles: two evidence, then
// two credited to the buyer. If no item has an address the list is empty, and the file view shows
// its line about missing evidence.
std::vector<ArbMediaTile> arbMediaTiles(const DisputeFile& file) {
    std::vector<ArbMediaTile> out;
    for (const DisputeEvidenceItem& e : file.evidence)
        if (e.viewUrl) out.push_back({arbRoleText(e.uploadedByRole), *e.viewUrl});
    for (const DisputeInspectionItem& i : file.inspectionMedia)
        if (i.viewUrl) out.push_back({arbRoleText(DisputePartyRole::buyer), *i.viewUrl});
    return out;
}

// The widget has no parent on return; the layout that receives it becomes responsible for it. The
// complaint panel is left out when the reason is absent or empty, while the other two panels are
// always present and explain themselves with a muted line when they have nothing to list.
QWidget* buildDisputeFileView(const DisputeFile& file, std::shared_ptr<DisputeMediaCache> media) {
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("arbFileView"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    if (file.disputeReason && !file.disputeReason->isEmpty()) {
        auto* complaint = new DomainPanel(tr2(QStringLiteral("شكوى فاتح النزاع"), QStringLiteral("The opener's complaint")) + QStringLiteral(" · ") +
                                              arbRoleText(file.openedByRole),
                                          nullptr, arbText(*file.disputeReason));
        complaint->setObjectName(QStringLiteral("arbComplaint"));
        col->addWidget(complaint);
    }
    auto* messages = new DomainPanel(tr2(QStringLiteral("رسائل الطرفين"), QStringLiteral("The parties' messages")));
    if (file.messages.empty()) messages->body()->addWidget(arbText(tr2(QStringLiteral("لا رسائل."), QStringLiteral("No messages.")), false, ArbTone::muted));
    for (const DisputeMessageItem& m : drawnRows(file.messages)) {
        messages->body()->addWidget(arbText(arbRoleText(m.senderRole) + QStringLiteral(" · ") + arbDateText(m.createdAt), false, ArbTone::muted));
        messages->body()->addWidget(arbText(m.message));
    }
    // The label is asked for with the full message count, not the number of rows drawn above, and
    // a null result means that no such line is added.
    if (QLabel* more = moreRowsLabel(std::size(file.messages))) messages->body()->addWidget(more);
    col->addWidget(messages);
    auto* pictures = new DomainPanel(tr2(QStringLiteral("الأدلّة والصور"), QStringLiteral("Evidence and photos")));
    pictures->setObjectName(QStringLiteral("arbEvidence"));
    const std::vector<ArbMediaTile> tiles = arbMediaTiles(file);
    if (tiles.empty()) {
        pictures->body()->addWidget(arbText(tr2(QStringLiteral("لم يُرفع دليل."), QStringLiteral("No evidence was uploaded.")), false, ArbTone::muted));
    } else {
        auto* grid = new QWidget();
        auto* flow = new FlowLayout(grid, 8);
        // Each cell shares the one cache that was passed in, so the tiles and the viewer opened
        // from them work with the same object.
        for (const ArbMediaTile& t : tiles) flow->addWidget(arbMediaCell(t, media));
        pictures->body()->addWidget(grid);
    }
    col->addWidget(pictures);
    return w;
}

// --- The editor ---

RecommendationEditor::RecommendationEditor(di::ProviderContainer& c, QString disputeId, QWidget* parent)
    : QWidget(parent), container_(&c), disputeId_(std::move(disputeId)) {
    setObjectName(QStringLiteral("arbRecommendationEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order of the addWidget calls below fixes the page numbers that the rest of the class
    // uses as plain integers: 0 loading, 1 error, 2 read-only, 3 form. Inserting a page in between
    // means changing apply, showReadOnly and showEditor as well.
    stack_ = new QStackedWidget();
    auto* loading = new QWidget();
    auto* ll = new QVBoxLayout(loading);
    ll->addWidget(new AppSpinner(AppSpinner::Look{}), 0, Qt::AlignHCenter);
    stack_->addWidget(loading);
    stack_->addWidget(arbText(arbGenericText(), false, ArbTone::muted, QStringLiteral("arbRecError")));
    readOnlyPage_ = new QWidget();
    new QVBoxLayout(readOnlyPage_);
    readOnlyPage_->layout()->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(readOnlyPage_);
    // This page stays empty until the first editable or absent recommendation arrives; showEditor
    // then builds the form and puts it here.
    editorPage_ = new QWidget();
    new QVBoxLayout(editorPage_);
    editorPage_->layout()->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(editorPage_);
    layout->addWidget(stack_);
    // Binding comes last because apply works on the stack and its pages, which must exist by its
    // first call. The id is read from the member, since the parameter has already been moved from.
    di::bindTo<RecValue>(bindings_, c, arbitratorRecommendationProvider(disputeId_), [this](const RecValue& v) { apply(v); });
}

// An error counts only once loading has ended, so a retry after a failure does not keep showing
// the error page. The value has two levels: a null pointer means nothing has been loaded yet,
// while a pointer to an empty optional means the answer is known and there is no recommendation,
// which opens a blank form.
void RecommendationEditor::apply(const RecValue& v) {
    if (v.hasError() && !v.isLoading()) {
        stack_->setCurrentIndex(1);
        return;
    }
    const auto* r = v.valueOrNull();
    if (!r) {
        // A reload that has no value for the moment leaves page 2 or 3 in place, so the form does
        // not vanish under someone who is typing. From the error page it does go back to the
        // spinner.
        if (stack_->currentIndex() != 2 && stack_->currentIndex() != 3) stack_->setCurrentIndex(0);
        return;
    }
    if (*r && !(*r)->editable()) showReadOnly(**r);
    else showEditor(*r);
}

void RecommendationEditor::showReadOnly(const ArbitratorRecommendation& r) {
    auto* holder = static_cast<QVBoxLayout*>(readOnlyPage_->layout());
    // takeAt hands over the layout item but not the widget inside it, so both have to be disposed
    // of. The widget goes through deleteLater, which waits for the event loop, and the item, which
    // is no QObject, is deleted directly.
    while (QLayoutItem* item = holder->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    auto* panel = new DomainPanel(arbRecTitle(r.status));
    panel->setObjectName(QStringLiteral("arbRecReadOnly"));
    // Every status that is not editable and not approved gets the second text, so a new status of
    // that kind would also be described as sent.
    panel->body()->addWidget(arbText(r.status == u"APPROVED" ? tr2(QStringLiteral("اعتمدت CorvelPay توصيتك."), QStringLiteral("Corvel approved your recommendation."))
                                                             : tr2(QStringLiteral("أُرسلت توصيتك ولا تُعدَّل بعد الإرسال."),
                                                                   QStringLiteral("Your recommendation was sent and can't be changed.")),
                                     false, ArbTone::gold, QStringLiteral("arbRecNote")));
    panel->body()->addWidget(arbText(r.summary, true));
    panel->body()->addWidget(arbText(r.opinion));
    if (r.buyerPercent) panel->body()->addWidget(arbText(arbRefundLine(*r.buyerPercent), false, ArbTone::muted));
    holder->addWidget(panel);
    stack_->setCurrentIndex(2);
}

// Runs once, on the first call of showEditor. The form starts without a parent and is adopted when
// showEditor adds it to a panel. Until this has run the input pointers are null, which is why
// setShare and setBusy test for the widgets they use.
void RecommendationEditor::buildForm() {
    form_ = new QWidget();
    auto* col = new QVBoxLayout(form_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(arbText(tr2(QStringLiteral("توصيتك رأي يُعرض على CorvelPay، وهي التي تحسم النزاع وتوزّع المال. اكتب ما يقنع."),
                               QStringLiteral("Your recommendation goes to Corvel, which rules on the dispute and divides the money. Write what convinces.")),
                           false, ArbTone::muted));
    summary_ = new ArbTextInput(QStringLiteral("arbRecSummary"), tr2(QStringLiteral("الخلاصة في سطر"), QStringLiteral("The outcome in one line")), 1, 1);
    opinion_ = new ArbTextInput(QStringLiteral("arbRecOpinion"), tr2(QStringLiteral("رأيك وأسبابه"), QStringLiteral("Your opinion and its reasons")), 3, 8);
    agreed_ = new ArbTextInput(QStringLiteral("arbRecAgreed"), tr2(QStringLiteral("نقاط يتّفق عليها الطرفان"), QStringLiteral("Points both parties agree on")), 1, 3);
    disputed_ = new ArbTextInput(QStringLiteral("arbRecDisputed"), tr2(QStringLiteral("نقاط الخلاف"), QStringLiteral("Points in dispute")), 1, 3);
    shipping_ = new ArbTextInput(QStringLiteral("arbRecShipping"), tr2(QStringLiteral("الشحن والإرجاع (إن وُجد)"), QStringLiteral("Shipping and return (if any)")), 1, 2);
    for (QWidget* input : {static_cast<QWidget*>(summary_), static_cast<QWidget*>(opinion_), static_cast<QWidget*>(agreed_),
                           static_cast<QWidget*>(disputed_), static_cast<QWidget*>(shipping_)})
        col->addWidget(input);
    refund_ = arbText(QString(), false, ArbTone::main, QStringLiteral("arbRecRefund"));
    col->addWidget(refund_);
    auto* sliderRow = new QHBoxLayout();
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("arbRecShare"));
    slider_->setAccessibleName(tr2(QStringLiteral("نصيب الردّ"), QStringLiteral("Refund share")));
    slider_->setRange(0, 100);
    slider_->setSingleStep(5);
    slider_->setPageStep(5);
    slider_->setTickInterval(5);
    slider_->setTickPosition(QSlider::TicksBelow);
    // Twenty steps of five: a move lands on the nearest one.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { setShare(std::round(value / 5.0) * 5); });
    shareValue_ = arbText(QString(), true, ArbTone::gold, QStringLiteral("arbRecShareValue"));
    shareValue_->setWordWrap(false);
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(shareValue_);
    col->addLayout(sliderRow);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    saveDraft_ = arbOutlinedButton(QStringLiteral("arbRecSave"), tr2(QStringLiteral("احفظ المسودّة"), QStringLiteral("Save draft")));
    send_ = arbFilledButton(QStringLiteral("arbRecSend"), tr2(QStringLiteral("أرسل التوصية لCorvel"), QStringLiteral("Send to Corvel")));
    connect(saveDraft_, &QPushButton::clicked, this, [this] {
        auto t = save(false);
        Q_UNUSED(t);
    });
    buttons->addWidget(saveDraft_, 1);
    buttons->addWidget(send_, 1);
    col->addLayout(buttons);
    // With the widgets in place, the starting share of 50 is pushed into the slider and both
    // labels, and setBusy(false) gives the send button its action, which is not connected anywhere
    // else.
    setShare(buyerShare_);
    setBusy(false);
}

// The form is built before seeding because seed writes straight into the inputs.
void RecommendationEditor::showEditor(const std::optional<ArbitratorRecommendation>& r) {
    if (!form_) buildForm();
    seed(r);
    // A new panel for the status in its title; the form and what was typed move into it.
    auto* holder = static_cast<QVBoxLayout*>(editorPage_->layout());
    auto* panel = new DomainPanel(arbRecTitle(r ? std::optional<QString>(r->status) : std::nullopt));
    panel->setObjectName(QStringLiteral("arbRecPanel"));
    // Adding the form to the new panel takes it out of the old one. This has to happen before the
    // old panel is deleted, or the form and its text would be destroyed along with it.
    panel->body()->addWidget(form_);
    if (editorPanel_) {
        holder->removeWidget(editorPanel_);
        editorPanel_->deleteLater();
    }
    editorPanel_ = panel;
    holder->addWidget(panel);
    // Qt hides a widget when its parent changes, so the form is shown again explicitly.
    form_->show();
    stack_->setCurrentIndex(3);
}

void RecommendationEditor::seed(const std::optional<ArbitratorRecommendation>& r) {
    if (seeded_) return;
    // The flag is set even when there is no draft. A blank form therefore counts as seeded, and
    // the draft that comes back after the first save does not refill the inputs.
    seeded_ = true;
    // A draft that arrives later never overwrites what was typed.
    if (!r) return;
    summary_->setText(r->summary);
    opinion_->setText(r->opinion);
    agreed_->setText(r->agreedPoints.value_or(QString()));
    disputed_->setText(r->disputedPoints.value_or(QString()));
    shipping_->setText(r->shippingReturnRuling.value_or(QString()));
    // A stored share outside the range is pulled to its nearest end, so 120 becomes 100. Without a
    // stored share the form keeps its starting 50.
    if (r->buyerPercent) setShare(double(std::clamp<qint64>(*r->buyerPercent, 0, 100)));
}

// This is the single place where the share changes, which keeps the number, slider and labels in
// step. A user's move to 53 arrives here as 55, because 53 / 5 is 10.6 and rounds to 11, and the
// slider is then moved on to 55.
void RecommendationEditor::setShare(double share) {
    buyerShare_ = std::clamp(share, 0.0, 100.0);
    const qint64 n = std::llround(buyerShare_);
    if (slider_ && slider_->value() != int(n)) {
        // The signals are blocked so that setting the slider does not call back into the rounding
        // handler. A stored share of 33 stays 33 this way; through the handler it would turn into
        // 35 merely by being displayed.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(int(n));
    }
    if (refund_) refund_->setText(arbRefundLine(n));
    if (shareValue_) shareValue_->setText(QString::number(n) + QStringLiteral("%"));
}

// While busy, the send button has an empty action and the slider and draft button are disabled,
// but the text inputs stay editable. What is typed during a write is not part of it, since save
// has already copied the texts.
void RecommendationEditor::setBusy(bool busy) {
    busy_ = busy;
    if (!form_) return;
    slider_->setEnabled(!busy);
    saveDraft_->setEnabled(!busy);
    send_->setLoading(busy);
    if (busy) send_->setAction({});
    else
        send_->setAction([this] {
            auto t = save(true);
            Q_UNUSED(t);
        });
}

// Serves both buttons. The callers drop the returned task; a QCoro task starts at once and runs on
// without its handle, so the editor may be destroyed while this waits. That is what `self` is for:
// it is tested after each wait before members are used again.
QCoro::Task<void> RecommendationEditor::save(bool send) {
    if (busy_) co_return;
    QPointer<RecommendationEditor> self(this);
    // Trimming is for the check alone, so a summary of spaces is refused while accepted text goes
    // out exactly as typed. Drafts have to pass this check too.
    if (summary_->text().trimmed().isEmpty() || opinion_->text().trimmed().isEmpty()) {
        showAppSnack(this, arbitratorErrorText(QStringLiteral("ARBITRATOR_RECOMMENDATION_INVALID")));
        co_return;
    }
    if (send) {
        AppConfirmDialogOptions o;
        o.title = tr2(QStringLiteral("أرسل التوصية لCorvel"), QStringLiteral("Send to Corvel"));
        o.message = tr2(QStringLiteral("بعد الإرسال لا تُعدَّل التوصية. CorvelPay تراجعها ثم تحسم النزاع."),
                        QStringLiteral("Once sent, the recommendation can't be changed. Corvel reviews it, then rules on the dispute."));
        o.confirmLabel = o.title;
        o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
        o.icon = symbols::icon(u"gavel", QColor::fromRgba(domain_look::kGold));
        o.accentColor = QColor::fromRgba(domain_look::kGold);
        o.confirmColor = o.accentColor;
        auto ask = showAppConfirmDialog(this, o);
        const bool yes = co_await std::move(ask);
        if (!yes || !self) co_return;
    }
    // Busy begins after the confirmation, so a cancelled dialog leaves the form as it was with
    // nothing to undo.
    setBusy(true);
    RecommendationInput in;
    in.summary = summary_->text();
    in.opinion = opinion_->text();
    in.agreedPoints = agreed_->text();
    in.disputedPoints = disputed_->text();
    in.shippingReturnRuling = shipping_->text();
    in.buyerPercent = int(std::llround(buyerShare_));
    // From here on the work relies on locals: the repository is held by shared pointer, and the
    // refresh callback captures the container and id instead of `this`. The container itself is
    // held by plain pointer and must outlive the write.
    std::shared_ptr<ArbitratorRepository> repo = container_->read(arbitratorRepositoryProvider);
    di::ProviderContainer* c = container_;
    const QString id = disputeId_;
    const QString success = send ? tr2(QStringLiteral("أُرسلت توصيتك لCorvel."), QStringLiteral("Your recommendation was sent to Corvel."))
                                 : tr2(QStringLiteral("حُفظت المسودّة."), QStringLiteral("Draft saved."));
    auto run = runArbitratorWrite(
        this, [repo, id, in, send] { return arbWriteThenSend(repo, id, in, send); }, success,
        [c, id] {
            c->invalidate(arbitratorRecommendationProvider(id));
            // The case list shows the recommendation status too, so it has to be reloaded along
            // with the recommendation.
            c->invalidate(arbitratorCasesProvider);
        });
    co_await std::move(run);
    if (self) self->setBusy(false);
}

// --- The page ---

ArbitratorCaseScreen::ArbitratorCaseScreen(di::ProviderContainer& c, QString disputeId, QWidget* parent)
    : QWidget(parent), container_(&c), disputeId_(std::move(disputeId)) {
    setObjectName(QStringLiteral("arbitratorCaseScreen"));
    // The cache belongs to the page and not to one drawing of the file, so redrawing the content
    // after a reload uses the same cache.
    media_ = std::make_shared<DisputeMediaCache>(c.read(disputeMediaLoaderProvider));
    body_ = new ArbPageBody();
    di::ProviderContainer* cp = &c;
    const QString id = disputeId_;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WorkspaceScaffold(c, {.title = tr2(QStringLiteral("ملف القضية"), QStringLiteral("Case file")),
                                                .body = body_,
                                                .actions = {arbRefreshButton(this, [cp, id] {
                                                    cp->invalidate(arbitratorCaseProvider(id));
                                                    cp->invalidate(arbitratorRecommendationProvider(id));
                                                })},
                                                .currentKey = std::nullopt}));
    di::bindTo<CaseValue>(bindings_, c, arbitratorCaseProvider(disputeId_), [this](const CaseValue& v) {
        // A settled error wins even over a value that may still be held, while during a reload a
        // held value goes on being shown. The null pointer covers both remaining cases, and the
        // branch below tells error from loading.
        const ArbitrationCaseFile* f = (v.hasError() && !v.isLoading()) ? nullptr : v.valueOrNull();
        if (!f) {
            // The editor is hidden and not deleted, so its text is there again when the file comes
            // back.
            if (editor_) editor_->hide();
            if (v.hasError() && !v.isLoading()) body_->showError(v.error());
            else body_->showLoading();
            return;
        }
        // The builder lambda gets its own copies of the record and the cache pointer, as `f`
        // points into a value that is guaranteed only for this callback.
        const ArbitrationCaseFile file = *f;
        const std::shared_ptr<DisputeMediaCache> media = media_;
        body_->showContent([file, media](QVBoxLayout* col) {
            auto* summary = new DomainPanel(caseTitle(file.summary), nullptr, buildCaseSummary(file.summary));
            summary->setObjectName(QStringLiteral("arbCaseSummary"));
            col->addWidget(summary);
            if (!file.file) {
                col->addWidget(arbText(tr2(QStringLiteral("هذا ملخّص القضية. اقبلها لترى ملفها كاملًا."),
                                           QStringLiteral("This is the case summary. Accept it to see the whole file.")),
                                       false, ArbTone::muted, QStringLiteral("arbSummaryOnly")));
                return;
            }
            col->addWidget(buildDisputeFileView(*file.file, media));
        });
        if (!file.file) {
            if (editor_) editor_->hide();
            return;
        }
        // One editor for the page's life, so what was typed survives a reload of the file.
        if (!editor_) {
            // The editor is created only when a dispute file is present, so a case that has not
            // been accepted never binds the recommendation here. It goes into the tail, apart from
            // the column that showContent fills.
            editor_ = new RecommendationEditor(*container_, disputeId_);
            body_->tail()->addWidget(editor_);
        }
        editor_->show();
    });
}

}  // namespace arbitration
