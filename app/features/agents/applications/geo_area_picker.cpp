/*
 * Shows an administrative area as a column of fields, one per level, and lets the user choose each
 * level from a searchable bottom sheet. State flows one way: the bound controller state arrives in
 * show(), which keeps a copy and rebuilds the fields from it. A tap goes through openLevel() to
 * pick(), which awaits the sheet and hands the chosen area to the controller. A choice does not
 * alter the kept copy here, so it becomes visible when the next state arrives. Sheet and pick()
 * share one rule: the sheet closes with an index into the full option list, not into the filtered
 * rows.
 */
#include "app/features/agents/applications/geo_area_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/agents/applications/agent_application_l10n.h"

namespace agent_app {

// Both sides are lower-cased, so " CAI " becomes "cai" and finds "Cairo". Besides the name on
// display, the plain and Arabic names are searched too, so a query typed in either script can
// match whatever the language of the page; a missing name simply does not match.
std::vector<GeoArea> matchingAreas(const std::vector<GeoArea>& options, const QString& query, const QString& languageCode) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return options;
    std::vector<GeoArea> out;
    for (const GeoArea& a : options) {
        const bool hit = a.displayNameFor(languageCode).toLower().contains(q) || (a.name && a.name->toLower().contains(q)) ||
                         (a.nameAr && a.nameAr->toLower().contains(q));
        if (hit) out.push_back(a);
    }
    return out;
}

// takeAt() hands the item over to the caller, so it is deleted here, and deleting it leaves its
// widget alive, which is why the widget is disposed of separately. Only widgets placed directly in
// the layout are removed; that is enough for show(), which adds nothing but buttons, each owning
// its inner layout and labels.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Hidden at once: until the deferred delete, a replaced row would still be drawn and
        // pressed where it stood, over or beside the row that replaces it.
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
}

QString levelName(const GeoPickerLevel& level) {
    return AgentApplicationL10n::areaLevel(level.options.empty() ? std::nullopt : std::optional<GeoAreaLevel>(level.options.front().level));
}

}  // namespace agent_app

namespace {

// The sheet of one level: a search input over the matching areas; a row closes it with its index.
QWidget* geoAreaSearchSheet(ModalOverlay* sheet, const QString& title, const std::vector<GeoArea>& options) {
    sheet->setMaxHeightFraction(0.75);
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("geoAreaSheet"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 10, 16, 16);
    col->setSpacing(10);
    auto* handle = new QWidget(w);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #5a5a66; border-radius: 2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    auto* head = new QLabel(title, w);
    head->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    col->addWidget(head);
    auto* search = new QLineEdit(w);
    search->setObjectName(QStringLiteral("geoAreaSearch"));
    search->setPlaceholderText(AgentApplicationL10n::areaSearchHint());
    search->addAction(symbols::icon(u"search"), QLineEdit::LeadingPosition);
    col->addWidget(search);
    auto* list = new QListWidget(w);
    list->setObjectName(QStringLiteral("geoAreaOptions"));
    list->setMinimumHeight(220);
    col->addWidget(list, 1);
    auto* none = new QLabel(AgentApplicationL10n::areaNoMatch(), w);
    none->setObjectName(QStringLiteral("geoAreaNoMatch"));
    col->addWidget(none);
    const QString language = RuntimeLocalizations::localeCode();
    // Options and language are captured by value because this runs on later edits, after the
    // function that made the sheet has returned.
    const auto refill = [list, none, options, language](const QString& query) {
        list->clear();
        const std::vector<GeoArea> shown = agent_app::matchingAreas(options, query, language);
        for (const GeoArea& a : shown) {
            auto* item = new QListWidgetItem(a.displayNameFor(language), list);
            // The row carries the area's place in the full list, since its row number changes with
            // the query. With options A, B, C and a query that matches only C, the row is number 0
            // but stores 2. Equal areas would all store the index of the first.
            const auto at = std::find(options.begin(), options.end(), a);
            item->setData(Qt::UserRole, int(at - options.begin()));
        }
        // Exactly one of the two is visible: the list, or the "no match" text in its place.
        list->setVisible(!shown.empty());
        none->setVisible(shown.empty());
    };
    // Fills the list for the empty query, as textChanged comes only with the first edit.
    refill(QString());
    QObject::connect(search, &QLineEdit::textChanged, list, refill);
    // The click handler holds the overlay weakly, so a click delivered once the overlay is gone
    // does nothing.
    QPointer<ModalOverlay> guard(sheet);
    QObject::connect(list, &QListWidget::itemClicked, list, [guard](QListWidgetItem* item) {
        if (guard) guard->close(item->data(Qt::UserRole));
    });
    return w;
}

}  // namespace

