#include "tests/e2e/money_model_world.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTimeZone>

#include <list>
#include <sstream>

#include "app/core/async/signal_within.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/lost_answer.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/money_exit_routes.h"
#include "app/core/network/money_write_transport.h"
#include "app/core/network/token_refresher.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/sharing/shared_link_resume.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/same_payment_question.h"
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

// A request's money key, where the client puts it (a header, or a field of the body).
QString keyOfRequest(const FakeRequest& r) {
    if (const std::optional<QByteArray> header = r.header("Idempotency-Key"); header && !header->trimmed().isEmpty())
        return QString::fromUtf8(header->trimmed());
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    for (const char* field : {"idempotency_key", "idempotencyKey", "request_key", "requestKey"})
        if (const QString key = body.value(QLatin1String(field)).toString().trimmed(); !key.isEmpty()) return key;
    return QString();
}

QString releaseText() { return QStringLiteral("Product accepted and the funds transferred to the seller"); }


const qint64 kServerKeepMs = 24 * kHourMs;  // the server keeps a key this long
const QString kReleaseRoute = QStringLiteral("release");

// A store that answers late (a locked keyring's prompt): what a slow step asks of it is answered
// once the next step has acted. Each slow step holds a number; what it asked waits until the
// gate is opened up to that number.
struct StoreGate {
    int held = 0;
    int opened = 0;
    MoneyIntentsLoad signal;  // its `ended`: opened further
    bool holding() const { return opened < held; }
    void openTo(int n) {
        if (opened >= n) return;
        opened = n;
        Q_EMIT signal.ended();
    }
};
StoreGate& storeGate() {
    static StoreGate gate;
    return gate;
}
QCoro::Task<> storeAnswers() {
    StoreGate& gate = storeGate();
    const int mine = gate.held;
    while (gate.opened < mine) {
        // Listens before it looks again: an opening between the two is not missed.
        async::SignalWithin opened(&gate.signal, &MoneyIntentsLoad::ended, std::chrono::milliseconds(1000));
        if (gate.opened >= mine) break;
        co_await opened;
    }
}

// Writes reaching the disk only while their program runs: a program that ended (hard, or closed)
// writes nothing more, so the next start finds what was written before its end.
class DiskStore : public ProtectedStore {
public:
    DiskStore(std::shared_ptr<MemoryProtectedStore> disk, std::shared_ptr<bool> alive) : disk_(std::move(disk)), alive_(std::move(alive)) {}
    QCoro::Task<std::optional<QString>> read(QString key) override {
        auto disk = disk_;
        auto alive = alive_;
        co_await storeAnswers();
        if (!*alive) co_return std::nullopt;
        auto t = disk->read(std::move(key));
        co_return co_await std::move(t);
    }
    QCoro::Task<> write(QString key, QString value) override {
        auto disk = disk_;
        auto alive = alive_;
        co_await storeAnswers();
        if (!*alive) co_return;
        auto t = disk->write(std::move(key), std::move(value));
        co_await std::move(t);
    }
    QCoro::Task<> remove(QString key) override {
        auto disk = disk_;
        auto alive = alive_;
        co_await storeAnswers();
        if (!*alive) co_return;
        auto t = disk->remove(std::move(key));
        co_await std::move(t);
    }
    QCoro::Task<> writeBatch(StoreBatch batch) override {
        auto disk = disk_;
        auto alive = alive_;
        co_await storeAnswers();
        if (!*alive) co_return;
        auto t = disk->writeBatch(std::move(batch));
        co_await std::move(t);
    }

private:
    std::shared_ptr<MemoryProtectedStore> disk_;
    std::shared_ptr<bool> alive_;
};

const char* leaveName(Leave l) {
    switch (l) {
    case Leave::none: return "";
    case Leave::question: return "question";
    case Leave::confirm: return "confirmation";
    case Leave::pin: return "PIN";
    case Leave::exit: return "money-exit prompt";
    case Leave::dialog: return "shared-link question";
    }
    return "?";
}

QString overlayText(QWidget* o) {
    QStringList parts;
    for (QLabel* l : o->findChildren<QLabel*>())
        if (!l->text().isEmpty()) parts << l->text();
    for (AppText* t : o->findChildren<AppText*>())
        if (!t->text().isEmpty()) parts << t->text();
    return parts.join(QLatin1Char(' '));
}

// The composed program's sign-out steps, as the application root has them.
std::shared_ptr<const std::vector<SignOutStep>>& composedSignOutSteps() {
    static std::shared_ptr<const std::vector<SignOutStep>> steps;
    return steps;
}

}  // namespace

void useSignOutSteps(std::shared_ptr<const std::vector<SignOutStep>> steps) { composedSignOutSteps() = std::move(steps); }

bool checkWords = true;

// The loopback server, started once; each run's world answers its routes while it lives.
class Server {
public:
    std::unique_ptr<FakeBackend> backend = test_support::startFakeBackend();
    World* world = nullptr;
    std::function<FakeReply(const FakeRequest&)> handler;
    Server() {
        backend->fallback([this](const FakeRequest& r) {
            if (handler) return handler(r);
            return FakeReply::json(404, R"({"success":false,"error":{"code":"NOT_FOUND"}})");
        });
    }
};

std::shared_ptr<Server> startServer() { return std::make_shared<Server>(); }

namespace {
const char* kindCode(Kind k) {
    switch (k) {
    case Kind::press: return "press";
    case Kind::checkAgain: return "check";
    case Kind::wait: return "wait";
    case Kind::wallShift: return "wall";
    case Kind::sleep: return "sleep";
    case Kind::reload: return "reload";
    case Kind::reopen: return "reopen";
    case Kind::secondPage: return "second";
    case Kind::restart: return "restart";
    case Kind::reboot: return "reboot";
    case Kind::kill: return "kill";
    case Kind::signOut: return "signout";
    case Kind::forcedOut: return "forced";
    case Kind::signInSame: return "signin";
    case Kind::signInOther: return "signinother";
    }
    return "?";
}
const char* replyCode(Reply r) {
    switch (r) {
    case Reply::deliver: return "deliver";
    case Reply::lostAfterBooking: return "lostafter";
    case Reply::lostBeforeBooking: return "lostbefore";
    case Reply::late: return "late";
    case Reply::endBeforeBooking: return "endbefore";
    case Reply::endAfterBooking: return "endafter";
    }
    return "?";
}
const char* replyWords(Reply r) {
    switch (r) {
    case Reply::deliver: return "delivered";
    case Reply::lostAfterBooking: return "lost after booking";
    case Reply::lostBeforeBooking: return "lost before booking";
    case Reply::late: return "late";
    case Reply::endBeforeBooking: return "the program ends hard once it left";
    case Reply::endAfterBooking: return "the program ends hard once it was booked";
    }
    return "?";
}
const char* leaveCode(Leave l) {
    switch (l) {
    case Leave::none: return "none";
    case Leave::question: return "question";
    case Leave::confirm: return "confirm";
    case Leave::pin: return "pin";
    case Leave::exit: return "exit";
    case Leave::dialog: return "dialog";
    }
    return "?";
}
}  // namespace

