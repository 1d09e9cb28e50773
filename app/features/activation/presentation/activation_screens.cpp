/*
 * Draws the activation screen, the home card that leads to it and the eSIM check screen, all from
 * provider state. Each widget builds its fixed layout first and then binds to its providers; a
 * change runs rebuild(), which swaps a single content widget below whatever is fixed. The
 * activation screen and the home card remember what they show and skip a rebuild that would change
 * nothing, so their language handlers must reset that memory to get new text. The eSIM screen
 * keeps no such memory and redraws on every call. Click handlers capture the container as a raw
 * pointer, so it has to outlive the widgets.
 */
#include "app/features/activation/presentation/activation_screens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/core/activation/activation_flags.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/directional_icons.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_icon_badge.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/screen_halo.h"
#include "app/features/activation/data/activation_repository.h"
#include "app/features/activation/presentation/journey/free_line_journey_view.h"
#include "app/features/activation/presentation/journey/journey_components.h"
#include "app/core/widgets/shown_with_holder.h"

// The checks run from strongest to weakest, and the first match wins. A null state means nothing
// usable is loaded, so no card is promised. dismissed counts only for a user who has not begun:
// with reels seen, a number but no wallet, and dismissed true, the result is still
// continueJourney.
ActivationCardVariant resolveActivationCardVariant(bool dismissed, bool reelsSeen, const ActivationState* state) {
    if (!state || state->stage == ActivationStage::activated) return ActivationCardVariant::hidden;
    if (state->hasNumber && state->hasWallet) return ActivationCardVariant::hidden;
    if (!reelsSeen) return ActivationCardVariant::hidden;
    // Not begun means all four signs are absent. A kycLevel of 0 with a review state other than
    // none already fails this test and gives continueJourney.
    if (!state->hasNumber && !state->hasWallet && state->kycLevel < 1 && state->kycReviewState == KycReviewState::none)
        return dismissed ? ActivationCardVariant::compact : ActivationCardVariant::full;
    return ActivationCardVariant::continueJourney;
}

// Returns icon name, title and body for a step that has no view of its own yet. The switch has no
// default, which lets the compiler warn when a new key is added. tr2 is called on each request, so
// the copy must be fetched again after a language change.
ActivationComingSoonCopy activationComingSoonCopy(ActivationStepKey key) {
    switch (key) {
        case ActivationStepKey::numberSelection:
            return {QStringLiteral("dialpad"), tr2(QStringLiteral("اختر رقمك"), QStringLiteral("Choose your number")),
                    tr2(QStringLiteral("اختر رقم هاتفك الجديد من الأرقام المتاحة."), QStringLiteral("Pick your new phone number from the available numbers."))};
        case ActivationStepKey::kyc:
            return {QStringLiteral("badge"), tr2(QStringLiteral("وثّق هويتك"), QStringLiteral("Verify your identity")),
                    tr2(QStringLiteral("تأكيد بسيط لهويتك لتأمين حسابك ومحفظتك."), QStringLiteral("A quick identity check to secure your account and wallet."))};
        case ActivationStepKey::ownership:
            return {QStringLiteral("verified_user"), tr2(QStringLiteral("فعّل رقمك"), QStringLiteral("Activate your number")),
                    tr2(QStringLiteral("نُفعّل رقمك ونربطه بحسابك."), QStringLiteral("We activate your number and link it to your account."))};
        case ActivationStepKey::wallet:
            return {QStringLiteral("account_balance_wallet"), tr2(QStringLiteral("جهّز محفظتك"), QStringLiteral("Set up your wallet")),
                    tr2(QStringLiteral("نجهّز محفظتك لإرسال واستقبال الأموال."), QStringLiteral("We provision your wallet to send and receive money."))};
        case ActivationStepKey::dealWallet:
            return {QStringLiteral("handshake"), tr2(QStringLiteral("جهّز محفظة الصفقات"), QStringLiteral("Set up your deal wallet")),
                    tr2(QStringLiteral("محفظة مخصّصة لحماية أموال صفقاتك بالضمان."),
                        QStringLiteral("A dedicated wallet that protects your deal money in escrow."))};
        case ActivationStepKey::funding:
            return {QStringLiteral("add_card"), tr2(QStringLiteral("اشحن محفظتك"), QStringLiteral("Add funds to your wallet")),
                    tr2(QStringLiteral("أضف رصيداً لتبدأ أول صفقة."), QStringLiteral("Add balance so you can start your first deal."))};
        case ActivationStepKey::firstDeal:
            return {QStringLiteral("rocket_launch"), tr2(QStringLiteral("أنشئ أول صفقة"), QStringLiteral("Create your first deal")),
                    tr2(QStringLiteral("ابدأ أول صفقة آمنة عبر الضمان."), QStringLiteral("Start your first secure escrow deal."))};
        // esimCheck has no text here because buildBody() gives it the journey view before asking
        // for copy.
        case ActivationStepKey::esimCheck:
        case ActivationStepKey::unknown: break;
    }
    return {QStringLiteral("lock_clock"), tr2(QStringLiteral("قريباً"), QStringLiteral("Coming soon")),
            tr2(QStringLiteral("طريقك إلى أول صفقة آمنة — خطوة بخطوة."), QStringLiteral("Your path to your first secure deal — step by step."))};
}

