/*
 * Builds the sheets in which a freelancer writes a quote, a service or a profile, and the one that
 * shows a quote. The forms for services and the profile share one path: save() reads the fields, a
 * repository call goes through the base class's write helper, and on success the matching provider
 * is invalidated so that the page below reloads. The quote sheets leave sending to a NewQuoteFlow
 * instead, and redraw their buttons and error line from it whenever it reports a change. Each open
 * function puts its sheet in an overlay and finishes when that overlay does.
 */
#include "app/features/freelance/presentation/freelance_sheets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/freelance/domain/freelance_rules.h"
#include "app/features/freelance/presentation/freelance_ui.h"
#include "app/features/freelance/presentation/new_quote_flow.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

// Gives owner its outer layout and a titled body, and passes the column for further fields back
// through column, which must not be null. A QWidget takes only one layout, so call this once per
// sheet and do not set another layout on it.
QWidget* freelanceSheetFrame(QWidget* owner, const QString& title, QVBoxLayout** column) {
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    QWidget* body = freelance_ui::sheetBody(&col);
    outer->addWidget(body);
    col->addWidget(freelance_ui::text(title, 18, 800));
    col->addSpacing(4);
    *column = col;
    return body;
}

QString freelanceSaveLabel() { return tr2(QStringLiteral("احفظ"), QStringLiteral("Save")); }
// The labels from here on are shared by the forms for a new service and for editing one, so a
// change of wording shows in both.
QString freelanceServiceNameLabel() { return tr2(QStringLiteral("اسم الخدمة"), QStringLiteral("Service name")); }
QString freelanceDescriptionLabel() { return tr2(QStringLiteral("وصفها"), QStringLiteral("Description")); }
QString freelancePriceLabel() { return tr2(QStringLiteral("سعرها بالجنيه"), QStringLiteral("Price in pounds")); }
QString freelanceDaysLabel() { return tr2(QStringLiteral("مدّتها بالأيّام"), QStringLiteral("Duration in days")); }
QString freelanceListedLabel() { return tr2(QStringLiteral("الخدمة معروضة"), QStringLiteral("Service is listed")); }

// A field of pounds or days reads left to right in both languages.
void freelanceNumberField(QLineEdit* edit, bool decimal) {
    edit->setLayoutDirection(Qt::LeftToRight);
    // The decimal variant suits prices, and the digits variant suits whole days. These are hints
    // for on-screen keyboards and reject nothing, so the text still has to be checked on saving.
    edit->setInputMethodHints(decimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
}

// The created service's id is not used here.
QCoro::Task<> freelanceCreateService(std::shared_ptr<FreelancerRepository> repo, ServiceDraft draft) {
    // This wrapper exists to give callers a task without a value. Both parameters are taken by
    // value, so the coroutine keeps them until the call ends, and a failure is thrown again by
    // co_await and so reaches whoever awaits this task.
    auto t = repo->createService(std::move(draft));
    co_await std::move(t);
}

}  // namespace

// --- New quote ---