std::string Step::text() const {
    const auto said = [this] { return storeSlow ? std::string(", the store answering late") : std::string(); };
    const std::string on = std::string(first ? "first " : "") + pages::wordsOf(page);
    switch (kind) {
    case Kind::press:
    case Kind::checkAgain: {
        std::string s = std::string(kind == Kind::press ? "press" : "Check again") + " on the " + on;
        if (page == Page::send && kind == Kind::press) s += " for EGP " + std::to_string(amount);
        if (page == Page::settle && kind == Kind::press) s += amount == 300 ? " for the second withdrawal" : " for the first withdrawal";
        s += std::string(" (answer ") + replyWords(reply) + (readsFail ? ", reads fail" : "") +
             (promptClosed ? ", prompt closed" : ", prompt answered") + ", question " + askName(ask);
        if (leave != Leave::none) s += std::string(", the ") + leaveName(leave) + " left open";
        return s + said() + ")";
    }
    case Kind::wait: return "wait " + std::to_string(hours) + " h";
    case Kind::wallShift: return "wall clock " + std::string(hours >= 0 ? "+" : "") + std::to_string(hours) + " h";
    case Kind::sleep: return "sleep " + std::to_string(hours) + " h";
    case Kind::reload: return "reload the " + on;
    case Kind::reopen: return "close and open the " + on;
    case Kind::secondPage: return "another window of the " + on;
    case Kind::restart: return "restart" + said();
    case Kind::reboot: return "reboot" + said();
    case Kind::kill: return "the program ends hard";
    case Kind::signOut: return "sign out";
    case Kind::forcedOut: return "forced sign-out";
    case Kind::signInSame: return "sign in, the same user" + said();
    case Kind::signInOther: return "sign in, another user" + said();
    }
    return "?";
}

std::string Step::code() const {
    std::ostringstream o;
    o << kindCode(kind) << ' ' << pages::codeOf(page);
    if (reply != Reply::deliver) o << " reply=" << replyCode(reply);
    if (readsFail) o << " readsfail";
    if (promptClosed) o << " promptclosed";
    if (ask != Ask::yes) o << " ask=" << (ask == Ask::no ? "no" : "close");
    if (leave != Leave::none) o << " leave=" << leaveCode(leave);
    if (first) o << " first";
    if (amount != 200) o << " amount=" << amount;
    if (hours != 0) o << " hours=" << hours;
    if (storeSlow) o << " storeslow";
    return o.str();
}

std::optional<Step> Step::parse(const std::string& code) {
    std::istringstream in(code);
    std::string word;
    Step s;
    if (!(in >> word)) return std::nullopt;
    bool known = false;
    for (int k = 0; k <= int(Kind::signInOther); ++k)
        if (word == kindCode(Kind(k))) {
            s.kind = Kind(k);
            known = true;
        }
    if (!known) return std::nullopt;
    while (in >> word) {
        const auto eq = word.find('=');
        const std::string name = word.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
        if (const std::optional<Page> page = pages::ofCode(word)) s.page = *page;
        else if (word == "readsfail") s.readsFail = true;
        else if (word == "promptclosed") s.promptClosed = true;
        else if (word == "first") s.first = true;
        else if (word == "storeslow") s.storeSlow = true;
        else if (name == "ask") s.ask = value == "no" ? Ask::no : value == "close" ? Ask::close : Ask::yes;
        else if (name == "amount") s.amount = std::stoi(value);
        else if (name == "hours") s.hours = std::stoi(value);
        else if (name == "reply") {
            bool found = false;
            for (int r = 0; r <= int(Reply::endAfterBooking); ++r)
                if (value == replyCode(Reply(r))) {
                    s.reply = Reply(r);
                    found = true;
                }
            if (!found) return std::nullopt;
        } else if (name == "leave") {
            bool found = false;
            for (int l = 0; l <= int(Leave::dialog); ++l)
                if (value == leaveCode(Leave(l))) {
                    s.leave = Leave(l);
                    found = true;
                }
            if (!found) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return s;
}

// The money-exit prompt left open across steps, and how it was answered.
struct World::ExitPrompt {
    Page page = Page::send;
    const QWidget* window = nullptr;  // the window whose press is waiting (none: any of its kind)
    QPointer<const QWidget> stillOpen;  // that window, until it closes
    QString route;
    bool answered = false;
    bool closed = false;
    MoneyIntentsLoad signal;  // its `ended`: answered
};

void World::answerExit(bool closed) {
    const std::shared_ptr<ExitPrompt> prompt = std::move(exitOpen_);
    exitOpen_.reset();
    if (!prompt) return;
    notes_ += closed ? " [money-exit prompt closed]" : " [money-exit prompt answered]";
    // A yes followed by a prompt closed sends nothing: no new payment.
    if (closed) answered_.erase({user_, prompt->route});
    prompt->closed = closed;
    prompt->answered = true;
    Q_EMIT prompt->signal.ended();
}

World::World(std::shared_ptr<Server> server, bool keepsSinceFirst) : server_(std::move(server)) {
    server_->world = this;
    server_->handler = [this](const FakeRequest& r) -> FakeReply {
        const QByteArray token = r.header("Authorization").value_or(QByteArray());
        if (!onTheWire_.empty()) onTheWire_.erase(keyOfRequest(r));
        if (const std::optional<pages::Write> write = pages::writeOf(r)) {
            bool drop = false, hold = false;
            const QByteArray reply = arrive(*write, token, drop, hold);
            if (drop) return FakeReply::drop();
            if (hold) {
                auto gate = std::make_shared<FakeReplyGate>();
                late_.push_back({gate, write->key, program_});
                return FakeReply::json(200, reply).heldBy(gate);
            }
            return FakeReply::json(200, reply);
        }
        if (r.method == "GET" && r.path == QStringLiteral("/api/v1/trades/t1")) {
            if (readsFail_) return FakeReply::json(503, R"({"success":false})");
            bool released = false;
            for (Attempt& a : attempts_)
                if (a.user == user_ && a.route == kReleaseRoute && a.booked > 0) released = true;
            // The running program read it made.
            if (released && token == "Bearer p" + QByteArray::number(program_))
                for (Attempt& a : attempts_)
                    if (a.user == user_ && a.route == kReleaseRoute && a.booked > 0) a.knownDone = true;
            const QByteArray status = released ? "Completed" : "InDelivery";
            return FakeReply::json(200, R"({"data":{"id":"t1","status":")" + status +
                                            R"(","my_role":"buyer","amount_minor":"15000","currency":"EGP",)"
                                            R"("inspection_started_at":"2026-12-28T10:00:00Z"}})");
        }
        if (std::optional<FakeReply> unbooked = pages::serveUnbooked(r)) return *unbooked;
        if (std::optional<FakeReply> read = pages::serveRead(r, readsFail_, [this, token](const QString& route) { return shownBooked(route, token); }))
            return *read;
        if (readsFail_) return FakeReply::json(503, R"({"success":false})");
        if (r.path.startsWith(QStringLiteral("/api/v1/trades"))) return FakeReply::json(200, R"({"success":true,"data":{}})");
        return FakeReply::json(404, R"({"success":false,"error":{"code":"NOT_FOUND"}})");
    };
    handler_ = server_->handler;
    reset(keepsSinceFirst);
}

