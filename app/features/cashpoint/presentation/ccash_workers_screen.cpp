/*
 * Builds the page where a shop owner lists workers, adds or edits one in a modal sheet, switches
 * one on or off, and reads a short log of what they did. Two providers feed it: the workers
 * provider drives the card list and its empty, error and waiting states, and the actions provider
 * drives the log block below. Writes go through the ops repository in coroutines and don't patch
 * the list by hand; they invalidate the workers provider, and the reload redraws the cards.
 * Because a widget can be destroyed while a call is pending, code that runs after an await works
 * from locals or checks a guarded pointer first.
 */
#include "app/features/cashpoint/presentation/ccash_workers_screen.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"

namespace ccash {

namespace {

// This order is the order of the permissions line on a card and of the checkboxes in the sheet.
// The sheet also seeds its set from this array and sends the whole set on save, so a permission
// missing here would be dropped when a worker holding it is edited.
constexpr WorkerPerm kWorkerPerms[] = {WorkerPerm::recordOps, WorkerPerm::openShift, WorkerPerm::closeShift};
// Upper limit on log rows drawn, applied in actionsBlock; it does not limit what is fetched.
constexpr int kWorkerLogRows = 20;

}  // namespace

QString workerPermLabel(WorkerPerm p) {
    switch (p) {
    case WorkerPerm::recordOps: return tr2(QStringLiteral("يسجّل العمليات"), QStringLiteral("Record operations"));
    case WorkerPerm::openShift: return tr2(QStringLiteral("يفتح الوردية"), QStringLiteral("Open a shift"));
    case WorkerPerm::closeShift: return tr2(QStringLiteral("يغلق الوردية"), QStringLiteral("Close a shift"));
    }
    // Reached only for a value outside the three cases, which then gets a null label.
    return {};
}

// Returns nullopt rather than an empty string when nothing is granted, so the card can swap in its
// warning line. A worker with recordOps and closeShift gives "Record operations · Close a shift".
std::optional<QString> workerPermsLine(const CcashWorker& w) {
    QStringList parts;
    for (WorkerPerm p : kWorkerPerms)
        if (w.can(p)) parts << workerPermLabel(p);
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

// An action without a worker name still gets a line, which then starts with the separator.
QString workerActionLine(const CcashWorkerAction& a) { return a.workerName.value_or(QString()) + QStringLiteral(" · ") + workerActionLabel(a.actionType); }

// Rethrowing is how the concrete type is recovered from an exception_ptr. Only a CcashException
// with code FORBIDDEN gets its own text; other codes, other types and a null pointer all drop
// through to the general message, and nothing escapes.
QString CcashWorkersScreen::errorText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const CcashException& e) {
        if (e.code() == QLatin1String("FORBIDDEN"))
            return tr2(QStringLiteral("ميزة العاملين غير مفعّلة على حسابك."), QStringLiteral("The workers feature is not enabled on your account."));
    } catch (...) {
    }
    return tr2(QStringLiteral("تعذّر جلب بيانات المتجر. حاول مرة أخرى."), QStringLiteral("Could not load your store data. Try again."));
}

