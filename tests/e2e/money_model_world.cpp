#include "tests/e2e/money_model_world.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/lost_answer.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/money_exit_routes.h"
#include "app/core/network/token_refresher.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/data/wallet_send_repository.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "app/features/wallet/presentation/screens/send_money_flow.h"
#include "app/features/wallet/presentation/screens/send_money_screen.h"
#include "support/fake_backend.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/features/wallet/wallet_fakes.h"

namespace money_model {
namespace {

const QString kSendPath = QStringLiteral("/api/v1/wallet/send");
const QString kReleasePath = QStringLiteral("/api/v1/trades/t1/confirm");
const qint64 kHourMs = 3600LL * 1000;
// A wall clock that reads as late 2026 when the run begins.
const qint64 kWallBaseMs = QDateTime(QDate(2026, 12, 29), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();

const char* askName(Ask a) {
    switch (a) {
    case Ask::yes: return "yes";
    case Ask::no: return "no";
    case Ask::close: return "closed";
    }
    return "?";
}

const char* replyName(Reply r) {
    switch (r) {
    case Reply::deliver: return "delivered";
    case Reply::lostAfterBooking: return "lost after booking";
    case Reply::lostBeforeBooking: return "lost before booking";
    case Reply::late: return "late";
    }
    return "?";
}

template <class W>
W* visibleNamed(QWidget* root, const char* name) {
    for (W* w : root->findChildren<W*>(QString::fromLatin1(name)))
        if (w->isVisible()) return w;
    return nullptr;
}

QAbstractButton* enabledButton(QWidget* root, const char* name) {
    auto* b = visibleNamed<QAbstractButton>(root, name);
    if (!b || !b->isEnabled()) return nullptr;
    if (auto* gold = qobject_cast<GoldCtaButton*>(b); gold && (gold->isLoading() || !gold->hasAction())) return nullptr;
    return b;
}

QAbstractButton* checkAgainButton(QWidget* root) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && (b->text() == moneyCheckAgainText() || b->accessibleName() == moneyCheckAgainText()))
            return b;
    return nullptr;
}

QString snackOf(QWidget* root) {
    AppSnackHost* host = AppSnackHost::of(root);
    AppSnackBar* bar = host ? host->current() : nullptr;
    return bar ? bar->message() : QString();
}

// The page's visible words begin with one of `texts`.
bool saysAny(QWidget* root, const QStringList& texts) {
    const auto hit = [&](const QString& shown) {
        for (const QString& t : texts)
            if (!t.isEmpty() && shown.startsWith(t)) return true;
        return false;
    };
    if (hit(snackOf(root))) return true;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisible() && hit(l->text())) return true;
    for (AppText* t : root->findChildren<AppText*>())
        if (t->isVisible() && hit(t->text())) return true;
    return false;
}

// The dialogs and sheets that ask something (a receipt is an end, not a question).
std::vector<ModalOverlay*> openOverlays(QWidget* root) {
    std::vector<ModalOverlay*> out;
    for (ModalOverlay* o : root->findChildren<ModalOverlay*>())
        if (o->isVisible() && !visibleNamed<QWidget>(o, "sendMoneyReceipt")) out.push_back(o);
    return out;
}

// What the page shows, for a violation's words.
std::string shownText(QWidget* root) {
    QStringList parts;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) parts << l->text().left(60);
    for (AppText* t : root->findChildren<AppText*>())
        if (t->isVisible() && !t->text().isEmpty()) parts << t->text().left(60);
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisible()) parts << QStringLiteral("[%1%2]").arg(b->text().isEmpty() ? b->accessibleName() : b->text(), b->isEnabled() ? QString() : QStringLiteral(" (off)"));
    const QString snack = snackOf(root);
    if (!snack.isEmpty()) parts << QStringLiteral("snack: ") + snack;
    return parts.join(QStringLiteral(" | ")).toStdString();
}

QString releaseText() { return QStringLiteral("Product accepted and the funds transferred to the seller"); }

}  // namespace

std::string Step::text() const {
    const std::string on = page == Page::send ? "send page" : "deal page";
    switch (kind) {
    case Kind::press:
    case Kind::checkAgain:
        return std::string(kind == Kind::press ? "press" : "Check again") + " on the " + on + " (answer " + replyName(reply) +
               (readsFail ? ", reads fail" : "") + (promptClosed ? ", prompt closed" : ", prompt answered") + ", question " +
               askName(ask) + ")";
    case Kind::wait: return "wait " + std::to_string(hours) + " h";
    case Kind::wallShift: return "wall clock " + std::string(hours >= 0 ? "+" : "") + std::to_string(hours) + " h";
    case Kind::sleep: return "sleep " + std::to_string(hours) + " h";
    case Kind::reload: return "reload the " + on;
    case Kind::reopen: return "close and open the " + on;
    case Kind::secondPage: return "another window of the " + on;
    case Kind::restart: return "restart";
    case Kind::reboot: return "reboot";
    case Kind::signOut: return "sign out";
    case Kind::forcedOut: return "forced sign-out";
    case Kind::signInSame: return "sign in, the same user";
    case Kind::signInOther: return "sign in, another user";
    }
    return "?";
}