namespace {

// fromRgba keeps the alpha byte of the palette value; building a QColor straight from a QRgb would
// drop it.
AppTextStyle activationStyle(qreal size, int weight, QRgb color) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = QColor::fromRgba(color);
    return s;
}

// Swaps the content below the fixed part of the screen and takes over a parentless next. The old
// widget is hidden at once because deleteLater() only acts when control returns to the event loop,
// and until then both would be laid out together. A plain delete would be wrong here, since the
// swap can be set off by a click on a button inside the old content.
void activationReplace(QVBoxLayout* body, QPointer<QWidget>& current, QWidget* next) {
    if (current) {
        current->hide();
        current->deleteLater();
    }
    current = next;
    // addWidget gives next its parent, so it has to come before show(); a parentless widget would
    // open as a window of its own. The stretch of 1 hands it the remaining height.
    body->addWidget(next, 1);
    next->show();
}

void activationPaintBackground(QWidget* w) {
    QPainter p(w);
    p.fillRect(w->rect(), QColor::fromRgba(AppPalette::dark().background));
}

// Starts the refresh and drops the returned handle. Callers learn the outcome through their
// binding on activationStateControllerProvider, not from here.
void activationStartRefresh(di::ProviderContainer* c) {
    auto refreshing = refreshActivationState(*c);
    Q_UNUSED(refreshing);
}

}  // namespace

