/*
 * Shows the company set-up form and its papers, and sends the user's changes to the repository.
 * Data flows one way: companySetupProvider feeds render, which draws the loaded state, and each
 * successful change invalidates that provider so the fresh answer comes back through render. The
 * work runs in static coroutines that hold the screen by QPointer, since it may be destroyed while
 * a request is pending. busy_ covers saving and submitting, uploadingType_ covers a paper upload,
 * and shown_ keeps the last setup so the papers can be redrawn without a reload.
 */
#include "app/features/company/presentation/company_setup_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/presentation/company_paper_source.h"
#include "app/features/company/presentation/company_ui_providers.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

const QColor kCompanyAmber(0xE5, 0x9B, 0x47);
const QColor kCompanyRed(0xFF, 0x52, 0x52);
const QColor kCompanyGreen(0x4D, 0xD2, 0xB5);

// The name serves both as object name and as the # selector in the style sheet, so the background
// and border apply to this box and not to the text inside it. The alpha values are out of 255: 38
// gives about 15 percent for the fill and 110 about 43 percent for the border.
QWidget* companyBanner(const QString& text, const QColor& color, const char* name) {
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(name));
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("#%1 { background: rgba(%2,%3,%4,38); border: 1px solid rgba(%2,%3,%4,110); border-radius: 12px; }")
                           .arg(QString::fromLatin1(name))
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue()));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(12, 10, 12, 10);
    l->addWidget(domain_look::text(text, 13, 700, 6, color));
    return box;
}

QLineEdit* companyInput(QVBoxLayout* into, const QString& label, const char* name) {
    into->addWidget(domain_look::text(label, 12, 600, 2, domain_look::textSecondary()));
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    // The visible label is a separate widget with no link to the input, so the input carries the
    // same text for screen readers.
    e->setAccessibleName(label);
    e->setMinimumHeight(36);
    into->addWidget(e);
    return e;
}

