/*
 * Draws the application form and the list of submitted applications. Both screens follow the same
 * controller state, reload through its load() and replace one another through agentAppReplaceWith.
 * The form builds its inputs once and shows one of four stacked pages: loading, message, notice or
 * form. What is not typed text (area check, location, photos, sending) lives in
 * AgentApplicationFormFlow, and redraw() paints it from there. User actions go to the flow or the
 * controller, and the screens change when state comes back.
 */
#include "app/features/agents/applications/agent_application_screens.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QGuiApplication>

#include "app/core/l10n/bidi_text.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/core/widgets/state_message.h"
#include "app/features/agents/applications/agent_application_l10n.h"
#include "app/features/agents/applications/agent_place_inputs.h"
#include "app/features/agents/applications/geo_area_picker.h"
#include "app/features/agents/presentation/agents_ui.h"
#include "app/platform/platform_providers.h"

namespace {

// Each screen uses the other's path to lead the user across. The paths are handed to the router as
// they stand, so they must match the routes it knows.
const char kAgentAppFormRoute[] = "/agent-application";
const char kAgentAppStatusRoute[] = "/agent-application/status";

// Replaces the current page by `location`, keeping the pages below.
void agentAppReplaceWith(di::ProviderContainer* c, const char* location) {
    auto router = c->read(goRouterProvider);
    if (!router) return;
    // Pop and push keep the depth of the stack: Home, Form becomes Home, Status. With nothing to
    // pop, go() moves to the location instead. Popping may take the calling screen away, so after
    // it only the local router and the location text are used.
    if (router->canPop()) {
        router->pop();
        router->push(QString::fromLatin1(location));
    } else {
        router->go(QString::fromLatin1(location));
    }
}

QLabel* agentAppLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

// The layout makes w the parent of inner, so the two are deleted together. The result has no
// parent until the caller puts it into a layout.
QWidget* agentAppCentered(QWidget* inner) {
    auto* w = new QWidget();
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 32, 0, 32);
    l->addWidget(inner, 0, Qt::AlignHCenter);
    return w;
}

const QString kAgentAppMuted = QStringLiteral("color: #9aa0ae;");
const QString kAgentAppError = QStringLiteral("color: #e26b6b;");

}  // namespace

QWidget* agentApplicationStatusChip(AgentAppStatus status, QWidget* parent) {
    auto* chip = new QLabel(AgentApplicationL10n::status(status), parent);
    chip->setObjectName(QStringLiteral("agentAppStatusChip"));
    // name() gives the colour as #rrggbb, which a style sheet accepts; an alpha value would be
    // lost. The selector limits the rule to labels.
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px; font-size: 12px; font-weight: 700; }")
                            .arg(AgentApplicationL10n::statusText(status).name(), AgentApplicationL10n::statusFill(status).name()));
    // The maximum policy stops a layout with room to spare from stretching the chip beyond its
    // text.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

// The form.