CcashWorkersScreen::CcashWorkersScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("ccashWorkersScreen"));
    auto* content = new QWidget;
    auto* outerCol = new QVBoxLayout(content);
    outerCol->setContentsMargins(0, 0, 0, 0);
    // scrollPage hands back the inner column through this pointer, which is used straight after
    // the call.
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    col->setContentsMargins(16, 16, 16, 96);
    col->setSpacing(8);
    // The two slots keep the list above the log whichever provider answers first. Both must exist
    // before the bindings further down, whose callbacks fill them.
    slot_ = new QVBoxLayout;
    col->addLayout(slot_);
    actionsSlot_ = new QVBoxLayout;
    col->addLayout(actionsSlot_);
    col->addStretch(1);
    outerCol->addWidget(page);
    QPushButton* add = ccash_ui::floatingButton(QStringLiteral("newWorker"), tr2(QStringLiteral("أضف عاملًا"), QStringLiteral("Add worker")), u"person_add");
    connect(add, &QPushButton::clicked, this, [this] { showWorkerSheet(); });
    ccash_ui::pageFrame(c, this, tr2(QStringLiteral("فريقي"), QStringLiteral("My team")), QStringLiteral("ccash.workers"), content,
                        QStringLiteral("ccashWorkersRefresh"), [this] { refresh(); }, add);
    di::bindTo<di::AsyncValue<std::vector<CcashWorker>>>(bindings_, c, ccashWorkersProvider, [this](const di::AsyncValue<std::vector<CcashWorker>>& v) {
        QWidget* next = nullptr;
        di::ProviderContainer* cp = container_;
        // Data without an error wins even during a reload, so existing cards stay on screen. An
        // error shows only once loading has ended; a retry in progress falls through to the "…"
        // placeholder.
        if (v.hasData() && !v.hasError()) {
            if (v.data()->empty()) {
                next = new DomainMessage(tr2(QStringLiteral("لم تضف عاملًا بعد. أضف من يعمل معك ليُسجَّل باسمه ما يفعله."),
                                             QStringLiteral("No workers yet. Add whoever works with you so their actions are recorded in their name.")),
                                         {}, QStringLiteral("groups"));
                next->setObjectName(QStringLiteral("workersEmpty"));
            } else {
                // One list for the page's life, so a reload keeps the chosen card.
                if (list_ && body_ == list_) {
                    fillList(*v.data());
                    return;
                }
                // Enter on a worker opens the worker to edit.
                list_ = ccash_ui::pageCardList(QStringLiteral("workersList"), tr2(QStringLiteral("فريقي"), QStringLiteral("My team")), QStringLiteral("worker_"),
                                               QStringLiteral("editWorker_"));
                // fillList writes to list_, so the assignment above has to come first.
                fillList(*v.data());
                next = list_;
            }
        } else if (v.hasError() && !v.isLoading()) {
            // Retry reloads the workers alone, while the page's refresh button reloads the log as
            // well.
            next = new DomainMessage(errorText(v.error()), [cp] { cp->invalidate(ccashWorkersProvider); }, QStringLiteral("cloud_off"));
            next->setObjectName(QStringLiteral("workersError"));
        } else {
            AppText* t = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
            t->setAlignment(Qt::AlignCenter);
            next = t;
        }
        workspace_ui::replaceIn(slot_, body_, next);
    });
    di::bindTo<di::AsyncValue<std::vector<CcashWorkerAction>>>(bindings_, c, ccashWorkerActionsProvider,
                                                               [this](const auto& v) { workspace_ui::replaceIn(actionsSlot_, actionsBody_, actionsBlock(v)); });
}

void CcashWorkersScreen::refresh() {
    container_->invalidate(ccashWorkersProvider);
    container_->invalidate(ccashWorkerActionsProvider);
}