// Deletes only the widgets placed directly in the layout. For a nested layout item->widget() is
// null, and the widgets in it would stay behind on the parent, so callers add single widgets here
// and put any inner layout inside one, as the paper rows do.
void clearLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// "" when the input is blank.
std::optional<QString> companyTrimmed(const QLineEdit* e) {
    // Input made up only of spaces counts as blank, and the profile then carries no value instead
    // of an empty string.
    const QString t = e->text().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace

CompanySetupScreen::CompanySetupScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("companySetupScreen"));
    auto* body = new QWidget;
    // The order in which pages are added fixes the indexes that render uses: 0 is the spinner, 1
    // the failure message, 2 the form.
    states_ = new QStackedLayout(body);
    loading_ = centredSpinner(120, AppSpinner::Look{});
    states_->addWidget(loading_);
    failedHolder_ = new QWidget;
    failedLayout_ = new QVBoxLayout(failedHolder_);
    states_->addWidget(failedHolder_);

    QVBoxLayout* column = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&column);
    states_->addWidget(page);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(12);
    // Empty for now; renderLoaded fills it, and its place above the details keeps a banner at the
    // top of the page.
    bannerLayout_ = new QVBoxLayout;
    bannerLayout_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bannerLayout_);

    auto* details = new DomainPanel(tr2(QStringLiteral("بيانات شركتي"), QStringLiteral("My company")));
    details->setObjectName(QStringLiteral("companyDetailsPanel"));
    QVBoxLayout* d = details->body();
    // Each Field needs its input before the first render, because renderLoaded walks fields_ and
    // uses every entry without a null check.
    fields_[name] = companyInput(d, tr2(QStringLiteral("اسم الشركة"), QStringLiteral("Company name")), "companyName");
    fields_[tradeName] = companyInput(d, tr2(QStringLiteral("الاسم التجاري (إن وجد)"), QStringLiteral("Trade name (if any)")), "companyTradeName");
    d->addWidget(domain_look::text(tr2(QStringLiteral("نوع الكيان"), QStringLiteral("Legal form")), 12, 600, 2, domain_look::textSecondary()));
    legalForm_ = new QComboBox;
    legalForm_->setObjectName(QStringLiteral("companyLegalForm"));
    // The dash stands for no legal form. Its data is an empty string, which fill looks up for a
    // profile without a form and profileFromInputs reads back as no value.
    legalForm_->addItem(QStringLiteral("—"), QString());
    for (const QString& f : companyLegalForms()) legalForm_->addItem(companyLegalFormLabel(f), f);
    d->addWidget(legalForm_);
    fields_[commercialReg] =
        companyInput(d, tr2(QStringLiteral("رقم السجل التجاري"), QStringLiteral("Commercial register number")), "companyCommercialReg");
    fields_[taxId] = companyInput(d, tr2(QStringLiteral("رقم البطاقة الضريبية"), QStringLiteral("Tax card number")), "companyTaxId");
    // This steers the on-screen keyboard but does not validate: other characters can still be
    // typed or pasted.
    fields_[taxId]->setInputMethodHints(Qt::ImhDigitsOnly);
    fields_[signatoryTitle] = companyInput(
        d, tr2(QStringLiteral("صفتك في الشركة (مدير، شريك…)"), QStringLiteral("Your role in the company (manager, partner…)")),
        "companySignatoryTitle");
    fields_[industry] = companyInput(d, tr2(QStringLiteral("نشاط الشركة"), QStringLiteral("Business activity")), "companyIndustry");
    fields_[phone] = companyInput(d, tr2(QStringLiteral("هاتف الشركة"), QStringLiteral("Company phone")), "companyPhone");
    fields_[phone]->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    fields_[email] = companyInput(d, tr2(QStringLiteral("بريد الشركة"), QStringLiteral("Company email")), "companyEmail");
    fields_[email]->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    fields_[address] = companyInput(d, tr2(QStringLiteral("عنوان الشركة"), QStringLiteral("Company address")), "companyAddress");
    saveButton_ = new QPushButton(tr2(QStringLiteral("احفظ البيانات"), QStringLiteral("Save details")));
    saveButton_->setObjectName(QStringLiteral("companySave"));
    saveButton_->setMinimumHeight(40);
    styleAsGoldOutlineButton(saveButton_);
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    d->addWidget(saveButton_);
    column->addWidget(details);

    auto* papers = new DomainPanel(tr2(QStringLiteral("مستندات الشركة"), QStringLiteral("Company papers")));
    papers->setObjectName(QStringLiteral("companyPapersPanel"));
    papersLayout_ = new QVBoxLayout;
    papersLayout_->setContentsMargins(0, 0, 0, 0);
    papers->body()->addLayout(papersLayout_);
    column->addWidget(papers);

    submitButton_ = new QPushButton(tr2(QStringLiteral("أرسل للمراجعة"), QStringLiteral("Send for review")));
    submitButton_->setObjectName(QStringLiteral("companySubmit"));
    submitButton_->setMinimumHeight(44);
    styleAsGoldButton(submitButton_);
    connect(submitButton_, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(submitButton_);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    WorkspaceScaffoldOptions options;
    options.title = tr2(QStringLiteral("إعداد الشركة"), QStringLiteral("Company set-up"));
    options.body = body;
    outer->addWidget(new WorkspaceScaffold(c, options));

    // render uses the widgets built above, so the binding is made after all of them exist.
    di::bindTo<di::AsyncValue<CompanySetup>>(bindings_, c, companySetupProvider,
                                             [this](const di::AsyncValue<CompanySetup>& v) { render(v); });
}

