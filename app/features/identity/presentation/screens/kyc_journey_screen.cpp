/*
 * Draws the identity journey one page at a time, from a copy book and a journey state that arrive
 * through two provider bindings. Each arrival is stored in a member and triggers a full rebuild:
 * the old page is cleared, then the bar and the page for the current state are made anew, so
 * whatever must survive a redraw has to live in the members. A switch on the state kind picks the
 * icon, texts, items and buttons, which are then assembled in one shared order. Presses run the
 * other way, to the controller, and show up when a new state arrives; leaving the journey goes
 * through the router instead.
 */
#include "app/features/identity/presentation/screens/kyc_journey_screen.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_icon_badge.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/activation/presentation/journey/journey_components.h"
#include "app/features/identity/presentation/identity_ui.h"

namespace {

using namespace identity_ui;

// One button as data, so that each state can list its buttons in display order and the end of
// page() turns them into widgets. The kind decides which widget class is made.
struct KycAction {
    enum class Kind { main, outline, secondary } kind;
    QString label;
    std::function<void()> run;
    // Read only for outline buttons; main and secondary ones ignore it, which is why their entries
    // leave it out. Only the pointer is kept, so it has to be a string literal or something else
    // that lives as long.
    const char16_t* icon = u"";
};

// The parameter named text hides the helper function of the same name, hence the qualified call
// below.
QWidget* kycInfoLine(const char16_t* iconName, const QString& text, const QColor& tone) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    // Aligned to the top so that the badge stays beside the first line when the text wraps over
    // several lines.
    l->addWidget(new AppIconBadge(symbols::icon(iconName, tone), 32, tone), 0, Qt::AlignTop);
    l->addWidget(identity_ui::text(text, 13, 500, 6), 1);
    return w;
}

// The masked flag hides nothing: the value is drawn exactly as passed, so the caller has to hand
// over text that is already masked. The flag adds the lock icon and switches the object name.
QWidget* kycFieldRow(const QString& label, const QString& value, bool masked) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 4, 0, 4);
    // Label and value take stretch 4 and 6, so with room to spare about 40% of the width goes to
    // the label. With equal factors in all rows, the values line up from row to row.
    l->addWidget(identity_ui::text(label, 13, 500, 2, kMuted), 4);
    auto* v = new QWidget;
    auto* vl = new QHBoxLayout(v);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(4);
    if (masked) vl->addWidget(icon(u"lock", kMuted, 14));
    vl->addWidget(identity_ui::text(value, 13, 700, 2), 1);
    l->addWidget(v, 6);
    w->setObjectName(masked ? QStringLiteral("kycFieldRowMasked") : QStringLiteral("kycFieldRow"));
    return w;
}

QWidget* kycOutline(const QString& label, std::function<void()> run, const char16_t* iconName) {
    auto* b = new QPushButton(symbols::icon(iconName, kGold), label);
    b->setMinimumHeight(44);
    // The button is also the context object, so the connection ends with it. The callback is
    // copied into the handler and tested first, because calling an empty std::function throws.
    QObject::connect(b, &QPushButton::clicked, b, [run] {
        if (run) run();
    });
    return b;
}

QWidget* kycCaptureFrame(const char16_t* iconName) {
    // An ID-card-shaped frame (1.6 wide for each unit high).
    class Frame : public QWidget {
    public:
        // The pointer is read again at every paint, so the characters must outlive the widget;
        // callers pass literals. The minimum height also puts a floor under the ratio: at 200 wide
        // the formula gives 125, and 150 is used.
        explicit Frame(const char16_t* i) : icon_(i) { setMinimumHeight(150); }
        bool hasHeightForWidth() const override { return true; }
        // The cast drops the fraction: 330 wide gives 206.25, so 206 high.
        int heightForWidth(int w) const override { return int(w / 1.6); }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // The inset leaves room for the pen, which is centred on the outline and would
            // otherwise be cut off at the widget's edge.
            const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8);
            p.setPen(QPen(kGold, 1.5, Qt::DashLine));
            p.setBrush(QColor(0x14, 0x16, 0x1E));
            p.drawRoundedRect(r, 14, 14);
            // Stepping back 20 both ways from the centre puts the 40 by 40 icon in the middle of
            // the frame.
            symbols::paint(p, QStringView(icon_), QRectF(r.center() - QPointF(20, 20), QSizeF(40, 40)), kGold);
        }

    private:
        const char16_t* icon_;
    };
    return card(new Frame(iconName));
}

