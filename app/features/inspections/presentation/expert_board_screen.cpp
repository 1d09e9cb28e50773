/*
 * Shows experts the open requests they can offer on, and shows buyers a single expert's offer they
 * can choose. The board watches a provider and switches its pane between cards, a message and a
 * spinner. Cards and offer rows redraw themselves completely from their stored record and a busy
 * flag. Each has one coroutine that sets the flag, redraws, calls the expert repository and then
 * invalidates the provider whose data has changed. As a widget can vanish during that wait, the
 * coroutines check a QPointer before touching it again.
 */
#include "app/features/inspections/presentation/expert_board_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"

namespace insp {

ExpertBoardScreen::ExpertBoardScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expertBoardScreen"));
    pane_ = new InspListPane();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WorkspaceScaffold(c, {.title = tr2(QStringLiteral("طلبات مفتوحة"), QStringLiteral("Open requests")),
                                               .body = pane_,
                                               .currentKey = QStringLiteral("expert.board")}));
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<OpenInspectionRequest>>>(
        bindings_, c, expertBoardProvider, [this, cp](const di::AsyncValue<std::vector<OpenInspectionRequest>>& v) {
            // A value wins over everything else, so if the state carries a list it stays on screen
            // even while a reload runs or after one fails.
            if (const auto* list = v.valueOrNull()) {
                if (list->empty()) {
                    pane_->showMessage(tr2(QStringLiteral("لا طلبات مفتوحة في منطقتك الآن."), QStringLiteral("No open requests in your area right now.")));
                    return;
                }
                const std::vector<OpenInspectionRequest> rows = *list;
                pane_->showCards(
                    [cp, rows](QVBoxLayout* col) {
                        col->addWidget(inspText(tr2(QStringLiteral("المشتري يختار بين من عرضوا أنفسهم، بناءً على التقييم والسعر."),
                                                    QStringLiteral("The buyer picks among those who offered, by rating and price.")),
                                                nullptr, false, Tone::muted));
                        for (const OpenInspectionRequest& r : rows) col->addWidget(new OpenRequestCard(*cp, r));
                    },
                    96);
            } else if (v.hasError() && !v.isLoading()) {
                pane_->showMessage(inspLoadFailedText(), [cp] { cp->invalidate(expertBoardProvider); });
            } else if (!v.hasError()) {
                pane_->showLoading();
            }
        });
}

OpenRequestCard::OpenRequestCard(di::ProviderContainer& c, OpenInspectionRequest request, QWidget* parent)
    : QFrame(parent), container_(&c), request_(std::move(request)) {
    // The object name has to be set before render, because the style sheet there selects the card
    // by it. The layout must exist too, since renderContent fills whatever layout() returns.
    setObjectName(QStringLiteral("expertBoardCard_") + request_.id);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    render();
}

// Showing the new widgets is kept outside renderContent because that method returns early for a
// request already offered on; here it runs on both paths.
void OpenRequestCard::render() {
    renderContent();
    inspShowAdded(layout());
}

void OpenRequestCard::renderContent() {
    inspClear(layout());
    // Grey once the expert has offered, otherwise gold at alpha 102 of 255, which is 40 percent.
    const QColor border = request_.alreadyOffered ? QColor(0x55, 0x55, 0x5C) : QColor(212, 176, 116, 102);
    // The name selector limits the border to this card. QLabel derives from QFrame, so a plain
    // QFrame rule would put a border around every label inside.
    setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 14px; }").arg(objectName(), border.name(QColor::HexArgb)));
    auto* col = static_cast<QVBoxLayout*>(layout());
    col->addWidget(inspText(expertTypeLabel(request_.inspectionType), this, true));
    if (const QString title = request_.itemTitle.value_or(QString()).trimmed(); !title.isEmpty()) {
        QLabel* item = inspText(tr2(QStringLiteral("السلعة: "), QStringLiteral("Item: ")) + title, this, false, std::nullopt,
                                QStringLiteral("expertBoardItem_") + request_.id);
        // Caps a long title at two text lines plus 4 px: with a line spacing of 18 the limit is 40
        // px.
        item->setMaximumHeight(item->fontMetrics().lineSpacing() * 2 + 4);
        col->addWidget(item);
    }
    // City and distance are each optional and joined only when present. A distance of 3.26 is
    // shown as 3.3 km.
    QStringList facts;
    if (request_.sellerCity && !request_.sellerCity->isEmpty()) facts << *request_.sellerCity;
    if (request_.distanceKm) {
        const QString d = QString::number(*request_.distanceKm, 'f', 1);
        facts << tr2(QStringLiteral("يبعد ") + d + QStringLiteral(" كم"), d + QStringLiteral(" km away"));
    }
    col->addWidget(inspText(facts.join(QStringLiteral(" · ")), this, false, Tone::muted, QStringLiteral("expertBoardFacts_") + request_.id));
    // The state is shown as a disabled button with no click connected, and the return keeps the
    // offer button from being added.
    if (request_.alreadyOffered) {
        col->addWidget(inspButton(QStringLiteral("expertBoardOffered_") + request_.id,
                                  tr2(QStringLiteral("عرضتَ نفسك — بانتظار اختيار المشتري"), QStringLiteral("You offered — awaiting the buyer")),
                                  Style::outlined, QString(), this, false));
        return;
    }
    QPushButton* b = inspButton(QStringLiteral("expertBoardOffer_") + request_.id, tr2(QStringLiteral("اعرض نفسك"), QStringLiteral("Offer yourself")),
                                Style::filled, QStringLiteral("pan_tool"), this, !busy_, busy_);
    connect(b, &QPushButton::clicked, this, [this] { offer(); });
    col->addWidget(b);
}

