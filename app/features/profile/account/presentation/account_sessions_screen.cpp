/*
 * Shows the phones an account signed in on and lets the user sign out the ones other than this
 * phone. Two providers feed it, the device list and this phone's own id, and a change in either
 * one rebuilds the whole scrolled page from their current values. A sign-out runs as a coroutine:
 * it asks for confirmation, calls the repository, reports the result on the window and then
 * invalidates the list provider. That invalidation, like the refresh button and F5, brings fresh
 * data back through the same rebuild.
 */
#include "app/features/profile/account/presentation/account_sessions_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/user_content.h"
#include "app/core/l10n/shown_dates.h"
#include "app/features/auth/data/login_device_key_store.h"
#include "app/features/profile/account/presentation/account_sheet_parts.h"
#include "app/features/profile/common/account_feedback.h"
#include "app/features/wallet/presentation/screens/forgot_pin_screen.h"

namespace {
const QColor kSessionsRed(0xE2, 0x6B, 0x6B);

// The moment is moved to local time before its date is taken, or late sign-ins could show the
// wrong day: 22:30 UTC on 4 March is already 5 March at UTC+3.
QString loginDeviceDateText(const QDateTime& at) { return shown::day(at.toLocalTime().date()); }

// Loading, failed and missing ids all come back as nullopt. The list then keeps its order and no
// tile is marked as this phone, until the binding on the id provider triggers another rebuild.
std::optional<QString> loginThisDeviceId(di::ProviderContainer& c) {
    const di::AsyncValue<QString>& v = c.read(thisLoginDeviceIdProvider);
    if (v.isLoading() || v.hasError() || !v.valueOrNull()) return std::nullopt;
    return *v.valueOrNull();
}
}  // namespace

// Builds widget object names from the first eight characters of the id: "loginDevice_" with
// "a1b2c3d4e5" gives "loginDevice_a1b2c3d4". A shorter id is used whole.
QString loginDeviceKey(const QString& prefix, const QString& id) { return prefix + id.left(8); }

std::vector<LoginDevice> orderLoginDevices(std::vector<LoginDevice> devices, const std::optional<QString>& thisDeviceId) {
    if (!thisDeviceId) return devices;
    // The stable form keeps the reply's order on both sides of the split: A, B, C with C as this
    // phone becomes C, A, B. A plain partition could shuffle A and B. An id that matches no device
    // changes nothing.
    std::stable_partition(devices.begin(), devices.end(), [&](const LoginDevice& d) { return d.id == *thisDeviceId; });
    return devices;
}

AccountSessionsScreen::AccountSessionsScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("accountSessionsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The desktop's stand-in for pulling the list down, with F5.
    auto* reload = accountIconButton(QStringLiteral("loginDevicesRefresh"), QStringLiteral("refresh"), QColor(0xA8, 0xB0, 0xC0),
                                     tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")), nullptr);
    connect(reload, &QPushButton::clicked, this, [this] { refresh(); });
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, [this] { refresh(); });
    // The reload button was made without a parent; the bar adopts it here as its trailing control.
    auto* bar = accountPageBar(container, QStringLiteral("accountSessionsBack"),
                               tr2(QStringLiteral("الهواتف التي دخلت منها"), QStringLiteral("Phones you signed in on")), 19, reload, this);
    outer->addWidget(bar);
    outer->addWidget(new PinResetBanner(container, this));
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the page stay transparent so that the background painted by paintEvent()
    // shows through them.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    outer->addWidget(scroll_, 1);
    // Both bindings ignore the value they are handed, because rebuild() reads the two providers
    // itself and so sees them together.
    di::bindTo<di::AsyncValue<std::vector<LoginDevice>>>(bindings_, container, loginDevicesProvider,
                                                          [this](const di::AsyncValue<std::vector<LoginDevice>>&) { rebuild(); });
    di::bindTo<di::AsyncValue<QString>>(bindings_, container, thisLoginDeviceIdProvider, [this](const di::AsyncValue<QString>&) { rebuild(); });
    // Gives the screen its first content from whatever the providers hold now, which may be the
    // loading state.
    rebuild();
}

// Nothing is fetched or redrawn directly here. The provider is marked stale, and its binding runs
// rebuild() when the state changes.
void AccountSessionsScreen::refresh() { container_->invalidate(loginDevicesProvider); }

