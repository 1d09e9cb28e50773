/*
 * Draws the activation journey as a stack of full-page steps, each one rebuilt from provider state
 * instead of being edited in place. ActivationJourneyView picks the page for the chosen method and
 * hosts FreeLineJourneyView when that method is the free line. Inside the free line, taps call the
 * journey controller, its state change comes back through a binding, and scheduleRebuild replaces
 * the whole step with a fresh one from buildStep. The journey_rules functions hold the decisions
 * about what is enabled or displayed, apart from the widgets. Slow work runs in detached
 * coroutines that check whether the view still exists before they show a message on it.
 */
#include "app/features/activation/presentation/journey/free_line_journey_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/directional_icons.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/activation/presentation/journey/free_plan_copy.h"
#include "app/features/activation/presentation/journey/free_plan_number_display.h"
#include "app/features/activation/presentation/journey/journey_components.h"
#include "app/features/chat/data/chat_providers.h"

namespace journey_rules {

// The selected id must still be in the list on screen, so a choice that drops out after a refresh
// turns Continue off. With "b" selected and a list of "a" and "c" the result is false, as it is
// when no list has loaded (null).
bool numberContinueEnabled(const ActivationJourneyState& state, const std::vector<FreePlanNumberOption>* shown) {
    if (!state.selectedInventoryId || !shown) return false;
    for (const auto& option : *shown)
        if (option.inventoryId == *state.selectedInventoryId) return true;
    return false;
}

bool holderContinueEnabled(const ActivationJourneyState& state) { return state.selectedHolderId.has_value(); }

// Text made only of spaces counts as empty, so "   " gives false and " 5 " gives true.
bool addressContinueEnabled(const QString& text) { return !text.trimmed().isEmpty(); }

// Both conditions matter: the receipt can be confirmed in one step alone, and not while a request
// for it is still running.
bool canConfirmReceipt(const ActivationJourneyState& state) { return state.step == JourneyStep::waitingCustomerReceived && !state.busy; }

// Builds the lines under a holder's name, leaving out whatever is absent. With area "North",
// address "1 Main St", distance " 2 km " and a fee of 0, the result is "North" and "2 km".
QStringList holderDetails(const FreePlanFulfillmentHolder& h) {
    QStringList out;
    // The area label wins over the address, so the two are not listed together.
    if (h.areaLabel) out << *h.areaLabel;
    else if (h.address) out << *h.address;
    if (h.distanceLabel && !h.distanceLabel->trimmed().isEmpty()) out << h.distanceLabel->trimmed();
    // A fee of zero is left out just like an unknown one, so a missing fee line does not tell the
    // two apart.
    if (h.deliveryFeeMinor && *h.deliveryFeeMinor > 0) out << FreePlanCopy::holderDeliveryFee(*h.deliveryFeeMinor, h.deliveryFeeCurrency);
    return out;
}

// An empty result means there is nothing to show, and buildLocationConfirm then leaves the place
// row out. A GPS location gets a fixed phrase, since its text is not consulted in that mode.
QString confirmPlace(const ActivationJourneyState& state) {
    if (!state.location) return {};
    if (state.location->mode == LocationMode::gps) return FreePlanCopy::locationConfirmGps();
    return state.location->text.value_or(QString());
}

// Both languages are filled in before tr2 chooses, so stepLabel(2, 5) offers "Step 2 of 5" along
// with its Arabic counterpart. The result is a plain string that keeps the language it was made
// in.
QString stepLabel(int number, int total) {
    return tr2(QStringLiteral("الخطوة %1 من %2").arg(number).arg(total), QStringLiteral("Step %1 of %2").arg(number).arg(total));
}

}  // namespace journey_rules

namespace {

// The same light gold is written as #D4B074 in the style sheet of journeyOutlinedButton, so change
// both together.
const QRgb kJourneyGoldLight = 0xFFD4B074;

// QColor::fromRgba keeps the alpha byte of the colour, whereas building a QColor straight from a
// QRgb would ignore it.
AppTextStyle journeyViewStyle(qreal size, int weight, QRgb color) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = QColor::fromRgba(color);
    return s;
}

JourneyLabel* journeyTitle(const QString& text, QWidget* parent = nullptr) {
    auto* t = new JourneyLabel(text, journeyViewStyle(20, 800, AppPalette::dark().textPrimary), parent);
    t->setMaxLines(4);
    t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    t->setObjectName(QStringLiteral("journeyTitle"));
    return t;
}

JourneyLabel* journeyBody(const QString& text, QWidget* parent = nullptr) {
    auto* t = new JourneyLabel(text, journeyViewStyle(14, 400, AppPalette::dark().textSecondary), parent);
    t->setMaxLines(8);
    t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    t->setObjectName(QStringLiteral("journeyBody"));
    return t;
}

// Equal stretches on both sides keep the widget at its own width in the middle. Adding it to the
// layout makes the new row its parent, so it is freed together with the row.
QWidget* journeyCentred(QWidget* w) {
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 20, 0, 20);
    l->addStretch();
    l->addWidget(w);
    l->addStretch();
    return row;
}

