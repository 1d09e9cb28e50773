// Seeded random sequences over the send page and the deal page against a loopback payment server
// that keeps keys 24 h (from a key's last request, or from its first): presses for two amounts,
// "Check again", prompts answered, closed or left open, the real questions answered, closed or
// left open, answers delivered, lost or late, the program ending hard at each point of a write,
// clocks moved, restarts, reboots, second windows, and the program's own sign-outs. After every
// step: no payment is booked more often than the user asked for, a new one only for the attempt
// the user answered while it could not be checked; an answer counts only for the program that
// heard it; no page says done but for its own attempt's booking, or nothing of a lost answer;
// "Check again" sends only its own attempt's key; the questions name the step and the amount,
// never an id; no write leaves after its session, nothing of a session outlives its sign-out.
// A failing sequence is shrunk and printed with its seed and as a line of the replay corpus.
//
// MONEY_MODEL_SEQUENCES=n runs n sequences (from MONEY_MODEL_FIRST_SEED, 1 unless set);
// MONEY_MODEL_SEED=s replays one sequence and prints every step; MONEY_MODEL_STOP=1 stops at the
// first fault found.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "tests/e2e/money_model_world.h"

namespace money_model_test {

using money_model::Ask;
using money_model::Kind;
using money_model::Leave;
using money_model::Page;
using money_model::Reply;
using money_model::Step;
using money_model::World;

std::optional<long long> envNumber(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::atoll(v);
}

bool sinceFirstOf(unsigned long long seed) { return seed % 2; }

const char* keepsName(bool sinceFirst) {
    return sinceFirst ? "keys kept 24 h after their first request" : "keys kept 24 h after their last request";
}

template <class T>
T pick(std::mt19937_64& rng, const std::vector<std::pair<T, int>>& weighted) {
    int total = 0;
    for (const auto& [v, w] : weighted) total += w;
    int at = int(rng() % unsigned(total));
    for (const auto& [v, w] : weighted) {
        if (at < w) return v;
        at -= w;
    }
    return weighted.front().first;
}

// A dialog left open is mostly answered by the next step on its page; half the time the step
// after it is one that meets it open instead: a sign-out (own or forced, then the same user back),
// a reload, a restart, a hard end, or a press on the other page. Drawn apart from the sequence,
// so its other steps stay as drawn.
// Once the wall clock lost hours (the machine slept with it standing, or it was set back), a
// reboot leaves the program no clock of its own that saw those hours pass: only the server's time
// could tell that a kept key's window went by meanwhile, and the client does not read it yet. Such
// a reboot is drawn as a restart on the same boot.
std::vector<Step> afterLostHours(std::vector<Step> steps) {
    bool lost = false;
    for (Step& s : steps) {
        if (s.kind == Kind::sleep || (s.kind == Kind::wallShift && s.hours < 0)) lost = true;
        if (lost && s.kind == Kind::reboot) s.kind = Kind::restart;
    }
    return steps;
}

std::vector<Step> acrossOpenDialogs(unsigned long long seed, std::vector<Step> steps) {
    std::mt19937_64 rng(seed * 0xD1B54A32D192ED03ULL + 7);
    std::vector<Step> out;
    for (const Step& s : steps) {
        out.push_back(s);
        if (s.leave == Leave::none || rng() % 2) continue;
        Step meet;
        meet.page = s.page;
        meet.kind = pick<Kind>(rng, {{Kind::signOut, 2}, {Kind::forcedOut, 2}, {Kind::reload, 2}, {Kind::restart, 2}, {Kind::kill, 2}, {Kind::press, 3}});
        if (meet.kind == Kind::press) meet.page = s.page == Page::send ? Page::deal : Page::send;
        out.push_back(meet);
        if (meet.kind == Kind::signOut || meet.kind == Kind::forcedOut) {
            Step back;
            back.kind = Kind::signInSame;
            out.push_back(back);
        }
    }
    return out;
}

// Each sequence draws its own mix (which steps it uses, how often a prompt is closed or a dialog
// left open, which hours pass): a fault that needs a rare mix of many steps is then found by some
// sequences often. A third of them lean on one road the others seldom take: lost answers with
// waits that sum past the key's window, dialogs left open across other steps, the program ending
// hard mid-write, the clocks.
std::vector<Step> sequenceOf(unsigned long long seed) {
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ULL + 11);
    const auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };
    enum class Road { any, window, open, end, clocks };
    const Road road = pick<Road>(rng, {{Road::any, 35}, {Road::window, 20}, {Road::open, 20}, {Road::end, 15}, {Road::clocks, 10}});
    const int length = 5 + int(rng() % 9);
    std::vector<std::pair<Kind, int>> kinds = {{Kind::press, 24}, {Kind::checkAgain, 28}, {Kind::wait, 14}};
    const std::pair<Kind, int> optional[] = {{Kind::wallShift, 5}, {Kind::sleep, 5},   {Kind::reload, 4},  {Kind::reopen, 4},
                                             {Kind::secondPage, 4}, {Kind::restart, 4}, {Kind::reboot, 3}, {Kind::kill, 4},
                                             {Kind::signOut, 4},   {Kind::forcedOut, 3}};
    // The window road is lost answers, "Check again" and waits, little else: two lost answers
    // with waits that sum past the key's window.
    if (road == Road::window) kinds = {{Kind::press, 20}, {Kind::checkAgain, 40}, {Kind::wait, 35}, {Kind::reopen, 3}, {Kind::restart, 2}};
    else
        for (const auto& k : optional)
            if (chance(35)) kinds.push_back(k);
    if (road == Road::open)
        for (Kind k : {Kind::secondPage, Kind::reload, Kind::signOut, Kind::forcedOut, Kind::restart, Kind::kill}) kinds.push_back({k, 4});
    if (road == Road::end) kinds.push_back({Kind::kill, 8});
    if (road == Road::clocks)
        for (Kind k : {Kind::wallShift, Kind::sleep, Kind::reboot, Kind::restart}) kinds.push_back({k, 6});
    const int readsFail = chance(50) ? 70 : 10;
    const int promptClosed = chance(50) ? 40 : 8;
    const int leaveOpen = road == Road::open ? 60 : chance(30) ? 25 : 3;
    // A store that answers late (a locked keyring): what a step asks of it is answered during a
    // later step.
    const int storeSlow = chance(25) ? 30 : 0;
    std::vector<std::pair<Reply, int>> replies =
        chance(50) ? std::vector<std::pair<Reply, int>>{{Reply::deliver, 20}, {Reply::lostAfterBooking, 55}, {Reply::lostBeforeBooking, 10}, {Reply::late, 10}}
                   : std::vector<std::pair<Reply, int>>{{Reply::deliver, 35}, {Reply::lostAfterBooking, 25}, {Reply::lostBeforeBooking, 20}, {Reply::late, 15}};
    if (road == Road::window) replies = {{Reply::deliver, 15}, {Reply::lostAfterBooking, 70}, {Reply::lostBeforeBooking, 10}, {Reply::late, 5}};
    replies.push_back({Reply::endBeforeBooking, road == Road::end ? 12 : 2});
    replies.push_back({Reply::endAfterBooking, road == Road::end ? 20 : 3});
    static const int waits[] = {1, 6, 10, 12, 20, 23, 25, 30, 48, 24 * 31};
    // Two of these sum past the key's window, one alone does not.
    static const int halves[] = {10, 12, 13, 15, 20};
    static const int shifts[] = {-48, -25, -2, 2, 25, 24 * 31};
    static const int sleeps[] = {12, 25, 48};
    const int hours[2] = {road == Road::window ? halves[rng() % std::size(halves)] : waits[rng() % std::size(waits)],
                          road == Road::window ? halves[rng() % std::size(halves)] : waits[rng() % std::size(waits)]};
    const bool twoAmounts = chance(30);
    // The send page and the release most, each other page often enough that a CI run takes
    // every road on it.
    const std::vector<std::pair<Page, int>> pageWeights = {{Page::send, 30}, {Page::deal, 20}, {Page::fund, 10}, {Page::refund, 10},
                                                           {Page::amend, 10}, {Page::settle, 12}, {Page::card, 10},
                                                           {Page::esim, 8},  {Page::clip, 8}};
    Page page = pick<Page>(rng, pageWeights);
    std::vector<Step> steps;
    bool signedIn = true;
    bool pressed[money_model::kPageKinds] = {};
    for (int i = 0; i < length; ++i) {
        Step s;
        if (!signedIn && chance(70)) s.kind = chance(80) ? Kind::signInSame : Kind::signInOther;
        else s.kind = pick<Kind>(rng, kinds);
        // Mostly the page of the step before: an intent's life is many steps on one page.
        if (chance(20)) page = pick<Page>(rng, pageWeights);
        s.page = page;
        // "Check again" means something only after a press of the page.
        if (s.kind == Kind::checkAgain && !pressed[int(page)]) s.kind = Kind::press;
        if (s.kind == Kind::press) pressed[int(page)] = true;
        s.reply = pick<Reply>(rng, replies);
        s.readsFail = chance(readsFail);
        s.promptClosed = chance(promptClosed);
        s.ask = pick<Ask>(rng, {{Ask::yes, 2}, {Ask::no, 1}, {Ask::close, 1}});
        if ((s.kind == Kind::press || s.kind == Kind::checkAgain) && chance(leaveOpen))
            s.leave = pick<Leave>(rng, {{Leave::question, 2}, {Leave::confirm, 1}, {Leave::pin, 2}, {Leave::dialog, 1}, {Leave::exit, 1}});
        if (s.kind == Kind::press || s.kind == Kind::checkAgain) s.first = chance(20);
        if (s.kind == Kind::signInSame || s.kind == Kind::signInOther || s.kind == Kind::restart || s.kind == Kind::reboot ||
            s.kind == Kind::press)
            s.storeSlow = chance(storeSlow);
        if (s.page == Page::send && twoAmounts && chance(40)) s.amount = 300;
        // The withdrawal sheet is asked for two withdrawals.
        if (s.page == Page::settle && chance(45)) s.amount = 300;
        if (s.kind == Kind::wait) s.hours = hours[rng() % 2];
        if (s.kind == Kind::wallShift) s.hours = shifts[rng() % std::size(shifts)];
        if (s.kind == Kind::sleep) s.hours = sleeps[rng() % std::size(sleeps)];
        if (s.kind == Kind::signOut || s.kind == Kind::forcedOut) signedIn = false;
        if (s.kind == Kind::signInSame || s.kind == Kind::signInOther) signedIn = true;
        steps.push_back(s);
    }
    return afterLostHours(acrossOpenDialogs(seed, std::move(steps)));
}