// Turns one worker into card data without attaching behaviour. The keys are the contract: for id 7
// the card is "worker_7" and its buttons are "copyCode_7", "editWorker_7" and "toggleWorker_7".
// fillList registers handlers under the same button keys, and the list is created with the
// "worker_" and "editWorker_" prefixes, so a rename must be made in each place.
PaintedCard ccashWorkerCard(const CcashWorker& w) {
    PaintedCard card;
    card.key = QStringLiteral("worker_") + w.id;
    card.fill = domain_look::panelFill();
    card.border = domain_look::panelBorder();
    const bool active = w.isActive();
    card.title = {w.displayName, active ? domain_look::textMain() : domain_look::textMuted(), 15, 700, 1};
    if (!active) card.trailing = CardLine{tr2(QStringLiteral("موقوف"), QStringLiteral("Disabled")), QColor::fromRgba(ccash_ui::kDanger), 12, 700, 1};
    card.lines.push_back({w.verifyCode, QColor::fromRgba(domain_look::kGold), 22, 800, 1, true, 4});
    const std::optional<QString> perms = workerPermsLine(w);
    card.lines.push_back(perms ? CardLine{*perms, domain_look::textSecondary(), 12, 400, 2}
                               : CardLine{tr2(QStringLiteral("بلا صلاحيات — لن يستطيع فعل شيء"), QStringLiteral("No permissions — they cannot do anything")),
                                          QColor::fromRgba(ccash_ui::kWarning), 12, 600, 2});
    CardButton copy{QStringLiteral("copyCode_") + w.id, QString(), QStringLiteral("content_copy"), CardButton::Look::flat, domain_look::textMain()};
    copy.tip = tr2(QStringLiteral("انسخ كود العامل"), QStringLiteral("Copy the worker code"));
    card.buttons.push_back(copy);
    card.buttons.push_back({QStringLiteral("editWorker_") + w.id, tr2(QStringLiteral("عدّل"), QStringLiteral("Edit")), QStringLiteral("edit"), CardButton::Look::flat,
                            domain_look::textMain()});
    // Label, icon and colour describe the change the press will make, not the present state: an
    // active worker is offered Disable.
    card.buttons.push_back({QStringLiteral("toggleWorker_") + w.id, active ? tr2(QStringLiteral("أوقفه"), QStringLiteral("Disable")) : tr2(QStringLiteral("أعِده"), QStringLiteral("Enable")),
                            active ? QStringLiteral("block") : QStringLiteral("check"), CardButton::Look::flat, QColor::fromRgba(active ? ccash_ui::kDanger : ccash_ui::kSuccess)});
    return card;
}

// Builds cards and handlers in one pass and hands them over together, so buttons and actions match
// the same load. Handlers hold copies of the worker, since the vector is only borrowed for this
// call, and a guarded pointer to the screen.
void CcashWorkersScreen::fillList(const std::vector<CcashWorker>& workers) {
    QPointer<CcashWorkersScreen> self = this;
    di::ProviderContainer* c = container_;
    std::vector<PaintedCard> cards;
    PaintedCardList::Handlers run;
    for (const CcashWorker& w : workers) {
        cards.push_back(ccashWorkerCard(w));
        // The code is a credential: copied only when asked, marked so clipboard histories keep no copy.
        const QString secret = w.verifyCode;
        run.insert(QStringLiteral("copyCode_") + w.id, [self, c, secret] {
            // The copy needs just the container and the captured code, so the screen is checked
            // only for the confirmation.
            c->read(platform::clipboardServiceProvider)->setSensitiveText(secret);
            if (self) showAppSnack(self->window(), tr2(QStringLiteral("نُسخ كود العامل"), QStringLiteral("Worker code copied")));
        });
        run.insert(QStringLiteral("editWorker_") + w.id, [self, w] {
            if (self) self->showWorkerSheet(w);
        });
        run.insert(QStringLiteral("toggleWorker_") + w.id, [self, w] {
            if (!self) return;
            // Dropping the task does not cancel it: a QCoro coroutine starts at once and runs on
            // without its handle. toggle catches a failed update itself, so there is no result to
            // wait for here.
            auto t = self->toggle(w);
            Q_UNUSED(t);
        });
    }
    list_->setCards(std::move(cards), std::move(run));
}

// The worker is taken by value because the coroutine frame must own it across the await. The
// window is fetched beforehand for the same reason: the screen may be gone on return, and nothing
// after the await touches this.
QCoro::Task<> CcashWorkersScreen::toggle(CcashWorker worker) {
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    WorkerUpdate u;
    // Status is the one field set in this update. "active" becomes "disabled", and any other
    // status becomes "active".
    u.status = worker.status == QLatin1String("active") ? QStringLiteral("disabled") : QStringLiteral("active");
    // Holding the shared pointer in the frame keeps the repository alive until the call finishes.
    std::shared_ptr<CcashOpsRepository> repo = c.get()->read(ccashOpsRepositoryProvider);
    try {
        auto t = repo->updateWorker(worker.id, u);
        co_await std::move(t);
    } catch (...) {
        if (window) showAppSnack(window, ccash_ui::saveFailedText());
        co_return;
    }
    // Reached only on success; after a failure the card keeps its old state and a snack reports
    // it.
    c.invalidate(ccashWorkersProvider);
}