// Returns the pointer with its own type, so a widget can be named inside an initializer list
// without a separate variable. Names go through fromLatin1 and should stay plain ASCII.
template <class W>
W* journeyNamed(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A tappable card: icon, title over description, and a chevron towards the reading end.
AppCard* journeyChoiceTile(const QString& icon, const QString& title, const QString& desc, std::function<void()> action) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    const QColor gold = QColor::fromRgba(BrandColors::gold);
    row->addWidget(new AppIconView(symbols::icon(icon), 28, gold, body));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* t = new JourneyLabel(title, journeyViewStyle(15.5, 700, AppPalette::dark().textPrimary), body);
    t->setMaxLines(2);
    auto* d = new JourneyLabel(desc, journeyViewStyle(13, 400, AppPalette::dark().textMuted), body);
    d->setMaxLines(4);
    texts->addWidget(t);
    texts->addWidget(d);
    // The stretch of 1 gives the texts all the spare width, which pushes the chevron to the far
    // edge however short the title is.
    row->addLayout(texts, 1);
    row->addWidget(new AppIconView(DirectionalIcons::forward(body), 20, QColor::fromRgba(AppPalette::dark().textMuted), body));
    AppCardOptions o;
    o.color = QColor::fromRgba(AppPalette::dark().surface);
    o.borderColor = withOpacity(BrandColors::gold, 0.35);
    o.radius = 18;
    o.onTap = std::move(action);
    auto* card = new AppCard(body, o);
    card->setObjectName(QStringLiteral("journeyChoiceTile"));
    return card;
}

// A radio row: selected ones in gold. `content` stands beside the mark.
AppCard* journeyRadioTile(QWidget* content, bool selected, std::function<void()> action) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const auto& pal = AppPalette::dark();
    const QColor mark = selected ? QColor::fromRgba(BrandColors::gold) : QColor::fromRgba(pal.textMuted);
    row->addWidget(new AppIconView(symbols::icon(selected ? u"radio_button_checked" : u"radio_button_unchecked"), 22, mark, body), 0,
                   Qt::AlignTop);
    // The content takes the row body as its parent, so it belongs to the tile from here on and
    // callers must not delete it.
    content->setParent(body);
    row->addWidget(content, 1);
    AppCardOptions o;
    o.color = selected ? withOpacity(BrandColors::gold, 0.12) : QColor::fromRgba(pal.surface);
    o.borderColor = selected ? QColor::fromRgba(BrandColors::gold) : QColor::fromRgba(pal.border);
    o.radius = 16;
    o.padding = QMargins(14, 12, 14, 12);
    o.onTap = std::move(action);
    auto* card = new AppCard(body, o);
    // Publishes the choice as a dynamic property, so it can be read from the card without
    // inspecting colours or icons.
    card->setProperty("selected", selected);
    return card;
}

// A full-width outlined gold button with an icon.
QPushButton* journeyOutlinedButton(const QString& icon, const QString& label) {
    auto* b = new IconLabelButton(icon, label);
    b->setIconColor(QColor::fromRgba(BrandColors::gold));
    b->setIconSize(QSize(20, 20));
    b->setMinimumHeight(48);
    // The hex colours here are literals and do not follow BrandColors or the palette, unlike the
    // icon colour set above.
    b->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #AF8B3A;border-radius:14px;color:#D4B074;background:transparent;"
                                    "font-weight:600;padding:8px 16px;} QPushButton:hover{background:rgba(175,139,58,0.12);}"));
    return b;
}

// Turns a stored failure into text by rethrowing it, which is the way to learn the type held in an
// exception_ptr. A FreePlanLineException gives the message for its code; a null pointer or any
// other exception falls through to the general temporary error.
QString journeyListError(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const FreePlanLineException& e) {
        return FreePlanCopy::messageForLineError(e.code());
    } catch (...) {
    }
    return FreePlanCopy::tempErrorMessage();
}

// Starts a task without waiting for it. QCoro coroutines begin running when they are called and go
// on after their Task object is destroyed, so dropping it here does not cancel the work. An
// exception that escapes the task has nobody to receive it, which is why the helpers below catch
// their own.
void journeyStart(QCoro::Task<> task) { Q_UNUSED(task); }

// Parameters are taken by value because the coroutine outlives the click that started it. The view
// may be gone by the time the await resumes, so the QPointer is tested before a message is shown.
QCoro::Task<> journeyOpenSettings(QPointer<QWidget> host, QCoro::Task<bool> opening) {
    bool opened = false;
    try {
        opened = co_await std::move(opening);
    } catch (...) {
    }
    // A false result and an exception both leave `opened` false, so the user gets the same message
    // for either.
    if (!opened && host) showAppSnack(host, FreePlanCopy::settingsOpenFailedMessage());
}

// The shared pointer keeps the launcher alive while the coroutine is suspended, even if the step
// that started it has been replaced.
QCoro::Task<> journeyOpenDirections(QPointer<QWidget> host, std::shared_ptr<FreePlanMapLauncher> launcher, FreePlanHolderMapLocation at) {
    bool opened = false;
    try {
        // The call sits inside the try too, so a launcher that throws straight away is handled
        // like one that fails later.
        auto opening = launcher->openHolderLocation(at);
        opened = co_await std::move(opening);
    } catch (...) {
    }
    if (!opened && host) showAppSnack(host, FreePlanCopy::mapOpenFailedMessage());
}

