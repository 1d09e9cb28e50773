/*
 * Runs the contract wizard as a view over a ContractWizardState: the constructor builds a fixed
 * frame with five stacked pages, and wizardChanged() redraws them from the state. Input goes from
 * a field or button into state_, and text comes back through syncTexts(), with syncing_ stopping
 * the echo. Text fields outlive rebuilds and are taken out of their layout before it is cleared;
 * other page content is made anew. The template list arrives separately through bindings_ and is
 * kept in templates_. Date, invitation and signing sheets are awaited by coroutines.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/contracts/presentation/screens/create_contract_screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/date_pick_sheet.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/samples/sample_world.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/platform/platform_providers.h"
#include "app/features/contracts/presentation/screens/create_contract_parts.h"

namespace {

// Emits `done` when the template list is no longer loading.
class ContractTemplatesWaiter : public QObject {
    Q_OBJECT
public:
    // Turns a change in the provider into a Qt signal, which is a form qCoro() can await. sub_
    // keeps the subscription for as long as the waiter lives.
    explicit ContractTemplatesWaiter(di::ProviderContainer& c) {
        sub_ = c.listen<di::AsyncValue<std::vector<ContractTemplate>>>(
            contractTemplatesProvider, [this](const auto*, const auto& next) {
                // Updates that are still loading are passed over. A failed load ends the wait just
                // as data does, and contractAwaitTemplates() then sorts out which of the two it
                // got.
                if (!next.isLoading()) Q_EMIT done();
            });
    }
Q_SIGNALS:
    void done();

private:
    di::Subscription sub_;
};

// Gives the state the template list as a task: waits if a load is running, then returns the data
// or throws. The container comes as a pointer and must outlive the task. An error wins over older
// data here, whereas rebuildTypePage() goes on showing a list it already has.
QCoro::Task<std::vector<ContractTemplate>> contractAwaitTemplates(di::ProviderContainer* c) {
    // Waits just when a load is running. With a settled value there may be no further change to
    // report, and the task would then hang.
    if (c->read(contractTemplatesProvider).isLoading()) {
        auto waiter = std::make_unique<ContractTemplatesWaiter>(*c);
        co_await qCoro(waiter.get(), &ContractTemplatesWaiter::done);
    }
    // Read again after the wait, because the value seen before it was the loading one. v refers to
    // what the provider holds, which a later load can replace, so the caller gets a copy of the
    // list.
    const di::AsyncValue<std::vector<ContractTemplate>>& v = c->read(contractTemplatesProvider);
    if (v.hasError()) std::rethrow_exception(v.error());
    if (!v.hasData()) throw ContractException(QStringLiteral("contract_failed"));
    co_return std::vector<ContractTemplate>(*v.data());
}

// Hands back two things: the scroll area for the page stack and, through box, the layout that the
// page is filled through. The inner widget follows the width of the area and scrolls once its
// content is taller.
QWidget* contractWizardScrollPage(QVBoxLayout** box) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    *box = new QVBoxLayout(inner);
    (*box)->setContentsMargins(16, 8, 16, 16);
    (*box)->setSpacing(12);
    // Comes after the layout is in place, as QScrollArea requires, and passes ownership of inner
    // to the area.
    area->setWidget(inner);
    return area;
}

// A count other than 0 or 1 reads as two witnesses. That fits the terms page, whose chips pass 0,
// 1 and 2.
QString contractWitnessLabel(int count) {
    if (count == 0) return tr2(QStringLiteral("بدون شهود"), QStringLiteral("No witnesses"));
    if (count == 1) return tr2(QStringLiteral("شاهد واحد"), QStringLiteral("One witness"));
    return tr2(QStringLiteral("شاهدان"), QStringLiteral("Two witnesses"));
}

// Trims first, so “  ab” gives “a”. An empty or blank name gives the question mark, and letter
// case is left as it is.
QString contractInitialOf(const QString& name) {
    const QString t = name.trimmed();
    return t.isEmpty() ? ContractCopy::questionMark() : t.left(1);
}

}  // namespace

// The order of the steps matters. state_ comes before the widgets whose callbacks use it. The
// frame and the fields from buildRolePage() must exist before wizardChanged(), which writes to
// them without null checks. The binding and open() come last, when a redraw finds everything it
// touches.
CreateContractScreen::CreateContractScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("CreateContractScreen"));
    ContractWizardDeps deps;
    deps.repository = container.read(contractRepositoryProvider);
    deps.center = container.read(contractCenterControllerProvider.notifier);
    deps.drafts = container.read(contractDraftStoreProvider);
    // The templates callback captures this pointer, so the container has to live at least as long
    // as the state that holds the callback.
    di::ProviderContainer* c = &container;
    deps.templates = [c] { return contractAwaitTemplates(c); };
    // Without a signed-in user deps.user keeps its default value; the pages have fallbacks for an
    // empty name and phone.
    if (const std::optional<AuthUser> user = container.read(currentUserProvider)) {
        QString name = user->displayName;
        // "dev": the session's stand-in name gives way to the person's one name, as on every other page
        if (const std::shared_ptr<SampleWorld> world = container.read(sampleWorldProvider); world && isGenericDisplayName(name))
            name = world->displayName();
        deps.user = ContractWizardUser{user->userId, name, user->phoneNumber};
    }
    state_ = std::make_unique<ContractWizardState>(std::move(deps), this);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 8, 0, 8);
    col->setSpacing(8);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 0, 16, 0);
    // Calls the same state_->back() as backButton_ in the bottom bar. This one stays visible on
    // the first step, where the other is hidden.
    appBarBack_ = contract_ui::textButton(QString(),
                                          [this] { state_->back(); }, this);
    appBarBack_->setObjectName(QStringLiteral("contractWizardBack"));
    appBarBack_->setIcon(symbols::icon(symbols::backName(layoutDirection()), QColor(0xD4, 0xB0, 0x74)));
    appBarBack_->setIconSize(QSize(22, 22));
    bar->addWidget(appBarBack_);
    appBarTitle_ = contract_ui::text(tr2(QStringLiteral("عقد جديد"), QStringLiteral("New contract")), 18, 800, this);
    bar->addWidget(appBarTitle_, 1);
    counter_ = contract_ui::mutedText(QString(), 13, this, 1);
    counter_->setObjectName(QStringLiteral("contractWizardCounter"));
    bar->addWidget(counter_);
    col->addLayout(bar);

    stepsBar_ = new QWidget(this);
    stepsRow_ = new QHBoxLayout(stepsBar_);
    stepsRow_->setContentsMargins(16, 0, 16, 0);
    col->addWidget(stepsBar_);

    // rebuildFrame() uses the step number as the page index, so the order of the addWidget() calls
    // is fixed: type 0, role 1, terms 2, review 3. The done page sits at 4 and is selected by
    // pointer. A page inserted among the first four would shift the steps after it.
    pages_ = new QStackedWidget(this);
    QVBoxLayout* box = nullptr;
    QWidget* typePage = contractWizardScrollPage(&typeBox_);
    pages_->addWidget(typePage);
    QWidget* rolePage = contractWizardScrollPage(&box);
    buildRolePage(rolePage);
    roleBox_ = box;
    pages_->addWidget(rolePage);
    QWidget* termsPage = contractWizardScrollPage(&termsBox_);
    pages_->addWidget(termsPage);
    QWidget* reviewPage = contractWizardScrollPage(&reviewBox_);
    pages_->addWidget(reviewPage);
    donePage_ = contractWizardScrollPage(&doneBox_);
    donePage_->setObjectName(QStringLiteral("contractDonePage"));
    pages_->addWidget(donePage_);
    col->addWidget(pages_, 1);

    bottomBar_ = new QWidget(this);
    bottomBar_->setProperty(kKeepsClearOfMessages, true);
    auto* bottom = new QHBoxLayout(bottomBar_);
    bottom->setContentsMargins(16, 0, 16, 0);
    backButton_ = contract_ui::outlinedButton(tr2(QStringLiteral("السابق"), QStringLiteral("Back")), [this] { state_->back(); }, bottomBar_);
    backButton_->setObjectName(QStringLiteral("contractWizardPrevious"));
    bottom->addWidget(backButton_);
    // Starts without a label or an action; rebuildFrame() sets both for the current step.
    primary_ = new GoldCtaButton(QString(), {}, false, bottomBar_);
    primary_->setObjectName(QStringLiteral("contractWizardPrimary"));
    bottom->addWidget(primary_, 1);
    col->addWidget(bottomBar_);

    buildTypePage(typePage);
    buildTermsPage(termsPage);
    buildReviewPage(reviewPage);

    // Keeps the latest value in templates_, so wizardChanged() can redraw the type page without
    // asking the provider. A change in the list redraws that page alone.
    bindings_.bind<di::AsyncValue<std::vector<ContractTemplate>>>(container_, contractTemplatesProvider, [this](const di::AsyncValue<std::vector<ContractTemplate>>& t) {
        templates_ = t;
        rebuildTypePage(t);
    });
    state_->open();
    // Called here explicitly, so the first drawing does not depend on open() reporting a change.
    wizardChanged();
}

CreateContractScreen::~CreateContractScreen() {
    // Goes first, so that a late template update cannot rebuild pages that are being torn down.
    bindings_.clear();
    // Saves the answers at once unless the contract exists.
    state_->close();
    // The fields a rebuild keeps are out of every layout (without a parent) while their step
    // does not show them; Qt frees only those it holds.
    std::vector<QWidget*> kept{search_, title_, amount_, location_};
    // Freeing a row also frees its label and editor, which are its children. search_ can still be
    // null at this point, because it is made with the first list that is drawn; hence the null
    // test below.
    for (QWidget* row : fieldRows_) kept.push_back(row);
    for (QWidget* w : kept)
        if (w && !w->parent()) delete w;
}

// Null when the container has no router. leave() and openDetail() test for that and then do
// nothing.
AppRouter* CreateContractScreen::router() const {
    if (!container_.exists(goRouterProvider)) return nullptr;
    return container_.read(goRouterProvider).get();
}

// Null for a key whose editor has not been created yet.
QWidget* CreateContractScreen::fieldEditor(const QString& key) const { return fieldEditors_.value(key); }

// rebuildTypePage() and rebuildReviewPage() create what their pages show, so there is nothing to
// prepare in advance. The same goes for the terms page.
void CreateContractScreen::buildTypePage(QWidget*) {}
void CreateContractScreen::buildReviewPage(QWidget*) {}

// Creates three long-lived fields without a parent. rebuildRolePage() places title_ and amount_,
// while location_ is made here but placed by rebuildTermsPage(). As long as a field has no parent,
// the destructor is what frees it.
void CreateContractScreen::buildRolePage(QWidget*) {
    title_ = new QLineEdit;
    title_->setObjectName(QStringLiteral("contractTitle"));
    title_->setMaxLength(200);
    title_->setPlaceholderText(tr2(QStringLiteral("مثال: توريد 20 جهاز كمبيوتر لشركة…"), QStringLiteral("Example: supply 20 computers to a company…")));
    connect(title_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // syncing_ is set while syncTexts() writes the state's own value into the field. Without
        // this test that write would come back as if the user had typed it.
        if (!syncing_) state_->setTitle(t);
    });
    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("contractAmount"));
    amount_->setPlaceholderText(QStringLiteral("0.00"));
    amount_->setAlignment(Qt::AlignCenter);
    amount_->setLayoutDirection(Qt::LeftToRight);
    // A hint for on-screen keyboards and not a filter: letters from a physical keyboard still
    // reach setAmount().
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(amount_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!syncing_) state_->setAmount(t);
    });
    location_ = new QLineEdit;
    location_->setObjectName(QStringLiteral("contractStandaloneLocation"));
    connect(location_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!syncing_) state_->setStandaloneLocation(t);
    });
}

void CreateContractScreen::buildTermsPage(QWidget*) {}

// Creates the row for a key once and returns the same one afterwards, so the typed text survives
// rebuilds and a change of contract type. A new row has no parent and an empty label;
// rebuildTermsPage() supplies both. Row, editor and label are filed in three maps under one key,
// and other methods rely on the three having the same keys.
QWidget* CreateContractScreen::ensureFieldEditor(const QString& key) {
    if (QWidget* existing = fieldRows_.value(key)) return existing;
    auto* row = new QWidget;
    auto* v = new QVBoxLayout(row);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    QLabel* label = contract_ui::text(QString(), 13, 600, row, 2);
    v->addWidget(label);
    QWidget* editor = nullptr;
    if (contractFieldIsMultiline(key)) {
        auto* e = new QPlainTextEdit(row);
        // Room for four lines: with a line spacing of 18 this is 4 * 18 + 16 = 88.
        e->setFixedHeight(4 * e->fontMetrics().lineSpacing() + 16);
        // Set before connect(), so filling a new editor is not reported back to the state as an
        // edit.
        e->setPlainText(state_->fieldText(key));
        // QPlainTextEdit::textChanged carries no text, unlike the signal of QLineEdit, so the
        // lambda captures the editor and reads it.
        connect(e, &QPlainTextEdit::textChanged, this, [this, e, key] {
            if (!syncing_) state_->setFieldText(key, e->toPlainText());
        });
        editor = e;
    } else {
        auto* e = new QLineEdit(row);
        e->setText(state_->fieldText(key));
        connect(e, &QLineEdit::textChanged, this, [this, key](const QString& t) {
            if (!syncing_) state_->setFieldText(key, t);
        });
        editor = e;
    }
    editor->setObjectName(QStringLiteral("contractField_") + key);
    v->addWidget(editor);
    fieldRows_.insert(key, row);
    fieldEditors_.insert(key, editor);
    fieldLabels_.insert(key, label);
    return row;
}

// Copies the state's texts into the fields. Each is compared first, because setting a text moves
// the cursor; when the state already holds exactly what was typed, the field is left alone and the
// user can go on typing in the middle of a word. syncing_ must be cleared at the end, or later
// edits would no longer reach the state.
void CreateContractScreen::syncTexts() {
    syncing_ = true;
    if (title_->text() != state_->title()) title_->setText(state_->title());
    if (amount_->text() != state_->amount()) amount_->setText(state_->amount());
    if (location_->text() != state_->standaloneLocation()) location_->setText(state_->standaloneLocation());
    // Runs before the loop, so that the editors of a newly chosen type exist and are filled in the
    // same pass. Editors of types chosen earlier stay in the map and are updated as well.
    for (const QString& key : state_->templateFieldKeys()) ensureFieldEditor(key);
    for (auto it = fieldEditors_.begin(); it != fieldEditors_.end(); ++it) {
        const QString want = state_->fieldText(it.key());
        // The cast gives null for the other kind of editor, so of these two lines at most one acts
        // on an entry.
        if (auto* line = qobject_cast<QLineEdit*>(it.value()); line && line->text() != want) line->setText(want);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(it.value()); plain && plain->toPlainText() != want) plain->setPlainText(want);
    }
    syncing_ = false;
}

// Redraws from the state. syncTexts() goes first, so the fields exist and hold the right text
// before they are placed. Without an outcome the four steps are rebuilt together, not just the
// visible one, so a change on one step, such as a new type, shows on the others. With an outcome
// the steps are left alone, as the done page has taken their place.
void CreateContractScreen::wizardChanged() {
    syncTexts();
    rebuildFrame();
    if (state_->outcome()) {
        rebuildDonePage();
        return;
    }
    // Empty until the provider has delivered a value; the binding draws the type page when that
    // happens.
    if (templates_) rebuildTypePage(*templates_);
    rebuildRolePage();
    rebuildTermsPage();
    rebuildReviewPage();
}

// Updates what surrounds the pages and selects the page to show. The step runs from 0 to 3; once
// there is an outcome it no longer matters, and the bars that depend on it are hidden.
void CreateContractScreen::rebuildFrame() {
    const bool done = state_->outcome().has_value();
    const int step = state_->step();
    appBarTitle_->setText(done ? tr2(QStringLiteral("تم إبرام العقد"), QStringLiteral("Contract concluded"))
                               : tr2(QStringLiteral("عقد جديد"), QStringLiteral("New contract")));
    appBarBack_->setVisible(!done);
    counter_->setVisible(!done);
    // The left-to-right mark in front keeps “2 / 4” in that order on an Arabic page. The step
    // counts from 0, so step 1 is shown as 2.
    counter_->setText(QChar(0x200E) + QString::number(step + 1) + QStringLiteral(" / 4"));
    stepsBar_->setVisible(!done);
    bottomBar_->setVisible(!done);
    if (done) {
        pages_->setCurrentWidget(donePage_);
        return;
    }
    pages_->setCurrentIndex(step);
    contract_ui::clearLayout(stepsRow_);
    const QString labels[] = {tr2(QStringLiteral("النوع"), QStringLiteral("Type")),
                              tr2(QStringLiteral("دورك والقيمة"), QStringLiteral("Your role & value")),
                              tr2(QStringLiteral("الشروط"), QStringLiteral("Terms")), tr2(QStringLiteral("المراجعة"), QStringLiteral("Review"))};
    // At step 2 the first two labels are gold with a check in place of their number, the third is
    // gold and bold, and the fourth is grey and still shows its 4.
    for (int i = 0; i < 4; ++i) {
        const bool isDone = i < step;
        const bool active = i == step;
        const QColor colour = isDone || active ? QColor::fromRgba(BrandColors::gold) : QColor::fromRgba(0xFF8C95A7);
        auto* dot = contract_ui::colouredText(QString::number(i + 1) + QStringLiteral("  ") + labels[i], 12, colour, active ? 700 : 500, stepsBar_, 1);
        if (isDone) symbols::setWithIcon(dot, u"check", labels[i]);
        dot->setObjectName(QStringLiteral("contractStepDot_") + QString::number(i));
        stepsRow_->addWidget(dot, 1);
    }
    backButton_->setVisible(step >= 1);
    backButton_->setEnabled(!state_->submitting());
    QString label;
    if (step == 0) label = tr2(QStringLiteral("التالي — دورك والقيمة"), QStringLiteral("Next — your role & value"));
    else if (step < 3) label = tr2(QStringLiteral("التالي"), QStringLiteral("Next"));
    else label = tr2(QStringLiteral("أنشئ العقد ثمّ ادعُ الطرف الآخر"), QStringLiteral("Create, then invite the other party"));
    primary_->setText(label);
    primary_->setLoading(step == 3 && state_->submitting());
    // The first three steps advance and the last one submits. While a submission runs the button
    // holds an empty action, so pressing it again cannot call submit() a second time.
    if (step < 3) primary_->setAction([this] { state_->next(); });
    else primary_->setAction(state_->submitting() ? std::function<void()>() : std::function<void()>([this] { state_->submit(); }));
}

// Draws a spinner, an error with a retry button, or the list. It has two callers, wizardChanged()
// and the template binding; the early return serves the binding, which can still fire after the
// contract exists.
void CreateContractScreen::rebuildTypePage(const di::AsyncValue<std::vector<ContractTemplate>>& templates) {
    if (state_->outcome()) return;
    // A type picked by the keyboard keeps it: the rebuilt card of the same type takes it back,
    // so a reader hears it checked.
    QString keptCard;
    // Has to be read before clearLayout(), while the focused card is still in place.
    // isAncestorOf() rules out a card with the same name prefix outside this screen.
    if (QWidget* f = QApplication::focusWidget(); f && f->objectName().startsWith(QLatin1String("contractTemplate_")) && isAncestorOf(f))
        keptCard = f->objectName();
    // The search field survives rebuilds so typing keeps its focus.
    if (search_) {
        // On the spinner and error paths search_ stays out, without a parent, until a list is
        // drawn again. The destructor covers a screen closed in between.
        typeBox_->removeWidget(search_);
        search_->setParent(nullptr);
    }
    contract_ui::clearLayout(typeBox_);
    // The spinner and the error both require that there is no data. During a reload, or after a
    // failed one, a list that is already at hand stays on screen.
    if (templates.isLoading() && !templates.hasData()) {
        auto* spinner = new QProgressBar;
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        typeBox_->addStretch();
        typeBox_->addWidget(spinner, 0, Qt::AlignCenter);
        typeBox_->addStretch();
        return;
    }
    if (templates.hasError() && !templates.hasData()) {
        // The fallback for failures that are not a ContractException, which brings its own code.
        // An exception_ptr has to be rethrown before its type can be examined.
        QString code = QStringLiteral("contract_network_error");
        try {
            std::rethrow_exception(templates.error());
        } catch (const ContractException& e) {
            code = e.code();
        } catch (...) {
        }
        typeBox_->addStretch();
        auto* message = contract_ui::text(contractErrorMessageOf(AppLocalizations::of(this), code), 14, 500, nullptr, 4);
        message->setObjectName(QStringLiteral("contractTemplatesError"));
        message->setAlignment(Qt::AlignCenter);
        typeBox_->addWidget(message);
        // The press invalidates the provider and touches no widget; what follows reaches the page
        // through the binding.
        auto* retry = contract_ui::outlinedButton(tr2(QStringLiteral("أعد المحاولة"), QStringLiteral("Try again")),
                                                  [this] { container_.invalidate(contractTemplatesProvider); });
        typeBox_->addWidget(retry, 0, Qt::AlignCenter);
        typeBox_->addStretch();
        return;
    }
    // Past the two returns the value is neither loading nor failed without data, so data() is
    // dereferenced without a test.
    const std::vector<ContractTemplate>& all = *templates.data();
    // The draft card needs the list, because offeredDraftName() is given the loaded types. It
    // therefore cannot appear over the spinner or the error.
    if (state_->offeredDraft()) {
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        QLabel* draftTitle = contract_ui::text(QString(), 15, 700);
        symbols::setWithIcon(draftTitle, u"edit_note", tr2(QStringLiteral("عندك عقد لم تكمله"), QStringLiteral("You have an unfinished contract")));
        v->addWidget(draftTitle);
        const QString name = state_->offeredDraftName(all);
        v->addWidget(contract_ui::mutedText(tr2(QStringLiteral("«") + name + QStringLiteral("» محفوظ على هاتفك كما تركته."),
                                                QStringLiteral("“") + name + QStringLiteral("” is saved on your phone as you left it.")),
                                            13));
        auto* buttons = new QHBoxLayout;
        auto* discard = contract_ui::outlinedButton(tr2(QStringLiteral("احذفه"), QStringLiteral("Delete it")), [this] { state_->discardDraft(); });
        discard->setObjectName(QStringLiteral("contractSavedDraftDiscard"));
        auto* resume = new GoldCtaButton(tr2(QStringLiteral("أكمله"), QStringLiteral("Continue it")), [this] { state_->resumeDraft(); });
        resume->setObjectName(QStringLiteral("contractSavedDraftResume"));
        buttons->addWidget(discard);
        buttons->addWidget(resume, 1);
        v->addLayout(buttons);
        QWidget* card = contractWizardCard(content, true);
        card->setObjectName(QStringLiteral("contractSavedDraftCard"));
        typeBox_->addWidget(card);
    }
    typeBox_->addWidget(contract_ui::text(tr2(QStringLiteral("اختر نوع العقد"), QStringLiteral("Choose the contract type")), 18, 800));
    typeBox_->addWidget(contract_ui::mutedText(tr2(QStringLiteral("اختر الأقرب لاتفاقك، ونكتب لك نص العقد كاملًا"),
                                                   QStringLiteral("Pick the closest to your agreement, and we write the full contract text for you")),
                                               13));
    // Made with the first list and reused after that, so connect() runs once and a keystroke is
    // reported once. The text goes from the field to the state; syncTexts() does not write this
    // field.
    if (!search_) {
        search_ = new QLineEdit;
        search_->setObjectName(QStringLiteral("contractTemplateSearch"));
        search_->setPlaceholderText(tr2(QStringLiteral("ابحث عن نوع العقد…"), QStringLiteral("Search contract types…")));
        // Named by what it searches: the line above it is the page's subtitle, not its caption.
        search_->setAccessibleName(tr2(QStringLiteral("ابحث عن نوع العقد"), QStringLiteral("Search contract types")));
        search_->addAction(symbols::icon(u"search", QColor::fromRgba(0xFF9AA3B2)), QLineEdit::LeadingPosition);
        connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->setSearchText(t); });
    }
    typeBox_->addWidget(search_);
    const std::vector<ContractTemplate> shown = state_->filterTemplates(all);
    // Empty while no type is chosen, which leaves the cards unmarked.
    const QString chosen = state_->chosenTemplate() ? state_->chosenTemplate()->code : QString();
    for (const ContractTemplate& t : shown) {
        auto* content = new QWidget;
        auto* h = new QHBoxLayout(content);
        h->setContentsMargins(0, 0, 0, 0);
        QLabel* kind = contract_ui::text(QString(), 24, 400, content, 1);
        symbols::setGlyph(kind, contractTemplateIcon(t.code), 26);
        h->addWidget(kind);
        auto* texts = new QVBoxLayout;
        texts->addWidget(contract_ui::text(t.nameAr, 15, 700, content, 1));
        texts->addWidget(contract_ui::mutedText(t.descriptionAr, 12, content, 2));
        h->addLayout(texts, 1);
        const bool isChosen = t.code == chosen;
        QLabel* choice = contract_ui::colouredText(QString(), 18, isChosen ? QColor::fromRgba(BrandColors::gold) : QColor::fromRgba(0xFF8C95A7),
                                                   400, content, 1);
        symbols::setGlyph(choice, isChosen ? u"radio_button_checked" : u"radio_button_unchecked", 20);
        h->addWidget(choice);
        // Same margins and radius as contractWizardCard(), set here because the card also needs
        // chosen and onTap. A change to the look has to be made in both places to keep them alike.
        AppCardOptions o;
        o.padding = QMargins(14, 12, 14, 12);
        o.radius = 16;
        if (isChosen) o.borderColor = QColor::fromRgba(BrandColors::gold);
        // Drawn as radio buttons: one type of the list is the contract's.
        o.chosen = isChosen;
        // Captures t by value, since shown is a local vector and is gone by the time the card is
        // tapped.
        o.onTap = [this, t] { state_->pickTemplate(t); };
        auto* card = new AppCard(content, o);
        card->setObjectName(QStringLiteral("contractTemplate_") + t.code);
        typeBox_->addWidget(card);
        // keptCard is empty unless a card had the focus, and then no name matches, as the names
        // here start with a prefix. A type that the search has filtered out gets no card, so its
        // focus is not restored.
        if (card->objectName() == keptCard) {
            card->show();  // rebuilt under a shown page: visible now, not a turn of the event loop later
            card->setFocus(Qt::TabFocusReason);
        }
    }
    if (shown.empty())
        typeBox_->addWidget(contract_ui::mutedText(tr2(QStringLiteral("لا يوجد نوع عقد بهذا الاسم"), QStringLiteral("No contract type matches this name")), 13));
    typeBox_->addStretch();
}

void CreateContractScreen::rebuildRolePage() {
    // The two fields leave the layout before clearLayout() and are put back further down, so the
    // same objects carry on with their text and connections. Another field meant to survive a
    // rebuild of this page has to join this list.
    for (QWidget* keep : {static_cast<QWidget*>(title_), static_cast<QWidget*>(amount_)}) {
        roleBox_->removeWidget(keep);
        keep->setParent(nullptr);
    }
    contract_ui::clearLayout(roleBox_);
    // Used for both role chips and for the sentence on payment, which names party A as the payer
    // whichever role the user has.
    const ContractRoleLabels labels = state_->roleLabels();
    if (const std::optional<ContractTemplate>& t = state_->chosenTemplate()) {
        auto* content = new QWidget;
        auto* h = new QHBoxLayout(content);
        h->setContentsMargins(0, 0, 0, 0);
        QLabel* kind = contract_ui::text(QString(), 15, 700, content, 1);
        symbols::setWithIcon(kind, contractTemplateIcon(t->code), t->nameAr);
        h->addWidget(kind, 1);
        h->addWidget(contract_ui::textButton(tr2(QStringLiteral("تغيير"), QStringLiteral("Change")), [this] { state_->changeTemplate(); }, content));
        roleBox_->addWidget(contractWizardCard(content));
    }
    roleBox_->addWidget(contract_ui::text(tr2(QStringLiteral("أنت"), QStringLiteral("You")), 15, 700));
    {
        const ContractWizardUser& user = state_->user();
        auto* content = new QWidget;
        auto* h = new QHBoxLayout(content);
        h->setContentsMargins(0, 0, 0, 0);
        auto* badge = contract_ui::text(contractInitialOf(user.displayName), 18, 800, content, 1);
        badge->setObjectName(QStringLiteral("contractUserInitial"));
        h->addWidget(badge);
        auto* v = new QVBoxLayout;
        // A blank name shows as a dash, beside the question mark that contractInitialOf() gives
        // for it. The phone line is left out when there is no number.
        v->addWidget(contract_ui::text(user.displayName.trimmed().isEmpty() ? QStringLiteral("—") : user.displayName, 14, 700, content, 1));
        if (!user.phone.isEmpty()) v->addWidget(contract_ui::mutedText(user.phone, 12, content, 1));
        h->addLayout(v, 1);
        QLabel* fromAccount = contract_ui::colouredText(QString(), 11, QColor::fromRgba(0xFF4DD2B5), 600, content, 1);
        symbols::setWithIcon(fromAccount, u"check", tr2(QStringLiteral("من حسابك"), QStringLiteral("From your account")));
        h->addWidget(fromAccount);
        roleBox_->addWidget(contractWizardCard(content));
    }
    roleBox_->addWidget(contract_ui::text(tr2(QStringLiteral("دوري في العقد:"), QStringLiteral("My role in the contract:")), 13, 600));
    auto* roles = new QHBoxLayout;
    // The highlight is read from myRole() and not from the press, so a chip shows the new choice
    // once the page is rebuilt.
    roles->addWidget(contract_ui::chip(labels.partyA, state_->myRole() == ContractPartyRole::partyA,
                                       [this] { state_->setRole(ContractPartyRole::partyA); }));
    roles->addWidget(contract_ui::chip(labels.partyB, state_->myRole() == ContractPartyRole::partyB,
                                       [this] { state_->setRole(ContractPartyRole::partyB); }));
    roleBox_->addLayout(roles);
    auto* note = contract_ui::mutedText(
        tr2(QStringLiteral("لا تحتاج رقم الطرف الآخر الآن: بعد إنشاء العقد تدعوه برابط، أو برقم هاتفه، أو برقم حسابه في CorvelPay."),
            QStringLiteral("You don't need the other party's number now: once the contract is created you invite them by link, phone "
                           "number or Corvel Pay account number.")),
        12);
    note->setObjectName(QStringLiteral("contractInviteLaterNote"));
    roleBox_->addWidget(note);
    roleBox_->addWidget(contract_ui::text(tr2(QStringLiteral("عنوان العقد"), QStringLiteral("Contract title")), 13, 600));
    roleBox_->addWidget(title_);
    roleBox_->addWidget(contract_ui::text(tr2(QStringLiteral("قيمة العقد (بالجنيه المصري)"), QStringLiteral("Contract value (Egyptian pounds)")), 13, 600));
    roleBox_->addWidget(amount_);
    roleBox_->addWidget(contract_ui::mutedText(
        tr2(QStringLiteral("بعد توقيع الطرفين يدفعها ") + labels.partyA +
                QStringLiteral(" بالرقم السري فتُحجز في الضمان حتى تنفيذ الشروط — بنفس رسوم الصفقات."),
            QStringLiteral("After both parties sign, ") + labels.partyA +
                QStringLiteral(" pays it with their PIN. It is held in escrow until the terms are fulfilled, with the same fees as deals.")),
        12, nullptr, 3));
    roleBox_->addStretch();
}

void CreateContractScreen::rebuildTermsPage() {
    // Takes out the rows of every type used so far; addField() brings back those of the current
    // one. Removing a row that is not in the layout has no effect. Qt does not show an explicitly
    // hidden widget along with its parent, which is why the show() calls below are needed after
    // this hide().
    for (QWidget* row : fieldRows_) {
        termsBox_->removeWidget(row);
        row->setParent(nullptr);
        row->hide();
    }
    termsBox_->removeWidget(location_);
    location_->setParent(nullptr);
    contract_ui::clearLayout(termsBox_);
    const std::optional<ContractTemplate>& t = state_->chosenTemplate();
    // This page is also rebuilt during the first step, when there may be no type yet. The return
    // leaves the rows and location_ without a parent, which the destructor allows for.
    if (!t) {
        termsBox_->addWidget(contract_ui::mutedText(tr2(QStringLiteral("اختر نوع العقد أولًا."), QStringLiteral("Choose the contract type first.")), 14));
        termsBox_->addStretch();
        return;
    }
    termsBox_->addWidget(contract_ui::text(tr2(QStringLiteral("بنود العقد"), QStringLiteral("Contract clauses")), 18, 800));
    termsBox_->addWidget(contract_ui::mutedText(tr2(QStringLiteral("هذه الحقول تُدرج في نص العقد القانوني نفسه"),
                                                    QStringLiteral("These fields are inserted into the legal contract text itself")),
                                                13));
    // The label is set on each rebuild because rows are shared by key, and a field can be required
    // in one type and optional in another. The accessible name is copied from the label, so a
    // screen reader announces the same words, the optional mark included.
    const auto addField = [this](const QString& key, bool optional) {
        QWidget* row = ensureFieldEditor(key);
        fieldLabels_.value(key)->setText(contractFieldLabelAr(key) +
                                         (optional ? tr2(QStringLiteral(" — اختياري"), QStringLiteral(" — optional")) : QString()));
        if (QWidget* editor = fieldEditors_.value(key)) editor->setAccessibleName(fieldLabels_.value(key)->text());
        termsBox_->addWidget(row);
        row->show();
    };
    for (const QString& key : t->requiredFields) addField(key, false);
    for (const QString& key : t->optionalFields) addField(key, true);
    // Offered when the type has no location field of its own, so the place is not asked for twice.
    if (!state_->templateHasLocationField()) {
        termsBox_->addWidget(contract_ui::text(tr2(QStringLiteral("الموقع / مكان التنفيذ — اختياري"),
                                                   QStringLiteral("Location / place of performance — optional")),
                                               13, 600));
        location_->setAccessibleName(tr2(QStringLiteral("الموقع / مكان التنفيذ"), QStringLiteral("Location / place of performance")));
        termsBox_->addWidget(location_);
        location_->show();
    }
    auto* dates = new QHBoxLayout;
    // One lambda serves both dates. The button captures isStart by value, because the press comes
    // after this call has ended. An unset date shows the word for optional in place of a day.
    const auto dateButton = [this](bool isStart) {
        const std::optional<QDate>& d = isStart ? state_->startDate() : state_->endDate();
        const QString label = isStart ? tr2(QStringLiteral("تاريخ البداية"), QStringLiteral("Start date"))
                                      : tr2(QStringLiteral("تاريخ النهاية"), QStringLiteral("End date"));
        const QString value = d ? contractDateLabel(QDateTime(*d, QTime(0, 0))) : ContractCopy::optional();
        QPushButton* b = contract_ui::outlinedButton(label + QStringLiteral("  ") + value, [this, isStart] { pickDate(isStart); });
        symbols::setButtonIcon(b, u"event");
        b->setObjectName(isStart ? QStringLiteral("contractStartDate") : QStringLiteral("contractEndDate"));
        return b;
    };
    dates->addWidget(dateButton(true));
    dates->addWidget(dateButton(false));
    termsBox_->addLayout(dates);
    termsBox_->addWidget(contract_ui::text(tr2(QStringLiteral("طريقة التسليم / التنفيذ"), QStringLiteral("Delivery / performance method")), 13, 600));
    auto* delivery = new QHBoxLayout;
    // The state is compared with and given the bare code, while contractDeliveryLabel() supplies
    // the visible text. Each pass makes its own QString for the chip's callback to keep.
    for (const char* code : {"PHYSICAL", "DIGITAL", "SERVICE", "MIXED"}) {
        const QString c = QString::fromLatin1(code);
        delivery->addWidget(contract_ui::chip(contractDeliveryLabel(c), state_->deliveryType() == c, [this, c] { state_->toggleDeliveryType(c); }));
    }
    termsBox_->addLayout(delivery);
    termsBox_->addWidget(contract_ui::text(tr2(QStringLiteral("الشهود"), QStringLiteral("Witnesses")), 13, 600));
    auto* witnesses = new QHBoxLayout;
    for (int n = 0; n <= 2; ++n)
        witnesses->addWidget(contract_ui::chip(contractWitnessLabel(n), state_->witnessesRequired() == n, [this, n] { state_->setWitnessesRequired(n); }));
    termsBox_->addLayout(witnesses);
    if (state_->witnessesRequired() > 0)
        termsBox_->addWidget(contract_ui::colouredText(
            tr2(QStringLiteral("لن يسري العقد قبل توقيع الشهود أيضًا. تضيف الشهود بأرقام هواتفهم من شاشة العقد بعد الإنشاء."),
                QStringLiteral("The contract will not take effect until the witnesses sign too. Add their phone numbers from the contract "
                               "screen after creation.")),
            12, QColor::fromRgba(0xFFE59B47), 500));
    termsBox_->addStretch();
}

// Opens the date sheet and waits for it. The screen can be destroyed in the meantime, so self is
// tested right after the await, and no member may be used before that test.
QCoro::Task<void> CreateContractScreen::pickDate(bool isStart) {
    QPointer<CreateContractScreen> self = this;
    const QDate today = QDate::currentDate();
    const std::optional<QDate> current = isStart ? state_->startDate() : state_->endDate();
    const QDate first = today.addDays(-1);
    const QDate last = today.addDays(1095);
    // A resumed date outside the range opens on the nearest allowed day.
    const QDate opening = std::clamp(current.value_or(today), first, last);
    ModalOverlay* overlay = openDatePickSheet(this, first, last, opening, QStringLiteral("contractDatePicker"));
    const std::optional<QVariant> picked = co_await ModalOverlay::result(overlay);
    if (!self) co_return;
    // A sheet closed without a choice is passed on as nullopt, and the state decides what that
    // means for the date.
    state_->datePicked(isStart, picked ? std::optional<QDate>(picked->toDate()) : std::nullopt);
}

void CreateContractScreen::showSnack(const QString& message) { showAppSnack(this, message); }

// Does nothing without a router or when there is no page to go back to.
void CreateContractScreen::leave() {
    if (AppRouter* r = router(); r && r->canPop()) r->pop();
}

// The strings are taken by value because a coroutine can outlive the caller's own; the copies live
// in its frame until they are moved into the sheet. The sheet's answer is passed on unchanged, and
// no member is used after the await.
QCoro::Task<bool> CreateContractScreen::openInviteSheet(QString contractId, QString title, QString otherRoleLabel,
                                                        std::optional<QString> shareToken) {
    auto task = showContractInviteSheet(this, container_, std::move(contractId), std::move(title), std::move(otherRoleLabel), std::move(shareToken));
    co_return co_await std::move(task);
}

// Follows openInviteSheet(), and hands the sheet the notifier of the same contract center provider
// that the constructor read for the state.
QCoro::Task<std::optional<ContractSignOutcome>> CreateContractScreen::openSignSheet(QString contractId, QString contractNumber) {
    auto task = showContractSignSheet(this, container_.read(contractCenterControllerProvider.notifier), std::move(contractId),
                                      std::move(contractNumber));
    co_return co_await std::move(task);
}

void CreateContractScreen::shareText(const QString& text) { container_.read(platform::shareServiceProvider)->shareText(this, text); }

// Without a router nothing happens. If the wizard cannot be popped, the contract page is pushed on
// top of it.
void CreateContractScreen::openDetail(const QString& contractId) {
    AppRouter* r = router();
    if (!r) return;
    // Replaces the wizard, so leaving the contract page returns to where it was opened.
    if (r->canPop()) r->pop();
    // The route name and the contractId key must match what the router defines.
    r->pushNamed(QStringLiteral("contract-detail"), {{QStringLiteral("contractId"), contractId}});
}

// Returns the screen without a parent, so the caller has to give it one or delete it. The
// container must outlive the screen, which goes on using it after construction.
QWidget* buildCreateContractScreen(di::ProviderContainer& container) { return new CreateContractScreen(container); }

#include "create_contract_screen.moc"
