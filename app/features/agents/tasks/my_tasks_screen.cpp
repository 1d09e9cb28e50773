/*
 * Shows the user's tasks as up to two titled card lists inside the page frame borrowed from the
 * agents screens. The binding passes each state to render(), which builds a whole new body and
 * hands it to the page; no state is kept in the screen itself. Each section therefore carries its
 * own copy of the task ids, and a tap goes from row to id to open(), which pushes the task's
 * route. refresh() changes nothing on screen directly, as the controller's next state does that.
 */
#include "app/features/agents/tasks/my_tasks_screen.h"

#include <QVBoxLayout>

#include "app/core/network/path_segment.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_text.h"
#include "app/features/agents/presentation/agents_ui.h"
#include "app/features/agents/tasks/tasks_copy.h"

namespace tasks {

namespace {

const QColor kTasksAccent(0xD4, 0xB0, 0x74);
const QColor kTasksSoft(0xB8, 0xBD, 0xC8);

}  // namespace

// Makes exactly one card for each task, without filtering, because section() matches a tapped row
// to a task by position. Type, priority and due date add a line only when present, so cards can
// differ in height.
std::vector<PaintedCard> taskCards(const std::vector<MobileTask>& list) {
    std::vector<PaintedCard> cards;
    cards.reserve(list.size());
    for (const MobileTask& t : list) {
        PaintedCard card;
        card.key = QStringLiteral("task_") + t.id;
        card.title = CardLine{TasksCopy::referenceLabel() + QStringLiteral(": ") + isolatedTaskReference(t), QColor(0xEE, 0xEE, 0xF2), 15, 700};
        card.trailing = CardLine{TasksCopy::statusLabelFor(t.status), kTasksAccent, 12, 600};
        card.trailingPill = true;
        if (!t.taskType.isEmpty()) card.lines.push_back(CardLine{TasksCopy::taskTypeLabel() + QStringLiteral(": ") + TasksCopy::codeWordFor(t.taskType), kTasksSoft, 13});
        if (t.priority) card.lines.push_back(CardLine{TasksCopy::priorityLabel() + QStringLiteral(": ") + TasksCopy::codeWordFor(*t.priority), kTasksSoft, 13});
        // The due date is shown as the text it came in, with no parsing or time zone conversion
        // here.
        if (t.dueAt) card.lines.push_back(CardLine{TasksCopy::dueAtLabel() + QStringLiteral(": ") + *t.dueAt, kTasksSoft, 13});
        cards.push_back(std::move(card));
    }
    return cards;
}

MyTasksScreen::MyTasksScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("myTasksScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    page_ = new agents::AgentsPage(c, QStringLiteral("myTasks"), TasksCopy::tasksTitle(), [this] { refresh(); }, this);
    col->addWidget(page_);
    // Must follow the creation of page_, which render() uses in each of its branches.
    di::bindTo<TasksListState>(bindings_, c, tasksListControllerProvider, [this](const TasksListState& s) { render(s); });
}

void MyTasksScreen::refresh() {
    // The task object is dropped on purpose: a QCoro coroutine starts at once and runs on without
    // it, and the result arrives through the binding.
    auto task = container_->read(tasksListControllerProvider.notifier)->refresh();
    Q_UNUSED(task);
}

// The caller has to place the returned box in a layout, which gives it a parent. `key` also names
// the parts: "myTasksAssigned" yields "myTasksAssignedTitle" and "myTasksAssignedList".
QWidget* MyTasksScreen::section(const QString& key, const QString& title, const std::vector<MobileTask>& list) {
    auto* box = new QWidget();
    box->setObjectName(key);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    AppTextStyle hs;
    hs.size = 16;
    hs.weight = 800;
    auto* header = new AppText(title, hs, box);
    header->setObjectName(key + QStringLiteral("Title"));
    col->addWidget(header);
    auto* cards = new PaintedCardList(box);
    cards->setObjectName(key + QStringLiteral("List"));
    cards->setAccessibleName(title);
    cards->setFitsContent(true);
    cards->setCardInset(0);
    cards->setCards(taskCards(list));
    // Copied out because `list` belongs to the state being rendered, while taps come long after
    // that reference has ended. The inner lambda may capture by reference only because it is
    // called on the spot.
    const std::vector<QString> ids = [&list] {
        std::vector<QString> out;
        for (const MobileTask& t : list) out.push_back(t.id);
        return out;
    }();
    // Rows count from zero in each section. With assigned ids A, B and claimable id C, row 0 of
    // the second list opens C, since that section's closure holds its own ids. A row outside them
    // is ignored.
    const auto openRow = [this, ids](int row) {
        if (row >= 0 && size_t(row) < ids.size()) open(ids[size_t(row)]);
    };
    connect(cards, &QListView::clicked, this, [openRow](const QModelIndex& i) { openRow(i.row()); });
    // Holding the raw pointer works because `cards` is also the sender: the connection goes away
    // with it, so the handler cannot run on a deleted list.
    connect(cards, &PaintedCardList::cardActivated, this, [cards, openRow](const QString& cardKey) { openRow(cards->rowOf(cardKey)); });
    col->addWidget(cards);
    return box;
}

void MyTasksScreen::render(const TasksListState& s) {
    switch (s.phase) {
    case TasksListPhase::loading: page_->showLoading(); return;
    case TasksListPhase::error:
        page_->showWidget(agents::agentsStateMessage(QStringLiteral("assignment"), TasksCopy::messageForError(s.errorCode.value_or(QString())),
                                                     [this] { refresh(); }, QStringLiteral("myTasksError")));
        return;
    case TasksListPhase::ready: break;
    }
    if (s.isEmpty()) {
        page_->showWidget(agents::agentsMessageCard(QStringLiteral("inbox"), TasksCopy::noTasks(), QStringLiteral("myTasksEmpty")));
        return;
    }
    // Built without a parent and filled first; showWidget() then swaps it in as one piece and
    // becomes responsible for its removal.
    auto* body = new QWidget();
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);
    // An empty group gets no heading at all, so a user with only claimable tasks sees that section
    // at the top.
    if (!s.bundle.assigned.empty()) col->addWidget(section(QStringLiteral("myTasksAssigned"), TasksCopy::assignedSectionTitle(), s.bundle.assigned));
    if (!s.bundle.claimable.empty()) col->addWidget(section(QStringLiteral("myTasksClaimable"), TasksCopy::claimableSectionTitle(), s.bundle.claimable));
    page_->showWidget(body);
}

void MyTasksScreen::open(const QString& taskId) {
    // "." or ".." would name another page once the location is read back.
    if (!isAllowedPathSegment(taskId)) return;
    if (auto router = container_->read(goRouterProvider)) router->push(AppRoutes::taskPath(taskId));
}

}  // namespace tasks