// Creates the conversation first, since the chat route needs its id, and then navigates. The host
// is used for the failure message alone: if the view goes away in the meantime, a successful call
// still opens the chat.
QCoro::Task<> journeyContactHolder(QPointer<QWidget> host, std::shared_ptr<ChatRepository> chat, std::shared_ptr<AppRouter> router,
                                   QString accountId) {
    try {
        auto creating = chat->createConversationWithPublicAccountIds(QStringList{accountId});
        const ChatConversation conversation = co_await std::move(creating);
        router->push(AppRoutes::chatThreadPath(conversation.id));
    } catch (...) {
        if (host) showAppSnack(host, FreePlanCopy::handoffContactUnavailableMessage());
    }
}

}  // namespace

// Keeps a plain pointer to the container, which must therefore outlive this view and the tap
// handlers created in show().
ActivationJourneyView::ActivationJourneyView(di::ProviderContainer& c, QString stepLabel, QWidget* parent)
    : QWidget(parent), container_(&c), stepLabel_(std::move(stepLabel)) {
    setObjectName(QStringLiteral("activationJourneyView"));
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    di::bindTo<ActivationMethod>(bindings_, c, activationMethodChoiceControllerProvider, [this](const ActivationMethod& m) { show(m); });
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] {
        // The free line is skipped because FreeLineJourneyView listens to the same signal and
        // redraws itself. Recreating it here would also throw away an address the user is typing.
        if (shown_ && *shown_ != ActivationMethod::freeLine) {
            const ActivationMethod m = *shown_;
            // Without the reset, show() would see the same method as before and return early,
            // leaving the old language on screen. The method is copied first because the reset
            // empties the optional.
            shown_.reset();
            show(m);
        }
    });
}

// Swaps the page for the given method. An empty shown_ equals no method, so the first call goes
// through, while a repeated notification of the same method leaves the current page and its
// progress alone.
void ActivationJourneyView::show(ActivationMethod method) {
    if (shown_ == method) return;
    shown_ = method;
    if (content_) {
        content_->hide();
        // Deletion is left to the event loop because this can run inside a tap handler of the page
        // being replaced, and destroying that page at once would pull the sender out from under
        // its own signal. Hiding it first keeps the two pages from sharing the layout in the
        // meantime.
        content_->deleteLater();
    }
    di::ProviderContainer* c = container_;
    // The controller is looked up at the moment of the tap, so the handlers hold the container
    // pointer and not the controller.
    const auto choice = [c] { return c->read(activationMethodChoiceControllerProvider.notifier); };
    QWidget* next = nullptr;
    switch (method) {
        case ActivationMethod::unselected:
            next = new JourneyScaffold({journeyTitle(FreePlanCopy::methodChoiceTitle()), journeyBody(FreePlanCopy::methodChoiceBody()),
                                        journeyNamed(journeyChoiceTile(QStringLiteral("sim_card_download"), FreePlanCopy::methodFreeLineTitle(),
                                                                FreePlanCopy::methodFreeLineDesc(), [choice] { choice()->chooseFreeLine(); }),
                                              "methodFreeLine"),
                                        journeyNamed(journeyChoiceTile(QStringLiteral("phone_iphone"), FreePlanCopy::methodCurrentLineTitle(),
                                                                FreePlanCopy::methodCurrentLineDesc(), [choice] { choice()->chooseCurrentLine(); }),
                                              "methodCurrentLine")});
            break;
        case ActivationMethod::freeLine: next = new FreeLineJourneyView(*c, stepLabel_); break;
        case ActivationMethod::currentLine:
            next = new JourneyScaffold({new JourneyHeroCard(QStringLiteral("construction"), FreePlanCopy::currentLinePreparingTitle(),
                                                            FreePlanCopy::currentLinePreparingBody(), JourneyHeroCard::goldAccent()),
                                        journeyNamed(new JourneyPrimaryButton(FreePlanCopy::currentLineComingSoonCta()), "currentLineComingSoon"),
                                        journeyNamed(new JourneySecondaryButton(FreePlanCopy::backCta(), [choice] { choice()->back(); }), "journeyBack")});
            break;
    }
    content_ = next;
    body_->addWidget(next, 1);
    // A child added to a parent that is already visible is not shown at once, so it is shown
    // explicitly.
    next->show();
}

// The order matters: bindings and the prefetch listener are set up first, then a first page is
// built, and start() runs from the event loop once construction is over. A decision that arrives
// after the prefetch begins therefore finds its listener in place.
FreeLineJourneyView::FreeLineJourneyView(di::ProviderContainer& c, QString stepLabel, QWidget* parent)
    : QWidget(parent), container_(&c), stepLabel_(std::move(stepLabel)) {
    setObjectName(QStringLiteral("freeLineJourneyView"));
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    controller_ = c.read(activationJourneyControllerProvider.notifier);
    // This binding and the four hooks after it ignore the value they are given. They only ask for
    // a rebuild, which reads the current state itself, so no step is drawn from an outdated
    // argument.
    di::bindTo<ActivationJourneyState>(bindings_, c, activationJourneyControllerProvider, [this](const ActivationJourneyState&) { scheduleRebuild(); });
    di::bindTo<di::AsyncValue<std::vector<FreePlanNumberOption>>>(bindings_, c, freePlanNumberOptionsProvider,
                                                                 [this](const auto&) { scheduleRebuild(); });
    di::bindTo<di::AsyncValue<std::vector<FreePlanFulfillmentHolder>>>(bindings_, c, freePlanFulfillmentHoldersProvider,
                                                                      [this](const auto&) { scheduleRebuild(); });
    di::bindTo<di::AsyncValue<qint64>>(bindings_, c, representativeDeliveryFeeProvider, [this](const auto&) { scheduleRebuild(); });
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] { scheduleRebuild(); });
    // Every decision the prefetch reports may start the journey; only the first one does.
    std::weak_ptr<ActivationJourneyController> weak = controller_;
    // The listener holds the controller weakly, so it does not extend its life, and a decision
    // that comes after the controller is gone is ignored. States without a decision yet are passed
    // over.
    prefetch_ = c.listen<FreePlanPrefetchState>(freePlanPrefetchControllerProvider, [weak](const FreePlanPrefetchState*, const FreePlanPrefetchState& next) {
        if (auto journey = weak.lock(); journey && next.decision) journeyStart(journey->resumeFromStatusOrSeed(*next.decision));
    });
    // Built directly and not through scheduleRebuild, so the view has content as soon as it
    // exists.
    rebuild();
    // With `this` as context, the timer does nothing if the view is destroyed before the event
    // loop gets to it.
    QTimer::singleShot(0, this, [this] { start(); });
}