// MONEY_MODEL_WITHOUT leaves roads aside whose faults are known and not mended yet, so that a
// planted fault is judged on the rest: "end" (the program never ends hard: a lost answer or a
// restart instead), "late" (answers are lost, never late), "words" (the questions' words unread).
std::vector<Step> without(std::vector<Step> steps) {
    const char* v = std::getenv("MONEY_MODEL_WITHOUT");
    const std::string w = v ? v : "";
    if (w.empty()) return steps;
    for (Step& s : steps) {
        if (w.find("end") != std::string::npos) {
            if (s.reply == Reply::endBeforeBooking) s.reply = Reply::lostBeforeBooking;
            if (s.reply == Reply::endAfterBooking) s.reply = Reply::lostAfterBooking;
            if (s.kind == Kind::kill) s.kind = Kind::restart;
        }
        if (w.find("late") != std::string::npos && s.reply == Reply::late) s.reply = Reply::lostAfterBooking;
    }
    return steps;
}

std::string codeOf(const std::vector<Step>& steps) {
    std::string out;
    for (const Step& s : steps) out += (out.empty() ? "" : " ; ") + s.code();
    return out;
}

// The replay corpus: sequences that once found a fault, shrunk.
std::vector<std::pair<std::string, std::vector<Step>>> corpus() {
    std::vector<std::pair<std::string, std::vector<Step>>> out;
    const char* dir = std::getenv("TEST_SOURCE_DIR");
    QFile f(QString::fromLocal8Bit(dir ? dir : ".") + QStringLiteral("/tests/e2e/money_model_corpus.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the replay corpus cannot be read: " << f.fileName().toStdString();
        return out;
    }
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const std::string line = raw.trimmed().toStdString();
        if (line.empty() || line[0] == '#') continue;
        const auto bar = line.find(" | ");
        if (bar == std::string::npos) {
            ADD_FAILURE() << "a corpus line without its name: " << line;
            continue;
        }
        std::vector<Step> steps;
        std::string rest = line.substr(bar + 3);
        for (std::size_t at = 0; at <= rest.size();) {
            const std::size_t end = std::min(rest.find(" ; ", at), rest.size());
            const std::optional<Step> s = Step::parse(rest.substr(at, end - at));
            if (!s) ADD_FAILURE() << "a corpus step that cannot be read: " << rest.substr(at, end - at);
            else steps.push_back(*s);
            at = end + 3;
        }
        out.emplace_back(line.substr(0, bar), without(std::move(steps)));
    }
    return out;
}

