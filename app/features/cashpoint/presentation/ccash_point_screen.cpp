/*
 * Shows the point's settings page as a column of panels, six of them fed by providers and a fixed
 * one for bank transfers. Each provider is bound to a builder that turns its current state into a
 * new panel, and place() swaps that panel into the provider's slot. Writes go the other way: a
 * press starts a coroutine, the repository is asked, and on success the affected providers are
 * invalidated, which brings new panels through the same bindings. Panels can therefore be replaced
 * and the page closed during a wait, so coroutines take what they need, such as the window,
 * beforehand.
 */
#include "app/features/cashpoint/presentation/ccash_point_screen.h"

#include "app/core/money/money_intents.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_amount.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/qr_code_view.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/poster/ccash_poster.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"
#include "app/features/cashpoint/presentation/ccash_point_parts.h"

namespace ccash {

namespace {

QString pointLinkCopiedText() { return tr2(QStringLiteral("نُسخ الرابط"), QStringLiteral("Link copied")); }

// A value of a loaded read; none while the first load runs or after a failure.
template <class T>
const T* loaded(const di::AsyncValue<T>& v) {
    // An error hides any data the value may still carry, while a reload that keeps its earlier
    // data still counts as loaded, because isLoading() is not asked. The pointer leads into `v`,
    // so a builder must copy whatever a later click needs.
    if (v.hasError() || !v.hasData()) return nullptr;
    return &*v.data();
}

// `icon` may be null, which gives a button with a label alone, as for renaming the point. `name`
// becomes the object name, by which the widget can be found with findChild().
QPushButton* pointButton(const QString& name, const QString& label, const char16_t* icon) {
    auto* b = new IconLabelButton(icon ? QStringView(icon) : QStringView(), label);
    b->setObjectName(name);
    b->setFlat(true);
    b->setMinimumHeight(36);
    return b;
}

QLabel* pointLtr(const QString& value, int px, int weight, const QColor& color) {
    QLabel* l = ccash_ui::ltrLabel(value, px, weight, color);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

// --- The page ---

CcashPointScreen::CcashPointScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("ccashPointScreen"));
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(10);
    // The order of this list is the order of the panels on the page. The layouts are created here
    // and keep their place in the column while their contents change, so a provider that answers
    // late cannot move its panel below another.
    for (Slot* s : {&lastPayment_, &alerts_, &poster_, &analytics_, &map_, &limit_}) {
        s->layout = new QVBoxLayout;
        s->layout->setContentsMargins(0, 0, 0, 0);
        col->addLayout(s->layout);
    }
    // This panel depends on no provider, so it is built once and needs no slot.
    col->addWidget(transferPanel());
    col->addStretch(1);
    ccash_ui::pageFrame(c, this, tr2(QStringLiteral("إعدادات نقطتي"), QStringLiteral("Point settings")), QStringLiteral("ccash.qr"), page,
                        QStringLiteral("ccashPointRefresh"), [this] { refresh(); });
    // The bindings come last because place() writes into the slot layouts made above; a value
    // delivered before they existed would have nowhere to go. A new panel of this kind needs a
    // slot in the list, a binding here and a line in refresh().
    di::bindTo<di::AsyncValue<std::optional<LastPayment>>>(bindings_, c, lastPaymentProvider, [this](const auto& v) { place(lastPayment_, lastPaymentPanel(v)); });
    di::bindTo<di::AsyncValue<std::vector<CcashAlert>>>(bindings_, c, ccashAlertsProvider, [this](const auto& v) { place(alerts_, alertsPanel(v)); });
    di::bindTo<di::AsyncValue<QrPoster>>(bindings_, c, qrPosterProvider, [this](const auto& v) { place(poster_, posterPanel(v)); });
    di::bindTo<di::AsyncValue<QrAnalytics>>(bindings_, c, qrAnalyticsProvider, [this](const auto& v) { place(analytics_, analyticsPanel(v)); });
    di::bindTo<di::AsyncValue<MapSettings>>(bindings_, c, mapSettingsProvider, [this](const auto& v) { place(map_, mapPanel(v)); });
    di::bindTo<di::AsyncValue<VerificationLevel>>(bindings_, c, verificationLevelProvider, [this](const auto& v) { place(limit_, limitPanel(v)); });
}

// Every bound panel goes through here. The slot remembers its current body, so the helper can put
// `next` in place of it and leave the other slots alone.
void CcashPointScreen::place(Slot& slot, QWidget* next) { workspace_ui::replaceIn(slot.layout, slot.body, next); }

// Drops the six reads bound in the constructor and builds nothing itself; the panels change when
// the bindings deliver new states.
void CcashPointScreen::refresh() {
    di::ProviderContainer& c = *container_;
    c.invalidate(qrPosterProvider);
    c.invalidate(qrAnalyticsProvider);
    c.invalidate(mapSettingsProvider);
    c.invalidate(ccashAlertsProvider);
    c.invalidate(lastPaymentProvider);
    c.invalidate(verificationLevelProvider);
}

QWidget* CcashPointScreen::lastPaymentPanel(const di::AsyncValue<std::optional<LastPayment>>& v) {
    // There are two levels of absence here. A null pointer means the read is not there, and gives
    // a gap; a pointer to an empty optional means the read succeeded and no payment has arrived,
    // and gives the sentence below.
    const std::optional<LastPayment>* p = loaded(v);
    if (!p) return ccash_ui::gap();
    auto* panel = new DomainPanel(tr2(QStringLiteral("آخر دفعة وصلتك"), QStringLiteral("Last payment you received")));
    panel->setObjectName(QStringLiteral("pointLastPayment"));
    if (!*p) {
        panel->body()->addWidget(ccash_ui::text(tr2(QStringLiteral("لم تصلك دفعة بعد. حين تصل أول واحدة ستجدها هنا."),
                                                    QStringLiteral("No payment yet. The first one will appear here.")),
                                                13, 400, 3, domain_look::textSecondary()));
        return panel;
    }
    // The first star follows the pointer and the second opens the optional, which is known to hold
    // a value at this point. The reference is used just while the rows are built.
    const LastPayment& last = **p;
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("الصافي لك"), QStringLiteral("Net to you")), moneyFromMinor(last.netMinor),
                                               pointColor(ccash_ui::kSuccess)));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("المبلغ قبل الخصم"), QStringLiteral("Before deductions")), moneyFromMinor(last.grossMinor)));
    if (last.at) panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("تاريخها"), QStringLiteral("Date")), datePart(*last.at)));
    return panel;
}

