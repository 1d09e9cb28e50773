/*
 * Builds the ledger tab that shows instalment plans, the people who owe the merchant and the
 * customer list, each fed by its own provider. makeLedgerCustomersTab watches the plans first, and
 * once they have arrived it creates CreditDebtorsBlock and the customer section, which then watch
 * their own lists. The debtors' order lives in clientSortProvider rather than in the widget: the
 * chips write it and a binding brings it back to them. Taps open the plan screen or the client
 * sheet through a raw container pointer, so the container has to outlive these widgets.
 */
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/money/display_formats.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/client_sheet.h"
#include "app/features/merchant/books/presentation/new_plan_sheet.h"
#include "app/features/merchant/books/presentation/plan_screen.h"
#include "app/features/merchant/books/presentation/ledger_screen.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace books {

// The amount arrives as text in minor units. An absent amount becomes a dash, so it can be told
// apart from a real zero, while text that does not parse as a 64-bit integer is shown as zero with
// the currency after it.
QString planMoney(const std::optional<QString>& minor, const QString& currency) {
    if (!minor) return QStringLiteral("—");
    bool ok = false;
    const qint64 n = minor->toLongLong(&ok);
    return plainMoneyText(MinorUnits(ok ? n : 0)) + u' ' + displayCurrency(currency);
}

// The match is exact and case-sensitive. Any other text, including an empty one or "green" in
// lower case, gets the neutral grey, so a new value from the server still has a colour.
QColor healthTone(const QString& health) {
    if (health == u"GREEN") return QColor(0x4D, 0xD2, 0xB5);
    if (health == u"YELLOW") return QColor(0xE5, 0x9B, 0x47);
    if (health == u"RED") return QColor(0xE2, 0x6B, 0x6B);
    return QColor(0xA8, 0xB0, 0xC0);
}

// The switch has no default, which lets the compiler warn when an order is added without a label.
// riskDesc breaks out to the return at the end, so every path returns; a value without a case of
// its own would carry that same label.
QString clientSortLabel(ClientSort s) {
    switch (s) {
    case ClientSort::dueAsc: return tr2(QStringLiteral("الأقرب موعدًا"), QStringLiteral("Due soonest"));
    case ClientSort::overdueFirst: return tr2(QStringLiteral("المتأخّرون أولًا"), QStringLiteral("Late first"));
    case ClientSort::amountDesc: return tr2(QStringLiteral("الأكبر مبلغًا"), QStringLiteral("Largest amount"));
    case ClientSort::riskDesc: break;
    }
    return tr2(QStringLiteral("الأقلّ التزامًا"), QStringLiteral("Least reliable"));
}

// Shared by the debtor's subtitle and the plan card, so both word it alike. The number is not
// checked here: both callers ask for it when their count is above zero.
QString overdueInstalments(qint64 n) {
    return tr2(QStringLiteral("متأخّر: ") + QString::number(n) + QStringLiteral(" قسط"), QStringLiteral("Overdue: ") + QString::number(n) + QStringLiteral(" instalments"));
}

// Collects the parts that apply and joins them with a dot, the due date before the overdue count.
// A debtor with a next due date and 2 overdue instalments gets both parts in one line; with no
// date and a count of 0 the result is nullopt rather than an empty text, so the tile is given no
// subtitle.
std::optional<QString> debtorSubtitle(const MerchantClient& c) {
    QStringList parts;
    if (c.nextDue) parts << tr2(QStringLiteral("القسط القادم: "), QStringLiteral("Next instalment: ")) + bidi::ltr(*c.nextDue);
    if (c.overdueCount > 0) parts << overdueInstalments(c.overdueCount);
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

}  // namespace books

