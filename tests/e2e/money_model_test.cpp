// Seeded random sequences over the send page and the deal page against a loopback payment server
// that keeps keys 24 h (from a key's last request, or from its first): presses, "Check again",
// prompts answered or closed, the questions answered, answers delivered, lost or late, clocks
// moved, restarts, reboots and sign-outs. After every step: no intent is booked more often than
// the user asked for, no page says done for nothing or nothing of a lost answer, no write leaves
// after its session, nothing of a session outlives its sign-out. A failing sequence is shrunk
// and printed with its seed.
//
// MONEY_MODEL_SEQUENCES=n runs n sequences (from MONEY_MODEL_FIRST_SEED, 1 unless set);
// MONEY_MODEL_SEED=s replays one sequence and prints every step.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdlib>
#include <iostream>
#include <set>
#include <random>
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
using money_model::Page;
using money_model::Reply;
using money_model::Step;
using money_model::World;

std::optional<long long> envNumber(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::atoll(v);
}

KeyedPayments::Keeps keepsOf(unsigned long long seed) { return seed % 2 ? KeyedPayments::Keeps::sinceFirst : KeyedPayments::Keeps::sinceLast; }

const char* keepsName(KeyedPayments::Keeps k) {
    return k == KeyedPayments::Keeps::sinceLast ? "keys kept 24 h after their last request" : "keys kept 24 h after their first request";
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

// Each sequence draws its own mix (which steps it uses, how often a prompt is closed, which
// hours pass): a fault that needs a rare mix of many steps is then found by some sequences often.
std::vector<Step> sequenceOf(unsigned long long seed) {
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ULL + 7);
    const auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };
    const int length = 5 + int(rng() % 10);
    std::vector<std::pair<Kind, int>> kinds = {{Kind::press, 24}, {Kind::checkAgain, 30}, {Kind::wait, 16}};
    const std::pair<Kind, int> optional[] = {{Kind::wallShift, 5}, {Kind::sleep, 5},   {Kind::reload, 4},  {Kind::reopen, 5},
                                             {Kind::secondPage, 3}, {Kind::restart, 5}, {Kind::reboot, 3}, {Kind::signOut, 4},
                                             {Kind::forcedOut, 3}};
    for (const auto& k : optional)
        if (chance(40)) kinds.push_back(k);
    const int readsFail = chance(50) ? 80 : 10;
    const int promptClosed = chance(50) ? 50 : 10;
    const std::vector<std::pair<Reply, int>> replies =
        chance(50) ? std::vector<std::pair<Reply, int>>{{Reply::deliver, 20}, {Reply::lostAfterBooking, 60}, {Reply::lostBeforeBooking, 10}, {Reply::late, 10}}
                   : std::vector<std::pair<Reply, int>>{{Reply::deliver, 35}, {Reply::lostAfterBooking, 25}, {Reply::lostBeforeBooking, 25}, {Reply::late, 15}};
    static const int waits[] = {1, 6, 10, 12, 20, 23, 25, 30, 48, 24 * 31};
    static const int shifts[] = {-48, -25, -2, 2, 25, 24 * 31};
    static const int sleeps[] = {12, 25, 48};
    const int hours[2] = {waits[rng() % std::size(waits)], waits[rng() % std::size(waits)]};
    Page page = rng() % 2 ? Page::send : Page::deal;
    std::vector<Step> steps;
    bool signedIn = true;
    bool pressed[2] = {false, false};
    for (int i = 0; i < length; ++i) {
        Step s;
        if (!signedIn && chance(70)) s.kind = chance(80) ? Kind::signInSame : Kind::signInOther;
        else s.kind = pick<Kind>(rng, kinds);
        // Mostly the page of the step before: an intent's life is many steps on one page.
        if (chance(20)) page = rng() % 2 ? Page::send : Page::deal;
        s.page = page;
        // "Check again" means something only after a press of the page.
        if (s.kind == Kind::checkAgain && !pressed[int(page)]) s.kind = Kind::press;
        if (s.kind == Kind::press) pressed[int(page)] = true;
        s.reply = pick<Reply>(rng, replies);
        s.readsFail = chance(readsFail);
        s.promptClosed = chance(promptClosed);
        s.ask = pick<Ask>(rng, {{Ask::yes, 2}, {Ask::no, 1}, {Ask::close, 1}});
        if (s.kind == Kind::wait) s.hours = hours[rng() % 2];
        if (s.kind == Kind::wallShift) s.hours = shifts[rng() % std::size(shifts)];
        if (s.kind == Kind::sleep) s.hours = sleeps[rng() % std::size(sleeps)];
        if (s.kind == Kind::signOut || s.kind == Kind::forcedOut) signedIn = false;
        if (s.kind == Kind::signInSame || s.kind == Kind::signInOther) signedIn = true;
        steps.push_back(s);
    }
    return steps;
}