// Whether there is a back button is decided once, when the bar is built; a later change to the
// route stack neither adds nor removes it. The arrow's direction is fixed at the same moment, from
// the bar's layout direction.
QWidget* activationAppBar(di::ProviderContainer& c, const QString& title, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("activationAppBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    const auto& router = c.read(goRouterProvider);
    if (router && router->canPop()) {
        auto* back = new QPushButton(bar);
        back->setObjectName(QStringLiteral("activationBack"));
        back->setFlat(true);
        back->setFixedSize(40, 40);
        back->setCursor(Qt::PointingHandCursor);
        back->setAccessibleName(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
        back->setIcon(symbols::icon(symbols::backName(bar->layoutDirection()), QColor::fromRgba(AppPalette::dark().textPrimary)));
        back->setIconSize(QSize(22, 22));
        // A weak pointer keeps the button from prolonging the router's life. The handler asks
        // canPop() again because the stack may have changed since the bar was built, for instance
        // through a quick second click.
        std::weak_ptr<AppRouter> weak = router;
        QObject::connect(back, &QPushButton::clicked, bar, [weak] {
            if (auto r = weak.lock(); r && r->canPop()) r->pop();
        });
        row->addWidget(back);
    }
    auto* t = new JourneyLabel(title, activationStyle(18, 800, AppPalette::dark().textPrimary), bar);
    // ActivationScreen finds the label by this name to translate it in place, so the two strings
    // must stay equal.
    t->setObjectName(QStringLiteral("activationTitle"));
    row->addWidget(t, 1);
    return bar;
}

// Everything rebuild() touches, above all body_, is set up before the binding at the end, so the
// first value finds a finished layout whenever it is delivered.
ActivationScreen::ActivationScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("activationScreen"));
    // Made first and left out of the layout: Qt stacks later siblings above earlier ones, so the
    // bar and the content lie over the halo.
    new ScreenHalo(this);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    auto* bar = activationAppBar(c, tr2(QStringLiteral("تفعيل الحساب"), QStringLiteral("Account activation")), this);
    body_->addWidget(bar);
    // The desktop's pull to refresh.
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    di::ProviderContainer* container = container_;
    connect(refresh, &QShortcut::activated, this, [this, container] {
        // Only the two static faces refresh by key. The error face has its own Retry button, a
        // loading face is already waiting, and the journey view is left undisturbed.
        if (face_ == Face::closing || face_ == Face::comingSoon) activationStartRefresh(container);
    });
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this, container, bar] {
        if (auto* t = bar->findChild<JourneyLabel*>(QStringLiteral("activationTitle")))
            t->setText(tr2(QStringLiteral("تفعيل الحساب"), QStringLiteral("Account activation")));
        // The journey face is skipped so that a view in progress is not thrown away. For the
        // others, Face::none defeats both early returns in rebuild(): it equals no computed face,
        // and it lets a state that is still loading be drawn again.
        if (face_ != Face::journey) {
            face_ = Face::none;
            rebuild(container->read(activationStateControllerProvider));
        }
    });
    di::bindTo<di::AsyncValue<ActivationState>>(bindings_, c, activationStateControllerProvider,
                                               [this](const di::AsyncValue<ActivationState>& v) { rebuild(v); });
}

void ActivationScreen::paintEvent(QPaintEvent*) { activationPaintBackground(this); }