// Returns the controller's own state by reference; the view keeps no copy of it.
const ActivationJourneyState& FreeLineJourneyView::state() const { return controller_->state(); }

void FreeLineJourneyView::start() {
    auto prefetch = container_->read(freePlanPrefetchControllerProvider.notifier);
    prefetch->ensurePrefetched();
    // Covers a prefetch that already holds a decision, for which the listener would see no further
    // change. If both paths report the same decision, the second call has no effect.
    if (const auto& decision = prefetch->state().decision) journeyStart(controller_->resumeFromStatusOrSeed(*decision));
}

// Merges bursts of changes into one rebuild. If the journey state, the number list and the
// language all change in the same turn, the first call starts the timer, the other two return, and
// one rebuild sees all three. The delay also lets a tap handler finish before its own button is
// replaced.
void FreeLineJourneyView::scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a change raised while rebuilding schedules another
        // round instead of being lost.
        rebuildPending_ = false;
        rebuild();
    });
}

void FreeLineJourneyView::rebuild() {
    const ActivationJourneyState& s = state();
    // The typed address lasts as long as the step does. A rebuild within the address step, for
    // example after a GPS error, puts the text back, while moving to another step forgets it.
    if (lastStep_ != s.step) addressText_.clear();
    lastStep_ = s.step;
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = buildStep(s);
    body_->addWidget(content_, 1);
    content_->show();
}

// Leaves the journey by popping the route. When there is no router or nothing to go back to, the
// tap does nothing.
void FreeLineJourneyView::close() {
    const auto& router = container_->read(goRouterProvider);
    if (router && router->canPop()) router->pop();
}

// The switch has no default, so a compiler can warn when a new step is left out. Two pairs of
// steps share a builder, which tells them apart through s.step.
QWidget* FreeLineJourneyView::buildStep(const ActivationJourneyState& s) {
    switch (s.step) {
        case JourneyStep::preparing: return buildPreparing();
        case JourneyStep::chooseEsimNumber:
        case JourneyStep::scopedNumberList: return buildNumberList(s);
        case JourneyStep::locationOrAddress: return buildLocationOrAddress(s);
        case JourneyStep::locationConfirm: return buildLocationConfirm(s);
        case JourneyStep::fulfillmentChoice: return buildFulfillmentChoice(s);
        case JourneyStep::fulfillmentHolderSelection: return buildHolderSelection(s);
        case JourneyStep::numberSelectedPlaceholder: return buildNumberSelected(s);
        case JourneyStep::reserved: return buildReserved(s);
        case JourneyStep::kycRequired: return buildKycRequired();
        case JourneyStep::waitingAgentActivation:
        case JourneyStep::waitingCustomerReceived: return buildHandoff(s);
        case JourneyStep::lineActivationReady: return buildLineReady(s);
        case JourneyStep::walletProvisioningPending: return buildWalletPending(s);
    }
    // Reached only by a value outside the enumerators; the waiting page then stands in, so
    // rebuild() does not get a null widget.
    return buildPreparing();
}

// The one step that shows stepLabel_. It offers no buttons, because the journey moves on from here
// when a decision arrives.
QWidget* FreeLineJourneyView::buildPreparing() {
    auto* text = journeyBody(FreePlanCopy::preparing());
    return journeyNamed(new JourneyScaffold({new JourneyProgressHint(stepLabel_), journeyCentred(new JourneySpinner), text}), "journeyPreparing");
}