QWidget* kycPreviewStrip(const QString& text) {
    QColor fill = kWarning;
    fill.setAlphaF(0.18);
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("kycPreviewBadge"));
    // A plain QWidget does not paint its own background. With this flag Qt fills it from the
    // Window colour of the palette, so the flag and the palette change below are needed together.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fill);
    w->setPalette(pal);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(12, 6, 12, 6);
    l->addStretch(1);
    l->addWidget(icon(u"science", kWarning, 16));
    l->addWidget(identity_ui::text(text, 12, 700, 1, kWarning));
    l->addStretch(1);
    return w;
}

}  // namespace

// The order matters: rebuild() reads preview_ and fills pageHost_, so both are set before the
// bindings whose callbacks call it. Only the address of the container is kept, so the container
// must outlive the screen.
KycJourneyScreen::KycJourneyScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("kycJourneyScreen"));
    // rebuild() picks the back arrow from layoutDirection(), so the direction has to be set before
    // a page is drawn.
    setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    // Every environment other than prod counts as preview. The answer is read once and holds for
    // the life of the screen.
    preview_ = container.read(appConfigProvider).env() != AppEnv::prod;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    pageHost_ = new QVBoxLayout;
    pageHost_->setContentsMargins(0, 0, 0, 0);
    root->addLayout(pageHost_, 1);
    // Book and state arrive separately, and either callback redraws with the latest value of both.
    // They are copied into members because later redraws and button presses read them after the
    // callback has returned.
    di::bindTo<KycCopyBook>(bindings_, container, kycCopyBookProvider, [this](const KycCopyBook& b) {
        book_ = b;
        rebuild();
    });
    di::bindTo<KycJourneyState>(bindings_, container, kycJourneyControllerProvider, [this](const KycJourneyState& s) {
        state_ = s;
        rebuild();
    });
}

// Looked up afresh on each call and returned as a borrowed pointer. Callers use it at once and do
// not store it, since this screen does not own the controller.
KycJourneyController* KycJourneyScreen::controller() const { return container_->read(kycJourneyControllerProvider.notifier).get(); }

// The answer to buttons such as refresh and support, which call no controller method. The text is
// looked up at the moment of the press, so it comes from the current book.
void KycJourneyScreen::previewNotice() {
    // One bar at a time: a second press replaces the first.
    auto* host = AppSnackHost::of(this);
    // With no snack host to be found for this screen, the press does nothing.
    if (!host) return;
    host->show(new AppSnackBar(book_.text(QStringLiteral("kyc.preview_mode.badge"))), 1200);
}

// Leaves the whole journey, unlike the controller's back(). When there is no router, or nothing
// beneath this page to return to, the screen simply stays.
void KycJourneyScreen::exit() {
    if (auto router = container_->read(goRouterProvider); router && router->canPop()) router->pop();
}