NewQuoteSheet::NewQuoteSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent) : QWidget(parent), overlay_(overlay) {
    // This sheet derives from plain QWidget and not from FreelanceWriteSheet: its error, busy and
    // locked states live in flow_, and the widgets only mirror them.
    setObjectName(QStringLiteral("newQuoteSheet"));
    di::ProviderContainer* cp = &c;
    // The flow is a child of the sheet and is deleted with it. Its callback captures the container
    // pointer and not the sheet, so it can refresh the quotes list without touching this widget.
    flow_ = new NewQuoteFlow(c.read(freelancerRepositoryProvider), [cp] { cp->invalidate(freelancerQuotesProvider); }, this);
    QVBoxLayout* col = nullptr;
    freelanceSheetFrame(this, tr2(QStringLiteral("عرض جديد"), QStringLiteral("New quote")), &col);
    client_ = freelance_ui::field(col, tr2(QStringLiteral("رقم حساب العميل"), QStringLiteral("Client account number")), QStringLiteral("quoteClient"),
                                  QStringLiteral("KX-XXXXXX"));
    // Account numbers have Latin letters and digits, so they stay left to right in Arabic too.
    client_->setLayoutDirection(Qt::LeftToRight);
    client_->setInputMethodHints(Qt::ImhPreferUppercase);
    title_ = freelance_ui::field(col, tr2(QStringLiteral("عنوان العرض"), QStringLiteral("Quote title")), QStringLiteral("quoteTitle"));
    description_ = freelance_ui::area(col, tr2(QStringLiteral("ماذا ستقدّم"), QStringLiteral("What you will deliver")), QStringLiteral("quoteDesc"), 3);
    amount_ = freelance_ui::field(col, tr2(QStringLiteral("قيمته بالجنيه"), QStringLiteral("Amount in pounds")), QStringLiteral("quoteAmount"));
    freelanceNumberField(amount_, true);
    negotiable_ = freelance_ui::toggle(col, tr2(QStringLiteral("أقبل التفاوض على السعر"), QStringLiteral("Open to negotiating the price")),
                                       QStringLiteral("quoteNegotiable"), false);
    col->addWidget(freelance_ui::text(tr2(QStringLiteral("قبول العميل اتّفاقٌ وليس دفعًا؛ لا يُحجز أيّ مال بمجرّد القبول."),
                                          QStringLiteral("A client's acceptance is an agreement, not a payment; no money is held just because they accept.")),
                                      12, 400, 3, domain_look::textMuted()));
    error_ = freelance_ui::errorLine();
    col->addWidget(error_);
    send_ = new GoldCtaButton(tr2(QStringLiteral("أرسل العرض"), QStringLiteral("Send quote")));
    send_->setObjectName(QStringLiteral("sendQuote"));
    col->addWidget(send_);
    draft_ = new QPushButton(tr2(QStringLiteral("احفظه مسوّدة"), QStringLiteral("Save as draft")));
    draft_->setObjectName(QStringLiteral("draftQuote"));
    draft_->setMinimumHeight(44);
    styleAsGoldOutlineButton(draft_);
    col->addWidget(draft_);
    // Only the draft button is connected here. The action of the send button is handed over in
    // apply().
    connect(draft_, &QPushButton::clicked, this, [this] { press(false); });
    connect(flow_, &NewQuoteFlow::changed, this, [this] { apply(); });
    // Closing with true marks the quote as done. Nothing happens when there is no overlay left to
    // close.
    connect(flow_, &NewQuoteFlow::finished, this, [this] {
        if (overlay_) overlay_->close(QVariant(true));
    });
    // This first call is required: it sets the starting state and also gives the send button its
    // press action.
    apply();
}

// Hands the form to the flow, with send telling whether to send the quote or only store a draft.
// Input goes over as typed, with no trimming or checking here.
void NewQuoteSheet::press(bool send) {
    // The message bar of the page below, taken now: a sheet closed meanwhile still reports.
    QPointer<QWidget> host = overlay_ ? overlay_->parentWidget() : window();
    // The callback holds only the guarded host pointer, which becomes null by itself if that page
    // is destroyed, and the message is then dropped.
    auto say = [host](const QString& text) {
        if (host) showAppSnack(host, text);
    };
    // The values are matched to the fields of NewQuoteInput by position. Four of them are strings,
    // so a swapped pair would still compile and send the wrong text.
    NewQuoteInput in{client_->text(), title_->text(), description_->toPlainText(), amount_->text(), negotiable_->isChecked()};
    auto t = flow_->submit(send, std::move(in), say);
    Q_UNUSED(t);
}

// Copies the state of the flow onto the widgets. Locked and busy are separate: the inputs follow
// locked, while the buttons follow busy. When the flow is locked but no longer busy, the text
// stays fixed and the buttons can be pressed again.
void NewQuoteSheet::apply() {
    const bool locked = flow_->locked();
    // The casts give the list one common element type, which a braced list in a range loop needs.
    for (QWidget* w : {static_cast<QWidget*>(client_), static_cast<QWidget*>(title_), static_cast<QWidget*>(description_),
                       static_cast<QWidget*>(amount_), static_cast<QWidget*>(negotiable_)})
        w->setEnabled(!locked);
    freelance_ui::setError(error_, flow_->error());
    // The guarded pointer lets the button's action do nothing if it runs after the sheet is gone.
    QPointer<NewQuoteSheet> self = this;
    freelance_ui::setBusy(send_, flow_->busy(), [self] {
        if (self) self->press(true);
    });
    draft_->setEnabled(!flow_->busy());
}