// Serves both the eSIM list and the list scoped to a fulfillment method; only the title and body
// differ. The tap handlers hold the controller through their own copy of the pointer, so they do
// not depend on this view's member.
QWidget* FreeLineJourneyView::buildNumberList(const ActivationJourneyState& s) {
    auto c = controller_;
    std::vector<QWidget*> parts;
    if (s.step == JourneyStep::chooseEsimNumber) {
        parts.push_back(journeyTitle(FreePlanCopy::esimNumbersTitle()));
        // The decision's message stays in the language it was read in.
        parts.push_back(journeyBody(s.decision ? s.decision->message : FreePlanCopy::esimNumbersBody()));
    } else {
        // Any method other than agent, including none, gets the representative title.
        parts.push_back(journeyTitle(s.fulfillmentMethod == FulfillmentMethod::agent ? FreePlanCopy::agentNumbersTitle()
                                                                                    : FreePlanCopy::representativeNumbersTitle()));
        parts.push_back(journeyBody(FreePlanCopy::scopedNumbersBody()));
    }
    const auto& options = container_->read(freePlanNumberOptionsProvider);
    const std::vector<FreePlanNumberOption>* shown = options.valueOrNull();
    // The order of these branches decides what a refresh looks like. While loading, a list that is
    // already there stays on screen and the spinner appears only when there is none. An error
    // counts only once loading has ended, so a retry after a failure shows the spinner and not the
    // old error.
    if (!shown && options.isLoading()) parts.push_back(journeyCentred(new JourneySpinner));
    else if (options.hasError() && !options.isLoading()) parts.push_back(new JourneyStepNotice(journeyListError(options.error())));
    else if (!shown || shown->empty()) parts.push_back(new JourneyStepNotice(FreePlanCopy::noNumbersAvailable()));
    else {
        auto* list = new QWidget;
        auto* col = new QVBoxLayout(list);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        for (const auto& option : *shown) {
            const QString display = freePlanNumberDisplay(option.msisdn);
            AppTextStyle style = journeyViewStyle(17, 800, s.selectedInventoryId == option.inventoryId ? AppPalette::dark().textPrimary
                                                                                                       : AppPalette::dark().textSecondary);
            style.letterSpacing = 1.0;
            // U+2066 and U+2069 wrap the number in a left-to-right isolate. Without them, Arabic
            // text direction could move a plus sign or swap groups of digits.
            auto* number = new AppText(QChar(0x2066) + display + QChar(0x2069), style);
            // Qt mirrors AlignLeft in a right-to-left widget, so the label's own direction is
            // fixed to keep the number at the physical left.
            number->setLayoutDirection(Qt::LeftToRight);
            number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The option is captured by value, because the loop variable refers to provider data
            // that can be replaced while the tile is still on screen.
            auto* tile = journeyRadioTile(number, s.selectedInventoryId == option.inventoryId, [c, option] { c->selectNumberOption(option); });
            tile->setObjectName(QStringLiteral("numberTile_") + option.inventoryId);
            col->addWidget(tile);
        }
        parts.push_back(list);
    }
    // Passes the same list that was drawn, so Continue cannot act on a number the user no longer
    // sees. When it is false the button gets an empty function and has nothing to run.
    const bool canContinue = journey_rules::numberContinueEnabled(s, shown);
    parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::continueCta(), canContinue ? std::function<void()>([c] { c->confirmNumber(); })
                                                                                            : std::function<void()>()),
                          "journeyContinue"));
    parts.push_back(journeyNamed(new JourneySecondaryButton(FreePlanCopy::backCta(), [c] { c->back(); }), "journeyBack"));
    return new JourneyScaffold(parts);
}

// Offers two ways to give a location, GPS or a typed address, and leaves both open after a GPS
// error so that the user can switch to typing.
QWidget* FreeLineJourneyView::buildLocationOrAddress(const ActivationJourneyState& s) {
    auto c = controller_;
    std::vector<QWidget*> parts;
    parts.push_back(new JourneyHeroCard(QStringLiteral("location_on"), FreePlanCopy::locationTitle(),
                                        s.decision ? s.decision->message : FreePlanCopy::offlineLocationMessage(), JourneyHeroCard::goldAccent()));
    parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::useLocationCta(), [c] { journeyStart(c->useGpsLocation()); }), "journeyUseGps"));
    if (s.errorKey) {
        parts.push_back(new JourneyStepNotice(FreePlanCopy::messageForLineError(*s.errorKey)));
        const bool serviceOff = *s.errorKey == QStringLiteral("free_plan_gps_service_disabled");
        const bool deniedForever = *s.errorKey == QStringLiteral("free_plan_gps_permission_denied_forever");
        // Only these two errors can be resolved in system settings, so other errors show the
        // notice without a button. The flag then picks both the label and the page to open:
        // location settings when the service is off, app settings when permission was refused for
        // good.
        if (serviceOff || deniedForever) {
            auto* settings = journeyOutlinedButton(QStringLiteral("settings"),
                                                   serviceOff ? FreePlanCopy::enableLocationCta() : FreePlanCopy::openAppSettingsCta());
            settings->setObjectName(QStringLiteral("journeySettingsAction"));
            QPointer<QWidget> host = this;
            QObject::connect(settings, &QPushButton::clicked, this, [c, host, serviceOff] {
                journeyStart(journeyOpenSettings(host, serviceOff ? c->openLocationSettings() : c->openAppSettings()));
            });
            parts.push_back(settings);
        }
    }
    auto* caption = new JourneyLabel(FreePlanCopy::enterAddressLabel(), journeyViewStyle(13, 500, AppPalette::dark().textMuted));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts.push_back(caption);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("journeyAddressField"));
    field->setPlaceholderText(FreePlanCopy::addressFieldLabel());
    field->setAccessibleName(FreePlanCopy::addressFieldLabel());
    field->setMinimumHeight(48);
    // Set before textChanged is connected, so restoring the text does not run the handler. That is
    // why the button's enabled state is worked out separately below.
    field->setText(addressText_);
    parts.push_back(field);
    // The field is read at the moment of the tap and its text is passed on as typed; trimming is
    // used only to decide whether the button is enabled.
    auto* next = journeyNamed(new JourneyPrimaryButton(FreePlanCopy::addressContinueCta(), [c, field] { c->provideAddress(field->text()); }),
                       "journeyAddressContinue");
    next->setEnabled(journey_rules::addressContinueEnabled(addressText_));
    // Typing updates the button directly and does not schedule a rebuild, since a rebuild would
    // replace the field and lose its focus and cursor on every key.
    QObject::connect(field, &QLineEdit::textChanged, this, [this, next](const QString& text) {
        addressText_ = text;
        next->setEnabled(journey_rules::addressContinueEnabled(text));
    });
    parts.push_back(next);
    parts.push_back(journeyNamed(new JourneySecondaryButton(FreePlanCopy::backCta(), [c] { c->back(); }), "journeyBack"));
    return new JourneyScaffold(parts);
}