QWidget* CcashPointScreen::alertsPanel(const di::AsyncValue<std::vector<CcashAlert>>& v) {
    const std::vector<CcashAlert>* list = loaded(v);
    if (!list) return ccash_ui::gap();
    // A loaded list without alerts shows nothing at all, not even a title, yet a widget is still
    // returned so that the slot has a body to replace later. The re-check button is thus present
    // only while there are alerts.
    if (list->empty()) return new QWidget;
    auto* sweep = new QToolButton;
    sweep->setObjectName(QStringLiteral("sweepAlerts"));
    sweep->setAutoRaise(true);
    symbols::setGlyph(sweep, u"refresh", 20);
    sweep->setToolTip(tr2(QStringLiteral("أعد الفحص"), QStringLiteral("Re-check")));
    // The Task is dropped in this handler and in the similar ones below: QCoro starts a coroutine
    // at once and lets it finish without its Task. Errors must therefore be caught inside the
    // coroutine, since nobody waits for them here.
    QPointer<CcashPointScreen> self = this;
    connect(sweep, &QToolButton::clicked, this, [self] {
        if (!self) return;
        auto t = self->sweepAlerts();
        Q_UNUSED(t);
    });
    auto* panel = new DomainPanel(tr2(QStringLiteral("تنبيهات نقطتك"), QStringLiteral("Alerts for your point")), sweep);
    panel->setObjectName(QStringLiteral("pointAlerts"));
    const bool english = RuntimeLocalizations::isEnglish();
    for (const CcashAlert& a : *list) {
        // The tone is chosen for each alert separately, so one list can mix danger and warning
        // icons.
        const QColor tone = pointColor(alertIsDanger(a) ? ccash_ui::kDanger : ccash_ui::kWarning);
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel;
        icon->setPixmap(symbols::icon(u"warning", tone).pixmap(18, 18));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
        row->addWidget(ccash_ui::text(alertSentence(english, a), 13, 500, 3), 1);
        panel->body()->addLayout(row);
    }
    return panel;
}

