/*
 * Draws the task list and the single-task page from controller state and turns presses into
 * controller calls. Each screen builds an AgentsPage frame once, then binds its controller's state
 * to show(), which builds a fresh body for every state it receives. A card opened in the list
 * pushes the detail route, whose screen reaches its own controller by reservation id. Hand-over
 * and directions run as detached coroutines that hold the controller and a guarded window pointer,
 * so they can finish after the page is gone. No screen changes the state itself: a press goes to
 * the controller, and the result comes back through the binding.
 */
#include "app/features/agents/field/field_agent_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"
#include "app/core/network/path_segment.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/activation/presentation/journey/free_plan_copy.h"
#include "app/features/agents/field/field_agent_copy.h"
#include "app/features/agents/field/field_agent_views.h"
#include "app/features/agents/presentation/agents_ui.h"

namespace {

const QColor kFieldScreenTeal(0x14, 0x9E, 0x8E);
const QColor kFieldScreenGold(0xD4, 0xB0, 0x74);
const QColor kFieldScreenError(0xE5, 0x5B, 0x5B);

// Needs a widget because the palette is looked up from it, so the colour is the one in force when
// the body is built.
QColor fieldScreenMuted(const QWidget* w) { return QColor::fromRgba(AppTheme::of(w).palette.textSecondary); }

AppText* fieldScreenText(const QString& text, int size, int weight = 400, std::optional<QColor> color = std::nullopt) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    return new AppText(text, s);
}

QLabel* fieldScreenIcon(const QString& name, const QColor& color, int px = 18) {
    auto* l = new QLabel;
    symbols::setGlyph(l, name, px);
    // name() gives the #rrggbb form, so the teal becomes #149e8e. Alpha would be lost, which does
    // not matter for the opaque colours used here.
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

// A card: a heading over the given rows.
AppCard* fieldScreenCard(const QString& key, const QString& heading, const std::vector<QWidget*>& rows) {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // An empty heading adds no label, so the card starts with its first row, as the summary card
    // does.
    if (!heading.isEmpty()) col->addWidget(fieldScreenText(heading, 15, 800));
    // The layout already sits on `inner`, so adding a row makes it a child of `inner`. The callers
    // hand over plain pointers and must not delete them.
    for (QWidget* r : rows) col->addWidget(r);
    auto* card = new AppCard(inner);
    card->setObjectName(key);
    return card;
}

// An icon at the reading start and a text filling the rest.
QWidget* fieldScreenIconRow(const QString& key, const QString& icon, const QColor& iconColor, AppText* text) {
    auto* row = new QWidget;
    row->setObjectName(key);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    // Aligned to the top so the icon stays beside the first line when the text wraps.
    l->addWidget(fieldScreenIcon(icon, iconColor), 0, Qt::AlignTop);
    // The row and its text get paired names: fieldAgentAddress holds fieldAgentAddressText.
    text->setObjectName(key + QStringLiteral("Text"));
    l->addWidget(text, 1);
    return row;
}

// The time read as a date when it is one, else the text as sent.
QString fieldScreenTime(const QString& raw) { return displayDateTimeOf(raw).value_or(raw); }

// Both arguments are taken by value, since the coroutine outlives the click that started it. The
// shared pointer keeps the controller alive over the wait, and the QPointer turns null if the
// window is destroyed meanwhile.
QCoro::Task<> fieldAgentAcknowledgeFrom(std::shared_ptr<FieldAgentTaskDetailController> controller, QPointer<QWidget> host) {
    auto ack = controller->acknowledgeDelivery();
    // A false result shows nothing here; the error text belongs to the banner in
    // acknowledgementSection, which reads actionErrorCode from the state.
    const bool recorded = co_await std::move(ack);
    // The window was taken before the wait: the snack shows even when the page has gone.
    if (recorded && host) showAppSnack(host, FieldAgentCopy::ackSuccessMessage());
}

// The mirror image of the hand-over: a map that opens speaks for itself, so only a failure brings
// a snack.
QCoro::Task<> fieldAgentDirectionsFrom(std::shared_ptr<FieldAgentTaskDetailController> controller, QPointer<QWidget> host) {
    auto open = controller->openDeliveryMap();
    const bool opened = co_await std::move(open);
    if (!opened && host) showAppSnack(host, FreePlanCopy::mapOpenFailedMessage());
}

}  // namespace