// Builds a complete new page for one of four states: loading, error, empty or list. The order of
// the tests matters, since the last two read the value without checking that it is there.
void AccountSessionsScreen::rebuild() {
    const di::AsyncValue<std::vector<LoginDevice>>& value = container_->read(loginDevicesProvider);
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 8, 16, 24);
    col->setSpacing(10);
    di::ProviderContainer* c = container_;
    // The spinner is for a load with nothing to show yet. When an earlier list is still held and
    // there is no error, the test fails and the list stays on screen during a refresh.
    if (value.isLoading() && !value.valueOrNull()) {
        QWidget* loading = centredSpinner(120, AppSpinner::Look{28, QColor(0xD4, 0xB0, 0x74), 2.5}, page);
        loading->setObjectName(QStringLiteral("loginDevicesLoading"));
        loading->setAccessibleName(tr2(QStringLiteral("جارٍ التحميل…"), QStringLiteral("Loading…")));
        col->addStretch(1);
        col->addWidget(loading);
        col->addStretch(1);
    } else if (value.hasError()) {
        // The retry callback captures the container pointer instead of the page, which the next
        // rebuild replaces.
        auto* error = new StateMessage(symbols::icon(u"cloud_off"),
                                       tr2(QStringLiteral("تعذّر تحميل الجلسات. حاول مرة أخرى."), QStringLiteral("Couldn't load your sessions. Please try again.")),
                                       [c] { c->invalidate(loginDevicesProvider); });
        error->setObjectName(QStringLiteral("loginDevicesError"));
        col->addStretch(1);
        col->addWidget(error);
        col->addStretch(1);
    } else if (value.valueOrNull()->empty()) {
        auto* empty = new QWidget(page);
        empty->setObjectName(QStringLiteral("loginDevicesEmpty"));
        auto* ec = new QVBoxLayout(empty);
        ec->setSpacing(8);
        ec->addWidget(new AppIconView(symbols::icon(u"devices"), 40, QColor(0xA8, 0xB0, 0xC0), empty), 0, Qt::AlignHCenter);
        AppTextStyle et;
        et.size = 16;
        et.weight = 800;
        auto* title = new AppText(tr2(QStringLiteral("لا هواتف بعد"), QStringLiteral("No phones yet")), et, empty);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        ec->addWidget(title);
        AppTextStyle bt;
        bt.size = 13;
        bt.color = QColor(0xA8, 0xB0, 0xC0);
        auto* body = new AppText(tr2(QStringLiteral("يظهر هنا كلّ هاتف تدخل منه حسابك، من الدخول القادم."),
                                     QStringLiteral("Each phone you sign in on shows here, from your next sign-in.")),
                                 bt, empty);
        body->setMaxLines(3);
        body->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        ec->addWidget(body);
        col->addStretch(1);
        col->addWidget(empty);
        col->addStretch(1);
    } else {
        AppTextStyle xs;
        xs.size = 12.5;
        xs.lineHeight = 1.45;
        xs.color = QColor(0xA8, 0xB0, 0xC0);
        auto* explain = new AppText(tr2(QStringLiteral("كلّ هاتف دخلت منه حسابك. إن رأيت هاتفًا لا تعرفه فأخرِجه: يخرج فورًا، وإن عاد طُلب منه رمز محفظتك."),
                                        QStringLiteral("Every phone your account signed in on. If you don't know one, sign it out: it leaves at once, and "
                                                       "if it comes back it is asked for your wallet PIN.")),
                                    xs, page);
        explain->setMaxLines(5);
        col->addWidget(explain);
        // The id is read once and serves both the ordering and the marking, so the phone placed
        // first is also the one that gets the badge.
        const std::optional<QString> thisId = loginThisDeviceId(*container_);
        for (const LoginDevice& d : orderLoginDevices(*value.valueOrNull(), thisId)) col->addWidget(deviceTile(d, thisId && d.id == *thisId));
        col->addStretch(1);
    }
    // The scroll area takes ownership of the new page and deletes the previous one. Don't keep
    // pointers to tiles or messages across a rebuild. The page's layout has to be set before this
    // call for the scroll area to size it.
    scroll_->setWidget(page);
}