QCoro::Task<> CcashPointScreen::sweepAlerts() {
    // The re-check holds its button while it runs, so one press is one sweep.
    auto* button = findChild<QToolButton*>(QStringLiteral("sweepAlerts"));
    // The disabled button itself serves as the running flag. If no button is found the sweep still
    // runs, which lets the method be called without the panel on screen.
    if (button && !button->isEnabled()) co_return;
    // A reload during the wait can replace the panel and delete this button, so it is held by a
    // QPointer and checked again before it is enabled.
    QPointer<QToolButton> held = button;
    if (held) held->setEnabled(false);
    // The message is shown on the window and not on the page, so it can still appear when the user
    // has left the page by the time the sweep ends.
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    std::shared_ptr<CcashPointRepository> repo = c.get()->read(ccashPointRepositoryProvider);
    std::optional<QString> said;
    try {
        auto t = repo->sweepAlerts();
        co_await std::move(t);
        // Invalidated on success alone; after a failure the alerts already shown stay as they are.
        c.invalidate(ccashAlertsProvider);
        said = tr2(QStringLiteral("أُعيد فحص نقطتك."), QStringLiteral("Your point was re-checked."));
    } catch (...) {
        said = ccash_ui::loadFailedText();
    }
    // Runs after success and failure alike, as the catch above swallows the exception. Without it
    // a failed sweep would leave the button disabled.
    if (held) held->setEnabled(true);
    if (window && said) showAppSnack(window, *said);
}