World::~World() {
    stopProgram();
    // Another world may have taken the server meanwhile.
    if (server_->world != this) return;
    server_->handler = nullptr;
    server_->world = nullptr;
}

// The running program goes (its pages first), and nothing it had under way is heard.
void World::stopProgram() {
    // What it left waiting (a prompt open, the store answering late) ends with it; a slow step
    // keeps the store slow for the program that starts next.
    answerExit(true);
    storeGate().openTo(storeGate().held);
    if (step_ && step_->storeSlow) storeGate().held += 1;
    closeAll();
    container_.reset();
    intents_.reset();
    client_.reset();
    if (alive_) *alive_ = false;
    for (Held& h : late_) h.gate->drop();
    late_.clear();
    wireWatch_.reset();
    onTheWire_.clear();
    makerWatch_.reset();
    madeBy_.clear();
    waitsToSend_.clear();
    madeNow_.clear();
    owedNow_.clear();
    QCoreApplication::processEvents();
}

// As a new world: no program of the last sequence runs on, its disk, books, clocks and users are
// gone. What it shares with the next sequence (the server, the composed sign-out steps, the
// process's widgets and fonts) carries no state of the sequence.
void World::reset(bool keepsSinceFirst) {
    stopProgram();
    server_->world = this;
    server_->handler = handler_;
    server_->backend->clearLog();
    sinceFirst_ = keepsSinceFirst;
    disk_ = std::make_shared<MemoryProtectedStore>();
    user_ = QStringLiteral("user-a");
    lastUser_ = user_;
    trueMs_ = 0;
    wallErrorMs_ = 0;
    bootStartMs_ = 0;
    boot_ = 1;
    readsFail_ = false;
    endNow_ = false;
    step_ = nullptr;
    acting_ = nullptr;
    checkingStep_ = false;
    notes_.clear();
    violations_.clear();
    kept_.clear();
    arrivals_ = 0;
    ownArrivals_ = 0;
    attempts_.clear();
    allowed_.clear();
    answered_.clear();
    toldDone_.clear();
    roads_.clear();
    lostAnswers_ = 0;
    hoursSinceLost_ = 0;
    longestWait_ = 0;
    holdsStore_ = false;
    steps_ = 0;
    actedOn_ = nullptr;
    boot();
}

// The rare roads a step takes as it begins: a dialog still open as the session ends, the page
// reads again, the program ends or another page acts; a hard end with an answer still to come;
// a press after two lost answers and waits that sum past the key's window, none alone.
void World::noteRoads(const Step& step) {
    if (step.kind == Kind::wait || step.kind == Kind::sleep) {
        if (lostAnswers_ > 0) {
            hoursSinceLost_ += step.hours;
            longestWait_ = std::max(longestWait_, step.hours);
        }
        return;
    }
    const bool acts = step.kind == Kind::press || step.kind == Kind::checkAgain;
    if (acts && lostAnswers_ >= 2 && hoursSinceLost_ * kHourMs >= kServerKeepMs && longestWait_ * kHourMs < kServerKeepMs)
        roads_.insert("two lost answers, waits past the window");
    if (step.kind == Kind::kill && !late_.empty()) roads_.insert("hard end after booking, before the answer");
    const OpenPage* target = acts && !user_.isEmpty() ? pageOf(step.page, step.first) : nullptr;
    bool open = false;
    for (OpenPage& p : pages_)
        if (&p != target && !openOverlays(p.window.get()).empty()) open = true;
    if (!open) return;
    switch (step.kind) {
    case Kind::signOut:
    case Kind::forcedOut: roads_.insert("a dialog open at a sign-out"); break;
    case Kind::reload:
    case Kind::reopen: roads_.insert("a dialog open at a reload"); break;
    case Kind::restart:
    case Kind::reboot: roads_.insert("a dialog open at a restart"); break;
    case Kind::kill: roads_.insert("hard end before the write left"); break;
    case Kind::press:
    case Kind::checkAgain:
        if (!user_.isEmpty()) roads_.insert("a dialog open at another page's press");
        break;
    default: break;
    }
}

std::string World::books() const {
    std::string out;
    for (const Attempt& a : attempts_)
        out += a.user.toStdString() + " " + a.route.toStdString() + " booked " + std::to_string(a.booked) + (a.heard ? " heard" : "") +
               (a.knownDone ? " read" : "") + (a.lapsed ? " lapsed" : "") + "\n";
    return out;
}

qint64 World::wallMs() const { return kWallBaseMs + trueMs_ + wallErrorMs_; }
// The boot clock counts from some minutes before the program started on this boot.
qint64 World::bootMs() const { return 5 * 60 * 1000 + trueMs_ - bootStartMs_; }

World::Attempt* World::latest(const QString& user, const QString& route) {
    for (auto it = attempts_.rbegin(); it != attempts_.rend(); ++it)
        if (it->user == user && it->route == route) return &*it;
    return nullptr;
}

// As the client reads its clocks: the larger of the wall clock's and the boot clock's age since
// the first send; a key of another boot whose wall time lies ahead has no known age. Once past,
// always past (the client stores it so).
bool World::unverifiable(Attempt& a) {
    if (a.lapsed) return true;
    const qint64 wall = wallMs() - a.wallAt;
    const qint64 boot = a.boot == boot_ ? trueMs_ - a.trueAt : bootMs();
    if ((a.boot != boot_ && wall < 0) || std::max(wall, boot) >= MoneyIntents::kKeyKeepSecs * 1000) a.lapsed = true;
    return a.lapsed;
}

bool World::shownBooked(const QString& route, const QByteArray& token) {
    bool booked = false;
    for (const Attempt& a : attempts_)
        if (a.user == user_ && a.route == route && a.booked > 0) booked = true;
    // A deal read tells a funding, a release or a refund made (each happens once), never an
    // amendment approval: another amendment may follow, so only its key's repeat tells its end.
    const bool tells = route != pages::routeOf(Page::amend, 0);
    if (booked && tells && token == "Bearer p" + QByteArray::number(program_))
        for (Attempt& a : attempts_)
            if (a.user == user_ && a.route == route && a.booked > 0) a.knownDone = true;
    return booked;
}

