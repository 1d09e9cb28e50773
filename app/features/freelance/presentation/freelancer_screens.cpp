/*
 * Shows a freelancer's quotes, services and profile, each on a page that follows one provider. A
 * constructor makes the body slot and the floating button, puts them in the workspace frame and
 * binds the provider last, so that an answer finds the widgets in place. Answers go to `render`,
 * which turns records into tiles or panels; loading and failure are handled by the slot. Clicks
 * open sheets with copies of what they need, and the refresh and retry actions invalidate the
 * provider, which leads back through the same binding.
 */
#include "app/features/freelance/presentation/freelancer_screens.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/freelance/domain/freelance_rules.h"
#include "app/features/freelance/presentation/freelance_sheets.h"
#include "app/features/freelance/presentation/freelance_ui.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

using freelance_ui::FreelanceBodySlot;

namespace {

// The workspace frame around `slot`, with a refresh button (F5 too) that invalidates the page's provider.
void freelanceFrame(di::ProviderContainer& c, QWidget* page, const QString& title, const char* key, FreelanceBodySlot* slot,
                    QWidget* floating, std::function<void()> refresh) {
    QToolButton* again = workspace_ui::refreshAction(page, QStringLiteral("freelanceRefresh"), refresh);
    WorkspaceScaffoldOptions o;
    o.title = title;
    o.body = slot;
    o.actions = {again};
    o.floatingActionButton = floating;
    o.currentKey = QString::fromLatin1(key);
    // The page's own layout holds nothing but the scaffold, without margins, so the frame reaches
    // the page's edges.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WorkspaceScaffold(c, std::move(o)));
}

// Binds a provider to a slot for pages that need nothing beyond drawing the value. The closure
// keeps raw pointers to the container, the provider and the slot, so all three must live as long
// as the binding; the providers passed in this file are not locals, which is why the lambdas can
// name them without a capture.
template <class T, class Render>
void freelanceFollow(di::Bindings& bindings, di::ProviderContainer& c, const di::FutureProvider<T>& provider, FreelanceBodySlot* slot,
                     Render render) {
    di::ProviderContainer* cp = &c;
    const di::FutureProvider<T>* p = &provider;
    di::bindTo<di::AsyncValue<T>>(bindings, c, provider, [slot, cp, p, render](const di::AsyncValue<T>& v) {
        // The order of the tests matters. A value can still hold earlier data while it reloads or
        // after it failed, so asking for data first would draw the old data again and hide the
        // failure.
        if (v.isLoading()) {
            slot->showSpinnerUnlessShown();
        } else if (v.hasError()) {
            slot->showFailure(freelance::loadFailedText(), [cp, p] { cp->invalidate(*p); }, QStringLiteral("freelanceLoadError"));
        } else if (v.hasData()) {
            render(*v.data());
        }
    });
}

AppText* freelanceBodyText(const QString& value, int lines = 20) { return freelance_ui::text(value, 13, 400, lines, domain_look::textSecondary()); }

}  // namespace

// --- Quotes ---

FreelancerQuotesScreen::FreelancerQuotesScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("freelancerQuotesScreen"));
    slot_ = new FreelanceBodySlot;
    QPushButton* add = freelance_ui::floatingButton(QStringLiteral("newQuote"), tr2(QStringLiteral("عرض جديد"), QStringLiteral("New quote")), u"add");
    di::ProviderContainer* cp = &c;
    connect(add, &QPushButton::clicked, this, [this, cp] {
        // A QCoro task starts at once and carries on after its `Task` object is gone, so the
        // handle may leave scope while the sheet is open. `Q_UNUSED` only quiets the compiler. The
        // other click handlers here do the same.
        auto t = openNewQuote(this, *cp);
        Q_UNUSED(t);
    });
    freelanceFrame(c, this, tr2(QStringLiteral("عروضي"), QStringLiteral("My quotes")), "freelancer.quotes", slot_, add,
                   [cp] { cp->invalidate(freelancerQuotesProvider); });
    freelanceFollow(bindings_, c, freelancerQuotesProvider, slot_, [this](const std::vector<FreelancerQuote>& q) { render(q); });
}

