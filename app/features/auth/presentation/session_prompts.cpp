/*
 * Asks a signed-in user for a missing name, suggests a wallet PIN and confirms signing out, with
 * one coroutine for each, started from a page widget. A coroutine finds the container through that
 * page, shows a sheet or dialog, awaits the answer and then acts on it. The page is held in a
 * QPointer and tested again before it is used after a wait, because it can be destroyed meanwhile.
 * The providers at the end supply the defaults: a name account made from the session user, no PIN
 * setup, no push call and an empty record of who was asked.
 */
#include "app/features/auth/presentation/session_prompts.h"

#include "app/core/money/money_intents.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/async_completion.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/widgets/auth_texts.h"
#include "app/features/auth/presentation/widgets/auth_widgets.h"

namespace {
// Answers from the copy of the user it was built with, without a request. First and last name come
// back empty because the session user supplies only a display name here.
class SessionNameAccount : public NamePromptAccount {
public:
    explicit SessionNameAccount(std::optional<AuthUser> user) : user_(std::move(user)) {}
    QCoro::Task<NamePromptProfile> load() override {
        // Thrown inside a coroutine, so it is kept in the task and reaches the caller at its
        // co_await, not at the call.
        if (!user_) throw std::runtime_error("signed out");
        co_return NamePromptProfile{user_->displayName, QString(), QString()};
    }
    QCoro::Task<> updateProfile(QString, QString, QString) override {
        throw std::runtime_error("profile editing is not available");
        // Never reached, but it makes this function a coroutine. Without it the exception would
        // leave the plain call before any task existed.
        co_return;
    }

private:
    std::optional<AuthUser> user_;
};

AppText* sessionPromptText(const QString& text, qreal size, int weight, QWidget* parent) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    auto* t = new AppText(text, s, parent);
    t->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    t->setMaxLines(4);
    return t;
}

// Save closes the overlay with the name as its result, which maybeAskName() reads back from a
// QVariant; Later dismisses it without passing a value. The root widget is created without a
// parent and handed to the caller.
QWidget* buildNameSheet(ModalOverlay* sheet) {
    auto* col = new QWidget;
    col->setObjectName(QStringLiteral("namePromptSheet"));
    auto* layout = new QVBoxLayout(col);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(sessionPromptText(tr2(QStringLiteral("ما اسمك؟"), QStringLiteral("What is your name?")), 19, 900, col));
    layout->addWidget(sessionPromptText(
        tr2(QStringLiteral("يظهر اسمك لمن تتعامل معه وتحادثه، بدل رقم حسابك."),
            QStringLiteral("Your name is shown to the people you deal and chat with, instead of your account number.")),
        13, 400, col));
    auto* field = new AppTextField(tr2(QStringLiteral("كما يظهر في الهوية الرسمية"), QStringLiteral("As shown on your official ID")), col);
    field->setObjectName(QStringLiteral("namePromptField"));
    layout->addWidget(field);
    AppText* error = makeAuthErrorLine(col);
    error->setObjectName(QStringLiteral("namePromptError"));
    layout->addWidget(error);
    auto* save = new GoldCtaButton(tr2(QStringLiteral("احفظ اسمي"), QStringLiteral("Save my name")), {}, false, col);
    save->setObjectName(QStringLiteral("namePromptSave"));
    // The buttons' actions hold the overlay weakly, so a press that arrives after the overlay is
    // destroyed finds null and does nothing.
    QPointer<ModalOverlay> overlay(sheet);
    save->setAction([overlay, field, error] {
        // Validation happens before closing: an input of spaces gives no name, so the error line
        // appears and the sheet stays open for another try.
        const std::optional<QString> name = namePromptValue(field->editor()->text());
        if (!name) {
            setAuthErrorLine(error, tr2(QStringLiteral("يُرجى إدخال الاسم الكامل"), QStringLiteral("Please enter your full name")));
            return;
        }
        if (overlay) overlay->close(*name);
    });
    layout->addWidget(save);
    auto* later = new AuthLinkButton(tr2(QStringLiteral("لاحقًا"), QStringLiteral("Later")), [overlay] {
        if (overlay) overlay->dismiss();
    }, col);
    later->setObjectName(QStringLiteral("namePromptLater"));
    layout->addWidget(later, 0, Qt::AlignHCenter);
    return col;
}