GeoAreaPicker::GeoAreaPicker(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("geoAreaPicker"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* title = new QLabel(AgentApplicationL10n::areaTitle(), this);
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    col->addWidget(title);
    auto* hint = new QLabel(AgentApplicationL10n::areaHint(), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #9aa0ae;"));
    col->addWidget(hint);
    fields_ = new QVBoxLayout();
    fields_->setSpacing(8);
    col->addLayout(fields_);
    loading_ = new AppSpinner(this);
    loading_->setObjectName(QStringLiteral("geoAreaLoading"));
    col->addWidget(loading_, 0, Qt::AlignHCenter);
    auto* errorRow = new QHBoxLayout();
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("geoAreaError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #e26b6b;"));
    errorRow->addWidget(error_, 1);
    auto* retry = new QPushButton(AgentApplicationL10n::areaRetry(), this);
    retry->setObjectName(QStringLiteral("geoAreaRetry"));
    retry->setFlat(true);
    retry->setCursor(Qt::PointingHandCursor);
    // The returned task is not awaited; this page learns the outcome only from the states that
    // reach show().
    connect(retry, &QPushButton::clicked, this, [this] {
        auto task = container_->read(geoAreaPickerControllerProvider.notifier)->retry();
        Q_UNUSED(task);
    });
    retry_ = retry;
    errorRow->addWidget(retry);
    col->addLayout(errorRow);
    incomplete_ = new QLabel(AgentApplicationL10n::areaIncomplete(), this);
    incomplete_->setObjectName(QStringLiteral("geoAreaIncomplete"));
    incomplete_->setWordWrap(true);
    incomplete_->setStyleSheet(QStringLiteral("color: #e26b6b;"));
    col->addWidget(incomplete_);
    // Bound last, because show() uses the field layout, spinner, error row and hint created above;
    // a state must not arrive before they exist.
    di::bindTo<GeoPickerState>(bindings_, c, geoAreaPickerControllerProvider, [this](const GeoPickerState& s) { show(s); });
}

// Applies the new flag to the current state at once, with the same rule as the end of show(): the
// hint needs the flag, an incomplete area and no error. The two conditions have to stay alike, or
// the hint would change with whichever ran last.
void GeoAreaPicker::setShowErrors(bool show) {
    showErrors_ = show;
    incomplete_->setVisible(showErrors_ && !state_.isComplete() && !state_.error);
}

// Rebuilds all fields for each state instead of updating them, so no pointer to a field may be
// kept across calls. The name hides QWidget::show() within this class, so the widget's own show
// must be called through a QWidget pointer or qualified.
void GeoAreaPicker::show(const GeoPickerState& s) {
    state_ = s;
    agent_app::clearLayout(fields_);
    const QString language = RuntimeLocalizations::localeCode();
    for (size_t i = 0; i < s.levels.size(); ++i) {
        const GeoPickerLevel& level = s.levels[i];
        auto* field = new QPushButton(this);
        // The index makes the names distinct: the first field is "geoAreaLevel_0" and its value
        // label "geoAreaLevel_0Value".
        field->setObjectName(QStringLiteral("geoAreaLevel_") + QString::number(i));
        field->setMinimumHeight(52);
        field->setCursor(level.options.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        field->setEnabled(!level.options.empty());
        auto* row = new QHBoxLayout(field);
        row->setContentsMargins(12, 6, 12, 6);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* name = new QLabel(agent_app::levelName(level), field);
        name->setStyleSheet(QStringLiteral("color: #9aa0ae; font-size: 11px;"));
        texts->addWidget(name);
        auto* value = new QLabel(level.selected ? level.selected->displayNameFor(language) : AgentApplicationL10n::areaSelect(), field);
        value->setObjectName(field->objectName() + QStringLiteral("Value"));
        value->setStyleSheet(level.selected ? QStringLiteral("color: #eef0f4;") : QStringLiteral("color: #80869a;"));
        texts->addWidget(value);
        row->addLayout(texts, 1);
        auto* chevron = new QLabel(field);
        symbols::setGlyph(chevron, QStringLiteral("expand_more"), 20);
        row->addWidget(chevron);
        // The labels cover the button, so they let the mouse through and a press on the text or
        // the chevron lands on the button itself.
        for (QLabel* l : {name, value, chevron}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        field->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #3a3a46; border-radius: 12px; text-align: left; }"));
        // Captured by value, so each button keeps its own level after the loop has moved on.
        const int index = int(i);
        connect(field, &QPushButton::clicked, this, [this, index] { openLevel(index); });
        fields_->addWidget(field);
    }
    loading_->setVisible(s.loading);
    error_->setVisible(bool(s.error));
    retry_->setVisible(bool(s.error));
    if (s.error) error_->setText(AgentApplicationL10n::areaError(s.error));
    // An error takes precedence over the hint: while one is shown, the area cannot be completed by
    // choosing further, only by the retry beside it.
    incomplete_->setVisible(showErrors_ && !s.isComplete() && !s.error);
}

// The handle can be dropped because a QCoro task starts at once and runs on without it. Any number
// may be passed, as pick() ignores a level that is out of range or has no options.
void GeoAreaPicker::openLevel(int level) {
    auto task = pick(level);
    Q_UNUSED(task);
}

QCoro::Task<void> GeoAreaPicker::pick(int level) {
    if (level < 0 || size_t(level) >= state_.levels.size() || state_.levels[size_t(level)].options.empty()) co_return;
    QPointer<GeoAreaPicker> self(this);
    // Options and title are copied before the wait: a state arriving while the sheet is open
    // replaces state_, and the index that comes back must still refer to the list the user saw.
    const std::vector<GeoArea> options = state_.levels[size_t(level)].options;
    const QString title = agent_app::levelName(state_.levels[size_t(level)]);
    auto ask = showAppBottomSheet(this, [title, options](ModalOverlay* sheet) -> QWidget* { return geoAreaSearchSheet(sheet, title, options); });
    const std::optional<QVariant> chosen = co_await std::move(ask);
    // The picker may have been destroyed while the sheet was open, so this check precedes any use
    // of a member; a sheet dismissed without a choice ends here too.
    if (!self || !chosen) co_return;
    const int index = chosen->toInt();
    if (index < 0 || size_t(index) >= options.size()) co_return;
    auto select = container_->read(geoAreaPickerControllerProvider.notifier)->select(level, options[size_t(index)]);
    // No member is touched after this wait, so the picker's survival needs no second check.
    co_await std::move(select);
}