// Lays out the icon, name and dates of one phone and wraps them in a card. The caller decides
// whether it is this phone, which changes the icon, adds the badge and leaves out the sign-out
// link.
QWidget* AccountSessionsScreen::deviceTile(const LoginDevice& d, bool thisDevice) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(symbols::icon(thisDevice ? u"phone_iphone" : u"smartphone"), 26,
                                   thisDevice ? QColor(0xD4, 0xB0, 0x74) : QColor(0xA8, 0xB0, 0xC0), body),
                   0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(3);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    AppTextStyle ns;
    ns.size = 14.5;
    ns.weight = 800;
    // A phone without a label gets the translated word for "Phone". Only a real label is then
    // marked as user content, since the fallback is the app's own text.
    auto* name = new AppText(d.label.value_or(tr2(QStringLiteral("هاتف"), QStringLiteral("Phone"))), ns, body);
    // the device's own name, as its maker or owner gave it
    if (d.label) markUserContent(name);
    nameRow->addWidget(name, 1);
    if (thisDevice) {
        AppTextStyle bs;
        bs.size = 11;
        bs.weight = 800;
        bs.color = QColor(0xD4, 0xB0, 0x74);
        auto* badge = new AppText(tr2(QStringLiteral("هذا الهاتف"), QStringLiteral("This phone")), bs, body);
        badge->setObjectName(QStringLiteral("loginDeviceThis"));
        nameRow->addWidget(badge);
    }
    col->addLayout(nameRow);
    AppTextStyle ds;
    ds.size = 12;
    ds.color = QColor(0xA8, 0xB0, 0xC0);
    // Either date may be absent, and its line is then left out instead of showing a blank.
    if (d.createdAt) col->addWidget(new AppText(tr2(QStringLiteral("أوّل دخول: "), QStringLiteral("First sign-in: ")) + loginDeviceDateText(*d.createdAt), ds, body));
    if (d.lastSeenAt) col->addWidget(new AppText(tr2(QStringLiteral("آخر استعمال: "), QStringLiteral("Last used: ")) + loginDeviceDateText(*d.lastSeenAt), ds, body));
    row->addLayout(col, 1);
    if (!thisDevice) {
        AppTextStyle ls;
        ls.size = 13.5;
        ls.weight = 800;
        ls.color = kSessionsRed;
        auto* signOut = new AppLinkButton(tr2(QStringLiteral("أخرِجه"), QStringLiteral("Sign out")), ls, body);
        signOut->setObjectName(loginDeviceKey(QStringLiteral("loginDeviceSignOut_"), d.id));
        // The click comes long after the loop in rebuild() has ended, and the ordered list that d
        // refers to is gone by then, so the lambda keeps its own copy.
        const LoginDevice device = d;
        connect(signOut, &AppLinkButton::clicked, this, [this, device] { confirmSignOut(device); });
        row->addWidget(signOut, 0, Qt::AlignVCenter);
    }
    AppCardOptions o;
    o.radius = 16;
    o.padding = QMargins(14, 12, 14, 12);
    auto* card = new AppCard(body, o);
    card->setObjectName(loginDeviceKey(QStringLiteral("loginDevice_"), d.id));
    return card;
}

void AccountSessionsScreen::confirmSignOut(const LoginDevice& device) {
    // The coroutine starts at the call and keeps running after its task object is dropped, so
    // nobody waits for it here. It gets the id as its own copy, because the device reference may
    // not outlive this call.
    auto t = signOutTask(QPointer<AccountSessionsScreen>(this), container_, device.id);
    Q_UNUSED(t);
}

// Static, with a guarded pointer to the screen, because the user may leave while the dialog is
// open or the request is running. Code after an await must not assume the screen still exists.
QCoro::Task<> AccountSessionsScreen::signOutTask(QPointer<AccountSessionsScreen> self, di::ProviderContainer* container, QString id) {
    // Created before the first await and used for the reload at the very end, when the dialog and
    // the request have both finished.
    const di::LiveContainer live(container);
    AppConfirmDialogOptions o;
    o.accentColor = kSessionsRed;
    o.confirmColor = kSessionsRed;
    o.title = tr2(QStringLiteral("إخراج هذا الهاتف؟"), QStringLiteral("Sign this phone out?"));
    o.message = tr2(QStringLiteral("سيخرج من حسابك فورًا، وإن حاول الدخول مرّة أخرى سيُطلب منه رمز محفظتك."),
                    QStringLiteral("It leaves your account at once, and if it tries to sign in again it is asked for your wallet PIN."));
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("أخرِجه"), QStringLiteral("Sign out"));
    auto ask = showAppConfirmDialog(self, o);
    // Cancelling, or the screen being destroyed while the dialog is open, ends here before any
    // request is sent.
    if (!co_await std::move(ask) || !self) co_return;
    // The message goes to the window, not the screen, so it can still appear when the user has
    // gone back during the request. The guarded pointer turns null if the window itself is
    // destroyed.
    QPointer<QWidget> host = self->window();
    QString message;
    AccountFeedbackTone tone = AccountFeedbackTone::success;
    // Each way out of this block only sets the text and tone; the message is shown in one place
    // afterwards. Exceptions stop here, so the reload also follows a failed attempt.
    try {
        auto run = container->read(loginDevicesRepositoryProvider)->signOut(id);
        co_await std::move(run);
        message = tr2(QStringLiteral("أُخرج الهاتف من حسابك"), QStringLiteral("The phone was signed out of your account"));
    } catch (const ProfileException& e) {
        // A session that no longer exists is already in the state the user asked for, so it is
        // reported as information and not as an error.
        const bool gone = e.code() == QLatin1String("session_not_found");
        tone = gone ? AccountFeedbackTone::info : AccountFeedbackTone::error;
        message = gone ? tr2(QStringLiteral("هذه الجلسة لم تعد نشطة."), QStringLiteral("That session is no longer active."))
                       : tr2(QStringLiteral("تعذّر إنهاء الجلسة. حاول مرة أخرى."), QStringLiteral("Couldn't end the session. Please try again."));
    } catch (...) {
        // Failures of other types get the same text as an unrecognised profile error code.
        tone = AccountFeedbackTone::error;
        message = tr2(QStringLiteral("تعذّر إنهاء الجلسة. حاول مرة أخرى."), QStringLiteral("Couldn't end the session. Please try again."));
    }
    if (host) showAccountSnack(host, message, tone);
    // Every attempt that reached the server reloads the list.
    live.invalidate(loginDevicesProvider);
}

// Fills the ground behind the transparent scroll area.
void AccountSessionsScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}