AgentApplicationFormScreen::AgentApplicationFormScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("agentApplicationFormScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The page's callback returns nothing, so the task is dropped and its outcome reaches the
    // screen through the state binding below.
    page_ = new agents::AgentsPage(c, QStringLiteral("agentAppForm"), AgentApplicationL10n::formTitle(), [this] {
        auto task = container_->read(myAgentApplicationsControllerProvider.notifier)->load();
        Q_UNUSED(task);
    }, this);
    col->addWidget(page_);

    AgentApplicationFormFlow::Deps deps;
    deps.applications = c.read(myAgentApplicationsControllerProvider.notifier);
    deps.areas = c.read(geoAreaPickerControllerProvider.notifier);
    deps.availability = c.read(agentAreaAvailabilityRepositoryProvider);
    deps.photos = c.read(agentApplicationPhotoPickerProvider);
    deps.privateFiles = c.read(platform::privateFilesProvider);
    // Must come before buildForm(): the redraw() at its end does nothing without a flow, and the
    // form would open with an empty location row, no photo slots and no submit action.
    flow_ = new AgentApplicationFormFlow(std::move(deps), this, this);

    auto* body = new QWidget();
    stack_ = new QVBoxLayout(body);
    stack_->setContentsMargins(0, 0, 0, 0);
    loading_ = agentAppCentered(new AppSpinner());
    loading_->setObjectName(QStringLiteral("agentAppLoading"));
    stack_->addWidget(loading_);
    message_ = new QWidget();
    // The layout installs itself on message_, which owns it. No pointer is kept because show()
    // reaches it through layout(); notice_ works the same way.
    new QVBoxLayout(message_);
    stack_->addWidget(message_);
    notice_ = new QWidget();
    new QVBoxLayout(notice_);
    stack_->addWidget(notice_);
    form_ = buildForm();
    stack_->addWidget(form_);
    page_->showWidget(body);

    // Bound after the four pages exist, since show() sets the visibility of each of them.
    di::bindTo<MyAgentApplicationsState>(bindings_, c, myAgentApplicationsControllerProvider, [this](const MyAgentApplicationsState& s) { show(s); });
    di::bindTo<GeoPickerState>(bindings_, c, geoAreaPickerControllerProvider, [this](const GeoPickerState& s) {
        // bindings_ outlives the destructor's body, where flow_ is deleted, so a picker state
        // arriving in between must find a null check here.
        if (flow_) flow_->onAreaState(s);
    });
}

AgentApplicationFormScreen::~AgentApplicationFormScreen() {
    // The flow goes first (with its photo files) while the inputs it reads still exist.
    delete flow_;
    // The bindings and child widgets go after this body. What they still call, redraw() included,
    // finds null instead of a deleted flow.
    flow_ = nullptr;
}

// Builds one labelled input with a hidden error line and records both under the field, where
// text() and validateInputs() look them up. The key names the editor and, with "Error" added, its
// error line: "agentAppAddress" and "agentAppAddressError". One line gives a QLineEdit, more give
// a QPlainTextEdit.
QWidget* AgentApplicationFormScreen::textInput(AgentAppField field, const char* key, int lines) {
    const AgentAppFieldText t = agentAppFieldText(field);
    auto* box = new QWidget();
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(agentAppLabel(t.label, QStringLiteral("font-weight: 600;"), box));
    QWidget* editor = nullptr;
    if (lines <= 1) {
        auto* line = new QLineEdit(box);
        line->setMaxLength(t.limit);
        line->setPlaceholderText(t.hint);
        // Guides an on-screen keyboard only; letters typed on a hardware keyboard are still
        // accepted.
        if (field == AgentAppField::contactPhone) line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        // The keyboard's "next": on to the following input.
        connect(line, &QLineEdit::returnPressed, line, [line] { line->nextInFocusChain()->setFocus(Qt::TabFocusReason); });
        editor = line;
    } else {
        auto* multi = new QPlainTextEdit(box);
        alignWithReading(multi);
        multi->setPlaceholderText(t.hint);
        // A base of 28 pixels plus 22 for each line: two lines give 72, three give 94.
        multi->setFixedHeight(28 + 22 * lines);
        // Tab moves on to the next input instead of typing a tab character, so the form can be
        // walked by keyboard.
        multi->setTabChangesFocus(true);
        // The connection outlives t, so the lambda gets its own copy of the number.
        const int limit = t.limit;
        // Input beyond the limit is cut, as a one-line input does.
        connect(multi, &QPlainTextEdit::textChanged, multi, [multi, limit] {
            const QString now = multi->toPlainText();
            // This return also ends the recursion: setPlainText() below fires textChanged again,
            // and the second call finds the text within the limit. With a limit of 200, pasting
            // 250 characters leaves the first 200.
            if (now.size() <= limit) return;
            multi->setPlainText(now.left(limit));
            // Replacing the text puts the cursor at the start; without this line, further typing
            // would go in front of what is there.
            multi->moveCursor(QTextCursor::End);
        });
        editor = multi;
    }
    editor->setObjectName(QString::fromLatin1(key));
    col->addWidget(editor);
    auto* error = agentAppLabel(AgentApplicationL10n::required(), kAgentAppError, box);
    error->setObjectName(QString::fromLatin1(key) + QStringLiteral("Error"));
    error->hide();
    col->addWidget(error);
    // The enumerator serves as the index, so both arrays need a slot for each field that is passed
    // here.
    editors_[size_t(field)] = editor;
    errors_[size_t(field)] = error;
    return box;
}