FreeLineFieldAgentTasksScreen::FreeLineFieldAgentTasksScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("fieldAgentTasksScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The callbacks keep a plain pointer to the container, not a reference to the parameter's
    // name. The container must outlive this screen.
    di::ProviderContainer* cp = &c;
    page_ = new agents::AgentsPage(c, QStringLiteral("fieldAgentTasks"), FieldAgentCopy::tasksTitle(),
                                   [cp] {
                                       // QCoro starts the coroutine at the call and lets it run on
                                       // when the Task handle is dropped, so nothing waits for it
                                       // here. The outcome shows through the bound state.
                                       auto task = cp->read(fieldAgentTasksControllerProvider.notifier)->refresh();
                                       Q_UNUSED(task);
                                   },
                                   this);
    col->addWidget(page_);
    // Bound last, because the callback draws into page_, which has to exist by then.
    di::bindTo<FieldAgentTasksState>(bindings_, c, fieldAgentTasksControllerProvider, [this](const FieldAgentTasksState& s) { show(s); });
}

// Loading and error end inside the switch; only the ready phase goes on to the list below. An
// empty list gets its own message there, so "no tasks" is never shown for a failed load.
void FreeLineFieldAgentTasksScreen::show(const FieldAgentTasksState& s) {
    di::ProviderContainer* cp = container_;
    switch (s.phase) {
    case FieldAgentTasksPhase::loading: page_->showLoading(); return;
    case FieldAgentTasksPhase::error:
        // An error without a code is passed on as an empty string, so the message and its retry
        // button still appear.
        page_->showWidget(agents::agentsStateMessage(QStringLiteral("local_shipping"), FieldAgentCopy::messageForError(s.errorCode.value_or(QString())),
                                                     [cp] {
                                                         auto task = cp->read(fieldAgentTasksControllerProvider.notifier)->load();
                                                         Q_UNUSED(task);
                                                     },
                                                     QStringLiteral("fieldAgentTasksError")));
        return;
    case FieldAgentTasksPhase::ready: break;
    }
    if (s.isEmpty()) {
        page_->showWidget(agents::agentsMessageCard(QStringLiteral("inbox"), FieldAgentCopy::noTasks(), QStringLiteral("fieldAgentTasksEmpty")));
        return;
    }
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    AppText* intro = fieldScreenText(FieldAgentCopy::tasksIntro(), 13, 400, fieldScreenMuted(this));
    intro->setObjectName(QStringLiteral("fieldAgentTasksIntro"));
    col->addWidget(intro);
    auto* list = new field_agent::TaskListView(box);
    list->setObjectName(QStringLiteral("fieldAgentTaskList"));
    list->setTasks(s.tasks);
    // With `this` as the context the connection ends with the screen, so open() cannot be called
    // on a destroyed one.
    connect(list, &field_agent::TaskListView::taskOpened, this, [this](const QString& id) { open(id); });
    col->addWidget(list);
    page_->showWidget(box);
}

void FreeLineFieldAgentTasksScreen::open(const QString& reservationId) {
    // "." or ".." would name another page once the location is read back.
    if (!isAllowedPathSegment(reservationId)) return;
    // The router is checked before use; without one the tap does nothing.
    if (auto router = container_->read(goRouterProvider)) router->push(AppRoutes::fieldAgentFreeLineTaskPath(reservationId));
}

