#pragma once

// One run of the money model: the real send page and deal page (widgets with their real state,
// pressed by their visible controls), the session's intents over a protected store, the shared
// client with its money-write transport, the program's own sign-out steps, the real questions,
// and a loopback payment server that keeps keys 24 h. The clocks are the model's: true time
// (the server's), the wall clock's error, the boot clock. A step acts, then the world turns
// until the pages are still (a dialog the step leaves open stays open); `check` reads the
// invariants.
//
// The program can end hard: its memory goes, the protected store keeps only what was written
// before the end, and nothing it sends or is sent afterwards is heard. Each run of the program
// signs its requests with its own token, so the server tells a dead program's writes (dropped)
// and answers (heard by nobody).

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/money_model_pages.h"

class FakeBackend;
struct FakeReply;
struct FakeRequest;
class FakeReplyGate;
class HttpClient;
class MemoryProtectedStore;
class MemorySessionStorage;
class MoneyIntents;
class ModalOverlay;
struct SignOutStep;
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
    kill,         // the program ends hard now: only what the store holds survives
    signOut,      // the user's own sign-out (the program's sign-out steps)
    forcedOut,    // the server ended the session (the same steps, while answers still arrive)
    signInSame,   // the same user signs in again
    signInOther,  // another user signs in
};
enum class Reply {
    deliver,
    lostAfterBooking,
    lostBeforeBooking,
    late,
    endBeforeBooking,  // the program ends hard once the write left, before the server books it
    endAfterBooking,   // the program ends hard once the server booked it, before the answer
};
enum class Ask { yes, no, close };
// What the step leaves open for a later step: the question, the send confirmation, the PIN, the
// money-exit prompt (answered by the next press or "Check again" on that page, closed by a
// sign-out or the program's end), a plain dialog of the session over the page (the shared-link
// question about a payment request, opened once the step is still).
enum class Leave { none, question, confirm, pin, exit, dialog };

struct Step {
    Kind kind = Kind::press;
    Page page = Page::send;
    Reply reply = Reply::deliver;
    bool readsFail = false;     // the page's reads fail while the step runs
    bool promptClosed = false;  // the PIN or the money-exit prompt is closed
    Ask ask = Ask::yes;         // the same-payment or new-payment question
    Leave leave = Leave::none;
    bool first = false;         // on the earliest window of the page (else the latest)
    int amount = 200;           // the send page's amount, in pounds
    int hours = 0;              // for the clock steps (negative: back)
    bool storeSlow = false;     // the protected store answers only once the next step has acted (a locked keyring)
    std::string text() const;
    // One line of the replay corpus, and back.
    std::string code() const;
    static std::optional<Step> parse(const std::string& code);
};

// The composed program's sign-out steps (the test composes the modules once).
void useSignOutSteps(std::shared_ptr<const std::vector<SignOutStep>> steps);

// Whether the questions' words are read (a run that leaves a known open fault of words aside).
extern bool checkWords;

// The loopback server, started once for many runs.
class Server;
std::shared_ptr<Server> startServer();

class World {
public:
    World(std::shared_ptr<Server> server, bool keepsSinceFirst);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Begins a new sequence in this world, as a new world would (its keeping rule anew).
    void reset(bool keepsSinceFirst);

    // Acts one step and turns the world until it is still.
    void act(const Step& step);
    // Every invariant that does not hold now, in words; empty when all hold.
    std::vector<std::string> check();
    // What the step did that the printed sequence should say (questions asked, answers given).
    std::string lastNotes() const { return notes_; }
    // The server's books and what the program heard of them, one line per attempt in order.
    std::string books() const;
    // The rare roads the sequence took so far, in words (for the run's figures).
    const std::set<std::string>& roads() const { return roads_; }

private:
    struct OpenPage {
        Page kind;
        std::unique_ptr<QWidget> window;
        QString user;
        int amount = 200;
        bool owesWords = false;  // its last write's answer was lost: it must say so
        bool wordsLater = false;  // still at work on it while the store answers late: told once it answers
        QString sentKey;         // the key its own last write carried
        QString lostKey;         // the key whose answer it lost (what "Check again" may send)
        std::set<QString> sentKeys;  // every key it sent
        // The withdrawal whose answer the sheet lost while it asks for another: its lost answer
        // stays told after the other ends.
        QString keepsLostOf;
        QString keepsLostKey;
    };
    struct Attempt {
        QString key;
        QString user;
        QString route;
        qint64 trueAt = 0;  // its first arrival, by true time
        qint64 wallAt = 0;  // and by the wall clock
        int boot = 0;
        int booked = 0;
        bool heard = false;      // its program heard the server's answer
        bool knownDone = false;  // its program read a truth that shows it made
        bool lapsed = false;     // the client's clocks put it past its window at some point
    };
    struct Answered {
        QString about;  // the attempt the user answered about
        bool newPayment = false;
        int program = 0;  // the run of the program that heard the answer: only its writes carry it
    };
    void boot();
    void stopProgram();
    void noteRoads(const Step& step);
    void buildContainer();
    void open(Page page, int amount);
    OpenPage* pageOf(Page page, bool first);
    OpenPage* pageOfWindow(QWidget* w);
    void closeAll();
    void press(OpenPage& p, const Step& step);
    void checkAgain(OpenPage& p, const Step& step);
    void turn(OpenPage* p, const Step& step);
    bool ready(OpenPage& p) const;
    bool showsDone(const OpenPage& p) const;
    bool saysLost(const OpenPage& p) const;
    QString routeOf(const OpenPage& p) const;
    std::vector<std::string> surfacesLeft() const;
    void signOut(bool forced);
    void signIn(const QString& user);
    void endProgram(bool hard);
    void answerQuestion(ModalOverlay* o, OpenPage* p, const Step& step);
    struct ExitPrompt;
    void answerExit(bool closed);
    QByteArray arrive(const pages::Write& write, const QByteArray& token, bool& drop, bool& hold);
    // The server booked `route`'s payment for the signed-in user; a read of the running program
    // that shows it tells the program it was made.
    bool shownBooked(const QString& route, const QByteArray& token);
    void keepLostAnswer(OpenPage& p, const Step& step);
    std::vector<std::string> pageViolations() const;
    bool unverifiable(Attempt& a);
    Attempt* latest(const QString& user, const QString& route);
    qint64 wallMs() const;
    qint64 bootMs() const;