// Replaces everything under pageHost_, including the bar and its menus. Nothing is updated in
// place, so pointers to widgets of the previous page must not be kept across a call.
void KycJourneyScreen::rebuild() {
    clear(pageHost_);
    auto* frame = new QWidget;
    auto* fl = new QVBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(0);
    // The bar: title and, outside "prod", the two preview menus.
    auto* bar = new QWidget;
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(12, 10, 12, 6);
    auto* backButton = new QPushButton;
    backButton->setFlat(true);
    backButton->setFixedSize(36, 36);
    backButton->setIcon(symbols::icon(symbols::backName(layoutDirection()), Qt::white));
    // The arrow in the bar leaves the journey; the "back" buttons inside pages go to the
    // controller instead.
    connect(backButton, &QPushButton::clicked, this, [this] { exit(); });
    bl->addWidget(backButton);
    bl->addWidget(text(book_.text(QStringLiteral("kyc.appbar.title")), 18, 800), 1);
    if (preview_) {
        auto* context = new QToolButton;
        context->setObjectName(QStringLiteral("kycContextSelector"));
        context->setIcon(symbols::icon(u"tune", kGold));
        context->setToolTip(tr2(QStringLiteral(u"سياق الخدمة (مراجعة)"), QStringLiteral("Service context (review)")));
        context->setPopupMode(QToolButton::InstantPopup);
        // QToolButton::setMenu() does not take ownership, so the button is made the menu's parent
        // and the menu is destroyed with it when the page is replaced.
        auto* cm = new QMenu(context);
        const std::pair<KycServiceContext, QString> contexts[] = {
            {KycServiceContext::walletActivation, tr2(QStringLiteral(u"السياق: تفعيل المحفظة"), QStringLiteral("Context: wallet activation"))},
            {KycServiceContext::simPlasticPurchase, tr2(QStringLiteral(u"السياق: شراء الشريحة (الخط)"), QStringLiteral("Context: physical SIM purchase"))},
            {KycServiceContext::esimPurchase, tr2(QStringLiteral(u"السياق: شريحة إلكترونية (eSIM)"), QStringLiteral("Context: eSIM purchase"))},
            {KycServiceContext::vibanRequest, tr2(QStringLiteral(u"السياق: الحساب البنكي الافتراضي"), QStringLiteral("Context: virtual bank account"))},
            {KycServiceContext::merchantOnboarding, tr2(QStringLiteral(u"السياق: حساب التاجر"), QStringLiteral("Context: merchant account"))},
            {KycServiceContext::corporateOnboarding, tr2(QStringLiteral(u"السياق: حساب مؤسسي"), QStringLiteral("Context: corporate account"))},
        };
        for (const auto& [value, label] : contexts) {
            // The mark is worked out only while drawing. Choosing another entry just tells the
            // controller; the mark moves when the resulting state causes a redraw.
            const bool current = value == state_.serviceContext;
            QAction* a = cm->addAction(symbols::icon(current ? u"radio_button_checked" : u"radio_button_unchecked", current ? kGold : kMuted), label);
            // The table of entries ends with this call, while the handler runs later, so it holds
            // its own copy of the value.
            const KycServiceContext v = value;
            connect(a, &QAction::triggered, this, [this, v] { controller()->setServiceContext(v); });
        }
        context->setMenu(cm);
        bl->addWidget(context);

        auto* jumper = new QToolButton;
        jumper->setObjectName(QStringLiteral("kycDesignJumper"));
        jumper->setIcon(symbols::icon(u"science", kGold));
        jumper->setToolTip(tr2(QStringLiteral(u"تنقّل للمراجعة"), QStringLiteral("Jump to review step")));
        jumper->setPopupMode(QToolButton::InstantPopup);
        auto* jm = new QMenu(jumper);
        using C = KycJourneyController;
        // Each entry pairs the two labels with a call on the controller. Lambdas are used rather
        // than member pointers because several targets take an argument, so one method can serve
        // several entries: goReupload() has five, one for each type listed here.
        const std::tuple<const char16_t*, const char*, std::function<void(C*)>> jumps[] = {
            {u"٠١ حالة التوثيق", "01 Verification status", [](C* c) { c->goStatusEntry(); }},
            {u"٠٢ بداية الرحلة", "02 Journey start", [](C* c) { c->goJourneyStart(); }},
            {u"٠٣ الموافقات", "03 Consents", [](C* c) { c->goConsent(); }},
            {u"٠٤ وجه البطاقة", "04 ID front", [](C* c) { c->goDocumentFront(); }},
            {u"٠٥ ظهر البطاقة", "05 ID back", [](C* c) { c->goDocumentBack(); }},
            {u"٠٦ مراجعة البيانات", "06 Review details", [](C* c) { c->goDataReview(); }},
            {u"٠٧ الفيديو الحيوي", "07 Liveness video", [](C* c) { c->goLiveness(); }},
            {u"٠٨ قيد الفحص", "08 Under review", [](C* c) { c->goProviderCheck(); }},
            {u"٠٩ مراجعة بشرية", "09 Human review", [](C* c) { c->goHumanReview(); }},
            {u"١٠ إعادة رفع · وجه", "10 Re-upload · front", [](C* c) { c->goReupload(KycReuploadType::documentFront); }},
            {u"١٠ إعادة رفع · ظهر", "10 Re-upload · back", [](C* c) { c->goReupload(KycReuploadType::documentBack); }},
            {u"١٠ إعادة رفع · فيديو", "10 Re-upload · video", [](C* c) { c->goReupload(KycReuploadType::liveness); }},
            {u"١٠ إعادة رفع · تصحيح", "10 Re-upload · correction", [](C* c) { c->goReupload(KycReuploadType::dataCorrection); }},
            {u"١٠ إعادة رفع · مستند", "10 Re-upload · document", [](C* c) { c->goReupload(KycReuploadType::additionalDocument); }},
            {u"١١ تحقق مبدئي", "11 Preliminary verification", [](C* c) { c->goVerifiedPending(); }},
            {u"١٢ اكتمال · حسب السياق", "12 Complete · by context", [](C* c) { c->completeForContext(); }},
            {u"١٣ تعطيل مؤقت", "13 Temporary block", [](C* c) { c->goRejected(KycResolution::temporaryBlock); }},
            {u"١٣ رفض نهائي", "13 Final rejection", [](C* c) { c->goRejected(KycResolution::finalRejection); }},
            {u"١٤ استكمال رحلة", "14 Resume journey", [](C* c) { c->goResumePrevious(); }},
            {u"١٥ رقم قومي · غير مستخدم", "15 National ID · unused", [](C* c) { c->goPreviousAccount(PreviousAccountOutcome::none); }},
            {u"١٥ رقم قومي · نفس المستخدم", "15 National ID · same user", [](C* c) { c->goPreviousAccount(PreviousAccountOutcome::sameUser); }},
            {u"١٥ رقم قومي · مستخدم آخر", "15 National ID · another user", [](C* c) { c->goPreviousAccount(PreviousAccountOutcome::differentUser); }},
            {u"١٥ رقم قومي · غير واضح", "15 National ID · unclear", [](C* c) { c->goPreviousAccount(PreviousAccountOutcome::unreadable); }},
        };
        for (const auto& [ar, en, run] : jumps) {
            QAction* a = jm->addAction(tr2(QString::fromUtf16(ar), QString::fromUtf8(en)));
            const auto op = run;
            // The controller is fetched when the entry is chosen, not when the menu is built, and
            // the copied function then runs on it.
            connect(a, &QAction::triggered, this, [this, op] { op(controller()); });
        }
        jumper->setMenu(jm);
        bl->addWidget(jumper);
    }
    fl->addWidget(bar);
    if (preview_) fl->addWidget(kycPreviewStrip(book_.text(QStringLiteral("kyc.preview_mode.badge"))));
    fl->addWidget(page(state_), 1);
    // The frame gets its parent here, so this has to come before show(): a widget without a parent
    // would open as a separate window.
    pageHost_->addWidget(frame);
    // A layout shows a child added to an already visible widget only through a queued call.
    // Showing it explicitly makes the new page visible without waiting for the event loop.
    frame->show();
}