// The result is ignored because the flow's own callback refreshes the quotes. The container is
// used only before the wait.
QCoro::Task<> openNewQuote(QWidget* context, di::ProviderContainer& c) {
    di::ProviderContainer* cp = &c;
    ModalOverlay* overlay = freelance_ui::openSheet(context, [cp](ModalOverlay* sheet) -> QWidget* { return new NewQuoteSheet(*cp, sheet); });
    co_await ModalOverlay::result(overlay);
}

// --- New service ---

NewServiceSheet::NewServiceSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : FreelanceWriteSheet(overlay, parent), container_(&c) {
    setObjectName(QStringLiteral("newServiceSheet"));
    QVBoxLayout* col = nullptr;
    freelanceSheetFrame(this, tr2(QStringLiteral("خدمة جديدة"), QStringLiteral("New service")), &col);
    name_ = freelance_ui::field(col, freelanceServiceNameLabel(), QStringLiteral("newServiceName"));
    description_ = freelance_ui::area(col, freelanceDescriptionLabel(), QStringLiteral("newServiceDesc"), 3);
    price_ = freelance_ui::field(col, freelancePriceLabel(), QStringLiteral("newServicePrice"));
    freelanceNumberField(price_, true);
    days_ = freelance_ui::field(col, freelanceDaysLabel(), QStringLiteral("newServiceDays"));
    freelanceNumberField(days_, false);
    // A new service starts as listed, so a user who wants a draft has to turn this off before
    // saving.
    listed_ = freelance_ui::toggle(col, freelanceListedLabel(), QStringLiteral("newServiceOnShelf"), true,
                                   tr2(QStringLiteral("تظهر للعملاء فور حفظها؛ أطفئها لتبقى مسوّدة لا يراها أحد."),
                                       QStringLiteral("Clients see it as soon as it is saved; turn this off to keep a draft nobody sees.")));
    QLabel* error = freelance_ui::errorLine();
    col->addWidget(error);
    setErrorLine(error);
    auto* button = new GoldCtaButton(freelanceSaveLabel());
    button->setObjectName(QStringLiteral("saveNewService"));
    col->addWidget(button);
    setMainButton(button, [this] { save(); });
}

// checkNewService returns either a draft ready to send or the text of the problem. On a problem
// the text goes to the error line and nothing is sent, so the fields keep what was typed.
void NewServiceSheet::save() {
    std::variant<ServiceDraft, QString> checked =
        freelance::checkNewService(name_->text(), description_->toPlainText(), price_->text(), days_->text(), listed_->isChecked());
    if (const QString* problem = std::get_if<QString>(&checked)) {
        showError(*problem);
        return;
    }
    di::ProviderContainer* c = container_;
    std::shared_ptr<FreelancerRepository> repo = c->read(freelancerRepositoryProvider);
    // The other alternative was ruled out above, so std::get cannot throw here.
    ServiceDraft draft = std::get<ServiceDraft>(std::move(checked));
    // The action owns the repository pointer and the draft, and passes on a copy of the draft each
    // time it is called. The success and error callbacks do not touch the sheet either. The
    // exception is ignored, so every failure shows the same text.
    auto t = write([repo, draft] { return freelanceCreateService(repo, draft); },
                   [c] { c->invalidate(freelancerServicesProvider); }, [](std::exception_ptr) { return freelance::saveFailedText(); });
    Q_UNUSED(t);
}

QCoro::Task<> openNewService(QWidget* context, di::ProviderContainer& c) {
    di::ProviderContainer* cp = &c;
    ModalOverlay* overlay = freelance_ui::openSheet(context, [cp](ModalOverlay* sheet) -> QWidget* { return new NewServiceSheet(*cp, sheet); });
    co_await ModalOverlay::result(overlay);
}