void FreelancerQuotesScreen::render(const std::vector<FreelancerQuote>& quotes) {
    // The page and its quick actions stay through reloads (a failure replaces them); only the
    // list under them is made anew.
    // (a page hidden by the slot is on its way out)
    if (!page_ || (page_->isHidden() && page_->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
        // `isHidden()` alone is also true for a new page that has not been shown yet, and would
        // rebuild it for nothing; the explicit attribute marks one that was hidden on purpose. So
        // the first answer builds the page, a reload's answer reuses it, and the answer after a
        // failure builds it again.
        page_ = freelance_ui::listPage(&column_);
        if (QWidget* quick = WorkspaceQuickActions::ofActive(*container_)) column_->addWidget(quick);
        // This stretch must stay the last item: it pushes the content to the top, and the
        // insertion at the end of this method counts on it.
        column_->addStretch(1);
        slot_->place(page_);
    }
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    // The nested column takes over the outer spacing, which `listPage` sets to 8, so gaps look the
    // same at both levels.
    col->setSpacing(column_->spacing());
    if (quotes.empty()) {
        auto* m = new DomainMessage(tr2(QStringLiteral("لا عروض بعد"), QStringLiteral("No quotes yet")));
        m->setObjectName(QStringLiteral("freelancerQuotesEmpty"));
        col->addWidget(m);
    }
    di::ProviderContainer* c = container_;
    std::vector<freelance_ui::FreelanceTile> tiles;
    for (const FreelancerQuote& q : quotes) {
        freelance_ui::FreelanceTile t;
        // The prefix keeps quote keys apart from other names. For id `42` the card is
        // `freelancerQuote_42`, and the list names its title button `freelancerQuote_42_open`.
        t.key = QStringLiteral("freelancerQuote_") + q.id;
        t.title = q.title.value_or(QStringLiteral("—"));
        // An empty text leaves the optional unset, so the card gets no second line rather than a
        // blank one.
        if (const QString sub = freelance::freelancerQuoteSubtitle(q); !sub.isEmpty()) t.subtitle = sub;
        // The amount is handed over in minor units with the quote's own currency, so quotes in
        // different currencies can share the list.
        t.value = moneyFromMinor(q.amountMinor, q.currency);
        t.tone = freelance_ui::toneColor(freelance::freelancerQuoteTone(q.status));
        // Copied because the callback runs long after this loop, when the vector behind `q` may
        // have been replaced.
        const QString id = q.id;
        t.open = [this, c, id] {
            auto task = openQuoteDetail(this, *c, id);
            Q_UNUSED(task);
        };
        tiles.push_back(std::move(t));
    }
    if (!tiles.empty()) {
        auto* list = new freelance_ui::FreelanceTileList;
        list->setObjectName(QStringLiteral("freelancerQuotesList"));
        list->setAccessibleName(tr2(QStringLiteral("عروض الأسعار"), QStringLiteral("Quotes")));
        list->setTiles(std::move(tiles));
        col->addWidget(list);
    }
    // `count() - 1` is the slot just before the stretch. On a new page with quick actions the
    // column holds two items, so the content goes in at 1, between them; without quick actions it
    // goes in at 0.
    workspace_ui::replaceAt(column_, list_, content, column_->count() - 1);
}

// --- Services ---

FreelancerServicesScreen::FreelancerServicesScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("freelancerServicesScreen"));
    slot_ = new FreelanceBodySlot;
    QPushButton* add =
        freelance_ui::floatingButton(QStringLiteral("newService"), tr2(QStringLiteral("خدمة جديدة"), QStringLiteral("New service")), u"add");
    di::ProviderContainer* cp = &c;
    connect(add, &QPushButton::clicked, this, [this, cp] {
        auto t = openNewService(this, *cp);
        Q_UNUSED(t);
    });
    freelanceFrame(c, this, tr2(QStringLiteral("خدماتي"), QStringLiteral("My services")), "freelancer.services", slot_, add,
                   [cp] { cp->invalidate(freelancerServicesProvider); });
    freelanceFollow(bindings_, c, freelancerServicesProvider, slot_, [this](const std::vector<FreelancerService>& s) { render(s); });
}