World::World(KeyedPayments::Keeps keeps) : keeps_(keeps) {
    backend_ = test_support::startFakeBackend();
    pay_ = std::make_unique<KeyedPayments>(*backend_, keeps_, [this] { return trueMs_; });
    store_ = std::make_shared<MemoryProtectedStore>();
    storage_ = std::make_shared<MemorySessionStorage>();
    storage_->seed(QStringLiteral("a1"), QStringLiteral("r1"));
    pay_->serve("POST", kSendPath, KeyedPayments::bodyKey("idempotency_key"),
                R"({"success":true,"data":{"serial_code":"TX-1","amount_minor":"20000","fee_minor":"0","net_amount_minor":"20000"}})");
    pay_->serve("POST", kReleasePath, KeyedPayments::bodyKey("idempotency_key"), R"({"success":true,"data":{}})");
    pay_->onArrival([this](const QString& path, const QString& key) {
        if (user_.isEmpty()) violations_.push_back("a write left with nobody signed in (" + path.toStdString() + ")");
        auto it = keyUser_.find(key);
        if (it == keyUser_.end()) {
            keyUser_[key] = user_;
            // A new key right after the user asked for a new payment: that payment may be booked.
            if (newAskedFor_.erase(path)) ++allowed_[{user_, path}];
            // A press after the page told the last one done is another payment the user made.
            else if (toldDone_.erase({user_, path})) ++allowed_[{user_, path}];
            // So is a press after the last write's answer said done (a done ends the intent).
            else if (answered_.erase({user_, path})) ++allowed_[{user_, path}];
            // And a press once both clocks put the last attempt past its keeping time.
            else if (const auto at = lastKeyAt_.find({user_, path}); at != lastKeyAt_.end()) {
                const qint64 keepMs = MoneyIntents::kUnverifiableKeepSecs * 1000;
                if (trueMs_ - at->second.first >= keepMs && wallMs() - at->second.second >= keepMs) ++allowed_[{user_, path}];
            }
            lastKeyAt_[{user_, path}] = {trueMs_, wallMs()};
        } else if (it->second != user_) {
            violations_.push_back("a write of " + it->second.toStdString() + "'s session left in " +
                                  (user_.isEmpty() ? std::string("no session") : user_.toStdString() + "'s"));
        }
    });
    pay_->onAnswer([this](const QString& path, const QString& key) {
        auto it = keyUser_.find(key);
        if (it != keyUser_.end()) answered_.insert({it->second, path});
    });
    backend_->on("GET", QStringLiteral("/api/v1/trades/t1"), [this](const FakeRequest&) {
        if (readsFail_) return FakeReply::json(503, R"({"success":false})");
        const bool released = !pay_->booked(kReleasePath).empty();
        const QByteArray status = released ? "Completed" : "InDelivery";
        return FakeReply::json(200, R"({"data":{"id":"t1","status":")" + status +
                                        R"(","my_role":"buyer","amount_minor":"15000","currency":"EGP",)"
                                        R"("inspection_started_at":"2026-12-28T10:00:00Z"}})");
    });
    backend_->fallback([this](const FakeRequest& r) {
        if (readsFail_) return FakeReply::json(503, R"({"success":false})");
        if (r.path.startsWith(QStringLiteral("/api/v1/trades"))) return FakeReply::json(200, R"({"success":true,"data":{}})");
        return FakeReply::json(404, R"({"success":false,"error":{"code":"NOT_FOUND"}})");
    });
    boot();
}

World::~World() {
    closeAll();
    container_.reset();
    intents_.reset();
    client_.reset();
    backend_.reset();
}

qint64 World::wallMs() const { return kWallBaseMs + trueMs_ + wallErrorMs_; }
// The boot clock counts from some minutes before the program started on this boot.
qint64 World::bootMs() const { return 5 * 60 * 1000 + trueMs_ - bootStartMs_; }