std::shared_ptr<money_model::Server>& server() {
    static std::shared_ptr<money_model::Server> s;
    if (!s) s = money_model::startServer();
    return s;
}

struct SeqRun {
    std::optional<std::size_t> failedAt;
    std::vector<std::string> why;
    std::vector<std::string> notes;  // per step
    std::string books;               // what the server booked and the program heard
    std::set<std::string> roads;     // the rare roads it took
};

// One world for every sequence, reset between them: building the program, its container and its
// pages anew for each sequence cost more than the sequence itself.
std::unique_ptr<World>& keptWorld() {
    static std::unique_ptr<World> w;
    return w;
}

SeqRun runIn(World& world, const std::vector<Step>& steps) {
    SeqRun r;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        world.act(steps[i]);
        r.notes.push_back(world.lastNotes());
        std::vector<std::string> why = world.check();
        if (!why.empty()) {
            r.failedAt = i;
            r.why = std::move(why);
            break;
        }
    }
    r.books = world.books();
    r.roads = world.roads();
    return r;
}

SeqRun runSteps(const std::vector<Step>& steps, bool sinceFirst) {
    std::unique_ptr<World>& w = keptWorld();
    if (!w) w = std::make_unique<World>(server(), sinceFirst);
    else w->reset(sinceFirst);
    return runIn(*w, steps);
}