// --- Portfolio editor ---

PortfolioEditorSheet::PortfolioEditorSheet(di::ProviderContainer& c, ModalOverlay* overlay, std::optional<FreelancerPortfolio> portfolio,
                                           QWidget* parent)
    : FreelanceWriteSheet(overlay, parent), container_(&c) {
    // One sheet serves both writing the first profile and editing an existing one. A missing
    // portfolio changes the title and leaves the fields at their defaults.
    setObjectName(QStringLiteral("portfolioEditorSheet"));
    QVBoxLayout* col = nullptr;
    freelanceSheetFrame(this, portfolio ? tr2(QStringLiteral("عدّل ملفّك"), QStringLiteral("Edit your profile"))
                                        : tr2(QStringLiteral("اكتب ملفّك"), QStringLiteral("Write your profile")),
                        &col);
    // Falling back to a default portfolio lets the code below fill the fields without asking again
    // whether one was given.
    const FreelancerPortfolio p = portfolio.value_or(FreelancerPortfolio{});
    // Lists are joined with the Arabic comma, so two skills "A" and "B" appear as "A، B". save()
    // hands the edited text to listFromTextForTest, which has to accept this separator, or saving
    // an untouched list would change it.
    const QString joiner = QStringLiteral("، ");
    bio_ = freelance_ui::area(col, tr2(QStringLiteral("نبذة"), QStringLiteral("About")), QStringLiteral("portfolioBio"), 4);
    bio_->setPlainText(p.bio.value_or(QString()));
    auto* counter = freelance_ui::text(QString(), 11, 400, 1, domain_look::textMuted());
    counter->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(counter, 0, Qt::AlignTrailing);
    // Cuts the text to the limit and updates the counter. size() counts UTF-16 units, so an emoji
    // outside the basic plane takes two. With 4005 units pasted, the text is cut to 4000, which
    // fires textChanged again; that inner run finds 4000, cuts nothing and so ends the recursion.
    // Both runs then show 4000/4000.
    const auto count = [this, counter] {
        // At most 4000 characters, as the server keeps them.
        if (bio_->toPlainText().size() > 4000) {
            QTextCursor cursor = bio_->textCursor();
            bio_->setPlainText(bio_->toPlainText().left(4000));
            // Replacing the text moves the caret to the start, so it is put back at the end of the
            // shortened text for the user to go on from.
            cursor.setPosition(4000);
            bio_->setTextCursor(cursor);
        }
        counter->setText(QStringLiteral("%1/4000").arg(bio_->toPlainText().size()));
    };
    connect(bio_, &QPlainTextEdit::textChanged, this, count);
    // The stored text was set before the signal was connected, so the counter needs this one call
    // to show its length.
    count();
    const QString separate = tr2(QStringLiteral("افصل بينها بفاصلة"), QStringLiteral("Separate them with commas"));
    // Adds a one-line field, its stored values and the hint about commas, in that order. The
    // lambda captures constructor locals by reference, so it must not be kept for later use.
    const auto listField = [&](const QString& name, const QString& label, const QStringList& values) {
        QLineEdit* edit = freelance_ui::field(col, label, name);
        edit->setText(values.join(joiner));
        col->addWidget(freelance_ui::text(separate, 11, 400, 1, domain_look::textMuted()));
        return edit;
    };
    skills_ = listField(QStringLiteral("portfolioSkills"), tr2(QStringLiteral("مهاراتي"), QStringLiteral("Skills")), p.skills);
    languages_ = listField(QStringLiteral("portfolioLanguages"), tr2(QStringLiteral("لغاتي"), QStringLiteral("Languages")), p.languages);
    cities_ = listField(QStringLiteral("portfolioCities"), tr2(QStringLiteral("المدن التي أخدمها"), QStringLiteral("Cities I serve")), p.servedCities);
    remote_ = freelance_ui::toggle(col, tr2(QStringLiteral("أعمل عن بُعد"), QStringLiteral("I work remotely")), QStringLiteral("portfolioRemote"), p.remoteOk);
    onsite_ = freelance_ui::toggle(col, tr2(QStringLiteral("أعمل في الموقع"), QStringLiteral("I work on site")), QStringLiteral("portfolioOnsite"), p.onsiteOk);
    QLabel* error = freelance_ui::errorLine();
    col->addWidget(error);
    setErrorLine(error);
    auto* button = new GoldCtaButton(freelanceSaveLabel());
    button->setObjectName(QStringLiteral("savePortfolio"));
    col->addWidget(button);
    setMainButton(button, [this] { save(); });
}