// The id is moved into reservationId_, which leaves the parameter empty of meaning. The body
// therefore uses the member to choose the controller.
FreeLineFieldAgentTaskDetailScreen::FreeLineFieldAgentTaskDetailScreen(di::ProviderContainer& c, QString reservationId, QWidget* parent)
    : QWidget(parent), container_(&c), reservationId_(std::move(reservationId)) {
    setObjectName(QStringLiteral("fieldAgentTaskScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The empty argument stands where the tasks page passes its refresh action: this page gives
    // none, and a reload is offered only by the error message's button.
    page_ = new agents::AgentsPage(c, QStringLiteral("fieldAgentTask"), FieldAgentCopy::detailTitle(), {}, this);
    col->addWidget(page_);
    di::bindTo<FieldAgentTaskDetailState, QString>(bindings_, c, fieldAgentTaskDetailControllerProvider(reservationId_),
                                                   [this](const FieldAgentTaskDetailState& s) { show(s); });
}

// Asks the container by the same id as the binding in the constructor, so a press acts on the
// controller whose state is on screen. With another key the page would not see the result.
std::shared_ptr<FieldAgentTaskDetailController> FreeLineFieldAgentTaskDetailScreen::controller() const {
    return container_->read(fieldAgentTaskDetailControllerProvider.notifier(reservationId_));
}

void FreeLineFieldAgentTaskDetailScreen::show(const FieldAgentTaskDetailState& s) {
    if (s.phase == FieldAgentTaskDetailPhase::loading) {
        page_->showLoading();
        return;
    }
    // The cards need both a detail and a phase that may show it. During acknowledging they stay up
    // with a busy button; a ready state without a detail goes to the error message. The calls
    // below dereference s.detail without asking again, so this test must stay ahead of them.
    const bool shown = s.detail && (s.phase == FieldAgentTaskDetailPhase::ready || s.phase == FieldAgentTaskDetailPhase::acknowledging);
    if (!shown) {
        std::shared_ptr<FieldAgentTaskDetailController> c = controller();
        page_->showWidget(agents::agentsStateMessage(QStringLiteral("local_shipping"), FieldAgentCopy::messageForError(s.errorCode.value_or(QString())),
                                                     [c] {
                                                         // The retry holds the controller by shared pointer,
                                                         // so it stays valid for as long as the button does.
                                                         auto task = c->load();
                                                         Q_UNUSED(task);
                                                     },
                                                     QStringLiteral("fieldAgentTaskError")));
        return;
    }
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(summaryCard(*s.detail));
    col->addWidget(deliveryStateCard(*s.detail));
    col->addWidget(locationCard(*s.detail));
    col->addWidget(acknowledgementSection(s));
    page_->showWidget(box);
}

QWidget* FreeLineFieldAgentTaskDetailScreen::summaryCard(const FreeLineFieldAgentTaskDetail& d) {
    std::vector<QWidget*> rows;
    const QColor muted = fieldScreenMuted(this);
    // Adds one row with the label at the start and the value pushed to the end by the stretch. The
    // captures are references to locals, which is fine while the lambda is used only inside this
    // function. `ltr` is for values whose characters must keep their order inside an Arabic line,
    // such as the reference and the times.
    const auto pair = [&rows, &muted](const char* key, const QString& label, const QString& value, bool ltr) {
        auto* row = new QWidget;
        row->setObjectName(QString::fromLatin1(key));
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(12);
        l->addWidget(fieldScreenText(label, 13, 400, muted));
        l->addStretch(1);
        AppText* v = fieldScreenText(ltr ? bidi::ltr(value) : value, 13, 700);
        v->setObjectName(QString::fromLatin1(key) + QStringLiteral("Value"));
        l->addWidget(v);
        rows.push_back(row);
    };
    pair("fieldAgentReference", FieldAgentCopy::referenceLabel(), d.shortReference(), true);
    pair("fieldAgentHolder", FieldAgentCopy::holderTypeLabel(), FieldAgentCopy::holderTypeLabelFor(d.holderType), false);
    // Status and both times get a row only when present, so a sparse detail gives a shorter card,
    // down to reference and holder.
    if (!d.status.isEmpty()) pair("fieldAgentStatus", FieldAgentCopy::statusLabel(), FieldAgentCopy::stage(d.status), false);
    if (d.createdAt) pair("fieldAgentCreated", FieldAgentCopy::createdAtLabel(), fieldScreenTime(*d.createdAt), true);
    if (d.expiresAt) pair("fieldAgentExpires", FieldAgentCopy::expiresAtLabel(), fieldScreenTime(*d.expiresAt), true);
    return fieldScreenCard(QStringLiteral("fieldAgentSummary"), QString(), rows);
}

QWidget* FreeLineFieldAgentTaskDetailScreen::deliveryStateCard(const FreeLineFieldAgentTaskDetail& d) {
    return fieldScreenCard(QStringLiteral("fieldAgentDeliveryState"), FieldAgentCopy::deliveryStateTitle(), {new FieldAgentDeliveryStateChips(d.deliveryState)});
}

QWidget* FreeLineFieldAgentTaskDetailScreen::locationCard(const FreeLineFieldAgentTaskDetail& d) {
    std::vector<QWidget*> rows;
    const std::optional<FreeLineDeliveryLocation>& at = d.deliveryLocation;
    // A label or valid coordinates are enough for a place; with neither, the card says it is
    // unavailable. Inside, the label and the map button are decided separately. A label that
    // canOpenDeliveryMap refuses gives the address with the address-only note; coordinates without
    // a label that it accepts give the button alone.
    if (at && (at->addressLabel || at->hasValidCoordinates())) {
        if (at->addressLabel)
            rows.push_back(fieldScreenIconRow(QStringLiteral("fieldAgentAddress"), QStringLiteral("place"), kFieldScreenGold,
                                              fieldScreenText(bidi::onReadingSide(*at->addressLabel, layoutDirection()), 14)));
        if (d.canOpenDeliveryMap()) {
            auto* directions = new IconLabelButton(u"directions", FieldAgentCopy::openDirectionsCta());
            directions->setObjectName(QStringLiteral("fieldAgentDirections"));
            directions->setMinimumHeight(44);
            directions->setIconSize(QSize(18, 18));
            // The one arg() fills both %1 marks, so border and text share the gold.
            directions->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 0 12px; color: %1;"
                                                     " font-size: 14px; font-weight: 700; }")
                                          .arg(kFieldScreenGold.name()));
            std::shared_ptr<FieldAgentTaskDetailController> c = controller();
            connect(directions, &QPushButton::clicked, this, [c, this] {
                // window() is asked at the click, not while the card is built, when the card's
                // page may not yet sit in its final window.
                auto task = fieldAgentDirectionsFrom(c, QPointer<QWidget>(window()));
                Q_UNUSED(task);
            });
            rows.push_back(directions);
        } else {
            AppText* note = fieldScreenText(FieldAgentCopy::locationAddressOnlyNote(), 12, 400, fieldScreenMuted(this));
            note->setObjectName(QStringLiteral("fieldAgentAddressOnlyNote"));
            rows.push_back(note);
        }
    } else {
        AppText* none = fieldScreenText(FieldAgentCopy::locationUnavailable(), 13, 400, fieldScreenMuted(this));
        none->setObjectName(QStringLiteral("fieldAgentLocationUnavailable"));
        rows.push_back(none);
    }
    return fieldScreenCard(QStringLiteral("fieldAgentLocation"), FieldAgentCopy::deliveryLocationTitle(), rows);
}