// Unlike the quotes page, this one builds a whole new page for each answer and keeps no pointer to
// the previous one, so there is no state to check first.
void FreelancerServicesScreen::render(const std::vector<FreelancerService>& services) {
    QVBoxLayout* col = nullptr;
    QScrollArea* page = freelance_ui::listPage(&col);
    if (services.empty()) {
        auto* m = new DomainMessage(tr2(QStringLiteral("لم تضف خدمةً بعد"), QStringLiteral("You have not added a service yet")));
        m->setObjectName(QStringLiteral("freelancerServicesEmpty"));
        col->addWidget(m);
    }
    di::ProviderContainer* c = container_;
    std::vector<freelance_ui::FreelanceTile> tiles;
    for (const FreelancerService& s : services) {
        freelance_ui::FreelanceTile t;
        t.key = QStringLiteral("freelancerService_") + s.id;
        t.title = s.name.value_or(QStringLiteral("—"));
        if (const QString sub = freelance::serviceSubtitle(s); !sub.isEmpty()) t.subtitle = sub;
        t.value = moneyFromMinor(s.priceMinor, s.currency);
        t.tone = freelance_ui::toneColor(freelance::serviceTone(s.status));
        // Captures the whole record, not just its id: the editor starts from the values this row
        // was drawn with and needs no load of its own. The next answer makes new tiles with new
        // copies.
        t.open = [this, c, s] {
            auto task = openServiceEdit(this, *c, s);
            Q_UNUSED(task);
        };
        tiles.push_back(std::move(t));
    }
    if (!tiles.empty()) {
        auto* list = new freelance_ui::FreelanceTileList;
        list->setObjectName(QStringLiteral("freelancerServicesList"));
        list->setAccessibleName(tr2(QStringLiteral("الخدمات"), QStringLiteral("Services")));
        list->setTiles(std::move(tiles));
        col->addWidget(list);
    }
    // Takes up the spare height so that a short list stays at the top.
    col->addStretch(1);
    slot_->place(page);
}

// --- Portfolio ---

FreelancerPortfolioScreen::FreelancerPortfolioScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("freelancerPortfolioScreen"));
    slot_ = new FreelanceBodySlot;
    // The label starts empty because it depends on whether a profile exists, which is unknown
    // until the provider answers. Hiding the button until then also means that a first load that
    // fails without data offers no editing.
    edit_ = freelance_ui::floatingButton(QStringLiteral("editPortfolio"), QString(), u"edit");
    edit_->hide();
    di::ProviderContainer* cp = &c;
    connect(edit_, &QPushButton::clicked, this, [this, cp] {
        // `held_` is copied into the coroutine's parameter, so an answer that arrives while the
        // editor is open does not change what it was opened with. An empty `held_` opens it for a
        // profile not yet written.
        auto t = openPortfolioEditor(this, *cp, held_);
        Q_UNUSED(t);
    });
    freelanceFrame(c, this, tr2(QStringLiteral("أعمالي"), QStringLiteral("My work")), "freelancer.portfolio", slot_, edit_,
                   [cp] { cp->invalidate(freelancerPortfolioProvider); });
    // Written out instead of using `freelanceFollow`, since the button needs updating in the
    // loading and failed states too. There are two levels of absence: `hasData()` false means that
    // nothing was loaded, while data holding `std::nullopt` means that it loaded and there is no
    // profile.
    di::bindTo<di::AsyncValue<std::optional<FreelancerPortfolio>>>(
        bindings_, c, freelancerPortfolioProvider, [this, cp](const di::AsyncValue<std::optional<FreelancerPortfolio>>& v) {
            // The button follows the value held, also through a reload or a failure that kept it.
            if (v.hasData()) {
                held_ = *v.data();
                edit_->setText(held_ ? tr2(QStringLiteral("عدّل ملفّك"), QStringLiteral("Edit your profile"))
                                     : tr2(QStringLiteral("اكتب ملفّك"), QStringLiteral("Write your profile")));
                // The two labels differ in length and by language, so the width is worked out
                // again after each `setText`: a label 110 pixels wide gives a minimum of 174.
                edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(edit_->text()) + 64);
                edit_->show();
            }
            // A separate test rather than an `else` of the one above: during a reload that kept
            // its data both run, the first refreshing the button and this one leaving the shown
            // body in place.
            if (v.isLoading()) {
                slot_->showSpinnerUnlessShown();
            } else if (v.hasError()) {
                slot_->showFailure(freelance::loadFailedText(), [cp] { cp->invalidate(freelancerPortfolioProvider); },
                                   QStringLiteral("freelanceLoadError"));
            } else if (v.hasData()) {
                render(*v.data());
            }
        });
}