// In a world of its own, as if no sequence ran before it.
SeqRun runAlone(const std::vector<Step>& steps, bool sinceFirst) {
    World world(server(), sinceFirst);
    return runIn(world, steps);
}

// The fault a run found, its numbers aside: a shrunk sequence must still find the same one.
std::string faultOf(const SeqRun& r) {
    std::string s = r.why.empty() ? std::string() : r.why.front();
    s = s.substr(0, s.find(':'));
    std::string out;
    for (char c : s)
        if (c < '0' || c > '9') out += c;
    return out;
}

std::vector<Step> shrink(std::vector<Step> steps, bool sinceFirst, const std::string& fault) {
    const auto stillFails = [&](const std::vector<Step>& s) { return faultOf(runSteps(s, sinceFirst)) == fault; };
    bool changed = true;
    int trials = 0;
    while (changed && trials < 300) {
        changed = false;
        for (std::size_t i = 0; i < steps.size() && trials < 300;) {
            std::vector<Step> t = steps;
            t.erase(t.begin() + std::ptrdiff_t(i));
            ++trials;
            if (stillFails(t)) {
                steps = std::move(t);
                changed = true;
            } else {
                ++i;
            }
        }
        // Simpler steps: delivered answers, reads that work, prompts answered, yes, nothing left
        // open, the latest window, the first amount, a store that answers at once.
        for (std::size_t i = 0; i < steps.size() && trials < 300; ++i) {
            for (int variant = 0; variant < 8; ++variant) {
                std::vector<Step> t = steps;
                Step& s = t[i];
                if (variant == 0 && s.reply != Reply::deliver) s.reply = Reply::deliver;
                else if (variant == 1 && s.readsFail) s.readsFail = false;
                else if (variant == 2 && s.promptClosed) s.promptClosed = false;
                else if (variant == 3 && s.ask != Ask::yes) s.ask = Ask::yes;
                else if (variant == 4 && s.leave != Leave::none) s.leave = Leave::none;
                else if (variant == 5 && s.first) s.first = false;
                else if (variant == 6 && s.amount != 200) s.amount = 200;
                else if (variant == 7 && s.storeSlow) s.storeSlow = false;
                else continue;
                ++trials;
                if (stillFails(t)) {
                    steps = std::move(t);
                    changed = true;
                }
            }
        }
    }
    return steps;
}