// Picks one of three outcomes. A held value wins unless the last load failed and nothing is
// running; then comes the spinner for a load without a value; whatever is left shows the error. So
// a failed refresh replaces even a good earlier state with the error face, and if the retry still
// carries that state while loading, its step is drawn again instead of a spinner.
void ActivationScreen::rebuild(const di::AsyncValue<ActivationState>& v) {
    di::ProviderContainer* c = container_;
    if (const ActivationState* state = v.valueOrNull(); state && !(v.hasError() && !v.isLoading())) {
        if (v.isLoading() && face_ != Face::none && face_ != Face::loading && face_ != Face::error) return;  // a refresh keeps what shows
        // No current step means the path is finished, esimCheck opens the journey, and any other
        // step gets the coming-soon card. buildBody() makes the same choice on its own, so a new
        // case has to be added in both places.
        const auto step = state->uiCurrentStep();
        const Face face = !step ? Face::closing : step->key == ActivationStepKey::esimCheck ? Face::journey : Face::comingSoon;
        // The journey view is never rebuilt while it shows, even when the state differs, because a
        // new view would lose whatever the current one holds.
        if (face == Face::journey && face_ == Face::journey) return;
        // The face alone is not enough: going from wallet to funding stays on comingSoon, but
        // shownStep_ differs, so the card is drawn with the new copy.
        if (face == face_ && shownStep_ == step && face != Face::journey) return;
        face_ = face;
        shownStep_ = step;
        return activationReplace(body_, content_, buildBody(*state));
    }
    if (v.isLoading()) {
        // shownStep_ keeps its old value here and in the error case. That does no harm, as loading
        // and error match no step face and the next state is therefore drawn.
        face_ = Face::loading;
        auto* wrap = new QWidget;
        auto* l = new QVBoxLayout(wrap);
        // Equal stretches above and below keep the spinner in the vertical middle.
        l->addStretch();
        l->addWidget(new JourneySpinner(wrap), 0, Qt::AlignHCenter);
        l->addStretch();
        return activationReplace(body_, content_, wrap);
    }
    face_ = Face::error;
    auto* wrap = new QWidget;
    wrap->setObjectName(QStringLiteral("activationError"));
    auto* l = new QVBoxLayout(wrap);
    l->setSpacing(14);
    l->addStretch();
    l->addWidget(new AppIconView(symbols::icon(u"cloud_off"), 44, QColor::fromRgba(AppPalette::dark().textMuted), wrap), 0, Qt::AlignHCenter);
    auto* text = new JourneyLabel(tr2(QStringLiteral("تعذّر تحميل حالة التفعيل."), QStringLiteral("We couldn't load your activation status.")),
                             activationStyle(15, 500, AppPalette::dark().textSecondary), wrap);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text->setMaxLines(3);
    l->addWidget(text);
    auto* retry = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), wrap);
    retry->setObjectName(QStringLiteral("activationRetry"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #AF8B3A;border-radius:12px;color:#D4B074;padding:8px 22px;background:transparent;}"));
    // wrap is the context object, so the connection ends with the error face, and the handler
    // needs only the container, not the screen.
    connect(retry, &QPushButton::clicked, wrap, [c] { activationStartRefresh(c); });
    l->addWidget(retry, 0, Qt::AlignHCenter);
    l->addStretch();
    activationReplace(body_, content_, wrap);
}

// Returns a widget without a parent; the caller must pass it to activationReplace(), which gives
// it an owner. The label is worked out first because both the journey view and the progress hint
// use it.
QWidget* ActivationScreen::buildBody(const ActivationState& state) {
    const auto step = state.uiCurrentStep();
    const QString label = journey_rules::stepLabel(state.uiCurrentStepNumber(), state.totalSteps());
    if (!step) {
        return new JourneyScaffold({new JourneyHeroCard(QStringLiteral("verified"), tr2(QStringLiteral("حسابك جاهز"), QStringLiteral("You're all set")),
                                                        tr2(QStringLiteral("تم تفعيل حسابك. شحن المحفظة وأول صفقة قريباً."),
                                                            QStringLiteral("Your account is activated. Wallet funding and your first deal are coming soon.")),
                                                        JourneyHeroCard::successAccent())});
    }
    if (step->key == ActivationStepKey::esimCheck) return new ActivationJourneyView(*container_, label);
    // JourneyHeroStep: a later step that is not open yet.
    const ActivationComingSoonCopy copy = activationComingSoonCopy(step->key);
    // Built without a callback, unlike the eSIM check button, as there is nothing to start for
    // this step.
    auto* button = new JourneyPrimaryButton(tr2(QStringLiteral("قريباً"), QStringLiteral("Coming soon")));
    button->setObjectName(QStringLiteral("comingSoonButton"));
    auto* scaffold = new JourneyScaffold(
        {new JourneyProgressHint(label), new JourneyHeroCard(copy.icon, copy.title, copy.body, JourneyHeroCard::goldAccent()), button});
    scaffold->setObjectName(QStringLiteral("journeyHeroStep"));
    return scaffold;
}

// Three providers feed the card, and a change in any one of them runs the same rebuild(). The
// callbacks ignore their argument because rebuild() reads all three afresh, so the variant is
// decided from one consistent look.
HomeActivateCard::HomeActivateCard(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("homeActivateCard"));
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    di::bindTo<di::AsyncValue<ActivationState>>(bindings_, c, activationStateControllerProvider, [this](const auto&) { rebuild(); });
    di::bindTo<bool>(bindings_, c, reelsSeenControllerProvider, [this](const bool&) { rebuild(); });
    di::bindTo<bool>(bindings_, c, activationCardDismissedControllerProvider, [this](const bool&) { rebuild(); });
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] {
        // Forgetting the variant forces new text: with a full card showing, next is full, no
        // longer equals variant_, and the card is built again. A card that was hidden still
        // matches and stays hidden.
        variant_ = ActivationCardVariant::hidden;
        rebuild();
    });
}