namespace {

// A function and not a constant, so the language is read each time a name is needed and a change
// of language reaches the next build.
QString creditFallbackName() { return tr2(QStringLiteral("عميل"), QStringLiteral("Customer")); }

// The heading, the four order chips and the debtors in the server's order for the chosen one.
class CreditDebtorsBlock : public QWidget {
public:
    explicit CreditDebtorsBlock(di::ProviderContainer& c) {
        setObjectName(QStringLiteral("creditDebtors"));
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        col->addWidget(domain_look::text(tr2(QStringLiteral("من عليه دَين"), QStringLiteral("Who owes you")), 16, 800, 1, domain_look::textMain()));
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        // Button groups are exclusive by default, so checking one chip clears the one before it.
        group_ = new QButtonGroup(this);
        di::ProviderContainer* container = &c;
        for (ClientSort s : kClientSorts) {
            auto* b = new QPushButton(books::clientSortLabel(s));
            b->setObjectName(QStringLiteral("clientSort_") + clientSortWire(s));
            b->setCheckable(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setMinimumHeight(30);
            // The enum value serves as the button's id, which is how the binding at the end of the
            // constructor finds the chip for an order.
            group_->addButton(b, int(s));
            chips->addWidget(b);
            // Any chip, the selected one too, asks for the list in its order.
            connect(b, &QPushButton::clicked, this, [container, s] {
                // Choosing the order already in force would bring no change of value, so the list
                // is invalidated by hand to be fetched again. Another order is written to the
                // provider, and the checked chip follows from there.
                if (container->read(clientSortProvider) == s) container->invalidate(merchantClientsProvider);
                else container->read(clientSortProvider.notifier)->set(s);
            });
        }
        chips->addStretch();
        auto* chipRow = new QWidget;
        chipRow->setLayout(chips);
        auto* scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setFixedHeight(42);
        // A strip: it scrolls across by the wheel and by the keyboard's focus, with no bar under the chips.
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        chipRow->setAttribute(Qt::WA_TranslucentBackground);
        scroller->setWidget(chipRow);
        col->addWidget(scroller);
        col->addWidget(new BooksAsyncSection<std::vector<MerchantClient>>(
            c, merchantClientsProvider, [container, this](const di::AsyncValue<std::vector<MerchantClient>>& v) -> QWidget* {
                // The order of these tests matters. Progress shows while there is nothing to
                // display yet, so a refresh with earlier data keeps the rows on screen; an error
                // comes before the data, so a failed load replaces them with the message. Past
                // both tests the data is taken as present and dereferenced.
                if (v.isLoading() && !v.hasData()) return books_ui::progress(QStringLiteral("creditDebtorsLoading"));
                if (v.hasError()) {
                    return books_ui::message(tr2(QStringLiteral("تعذّر تحميل قائمة المدينين."), QStringLiteral("Could not load the debtor list.")));
                }
                if (v.data()->empty()) return books_ui::message(tr2(QStringLiteral("لا أحد عليه دَين الآن."), QStringLiteral("Nobody owes you.")));
                auto* list = new QWidget;
                auto* rows = new QVBoxLayout(list);
                rows->setContentsMargins(0, 0, 0, 0);
                rows->setSpacing(6);
                for (const MerchantClient& client : *v.data()) {
                    DomainListTile::Options o;
                    // Name first, then phone, then the general word. Presence is what counts, so a
                    // name that is present but empty is used as it stands.
                    o.title = client.buyerName ? *client.buyerName : (client.buyerPhone ? *client.buyerPhone : creditFallbackName());
                    o.subtitle = books::debtorSubtitle(client);
                    o.trailing = moneyFromMinor(client.totalOpen);
                    o.icon = QStringLiteral("person_outline");
                    o.color = books::healthTone(client.health);
                    // Only a debtor with an id or a phone opens their sheet.
                    if (client.buyerUserId || client.buyerPhone) {
                        // The key, the title and the container pointer are captured by value
                        // because client refers into the provider's list, which a refresh can
                        // replace while the tile is still waiting for a tap.
                        const ClientKey key{client.buyerUserId, client.buyerPhone};
                        const QString title = o.title;
                        // The sheet opens over this block's window, and the guarded pointer turns
                        // a tap that comes after the block is destroyed into nothing.
                        QPointer<QWidget> self = this;
                        o.onTap = [self, container, key, title] {
                            if (self) showClientSheet(self->window(), *container, key, title);
                        };
                    }
                    auto* tile = new DomainListTile(o);
                    tile->setObjectName(QStringLiteral("debtor_") + client.buyerUserId.value_or(client.buyerPhone.value_or(QString())));
                    rows->addWidget(tile);
                }
                return list;
            }));
        // Bound last, when all the chips are in the group, so a value delivered at once finds its
        // button. setChecked does not emit clicked, so following the provider here does not run
        // the chips' handler and cannot loop back into a fetch.
        di::bindTo<ClientSort>(bindings_, c, clientSortProvider, [this](const ClientSort& s) {
            if (QAbstractButton* b = group_->button(int(s))) b->setChecked(true);
        });
    }

private:
    QButtonGroup* group_ = nullptr;
    di::Bindings bindings_{this};
};

// One overdue instalment is enough to make the plan late, which shows twice: in the
// half-transparent amber border and in the amber line at the foot of the card. With a count of 0
// the card has neither.
QWidget* creditPlanCard(di::ProviderContainer& c, const InstalmentPlan& p) {
    const bool late = p.overdueCount > 0;
    auto* card = new BooksCard(QString(), QString());
    card->setObjectName(QStringLiteral("plan_") + p.id);
    if (late) card->setBorder(QColor(0xE5, 0x9B, 0x47, 128));
    // The plan screen is opened by id, so a plan without one gets a card that does not react to
    // taps. The id is copied for the callback because p belongs to the provider's list.
    if (!p.id.isEmpty()) {
        di::ProviderContainer* container = &c;
        const QString id = p.id;
        card->setOnTap([container, id] { openInstalmentPlan(*container, id); });
    }
    auto* head = new QHBoxLayout;
    head->addWidget(domain_look::text(p.buyerName ? *p.buyerName : (p.buyerPhone ? *p.buyerPhone : creditFallbackName()), 14, 700, 1,
                                      domain_look::textMain()),
                    1);
    AppText* total = domain_look::text(moneyRun(books::planMoney(p.totalMinor, p.currency)), 14, 800, 1, domain_look::textMain());
    head->addWidget(total);
    card->body()->addLayout(head);
    auto* halves = new QHBoxLayout;
    halves->addWidget(domain_look::text(tr2(QStringLiteral("مدفوع: "), QStringLiteral("Paid: ")) + moneyRun(books::planMoney(p.paidMinor, p.currency)), 12,
                                        600, 1, QColor(0x4D, 0xD2, 0xB5)),
                      1);
    halves->addWidget(domain_look::text(tr2(QStringLiteral("متبقٍّ: "), QStringLiteral("Remaining: ")) +
                                            moneyRun(books::planMoney(p.remainingMinor, p.currency)),
                                        12, 600, 1, QColor(0xA8, 0xB0, 0xC0)),
                      1);
    card->body()->addLayout(halves);
    // The server's value may carry more than the day, so the date part alone is shown, kept left
    // to right inside Arabic text.
    if (p.nextDueDate) {
        card->body()->addWidget(domain_look::text(tr2(QStringLiteral("القسط القادم: "), QStringLiteral("Next instalment: ")) +
                                                      bidi::ltr(ContractRead::datePartOf(*p.nextDueDate)),
                                                  12, 400, 1, domain_look::textMuted()));
    }
    if (late) card->body()->addWidget(domain_look::text(books::overdueInstalments(p.overdueCount), 12, 800, 1, QColor(0xE5, 0x9B, 0x47)));
    return card;
}

// Follows the debtor tile's rule: a customer can be opened when an id or a phone is known, and the
// key carries both. The object name takes the id first, then the phone, and ends right after the
// prefix when neither is there.
QWidget* creditCustomerCard(di::ProviderContainer& c, const MerchantCustomer& m) {
    auto* card = new BooksCard(QString(), QString());
    card->setObjectName(QStringLiteral("customer_") + m.clientUserId.value_or(m.clientPhone.value_or(QString())));
    if (m.clientUserId || m.clientPhone) {
        di::ProviderContainer* container = &c;
        const ClientKey key{m.clientUserId, m.clientPhone};
        const QString title = m.label(creditFallbackName());
        // The callback belongs to the card and needs the card's window, so it holds a guarded
        // pointer that reads as null once the card is destroyed.
        QPointer<QWidget> at = card;
        card->setOnTap([at, container, key, title] {
            if (at) showClientSheet(at->window(), *container, key, title);
        });
    }
    auto* row = new QHBoxLayout;
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(domain_look::text(m.label(creditFallbackName()), 14, 700, 1, domain_look::textMain()));
    col->addWidget(domain_look::text(
        tr2(QString::number(m.trades) + QStringLiteral(" صفقة · ") + QString::number(m.invoices) + QStringLiteral(" فاتورة · ") +
                QString::number(m.instalmentPlans) + QStringLiteral(" خطّة تقسيط"),
            QString::number(m.trades) + QStringLiteral(" deals · ") + QString::number(m.invoices) + QStringLiteral(" invoices · ") +
                QString::number(m.instalmentPlans) + QStringLiteral(" plans")),
        12, 400, 1, domain_look::textMuted()));
    row->addLayout(col, 1);
    row->addWidget(domain_look::text(moneyRun(books::planMoney(m.tradeTotalMinor, QStringLiteral("EGP"))), 14, 800, 1, domain_look::textMain()));
    card->body()->addLayout(row);
    return card;
}

// Has no retry button of its own: after a failure the list is asked for again by the tab's refresh
// shortcut, or when a new load of the plans builds this section anew.
QWidget* creditCustomersSection(di::ProviderContainer& c) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(domain_look::text(tr2(QStringLiteral("العملاء"), QStringLiteral("Customers")), 16, 800, 1, domain_look::textMain()));
    col->addWidget(new BooksAsyncSection<std::vector<MerchantCustomer>>(
        c, merchantCustomersProvider, [container = &c](const di::AsyncValue<std::vector<MerchantCustomer>>& v) -> QWidget* {
            if (v.isLoading() && !v.hasData()) return books_ui::progress();
            if (v.hasError()) return books_ui::message(books::genericFailureText());
            if (v.data()->empty()) return books_ui::message(tr2(QStringLiteral("لا يوجد عملاء بعد."), QStringLiteral("No customers yet.")));
            auto* list = new QWidget;
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(6);
            for (const MerchantCustomer& m : *v.data()) rows->addWidget(creditCustomerCard(*container, m));
            return list;
        }));
    return w;
}

}  // namespace