// Both buttons close with a bool, true to go on and false for later. maybeSuggestPin() also has to
// handle a third case, a sheet that ends with no result.
QWidget* buildPinSuggestionSheet(ModalOverlay* sheet) {
    auto* col = new QWidget;
    col->setObjectName(QStringLiteral("pinSuggestionSheet"));
    auto* layout = new QVBoxLayout(col);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(sessionPromptText(tr2(QStringLiteral("احمِ حسابك برمز"), QStringLiteral("Protect your account with a PIN")),
                                        19, 900, col));
    layout->addWidget(sessionPromptText(
        tr2(QStringLiteral("ضع رمزًا سرّيًّا لمحفظتك من ٦ أرقام. إن عرف أحد رقم هاتفك فلن يدخل حسابك من هاتف آخر دون هذا الرمز."),
            QStringLiteral("Set a 6-digit wallet PIN. Then someone who knows your phone number still cannot sign in to your account from another phone without it.")),
        13, 400, col));
    QPointer<ModalOverlay> overlay(sheet);
    auto* now = new GoldCtaButton(tr2(QStringLiteral("ضع الرمز الآن"), QStringLiteral("Set the PIN now")), [overlay] {
        if (overlay) overlay->close(true);
    }, false, col);
    now->setObjectName(QStringLiteral("pinSuggestionNow"));
    layout->addWidget(now);
    auto* later = new AuthLinkButton(tr2(QStringLiteral("لاحقًا"), QStringLiteral("Later")), [overlay] {
        if (overlay) overlay->close(false);
    }, col);
    later->setObjectName(QStringLiteral("pinSuggestionLater"));
    layout->addWidget(later, 0, Qt::AlignHCenter);
    return col;
}
}  // namespace

std::shared_ptr<NamePromptAccount> sessionNamePromptAccount(di::Ref& ref) {
    return std::make_shared<SessionNameAccount>(ref.watch(currentUserProvider));
}

// Trims before testing and cutting, so spaces alone count as empty and outer spaces use up none of
// the 100 UTF-16 units that left() keeps. A 104 unit input with two spaces at each end keeps its
// whole 100 unit name.
std::optional<QString> namePromptValue(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return std::nullopt;
    return name.left(100);
}

// Goes on only if there is a signed-in user who has not been asked in this run and whose loaded
// display name is blank. In the other cases it ends without showing anything.
QCoro::Task<> maybeAskName(QWidget* pageWidget) {
    QPointer<QWidget> page(pageWidget);
    di::ProviderContainer* c = di::ProviderScope::of(pageWidget);
    if (!c) co_return;
    const std::optional<AuthUser> user = c->read(currentUserProvider);
    auto shown = c->read(namePromptShownProvider);
    // The record holds one user id, not a flag. After user A was asked, A is skipped, while B does
    // not match the record and is asked.
    if (!user || (shown->userId && *shown->userId == user->userId)) co_return;
    auto account = c->read(namePromptAccountProvider);
    std::optional<NamePromptProfile> profile;
    // The call and the await both stand inside the try, so an account that throws at once and one
    // that fails later are handled alike.
    try {
        auto task = account->load();
        profile = co_await std::move(task);
    } catch (...) {
        co_return;  // tried again on the next home visit
    }
    // The page can have gone during the load. A display name made only of spaces counts as
    // missing.
    if (!page || !profile->displayName.trimmed().isEmpty()) co_return;
    // Marked after a successful load and before the sheet opens. Marking earlier would use up the
    // offer on a failed load; marking after the answer would let a second call open another sheet
    // over this one.
    shown->userId = user->userId;
    auto sheet = showAppBottomSheet(page, &buildNameSheet);
    const std::optional<QVariant> result = co_await std::move(sheet);
    // No result means the sheet ended without Save; the user stays marked as asked.
    if (!result || !page) co_return;
    const QString name = result->toString();
    bool saved = true;
    try {
        // The first and last name go back as they were loaded, so the call carries a change to the
        // display name only.
        auto task = account->updateProfile(name, profile->firstName, profile->lastName);
        co_await std::move(task);
    } catch (...) {
        saved = false;
    }
    // By now the save has succeeded or failed; without a page only the message is left out.
    if (!page) co_return;
    showAppSnack(page, saved ? tr2(QStringLiteral("حُفظ اسمك"), QStringLiteral("Your name is saved"))
                             : tr2(QStringLiteral("لم يُحفظ الاسم، يمكنك كتابته من «حسابي»"),
                                   QStringLiteral("The name was not saved; you can write it in «My account»")));
}