// Resolves the variant, drops the old content and builds the new one from scratch. Full and
// continueJourney share the large look; compact loses the body text and the gradient and has a
// smaller badge and tighter padding.
void HomeActivateCard::rebuild() {
    di::ProviderContainer* c = container_;
    const auto& v = c->read(activationStateControllerProvider);
    // The same rule as on the activation screen, but a failed load becomes a null state and hides
    // the card, since the home page has no error face for it. While a reload runs, the last value
    // keeps the card in place.
    const ActivationState* state = v.hasError() && !v.isLoading() ? nullptr : v.valueOrNull();
    const ActivationCardVariant next =
        resolveActivationCardVariant(c->read(activationCardDismissedControllerProvider), c->read(reelsSeenControllerProvider), state);
    // A matching variant is enough only if its content exists; the second test lets a first build
    // through when variant_ already equals next. Hidden needs no content.
    if (next == variant_ && (content_ || next == ActivationCardVariant::hidden)) return;
    variant_ = next;
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    if (next == ActivationCardVariant::hidden) {
        // A hidden widget takes no room in its parent's layout, so the home page closes up over
        // it.
        setVisible(false);
        return;
    }
    const bool large = next != ActivationCardVariant::compact;
    const auto& pal = AppPalette::dark();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconBadge(symbols::icon(u"rocket_launch", QColor::fromRgba(BrandColors::gold)), large ? 46 : 38, std::nullopt, inner));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new AppText(next == ActivationCardVariant::continueJourney ? tr2(QStringLiteral("أكمل تفعيل حسابك"), QStringLiteral("Continue activating your account"))
                                                                             : tr2(QStringLiteral("فعّل حسابك"), QStringLiteral("Activate your account")),
                              activationStyle(large ? 15.5 : 14, 700, pal.textPrimary), inner);
    title->setObjectName(QStringLiteral("activateCardTitle"));
    texts->addWidget(title);
    if (large) {
        auto* body = new JourneyLabel(tr2(QStringLiteral("خطوات بسيطة لتفعيل محفظتك وبدء أول صفقة."),
                                     QStringLiteral("A few quick steps to activate your wallet and start your first deal.")),
                                 activationStyle(12.5, 400, pal.textSecondary), inner);
        body->setMaxLines(2);
        body->setObjectName(QStringLiteral("activateCardBody"));
        texts->addWidget(body);
    }
    row->addLayout(texts, 1);
    // Only the full card can be dismissed. The click goes to the provider, whose change comes back
    // through the binding; resolveActivationCardVariant() then answers compact, so the card
    // shrinks and does not vanish.
    if (next == ActivationCardVariant::full) {
        auto* close = new QPushButton(inner);
        close->setObjectName(QStringLiteral("activateCardDismiss"));
        close->setFlat(true);
        close->setFixedSize(28, 28);
        close->setCursor(Qt::PointingHandCursor);
        close->setIcon(symbols::icon(u"close", QColor::fromRgba(pal.textMuted)));
        close->setToolTip(tr2(QStringLiteral("إخفاء"), QStringLiteral("Dismiss")));
        close->setAccessibleName(close->toolTip());
        connect(close, &QPushButton::clicked, inner, [c] { c->read(activationCardDismissedControllerProvider.notifier)->dismiss(); });
        row->addWidget(close, 0, Qt::AlignTop);
    }
    row->addWidget(new AppIconView(DirectionalIcons::forward(inner), 20, QColor::fromRgba(pal.textMuted), inner), 0, Qt::AlignVCenter);
    AppCardOptions o;
    o.radius = 20;
    o.padding = large ? QMargins(16, 16, 16, 16) : QMargins(12, 12, 12, 12);
    if (large) o.gradient = AppGradients::activationHero();
    // The router is read at the moment of the tap, so the card keeps no reference to it.
    o.onTap = [c] { c->read(goRouterProvider)->pushNamed(QStringLiteral("activation")); };
    auto* card = new AppCard(inner, o);
    card->setObjectName(next == ActivationCardVariant::full              ? QStringLiteral("activateCardFull")
                        : next == ActivationCardVariant::compact         ? QStringLiteral("activateCardCompact")
                                                                         : QStringLiteral("activateCardContinue"));
    // The gap sits in a wrapper outside the card, so it is not part of the card's painted area and
    // disappears together with it.
    auto* wrap = new QWidget;
    auto* l = new QVBoxLayout(wrap);
    l->setContentsMargins(0, 0, 0, 16);  // the card's own gap before the next section
    l->addWidget(card);
    content_ = wrap;
    body_->addWidget(wrap);
    // Comes last, so the card is shown with its new content already in the layout.
    widgets::setShownWithHolder(this, true);
}