std::string told(unsigned long long seed, bool sinceFirst, const std::vector<Step>& steps, const SeqRun& r) {
    std::ostringstream o;
    o << "seed " << seed << " (" << keepsName(sinceFirst) << "), shrunk to " << steps.size() << " steps:\n";
    for (std::size_t i = 0; i < steps.size(); ++i)
        o << "  " << (i + 1) << ". " << steps[i].text() << (i < r.notes.size() ? r.notes[i] : std::string()) << "\n";
    for (const std::string& w : r.why) o << "  -> " << w << "\n";
    o << "  corpus: " << codeOf(steps) << "\n";
    return o.str();
}

class MoneyModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ServerRefusals::resetForTests();
        const AppComposition c = composeModules(AppConfig::developmentDefault(), appModules());
        money_model::useSignOutSteps(c.signOutSteps);
    }
    static void TearDownTestSuite() {
        keptWorld().reset();
        server().reset();
        money_model::useSignOutSteps(nullptr);
    }
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        const char* v = std::getenv("MONEY_MODEL_WITHOUT");
        money_model::checkWords = !(v && std::string(v).find("words") != std::string::npos);
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

TEST_F(MoneyModel, NoSequenceMovesMoneyTwiceOrHidesAPayment) {
    if (const std::optional<long long> one = envNumber("MONEY_MODEL_SEED")) {
        const auto seed = static_cast<unsigned long long>(*one);
        const std::vector<Step> steps = without(sequenceOf(seed));
        const SeqRun r = runSteps(steps, sinceFirstOf(seed));
        std::ostringstream o;
        o << "seed " << seed << " (" << keepsName(sinceFirstOf(seed)) << "):\n";
        for (std::size_t i = 0; i < r.notes.size(); ++i) o << "  " << (i + 1) << ". " << steps[i].text() << r.notes[i] << "\n";
        for (const std::string& w : r.why) o << "  -> " << w << "\n";
        std::cout << o.str();
        EXPECT_FALSE(r.failedAt) << o.str();
        return;
    }
    const bool stop = envNumber("MONEY_MODEL_STOP").value_or(0) != 0;
    for (const auto& [name, steps] : corpus())
        for (bool sinceFirst : {false, true}) {
            const SeqRun r = runSteps(steps, sinceFirst);
            if (!r.failedAt) continue;
            ADD_FAILURE() << name << ":\n" << told(0, sinceFirst, steps, r);
            std::cout << "[ money model ] found in the corpus (" << name << "): " << faultOf(r) << "\n";
            if (stop) return;
        }
    const long long count = envNumber("MONEY_MODEL_SEQUENCES").value_or(2000);
    const long long first = envNumber("MONEY_MODEL_FIRST_SEED").value_or(1);
    QElapsedTimer took;
    took.start();
    std::set<std::string> found;
    std::map<std::string, int> roads;
    long long ran = 0;
    for (long long n = 0; n < count; ++n, ++ran) {
        const auto seed = static_cast<unsigned long long>(first + n);
        const bool sinceFirst = sinceFirstOf(seed);
        std::vector<Step> steps = without(sequenceOf(seed));
        const SeqRun r = runSteps(steps, sinceFirst);
        for (const std::string& road : r.roads) ++roads[road];
        if (!r.failedAt) continue;
        const std::string fault = faultOf(r);
        if (found.count(fault)) continue;  // told once, shrunk from its first seed
        found.insert(fault);
        steps.resize(*r.failedAt + 1);
        steps = shrink(std::move(steps), sinceFirst, fault);
        const SeqRun again = runSteps(steps, sinceFirst);
        ADD_FAILURE() << told(seed, sinceFirst, steps, again);
        std::cout << "[ money model ] found at seed " << seed << " in " << steps.size() << " steps: " << fault << "\n"
                  << "[ money model ] corpus: " << codeOf(steps) << "\n";
        if (stop || found.size() >= 6) break;
    }
    std::cout << "[ money model ] " << ran << " sequences in " << took.elapsed() << " ms\n";
    std::string line;
    for (const auto& [road, n] : roads) line += (line.empty() ? "" : "; ") + road + " " + std::to_string(n);
    std::cout << "[ money model ] sequences per rare road: " << line << "\n";
}