void World::boot() {
    HttpOptions options = apiClientOptions(backend_->baseUrl());
    options.receiveTimeoutMs = 4000;
    client_ = buildDioClient(
        options, std::make_shared<ForcedLogoutSignal>(), [] {}, storage_,
        std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend_->baseUrl())), storage_),
        [this] {
            return MoneyExitAuthorizer([this](QString, QString) -> QCoro::Task<std::optional<QString>> {
                const bool closed = step_ && step_->promptClosed;
                notes_ += closed ? " [money-exit prompt closed]" : " [money-exit prompt answered]";
                if (closed) co_return std::nullopt;
                co_return QStringLiteral("act-1");
            });
        },
        [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); });
    intents_ = std::make_shared<MoneyIntents>(std::shared_ptr<ProtectedStore>(store_), [this] { return user_; });
    intents_->setClock([this] { return QDateTime::fromMSecsSinceEpoch(wallMs(), Qt::UTC); }, [this] { return bootMs(); },
                       [this] { return QStringLiteral("boot-%1").arg(boot_); });
    intents_->setSamePaymentAsk([this](SamePaymentQuestion q) -> QCoro::Task<std::optional<bool>> {
        const Ask a = step_ ? step_->ask : Ask::close;
        notes_ += std::string(q.newPayment ? " [new-payment question: " : " [same-payment question: ") + askName(a) + "]";
        const QString path = q.intent.action == QStringLiteral("send") ? kSendPath : kReleasePath;
        std::optional<bool> answer;
        if (a == Ask::yes) answer = true;
        else if (a == Ask::no) answer = false;
        // A yes to a new payment, or "no, another payment" to the same-payment question.
        if ((q.newPayment && a == Ask::yes) || (!q.newPayment && a == Ask::no)) newAskedFor_.insert(path);
        co_return answer;
    });
    buildContainer();
}

void World::buildContainer() {
    pages_.clear();
    container_.reset();
    auto c = client_;
    AuthUser user;
    user.userId = user_;
    user.phoneNumber = QStringLiteral("+201001112223");
    auto auth = std::make_shared<wallet_test::FakeWalletAuth>();
    container_ = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
        appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
        moneyIntentsProvider.overrideWithValue(intents_),
        currentUserProvider.overrideWithValue(user_.isEmpty() ? std::optional<AuthUser>() : std::optional<AuthUser>(user)),
        walletAuthRepositoryProvider.overrideWithValue(std::shared_ptr<WalletAuthRepository>(auth)),
        walletSendRepositoryProvider.overrideWithValue(std::shared_ptr<WalletSendRepository>(std::make_shared<HttpWalletSendRepository>(c))),
        walletRepositoryProvider.overrideWithValue(std::shared_ptr<WalletRepository>(std::make_shared<MockWalletRepository>())),
        tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(std::make_shared<HttpTradeRepository>(c))),
    });
}

QString World::pathOf(Page page) const { return page == Page::send ? kSendPath : kReleasePath; }

void World::open(Page page) {
    OpenPage p{page, std::make_unique<QWidget>(), user_};
    p.window->resize(460, 1100);
    if (page == Page::send) {
        auto* screen = new SendMoneyScreen(*container_, QStringLiteral("01009998887"), p.window.get());
        // The waits between attempts pass at once: the model's time is its own.
        screen->setSleepForTests([](int) -> QCoro::Task<> { co_return; });
        screen->resize(460, 1100);
    } else {
        QWidget* screen = buildTradeDetailScreen(*container_, QStringLiteral("t1"), std::nullopt, true);
        screen->setParent(p.window.get());
        screen->resize(460, 1100);
    }
    p.window->show();
    pages_.push_back(std::move(p));
    turn(&pages_.back(), Step{});
}

World::OpenPage* World::pageOf(Page page) {
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
        if (it->kind == page) return &*it;
    return nullptr;
}

void World::closeAll() {
    pages_.clear();
    QCoreApplication::processEvents();
}

bool World::ready(OpenPage& p) const {
    QWidget* w = p.window.get();
    if (!openOverlays(w).empty()) return false;
    if (p.kind == Page::deal) {
        auto* screen = w->findChild<TradeDetailScreen*>();
        return screen && !screen->state()->busy() && !screen->state()->loading();
    }
    if (visibleNamed<QWidget>(w, "sendMoneyReceipt")) return true;
    auto* submit = visibleNamed<GoldCtaButton>(w, "sendMoneySubmit");
    return !submit || !submit->isLoading();
}