namespace esim_eligibility_copy {
// The copy comes from functions and not from constants because tr2 chooses the language when it is
// called. This title also serves as the label of the check button.
QString screenTitle() { return tr2(QStringLiteral("فحص دعم الشريحة الإلكترونية eSIM"), QStringLiteral("Check eSIM support")); }
QString checking() { return tr2(QStringLiteral("جارٍ فحص دعم eSIM على هذا الهاتف..."), QStringLiteral("Checking eSIM support on this phone...")); }
// unknown leaves the switch and shares the last text with any value outside the enum, so an
// unexpected status never claims support or the lack of it.
QString forStatus(EsimEligibilityStatus status) {
    switch (status) {
        case EsimEligibilityStatus::supported:
            return tr2(QStringLiteral("يبدو أن هاتفك يدعم الشريحة الإلكترونية eSIM. سنرسل نتيجة الفحص للباك إند ") + QStringLiteral("لاتخاذ قرار التفعيل النهائي."),
                       QStringLiteral("Your phone appears to support eSIM. We will send the check result to the backend ") +
                           QStringLiteral("to make the final activation decision."));
        case EsimEligibilityStatus::unsupported:
            return tr2(QStringLiteral("لا يبدو أن هاتفك يدعم الشريحة الإلكترونية eSIM. قد يتم توجيهك إلى أقرب ") + QStringLiteral("وكيل أو طلب مندوب بعد قرار الباك إند."),
                       QStringLiteral("Your phone does not appear to support eSIM. You may be directed to the nearest ") +
                           QStringLiteral("agent or offered representative delivery after the backend decision."));
        case EsimEligibilityStatus::unknown: break;
    }
    return tr2(QStringLiteral("لم نتمكن من التأكد من دعم eSIM على هذا الهاتف. سيتم إرسال النتيجة للباك ") + QStringLiteral("إند لاختيار المسار الأنسب."),
               QStringLiteral("We could not confirm eSIM support on this phone. The result will be sent to the backend ") +
                   QStringLiteral("to choose the most suitable path."));
}
QString backendFinalNote() {
    return tr2(QStringLiteral("القرار النهائي للخطة المجانية يتم من خلال الباك إند."), QStringLiteral("The final free-plan decision is made by the backend."));
}
namespace {
QString diagnosticLine(const QString& label, const QString& value) { return label + QStringLiteral(": ") + value; }

QString statusWords(EsimEligibilityStatus status) {
    switch (status) {
        case EsimEligibilityStatus::supported: return tr2(QStringLiteral("مدعومة"), QStringLiteral("Supported"));
        case EsimEligibilityStatus::unsupported: return tr2(QStringLiteral("غير مدعومة"), QStringLiteral("Not supported"));
        case EsimEligibilityStatus::unknown: break;
    }
    return tr2(QStringLiteral("غير معروفة"), QStringLiteral("Unknown"));
}

// Anything other than high or medium reads as low, so an unexpected value cannot overstate how
// sure the check is.
QString confidenceWords(EsimEligibilityConfidence confidence) {
    switch (confidence) {
        case EsimEligibilityConfidence::high: return tr2(QStringLiteral("عالية"), QStringLiteral("High"));
        case EsimEligibilityConfidence::medium: return tr2(QStringLiteral("متوسطة"), QStringLiteral("Medium"));
        case EsimEligibilityConfidence::low: break;
    }
    return tr2(QStringLiteral("منخفضة"), QStringLiteral("Low"));
}

// The platforms and methods the check reports, named as the product speaks; a value it
// does not know stays as sent, kept left to right.
QString platformWords(const QString& platform) {
    // Matching ignores case and outer spaces, so " Android " is recognised. The fallback returns
    // platform and not key, which keeps the spelling that was sent.
    const QString key = platform.trimmed().toLower();
    if (key == u"windows") return tr2(QStringLiteral("ويندوز"), QStringLiteral("Windows"));
    if (key == u"android") return tr2(QStringLiteral("أندرويد"), QStringLiteral("Android"));
    if (key == u"ios") return tr2(QStringLiteral("آيفون"), QStringLiteral("iPhone"));
    if (key == u"macos") return tr2(QStringLiteral("ماك"), QStringLiteral("Mac"));
    if (key == u"linux") return tr2(QStringLiteral("لينكس"), QStringLiteral("Linux"));
    return bidi::ltr(platform);
}

QString methodWords(const QString& method) {
    // Trims but does not fold case, unlike the platform names: only the exact lower-case word gets
    // the sentence, and other methods are shown as sent.
    if (method.trimmed() == u"unsupported_platform")
        return tr2(QStringLiteral("لا يمكن فحص الهاتف من هذه المنصة"), QStringLiteral("The phone cannot be checked from this platform"));
    return bidi::ltr(method);
}
}  // namespace

// Gives five lines, or up to seven when the system version and the device model are set. The
// status has to stay first, because the screen colours the line at index 0 with the result's tone.
// The next-step line is fixed text and does not depend on the result.
QStringList diagnostics(const DeviceEsimEligibilityResult& r) {
    QStringList out{diagnosticLine(tr2(QStringLiteral("الحالة"), QStringLiteral("Status")), statusWords(r.status)),
                    diagnosticLine(tr2(QStringLiteral("درجة التأكد"), QStringLiteral("Confidence")), confidenceWords(r.confidence)),
                    diagnosticLine(tr2(QStringLiteral("الخطوة التالية"), QStringLiteral("Next step")),
                                   tr2(QStringLiteral("قرار الباك إند"), QStringLiteral("The backend decides"))),
                    diagnosticLine(tr2(QStringLiteral("المنصة"), QStringLiteral("Platform")), platformWords(r.platform)),
                    diagnosticLine(tr2(QStringLiteral("طريقة الفحص"), QStringLiteral("Check method")), methodWords(r.detectionMethod))};
    if (r.osVersion) out << diagnosticLine(tr2(QStringLiteral("إصدار النظام"), QStringLiteral("System version")), bidi::ltr(*r.osVersion));
    if (r.deviceModel) out << diagnosticLine(tr2(QStringLiteral("الجهاز"), QStringLiteral("Device")), bidi::isolate(*r.deviceModel));
    return out;
}
}  // namespace esim_eligibility_copy