// Builds a new portfolio from the fields and sends it as a whole, not as a list of changes. There
// is no local check here, so the error line is only used when the write fails.
void PortfolioEditorSheet::save() {
    FreelancerPortfolio p;
    // A blank bio stays unset instead of being stored as an empty string. The constructor shows an
    // unset bio as empty text, so the two directions agree.
    if (const QString bio = bio_->toPlainText().trimmed(); !bio.isEmpty()) p.bio = bio;
    p.skills = freelance::listFromTextForTest(skills_->text());
    p.languages = freelance::listFromTextForTest(languages_->text());
    p.servedCities = freelance::listFromTextForTest(cities_->text());
    p.remoteOk = remote_->isChecked();
    p.onsiteOk = onsite_->isChecked();
    di::ProviderContainer* c = container_;
    std::shared_ptr<FreelancerRepository> repo = c->read(freelancerRepositoryProvider);
    // The success callback refreshes the portfolio provider through the container alone, so pages
    // bound to it reload.
    auto t = write([repo, p] { return repo->savePortfolio(p); }, [c] { c->invalidate(freelancerPortfolioProvider); },
                   [](std::exception_ptr) { return freelance::saveFailedText(); });
    Q_UNUSED(t);
}

// The portfolio is taken by value and copied into the builder, so later changes on the caller's
// side do not reach the open form.
QCoro::Task<> openPortfolioEditor(QWidget* context, di::ProviderContainer& c, std::optional<FreelancerPortfolio> portfolio) {
    di::ProviderContainer* cp = &c;
    ModalOverlay* overlay = freelance_ui::openSheet(
        context, [cp, portfolio](ModalOverlay* sheet) -> QWidget* { return new PortfolioEditorSheet(*cp, sheet, portfolio); });
    co_await ModalOverlay::result(overlay);
}

// --- Quote detail ---

QuoteDetailSheet::QuoteDetailSheet(di::ProviderContainer& c, QString quoteId, QWidget* parent)
    : QWidget(parent), container_(&c), quoteId_(std::move(quoteId)) {
    setObjectName(QStringLiteral("quoteDetailSheet"));
    // render() looks this layout up again and treats it as a QVBoxLayout, so it has to be
    // installed before the binding below.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(8);
    di::bindTo<di::AsyncValue<QuoteDetail>>(bindings_, c, quoteDetailProvider(quoteId_), [this](const di::AsyncValue<QuoteDetail>& v) { render(v); });
}