QWidget* CcashWorkersScreen::actionsBlock(const di::AsyncValue<std::vector<CcashWorkerAction>>& v) {
    // The log is an extra, so while loading, on error or when empty it collapses to a blank widget
    // instead of a message. A real widget is still returned because the caller puts the result in
    // the slot.
    if (v.hasError() || !v.hasData() || v.data()->empty()) return new QWidget;
    auto* panel = new DomainPanel(tr2(QStringLiteral("آخر ما فعله فريقي"), QStringLiteral("What my team did")));
    panel->setObjectName(QStringLiteral("workerActions"));
    int shown = 0;
    for (const CcashWorkerAction& a : *v.data()) {
        // The test uses the count before the increment: items 1 to 20 see 0 to 19 and are drawn,
        // and item 21 sees 20 and stops the loop. Rows keep the order the provider gave.
        if (shown++ == kWorkerLogRows) break;
        auto* row = new QHBoxLayout;
        AppText* line = ccash_ui::text(workerActionLine(a), 12, 500, 1);
        line->setMinimumWidth(40);
        row->addWidget(line, 1);
        auto* date = new QLabel(datePart(a.at));
        // Keeps the date reading left to right when the page itself runs right to left.
        date->setLayoutDirection(Qt::LeftToRight);
        date->setStyleSheet(QStringLiteral("color:%1;font-size:11px;background:transparent;").arg(domain_look::textMuted().name()));
        row->addWidget(date);
        panel->body()->addLayout(row);
    }
    return panel;
}

// Without a worker the sheet adds one; with a worker it edits that one. The sheet receives its
// overlay so that it can refit or close it later.
ModalOverlay* CcashWorkersScreen::showWorkerSheet(std::optional<CcashWorker> worker) {
    di::ProviderContainer* c = container_;
    return ccash_ui::openSheet(this, [c, worker](ModalOverlay* sheet) -> QWidget* { return new CcashWorkerSheet(*c, worker, sheet); });
}

// Whether worker_ is set decides the title, the prefilled fields and, in submit, which repository
// call is made. The sheet edits its own copy, so closing it without saving changes nothing.
CcashWorkerSheet::CcashWorkerSheet(di::ProviderContainer& c, std::optional<CcashWorker> worker, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), worker_(std::move(worker)), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashWorkerSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(worker_ ? tr2(QStringLiteral("عدّل"), QStringLiteral("Edit")) : tr2(QStringLiteral("أضف عاملًا"), QStringLiteral("Add worker")), 18,
                                  800));
    name_ = ccash_ui::field(col, tr2(QStringLiteral("الاسم"), QStringLiteral("Name")), QStringLiteral("workerName"));
    phone_ = ccash_ui::field(col, tr2(QStringLiteral("رقم الهاتف (اختياري)"), QStringLiteral("Phone (optional)")), QStringLiteral("workerPhone"));
    // A hint for on-screen keyboards; it does not validate what is typed.
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    if (worker_) {
        name_->setText(worker_->displayName);
        phone_->setText(worker_->phone.value_or(QString()));
        for (WorkerPerm p : kWorkerPerms)
            if (worker_->can(p)) perms_.insert(p);
    }
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("ما الذي يستطيعه"), QStringLiteral("What they can do")), 14, 700));
    for (WorkerPerm p : kWorkerPerms) {
        auto* box = new QCheckBox(workerPermLabel(p));
        box->setObjectName(QStringLiteral("perm_") + wireOf(p));
        // Set before the signal is connected, so showing the stored choice does not run the
        // handler. From then on perms_ follows each tick and is what submit sends.
        box->setChecked(perms_.count(p) > 0);
        connect(box, &QCheckBox::toggled, this, [this, p](bool on) {
            if (on) perms_.insert(p);
            else perms_.erase(p);
        });
        col->addWidget(box);
    }
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("العامل لا يصل إلى الإعدادات ولا المحافظ ولا الروابط ولا الرسوم مهما أعطيته — هذا حدٌّ يفرضه الخادم لا خيارٌ هنا. وكلّ ما يفعله يُسجَّل باسمه في سجلٍّ لا يُحذف."),
                                      QStringLiteral("A worker can never reach settings, wallets, links or fees no matter what you grant — the server enforces that wall. "
                                                     "Everything they do is recorded in their name in a log that cannot be deleted.")),
                                  12, 400, 5, domain_look::textMuted()));
    error_ = ccash_ui::errorLine();
    col->addWidget(error_);
    save_ = new GoldCtaButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")));
    save_->setObjectName(QStringLiteral("submitWorker"));
    col->addWidget(save_);
    // Comes last because it needs save_ to exist.
    refresh();
}