// Works in two stages. The switch only fills local variables and lists, then the code after it
// builds the page from them in a fixed order. A new state kind needs a case here; without one its
// page would have an empty title and body and no buttons.
QWidget* KycJourneyScreen::page(const KycJourneyState& s) {
    // Two lookups for two kinds of key: this one takes literals and optional named values for the
    // text, while tk takes keys that are already a QString, such as those carried by the
    // repository's records.
    const auto t = [this](const char* key, std::vector<std::pair<QString, QString>> vars = {}) {
        return book_.text(QString::fromLatin1(key), vars);
    };
    const auto tk = [this](const QString& key) { return book_.text(key); };
    // Holding the shared pointer keeps the repository alive until the page is built. The button
    // callbacks do not capture it.
    std::shared_ptr<const KycJourneyRepository> repo = container_->read(kycJourneyRepositoryProvider);
    // Callbacks are stored in buttons and run later, so they capture this guarded pointer, which
    // turns null when the screen is destroyed, and test it before use.
    QPointer<KycJourneyScreen> self(this);
    // Turns a controller method without arguments into a button callback. The method is chosen
    // now, but the controller is looked up at the press. Methods that take an argument do not fit
    // and need their own lambda, as with the additional document button further down.
    const auto ctl = [self](void (KycJourneyController::*op)()) {
        return [self, op] {
            if (self) (self->controller()->*op)();
        };
    };
    const auto notice = [self] {
        if (self) self->previewNotice();
    };
    const auto leave = [self] {
        if (self) self->exit();
    };
    const auto back = ctl(&KycJourneyController::back);

    QString iconName, title, body;
    // Gold is the default accent; states that do not set one, such as the two document pages and
    // liveness, keep it.
    QColor accent = kGold;
    // The widgets collected here have no parent yet. Whatever a case creates must end up in this
    // list or be deleted, or it leaks.
    std::vector<QWidget*> items;
    std::vector<KycAction> actions;
    using K = KycStateKind;
    using A = KycAction::Kind;
    // The reason follows the service context rather than the state kind. Only the first two pages
    // show it.
    const QString reason = tk(kycContextReasonKey(s.serviceContext));
    switch (s.kind) {
        case K::statusEntry:
            iconName = QStringLiteral("verified_user"), accent = kSuccess, title = t("kyc.status.title"), body = t("kyc.status.body");
            items = {kycInfoLine(u"flag", reason, kGold), kycInfoLine(u"info", t("kyc.status.reason"), kInfo)};
            actions = {{A::main, t("kyc.status.primary"), ctl(&KycJourneyController::startJourney)}};
            break;
        case K::journeyStart:
            iconName = QStringLiteral("badge"), accent = kInfo, title = t("kyc.start.title"), body = t("kyc.start.body");
            items = {kycInfoLine(u"flag", reason, kGold), kycInfoLine(u"help", t("kyc.start.reason"), kInfo),
                     kycInfoLine(u"credit_card", t("kyc.start.requirement.docs"), kSuccess),
                     kycInfoLine(u"camera_front", t("kyc.start.requirement.liveness"), kSuccess)};
            actions = {{A::main, t("kyc.start.primary"), ctl(&KycJourneyController::beginConsent)}, {A::secondary, t("kyc.action.later"), leave}};
            break;
        case K::consent:
            iconName = QStringLiteral("rule"), accent = kInfo, title = t("kyc.consent.title"), body = t("kyc.consent.body");
            for (const char* k : {"kyc.consent.item.docs", "kyc.consent.item.liveness", "kyc.consent.item.challenge"})
                items.push_back(kycInfoLine(u"check_circle", t(k), kSuccess));
            actions = {{A::main, t("kyc.consent.primary"), ctl(&KycJourneyController::acceptConsent)}, {A::secondary, t("kyc.action.back"), back}};
            break;
        case K::documentFront:
            iconName = QStringLiteral("credit_card"), title = t("kyc.front.title"), body = t("kyc.front.instructions");
            items = {kycCaptureFrame(u"add_a_photo")};
            actions = {{A::main, t("kyc.front.primary"), ctl(&KycJourneyController::captureFront)}, {A::secondary, t("kyc.action.back"), back}};
            break;
        case K::documentBack:
            iconName = QStringLiteral("badge"), title = t("kyc.back.title"), body = t("kyc.back.instructions");
            items = {kycCaptureFrame(u"add_a_photo")};
            actions = {{A::main, t("kyc.back.primary"), ctl(&KycJourneyController::captureBack)}, {A::secondary, t("kyc.action.back"), back}};
            break;
        case K::dataReview: {
            iconName = QStringLiteral("checklist"), accent = kViolet, title = t("kyc.review.title"), body = t("kyc.review.body");
            QVBoxLayout* fl = nullptr;
            QWidget* fields = column(&fl, 2);
            // One row for each field, in the repository's order. The label is a key to look up,
            // while the value is shown as it stands.
            for (const KycReviewField& f : repo->reviewFields()) fl->addWidget(kycFieldRow(tk(f.labelKey), f.value, f.masked));
            items = {card(fields), tintedNote(u"lock", t("kyc.review.masked_note"), kInfo)};
            actions = {{A::main, t("kyc.review.confirm"), ctl(&KycJourneyController::confirmData)},
                       {A::outline, t("kyc.review.correct"), ctl(&KycJourneyController::requestDataCorrection), u"edit"},
                       {A::secondary, t("kyc.review.retake"), ctl(&KycJourneyController::rejectAndRetake)}};
            break;
        }
        case K::liveness:
            iconName = QStringLiteral("camera_front"), title = t("kyc.liveness.title"), body = t("kyc.liveness.instructions");
            // The challenge comes from the repository and is put into the text by name, so the
            // sentence around it stays in the copy book.
            items = {kycCaptureFrame(u"sentiment_satisfied"),
                     tintedNote(u"gesture", t("kyc.liveness.challenge", {{QStringLiteral("challenge"), repo->livenessChallenge()}}), kInfo)};
            actions = {{A::main, t("kyc.liveness.primary"), ctl(&KycJourneyController::captureLiveness)}, {A::secondary, t("kyc.action.back"), back}};
            break;
        case K::providerCheck:
            iconName = QStringLiteral("hourglass_top"), accent = kInfo, title = t("kyc.provider_check.title"), body = t("kyc.provider_check.body");
            for (const char* k : {"kyc.provider_check.stages_title", "kyc.provider_check.stage.document", "kyc.provider_check.stage.identity",
                                  "kyc.provider_check.stage.security", "kyc.provider_check.stage.service"})
                items.push_back(kycInfoLine(u"check", t(k), kInfo));
            items.push_back(tintedNote(u"info", t("kyc.provider_check.leave_hint"), kInfo));
            actions = {{A::main, t("kyc.provider_check.primary"), notice}, {A::secondary, t("kyc.action.done"), leave}};
            break;
        case K::humanReview:
            iconName = QStringLiteral("manage_search"), accent = kInfo, title = t("kyc.human_review.title"), body = t("kyc.human_review.body");
            actions = {{A::main, t("kyc.action.refresh"), notice}, {A::outline, t("kyc.action.support"), notice, u"support_agent"},
                       {A::secondary, t("kyc.action.done"), leave}};
            break;
        case K::targetedReupload: {
            // The fallback covers a state that carries no request. value_or() evaluates its
            // argument first, so the repository is asked even when the state has one; the same
            // goes for the fallbacks in the cases below.
            const KycReuploadRequest r = s.reupload.value_or(repo->reupload(KycReuploadType::documentFront));
            iconName = QStringLiteral("upload_file"), accent = kWarning;
            title = t("kyc.reupload.title", {{QStringLiteral("item"), tk(kycReuploadItemKey(r.type))}}), body = t("kyc.reupload.body");
            items.push_back(tintedNote(u"warning", tk(r.reasonKey), kWarning));
            // This tests whether the numbers are present, not their size: with 0 of 3 attempts
            // left the line is still drawn, but with either number absent it is left out.
            if (r.attempts && r.remaining)
                items.push_back(kycInfoLine(u"repeat", t("kyc.reupload.attempts", {{QStringLiteral("remaining"), QString::number(*r.remaining)},
                                                                                   {QStringLiteral("attempts"), QString::number(*r.attempts)}}),
                                            kWarning));
            // A data correction has its own label because nothing is uploaded, but both labels
            // lead to the same controller call.
            actions.push_back({A::main, r.type == KycReuploadType::dataCorrection ? t("kyc.reupload.correct_primary") : t("kyc.reupload.primary"),
                               ctl(&KycJourneyController::submitReupload)});
            if (r.offersSupport) actions.push_back({A::outline, t("kyc.action.support"), notice, u"support_agent"});
            actions.push_back({A::secondary, t("kyc.action.back"), back});
            break;
        }
        case K::verifiedPendingPolicy:
            iconName = QStringLiteral("verified"), accent = kInfo, title = t("kyc.verified_pending.title"), body = t("kyc.verified_pending.body");
            actions = {{A::main, t("kyc.action.refresh"), notice}, {A::secondary, t("kyc.action.back_to_service"), leave}};
            break;
        case K::completed: {
            const KycCompletion c = s.completion.value_or(repo->completion(KycUnlockedService::simPlastic));
            iconName = QStringLiteral("check_circle"), accent = kSuccess, title = t("kyc.completed.title"), body = t("kyc.completed.body");
            items = {tintedNote(u"lock_open", t("kyc.completed.service_line", {{QStringLiteral("service"), tk(kycServiceKey(c.service))}}), kSuccess)};
            actions = {{A::main, t("kyc.completed.primary"), leave}};
            break;
        }
        case K::rejectedOrBlocked: {
            const KycRejection r = s.rejection.value_or(repo->rejection(KycResolution::temporaryBlock));
            // One kind serves two outcomes. A temporary block gets the pause icon, the warning
            // colour and its own texts; any other resolution is drawn as a rejection.
            const bool blocked = r.resolution == KycResolution::temporaryBlock;
            iconName = blocked ? QStringLiteral("pause_circle") : QStringLiteral("do_not_disturb_on");
            accent = blocked ? kWarning : kDanger;
            title = blocked ? t("kyc.blocked.title") : t("kyc.rejected.title");
            body = blocked ? t("kyc.blocked.body") : t("kyc.rejected.body");
            items = {tintedNote(u"info", tk(r.reasonKey), accent)};
            // The three flags are independent and the buttons keep this order. With all of them
            // false, support and back home remain, so the page is never without a way out.
            if (r.canAppeal) actions.push_back({A::outline, t("kyc.reject.action.appeal"), notice, u"gavel"});
            if (r.canRetryLater) actions.push_back({A::outline, t("kyc.reject.action.retry_later"), leave, u"schedule"});
            if (r.canUploadAdditional)
                actions.push_back({A::outline, t("kyc.reject.action.additional_doc"),
                                   [self] {
                                       if (self) self->controller()->goReupload(KycReuploadType::additionalDocument);
                                   },
                                   u"note_add"});
            actions.push_back({A::outline, t("kyc.action.support"), notice, u"support_agent"});
            actions.push_back({A::secondary, t("kyc.action.back_home"), leave});
            break;
        }
        case K::resumePrevious:
            iconName = QStringLiteral("history"), title = t("kyc.resume.title"), body = t("kyc.resume.body");
            actions = {{A::main, t("kyc.resume.primary"), ctl(&KycJourneyController::goDataReview)}, {A::secondary, t("kyc.action.back_home"), leave}};
            break;
        case K::previousAccountCheck: {
            // An absent check is treated as the outcome none, which lets the person continue.
            const KycPreviousAccountCheck p = s.previousAccount.value_or(repo->previousAccount(PreviousAccountOutcome::none));
            // Built before the outcome is examined, and null when there is no number. Only the
            // sameUser and differentUser outcomes show it.
            QWidget* masked = p.maskedNationalId
                                  ? tintedNote(u"badge", t("kyc.prev_check.masked_label", {{QStringLiteral("masked"), *p.maskedNationalId}}), kInfo,
                                               QStringLiteral("kycMaskedNationalId"))
                                  : nullptr;
            title = t("kyc.prev_check.title");
            switch (p.outcome) {
                case PreviousAccountOutcome::none:
                    iconName = QStringLiteral("fingerprint"), accent = kSuccess, body = t("kyc.prev_check.none.body");
                    actions = {{A::main, t("kyc.prev_check.none.primary"), ctl(&KycJourneyController::prevCheckContinue)}};
                    // The note has no parent, so an outcome that does not show it must delete it.
                    // Clearing the pointer matters just as much, since the test after the switch
                    // would otherwise add a deleted widget to the page. Deleting null is harmless.
                    delete masked;
                    masked = nullptr;
                    break;
                case PreviousAccountOutcome::sameUser:
                    iconName = QStringLiteral("how_to_reg"), accent = kSuccess, body = t("kyc.prev_check.same.body");
                    actions = {{A::main, t("kyc.prev_check.same.primary"), ctl(&KycJourneyController::prevCheckContinue)}};
                    break;
                case PreviousAccountOutcome::differentUser:
                    iconName = QStringLiteral("person_off"), accent = kWarning, body = t("kyc.prev_check.diff.body");
                    // Recovery and support appear only if the check allows them. With both flags
                    // false the button back home is the only one.
                    if (p.canRecover) actions.push_back({A::main, t("kyc.prev_check.diff.recover"), notice});
                    if (p.canContactSupport) actions.push_back({A::outline, t("kyc.action.support"), notice, u"support_agent"});
                    actions.push_back({A::secondary, t("kyc.action.back_home"), leave});
                    break;
                case PreviousAccountOutcome::unreadable:
                    iconName = QStringLiteral("hide_image"), accent = kWarning, body = t("kyc.prev_check.unreadable.body");
                    actions = {{A::main, t("kyc.prev_check.unreadable.retake"), ctl(&KycJourneyController::prevCheckRetake)},
                               {A::outline, t("kyc.prev_check.unreadable.review"), ctl(&KycJourneyController::prevCheckToReview), u"manage_search"}};
                    delete masked;
                    masked = nullptr;
                    break;
            }
            if (masked) items.push_back(masked);
            break;
        }
    }

    std::vector<QWidget*> children;
    // Only kinds with a step number get the hint. The total of 7 is fixed here, so it has to be
    // changed along with kycProgressStep() if the number of steps changes.
    if (const auto step = kycProgressStep(s.kind)) {
        auto* hint = new JourneyProgressHint(t("kyc.progress.label", {{QStringLiteral("step"), QString::number(*step)}, {QStringLiteral("total"), QStringLiteral("7")}}));
        hint->setObjectName(QStringLiteral("kycProgressLabel"));
        children.push_back(hint);
    }
    auto* hero = new JourneyHeroCard(iconName, title, body, accent);
    // Skips 13 characters, the length of "KycStateKind.", so a name such as KycStateKind.consent
    // would give kycHero_consent. A shorter prefix would cut into the name itself.
    hero->setObjectName(QStringLiteral("kycHero_") + kycStateKindName(s.kind).mid(13));
    children.push_back(hero);
    for (QWidget* item : items) children.push_back(item);
    QVBoxLayout* al = nullptr;
    QWidget* actionsCol = column(&al, 8);
    // Buttons appear in the order in which the case listed them; the kind affects the widget, not
    // the position.
    for (const KycAction& a : actions) {
        QWidget* b = nullptr;
        switch (a.kind) {
            case A::main: b = new GoldCtaButton(a.label, a.run); break;
            case A::outline: b = kycOutline(a.label, a.run, a.icon); break;
            case A::secondary: b = new JourneySecondaryButton(a.label, a.run); break;
        }
        // The name contains the visible label, so it changes with the language and with the text
        // in the book. Code that finds a button by name has to use the same text.
        b->setObjectName(QStringLiteral("kycAction_") + a.label);
        al->addWidget(b);
    }
    // The column is still without a parent, so when it is not handed on it has to be deleted here.
    if (!actions.empty()) children.push_back(actionsCol);
    else delete actionsCol;
    return new JourneyScaffold(children);
}