void CompanySetupScreen::render(const di::AsyncValue<CompanySetup>& v) {
    // A reload keeps what is shown; the spinner only until the first answer.
    if (const CompanySetup* s = v.valueOrNull()) {
        renderLoaded(*s);
        states_->setCurrentIndex(2);
        return;
    }
    // Reached only when there is no value, so a state that carries both a value and an error still
    // shows the form.
    if (v.hasError()) {
        clearLayout(failedLayout_);
        // Retrying captures the container and not the screen; the invalidation makes the provider
        // load again, and the result arrives through render.
        auto* msg = new DomainMessage(tr2(QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company")),
                                      [c = container_] { c->invalidate(companySetupProvider); });
        msg->setObjectName(QStringLiteral("companySetupError"));
        failedLayout_->addWidget(msg);
        states_->setCurrentIndex(1);
        return;
    }
    states_->setCurrentIndex(0);
}

// Copies the profile into the inputs once in the screen's life. Later reloads, such as the one
// after a paper upload, skip it, so a phone number typed but not yet saved is not overwritten by
// the stored one. filled_ stays false while there is no profile, so the first one to arrive still
// fills the form.
void CompanySetupScreen::fill(const CompanyProfile& p) {
    if (filled_) return;
    filled_ = true;
    fields_[name]->setText(p.companyName);
    const std::array<std::pair<Field, const std::optional<QString>*>, 8> rest{{{tradeName, &p.tradeName},
                                                                                {commercialReg, &p.commercialReg},
                                                                                {taxId, &p.taxId},
                                                                                {signatoryTitle, &p.signatoryTitle},
                                                                                {industry, &p.industry},
                                                                                {phone, &p.contactPhone},
                                                                                {email, &p.contactEmail},
                                                                                {address, &p.businessAddress}}};
    // Missing values become empty inputs, which profileFromInputs turns back into missing values.
    for (const auto& [f, v] : rest) fields_[f]->setText(v->value_or(QString()));
    const int at = legalForm_->findData(p.legalForm.value_or(QString()));
    // findData gives -1 for a form that is not in the list; the box then falls back to the dash at
    // index 0.
    legalForm_->setCurrentIndex(at < 0 ? 0 : at);
}

// Draws the whole loaded state: banner, enabled inputs, paper rows and buttons. It runs for each
// new setup and also before and after an upload, to show or drop the spinner. The banner and the
// rows are rebuilt from nothing each time, so pointers to widgets in them must not be kept.
void CompanySetupScreen::renderLoaded(const CompanySetup& setup) {
    // runAddPaper passes *shown_ itself, so setup may refer to the very object assigned here.
    // Resetting shown_ first would destroy the data still to be read below.
    shown_ = setup;
    if (setup.profile) fill(*setup.profile);
    // A company with no profile yet is editable, otherwise the first save could never be made.
    editable_ = !setup.profile || setup.profile->editable();

    clearLayout(bannerLayout_);
    // Other statuses, and a missing profile, show no banner.
    if (setup.profile && setup.profile->kycDocsStatus == u"DOCS_SUBMITTED") {
        bannerLayout_->addWidget(companyBanner(tr2(QStringLiteral("مستندات شركتك قيد المراجعة. سنخبرك فور قبولها."),
                                                   QStringLiteral("Your company papers are under review. We will tell you as soon as they are accepted.")),
                                               kCompanyAmber, "companyReviewBanner"));
    } else if (setup.profile && setup.profile->kycDocsStatus == u"REJECTED") {
        bannerLayout_->addWidget(companyBanner(tr2(QStringLiteral("لم نقبل مستندات شركتك بعد: "), QStringLiteral("We could not accept your company papers yet: ")) +
                                                   setup.profile->kycRejectReason.value_or(QStringLiteral("—")),
                                               kCompanyRed, "companyRejectedBanner"));
    }
    for (QLineEdit* e : fields_) e->setEnabled(editable_);
    legalForm_->setEnabled(editable_);

    clearLayout(papersLayout_);
    // Papers can be added or removed only once a profile exists; until then the note at the end of
    // the panel asks for the details to be saved.
    const bool canAdd = editable_ && setup.profile.has_value();
    // The list of known types sets the rows and their order, so a type without papers still gets a
    // row, and a paper of a type not in the list is not drawn.
    for (const QString& type : companyPaperTypes()) {
        // Points into setup.papers, so these pointers are good only during this call. The click
        // handler further down copies the id for that reason.
        std::vector<const CompanyPaper*> ofType;
        for (const CompanyPaper& p : setup.papers)
            if (p.docType == type) ofType.push_back(&p);
        const bool required = setup.requiredDocs.contains(type);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("companyPaper_") + type);
        auto* rl = new QVBoxLayout(row);
        rl->setContentsMargins(0, 4, 0, 4);
        auto* head = new QHBoxLayout;
        auto* mark = new QLabel;
        mark->setPixmap(symbols::icon(ofType.empty() ? QStringLiteral("description") : QStringLiteral("check_circle"),
                                      ofType.empty() ? domain_look::textMuted() : kCompanyGreen)
                            .pixmap(20, 20));
        head->addWidget(mark);
        head->addWidget(domain_look::text(companyPaperLabel(type), 14, 700, 2, domain_look::textMain()), 1);
        // One uploaded photo of the type is enough to clear the mark.
        if (required && ofType.empty()) {
            QWidget* req = domain_look::text(tr2(QStringLiteral("مطلوب"), QStringLiteral("Required")), 12, 700, 1, kCompanyAmber);
            req->setObjectName(QStringLiteral("companyPaperRequired_") + type);
            head->addWidget(req);
        }
        // An empty uploadingType_ equals no type, so without an upload no row has a spinner.
        // During one, the spinner takes the place of the add button in that row only; the others
        // keep theirs, and addPaper ignores their clicks.
        if (uploadingType_ == type) {
            head->addWidget(new AppSpinner);
        } else if (canAdd) {
            auto* add = new QPushButton(tr2(QStringLiteral("أضف صورة"), QStringLiteral("Add a photo")));
            add->setObjectName(QStringLiteral("companyPaperAdd_") + type);
            add->setFlat(true);
            connect(add, &QPushButton::clicked, this, [this, type] { addPaper(type); });
            head->addWidget(add);
        }
        rl->addLayout(head);
        for (const CompanyPaper* p : ofType) {
            auto* line = new QHBoxLayout;
            line->setContentsMargins(28, 0, 0, 0);
            line->addWidget(domain_look::text(tr2(QStringLiteral("مرفوع"), QStringLiteral("Uploaded")), 12, 400, 1, domain_look::textMuted()), 1);
            if (canAdd) {
                auto* remove = new QPushButton(tr2(QStringLiteral("احذف"), QStringLiteral("Remove")));
                remove->setObjectName(QStringLiteral("companyPaperRemove_") + p->id);
                remove->setFlat(true);
                remove->setStyleSheet(QStringLiteral("color: #FF5252;"));
                const QString id = p->id;
                connect(remove, &QPushButton::clicked, this, [this, id] { removePaper(id); });
                line->addWidget(remove);
            }
            rl->addLayout(line);
        }
        papersLayout_->addWidget(row);
    }
    if (!setup.profile) {
        QWidget* note = domain_look::text(tr2(QStringLiteral("احفظ بيانات الشركة أولًا"), QStringLiteral("Save the company details first")), 12, 400, 2,
                                          domain_look::textMuted());
        note->setObjectName(QStringLiteral("companySaveFirst"));
        papersLayout_->addWidget(note);
    }
    // Comes last because it reads shown_ and editable_, both set above.
    refreshButtons();
}