void FreelancerPortfolioScreen::render(const std::optional<FreelancerPortfolio>& portfolio) {
    if (!portfolio) {
        // Nothing failed here, so the retry callback is passed empty.
        auto* m = new DomainMessage(tr2(QStringLiteral("لم تكتب ملفّك بعد"), QStringLiteral("You have not written your profile yet")), {},
                                    QStringLiteral("badge"));
        m->setObjectName(QStringLiteral("freelancerPortfolioEmpty"));
        slot_->place(m);
        return;
    }
    QVBoxLayout* col = nullptr;
    QScrollArea* page = freelance_ui::listPage(&col);
    const FreelancerPortfolio& p = *portfolio;
    // Panels appear in the order of the calls below, since each call appends to `col`. The lambda
    // captures by reference and must not outlive this method.
    const auto panel = [&](const char* name, const QString& title, QWidget* child) {
        auto* w = new DomainPanel(title, nullptr, child);
        w->setObjectName(QString::fromLatin1(name));
        col->addWidget(w);
        return w;
    };
    // Trimming serves only the test: a bio of nothing but spaces gets no panel, while any other is
    // shown exactly as stored.
    if (p.bio && !p.bio->trimmed().isEmpty()) panel("portfolioAbout", tr2(QStringLiteral("نبذة"), QStringLiteral("About")), freelanceBodyText(*p.bio));
    if (!p.skills.isEmpty()) {
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 6);
        for (const QString& skill : p.skills) {
            auto* chip = new QLabel(skill);
            // `name()` yields `#rrggbb` without alpha, so a translucent theme colour is drawn
            // opaque here.
            chip->setStyleSheet(QStringLiteral("QLabel{border:1px solid %1;border-radius:12px;padding:3px 10px;color:%2;}")
                                    .arg(domain_look::panelBorder().name(), domain_look::textMain().name()));
            flow->addWidget(chip);
        }
        panel("portfolioSkills", tr2(QStringLiteral("مهاراتي"), QStringLiteral("Skills")), chips);
    }
    if (!p.languages.isEmpty())
        panel("portfolioLanguages", tr2(QStringLiteral("لغاتي"), QStringLiteral("Languages")), freelanceBodyText(p.languages.join(QStringLiteral(" · "))));
    // This panel has no condition, so a profile with every other part empty still shows something,
    // and a false flag appears as a row that is not done instead of vanishing.
    auto* how = new QWidget;
    auto* howCol = new QVBoxLayout(how);
    howCol->setContentsMargins(0, 0, 0, 0);
    howCol->addWidget(new DomainCheckRow({.label = tr2(QStringLiteral("أعمل عن بُعد"), QStringLiteral("I work remotely")), .done = p.remoteOk}));
    howCol->addWidget(new DomainCheckRow({.label = tr2(QStringLiteral("أعمل في الموقع"), QStringLiteral("I work on site")), .done = p.onsiteOk}));
    panel("portfolioHow", tr2(QStringLiteral("طريقة عملي"), QStringLiteral("How I work")), how);
    if (!p.servedCities.isEmpty())
        panel("portfolioCities", tr2(QStringLiteral("المدن التي أخدمها"), QStringLiteral("Cities I serve")),
              freelanceBodyText(p.servedCities.join(QStringLiteral(" · "))));
    col->addStretch(1);
    slot_->place(page);
}