QWidget* FreeLineJourneyView::buildLocationConfirm(const ActivationJourneyState& s) {
    auto c = controller_;
    std::vector<QWidget*> parts{journeyTitle(FreePlanCopy::locationConfirmQuestion())};
    const QString place = journey_rules::confirmPlace(s);
    if (!place.isEmpty()) parts.push_back(journeyNamed(new JourneyInfoRow(FreePlanCopy::locationTitle(), place), "journeyPlace"));
    if (s.errorKey) parts.push_back(new JourneyStepNotice(FreePlanCopy::messageForLineError(*s.errorKey)));
    // While the confirmation runs, the spinner takes the place of both buttons, so the user can
    // neither send it twice nor step back in the middle.
    if (s.busy) {
        parts.push_back(journeyCentred(new JourneySpinner));
    } else {
        parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::confirmCta(), [c] { journeyStart(c->confirmLocation()); }), "journeyConfirm"));
        parts.push_back(journeyNamed(new JourneySecondaryButton(FreePlanCopy::backCta(), [c] { c->back(); }), "journeyBack"));
    }
    return new JourneyScaffold(parts);
}

QWidget* FreeLineJourneyView::buildFulfillmentChoice(const ActivationJourneyState&) {
    auto c = controller_;
    const auto& fee = container_->read(representativeDeliveryFeeProvider);
    QString delivery = FreePlanCopy::representativeOptionDesc();
    // The fee is added to the description only when it is known and free of error. Until then the
    // choice works without it, and the binding on the fee provider redraws the tile once it
    // arrives.
    if (fee.valueOrNull() && !fee.hasError()) delivery += QLatin1Char(' ') + FreePlanCopy::representativeFee(*fee.valueOrNull());
    return new JourneyScaffold(
        {journeyTitle(FreePlanCopy::fulfillmentTitle()), journeyBody(FreePlanCopy::fulfillmentBody()),
         journeyNamed(journeyChoiceTile(QStringLiteral("store"), FreePlanCopy::agentOption(), FreePlanCopy::agentOptionDesc(),
                                 [c] { c->chooseFulfillment(FulfillmentMethod::agent); }),
               "fulfillmentAgent"),
         journeyNamed(journeyChoiceTile(QStringLiteral("local_shipping"), FreePlanCopy::representativeOption(), delivery,
                                 [c] { c->chooseFulfillment(FulfillmentMethod::representative); }),
               "fulfillmentRepresentative"),
         journeyNamed(new JourneySecondaryButton(FreePlanCopy::backCta(), [c] { c->back(); }), "journeyBack")});
}