// Runs in three steps, the suggestion sheet, the entry of a new PIN and the call that sets it. A
// refusal or missing answer in the first two ends it without a message; only the outcome of the
// last step is reported.
QCoro::Task<> maybeSuggestPin(QWidget* pageWidget) {
    QPointer<QWidget> page(pageWidget);
    di::ProviderContainer* c = di::ProviderScope::of(pageWidget);
    if (!c || !c->read(authControllerProvider).suggestPin) co_return;
    // Offered once per sign-in, whatever the answer.
    c->read(authControllerProvider.notifier)->dismissPinSuggestion();
    auto sheet = showAppBottomSheet(page, &buildPinSuggestionSheet);
    const std::optional<QVariant> answer = co_await std::move(sheet);
    // Stops on a sheet without a result, on Later, which gives false, and on a page that has gone.
    if (!answer || !answer->toBool() || !page) co_return;
    auto setup = c->read(walletPinSetupProvider);
    // The default provider holds a null pointer, so this test has to come before the first use.
    if (!setup) co_return;
    auto ask = setup->askNewPin(page);
    const std::optional<QString> pin = co_await std::move(ask);
    if (!pin || !page) co_return;
    // Stays empty on success. Both handlers below fill it, so one test at the end chooses between
    // the failure text and the confirmation.
    std::optional<QString> failure;
    try {
        auto task = setup->setPin(*pin);
        co_await std::move(task);
    } catch (const std::exception& e) {
        // Looks for wording that fits this error in the current language. A missing or empty
        // result is replaced by the general text, so the snack is not blank.
        failure = ServerRefusals::forError(e, RuntimeLocalizations::localeCode());
        if (!failure || failure->isEmpty())
            failure = tr2(QStringLiteral("حدث خطأ غير متوقع. حاول مجدداً."), QStringLiteral("An unexpected error occurred. Please try again."));
    } catch (...) {
        // Reached by exceptions that do not derive from std::exception and so offer nothing to
        // look up.
        failure = tr2(QStringLiteral("حدث خطأ غير متوقع. حاول مجدداً."), QStringLiteral("An unexpected error occurred. Please try again."));
    }
    if (!page) co_return;
    showAppSnack(page, failure ? *failure
                               : tr2(QStringLiteral("صار حسابك محميًّا برمزك"), QStringLiteral("Your account is now protected by your PIN")));
}

QString signOutWithUnknownPaymentText() {
    return tr2(QStringLiteral("لم نتأكد بعد من نتيجة عملية دفع أجريتها. نحفظ مفتاحها على هذا الجهاز، فإن أعدتها بعد الدخول لا تُدفع مرتين. "
                              "هل تريد تسجيل الخروج؟"),
               QStringLiteral("A payment you made has no confirmed outcome yet. Its key stays on this device, so trying it again after you "
                              "sign back in cannot pay it twice. Log out anyway?"));
}

// Works in a fixed order: it waits for the payment records, asks the question, deregisters the
// push token and then logs out. The token call therefore runs before logout() starts, and its
// failure does not stop the sign-out.
QCoro::Task<> showLogoutConfirmation(QWidget* pageWidget) {
    QPointer<QWidget> page(pageWidget);
    di::ProviderContainer* c = di::ProviderScope::of(pageWidget);
    if (!c) co_return;
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("تسجيل الخروج"), QStringLiteral("Log out"));
    o.message = tr2(QStringLiteral("هل تريد تسجيل الخروج من حسابك؟"), QStringLiteral("Are you sure you want to log out?"));
    // A payment without a known outcome is said first: its key stays on this device.
    std::shared_ptr<MoneyIntents> intents = c->read(moneyIntentsProvider);
    // hasUnknown() is asked only after this wait, so the choice between the two messages is made
    // on records that have finished loading.
    auto reading = intents->ready();
    co_await std::move(reading);
    if (!page) co_return;
    if (intents->hasUnknown()) o.message = signOutWithUnknownPaymentText();
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("تسجيل الخروج"), QStringLiteral("Log out"));
    o.confirmColor = QColor::fromRgba(AppPalette::dark().negative);
    o.accentColor = QColor::fromRgba(BrandColors::gold);
    auto dialog = showAppConfirmDialog(pageWidget, o);
    const bool confirmed = co_await std::move(dialog);
    // Without a confirmation nothing has been changed yet, and the session goes on as before.
    if (!confirmed) co_return;
    // Watches the container through the wait below. If it has gone by then, c dangles and must not
    // be read again.
    const di::LiveContainer live(c);
    try {
        // The default provider returns an empty function, which tests false here; calling it would
        // throw std::bad_function_call.
        if (const PushTokenDeregistration deregister = c->read(pushTokenDeregistrationProvider)) {
            // The wait has a limit, so a deregistration that does not answer cannot hold up the
            // sign-out for good.
            auto task = net::awaitWithin(deregister(), 3000);
            co_await std::move(task);
        }
    } catch (...) {
        // Never keeps the user from signing out.
    }
    if (!live) co_return;  // signed out meanwhile
    auto controller = c->read(authControllerProvider.notifier);
    auto task = controller->logout();
    co_await std::move(task);
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this source file only.
const di::Provider<std::shared_ptr<NamePromptAccount>> namePromptAccountProvider{"namePromptAccountProvider",
                                                                                        sessionNamePromptAccount};

const di::Provider<std::shared_ptr<WalletPinSetup>> walletPinSetupProvider{
    "walletPinSetupProvider", [](di::Ref&) { return std::shared_ptr<WalletPinSetup>(); }};

const di::Provider<PushTokenDeregistration> pushTokenDeregistrationProvider{
    "pushTokenDeregistrationProvider", [](di::Ref&) -> PushTokenDeregistration { return {}; }};

// Starts without a user id, so the first user is asked. maybeAskName() writes into the shared
// object itself, and the mark lasts only as long as reads hand out that same object.
const di::Provider<std::shared_ptr<NamePromptShown>> namePromptShownProvider{
    "namePromptShownProvider", [](di::Ref&) { return std::make_shared<NamePromptShown>(); }};