// Turns the state of the provider into one widget and swaps it for the current body. A settled
// error or settled data replaces what is shown. While loading, a placeholder appears only if there
// is no body yet; otherwise the old content stays, so a reload does not blank the sheet.
void QuoteDetailSheet::render(const di::AsyncValue<QuoteDetail>& v) {
    // The cast is unchecked and relies on the layout made in the constructor. Change both
    // together.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    QWidget* next = nullptr;
    if (v.hasError() && !v.isLoading()) {
        bool forbidden = false;
        // The error arrives as an exception_ptr, and rethrowing it is the way to learn its type.
        // The final catch swallows everything else, so other errors cannot escape from rendering
        // and get the general failure text.
        try {
            std::rethrow_exception(v.error());
        } catch (const FreelancerException& e) {
            forbidden = e.code() == QLatin1String("FREELANCER_FORBIDDEN");
        } catch (...) {
        }
        next = freelance_ui::text(forbidden ? tr2(QStringLiteral("هذا الصفّ ليس لك. لا يفتحه إلّا طرفاه."),
                                                  QStringLiteral("This record is not yours. Only its two parties can open it."))
                                            : freelance::loadFailedText(),
                                  14, 500, 3);
        next->setObjectName(QStringLiteral("quoteDetailError"));
    } else if (v.hasData() && !v.isLoading()) {
        // These references point into v and are good only during this call. The button callback
        // below therefore copies the deal id.
        const QuoteDetail& d = *v.data();
        const FreelancerQuote& q = d.quote;
        next = new QWidget;
        next->setObjectName(QStringLiteral("quoteDetailContent"));
        auto* col = new QVBoxLayout(next);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        col->addWidget(freelance_ui::text(q.title.value_or(tr2(QStringLiteral("عرضٌ بلا عنوان"), QStringLiteral("Untitled quote"))), 18, 800, 2));
        // Amounts are kept in minor units and need the quote's currency to be formatted.
        col->addWidget(new DomainStatRow(tr2(QStringLiteral("قيمة العرض"), QStringLiteral("Quote amount")), moneyFromMinor(q.amountMinor, q.currency),
                                         QColor::fromRgba(freelance_ui::kSuccess)));
        if (q.validityEndsAt)
            col->addWidget(new DomainStatRow(tr2(QStringLiteral("صالحٌ حتّى"), QStringLiteral("Valid until")), freelance::datePart(*q.validityEndsAt)));
        if (q.negotiable)
            col->addWidget(new DomainStatRow(tr2(QStringLiteral("قابل للتفاوض"), QStringLiteral("Negotiable")), tr2(QStringLiteral("نعم"), QStringLiteral("Yes"))));
        if (d.description && !d.description->trimmed().isEmpty()) {
            col->addWidget(freelance_ui::text(tr2(QStringLiteral("ما عُرض عليك"), QStringLiteral("What was offered")), 14, 700));
            col->addWidget(freelance_ui::text(*d.description, 13, 400, 12, domain_look::textSecondary()));
        }
        if (!d.milestones.empty()) {
            col->addWidget(freelance_ui::text(tr2(QStringLiteral("جدول الدفعات المقترح"), QStringLiteral("Proposed payment schedule")), 14, 700));
            AppText* note = freelance_ui::text(tr2(QStringLiteral("هذا جدولٌ مُقترَح فقط. لم يُحجز منه شيء بعد."),
                                                   QStringLiteral("This is a proposed schedule only. Nothing in it is held yet.")),
                                               12, 400, 2, domain_look::textMuted());
            note->setObjectName(QStringLiteral("milestonesDeclaredNote"));
            col->addWidget(note);
            // Rows are numbered from 0 in list order, so the first one is named quoteMilestone_0.
            int i = 0;
            for (const QuoteMilestone& m : d.milestones) {
                auto* row = new QWidget;
                row->setObjectName(QStringLiteral("quoteMilestone_%1").arg(i++));
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                // Joining only the parts that exist avoids stray separators: a title "Logo"
                // without a date reads "• Logo", and the dot between parts appears only when both
                // are present.
                QStringList parts;
                if (m.title) parts << *m.title;
                if (m.dueAt) parts << freelance::datePart(*m.dueAt);
                line->addWidget(freelance_ui::text(QStringLiteral("• ") + parts.join(QStringLiteral(" · ")), 13, 400, 2), 1);
                // A milestone is shown in the currency of its quote.
                if (m.amountMinor) line->addWidget(freelance_ui::amountText(moneyFromMinor(m.amountMinor, q.currency), 13, 600));
                col->addWidget(row);
            }
        }
        // Work can only be delivered under a contract, and this check also guards the read of
        // contractId below.
        if (q.hasContract()) {
            auto* work = new IconLabelButton(u"inventory_2", tr2(QStringLiteral("تسليمات العمل"), QStringLiteral("Work delivered")));
            work->setObjectName(QStringLiteral("quoteDetailOpenWork"));
            work->setMinimumHeight(40);
            styleAsGoldOutlineButton(work);
            const QString deal = *q.contractId;
            di::ProviderContainer* c = container_;
            // After the dismiss, the callback works from its captured container and deal id and no
            // longer reads members of the sheet.
            connect(work, &QPushButton::clicked, this, [this, c, deal] {
                // The work page opens over the sheet's page; the sheet gives way to it.
                if (ModalOverlay* o = ModalOverlay::topmostOver(this)) o->dismiss();
                if (AppRouter* r = workspace_ui::router(*c)) r->push(AppRoutes::dealWorkPath(deal));
            });
            col->addWidget(work);
        }
        // The status is compared in upper case, so "draft" and "DRAFT" both match. A quote without
        // a status gets no send button.
        if (q.status && q.status->toUpper() == u"DRAFT") addDraftSend(col);
    } else if (!body_) {
        next = freelance_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
    } else {
        // No widget was built on this path, so it has to return before the swap below.
        return;
    }
    workspace_ui::replaceIn(layout, body_, next);
}