// Hides both buttons when the profile is locked and disables them while a request runs. Submitting
// also needs a profile in the last loaded setup, so a new company has to save once before it can
// send itself for review.
void CompanySetupScreen::refreshButtons() {
    saveButton_->setVisible(editable_);
    submitButton_->setVisible(editable_);
    saveButton_->setEnabled(!busy_);
    submitButton_->setEnabled(!busy_ && shown_ && shown_->profile.has_value());
}

void CompanySetupScreen::say(const QString& text) { showAppSnack(this, text); }

// Reads the form as it stands, without validation. The name is a plain string and may be empty,
// which runSave rejects; the other blank inputs become missing values.
CompanyProfile CompanySetupScreen::profileFromInputs() const {
    CompanyProfile p;
    p.companyName = fields_[name]->text().trimmed();
    p.tradeName = companyTrimmed(fields_[tradeName]);
    p.commercialReg = companyTrimmed(fields_[commercialReg]);
    p.taxId = companyTrimmed(fields_[taxId]);
    p.signatoryTitle = companyTrimmed(fields_[signatoryTitle]);
    p.industry = companyTrimmed(fields_[industry]);
    p.contactEmail = companyTrimmed(fields_[email]);
    p.contactPhone = companyTrimmed(fields_[phone]);
    p.businessAddress = companyTrimmed(fields_[address]);
    const QString form = legalForm_->currentData().toString();
    if (!form.isEmpty()) p.legalForm = form;
    return p;
}

void CompanySetupScreen::save() {
    if (busy_) return;
    // The inputs are read now and passed by value, so edits made during the request do not change
    // what is sent. A QCoro coroutine runs on after its Task is dropped, so t need not be kept.
    auto t = runSave(this, container_, profileFromInputs(), false);
    Q_UNUSED(t);
}