// Ties the button to the current busy_ value, so it has to be called again after each change of
// that flag.
void CcashWorkerSheet::refresh() { ccash_ui::setBusyStep(save_, busy_, this, &CcashWorkerSheet::submit); }

// Validates, marks the sheet busy, sends the update or the addition, then either closes the sheet
// or reopens it for another try. Everything before the first await may use members directly;
// afterwards they are reached through self.
QCoro::Task<> CcashWorkerSheet::submit() {
    // Stops a second press during a pending call from adding the same worker twice.
    if (busy_) co_return;
    const QString name = name_->text().trimmed();
    // Length is measured after trimming, so " A " counts as 1 and is refused, while "Al" passes.
    if (name.size() < 2) {
        ccash_ui::setError(error_, tr2(QStringLiteral("اكتب اسمًا من حرفين على الأقلّ."), QStringLiteral("Enter a name of at least two characters.")));
        // The error line has changed, so the overlay is asked to fit its content again.
        if (overlay_) overlay_->refit();
        co_return;
    }
    QPointer<CcashWorkerSheet> self = this;
    const di::LiveContainer c(container_);
    busy_ = true;
    ccash_ui::setError(error_, std::nullopt);
    refresh();
    // Phone and permissions are copied out before the await, while the widgets are sure to exist.
    const std::optional<QString> phone = ccash_ui::trimmedOrNone(phone_);
    const std::vector<WorkerPerm> perms(perms_.begin(), perms_.end());
    std::shared_ptr<CcashOpsRepository> repo = c.get()->read(ccashOpsRepositoryProvider);
    bool saved = false;
    try {
        if (worker_) {
            WorkerUpdate u;
            u.displayName = name;
            u.phone = phone;
            u.permissions = perms;
            auto t = repo->updateWorker(worker_->id, u);
            co_await std::move(t);
        } else {
            auto t = repo->addWorker(name, perms, phone);
            co_await std::move(t);
        }
        saved = true;
    } catch (const CcashException& e) {
        // A 2xx whose worker cannot be read still added the worker: no retry may add a second.
        saved = e.code() == QLatin1String("malformed");
    } catch (const CcashTypeError&) {
        saved = true;
    } catch (...) {
    }
    if (saved) {
        // Runs even if the sheet was closed during the call, so the list behind it still reloads.
        // busy_ stays true on this path, which blocks another submit while the sheet closes.
        c.invalidate(ccashWorkersProvider);
        if (self && self->overlay_) self->overlay_->close(QVariant(true));
        co_return;
    }
    if (!self) co_return;
    // The flag is cleared before refresh, which reads it to make the button usable again.
    self->busy_ = false;
    self->refresh();
    ccash_ui::setError(self->error_, ccash_ui::saveFailedText());
    if (self->overlay_) self->overlay_->refit();
}

}  // namespace ccash