// Stacks an optional error over either the finished mark or the button. It is called from show()
// after the detail was checked, and reads s.detail on that ground.
QWidget* FreeLineFieldAgentTaskDetailScreen::acknowledgementSection(const FieldAgentTaskDetailState& s) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("fieldAgentAcknowledgement"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // The failure of an action is kept apart from errorCode, which replaces the whole page. Here
    // the cards stay and the agent can press again.
    if (s.actionErrorCode) {
        QWidget* banner = fieldScreenIconRow(QStringLiteral("fieldAgentAckError"), QStringLiteral("error_outline"), kFieldScreenError,
                                             fieldScreenText(FieldAgentCopy::messageForError(*s.actionErrorCode), 13, 600, kFieldScreenError));
        col->addWidget(banner);
    }
    // Once the hand-over is recorded the section ends here without a button, so it cannot be sent
    // again from this page.
    if (s.detail->deliveryState.fieldAgentAcknowledged) {
        col->addWidget(fieldScreenIconRow(QStringLiteral("fieldAgentAckDone"), QStringLiteral("check_circle"), kFieldScreenTeal,
                                          fieldScreenText(FieldAgentCopy::ackAlreadyDone(), 14, 700, kFieldScreenTeal)));
        return box;
    }
    const bool busy = s.phase == FieldAgentTaskDetailPhase::acknowledging;
    // Stays empty while busy, so the button has no action to run even if a press got through.
    std::function<void()> press;
    if (!busy) {
        std::shared_ptr<FieldAgentTaskDetailController> c = controller();
        press = [c, this] {
            auto task = fieldAgentAcknowledgeFrom(c, QPointer<QWidget>(window()));
            Q_UNUSED(task);
        };
    }
    // While the hand-over is being recorded the button spins and takes no press.
    auto* ack = new GoldCtaButton(FieldAgentCopy::ackCta(), std::move(press), busy);
    ack->setObjectName(QStringLiteral("fieldAgentAck"));
    col->addWidget(ack);
    return box;
}