// Follows the same loading, error and empty order as buildNumberList, but each row is a small
// column: name, details, available count and, for agents, a directions link.
QWidget* FreeLineJourneyView::buildHolderSelection(const ActivationJourneyState& s) {
    auto c = controller_;
    const bool agent = s.fulfillmentMethod == FulfillmentMethod::agent;
    std::vector<QWidget*> parts{journeyTitle(agent ? FreePlanCopy::agentHolderTitle() : FreePlanCopy::representativeHolderTitle()),
                                journeyBody(agent ? FreePlanCopy::agentHolderBody() : FreePlanCopy::representativeHolderBody())};
    const auto& holders = container_->read(freePlanFulfillmentHoldersProvider);
    const auto* shown = holders.valueOrNull();
    if (!shown && holders.isLoading()) parts.push_back(journeyCentred(new JourneySpinner));
    else if (holders.hasError() && !holders.isLoading()) parts.push_back(new JourneyStepNotice(journeyListError(holders.error())));
    else if (!shown || shown->empty()) parts.push_back(new JourneyStepNotice(FreePlanCopy::noHoldersAvailable()));
    else {
        auto* list = new QWidget;
        auto* col = new QVBoxLayout(list);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(8);
        const auto& pal = AppPalette::dark();
        auto launcher = container_->read(freePlanMapLauncherProvider);
        for (const auto& holder : *shown) {
            const bool selected = s.selectedHolderId == holder.holderId;
            auto* content = new QWidget;
            auto* lines = new QVBoxLayout(content);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(3);
            auto* name = new JourneyLabel(holder.name, journeyViewStyle(15, 700, selected ? pal.textPrimary : pal.textSecondary), content);
            name->setMaxLines(2);
            lines->addWidget(name);
            for (const QString& line : journey_rules::holderDetails(holder)) {
                auto* t = new JourneyLabel(line, journeyViewStyle(12.5, 400, pal.textMuted), content);
                t->setMaxLines(3);
                lines->addWidget(t);
            }
            // An unknown count and a count of zero both leave the line out.
            if (holder.availableCount && *holder.availableCount > 0)
                lines->addWidget(new JourneyLabel(FreePlanCopy::holderAvailableCount(*holder.availableCount), journeyViewStyle(12.5, 600, kJourneyGoldLight),
                                             content));
            // Directions are offered only for an agent, and only when the holder has map
            // coordinates.
            if (agent && holder.mapLocation) {
                auto* directions = new AppLinkButton(FreePlanCopy::holderDirectionsCta(), journeyViewStyle(12.5, 600, kJourneyGoldLight), content);
                directions->setObjectName(QStringLiteral("holderDirections"));
                directions->setTrailingIcon(symbols::icon(u"directions", QColor::fromRgba(kJourneyGoldLight)));
                QPointer<QWidget> host = this;
                // Copied out of the list because the click can come after the provider has
                // replaced its data.
                const FreePlanHolderMapLocation at = *holder.mapLocation;
                // Using the row content as context ties the connection to that row, while the host
                // pointer is what the coroutine checks once the map call returns.
                QObject::connect(directions, &QAbstractButton::clicked, content,
                                 [host, launcher, at] { journeyStart(journeyOpenDirections(host, launcher, at)); });
                // AlignLeading keeps the link at its natural width on the side where reading
                // starts, so blank space beside it does not open the map.
                lines->addWidget(directions, 0, Qt::AlignLeading);
            }
            auto* tile = journeyRadioTile(content, selected, [c, holder] { c->selectHolder(holder); });
            tile->setObjectName(QStringLiteral("holderTile_") + holder.holderId);
            col->addWidget(tile);
        }
        parts.push_back(list);
    }
    parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::continueCta(), journey_rules::holderContinueEnabled(s)
                                                                                   ? std::function<void()>([c] { c->confirmHolder(); })
                                                                                   : std::function<void()>()),
                          "journeyContinue"));
    parts.push_back(journeyNamed(new JourneySecondaryButton(FreePlanCopy::backCta(), [c] { c->back(); }), "journeyBack"));
    return new JourneyScaffold(parts);
}

QWidget* FreeLineJourneyView::buildNumberSelected(const ActivationJourneyState& s) {
    auto c = controller_;
    std::vector<QWidget*> parts{new JourneyHeroCard(QStringLiteral("confirmation_number"), FreePlanCopy::numberSelectedTitle(),
                                                    FreePlanCopy::numberSelectedBody(), JourneyHeroCard::goldAccent())};
    if (s.selectedNumber) parts.push_back(new JourneyNumberChip(*s.selectedNumber));
    if (s.errorKey) parts.push_back(new JourneyStepNotice(FreePlanCopy::messageForLineError(*s.errorKey)));
    // The reserve button gives way to a spinner while a request runs, so one tap cannot become two
    // reservations.
    if (s.busy) parts.push_back(journeyCentred(new JourneySpinner));
    else parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::reserveCta(), [c] { journeyStart(c->reserveSelectedNumber()); }), "journeyReserve"));
    parts.push_back(journeyNamed(new JourneySecondaryButton(FreePlanCopy::backCta(), [c] { c->back(); }), "journeyBack"));
    return new JourneyScaffold(parts);
}

// An end page: Finish closes the route through close() and does not call the controller.
QWidget* FreeLineJourneyView::buildReserved(const ActivationJourneyState& s) {
    std::vector<QWidget*> parts{
        new JourneyHeroCard(QStringLiteral("bookmark_added"), FreePlanCopy::reservedTitle(), FreePlanCopy::reservedBody(), JourneyHeroCard::goldAccent())};
    if (s.selectedNumber) parts.push_back(new JourneyNumberChip(*s.selectedNumber));
    parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::finishCta(), [this] { close(); }), "journeyFinish"));
    return journeyNamed(new JourneyScaffold(parts), "journeyReserved");
}