// Adds an error line and a send button to freshly rendered content. The flow outlives that
// content: it is made once and reused on later renders, so its busy and error states survive a
// reload and finished is connected only once.
void QuoteDetailSheet::addDraftSend(QVBoxLayout* col) {
    if (!send_) {
        di::ProviderContainer* cp = container_;
        send_ = new NewQuoteFlow(cp->read(freelancerRepositoryProvider), [cp] { cp->invalidate(freelancerQuotesProvider); }, this);
        // Ties the flow to the stored draft, so sending goes on with this quote instead of
        // starting another.
        send_->continueDraft(quoteId_);
        connect(send_, &NewQuoteFlow::finished, this, [this] {
            // This sheet is given no overlay pointer, so it looks up the one it sits in when it
            // needs to close.
            if (ModalOverlay* o = ModalOverlay::topmostOver(this)) o->dismiss();
        });
    }
    QLabel* error = freelance_ui::errorLine();
    col->addWidget(error);
    auto* send = new GoldCtaButton(tr2(QStringLiteral("أرسل العرض"), QStringLiteral("Send quote")));
    send->setObjectName(QStringLiteral("quoteDetailSend"));
    col->addWidget(send);
    QPointer<QuoteDetailSheet> self = this;
    // The label and the button are captured as raw pointers. That holds only because they belong
    // to the same content widget and the connection below ends with the button.
    const auto apply = [self, error, send] {
        if (!self) return;
        freelance_ui::setError(error, self->send_->error());
        freelance_ui::setBusy(send, self->send_->busy(), [self] {
            if (!self) return;
            // The message bar of the page below, taken now: a sheet closed meanwhile still reports.
            ModalOverlay* o = ModalOverlay::topmostOver(self);
            QPointer<QWidget> host = o ? o->parentWidget() : self->window();
            // There is no form on this sheet, so the input is left empty; the flow already knows
            // the draft by its id.
            auto t = self->send_->submit(true, {}, [host](const QString& text) {
                if (host) showAppSnack(host, text);
            });
            Q_UNUSED(t);
        });
    };
    // The button, not the sheet, is the context object. When a new render replaces the content,
    // the connection goes with the old button; otherwise each later change would write to deleted
    // widgets.
    connect(send_, &NewQuoteFlow::changed, send, apply);
    // Gives the new button its press action and shows the flow's present state, for instance when
    // a render happens while a send is running.
    apply();
}

// Wraps the detail in a scroll area, since a long description or schedule can be taller than the
// overlay.
QCoro::Task<> openQuoteDetail(QWidget* context, di::ProviderContainer& c, QString quoteId) {
    di::ProviderContainer* cp = &c;
    ModalOverlay* overlay = freelance_ui::openSheet(context, [cp, quoteId](ModalOverlay*) -> QWidget* {
        auto* scroll = new QScrollArea;
        // The sheet follows the width of the viewport, so its text wraps; this is why the
        // horizontal bar can be switched off.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Both the scroll area and the widget inside its viewport need a transparent background
        // for the overlay's own surface to show through. The selector uses the object name Qt
        // gives to the viewport.
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
        auto* sheet = new QuoteDetailSheet(*cp, quoteId);
        scroll->setWidget(sheet);
        // Keeps a usable height while the sheet holds only the placeholder.
        scroll->setMinimumHeight(320);
        return scroll;
    });
    co_await ModalOverlay::result(overlay);
}