QByteArray World::arrive(const pages::Write& write, const QByteArray& token, bool& drop, bool& hold) {
    const QByteArray reply = pages::goodReplyOf(write.route);
    // A program that ended sends nothing more: what it had under way died with it.
    if (token != "Bearer p" + QByteArray::number(program_)) {
        drop = true;
        return reply;
    }
    ++arrivals_;
    if (user_.isEmpty()) violations_.push_back("a write left with nobody signed in (" + write.route.toStdString() + ")");
    const QString key = write.key;
    const QString route = write.route;
    Attempt* a = nullptr;
    for (Attempt& any : attempts_)
        if (any.key == key && any.route == route) a = &any;
    bool answeredNew = false;
    if (!a) {
        const std::pair<QString, QString> at{user_, route};
        Attempt* p = latest(user_, route);
        bool allow = !p;
        if (p) {
            // The user asked for a new payment of that very attempt, while it was still one the
            // client could not check (or said it was another payment).
            // An answer is heard only by the program it was given in.
            const auto ans = answered_.find(at);
            const bool answeredAbout = ans != answered_.end() && ans->second.about == p->key && ans->second.program == program_;
            // The last attempt ended in an answer its program heard, or its page said done.
            const bool ended = p->heard || p->knownDone || toldDone_.count(at);
            // A yes to a new payment holds only while the attempt it answered is still unknown:
            // one this program learned the end of since is no reason to pay again.
            answeredNew = answeredAbout && (!ans->second.newPayment || (unverifiable(*p) && !ended));
            // Both clocks put the attempt past its keeping time: the client forgets it.
            const qint64 keepMs = MoneyIntents::kUnverifiableKeepSecs * 1000;
            const bool forgotten = trueMs_ - p->trueAt >= keepMs && wallMs() - p->wallAt >= keepMs;
            allow = answeredNew || (ended && !(answeredAbout && ans->second.newPayment)) || forgotten;
        }
        toldDone_.erase(at);
        if (allow && p) ++allowed_[at];
        answered_.erase(at);
        Attempt n;
        n.key = key;
        n.user = user_;
        n.route = route;
        n.trueAt = trueMs_;
        n.wallAt = wallMs();
        n.boot = boot_;
        attempts_.push_back(n);
        a = &attempts_.back();
    } else if (a->user != user_) {
        violations_.push_back("a write of " + a->user.toStdString() + "'s session left in " +
                              (user_.isEmpty() ? std::string("no session") : user_.toStdString() + "'s"));
    }
    // A write of another page (one that waited since an earlier step for a store that answered
    // late) is not the acting page's, nor is one of another sum its "Check again".
    QString acts = acting_ ? routeOf(*acting_) : QString();
    if (acting_ && checkingStep_ && !acting_->lostKey.isEmpty())
        for (const Attempt& lost : attempts_)
            if (lost.key == acting_->lostKey) acts = lost.route;
    OpenPage* maker = makerOf(key, route);
    const bool own = maker && route.section(u'#', 0, 0) == pages::routeOf(maker->kind, 0).section(u'#', 0, 0);
    const Reply mode = step_ ? step_->reply : Reply::deliver;
    if (own && maker == acting_) ++ownArrivals_;
    if (own) {
        // "Check again" repeats only the attempt whose answer its page lost.
        if (maker == acting_ && checkingStep_ && route == acts && !acting_->lostKey.isEmpty() && key != acting_->lostKey && !answeredNew)
            violations_.push_back("Check again on the " + pages::wordsOf(acting_->kind) + " sent another attempt's key than the one whose answer it lost");
        maker->sentKey = key;
        maker->sentKeys.insert(key);
        // The new payment the user asked for is now the attempt the page checks.
        if (answeredNew) maker->lostKey = key;
        // A page's write held since an earlier step whose answer is lost now: that page says so.
        if (maker != acting_ && (mode == Reply::lostAfterBooking || mode == Reply::lostBeforeBooking)) {
            maker->owesWords = true;
            maker->lostKey = key;
            owedNow_.insert(maker->window.get());
        }
    }
    if (mode == Reply::lostBeforeBooking || mode == Reply::endBeforeBooking) {
        if (mode == Reply::endBeforeBooking) {
            endNow_ = true;
            *alive_ = false;
        }
        drop = true;
        return reply;
    }
    auto& kept = kept_[route];
    auto known = kept.find(key);
    const bool keeps = !key.isEmpty() && known != kept.end() &&
                       trueMs_ - (sinceFirst_ ? known->second.first : known->second.last) < kServerKeepMs;
    if (keeps) {
        known->second.last = trueMs_;
    } else {
        ++a->booked;
        if (std::getenv("MONEY_MODEL_TRACE")) notes_ += " [booked at " + route.toStdString() + "]";
        if (!key.isEmpty()) kept[key] = Kept{trueMs_, trueMs_};
    }
    switch (mode) {
    case Reply::lostAfterBooking: drop = true; break;
    case Reply::endAfterBooking:
        endNow_ = true;
        *alive_ = false;
        drop = true;
        break;
    case Reply::late: hold = true; break;
    default: a->heard = true; break;
    }
    return reply;
}

// The page that made the write `key` of `route`: the page whose step let the key leave the
// client; when no page acted then, the page of that route whose write waited since its own step;
// none when that page is closed. A write that never passed the client (the card checkout's
// payment, made at the checkout) is the acting page's.
World::OpenPage* World::makerOf(const QString& key, const QString& route) {
    const auto made = madeBy_.find(key);
    if (made == madeBy_.end()) return acting_;
    if (made->second.program != program_) return nullptr;
    if (made->second.step != steps_) roads_.insert("a write a late store held arriving in a later step");
    QWidget* window = made->second.window;
    if (!made->second.window) {
        for (auto it = waitsToSend_.begin(); it != waitsToSend_.end(); ++it)
            if (it->first == route && it->second.program == program_) {
                window = it->second.window;
                // Its write is on its way: it is the waiting page's from now on.
                made->second.window = it->second.window;
                roads_.insert("a write a late store held arriving in a later step");
                waitsToSend_.erase(it);
                break;
            }
    }
    return window ? pageOfWindow(window) : nullptr;
}

void World::boot() {
    // Every run of the program, in any world, signs with a token of its own: a program of an
    // earlier world still sending is as dead as one of this world.
    static int programs = 0;
    program_ = ++programs;
    storage_ = std::make_shared<MemorySessionStorage>();
    storage_->seed(QStringLiteral("p%1").arg(program_), QStringLiteral("r1"));
    const QString base = server_->backend->baseUrl();
    HttpOptions options = apiClientOptions(base);
    options.receiveTimeoutMs = 4000;
    client_ = buildDioClient(
        options, std::make_shared<ForcedLogoutSignal>(), [] {}, storage_,
        std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(base)), storage_),
        [this] {
            return MoneyExitAuthorizer([this](QString, QString) -> QCoro::Task<std::optional<QString>> {
                if (step_ && step_->leave == Leave::exit && !exitOpen_) {
                    notes_ += " [money-exit prompt left open]";
                    auto prompt = std::make_shared<ExitPrompt>();
                    prompt->page = acting_ ? acting_->kind : step_->page;
                    prompt->window = acting_ ? acting_->window.get() : nullptr;
                    prompt->stillOpen = prompt->window;
                    prompt->route = acting_ ? routeOf(*acting_) : QString();
                    exitOpen_ = prompt;
                    while (!prompt->answered) {
                        async::SignalWithin answered(&prompt->signal, &MoneyIntentsLoad::ended, std::chrono::milliseconds(1000));
                        if (prompt->answered) break;
                        co_await answered;
                    }
                    if (prompt->closed) co_return std::nullopt;
                    co_return QStringLiteral("act-1");
                }
                const bool closed = step_ && step_->promptClosed;
                notes_ += closed ? " [money-exit prompt closed]" : " [money-exit prompt answered]";
                if (closed) {
                    if (acting_) answered_.erase({user_, routeOf(*acting_)});
                    co_return std::nullopt;
                }
                co_return QStringLiteral("act-1");
            });
        },
        [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); });
    alive_ = std::make_shared<bool>(true);
    // Watched before the intents' own watch (which may hold the key for a late store): the page
    // acting as the key is about to leave is the one that made it.
    makerWatch_ = watchMoneyKeysLeaving([this](QString key) -> QCoro::Task<> {
        if (!madeBy_.count(key)) {
            madeBy_[key] = Maker{acting_ ? acting_->window.get() : nullptr, program_, steps_};
            if (acting_) madeNow_.insert(acting_->window.get());
        }
        co_return;
    });
    intents_ = std::make_shared<MoneyIntents>(std::shared_ptr<ProtectedStore>(std::make_shared<DiskStore>(disk_, alive_)), [this] { return user_; });
    intents_->setClock([this] { return QDateTime::fromMSecsSinceEpoch(wallMs(), Qt::UTC); }, [this] { return bootMs(); },
                       [this] { return QStringLiteral("boot-%1").arg(boot_); });
    // Watched after the intents' own watch: a key it stops never leaves.
    wireWatch_ = watchMoneyKeysLeaving([this](QString key) -> QCoro::Task<> {
        onTheWire_.insert(key);
        co_return;
    });
    buildContainer();
}