// The plans decide what the whole page shows. While they load or after they fail, the debtors and
// the customers are not built at all; after they arrive, all three parts stand in one column
// inside the plans' section, so a new list of plans also creates new debtor and customer widgets.
QWidget* makeLedgerCustomersTab(di::ProviderContainer& c) {
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    page->setObjectName(QStringLiteral("ledgerCustomersTab"));
    col->setContentsMargins(16, 8, 16, 16);
    di::ProviderContainer* container = &c;
    col->addWidget(new BooksAsyncSection<std::vector<InstalmentPlan>>(
        c, merchantInstalmentsProvider, [container](const di::AsyncValue<std::vector<InstalmentPlan>>& v) -> QWidget* {
            // Errors are tested before data, so a failed refresh replaces the page with the
            // message even if earlier plans exist. Its retry invalidates the plans alone; the
            // other two lists are watched again when the page is rebuilt.
            if (v.hasError()) {
                return books_ui::message(books::loadFailureText(v.error()), [container] { container->invalidate(merchantInstalmentsProvider); },
                                         QStringLiteral("creditMessage"));
            }
            if (!v.hasData()) return books_ui::progress();
            auto* w = new QWidget;
            auto* body = new QVBoxLayout(w);
            body->setContentsMargins(0, 0, 0, 0);
            body->setSpacing(10);
            body->addWidget(new CreditDebtorsBlock(*container));
            auto* heading = new QHBoxLayout;
            heading->addWidget(domain_look::text(tr2(QStringLiteral("خطط التقسيط"), QStringLiteral("Instalment plans")), 16, 800, 1, domain_look::textMain()), 1);
            auto* newPlan = new IconLabelButton(u"add", tr2(QStringLiteral("خطّة جديدة"), QStringLiteral("New plan")));
            newPlan->setObjectName(QStringLiteral("newInstalmentPlan"));
            newPlan->setFlat(true);
            newPlan->setCursor(Qt::PointingHandCursor);
            // Passing w as the context object ends the connection when w is destroyed, so the
            // plain pointer inside the lambda is valid whenever it runs.
            QObject::connect(newPlan, &QPushButton::clicked, w, [w, container] { showNewPlanSheet(w->window(), *container); });
            heading->addWidget(newPlan);
            body->addLayout(heading);
            // An empty list of plans adds this message and the loop below does nothing, but the
            // debtors above and the customers further down are still shown.
            if (v.data()->empty()) {
                body->addWidget(books_ui::message(tr2(QStringLiteral("لا توجد بضاعة آجلة ولا أقساط."), QStringLiteral("No credit sales or instalment plans."))));
            }
            for (const InstalmentPlan& p : *v.data()) body->addWidget(creditPlanCard(*container, p));
            body->addWidget(creditCustomersSection(*container));
            return w;
        }));
    col->addSpacing(72);
    col->addStretch();
    // The desktop's pull to refresh: the three lists fetch again, nothing waits for them.
    auto* refresh = new QShortcut(QKeySequence::Refresh, page);
    // clientSortProvider is left out on purpose of the refresh: the debtors come back in the order
    // already chosen.
    QObject::connect(refresh, &QShortcut::activated, page, [container] {
        container->invalidate(merchantInstalmentsProvider);
        container->invalidate(merchantClientsProvider);
        container->invalidate(merchantCustomersProvider);
    });
    return page;
}