QWidget* CcashPointScreen::posterPanel(const di::AsyncValue<QrPoster>& v) {
    const QString title = tr2(QStringLiteral("رمز الدفع"), QStringLiteral("Payment code"));
    di::ProviderContainer* c = container_;
    // The error panel is for a failure that has settled. After a press on retry the state may
    // carry both the old error and the loading mark; this test is then false, loaded() returns
    // null because of the error, and the "Preparing" panel shows instead.
    if (v.hasError() && !v.isLoading()) {
        auto* panel = new DomainPanel(title);
        panel->setObjectName(QStringLiteral("pointPosterError"));
        panel->body()->addWidget(ccash_ui::text(tr2(QStringLiteral("تعذّر تحميل رمزك. أعد المحاولة."), QStringLiteral("Your code could not be loaded. Try again.")),
                                                13, 400, 2, domain_look::textSecondary()));
        QPushButton* retry = pointButton(QStringLiteral("retryPointQr"), tr2(QStringLiteral("أعد الفحص"), QStringLiteral("Re-check")), u"refresh");
        // Retry drops the poster read alone, so the other panels are not reloaded with it.
        connect(retry, &QPushButton::clicked, this, [c] { c->invalidate(qrPosterProvider); });
        panel->body()->addWidget(retry, 0, Qt::AlignHCenter);
        return panel;
    }
    const QrPoster* p = loaded(v);
    if (!p) {
        auto* panel = new DomainPanel(title);
        panel->body()->addWidget(ccash_ui::text(tr2(QStringLiteral("جارٍ تجهيز رمزك…"), QStringLiteral("Preparing your code...")), 13, 400, 1,
                                                domain_look::textMuted()));
        return panel;
    }
    // A copy, because the click handlers below run long after `v` is gone. They act on the poster
    // that was on screen when the panel was built.
    const QrPoster poster = *p;
    auto* state = poster.paused ? ccash_ui::text(tr2(QStringLiteral("موقوف"), QStringLiteral("Off")), 13, 700, 1, domain_look::textMuted())
                                : ccash_ui::text(tr2(QStringLiteral("يعمل"), QStringLiteral("Live")), 13, 700, 1, pointColor(ccash_ui::kSuccess));
    auto* panel = new DomainPanel(poster.pointName.value_or(tr2(QStringLiteral("ملصق نقطتك"), QStringLiteral("Your poster"))), state);
    panel->setObjectName(QStringLiteral("pointPoster"));
    QVBoxLayout* body = panel->body();
    // Without a URL there is no code to draw, and the copy, send and print buttons further down
    // are left out too. The toggle and the contact button remain.
    if (poster.qrUrl) {
        auto* qr = new QrCodeView(176);
        qr->setObjectName(QStringLiteral("pointQr"));
        qr->setPayload(*poster.qrUrl);
        // A paused code is still drawn, but faded, to go with the "Off" label and the note at the
        // bottom of the panel.
        qr->setFaded(poster.paused);
        body->addWidget(qr, 0, Qt::AlignHCenter);
    }
    if (poster.pointCode) body->addWidget(pointLtr(*poster.pointCode, 18, 800, domain_look::textMain()));
    if (poster.safetyPhrase) {
        AppText* phrase = ccash_ui::text(*poster.safetyPhrase, 12, 400, 3, domain_look::textSecondary());
        phrase->setAlignment(Qt::AlignCenter);
        body->addWidget(phrase);
    }
    auto* actionsBox = new QWidget;
    auto* actions = new FlowLayout(actionsBox, 6);
    QPointer<CcashPointScreen> self = this;
    QPushButton* toggle = poster.paused ? pointButton(QStringLiteral("togglePointQr"), tr2(QStringLiteral("شغّله"), QStringLiteral("Turn on")), u"play_arrow")
                                        : pointButton(QStringLiteral("togglePointQr"), tr2(QStringLiteral("أوقفه"), QStringLiteral("Turn off")), u"pause");
    // The target state is fixed when the panel is built: a paused poster gives next = false, so
    // "Turn on" calls setPaused(false). A second press before the reload asks for the same state
    // again and does not flip it back.
    const bool next = !poster.paused;
    connect(toggle, &QPushButton::clicked, this, [self, next] {
        if (!self) return;
        auto t = self->setPaused(next);
        Q_UNUSED(t);
    });
    actions->addWidget(toggle);
    if (poster.qrUrl) {
        const QString url = *poster.qrUrl;
        QPushButton* copy = pointButton(QStringLiteral("copyPointQr"), tr2(QStringLiteral("انسخ الرابط"), QStringLiteral("Copy link")), u"content_copy");
        connect(copy, &QPushButton::clicked, this, [this, c, url] {
            c->read(platform::clipboardServiceProvider)->setText(url);
            showAppSnack(window(), pointLinkCopiedText());
        });
        actions->addWidget(copy);
        QPushButton* send = pointButton(QStringLiteral("sharePointQr"), tr2(QStringLiteral("أرسل الرمز"), QStringLiteral("Send the code")), u"share");
        connect(send, &QPushButton::clicked, this, [self, c, poster] {
            if (!self) return;
            // The language is read at the press, so the shared words follow the current language
            // even if the panel was built under another one. The action copies `poster`, so a
            // panel rebuilt during the hand-off does not affect it.
            const bool english = RuntimeLocalizations::isEnglish();
            QPointer<QWidget> host = self.data();
            auto t = self->runPosterAction([host, c, poster, english]() -> QCoro::Task<void> {
                return sharePointPoster(host, *c, poster, posterWordsFor(english, poster), posterShareMessage(english, poster));
            });
            Q_UNUSED(t);
        });
        actions->addWidget(send);
        QPushButton* print = pointButton(QStringLiteral("printPointQr"), tr2(QStringLiteral("اطبع الملصق"), QStringLiteral("Print the poster")), u"print");
        connect(print, &QPushButton::clicked, this, [self, c, poster] {
            if (!self) return;
            const bool english = RuntimeLocalizations::isEnglish();
            QPointer<QWidget> host = self.data();
            auto t = self->runPosterAction(
                [host, c, poster, english]() -> QCoro::Task<void> { return printPointPoster(host, *c, poster, posterWordsFor(english, poster)); });
            Q_UNUSED(t);
        });
        actions->addWidget(print);
    }
    QPushButton* contact =
        pointButton(QStringLiteral("editQrContact"), tr2(QStringLiteral("جهة الاتصال على الملصق"), QStringLiteral("Contact on the poster")), u"call");
    // Copied out of the poster so that the contact sheet can open with the number now on it.
    const std::optional<QString> phone = poster.contactPhone;
    connect(contact, &QPushButton::clicked, this, [this, phone] { openContactSheet(phone); });
    actions->addWidget(contact);
    body->addWidget(actionsBox);
    if (poster.paused)
        body->addWidget(ccash_ui::text(tr2(QStringLiteral("موقوف — لن يستطيع أحد الدفع بمسحه."), QStringLiteral("Off — nobody can pay by scanning it.")), 12, 500,
                                       2, domain_look::textMuted()));
    return panel;
}

