#pragma once

// One run of the money model: the real send page and deal page (widgets with their real state,
// pressed by their visible controls), the session's intents over a protected store, the shared
// client with its money-write transport, and a loopback payment server that keeps keys 24 h.
// The clocks are the model's: true time (the server's), the wall clock's error, the boot clock.
// A step acts, then the world turns until the pages are still; `check` reads the invariants.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/fake_backend/keyed_payments.h"

class FakeBackend;
class HttpClient;
class MemoryProtectedStore;
class MemorySessionStorage;
class MoneyIntents;
namespace di {
class ProviderContainer;
}

namespace money_model {

enum class Kind {
    press,        // the page's money action, its confirmation and prompt
    checkAgain,   // the page's "Check again"
    wait,         // time passes: every clock moves
    wallShift,    // the wall clock is set forward or back
    sleep,        // the machine sleeps: the boot clock and the server move, the wall clock does not
    reload,       // the page reads its truth again (closed and opened at once)
    reopen,       // the page closed, then opened again
    secondPage,   // another window of the same page
    restart,      // the program closed and started again (the store stays)
    reboot,       // a restart on a new boot: the boot clock starts again
    signOut,      // the user's own sign-out
    forcedOut,    // the server ended the session
    signInSame,   // the same user signs in again
    signInOther,  // another user signs in
};
enum class Page { send, deal };
enum class Reply { deliver, lostAfterBooking, lostBeforeBooking, late };
enum class Ask { yes, no, close };

struct Step {
    Kind kind = Kind::press;
    Page page = Page::send;
    Reply reply = Reply::deliver;
    bool readsFail = false;     // the page's reads fail while the step runs
    bool promptClosed = false;  // the PIN or the money-exit prompt is closed
    Ask ask = Ask::yes;         // the same-payment or new-payment question
    int hours = 0;              // for the clock steps (negative: back)
    std::string text() const;
};

class World {
public:
    explicit World(KeyedPayments::Keeps keeps);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Acts one step and turns the world until it is still.
    void act(const Step& step);
    // Every invariant that does not hold now, in words; empty when all hold.
    std::vector<std::string> check();
    // What the step did that the printed sequence should say (questions asked, answers given).
    std::string lastNotes() const { return notes_; }

private:
    struct OpenPage {
        Page kind;
        std::unique_ptr<QWidget> window;
        QString user;
        bool owesWords = false;  // its last write's answer was lost: it must say so
    };
    void boot();
    void buildContainer();
    void open(Page page);
    OpenPage* pageOf(Page page);
    void closeAll();
    void press(OpenPage& p, const Step& step);
    void checkAgain(OpenPage& p, const Step& step);
    void turn(OpenPage* p, const Step& step);
    bool ready(OpenPage& p) const;
    bool showsDone(const OpenPage& p) const;
    bool saysLost(const OpenPage& p) const;
    QString pathOf(Page page) const;
    std::vector<std::string> surfacesLeft() const;
    void signOut();
    void signIn(const QString& user);
    qint64 wallMs() const;
    qint64 bootMs() const;

    KeyedPayments::Keeps keeps_;
    std::unique_ptr<FakeBackend> backend_;
    std::unique_ptr<KeyedPayments> pay_;
    std::shared_ptr<MemorySessionStorage> storage_;
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<MemoryProtectedStore> store_;
    std::shared_ptr<MoneyIntents> intents_;
    std::unique_ptr<di::ProviderContainer> container_;
    std::vector<OpenPage> pages_;

    QString user_ = QStringLiteral("user-a");  // empty: nobody signed in
    QString lastUser_ = user_;
    qint64 trueMs_ = 0;       // the server's time since the run began
    qint64 wallErrorMs_ = 0;  // how far the wall clock is off
    qint64 bootStartMs_ = 0;  // true time of this boot's start
    int boot_ = 1;
    bool readsFail_ = false;
    const Step* step_ = nullptr;  // the step under way (answers its questions and prompts)
    std::string notes_;
    std::vector<std::string> violations_;  // seen while a step ran
    // Per user and route: the payments the user may have booked (one, plus one for each new
    // payment the user asked for whose write left), and which keys are whose.
    std::map<std::pair<QString, QString>, int> allowed_;
    std::map<QString, QString> keyUser_;
    std::set<QString> newAskedFor_;
    std::set<std::pair<QString, QString>> toldDone_;
    std::set<std::pair<QString, QString>> answered_;  // the last write there was answered done
    // Per user and route: when the last key first arrived, by the true and the wall clock. An
    // attempt both clocks put past the keeping time may be forgotten, and its next press is then
    // a new payment.
    std::map<std::pair<QString, QString>, std::pair<qint64, qint64>> lastKeyAt_;
};

}  // namespace money_model