Step stepOf(Kind kind, Page page, Reply reply = Reply::deliver, bool readsFail = false, bool promptClosed = false, Ask ask = Ask::yes,
            int hours = 0) {
    Step s;
    s.kind = kind;
    s.page = page;
    s.reply = reply;
    s.readsFail = readsFail;
    s.promptClosed = promptClosed;
    s.ask = ask;
    s.hours = hours;
    return s;
}

// Sequences that once found a fault, shrunk: every run replays them first, under both servers.
std::vector<std::pair<const char*, std::vector<Step>>> corpus() {
    const auto wait = [](int h) { return stepOf(Kind::wait, Page::send, Reply::deliver, false, false, Ask::yes, h); };
    return {
        {"the deal page's closed money-exit prompt on Check again, then time",
         {stepOf(Kind::press, Page::deal, Reply::lostAfterBooking, true), wait(20),
          stepOf(Kind::checkAgain, Page::deal, Reply::deliver, true, true), wait(10), stepOf(Kind::checkAgain, Page::deal, Reply::deliver, true)}},
        {"a yes to a new payment, then the PIN closed",
         {stepOf(Kind::press, Page::send, Reply::lostAfterBooking, true), wait(25), stepOf(Kind::checkAgain, Page::send),
          stepOf(Kind::checkAgain, Page::send, Reply::deliver, false, true, Ask::yes), stepOf(Kind::press, Page::send)}},
        {"a start with the wall clock a month ahead",
         {stepOf(Kind::press, Page::send, Reply::lostAfterBooking), stepOf(Kind::wallShift, Page::send, Reply::deliver, false, false, Ask::yes, 744),
          stepOf(Kind::restart, Page::send), stepOf(Kind::press, Page::send)}},
    };
}

struct SeqRun {
    std::optional<std::size_t> failedAt;
    std::vector<std::string> why;
    std::vector<std::string> notes;  // per step
};