// Writes the wanted state, not a toggle. Nothing on the page changes ahead of the answer: a
// failure leaves the panel as it was and shows a message.
QCoro::Task<> CcashPointScreen::setPaused(bool paused) {
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    std::shared_ptr<CcashPointRepository> repo = c.get()->read(ccashPointRepositoryProvider);
    try {
        auto t = repo->setQrPaused(paused);
        co_await std::move(t);
    } catch (...) {
        if (window) showAppSnack(window, ccash_ui::saveFailedText());
        co_return;
    }
    // Both the poster and its figures are read again after the switch. `c` is a local, so this
    // works even when the page has closed in the meantime.
    c.invalidate(qrPosterProvider, qrAnalyticsProvider);
}

// Shared wrapper for sending and printing. `action` is taken by value so that it lives in this
// coroutine's frame, with its captures, until the wait is over.
QCoro::Task<> CcashPointScreen::runPosterAction(std::function<QCoro::Task<void>()> action) {
    QPointer<QWidget> window = this->window();
    try {
        // The call is inside the try as well, so an exception thrown before the action returns its
        // Task ends in the same message as one thrown while it runs.
        auto t = action();
        co_await std::move(t);
    } catch (...) {
        if (window) showAppSnack(window, tr2(QStringLiteral("تعذّر إتمام العملية. أعد المحاولة."), QStringLiteral("That did not work. Try again.")));
    }
}

QWidget* CcashPointScreen::analyticsPanel(const di::AsyncValue<QrAnalytics>& v) {
    const QrAnalytics* a = loaded(v);
    if (!a) return ccash_ui::gap();
    auto* panel = new DomainPanel(tr2(QStringLiteral("أداء رمزك"), QStringLiteral("How your code is doing")));
    panel->setObjectName(QStringLiteral("pointAnalytics"));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("مرّات المسح"), QStringLiteral("Scans")), QString::number(a->scans)));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("دفعات نجحت"), QStringLiteral("Payments completed")), QString::number(a->successes),
                                               pointColor(ccash_ui::kSuccess)));
    // Scans and completed payments are shown even at zero, while the two rows for losses appear
    // only above zero. With 12 scans, 9 completed, 0 failed and 3 expired, the panel has three
    // rows and no "Payments failed".
    if (a->failed > 0)
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("دفعات فشلت"), QStringLiteral("Payments failed")), QString::number(a->failed),
                                                   pointColor(ccash_ui::kDanger)));
    if (a->expired > 0)
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("انصرف قبل الدفع"), QStringLiteral("Left before paying")), QString::number(a->expired),
                                                   pointColor(ccash_ui::kWarning)));
    return panel;
}