// Finds out which of the two editor kinds the field has. qobject_cast gives null for a null
// pointer, so a field without an editor reads as empty. The text is returned untrimmed;
// validateInputs() trims for itself.
QString AgentApplicationFormScreen::text(AgentAppField field) const {
    QWidget* w = editors_[size_t(field)];
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) return multi->toPlainText();
    return {};
}

// Creates the inputs once, in the order they are shown. Parts that depend on the flow are left
// empty here and filled by the closing redraw(), so the pointers it uses must be set before that
// call.
QWidget* AgentApplicationFormScreen::buildForm() {
    using F = AgentAppField;
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("agentAppFormBody"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    col->addWidget(agentAppLabel(AgentApplicationL10n::intro(), kAgentAppMuted, w));
    col->addWidget(textInput(F::placeName, "agentAppPlaceName", 1));
    col->addWidget(textInput(F::placeType, "agentAppPlaceType", 1));
    col->addWidget(textInput(F::ownerName, "agentAppOwnerName", 1));
    picker_ = new GeoAreaPicker(*container_, w);
    col->addWidget(picker_);
    // An empty holder: redraw() rebuilds its content after each change and hides it when there is
    // nothing to say about the area.
    availability_ = new QWidget(w);
    availability_->setObjectName(QStringLiteral("agentAppAvailability"));
    availabilityBox_ = new QVBoxLayout(availability_);
    availabilityBox_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(availability_);
    col->addWidget(textInput(F::address, "agentAppAddress", 2));

    auto* location = new QWidget(w);
    location->setObjectName(QStringLiteral("agentAppLocation"));
    auto* locRow = new QHBoxLayout(location);
    locRow->setContentsMargins(12, 10, 12, 10);
    locationIcon_ = new QLabel(location);
    locRow->addWidget(locationIcon_);
    auto* locTexts = new QVBoxLayout();
    locTexts->addWidget(agentAppLabel(AgentApplicationL10n::locationTitle(), QStringLiteral("font-weight: 600;"), location));
    locationText_ = agentAppLabel(QString(), kAgentAppMuted, location);
    locationText_->setObjectName(QStringLiteral("agentAppLocationText"));
    locTexts->addWidget(locationText_);
    locRow->addLayout(locTexts, 1);
    // Has no text yet; redraw() sets it according to whether a location is already stored.
    locationButton_ = new QPushButton(location);
    locationButton_->setObjectName(QStringLiteral("agentAppSetLocation"));
    locationButton_->setCursor(Qt::PointingHandCursor);
    connect(locationButton_, &QPushButton::clicked, this, [this] {
        auto task = pickLocation();
        Q_UNUSED(task);
    });
    locRow->addWidget(locationButton_);
    // The id selector keeps the border on this box. A rule without a selector would also reach the
    // labels and the button inside it.
    location->setStyleSheet(QStringLiteral("#agentAppLocation { border: 1px solid #3a3a46; border-radius: 12px; }"));
    col->addWidget(location);

    col->addWidget(textInput(F::activity, "agentAppActivity", 1));
    col->addWidget(textInput(F::contactPhone, "agentAppContactPhone", 1));
    col->addWidget(textInput(F::hours, "agentAppHours", 1));
    col->addWidget(textInput(F::description, "agentAppDescription", 3));

    col->addWidget(agentAppLabel(AgentApplicationL10n::ownershipTitle(), QStringLiteral("font-weight: 600;"), w));
    ownershipRow_ = new QWidget(w);
    auto* chips = new QHBoxLayout(ownershipRow_);
    chips->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(ownershipRow_);
    group->setExclusive(true);
    // The empty optional is a choice of its own: its chip starts checked and lets the user take
    // back an earlier answer.
    const std::pair<const char*, std::optional<AgentOwnershipType>> choices[] = {
        {"agentAppOwnershipNone", std::nullopt}, {"agentAppOwnershipOwned", AgentOwnershipType::owned}, {"agentAppOwnershipRented", AgentOwnershipType::rented}};
    for (const auto& [key, choice] : choices) {
        auto* chip = new QPushButton(AgentApplicationL10n::ownershipChip(choice), ownershipRow_);
        chip->setObjectName(QString::fromLatin1(key));
        chip->setCheckable(true);
        chip->setChecked(!choice);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #4a4a56; border-radius: 14px; padding: 4px 14px; }"
                                           "QPushButton:checked { border-color: #d4b074; color: #d4b074; }"));
        group->addButton(chip);
        // choice refers into an array that ends with this function, while the connection lives on,
        // so the lambda holds a copy.
        const std::optional<AgentOwnershipType> value = choice;
        connect(chip, &QPushButton::clicked, this, [this, value] { flow_->setOwnership(value); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    col->addWidget(ownershipRow_);

    col->addWidget(textInput(F::notes, "agentAppNotes", 3));
    col->addWidget(agentAppLabel(AgentApplicationL10n::photosNote(), kAgentAppMuted, w));
    auto* photos = new QWidget(w);
    photosBox_ = new QVBoxLayout(photos);
    photosBox_->setContentsMargins(0, 0, 0, 0);
    photosBox_->setSpacing(14);
    col->addWidget(photos);

    // Made without an action; redraw() supplies it, along with the text and the loading mark.
    submit_ = new GoldCtaButton(AgentApplicationL10n::submit(), {}, false, w);
    submit_->setObjectName(QStringLiteral("agentAppSubmit"));
    col->addWidget(submit_);
    // Comes last because it writes to the location row, the photo box and the submit button, which
    // must exist by now.
    redraw();
    return w;
}

// Chooses the page for a state: loading and error first, then the notice when an application
// blocks a new one, and the form otherwise. The message and the notice are built anew for each
// state; the loading page and the form are merely shown or hidden.
void AgentApplicationFormScreen::show(const MyAgentApplicationsState& s) {
    const auto replaceIn = [](QWidget* holder, QWidget* content) {
        // Clears the holder first, so that a second error or notice replaces the first instead of
        // standing below it.
        agent_app::clearLayout(holder->layout());
        holder->layout()->addWidget(content);
    };
    const auto retry = [this] {
        auto task = container_->read(myAgentApplicationsControllerProvider.notifier)->load();
        Q_UNUSED(task);
    };
    // Only the shown page counts for the height: the long form would stretch the others.
    const auto showPage = [this](QWidget* page) {
        // Hidden pages take no room; the form keeps what was typed while it is hidden.
        for (QWidget* w : {loading_, message_, notice_, form_}) w->setVisible(w == page);
    };
    switch (s.phase) {
    case AgentApplicationsPhase::loading: showPage(loading_); return;
    case AgentApplicationsPhase::error: {
        // The lock marks a service that is unavailable, the cloud other failures; both offer the
        // same retry.
        auto* m = new StateMessage(symbols::icon(s.isUnavailable() ? u"lock" : u"cloud_off"), AgentApplicationL10n::error(s.error), retry);
        m->setObjectName(QStringLiteral("agentAppError"));
        replaceIn(message_, m);
        showPage(message_);
        return;
    }
    case AgentApplicationsPhase::ready: break;
    }
    // The pointer is used during this call only. The chip receives the status itself, and the
    // button's callback captures nothing but this, so neither refers back to the state later.
    if (const AgentApplication* open = s.blocking()) {
        auto* box = new QWidget();
        box->setObjectName(QStringLiteral("agentAppOpenNotice"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 24, 0, 24);
        col->setSpacing(12);
        auto* icon = new QLabel(box);
        symbols::setGlyph(icon, QStringLiteral("hourglass_top"), 44);
        icon->setStyleSheet(QStringLiteral("color: #e59b47;"));
        col->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = agentAppLabel(AgentApplicationL10n::openTitle(), QStringLiteral("font-weight: 800; font-size: 17px;"), box);
        title->setAlignment(Qt::AlignCenter);
        col->addWidget(title);
        col->addWidget(agentApplicationStatusChip(open->status, box), 0, Qt::AlignHCenter);
        auto* text = agentAppLabel(AgentApplicationL10n::openText(), kAgentAppMuted, box);
        text->setAlignment(Qt::AlignCenter);
        col->addWidget(text);
        // Replaces the form's page rather than covering it, so going back from the status does not
        // lead here again.
        auto* go = new GoldCtaButton(AgentApplicationL10n::viewStatus(), [this] { agentAppReplaceWith(container_, kAgentAppStatusRoute); }, false, box);
        go->setObjectName(QStringLiteral("agentAppViewStatus"));
        col->addWidget(go);
        replaceIn(notice_, box);
        showPage(notice_);
        return;
    }
    // Reached when the list is ready and holds no blocking application.
    showPage(form_);
}

// Checks the three required texts without stopping at the first blank one, so the error lines are
// all brought up to date in one pass, and one filled in since is hidden again. With a name given,
// a type of two spaces and no address, the last two errors show and the result is false.
bool AgentApplicationFormScreen::validateInputs() {
    bool ok = true;
    for (AgentAppField f : {AgentAppField::placeName, AgentAppField::placeType, AgentAppField::address}) {
        const bool empty = text(f).trimmed().isEmpty();
        errors_[size_t(f)]->setVisible(empty);
        ok = ok && !empty;
    }
    return ok;
}

// The values go in by position, so their order must match what AgentApplicationFormInputs expects.
// Two swapped texts would still compile and end up in the wrong fields.
AgentApplicationFormInputs AgentApplicationFormScreen::inputs() const {
    using F = AgentAppField;
    return {text(F::placeName), text(F::placeType), text(F::ownerName), text(F::address), text(F::activity),
            text(F::contactPhone), text(F::hours), text(F::description), text(F::notes)};
}

void AgentApplicationFormScreen::snack(const QString& message) { showAppSnack(this, message); }

void AgentApplicationFormScreen::openStatus() { agentAppReplaceWith(container_, kAgentAppStatusRoute); }

// Paints what the flow knows and may be called at each change. The availability section and the
// photo slots are torn down and rebuilt, so pointers to widgets inside them must not be kept. The
// typed texts and ownership chips are left alone, which keeps the user's input.
void AgentApplicationFormScreen::redraw() {
    // The flow exists before the picker does, and the destructor clears it again; a call at either
    // end has nothing to paint and returns.
    if (!flow_ || !picker_) return;
    picker_->setShowErrors(flow_->areaErrorsShown());

    // The availability section.
    agent_app::clearLayout(availabilityBox_);
    const std::optional<AgentAreaAvailability>& result = flow_->availability();
    // A running check takes precedence over an earlier result. An open area, or no result yet,
    // adds no widget at all.
    if (flow_->checking()) {
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("agentAppChecking"));
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new AppSpinner(row));
        l->addWidget(agentAppLabel(AgentApplicationL10n::checkingArea(), kAgentAppMuted, row), 1);
        availabilityBox_->addWidget(row);
    } else if (result && result->status == AreaAvailabilityStatus::closed) {
        auto* box = new QWidget();
        box->setObjectName(QStringLiteral("agentAppAreaClosed"));
        box->setStyleSheet(QStringLiteral("#agentAppAreaClosed { background: #3a1f22; border-radius: 12px; }"));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(12, 10, 12, 10);
        auto* head = new QHBoxLayout();
        auto* icon = new QLabel(box);
        symbols::setGlyph(icon, QStringLiteral("block"), 20);
        icon->setStyleSheet(kAgentAppError);
        head->addWidget(icon);
        head->addWidget(agentAppLabel(AgentApplicationL10n::areaClosed(), QStringLiteral("color: #e26b6b; font-weight: 700;"), box), 1);
        l->addLayout(head);
        // Only "area_full" has wording of its own; another reason, or none, gets the general text.
        l->addWidget(agentAppLabel(result->reason == u"area_full" ? AgentApplicationL10n::areaFull() : AgentApplicationL10n::areaNotAccepting(), QString(), box));
        // Someone already waiting sees the confirmation in place of the button. The button needs
        // both the area's permission to join and an area that is still selected in the picker.
        if (result->onWaitlist) {
            auto* on = agentAppLabel(QString(), QStringLiteral("color: #4dd2b5;"), box);
            on->setObjectName(QStringLiteral("agentAppOnWaitlist"));
            symbols::setWithIcon(on, QStringLiteral("check_circle"), AgentApplicationL10n::onWaitlist());
            l->addWidget(on);
        } else if (result->canJoinWaitlist && container_->read(geoAreaPickerControllerProvider).deepestSelected()) {
            // While a join is running the button gives up its icon to the spinner beside it and is
            // disabled, so a second click cannot start another request.
            auto* join = new IconLabelButton(flow_->joining() ? u"" : u"playlist_add", AgentApplicationL10n::joinWaitlist(), box);
            join->setObjectName(QStringLiteral("agentAppJoinWaitlist"));
            join->setFlat(true);
            join->setEnabled(!flow_->joining());
            connect(join, &QPushButton::clicked, this, [this] {
                auto task = flow_->joinWaitlist();
                Q_UNUSED(task);
            });
            auto* row = new QHBoxLayout();
            row->addStretch(1);
            if (flow_->joining()) row->addWidget(new AppSpinner(box));
            row->addWidget(join);
            l->addLayout(row);
        }
        availabilityBox_->addWidget(box);
    }
    // A visible but empty holder would still cost the column its spacing, so the section is hidden
    // when nothing was added.
    availability_->setVisible(availabilityBox_->count() > 0);

    // The location field.
    const auto at = flow_->location();
    // The whole row follows one question, whether a location is set: icon, colour, text and button
    // label change together. In the pair, first is the latitude and second the longitude, as
    // pickLocation() reads them.
    symbols::setGlyph(locationIcon_, at ? QStringLiteral("check_circle") : QStringLiteral("place"), 24);
    locationIcon_->setStyleSheet(at ? QStringLiteral("color: #4dd2b5;") : kAgentAppMuted);
    locationText_->setText(at ? AgentApplicationL10n::coordinates(at->first, at->second) : AgentApplicationL10n::locationUnset());
    locationButton_->setText(at ? AgentApplicationL10n::locationUpdate() : AgentApplicationL10n::locationSet());

    // The photo slots.
    agent_app::clearLayout(photosBox_);
    // Both slots are rebuilt from the flow's photos in a fixed order, exterior above interior.
    // slot is captured by value, so the callbacks of one field act on its own photos.
    for (AgentApplicationPhotoSlot slot : {AgentApplicationPhotoSlot::exterior, AgentApplicationPhotoSlot::interior}) {
        AgentPhotoSlotField::Actions actions;
        // The callbacks are handed over to the slot field. Through the QPointer they see null once
        // the screen is destroyed and then do nothing.
        QPointer<AgentApplicationFormScreen> self(this);
        actions.takePhoto = [self, slot] {
            if (!self) return;
            // true asks for the camera, false below for the file dialog. The screen is passed
            // along as the widget the dialogs belong to.
            auto task = self->flow_->pickPhoto(slot, true, self);
            Q_UNUSED(task);
        };
        actions.fromGallery = [self, slot] {
            if (!self) return;
            auto task = self->flow_->pickPhoto(slot, false, self);
            Q_UNUSED(task);
        };
        actions.remove = [self, slot](const AgentApplicationPhoto& p) {
            if (self) self->flow_->removePhoto(slot, p);
        };
        const bool outside = slot == AgentApplicationPhotoSlot::exterior;
        photosBox_->addWidget(new AgentPhotoSlotField(outside ? QStringLiteral("agentAppExterior") : QStringLiteral("agentAppInterior"),
                                                      outside ? AgentApplicationL10n::exteriorSlot() : AgentApplicationL10n::interiorSlot(),
                                                      flow_->photos(slot), std::move(actions), AgentApplicationFormFlow::kPhotosPerSlot));
    }

    // The submit button: no action while sending.
    submit_->setLoading(flow_->submitting());
    submit_->setText(flow_->submitting() ? AgentApplicationL10n::submitting() : AgentApplicationL10n::submit());
    if (flow_->submitting()) {
        submit_->setAction({});
    } else {
        // The action returns with the first redraw after sending has ended, so a failed submission
        // can be tried again.
        submit_->setAction([this] {
            auto task = flow_->submit();
            Q_UNUSED(task);
        });
    }
}

// Lets the user choose a point on the map, starting from the stored one if there is any, and hands
// the result to the flow. The flow, not this method, holds the location that redraw() shows.
QCoro::Task<void> AgentApplicationFormScreen::pickLocation() {
    // The screen may be closed while the map is open. After the await, members are touched only
    // once self has proved to be alive.
    QPointer<AgentApplicationFormScreen> self(this);
    std::optional<tile_map::GeoPoint> start;
    if (const auto at = flow_->location()) start = tile_map::GeoPoint{at->first, at->second};
    auto ask = AgentLocationMapPicker::show(this, *container_, start);
    const std::optional<tile_map::GeoPoint> chosen = co_await std::move(ask);
    // Leaving the map without a choice keeps the location set earlier.
    if (!self || !chosen) co_return;
    flow_->setLocation(chosen->lat, chosen->lng);
}

// The status screen.

QWidget* agentApplicationCard(const AgentApplication& a) {
    auto* inner = new QWidget();
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* head = new QHBoxLayout();
    // A missing name and one made of spaces are treated alike: the card then shows the form's
    // title instead.
    const QString name = a.placeProfile.placeName.value_or(QString()).trimmed();
    // The name as the user typed it, on the reading side whatever its own direction.
    auto* title = agentAppLabel(name.isEmpty() ? AgentApplicationL10n::formTitle() : bidi::onReadingSide(name, QGuiApplication::layoutDirection()),
                                QStringLiteral("font-weight: 700; font-size: 15px;"), inner);
    title->setObjectName(QStringLiteral("agentAppCardTitle"));
    head->addWidget(title, 1);
    // Aligned to the top so that the chip stays beside the first line when a long name wraps.
    head->addWidget(agentApplicationStatusChip(a.status, inner), 0, Qt::AlignTop);
    col->addLayout(head);
    auto* hint = agentAppLabel(AgentApplicationL10n::statusHint(a.status), kAgentAppMuted, inner);
    hint->setObjectName(QStringLiteral("agentAppCardHint"));
    col->addWidget(hint);
    // Needs both the rejected status and a reason, so a reason stored with another status is not
    // shown.
    if (a.status == AgentAppStatus::rejected && a.rejectReason) {
        // The reason may run in the other direction than the interface. Isolating it keeps its
        // characters from reordering the label in front of it.
        auto* reason = agentAppLabel(AgentApplicationL10n::rejectReason() + QLatin1Char(' ') + bidi::isolate(*a.rejectReason),
                                     QStringLiteral("QLabel { color: #f0b0b0; background: #3a1f22; border-radius: 10px; padding: 8px 10px; }"), inner);
        reason->setObjectName(QStringLiteral("agentAppRejectReason"));
        col->addWidget(reason);
    }
    auto* card = new AppCard(inner);
    card->setObjectName(QStringLiteral("agentAppCard"));
    return card;
}

AgentApplicationStatusScreen::AgentApplicationStatusScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("agentApplicationStatusScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Refreshing runs the same load() as the retry button; the dropped task reports through the
    // state binding.
    page_ = new agents::AgentsPage(c, QStringLiteral("agentAppStatus"), AgentApplicationL10n::statusTitle(), [this] {
        auto task = container_->read(myAgentApplicationsControllerProvider.notifier)->load();
        Q_UNUSED(task);
    }, this);
    col->addWidget(page_);
    // Bound after page_ is created, because show() writes straight into it.
    di::bindTo<MyAgentApplicationsState>(bindings_, c, myAgentApplicationsControllerProvider, [this](const MyAgentApplicationsState& s) { show(s); });
}

// Builds a new widget for each state and hands it to the page, where the form's show() switches
// between lasting ones. Nothing typed can get lost here, so rebuilding costs no user input.
void AgentApplicationStatusScreen::show(const MyAgentApplicationsState& s) {
    const auto retry = [this] {
        auto task = container_->read(myAgentApplicationsControllerProvider.notifier)->load();
        Q_UNUSED(task);
    };
    if (s.phase == AgentApplicationsPhase::loading) {
        page_->showLoading();
        return;
    }
    if (s.phase == AgentApplicationsPhase::error) {
        // One flag chooses icon, text and object name together, so an unavailable service reads
        // differently from a failed load, though the retry is offered in both cases.
        const bool off = s.isUnavailable();
        auto* m = new StateMessage(symbols::icon(off ? u"lock" : u"cloud_off"), off ? AgentApplicationL10n::unavailable() : AgentApplicationL10n::error(s.error), retry);
        m->setObjectName(off ? QStringLiteral("agentAppUnavailable") : QStringLiteral("agentAppError"));
        page_->showWidget(m);
        return;
    }
    // Asked only after loading and error are ruled out; otherwise a list not yet received could be
    // announced as having no applications.
    if (s.isEmpty()) {
        auto* box = new QWidget();
        box->setObjectName(QStringLiteral("agentAppEmpty"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 24, 0, 24);
        col->setSpacing(12);
        auto* icon = new QLabel(box);
        symbols::setGlyph(icon, QStringLiteral("badge"), 44);
        icon->setStyleSheet(QStringLiteral("color: #d4b074;"));
        col->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = agentAppLabel(AgentApplicationL10n::noApplications(), QStringLiteral("font-weight: 800; font-size: 17px;"), box);
        title->setAlignment(Qt::AlignCenter);
        col->addWidget(title);
        auto* text = agentAppLabel(AgentApplicationL10n::noApplicationsText(), kAgentAppMuted, box);
        text->setAlignment(Qt::AlignCenter);
        col->addWidget(text);
        // Takes the place of this page in the stack, as the form's own button does in the other
        // direction.
        auto* apply = new GoldCtaButton(AgentApplicationL10n::applyNow(), [this] { agentAppReplaceWith(container_, kAgentAppFormRoute); }, false, box);
        apply->setObjectName(QStringLiteral("agentAppApply"));
        col->addWidget(apply);
        page_->showWidget(box);
        return;
    }
    auto* list = new QWidget();
    list->setObjectName(QStringLiteral("agentAppList"));
    auto* col = new QVBoxLayout(list);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // Cards keep the order of the bundle, which the sample repository fills with the latest
    // submission first. The cards take what they show from a during this call and hold no
    // reference to the state.
    for (const AgentApplication& a : s.bundle.applications) col->addWidget(agentApplicationCard(a));
    page_->showWidget(list);
}