SeqRun runSteps(const std::vector<Step>& steps, KeyedPayments::Keeps keeps) {
    SeqRun r;
    World world(keeps);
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
    return r;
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

std::vector<Step> shrink(std::vector<Step> steps, KeyedPayments::Keeps keeps, const std::string& fault) {
    const auto stillFails = [&](const std::vector<Step>& s) { return faultOf(runSteps(s, keeps)) == fault; };
    bool changed = true;
    int trials = 0;
    while (changed && trials < 400) {
        changed = false;
        for (std::size_t i = 0; i < steps.size() && trials < 400;) {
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
        // Simpler steps: delivered answers, reads that work, prompts answered, yes.
        for (std::size_t i = 0; i < steps.size() && trials < 400; ++i) {
            const Step plain = steps[i];
            for (int variant = 0; variant < 4; ++variant) {
                std::vector<Step> t = steps;
                Step& s = t[i];
                if (variant == 0 && s.reply != Reply::deliver) s.reply = Reply::deliver;
                else if (variant == 1 && s.readsFail) s.readsFail = false;
                else if (variant == 2 && s.promptClosed) s.promptClosed = false;
                else if (variant == 3 && s.ask != Ask::yes) s.ask = Ask::yes;
                else continue;
                ++trials;
                if (stillFails(t)) {
                    steps = std::move(t);
                    changed = true;
                }
            }
            Q_UNUSED(plain);
        }
    }
    return steps;
}

std::string told(unsigned long long seed, KeyedPayments::Keeps keeps, const std::vector<Step>& steps, const SeqRun& r) {
    std::ostringstream o;
    o << "seed " << seed << " (" << keepsName(keeps) << "), shrunk to " << steps.size() << " steps:\n";
    for (std::size_t i = 0; i < steps.size(); ++i)
        o << "  " << (i + 1) << ". " << steps[i].text() << (i < r.notes.size() ? r.notes[i] : std::string()) << "\n";
    for (const std::string& w : r.why) o << "  -> " << w << "\n";
    return o.str();
}

class MoneyModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ServerRefusals::resetForTests();
        composeModules(AppConfig::developmentDefault(), appModules());
    }
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

TEST_F(MoneyModel, NoSequenceMovesMoneyTwiceOrHidesAPayment) {
    if (const std::optional<long long> one = envNumber("MONEY_MODEL_SEED")) {
        const auto seed = static_cast<unsigned long long>(*one);
        const std::vector<Step> steps = sequenceOf(seed);
        const SeqRun r = runSteps(steps, keepsOf(seed));
        std::ostringstream o;
        o << "seed " << seed << " (" << keepsName(keepsOf(seed)) << "):\n";
        for (std::size_t i = 0; i < r.notes.size(); ++i) o << "  " << (i + 1) << ". " << steps[i].text() << r.notes[i] << "\n";
        for (const std::string& w : r.why) o << "  -> " << w << "\n";
        std::cout << o.str();
        EXPECT_FALSE(r.failedAt) << o.str();
        return;
    }
    for (const auto& [name, steps] : corpus())
        for (KeyedPayments::Keeps keeps : {KeyedPayments::Keeps::sinceLast, KeyedPayments::Keeps::sinceFirst}) {
            const SeqRun r = runSteps(steps, keeps);
            if (r.failedAt) ADD_FAILURE() << name << ":\n" << told(0, keeps, steps, r);
        }
    // Seeds whose sequences once ended the program: a lost answer kept for a user who had signed
    // out read its stored entries after they were freed.
    for (unsigned long long seed : {5793ULL, 5985ULL}) {
        const std::vector<Step> steps = sequenceOf(seed);
        const SeqRun r = runSteps(steps, keepsOf(seed));
        if (r.failedAt) ADD_FAILURE() << told(seed, keepsOf(seed), steps, r);
    }
    const long long count = envNumber("MONEY_MODEL_SEQUENCES").value_or(250);
    const long long first = envNumber("MONEY_MODEL_FIRST_SEED").value_or(1);
    QElapsedTimer took;
    took.start();
    std::set<std::string> found;
    for (long long n = 0; n < count; ++n) {
        const auto seed = static_cast<unsigned long long>(first + n);
        const KeyedPayments::Keeps keeps = keepsOf(seed);
        std::vector<Step> steps = sequenceOf(seed);
        const SeqRun r = runSteps(steps, keeps);
        if (!r.failedAt) continue;
        const std::string fault = faultOf(r);
        if (found.count(fault)) continue;  // told once, shrunk from its first seed
        found.insert(fault);
        steps.resize(*r.failedAt + 1);
        steps = shrink(std::move(steps), keeps, fault);
        const SeqRun again = runSteps(steps, keeps);
        ADD_FAILURE() << told(seed, keeps, steps, again);
        if (found.size() >= 6) break;
    }
    std::cout << "[ money model ] " << count << " sequences in " << took.elapsed() << " ms\n";
}

}  // namespace money_model_test