// --- Service edit ---

ServiceEditSheet::ServiceEditSheet(di::ProviderContainer& c, ModalOverlay* overlay, FreelancerService service, QWidget* parent)
    : FreelanceWriteSheet(overlay, parent), container_(&c), service_(std::move(service)) {
    // service_ keeps the service as it was when the sheet opened. It fills the fields now and is
    // the base that save() compares them with later.
    setObjectName(QStringLiteral("serviceEditSheet"));
    // Reads the member and not the parameter, which has already been moved from.
    const freelance::ServiceEditForm start = freelance::ServiceEditForm::of(service_);
    QVBoxLayout* col = nullptr;
    freelanceSheetFrame(this, tr2(QStringLiteral("عدّل الخدمة"), QStringLiteral("Edit the service")), &col);
    name_ = freelance_ui::field(col, freelanceServiceNameLabel(), QStringLiteral("serviceName"));
    name_->setText(start.name);
    description_ = freelance_ui::area(col, freelanceDescriptionLabel(), QStringLiteral("serviceDesc"), 3);
    description_->setPlainText(start.description);
    price_ = freelance_ui::field(col, freelancePriceLabel(), QStringLiteral("servicePrice"));
    freelanceNumberField(price_, true);
    price_->setText(start.price);
    days_ = freelance_ui::field(col, freelanceDaysLabel(), QStringLiteral("serviceDays"));
    freelanceNumberField(days_, false);
    days_->setText(start.days);
    active_ = freelance_ui::toggle(col, freelanceListedLabel(), QStringLiteral("serviceActive"), start.active,
                                   tr2(QStringLiteral("أطفئها لترفعها من العرض دون حذفها."),
                                       QStringLiteral("Turn it off to take it off the shelf without deleting it.")));
    QLabel* error = freelance_ui::errorLine();
    col->addWidget(error);
    setErrorLine(error);
    auto* button = new GoldCtaButton(freelanceSaveLabel());
    button->setObjectName(QStringLiteral("saveService"));
    col->addWidget(button);
    setMainButton(button, [this] { save(); });
}

// Passes the original service and the edited form to checkServiceEdit, which gives back either the
// edit to send or a problem to show. A problem ends the save before any request is made.
void ServiceEditSheet::save() {
    // The values follow the field order of ServiceEditForm. The first four are all strings, so the
    // compiler would not notice a swap.
    freelance::ServiceEditForm form{name_->text(), description_->toPlainText(), price_->text(), days_->text(), active_->isChecked()};
    std::variant<ServiceEdit, QString> checked = freelance::checkServiceEdit(service_, form);
    if (const QString* problem = std::get_if<QString>(&checked)) {
        showError(*problem);
        return;
    }
    di::ProviderContainer* c = container_;
    std::shared_ptr<FreelancerRepository> repo = c->read(freelancerRepositoryProvider);
    // The id is copied so that the action does not need the sheet or its service_ member.
    const QString id = service_.id;
    ServiceEdit edit = std::get<ServiceEdit>(std::move(checked));
    auto t = write([repo, id, edit] { return repo->updateService(id, edit); }, [c] { c->invalidate(freelancerServicesProvider); },
                   [](std::exception_ptr) { return freelance::saveFailedText(); });
    Q_UNUSED(t);
}

// The service is copied into the builder, so the form does not depend on the list it was picked
// from, which may reload while the sheet is open.
QCoro::Task<> openServiceEdit(QWidget* context, di::ProviderContainer& c, FreelancerService service) {
    di::ProviderContainer* cp = &c;
    ModalOverlay* overlay = freelance_ui::openSheet(
        context, [cp, service](ModalOverlay* sheet) -> QWidget* { return new ServiceEditSheet(*cp, sheet, service); });
    co_await ModalOverlay::result(overlay);
}