// The busy flag stops a second offer while the first is under way; the redraw that follows also
// disables the button and shows its spinner.
QCoro::Task<void> OpenRequestCard::offer() {
    if (busy_) co_return;
    QPointer<OpenRequestCard> self(this);
    di::ProviderContainer* c = container_;
    busy_ = true;
    // This removes the button whose click is still being handled. It works because inspClear
    // defers the deletion to the event loop.
    render();
    std::shared_ptr<ExpertRepository> repo = c->read(expertRepositoryProvider);
    try {
        auto task = repo->offerOnRequest(request_.id);
        co_await std::move(task);
    } catch (const ExpertException&) {
        if (!self) co_return;
        busy_ = false;
        render();
        inspSnack(this, inspActionFailedText());
        co_return;
    }
    // Done before the check on the card, through the local container pointer: the offer has been
    // sent, so the board must reload even if this card no longer exists.
    c->invalidate(expertBoardProvider);
    if (!self) co_return;
    busy_ = false;
    render();
    inspSnack(this, tr2(QStringLiteral("أُرسل عرضك للمشتري."), QStringLiteral("Your offer was sent to the buyer.")));
}

// Joins city, rating and expected minutes; the price is drawn separately by the row. The rating is
// always there, the other two only when known, for example "Giza · Rating 4.8 · 45 min".
QString expertOfferFacts(const ExpertOffer& o) {
    QStringList facts;
    if (o.city && !o.city->isEmpty()) facts << *o.city;
    facts << tr2(QStringLiteral("التقييم "), QStringLiteral("Rating ")) + QString::number(o.ratingQuality, 'f', 1);
    if (o.expectedMinutes) facts << QString::number(*o.expectedMinutes) + tr2(QStringLiteral(" دقيقة"), QStringLiteral(" min"));
    return facts.join(QStringLiteral(" · "));
}

ExpertOfferRow::ExpertOfferRow(di::ProviderContainer& c, ExpertOffer offer, std::function<void()> chosen, QWidget* parent)
    : QFrame(parent), container_(&c), offer_(std::move(offer)), chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("expertOffer_") + offer_.id);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 8, 0, 8);
    col->setSpacing(6);
    render();
}

void ExpertOfferRow::render() {
    renderContent();
    inspShowAdded(layout());
}

void ExpertOfferRow::renderContent() {
    inspClear(layout());
    auto* col = static_cast<QVBoxLayout*>(layout());
    auto* top = new QHBoxLayout();
    top->addWidget(inspText(offer_.displayName, this, true), 1);
    top->addWidget(inspText(inspMoney(offer_.priceMinor, offer_.currency), this, true, Tone::accent, QStringLiteral("offerPrice_") + offer_.id));
    // This nested row is why inspClear and inspShowAdded descend into child layouts.
    col->addLayout(top);
    col->addWidget(inspText(expertOfferFacts(offer_), this, false, Tone::muted));
    // expertSpeedLine returns null when there is no speed text, so the result is tested before it
    // is added.
    if (QWidget* speed = expertSpeedLine(offer_.inspectionSpeed, false, QStringLiteral("offerSpeed_") + offer_.id, this)) col->addWidget(speed);
    QPushButton* b = inspButton(QStringLiteral("chooseExpert_") + offer_.id, tr2(QStringLiteral("اختر هذا الخبير"), QStringLiteral("Choose this expert")),
                                Style::filled, QString(), this, !busy_, busy_);
    // While the choice is being sent, the label is emptied and the spinner stands alone.
    if (busy_) b->setText(QString());
    connect(b, &QPushButton::clicked, this, [this] { choose(); });
    col->addWidget(b);
}

QCoro::Task<void> ExpertOfferRow::choose() {
    if (busy_) co_return;
    QPointer<ExpertOfferRow> self(this);
    di::ProviderContainer* c = container_;
    busy_ = true;
    render();
    std::shared_ptr<ExpertRepository> repo = c->read(expertRepositoryProvider);
    try {
        auto task = repo->chooseExpertOffer(offer_.id);
        co_await std::move(task);
    } catch (const ExpertException&) {
        if (!self) co_return;
        busy_ = false;
        render();
        inspSnack(this, inspActionFailedText());
        co_return;
    }
    c->invalidate(buyerInspectionsProvider);
    if (!self) co_return;
    // The window and the callback are copied to locals first because chosen() closes the sheet
    // that holds this row. After that call no member is used, and the snack is shown on the
    // window.
    QWidget* window = this->window();
    const auto chosen = chosen_;
    // The busy flag stays set on success, so the row cannot send a second choice while the sheet
    // is closing.
    if (chosen) chosen();
    inspSnack(window, tr2(QStringLiteral("اخترتَ الخبير."), QStringLiteral("Expert chosen.")));
}

}  // namespace insp