QWidget* CcashPointScreen::mapPanel(const di::AsyncValue<MapSettings>& v) {
    const MapSettings* m = loaded(v);
    if (!m) return ccash_ui::gap();
    auto* panel = new DomainPanel(tr2(QStringLiteral("نقطتك على الخريطة"), QStringLiteral("Your point on the map")));
    panel->setObjectName(QStringLiteral("pointMap"));
    QPointer<CcashPointScreen> self = this;
    // The key does double duty: it names the check box and it is the flag that saveMapFlag()
    // compares, so the strings here and there must match. The outer lambda captures by reference
    // and is used only within this method; the click handler copies what it needs.
    const auto addSwitch = [&](const char* key, bool value, const QString& title, const QString& explanation) {
        auto* box = new QCheckBox(title);
        box->setObjectName(QString::fromLatin1(key));
        box->setChecked(value);
        const QString flag = QString::fromLatin1(key);
        // The switch moves when the reloaded settings arrive, never ahead of the server.
        connect(box, &QCheckBox::clicked, this, [self, box, flag](bool wanted) {
            // By the time clicked() fires the box has already flipped, so it is put back. Pressing
            // an unchecked box gives wanted = true: the box returns to unchecked, true is sent,
            // and the reloaded settings then build it checked. setChecked() does not emit
            // clicked(), so this cannot loop.
            box->setChecked(!wanted);
            if (!self) return;
            auto t = self->saveMapFlag(flag, wanted);
            Q_UNUSED(t);
        });
        panel->body()->addWidget(box);
        panel->body()->addWidget(ccash_ui::text(explanation, 12, 400, 3, domain_look::textSecondary()));
    };
    addSwitch("pointOpen", m->pointOpen, tr2(QStringLiteral("النقطة مفتوحة الآن"), QStringLiteral("Open right now")),
              tr2(QStringLiteral("أطفئها حين تُغلق، فيرى الناس أنّك مغلق بدل أن يأتوا."),
                  QStringLiteral("Turn it off when you close, so people see it instead of coming over.")));
    addSwitch("tempHidden", m->tempHidden, tr2(QStringLiteral("أخفِ نقطتي مؤقّتًا"), QStringLiteral("Hide my point for now")),
              tr2(QStringLiteral("تختفي من الخريطة ويبقى رمزك يعمل لمن يعرفه."), QStringLiteral("It leaves the map; your code keeps working for anyone who has it.")));
    addSwitch("showPhone", m->showPhone, tr2(QStringLiteral("أظهر رقم هاتفي للناس"), QStringLiteral("Show my phone number publicly")),
              tr2(QStringLiteral("الخريطة عامّة: من يفتحها يرى الرقم ولو لم يكن عميلًا."),
                  QStringLiteral("The map is public: anyone who opens it sees the number, customer or not.")));
    QPushButton* nearby =
        pointButton(QStringLiteral("openNearby"), tr2(QStringLiteral("انظر الخريطة كما يراها الناس"), QStringLiteral("See the map as people see it")), u"map");
    connect(nearby, &QPushButton::clicked, this, [this] { openNearbySheet(); });
    panel->body()->addWidget(nearby);
    return panel;
}

QCoro::Task<> CcashPointScreen::saveMapFlag(QString flag, bool value) {
    MapSettingsChange change;
    // Just the field for the pressed switch is assigned; the other two keep their defaults. An
    // unknown flag ends here, before any request is made.
    if (flag == QLatin1String("pointOpen")) change.pointOpen = value;
    else if (flag == QLatin1String("tempHidden")) change.tempHidden = value;
    else if (flag == QLatin1String("showPhone")) change.showPhone = value;
    else co_return;
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    std::shared_ptr<CcashPointRepository> repo = c.get()->read(ccashPointRepositoryProvider);
    try {
        auto t = repo->saveMapSettings(change);
        co_await std::move(t);
    } catch (const CcashException& e) {
        // A point that is not live cannot open: a retry would fail the same way.
        if (window)
            showAppSnack(window, e.code() == u"point_not_ready"
                                     ? tr2(QStringLiteral("نقطتك غير مكتملة بعد. أكمل ما تبقّى لتشغيل نقطتك، ثم افتحها."),
                                           QStringLiteral("Your point is not ready yet. Finish what is left to go live, then open it."))
                                     : ccash_ui::saveFailedText());
        co_return;
    } catch (...) {
        if (window) showAppSnack(window, ccash_ui::saveFailedText());
        co_return;
    }
    // Reached after a successful save only. This reload is what finally moves the switch; after a
    // failure the box already shows the old value and needs no correction.
    c.invalidate(mapSettingsProvider);
}