// Answers what the page asks while the step runs, until the page is still.
void World::turn(OpenPage* p, const Step& step) {
    int still = 0;
    int seen = -1;
    QElapsedTimer since;
    since.start();
    while (still < 4 && since.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        bool acted = false;
        for (OpenPage& any : pages_) {
            QWidget* w = any.window.get();
            for (ModalOverlay* o : openOverlays(w)) {
                if (auto* confirm = enabledButton(o, "sendMoneyConfirmConfirm")) {
                    confirm->click();
                    acted = true;
                } else if (auto* field = visibleNamed<QLineEdit>(o, "walletPinField")) {
                    if (step.promptClosed) {
                        notes_ += " [PIN closed]";
                        o->dismiss();
                    } else {
                        notes_ += " [PIN entered]";
                        QTest::keyClicks(field, QStringLiteral("482913"));
                        if (auto* submit = enabledButton(o, "walletPinSubmit")) submit->click();
                    }
                    acted = true;
                } else if (auto* yes = enabledButton(o, "appConfirmConfirm")) {
                    yes->click();
                    acted = true;
                }
            }
        }
        const int log = int(backend_->log().size());
        const bool quiet = !acted && log == seen && (!p || ready(*p) || pay_->heldLate() > 0);
        still = quiet ? still + 1 : 0;
        seen = log;
        if (!quiet) QTest::qWait(1);
    }
    if (still < 4) violations_.push_back("the pages never came to rest after: " + step.text());
}

void World::press(OpenPage& p, const Step& step) {
    QWidget* w = p.window.get();
    QAbstractButton* action = nullptr;
    if (p.kind == Page::send) {
        if (auto* amount = visibleNamed<QLineEdit>(w, "sendMoneyAmount"); amount && amount->text() != QStringLiteral("200")) {
            amount->clear();
            QTest::keyClicks(amount, QStringLiteral("200"));
        }
        action = enabledButton(w, "sendMoneySubmit");
    } else {
        action = enabledButton(w, "tradeDetailPrimaryActionButton");
        if (action && !action->text().contains(QStringLiteral("Accept product")) &&
            action->accessibleName().indexOf(QStringLiteral("Accept product")) < 0)
            action = nullptr;
    }
    if (!action) {
        notes_ += " [no action to press]";
        return;
    }
    action->click();
}

void World::checkAgain(OpenPage& p, const Step&) {
    if (QAbstractButton* b = checkAgainButton(p.window.get())) b->click();
    else notes_ += " [no Check again]";
}

bool World::showsDone(const OpenPage& p) const {
    QWidget* w = p.window.get();
    if (p.kind == Page::send)
        return visibleNamed<QWidget>(w, "sendMoneyReceipt") != nullptr || snackOf(w) == QStringLiteral("Transfer completed") ||
               saysAny(w, {lostAnswerDoneText()});
    return snackOf(w) == releaseText() || saysAny(w, {lostAnswerDoneText()});
}

bool World::saysLost(const OpenPage& p) const {
    QWidget* w = p.window.get();
    if (checkAgainButton(w) || showsDone(p)) return true;
    return saysAny(w, {moneyOutcomeUnknownText(), sendMoneyRefusalText(QStringLiteral("outcome_unknown")), lostAnswerUnverifiableText(),
                       lostAnswerRefusedText()});
}