    std::shared_ptr<Server> server_;
    std::function<FakeReply(const FakeRequest&)> handler_;  // this world's answers, given to the server at each reset
    bool sinceFirst_ = false;
    std::shared_ptr<MemoryProtectedStore> disk_;  // what survives the program
    std::shared_ptr<MemorySessionStorage> storage_;
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<MoneyIntents> intents_;
    std::shared_ptr<bool> alive_;  // the running program's store writes reach the disk
    std::unique_ptr<di::ProviderContainer> container_;
    std::list<OpenPage> pages_;

    QString user_ = QStringLiteral("user-a");  // empty: nobody signed in
    QString lastUser_ = user_;
    qint64 trueMs_ = 0;       // the server's time since the run began
    qint64 wallErrorMs_ = 0;  // how far the wall clock is off
    qint64 bootStartMs_ = 0;  // true time of this boot's start
    int boot_ = 1;
    int program_ = 0;  // this run of the program (unique across worlds)
    bool readsFail_ = false;
    bool endNow_ = false;  // the server saw the write the program ends hard at
    const Step* step_ = nullptr;  // the step under way (answers its questions and prompts)
    OpenPage* acting_ = nullptr;  // the page whose action or dialog was last answered
    std::string notes_;
    std::vector<std::string> violations_;  // seen while a step ran
    std::set<std::string> roads_;
    int lostAnswers_ = 0;
    int hoursSinceLost_ = 0;  // waited since the first lost answer
    int longestWait_ = 0;     // the longest of those waits

    // The server's books: per route, every key it keeps and when.
    struct Kept {
        qint64 first = 0;
        qint64 last = 0;
    };
    std::map<QString, std::map<QString, Kept>> kept_;
    struct Held {
        std::shared_ptr<FakeReplyGate> gate;
        QString key;
        int program = 0;
    };
    std::vector<Held> late_;
    int arrivals_ = 0;
    int ownArrivals_ = 0;  // of the acting page's own route
    // Keyed writes of the running program that left the client and have not reached the server
    // yet: a step does not rest while one is on its way (a write a late store let go as the
    // pages of its session closed arrives within the step that let it go).
    std::set<QString> onTheWire_;
    std::shared_ptr<void> wireWatch_;
    // A write belongs to the page whose step let its key leave the client, whenever it reaches
    // the server (a late store holds it past that step), never to the page acting then.
    struct Maker {
        QPointer<QWidget> window;  // none: no page acted (a late store or a prompt let it go)
        int program = 0;
        int step = 0;
    };
    std::map<QString, Maker> madeBy_;
    // Pages whose step ended with their write under way and no key of theirs gone yet (a store
    // answering late, a prompt left open), by route: what one of them lets go later is theirs.
    std::vector<std::pair<QString, Maker>> waitsToSend_;
    std::set<const QWidget*> madeNow_;  // windows that let a key go in this step
    int steps_ = 0;                     // steps acted in this sequence
    std::set<QWidget*> owedNow_;        // other pages whose held write's answer was lost in this step
    const QWidget* actedOn_ = nullptr;  // the window the last step acted on (answering its dialogs)
    std::shared_ptr<void> makerWatch_;
    OpenPage* makerOf(const QString& key, const QString& route);

    std::vector<Attempt> attempts_;  // in order of first arrival
    // Per user and route: the payments the user may have booked (one, plus one for each new
    // payment the rules allow).
    std::map<std::pair<QString, QString>, int> allowed_;
    std::map<std::pair<QString, QString>, Answered> answered_;
    std::set<std::pair<QString, QString>> toldDone_;
    bool checkingStep_ = false;
    bool holdsStore_ = false;  // this world's step holds the store (it answers late)
    std::shared_ptr<ExitPrompt> exitOpen_;  // the money-exit prompt left open
};

}  // namespace money_model