EsimEligibilityScreen::EsimEligibilityScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("esimEligibilityScreen"));
    new ScreenHalo(this);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->addWidget(activationAppBar(c, esim_eligibility_copy::screenTitle(), this));
    di::bindTo<EsimEligibilityUiState>(bindings_, c, esimEligibilityControllerProvider, [this](const EsimEligibilityUiState& s) { rebuild(s); });
    // No memory has to be reset first, as this rebuild() has no early return.
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] { rebuild(container_->read(esimEligibilityControllerProvider)); });
}

void EsimEligibilityScreen::paintEvent(QPaintEvent*) { activationPaintBackground(this); }

// Collects the sections in parts, whose order is the order handed to the scaffold: intro, spinner
// or button, result if there is one, and the note. The result card depends on s.result and not on
// the phase, so an earlier result stays visible during a new check if the state still carries it.
void EsimEligibilityScreen::rebuild(const EsimEligibilityUiState& s) {
    di::ProviderContainer* c = container_;
    const auto& pal = AppPalette::dark();
    std::vector<QWidget*> parts;
    auto* intro = new QWidget;
    auto* il = new QVBoxLayout(intro);
    il->setSpacing(10);
    il->addWidget(new AppIconBadge(symbols::icon(u"sim_card", QColor::fromRgba(BrandColors::gold)), 56, std::nullopt, intro), 0, Qt::AlignHCenter);
    auto* title = new JourneyLabel(esim_eligibility_copy::screenTitle(), activationStyle(18, 800, pal.textPrimary), intro);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    il->addWidget(title);
    parts.push_back(intro);
    // The spinner takes the button's place while a check runs, so a second one cannot be started
    // from this screen.
    if (s.phase == EsimEligibilityPhase::checking) {
        auto* row = new QWidget;
        auto* rl = new QHBoxLayout(row);
        rl->addWidget(new JourneySpinner(row));
        rl->addWidget(new JourneyLabel(esim_eligibility_copy::checking(), activationStyle(14, 500, pal.textSecondary), row), 1);
        parts.push_back(row);
    } else {
        auto* check = new JourneyPrimaryButton(esim_eligibility_copy::screenTitle(), [c] {
            // The return value is dropped; progress and result arrive through the binding as new
            // states. Such a state replaces this very button, which is why the old content is
            // released with deleteLater().
            auto checking = c->read(esimEligibilityControllerProvider.notifier)->check();
            Q_UNUSED(checking);
        });
        check->setObjectName(QStringLiteral("esimCheckButton"));
        parts.push_back(check);
    }
    if (s.result) {
        // Tone and icon follow the same three-way choice, with unknown as the last branch, and
        // must be changed together. The tone also colours the first diagnostic line and the card's
        // border.
        const QRgb tone = s.result->status == EsimEligibilityStatus::supported ? pal.positive
                          : s.result->status == EsimEligibilityStatus::unsupported ? pal.warning
                                                                                    : pal.info;
        const char* icon = s.result->status == EsimEligibilityStatus::supported ? "check_circle"
                           : s.result->status == EsimEligibilityStatus::unsupported ? "warning"
                                                                                     : "help_outline";
        auto* inner = new QWidget;
        auto* col = new QVBoxLayout(inner);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        auto* head = new QHBoxLayout;
        // icon is a plain char pointer, so the names above must stay within Latin-1 for this
        // conversion.
        head->addWidget(new AppIconView(symbols::icon(QString::fromLatin1(icon)), 24, QColor::fromRgba(tone), inner), 0, Qt::AlignTop);
        auto* message = new JourneyLabel(esim_eligibility_copy::forStatus(s.result->status), activationStyle(14, 500, pal.textPrimary), inner);
        message->setMaxLines(6);
        head->addWidget(message, 1);
        col->addLayout(head);
        int index = 0;
        for (const QString& chip : esim_eligibility_copy::diagnostics(*s.result)) {
            // index++ is compared before it grows, so only the first line, the status, gets the
            // tone.
            auto* t = new JourneyLabel(chip, activationStyle(12, 600, index++ == 0 ? tone : pal.textSecondary), inner);
            t->setObjectName(QStringLiteral("esimDiagChip"));
            col->addWidget(t);
        }
        AppCardOptions o;
        o.borderColor = withOpacity(tone, 0.45);
        auto* card = new AppCard(inner, o);
        card->setObjectName(QStringLiteral("esimResultCard"));
        parts.push_back(card);
    }
    // Added in every phase, so the reader is told who decides even before a check has run.
    auto* note = new QWidget;
    auto* nl = new QHBoxLayout(note);
    nl->addWidget(new AppIconView(symbols::icon(u"info"), 18, QColor::fromRgba(pal.textMuted), note), 0, Qt::AlignTop);
    auto* nt = new JourneyLabel(esim_eligibility_copy::backendFinalNote(), activationStyle(12.5, 400, pal.textMuted), note);
    nt->setMaxLines(3);
    nl->addWidget(nt, 1);
    parts.push_back(note);
    activationReplace(body_, content_, new JourneyScaffold(parts));
}