void World::buildContainer() {
    pages_.clear();
    acting_ = nullptr;
    container_.reset();
    auto c = client_;
    AuthUser user;
    user.userId = user_;
    user.phoneNumber = QStringLiteral("+201001112223");
    auto auth = std::make_shared<wallet_test::FakeWalletAuth>();
    std::vector<di::Override> overrides{
        appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
        moneyIntentsProvider.overrideWithValue(intents_),
        currentUserProvider.overrideWithValue(user_.isEmpty() ? std::optional<AuthUser>() : std::optional<AuthUser>(user)),
        walletAuthRepositoryProvider.overrideWithValue(std::shared_ptr<WalletAuthRepository>(auth)),
        walletSendRepositoryProvider.overrideWithValue(std::shared_ptr<WalletSendRepository>(std::make_shared<HttpWalletSendRepository>(c))),
        walletRepositoryProvider.overrideWithValue(std::shared_ptr<WalletRepository>(std::make_shared<MockWalletRepository>())),
        tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(std::make_shared<HttpTradeRepository>(c))),
    };
    pages::addOverrides(overrides, c, [this](const QString& key) {
        // At the checkout the user pays (or not) as the step's answer says; the program hears
        // of it only from a read that shows the deal funded.
        bool heard = false;
        for (const Attempt& a : attempts_)
            if (a.key == key && a.heard) heard = true;
        bool drop = false, hold = false;
        arrive(pages::Write{pages::routeOf(Page::card, 0), key}, "Bearer p" + QByteArray::number(program_), drop, hold);
        for (Attempt& a : attempts_)
            if (a.key == key) a.heard = heard;
    });
    if (composedSignOutSteps()) overrides.push_back(signOutStepsProvider.overrideWithValue(composedSignOutSteps()));
    container_ = std::make_unique<di::ProviderContainer>(std::move(overrides));
}

QString World::routeOf(const OpenPage& p) const {
    return pages::routeOf(p.kind, p.amount);
}

void World::open(Page page, int amount) {
    OpenPage p{page, std::make_unique<QWidget>(), user_, amount, false, false, {}, {}, {}, {}, {}};
    p.window->resize(460, 1100);
    // Shown as a person sees it, but never painted: the model's time goes to the money. Off
    // screen the backing store still paints every update (a third of a run's time), so updates
    // are off too; what a page shows is read from its widgets, never from pixels.
    p.window->setAttribute(Qt::WA_DontShowOnScreen);
    p.window->setUpdatesEnabled(false);
    // Latin text is laid out unshaped (no kerning or ligatures): the deal page lays out every
    // card again at each change of its state, and shaping was a quarter of the run.
    QFont unshaped;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    p.window->setFont(unshaped);
    if (page == Page::send) {
        auto* screen = new SendMoneyScreen(*container_, QStringLiteral("01009998887"), p.window.get());
        // The waits between attempts pass at once: the model's time is its own.
        screen->setSleepForTests([](int) -> QCoro::Task<> { co_return; });
        screen->resize(460, 1100);
    } else if (page == Page::deal) {
        QWidget* screen = buildTradeDetailScreen(*container_, QStringLiteral("t1"), std::nullopt, true);
        screen->setParent(p.window.get());
        screen->resize(460, 1100);
    } else {
        pages::build(page, *container_, p.window.get());
    }
    p.window->show();
    pages_.push_back(std::move(p));
    turn(&pages_.back(), Step{});
}

World::OpenPage* World::pageOf(Page page, bool first) {
    if (first) {
        for (OpenPage& p : pages_)
            if (p.kind == page) return &p;
        return nullptr;
    }
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
        if (it->kind == page) return &*it;
    return nullptr;
}

World::OpenPage* World::pageOfWindow(QWidget* w) {
    for (OpenPage& p : pages_)
        if (p.window.get() == w) return &p;
    return nullptr;
}

void World::closeAll() {
    acting_ = nullptr;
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
    if (p.kind != Page::send) return !pages::busy(p.kind, w);
    if (visibleNamed<QWidget>(w, "sendMoneyReceipt")) return true;
    auto* submit = visibleNamed<GoldCtaButton>(w, "sendMoneySubmit");
    return !submit || !submit->isLoading();
}