QWidget* CcashPointScreen::limitPanel(const di::AsyncValue<VerificationLevel>& v) {
    const VerificationLevel* l = loaded(v);
    if (!l) return ccash_ui::gap();
    // Renaming sits in the title of this panel, so it is available only once the verification
    // level has loaded. It is built before the early return below, so points without a ceiling
    // have it too.
    QPushButton* rename = pointButton(QStringLiteral("editPointName"), tr2(QStringLiteral("غيّر اسم النقطة"), QStringLiteral("Rename the point")), nullptr);
    connect(rename, &QPushButton::clicked, this, [this] { openNameSheet(); });
    auto* panel = new DomainPanel(tr2(QStringLiteral("حدّك الشهري"), QStringLiteral("Your monthly limit")), rename);
    panel->setObjectName(QStringLiteral("pointLimit"));
    QVBoxLayout* body = panel->body();
    body->addWidget(new DomainStatRow(tr2(QStringLiteral("درجة توثيقك"), QStringLiteral("Verification level")), QString::number(l->kycLevel)));
    // Without a ceiling there is nothing to measure against, so the used and remaining rows and
    // the advice to raise the level are skipped.
    if (!l->monthlyCapMinor) {
        body->addWidget(ccash_ui::text(tr2(QStringLiteral("لا سقف على تحصيلك."), QStringLiteral("No ceiling on what you collect.")), 13, 500, 2,
                                       pointColor(ccash_ui::kSuccess)));
        return panel;
    }
    body->addWidget(new DomainStatRow(tr2(QStringLiteral("السقف الشهري"), QStringLiteral("Monthly ceiling")), moneyFromMinor(l->monthlyCapMinor)));
    // The used and remaining amounts are shown as they were read; the page does not subtract one
    // from the other.
    body->addWidget(new DomainStatRow(tr2(QStringLiteral("حصّلت هذا الشهر"), QStringLiteral("Collected this month")), moneyFromMinor(l->usedThisMonthMinor)));
    body->addWidget(
        new DomainStatRow(tr2(QStringLiteral("بقي لك"), QStringLiteral("Left to you")), moneyFromMinor(l->remainingMinor), pointColor(ccash_ui::kSuccess)));
    body->addWidget(ccash_ui::text(tr2(QStringLiteral("ارفع درجة توثيقك ليرتفع سقفك."), QStringLiteral("Raise your verification level to raise the ceiling.")), 12,
                                   400, 2, domain_look::textMuted()));
    return panel;
}

QWidget* CcashPointScreen::transferPanel() {
    auto* panel = new DomainPanel(tr2(QStringLiteral("التحويل إلى حسابك البنكي"), QStringLiteral("Transfer to your bank account")));
    panel->setObjectName(QStringLiteral("pointTransfer"));
    panel->body()->addWidget(ccash_ui::text(tr2(QStringLiteral("ينتقل المال من محفظة نقطتك إلى حسابك البنكي المسجّل، بعد خصم رسوم التحويل."),
                                                QStringLiteral("Money moves from your point's wallet to your registered bank account, minus the transfer fee.")),
                                            13, 400, 3, domain_look::textSecondary()));
    auto* open = new GoldCtaButton(tr2(QStringLiteral("حوّل إلى البنك"), QStringLiteral("Transfer to bank")), [this] { openTransferSheet(); });
    open->setObjectName(QStringLiteral("openTransfer"));
    panel->body()->addWidget(open);
    return panel;
}

void CcashPointScreen::openNameSheet() {
    // The sheet's builder captures the container pointer and not `this`, so it does not depend on
    // the page. The same holds for the three methods below.
    di::ProviderContainer* c = container_;
    // The name sheet gets no starting value from here, unlike the contact sheet.
    ccash_ui::openSheet(this, [c](ModalOverlay* sheet) -> QWidget* { return new SimpleFieldSheet(*c, SimpleFieldSheet::FieldKind::name, std::nullopt, sheet); });
}

void CcashPointScreen::openContactSheet(std::optional<QString> contactPhone) {
    di::ProviderContainer* c = container_;
    ccash_ui::openSheet(this, [c, contactPhone](ModalOverlay* sheet) -> QWidget* {
        return new SimpleFieldSheet(*c, SimpleFieldSheet::FieldKind::contact, contactPhone, sheet);
    });
}

// Returns the overlay so that a caller can follow the sheet; the button in transferPanel() ignores
// it.
ModalOverlay* CcashPointScreen::openTransferSheet() {
    di::ProviderContainer* c = container_;
    return ccash_ui::openSheet(this, [c](ModalOverlay* sheet) -> QWidget* { return new TransferSheet(*c, sheet); });
}

void CcashPointScreen::openNearbySheet() {
    di::ProviderContainer* c = container_;
    // This sheet is not given its overlay, so it has no handle from here with which to close
    // itself.
    ccash_ui::openSheet(this, [c](ModalOverlay*) -> QWidget* { return new NearbySheet(*c); });
}

}  // namespace ccash