// Shared by the two waiting steps. They look the same except at the bottom: before the customer
// may confirm, the receipt button has no action and a hint explains the wait; afterwards the
// button works and the hint is gone.
QWidget* FreeLineJourneyView::buildHandoff(const ActivationJourneyState& s) {
    auto c = controller_;
    const bool agent = s.fulfillmentMethod == FulfillmentMethod::agent;
    std::vector<QWidget*> parts{new JourneyHeroCard(QStringLiteral("bookmark_added"), FreePlanCopy::reservedTitle(),
                                                    agent ? FreePlanCopy::handoffAgentBody() : FreePlanCopy::handoffRepresentativeBody(),
                                                    JourneyHeroCard::goldAccent())};
    if (s.selectedNumber) {
        auto* caption = new JourneyLabel(FreePlanCopy::handoffReservedNumberLabel(), journeyViewStyle(13, 500, AppPalette::dark().textMuted));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        parts.push_back(caption);
        parts.push_back(new JourneyNumberChip(*s.selectedNumber));
    }
    if (s.selectedHolderName)
        parts.push_back(new JourneyInfoRow(agent ? FreePlanCopy::handoffAgentLabel() : FreePlanCopy::handoffRepresentativeLabel(), *s.selectedHolderName));
    if (s.errorKey) parts.push_back(new JourneyStepNotice(FreePlanCopy::messageForLineError(*s.errorKey)));
    // Returns early while busy, so contact, receipt and refresh are all absent until the running
    // request ends.
    if (s.busy) {
        parts.push_back(journeyCentred(new JourneySpinner));
        return new JourneyScaffold(parts);
    }
    if (s.fulfillmentMethod) {
        auto* contact = journeyOutlinedButton(QStringLiteral("support_agent"),
                                              agent ? FreePlanCopy::handoffAgentContactCta() : FreePlanCopy::handoffRepresentativeContactCta());
        contact->setObjectName(QStringLiteral("journeyContact"));
        // A missing account id becomes an empty string here, and the click handler treats that as
        // contact being unavailable.
        const QString accountId = s.selectedHolderPublicAccountId.value_or(QString());
        QPointer<QWidget> host = this;
        di::ProviderContainer* container = container_;
        QObject::connect(contact, &QPushButton::clicked, this, [host, container, accountId] {
            // Checked before any provider is read, so a blank id shows the message without trying
            // to create a conversation.
            if (accountId.trimmed().isEmpty()) {
                if (host) showAppSnack(host, FreePlanCopy::handoffContactUnavailableMessage());
                return;
            }
            // Catches failures from reading the providers, which happen during the click itself.
            // Errors from creating the conversation are caught inside journeyContactHolder.
            try {
                auto chat = container->read(chatRepositoryProvider);
                auto router = container->read(goRouterProvider);
                journeyStart(journeyContactHolder(host, chat, router, accountId));
            } catch (...) {
                if (host) showAppSnack(host, FreePlanCopy::handoffContactUnavailableMessage());
            }
        });
        parts.push_back(contact);
    }
    // The busy case has already returned above, so at this point the answer depends on the step
    // alone: true for waitingCustomerReceived, false for waitingAgentActivation.
    const bool canConfirm = journey_rules::canConfirmReceipt(s);
    parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::handoffReceivedCta(),
                                                   canConfirm ? std::function<void()>([c] { journeyStart(c->acknowledgeCustomerReceived()); })
                                                              : std::function<void()>()),
                          "journeyReceived"));
    if (!canConfirm) {
        auto* hint = new JourneyLabel(agent ? FreePlanCopy::handoffWaitingAgentReceiptHint() : FreePlanCopy::handoffWaitingRepresentativeReceiptHint(),
                                 journeyViewStyle(12.5, 500, AppPalette::dark().textMuted));
        hint->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        hint->setObjectName(QStringLiteral("journeyWaitingHint"));
        parts.push_back(hint);
    }
    parts.push_back(journeyNamed(new JourneySecondaryButton(FreePlanCopy::handoffRefreshCta(), [c] { journeyStart(c->refreshStatus()); }), "journeyRefresh"));
    return journeyNamed(new JourneyScaffold(parts), "journeyHandoff");
}

// Refresh is the main action here and Finish the secondary one. Both are hidden during a refresh,
// and a failed one shows its notice above them.
QWidget* FreeLineJourneyView::buildLineReady(const ActivationJourneyState& s) {
    auto c = controller_;
    std::vector<QWidget*> parts{
        new JourneyHeroCard(QStringLiteral("task_alt"), FreePlanCopy::lineReadyTitle(), FreePlanCopy::lineReadyBody(), JourneyHeroCard::successAccent())};
    if (s.selectedNumber) parts.push_back(new JourneyNumberChip(*s.selectedNumber));
    if (s.errorKey) parts.push_back(new JourneyStepNotice(FreePlanCopy::messageForLineError(*s.errorKey)));
    if (s.busy) {
        parts.push_back(journeyCentred(new JourneySpinner));
    } else {
        parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::refreshStatusCta(), [c] { journeyStart(c->refreshStatus()); }), "journeyRefresh"));
        parts.push_back(journeyNamed(new JourneySecondaryButton(FreePlanCopy::finishCta(), [this] { close(); }), "journeyFinish"));
    }
    return new JourneyScaffold(parts);
}

// Offers no refresh, only Finish, which leaves the journey without changing its state.
QWidget* FreeLineJourneyView::buildWalletPending(const ActivationJourneyState& s) {
    std::vector<QWidget*> parts{new JourneyHeroCard(QStringLiteral("hourglass_empty"), FreePlanCopy::walletProvisioningPendingTitle(),
                                                    FreePlanCopy::walletProvisioningPendingBody(), JourneyHeroCard::goldAccent())};
    if (s.selectedNumber) parts.push_back(new JourneyNumberChip(*s.selectedNumber));
    parts.push_back(journeyNamed(new JourneyPrimaryButton(FreePlanCopy::finishCta(), [this] { close(); }), "journeyFinish"));
    return journeyNamed(new JourneyScaffold(parts), "journeyWalletPending");
}

// Takes no state because the page is the same for everyone; its one button closes the journey.
QWidget* FreeLineJourneyView::buildKycRequired() {
    return new JourneyScaffold({new JourneyHeroCard(QStringLiteral("verified_user"), FreePlanCopy::kycRequiredTitle(), FreePlanCopy::kycRequiredBody(),
                                                    JourneyHeroCard::goldAccent()),
                                journeyNamed(new JourneyPrimaryButton(FreePlanCopy::finishCta(), [this] { close(); }), "journeyFinish")});
}