// The question in the page's words: the step and the amount named, never an id.
void World::answerQuestion(ModalOverlay* o, OpenPage* p, const Step& step) {
    auto* yes = visibleNamed<QAbstractButton>(o, "newPaymentYes");
    const bool newPayment = yes != nullptr;
    if (!yes) yes = visibleNamed<QAbstractButton>(o, "samePaymentYes");
    QAbstractButton* no = visibleNamed<QAbstractButton>(o, newPayment ? "newPaymentNo" : "samePaymentNo");
    const QString words = overlayText(o);
    const std::string which = newPayment ? "the new-payment question" : "the same-payment question";
    // "Check again" asks about the attempt whose answer the page lost, whatever is typed since.
    QString route = routeOf(*p);
    if (checkingStep_ && !p->lostKey.isEmpty())
        for (const Attempt& lost : attempts_)
            if (lost.key == p->lostKey) route = lost.route;
    // The route names the attempt's sum: the send page's in pounds, the withdrawal sheet's in
    // piastres (a withdrawal typed since is another one).
    const QString sum = route.mid(route.indexOf(u'#') + 1);
    const qint64 minor = p->kind == Page::send     ? pages::minorOf(p->kind, sum.toInt())
                         : p->kind == Page::settle ? sum.toLongLong()
                                                   : pages::minorOf(p->kind, p->amount);
    const QString money = moneyInText(MinorUnits(minor));
    if (checkWords && !words.contains(money))
        violations_.push_back(which + " does not name the amount " + money.toStdString() + ": " + words.toStdString());
    if (checkWords && (words.contains(QStringLiteral("0/0")) || words.contains(QRegularExpression(QStringLiteral("\\bt1\\b")))))
        violations_.push_back(which + " names an id: " + words.toStdString());
    if (checkWords && p->kind == Page::deal && newPayment && words.contains(QStringLiteral("Send a new payment")))
        violations_.push_back(which + " on the deal page asks for a new payment, not in the release's words: " + words.toStdString());
    // Each page's question in its step's words.
    if (checkWords && newPayment && !pages::againWordsOf(p->kind).isEmpty() && !words.contains(pages::againWordsOf(p->kind)))
        violations_.push_back(which + " on the " + pages::wordsOf(p->kind) + " is not in its step's words (" +
                              pages::againWordsOf(p->kind).toStdString() + "): " + words.toStdString());
    if (checkWords && newPayment && !pages::stepWordsOf(p->kind).isEmpty() && !words.contains(pages::stepWordsOf(p->kind)))
        violations_.push_back(which + " on the " + pages::wordsOf(p->kind) + " does not name its step (" +
                              pages::stepWordsOf(p->kind).toStdString() + "): " + words.toStdString());
    if (checkWords && words.contains(QRegularExpression(QStringLiteral("\\b(t[2-4]|L1|company-demo-1)\\b"))))
        violations_.push_back(which + " names an id: " + words.toStdString());
    const Ask a = step.ask;
    notes_ += std::string(" [") + which.substr(4) + ": " + askName(a) + "]";
    // The attempt the question is about: the last one that left when it was first shown.
    Attempt* about = latest(user_, route);
    if (about && newPayment) unverifiable(*about);
    if (about && ((newPayment && a == Ask::yes) || (!newPayment && a == Ask::no)))
        answered_[{user_, route}] = Answered{about->key, newPayment, program_};
    if (a == Ask::yes && yes) yes->click();
    else if (a == Ask::no && no) no->click();
    else o->dismiss();
}