void CompanySetupScreen::submit() {
    if (busy_) return;
    auto t = runSubmit(this, container_, profileFromInputs());
    Q_UNUSED(t);
}

void CompanySetupScreen::addPaper(const QString& type) {
    // One upload at a time: uploadingType_ holds a single type and drives the spinner.
    if (uploadingType_) return;
    auto t = runAddPaper(this, container_, type);
    Q_UNUSED(t);
}

void CompanySetupScreen::removePaper(const QString& paperId) {
    auto t = runRemove(this, container_, paperId);
    Q_UNUSED(t);
}

// Saves the profile and tells the caller whether it worked; runSubmit awaits the result with quiet
// set to leave out the success message. The arguments are taken by value because they must live in
// the coroutine across the await. A CompanyException is reported to the user and becomes false,
// while other exceptions are passed on.
QCoro::Task<bool> CompanySetupScreen::runSave(QPointer<CompanySetupScreen> self, di::ProviderContainer* c, CompanyProfile profile, bool quiet) {
    const di::LiveContainer live(c);
    // The name has already been trimmed, so "A" or only spaces stops here without a request, and
    // "AB" goes through. busy_ is not yet set, so there is nothing to undo.
    if (profile.companyName.size() < 2) {
        self->say(companySetupErrorText(QStringLiteral("COMPANY_KYB_INCOMPLETE")));
        co_return false;
    }
    self->busy_ = true;
    self->refreshButtons();
    std::shared_ptr<CompanySetupRepository> repository = c->read(companySetupRepositoryProvider);
    try {
        auto task = repository->saveProfile(std::move(profile));
        co_await std::move(task);
    } catch (const CompanyException& e) {
        // The screen may have been closed during the await, so self is tested again before each
        // use from here on.
        if (self) {
            self->say(companySetupErrorText(e.code()));
            self->busy_ = false;
            self->refreshButtons();
        }
        co_return false;
    } catch (...) {
        if (self) {
            // Released before the rethrow, or the buttons would stay disabled on a screen that is
            // still open.
            self->busy_ = false;
            self->refreshButtons();
        }
        throw;
    }
    // Done before the test of self: the data has been stored even if the screen is gone, and other
    // users of the provider need the new state.
    live.invalidate(companySetupProvider);
    if (!self) co_return true;
    if (!quiet) self->say(tr2(QStringLiteral("حُفظت البيانات"), QStringLiteral("Details saved")));
    self->busy_ = false;
    self->refreshButtons();
    co_return true;
}

// Saves first, so that what goes to review is what the form shows, then submits. If the save
// fails, runSave has already told the user and nothing is submitted.
QCoro::Task<> CompanySetupScreen::runSubmit(QPointer<CompanySetupScreen> self, di::ProviderContainer* c, CompanyProfile profile) {
    const di::LiveContainer live(c);
    auto saving = runSave(self, c, std::move(profile), true);
    const bool saved = co_await std::move(saving);
    // runSave returns true even when the screen closed during the save, so self needs its own
    // test; in that case the details are stored but not sent for review.
    if (!saved || !self) co_return;
    // runSave cleared busy_ when it finished, so it is set again for the second request.
    self->busy_ = true;
    self->refreshButtons();
    std::shared_ptr<CompanySetupRepository> repository = c->read(companySetupRepositoryProvider);
    try {
        auto task = repository->submit();
        co_await std::move(task);
        live.invalidate(companySetupProvider);
        // Submitting also refreshes the list of companies, which a plain save leaves alone.
        live.invalidate(myCompaniesProvider);
        if (self) self->say(tr2(QStringLiteral("أُرسلت شركتك للمراجعة"), QStringLiteral("Your company was sent for review")));
    } catch (const CompanyException& e) {
        // Does not return, so a refused submission reaches the release of busy_ at the end like a
        // successful one.
        if (self) self->say(companySetupErrorText(e.code()));
    } catch (...) {
        // The rethrow skips the end of the function, so busy_ has to be released here as well.
        if (self) {
            self->busy_ = false;
            self->refreshButtons();
        }
        throw;
    }
    if (!self) co_return;
    self->busy_ = false;
    self->refreshButtons();
}