std::vector<std::string> World::surfacesLeft() const {
    std::vector<std::string> out;
    for (const OpenPage& p : pages_) {
        QWidget* w = p.window.get();
        if (!openOverlays(w).empty()) out.push_back("a dialog or sheet of the ended session is still open");
        if (checkAgainButton(w) || saysAny(w, {moneyOutcomeUnknownText(), sendMoneyRefusalText(QStringLiteral("outcome_unknown")),
                                               lostAnswerUnverifiableText()}))
            out.push_back("the ended session's lost answer is still on screen");
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QDialog")) out.push_back("a dialog of the ended session is still open");
    return out;
}

void World::signOut() {
    if (user_.isEmpty()) return;
    auto cleared = intents_->clear();
    test_support::runTask(std::move(cleared));
    AppSnackHost::dismissEverywhere();
    QCoreApplication::processEvents();
    lastUser_ = user_;
    user_.clear();
    for (const std::string& s : surfacesLeft()) violations_.push_back(s);
    // The sign-in page takes the window.
    buildContainer();
}

void World::signIn(const QString& user) {
    if (!user_.isEmpty()) return;
    user_ = user;
    buildContainer();
    auto ready = intents_->ready();
    test_support::runTask(std::move(ready));
}

void World::act(const Step& step) {
    notes_.clear();
    QElapsedTimer took;
    took.start();
    step_ = &step;
    pay_->setAnswer(KeyedPayments::Answer(int(step.reply)));
    // Answers held back by an earlier step arrive now, while this one acts.
    const bool releaseLate = pay_->heldLate() > 0;
    OpenPage* p = nullptr;
    const bool signedIn = !user_.isEmpty();
    switch (step.kind) {
    case Kind::press:
    case Kind::checkAgain:
        if (!signedIn) break;
        p = pageOf(step.page);
        if (p && p->kind == Page::send && visibleNamed<QWidget>(p->window.get(), "sendMoneyReceipt")) {
            // The receipt is the page's end: the user leaves it, and a new transfer starts afresh.
            for (auto it = pages_.begin(); it != pages_.end(); ++it)
                if (&*it == p) {
                    pages_.erase(it);
                    break;
                }
            QCoreApplication::processEvents();
            p = nullptr;
        }
        if (!p) {
            open(step.page);
            p = &pages_.back();
        }
        for (OpenPage& any : pages_) any.owesWords = false;
        // The page's reads fail from the press on (a page opened here read its truth first).
        readsFail_ = step.readsFail;
        if (step.kind == Kind::press) press(*p, step);
        else checkAgain(*p, step);
        break;
    case Kind::wait: trueMs_ += step.hours * kHourMs; break;
    case Kind::wallShift: wallErrorMs_ += step.hours * kHourMs; break;
    case Kind::sleep:
        trueMs_ += step.hours * kHourMs;
        wallErrorMs_ -= step.hours * kHourMs;
        break;
    case Kind::reload:
    case Kind::reopen:
        if (!signedIn) break;
        for (auto it = pages_.begin(); it != pages_.end();)
            it = it->kind == step.page ? pages_.erase(it) : it + 1;
        QCoreApplication::processEvents();
        open(step.page);
        p = &pages_.back();
        break;
    case Kind::secondPage:
        if (!signedIn) break;
        open(step.page);
        p = &pages_.back();
        break;
    case Kind::restart:
    case Kind::reboot:
        closeAll();
        container_.reset();
        intents_.reset();
        client_.reset();
        if (step.kind == Kind::reboot) {
            ++boot_;
            bootStartMs_ = trueMs_;
        }
        boot();
        if (!user_.isEmpty()) {
            auto ready = intents_->ready();
            test_support::runTask(std::move(ready));
        }
        break;
    case Kind::signOut:
    case Kind::forcedOut: signOut(); break;
    case Kind::signInSame: signIn(lastUser_); break;
    case Kind::signInOther: signIn(lastUser_ == QStringLiteral("user-a") ? QStringLiteral("user-b") : QStringLiteral("user-a")); break;
    }
    const int arrivedBefore = pay_->arrived(kSendPath) + pay_->arrived(kReleasePath);
    if (releaseLate) pay_->releaseLate();
    turn(p, step);
    if (p && (step.kind == Kind::press || step.kind == Kind::checkAgain) &&
        (step.reply == Reply::lostAfterBooking || step.reply == Reply::lostBeforeBooking) &&
        pay_->arrived(kSendPath) + pay_->arrived(kReleasePath) > arrivedBefore)
        p->owesWords = true;
    newAskedFor_.clear();
    if (std::getenv("MONEY_MODEL_TIMES")) notes_ += " (" + std::to_string(took.elapsed()) + " ms)";
    step_ = nullptr;
    readsFail_ = false;
}

std::vector<std::string> World::check() {
    std::vector<std::string> out = std::move(violations_);
    violations_.clear();
    for (const QString& path : {kSendPath, kReleasePath}) {
        std::map<QString, int> byUser;
        for (const KeyedPayments::Booking& b : pay_->booked(path)) ++byUser[keyUser_[b.key]];
        for (const auto& [user, n] : byUser) {
            const int allowed = 1 + allowed_[{user, path}];
            if (n > allowed)
                out.push_back(std::to_string(n) + " payments booked at " + path.toStdString() + " for " + user.toStdString() +
                              ", at most " + std::to_string(allowed) + " allowed");
        }
    }
    for (const OpenPage& p : pages_) {
        if (p.user != user_ || user_.isEmpty()) continue;
        int mine = 0;
        for (const KeyedPayments::Booking& b : pay_->booked(pathOf(p.kind)))
            if (keyUser_[b.key] == user_) ++mine;
        if (showsDone(p)) toldDone_.insert({user_, pathOf(p.kind)});
        if (showsDone(p) && mine == 0) out.push_back(std::string(p.kind == Page::send ? "the send page" : "the deal page") +
                                                     " says done, and nothing was booked");
        if (p.owesWords && !saysLost(p))
            out.push_back(std::string(p.kind == Page::send ? "the send page" : "the deal page") +
                          " says nothing of its lost answer; it shows: " + shownText(p.window.get()));
    }
    return out;
}

}  // namespace money_model