// Answers what the page asks while the step runs, until the page is still; what the step leaves
// open stays open for a later step.
void World::turn(OpenPage* p, const Step& step) {
    int still = 0;
    // A step of no page (time, the program's end or start, a sign-out) has done its work when it
    // turns: it rests at once when no page moves, rather than after a wait for events that
    // were never to come (a tenth of a run was such waits). A page's step waits for its first
    // events: what it set going may not show yet.
    int seen = p ? -1 : int(server_->backend->log().size());
    QElapsedTimer since;
    since.start();
    while (still < 3 && since.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (endNow_) return;
        bool acted = false;
        bool leftOpen = false;
        if (p) {
            QWidget* w = p->window.get();
            for (ModalOverlay* o : openOverlays(w)) {
                acting_ = p;
                const bool question = visibleNamed<QWidget>(o, "newPaymentYes") || visibleNamed<QWidget>(o, "samePaymentYes");
                auto* field = visibleNamed<QLineEdit>(o, "walletPinField");
                QAbstractButton* confirm = enabledButton(o, "sendMoneyConfirmConfirm");
                if (!confirm) confirm = enabledButton(o, "appConfirmConfirm");
                if (!confirm) confirm = pages::confirmIn(p->kind, o);
                if (!confirm && !question && !field) {
                    // The page's own choice on the way (the funding source) is made at once.
                    if (QAbstractButton* choice = pages::choiceIn(p->kind, o, step.reply == Reply::deliver && !step.readsFail)) {
                        choice->click();
                        acted = true;
                        continue;
                    }
                }
                const Leave kind = question ? Leave::question : field ? Leave::pin : confirm ? Leave::confirm : Leave::none;
                if (kind != Leave::none && kind == step.leave) {
                    if (!leftOpen) notes_ += std::string(" [") + leaveName(kind) + " left open]";
                    leftOpen = true;
                    continue;
                }
                if (question) {
                    answerQuestion(o, p, step);
                    acted = true;
                } else if (field) {
                    if (step.promptClosed) {
                        notes_ += " [PIN closed]";
                        // A yes followed by a press that sends nothing is no new payment.
                        answered_.erase({user_, routeOf(*p)});
                        o->dismiss();
                    } else {
                        notes_ += " [PIN entered]";
                        QTest::keyClicks(field, QStringLiteral("482913"));
                        if (auto* submit = enabledButton(o, "walletPinSubmit")) submit->click();
                    }
                    acted = true;
                } else if (confirm) {
                    // "Check again" asks no confirmation: one answered now is an earlier press's.
                    if (checkingStep_ && p->kind == Page::send) checkingStep_ = false;
                    confirm->click();
                    acted = true;
                }
            }
            // Notes of a dialog left open are said once per step.
            if (leftOpen) {
                const std::string mark = std::string(" [") + leaveName(step.leave) + " left open]";
                const auto firstAt = notes_.find(mark);
                if (firstAt != std::string::npos)
                    for (auto again = notes_.find(mark, firstAt + 1); again != std::string::npos; again = notes_.find(mark, firstAt + 1))
                        notes_.erase(again, mark.size());
            }
        }
        const int log = int(server_->backend->log().size());
        // A step of no page (time, a sign-out) rests once every page does, or waits for the user.
        // A page whose money-exit prompt is left open waits for the user too.
        // Only the window whose press waits on it: another window of the same page still loads.
        const auto prompting = [this](const OpenPage& q) {
            return exitOpen_ && exitOpen_->page == q.kind && (!exitOpen_->window || exitOpen_->window == q.window.get());
        };
        const auto pagesStill = [&] {
            for (OpenPage& q : pages_)
                if (!ready(q) && openOverlays(q.window.get()).empty() && !prompting(q)) return false;
            return true;
        };
        // A page whose write a late store held until now, and whose answer was lost, tells it
        // within this step too, as does one that waited for the store to tell it (unless the
        // store still answers late).
        const auto owedStill = [&] {
            if (storeGate().holding() || !late_.empty()) return true;
            for (OpenPage& q : pages_)
                if ((owedNow_.count(q.window.get()) || q.wordsLater) && !ready(q) && openOverlays(q.window.get()).empty() && !prompting(q))
                    return false;
            return true;
        };
        const bool quiet = !acted && log == seen && onTheWire_.empty() && owedStill() &&
                           ((p ? leftOpen || ready(*p) || prompting(*p) : pagesStill()) || !late_.empty() || storeGate().holding());
        still = quiet ? still + 1 : 0;
        seen = log;
        if (!quiet) {
            // Wakes as soon as the loopback server or a timer has something, within 1 ms (a
            // coarse 2 ms was most of a step's idle time).
            QTimer guard;
            guard.setSingleShot(true);
            guard.setTimerType(Qt::PreciseTimer);
            guard.start(1);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (still < 3) violations_.push_back("the pages never came to rest after: " + step.text());
}

void World::press(OpenPage& p, const Step& step) {
    QWidget* w = p.window.get();
    QAbstractButton* action = nullptr;
    if (p.kind == Page::send) {
        const QString amountText = QString::number(step.amount);
        if (auto* amount = visibleNamed<QLineEdit>(w, "sendMoneyAmount"); amount && amount->isEnabled() && amount->text() != amountText) {
            amount->clear();
            QTest::keyClicks(amount, amountText);
        }
        action = enabledButton(w, "sendMoneySubmit");
        // The page's payment is the amount it sends, once its action can be pressed.
        if (auto* amount = visibleNamed<QLineEdit>(w, "sendMoneyAmount"); amount && action) p.amount = amount->text().toInt();
    } else if (p.kind == Page::deal) {
        action = enabledButton(w, "tradeDetailPrimaryActionButton");
        if (action && !action->text().contains(QStringLiteral("Accept product")) &&
            action->accessibleName().indexOf(QStringLiteral("Accept product")) < 0)
            action = nullptr;
    } else {
        action = pages::actionOf(p.kind, w, step.amount, &p.amount);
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
    if (p.kind == Page::deal) return snackOf(w) == releaseText() || saysAny(w, {lostAnswerDoneText()});
    return pages::showsDone(p.kind, w) || saysAny(w, {lostAnswerDoneText()});
}

bool World::saysLost(const OpenPage& p) const {
    QWidget* w = p.window.get();
    if (checkAgainButton(w) || showsDone(p)) return true;
    // The clip page shows the copy bought in place once a read found it (its snack may be gone).
    if (p.kind == Page::clip && visibleNamed<QWidget>(w, "clipPurchaseBox")) return true;
    return saysAny(w, {moneyOutcomeUnknownText(), sendMoneyRefusalText(QStringLiteral("outcome_unknown")), lostAnswerUnverifiableText(),
                       lostAnswerRefusedText(), pages::lostWordsOf(p.kind)});
}

std::vector<std::string> World::surfacesLeft() const {
    std::vector<std::string> out;
    for (const OpenPage& p : pages_) {
        QWidget* w = p.window.get();
        for (ModalOverlay* o : w->findChildren<ModalOverlay*>())
            if (o->isVisible()) {
                out.push_back("a dialog or sheet of the ended session is still open: " + overlayText(o).left(80).toStdString());
                break;
            }
        if (checkAgainButton(w) || saysAny(w, {moneyOutcomeUnknownText(), sendMoneyRefusalText(QStringLiteral("outcome_unknown")),
                                               lostAnswerUnverifiableText()}))
            out.push_back("the ended session's lost answer is still on screen");
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QDialog")) out.push_back("a dialog of the ended session is still open");
    return out;
}

// The program's own sign-out steps; a forced one runs while answers still arrive.
void World::signOut(bool forced) {
    if (user_.isEmpty()) return;
    // The sign-out closes every dialog of the session: the money-exit prompt too.
    answerExit(true);
    std::shared_ptr<SessionFeatureCacheCleaner> cleaner = container_->read(sessionFeatureCacheCleanerProvider);
    auto cleared = cleaner->clearUserScopedCaches();
    if (forced && !late_.empty()) {
        // The server's word on the writes under way comes while the session ends.
        QCoreApplication::processEvents();
        std::vector<Held> held = std::move(late_);
        late_.clear();
        for (Held& h : held) {
            for (Attempt& a : attempts_)
                if (a.key == h.key && h.program == program_) a.heard = true;
            h.gate->open();
        }
    }
    QElapsedTimer took;
    took.start();
    test_support::runTask(std::move(cleared));
    QCoreApplication::processEvents();
    if (std::getenv("MONEY_MODEL_TIMES")) notes_ += " (sign-out steps: " + std::to_string(took.elapsed()) + " ms)";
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
    // A store answering late leaves the intents loading while the next steps act.
    if (storeGate().holding()) return;
    auto ready = intents_->ready();
    test_support::runTask(std::move(ready));
}

// The program ends: closed (its pages go first, and what they do as they close is written), or
// hard (nothing more reaches the disk from the moment it ends). Either way nothing it had under
// way is heard afterwards.
void World::endProgram(bool hard) {
    QElapsedTimer took;
    took.start();
    std::string times;
    const auto lap = [&](const char* what) {
        if (std::getenv("MONEY_MODEL_TIMES")) times += std::string(" ") + what + "=" + std::to_string(took.restart());
    };
    if (hard) *alive_ = false;
    stopProgram();
    lap("program");
    endNow_ = false;
    boot();
    lap("boot");
    if (!user_.isEmpty() && !storeGate().holding()) {
        auto ready = intents_->ready();
        test_support::runTask(std::move(ready));
    }
    lap("ready");
    if (!times.empty()) notes_ += " (end:" + times + ")";
}

void World::act(const Step& step) {
    noteRoads(step);
    notes_.clear();
    QElapsedTimer took;
    took.start();
    step_ = &step;
    acting_ = nullptr;
    checkingStep_ = false;
    madeNow_.clear();
    owedNow_.clear();
    ++steps_;
    // Answers held back by an earlier step arrive now, while this one acts; so does a store that
    // answered late.
    const bool releaseLate = !late_.empty();
    StoreGate& gate = storeGate();
    // Held by a world that ended: its program is gone.
    if (!holdsStore_) gate.openTo(gate.held);
    const int heldBefore = gate.held;
    if (step.storeSlow) gate.held = heldBefore + 1;
    holdsStore_ = gate.holding();
    OpenPage* p = nullptr;
    const bool signedIn = !user_.isEmpty();
    switch (step.kind) {
    case Kind::press:
    case Kind::checkAgain:
        if (!signedIn) break;
        p = pageOf(step.page, step.first);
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
            open(step.page, step.amount);
            p = &pages_.back();
        }
        // Another page still at work on its lost answer while the store answered late owes its
        // words once this step lets the store answer.
        for (OpenPage& any : pages_)
            if (!any.wordsLater || &any == p) any.owesWords = any.wordsLater = false;
        installSamePaymentQuestion(intents_, p->window.get());
        // The page's reads fail from the press on (a page opened here read its truth first).
        readsFail_ = step.readsFail;
        acting_ = p;
        keepLostAnswer(*p, step);
        // The page's money-exit prompt left open is what the user answers now: a "Check again"
        // then presses nothing, and what the answer lets go is the attempt the prompt was for.
        if (exitOpen_ && exitOpen_->page == p->kind) {
            checkingStep_ = false;
            // The prompt of a window closed since: what it lets go is that window's write.
            if (exitOpen_->window && exitOpen_->stillOpen != p->window.get()) acting_ = nullptr;
            answerExit(step.promptClosed);
        } else if (step.kind == Kind::press) {
            checkingStep_ = false;
            press(*p, step);
        } else {
            checkingStep_ = true;
            checkAgain(*p, step);
        }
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
            it = it->kind == step.page ? pages_.erase(it) : std::next(it);
        acting_ = nullptr;
        QCoreApplication::processEvents();
        open(step.page, step.amount);
        p = &pages_.back();
        break;
    case Kind::secondPage:
        if (!signedIn) break;
        open(step.page, step.amount);
        p = &pages_.back();
        break;
    case Kind::restart:
    case Kind::reboot:
    case Kind::kill:
        if (step.kind == Kind::reboot) {
            ++boot_;
            bootStartMs_ = trueMs_;
        }
        endProgram(step.kind == Kind::kill);
        break;
    case Kind::signOut:
    case Kind::forcedOut: signOut(step.kind == Kind::forcedOut); break;
    case Kind::signInSame: signIn(lastUser_); break;
    case Kind::signInOther: signIn(lastUser_ == QStringLiteral("user-a") ? QStringLiteral("user-b") : QStringLiteral("user-a")); break;
    }
    const int arrivedBefore = ownArrivals_;
    gate.openTo(heldBefore);
    if (releaseLate) {
        std::vector<Held> held = std::move(late_);
        late_.clear();
        for (Held& h : held) {
            // Heard only by the program that sent it.
            if (h.program == program_)
                for (Attempt& a : attempts_)
                    if (a.key == h.key) a.heard = true;
            h.gate->open();
        }
    }
    turn(p, step);
    if (p && !endNow_ && step.leave == Leave::dialog) {
        // A plain dialog of the session (no overlay): only the sign-out's own closing ends it.
        auto* d = new SharedLinkResumeDialog(QStringLiteral("a payment request of EGP 200"), p->window.get());
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->open();
        notes_ += " [shared-link question left open]";
    }
    if (endNow_) {
        roads_.insert(step.reply == Reply::endBeforeBooking ? "hard end after the write left, before booking"
                                                            : "hard end after booking, before the answer");
        notes_ += " [the program ended hard]";
        endProgram(true);
        p = nullptr;
    }
    if (p && (step.kind == Kind::press || step.kind == Kind::checkAgain) &&
        (step.reply == Reply::lostAfterBooking || step.reply == Reply::lostBeforeBooking) && ownArrivals_ > arrivedBefore) {
        p->owesWords = true;
        p->lostKey = p->sentKey;
        if (lostAnswers_++ == 0) hoursSinceLost_ = longestWait_ = 0;
    }
    // The acting page's write still under way with no key of it gone: what it lets go later is
    // its own. A page at rest again, or closed, waits for nothing.
    std::erase_if(waitsToSend_, [this](const std::pair<QString, Maker>& w) {
        OpenPage* q = w.second.window ? pageOfWindow(w.second.window) : nullptr;
        return w.second.program != program_ || !q || ready(*q);
    });
    if (p && p == acting_ && (step.kind == Kind::press || step.kind == Kind::checkAgain) && !madeNow_.count(p->window.get()) && !ready(*p)) {
        QString route = routeOf(*p);
        if (checkingStep_ && !p->lostKey.isEmpty())
            for (const Attempt& lost : attempts_)
                if (lost.key == p->lostKey) route = lost.route;
        waitsToSend_.push_back({route, Maker{p->window.get(), program_, steps_}});
    }
    for (Attempt& a : attempts_) unverifiable(a);
    if (std::getenv("MONEY_MODEL_TIMES")) notes_ += " (" + std::to_string(took.elapsed()) + " ms)";
    if (std::getenv("MONEY_MODEL_TRACE")) {
        int booked = 0;
        for (const Attempt& a : attempts_) booked += a.booked;
        fprintf(stderr, "[ money model trace ] %s%s (%d arrived, %d booked)\n", step.text().c_str(), notes_.c_str(), arrivals_, booked);
    }
    actedOn_ = p ? p->window.get() : nullptr;
    step_ = nullptr;
    acting_ = nullptr;
    checkingStep_ = false;
    readsFail_ = false;
}

// A sheet that asks for another withdrawal while the first one's answer is lost keeps telling
// that lost answer, whatever the other one's end; a press or "Check again" of the first one
// takes it up again.
void World::keepLostAnswer(OpenPage& p, const Step& step) {
    if (p.kind != Page::settle) return;
    if (step.kind == Kind::checkAgain || pages::routeOf(p.kind, step.amount) == p.keepsLostOf) {
        p.keepsLostOf.clear();
        p.keepsLostKey.clear();
        return;
    }
    for (const Attempt& a : attempts_)
        if (a.key == p.lostKey && a.user == user_ && !a.heard && !a.knownDone && a.route != pages::routeOf(p.kind, step.amount)) {
            p.keepsLostOf = a.route;
            p.keepsLostKey = a.key;
        }
}

std::vector<std::string> World::pageViolations() const {
    std::vector<std::string> out;
    for (const OpenPage& p : pages_) {
        if (p.keepsLostOf.isEmpty() || p.user != user_ || user_.isEmpty()) continue;
        // Its answer came late after all (or a read showed it made): then that end is what it tells.
        bool ended = false;
        for (const Attempt& a : attempts_)
            if (a.key == p.keepsLostKey && (a.heard || a.knownDone)) ended = true;
        if (ended) continue;
        QWidget* w = p.window.get();
        if (!checkAgainButton(w) && !saysAny(w, {moneyOutcomeUnknownText(), lostAnswerUnverifiableText(), lostAnswerRefusedText()}))
            out.push_back("the " + pages::wordsOf(p.kind) + " no longer tells the lost answer of " + p.keepsLostOf.toStdString() +
                          " once another one was asked for; it shows: " + shownText(w));
    }
    return out;
}

std::vector<std::string> World::check() {
    std::vector<std::string> out = std::move(violations_);
    violations_.clear();
    for (std::string& v : pageViolations()) out.push_back(std::move(v));
    std::map<std::pair<QString, QString>, int> booked;
    for (const Attempt& a : attempts_) booked[{a.user, a.route}] += a.booked;
    for (const auto& [at, n] : booked) {
        const int allowed = 1 + allowed_[at];
        if (n > allowed)
            out.push_back(std::to_string(n) + " payments booked at " + at.second.toStdString() + " for " + at.first.toStdString() +
                          ", at most " + std::to_string(allowed) + " allowed");
    }
    for (OpenPage& p : pages_) {
        if (p.user != user_ || user_.isEmpty()) continue;
        const QString route = routeOf(p);
        const std::string name = "the " + pages::wordsOf(p.kind);
        if (showsDone(p)) {
            toldDone_.insert({user_, route});
            // Done only for this attempt's own booking (a page that sent nothing tells another
            // page's write of the same payment).
            bool own = false;
            for (const Attempt& a : attempts_)
                if (a.user == user_ && a.booked > 0 && (p.sentKey.isEmpty() ? a.route == route : p.sentKeys.count(a.key) > 0)) own = true;
            if (!own) out.push_back(name + " says done, and " + (p.sentKey.isEmpty() ? "nothing was booked" : "its own attempt was not booked"));
        }
        // A page still at work while the store or its answer comes late (a step holds it), or
        // one whose flow waits at a dialog of a step that acted on another page, tells it later.
        const bool waitsForUser = p.window.get() != actedOn_ && !openOverlays(p.window.get()).empty();
        if (p.owesWords && !saysLost(p) && (waitsForUser || ((storeGate().holding() || !late_.empty()) && !ready(p)))) {
            p.wordsLater = true;
            continue;
        }
        p.wordsLater = false;
        if (p.owesWords && !saysLost(p)) out.push_back(name + " says nothing of its lost answer; it shows: " + shownText(p.window.get()));
    }
    return out;
}

}  // namespace money_model