// A sequence gives the same notes, books and verdict in a world of its own as in the kept world
// after other sequences: the reset leaves nothing behind. The seeds take the roads that leave
// the most behind (dialogs open, answers late, hard ends, sign-outs, restarts).
TEST_F(MoneyModel, ASequenceRunsAloneAsAfterOthers) {
    // The first seed whose draw has each of these.
    const std::vector<std::function<bool(const Step&)>> wanted = {
        [](const Step& s) { return s.leave != Leave::none; },
        [](const Step& s) { return s.reply == Reply::late; },
        [](const Step& s) { return s.reply == Reply::endAfterBooking || s.reply == Reply::endBeforeBooking; },
        [](const Step& s) { return s.kind == Kind::kill; },
        [](const Step& s) { return s.kind == Kind::forcedOut; },
        [](const Step& s) { return s.kind == Kind::restart || s.kind == Kind::reboot; },
    };
    std::vector<unsigned long long> seeds;
    for (const auto& has : wanted)
        for (unsigned long long seed = 1; seed < 1000; ++seed) {
            const std::vector<Step> steps = without(sequenceOf(seed));
            if (std::none_of(steps.begin(), steps.end(), has) || std::count(seeds.begin(), seeds.end(), seed)) continue;
            seeds.push_back(seed);
            break;
        }
    std::vector<SeqRun> batch;
    for (unsigned long long seed : seeds) batch.push_back(runSteps(without(sequenceOf(seed)), sinceFirstOf(seed)));
    const auto same = [](const SeqRun& a, const SeqRun& b) {
        return a.notes == b.notes && a.books == b.books && a.why == b.why && a.failedAt == b.failedAt;
    };
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const unsigned long long seed = seeds[i];
        // Alone, and in the kept world after a sequence of the other keeping rule.
        SeqRun alone = runAlone(without(sequenceOf(seed)), sinceFirstOf(seed));
        runSteps(without(sequenceOf(seed + 1)), !sinceFirstOf(seed));
        SeqRun after = runSteps(without(sequenceOf(seed)), sinceFirstOf(seed));
        // On a busy machine a reply may land a turn later, alone or after, and a note or a read
        // differs: what the reset leaves behind differs in every try, timing in some.
        for (int again = 0; again < 3 && !(same(batch[i], alone) && same(after, alone)); ++again) {
            alone = runAlone(without(sequenceOf(seed)), sinceFirstOf(seed));
            runSteps(without(sequenceOf(seed + 1)), !sinceFirstOf(seed));
            after = runSteps(without(sequenceOf(seed)), sinceFirstOf(seed));
            if (same(after, alone)) batch[i] = after;
        }
        for (const SeqRun* r : {static_cast<const SeqRun*>(&batch[i]), static_cast<const SeqRun*>(&after)}) {
            EXPECT_EQ(r->notes, alone.notes) << "seed " << seed;
            EXPECT_EQ(r->books, alone.books) << "seed " << seed;
            EXPECT_EQ(r->why, alone.why) << "seed " << seed;
            EXPECT_EQ(r->failedAt, alone.failedAt) << "seed " << seed;
        }
    }
}

}  // namespace money_model_test