// Asks for the source, gets the photo, checks it and uploads it. Each step can end the run: no
// choice and no photo end it silently, a photo that cannot be used ends it with a message. The
// upload state is set only after these checks, so those early returns have nothing to undo.
QCoro::Task<> CompanySetupScreen::runAddPaper(QPointer<CompanySetupScreen> self, di::ProviderContainer* c, QString type) {
    const di::LiveContainer live(c);
    auto choosing = showAppBottomSheet(self, [](ModalOverlay* sheet) -> QWidget* {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(16, 16, 16, 24);
        // The value passed to close is the sheet's result: 1 for the camera, 2 for the gallery.
        // The test after the await compares with 1, so the numbers must stay in step.
        const auto choice = [&](const QString& text, const char* name, const QString& icon, int value) {
            auto* b = new IconLabelButton(icon, text);
            b->setObjectName(QString::fromLatin1(name));
            b->setMinimumHeight(44);
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, value] { sheet->close(value); });
            l->addWidget(b);
        };
        choice(tr2(QStringLiteral("التقط صورة"), QStringLiteral("Take a photo")), "companyPaperCamera", QStringLiteral("photo_camera"), 1);
        choice(tr2(QStringLiteral("اختر من الصور"), QStringLiteral("Choose from photos")), "companyPaperGallery", QStringLiteral("photo_library"), 2);
        return w;
    });
    const std::optional<QVariant> chosen = co_await std::move(choosing);
    if (!chosen || !self) co_return;
    const QString failed = tr2(QStringLiteral("تعذّر رفع الصورة، حاول مرة أخرى"), QStringLiteral("The photo could not be uploaded, try again"));
    std::shared_ptr<CompanyPaperSource> source = c->read(companyPaperSourceProvider);
    std::optional<CompanyPaperPhoto> photo;
    try {
        auto taking = source->take(self, chosen->toInt() == 1);
        photo = co_await std::move(taking);
    } catch (...) {
        if (self) self->say(failed);
        co_return;
    }
    if (!photo || !self) co_return;
    // Empty bytes mean that the picture could not be re-encoded.
    if (photo->bytes.isEmpty()) {
        self->say(failed);
        co_return;
    }
    // A photo of exactly the limit is accepted; only a larger one is refused, before anything is
    // sent.
    if (photo->bytes.size() > kCompanyPaperMaxBytes) {
        self->say(tr2(QStringLiteral("الصورة أكبر من 8 ميجا"), QStringLiteral("The photo is larger than 8 MB")));
        co_return;
    }
    self->uploadingType_ = type;
    // The rows read uploadingType_ only while they are being built, so they are drawn again from
    // the last setup to show the spinner.
    if (self->shown_) self->renderLoaded(*self->shown_);
    std::shared_ptr<CompanySetupRepository> repository = c->read(companySetupRepositoryProvider);
    try {
        auto task = repository->uploadPaper(type, std::move(photo->bytes), photo->contentType);
        co_await std::move(task);
        live.invalidate(companySetupProvider);
    } catch (const CompanyException& e) {
        if (self) self->say(companySetupErrorText(e.code()));
    } catch (...) {
        if (self) self->uploadingType_.reset();
        throw;
    }
    if (!self) co_return;
    // Cleared before redrawing, so the row gets its add button back. This redraw may still use the
    // old setup; the new paper shows up when the invalidated provider delivers its answer.
    self->uploadingType_.reset();
    if (self->shown_) self->renderLoaded(*self->shown_);
}

// Removes the paper and lets the reload redraw the rows; the row is not taken away beforehand, so
// after a refusal the paper is still listed and the user sees the reason.
QCoro::Task<> CompanySetupScreen::runRemove(QPointer<CompanySetupScreen> self, di::ProviderContainer* c, QString paperId) {
    const di::LiveContainer live(c);
    std::shared_ptr<CompanySetupRepository> repository = c->read(companySetupRepositoryProvider);
    try {
        auto task = repository->removePaper(std::move(paperId));
        co_await std::move(task);
        live.invalidate(companySetupProvider);
    } catch (const CompanyException& e) {
        if (self) self->say(companySetupErrorText(e.code()));
    }
}
