/*
 * Tests the contract wizard's state object without any widgets, from checking the steps to signing
 * the finished contract. WizardRig joins it to a mock repository, an in-memory store, a clock that
 * stands still and a fake UI that records what the wizard asks for. Calling reopen() builds a new
 * wizard over the same store, which is how a test closes the wizard and comes back to a saved
 * draft. Edits schedule a delayed save, destroying the wizard stores what is still pending, and a
 * successful submit clears the draft, so several tests depend on when the wizard is reset. The
 * last test swaps in a UI whose sheets act on the repository, to show that the final page follows
 * the contract itself.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/contracts/data/mock_contract_repository.h"
#include "app/features/contracts/presentation/controllers/contract_wizard_state.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Stands in for the screen: it notes each request, and its sheets answer at once with the values
// set here, so a submit does not wait for a user.
class WizardFakeUi : public ContractWizardUi {
public:
    QStringList snacks;
    int leaves = 0;
    int changes = 0;
    int invites = 0;
    // False is what the wizard gets when the user puts the invitation off.
    bool inviteAnswer = false;
    // Empty stands for a sign sheet that was dismissed without signing.
    std::optional<ContractSignOutcome> signAnswer;
    QString shared;
    QString opened;

    void wizardChanged() override { ++changes; }
    void showSnack(const QString& message) override { snacks << message; }
    void leave() override { ++leaves; }
    QCoro::Task<bool> openInviteSheet(QString, QString, QString, std::optional<QString>) override {
        ++invites;
        co_return bool(inviteAnswer);
    }
    QCoro::Task<std::optional<ContractSignOutcome>> openSignSheet(QString, QString) override {
        co_return std::optional<ContractSignOutcome>(signAnswer);
    }
    void shareText(const QString& text) override { shared = text; }
    void openDetail(const QString& id) override { opened = id; }
};

// Previews answer after a delay the test picks per call, so replies can arrive out of order.
class WizardRepository : public MockContractRepository {
public:
    // One entry is used up for each preview call; an empty queue means an immediate answer.
    std::deque<int> previewDelays;
    std::deque<QString> previewTexts;
    int creates = 0;
    // Gives a test the time to close the wizard while the create request is still running.
    int createDelayMs = 0;

    QCoro::Task<QString> previewContractText(ContractCreateDraft) override {
        // Delay and text are both taken before the wait, so they belong to the call in the order
        // of calling, whichever reply finishes first.
        const int delay = previewDelays.empty() ? 0 : previewDelays.front();
        if (!previewDelays.empty()) previewDelays.pop_front();
        const QString text = previewTexts.empty() ? QStringLiteral("text") : previewTexts.front();
        if (!previewTexts.empty()) previewTexts.pop_front();
        if (delay > 0) {
            // The timer lives in the coroutine's frame and so survives the suspension. With a
            // delay of 0 the coroutine never suspends.
            QTimer t;
            t.setSingleShot(true);
            t.start(delay);
            co_await t;
        }
        co_return text;
    }
    QCoro::Task<ContractCreateResult> createContract(ContractCreateDraft draft) override {
        // Counted before the delay, so a request that is still running already shows.
        ++creates;
        if (createDelayMs > 0) {
            QTimer t;
            t.setSingleShot(true);
            t.start(createDelayMs);
            co_await t;
        }
        auto task = MockContractRepository::createContract(std::move(draft));
        co_return co_await std::move(task);
    }
};

// A free function with the repository passed by value: the coroutine's frame then owns a reference
// until the answer is there. Captures of a coroutine lambda would live only as long as the lambda
// object.
QCoro::Task<std::vector<ContractTemplate>> wizardTemplatesOf(std::shared_ptr<ContractRepository> repo) {
    auto t = repo->fetchTemplates();
    co_return co_await std::move(t);
}

// A code that the samples lack gives a default template and no error, so check the spelling first
// when a test that uses this fails oddly.
ContractTemplate wizardTemplate(const QString& code) {
    MockContractRepository samples;
    for (const ContractTemplate& t : runTask(samples.fetchTemplates()))
        if (t.code == code) return t;
    return {};
}

// The wizard is declared last and destroyed first, so the UI and the draft store are still there
// for its closing save. The clock lambda holds `this`, so a rig must stay where it was built.
struct WizardRig {
    std::shared_ptr<WizardRepository> repo = std::make_shared<WizardRepository>();
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    // Milliseconds. Time does not advance by itself, so a stored draft does not grow old during a
    // test.
    qint64 now = 1'700'000'000'000;
    std::shared_ptr<SecureContractDraftStore> drafts =
        std::make_shared<SecureContractDraftStore>(store, [this] { return now; });
    WizardFakeUi ui;
    // What the wizard opens its sheets and snacks through (`ui` unless a test puts its own).
    ContractWizardUi* sheets = &ui;
    std::unique_ptr<ContractWizardState> wizard;

    explicit WizardRig(QString userId = QStringLiteral("u1"), QString name = QStringLiteral("Mona Adel")) {
        reopen(std::move(userId), std::move(name));
    }
    // Opens a new wizard for a user over the rig's current store and sheets. Anything a test
    // replaces in the rig reaches the wizard only through this call.
    void reopen(QString userId = QStringLiteral("u1"), QString name = QStringLiteral("Mona Adel")) {
        ContractWizardDeps deps;
        deps.repository = repo;
        deps.center = std::make_shared<ContractCenterController>(repo);
        deps.drafts = drafts;
        std::shared_ptr<ContractRepository> r = repo;
        deps.templates = [r] { return wizardTemplatesOf(r); };
        deps.user = ContractWizardUser{userId, name, QStringLiteral("+201000000111")};
        // Short enough to wait for, yet long enough for several edits in a row to fall into one
        // save.
        deps.saveDelayMs = 60;
        // The new wizard is constructed before the assignment destroys the old one. A test that
        // needs the old one's closing save out of the way first has to reset the pointer itself.
        wizard = std::make_unique<ContractWizardState>(std::move(deps), sheets);
        // Looking for a stored draft finishes later, so tests wait for offeredDraft() after this.
        wizard->open();
    }
    // Returns the raw stored value, or an empty string when the user has no draft.
    QString stored(const QString& userId = QStringLiteral("u1")) const {
        return store->value(SecureContractDraftStore::keyFor(userId)).value_or(QString());
    }
    // Enters just enough for each step to pass: a template, a title of at least 5 characters, an
    // amount above zero and the one required field. The edits also schedule a save.
    void fillValid() {
        wizard->pickTemplate(wizardTemplate(QStringLiteral("SERVICE")));
        wizard->setTitle(QStringLiteral("Logo design"));
        wizard->setAmount(QStringLiteral("1500"));
        wizard->setFieldText(QStringLiteral("service_description"), QStringLiteral("A logo"));
    }
};

// A stored value is a time, a bar and then JSON. Cutting at the first bar leaves bars inside the
// JSON alone. Without a bar there is no result, so callers that dereference it must know that a
// draft is stored.
std::optional<ContractWizardDraft> wizardDraftOf(const QString& stored) {
    const qsizetype bar = stored.indexOf(QLatin1Char('|'));
    if (bar < 0) return std::nullopt;
    return ContractWizardDraft::fromJson(json::parse(stored.mid(bar + 1).toUtf8()).value);
}

}  // namespace

// Step 0 is the template, step 1 the title and amount, step 2 the template's fields and the dates.
// An empty result means that the step passes.
TEST(ContractWizardSteps, ValidationTable) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    WizardRig rig;
    ContractWizardState& w = *rig.wizard;
    EXPECT_EQ(w.validateStep(0), QStringLiteral("Choose the contract type first."));
    w.pickTemplate(wizardTemplate(QStringLiteral("SERVICE")));
    EXPECT_FALSE(w.validateStep(0));
    struct Case {
        const char* title;
        const char* amount;
        const char* message;  // null: passes
    };
    // " abcd " has only 4 characters once trimmed. A comma is read as a decimal sign, so "1,5"
    // passes, while "1,000" has three decimals and is refused instead of being taken for a
    // thousand. Zero gets a message of its own, apart from the one for malformed input.
    const Case cases[] = {
        {" abcd ", "100", "Write a clear contract title (at least 5 characters)."},
        {"abcde", "١٥٠٠٫٥", nullptr},
        {"abcde", "1,5", nullptr},
        {"abcde", "1,000", "Enter a valid amount in Egyptian pounds, with at most two decimal places."},
        {"abcde", "0", "The contract value must be greater than zero."},
        {"abcde", "0.00", "The contract value must be greater than zero."},
        {"abcde", ".5", "Enter a valid amount in Egyptian pounds, with at most two decimal places."},
        {"abcde", "12.345", "Enter a valid amount in Egyptian pounds, with at most two decimal places."},
        {"abcde", "   ", "The contract value is required — it is held in escrow after both parties sign."},
        {"abcde", "-5", "Enter a valid amount in Egyptian pounds, with at most two decimal places."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        w.setTitle(QString::fromUtf8(c.title));
        w.setAmount(QString::fromUtf8(c.amount));
        const std::optional<QString> m = w.validateStep(1);
        if (c.message) EXPECT_EQ(m, QString::fromUtf8(c.message));
        else EXPECT_FALSE(m) << m->toStdString();
    }
    w.setAmount(QStringLiteral("١٥٠٠٫٥"));
    // Arabic digits and the Arabic decimal sign become plain ones for sending, and the single
    // decimal is not padded to two.
    EXPECT_EQ(w.buildDraft().amountEgp, QStringLiteral("1500.5"));

    EXPECT_EQ(w.validateStep(2), QStringLiteral("Complete “Description of the required service” — it is required to build the contract text."));
    w.setFieldText(QStringLiteral("service_description"), QStringLiteral(" x "));
    // The flag says which date is meant, true for the start and false for the end. A contract may
    // start and end on the same day.
    w.datePicked(true, QDate(2027, 5, 2));
    w.datePicked(false, QDate(2027, 5, 2));
    EXPECT_FALSE(w.validateStep(2));
    // One day before the start is the smallest difference that has to fail.
    w.datePicked(false, QDate(2027, 5, 1));
    EXPECT_EQ(w.validateStep(2), QStringLiteral("The end date is before the start date."));
    // A dismissed picker keeps the date.
    w.datePicked(false, std::nullopt);
    // The impossible end date is kept as picked; it is validation that reports it, not the setter.
    EXPECT_EQ(w.endDate(), QDate(2027, 5, 1));

    // Submitting with a failing step moves there and says why; nothing is created.
    w.setTitle(QStringLiteral("abc"));
    runTask(w.submit());
    // Step 2 is failing as well because of the dates, so this also shows that submit() stops at
    // the earliest failing step.
    EXPECT_EQ(w.step(), 1);
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("Write a clear contract title (at least 5 characters)."));
    EXPECT_EQ(rig.repo->creates, 0);

    // Back at step 0 leaves the screen.
    w.back();
    // The first call went from step 1 to step 0, and this one has no step left to go back to.
    w.back();
    EXPECT_EQ(rig.ui.leaves, 1);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Compares what is sent with what is remembered: buildDraft() trims and filters by the current
// template, while snapshot() keeps what was typed.
TEST(ContractWizardSteps, BuildDraftFieldsLocationAndPartyName) {
    WizardRig rig;
    ContractWizardState& w = *rig.wizard;
    // Texts typed for a template left behind are not sent.
    w.pickTemplate(wizardTemplate(QStringLiteral("SUPPLY")));
    w.setFieldText(QStringLiteral("goods_description"), QStringLiteral("chairs"));
    w.pickTemplate(wizardTemplate(QStringLiteral("CUSTOM")));
    w.setFieldText(QStringLiteral("custom_body"), QStringLiteral("  all terms  "));
    w.setStandaloneLocation(QStringLiteral(" Giza "));
    w.setTitle(QStringLiteral("  Title here "));
    ContractCreateDraft d = w.buildDraft();
    EXPECT_EQ(d.templateCode, QStringLiteral("CUSTOM"));
    EXPECT_EQ(d.title, QStringLiteral("Title here"));
    EXPECT_EQ(d.fieldValues.value(QStringLiteral("custom_body")), QStringLiteral("all terms"));
    EXPECT_FALSE(d.fieldValues.contains(QStringLiteral("goods_description")));
    // Nobody typed this: the user's own name is filled in for party A, the role a new wizard
    // starts with.
    EXPECT_EQ(d.fieldValues.value(QStringLiteral("party_a_name")), QStringLiteral("Mona Adel"));
    EXPECT_EQ(d.location, QStringLiteral("Giza"));
    // No amount was entered, so it is left out and not sent as an empty text.
    EXPECT_FALSE(d.amountEgp);
    // The field survives the change for the snapshot.
    EXPECT_EQ(w.snapshot().fieldValues.value(QStringLiteral("goods_description")), QStringLiteral("chairs"));

    // A template with a "location" key sends that field, not the separate one.
    w.pickTemplate(wizardTemplate(QStringLiteral("RENT")));
    w.setFieldText(QStringLiteral("location"), QStringLiteral(" Alexandria "));
    // As party B the user's name must no longer be sent as that of party A.
    w.setRole(ContractPartyRole::partyB);
    w.setFieldText(QStringLiteral("party_b_name"), QStringLiteral("typed"));
    d = w.buildDraft();
    EXPECT_EQ(d.location, QStringLiteral("Alexandria"));
    EXPECT_EQ(d.fieldValues.value(QStringLiteral("location")), QStringLiteral("Alexandria"));
    EXPECT_FALSE(d.fieldValues.contains(QStringLiteral("party_a_name")));
    EXPECT_EQ(d.myRole, ContractPartyRole::partyB);

    // A name of spaces only counts as no name, so the key is missing altogether and not sent
    // blank.
    WizardRig nameless(QStringLiteral("u2"), QStringLiteral("  "));
    nameless.wizard->pickTemplate(wizardTemplate(QStringLiteral("SERVICE")));
    EXPECT_FALSE(nameless.wizard->buildDraft().fieldValues.contains(QStringLiteral("party_a_name")));
}

// Checks the stored format, the exact moment of expiry, how damaged values are read, and that a
// failing store does no harm.
TEST(ContractDraftStore, FormatExpiryBoundaryAndClamps) {
    auto store = std::make_shared<MemoryProtectedStore>();
    qint64 now = 10'000'000'000;
    // The clock reads the local variable by reference, so changing it moves the time for the
    // store.
    SecureContractDraftStore drafts(store, [&now] { return now; });
    const QString key = SecureContractDraftStore::keyFor(QStringLiteral("u1"));
    ContractWizardDraft d;
    d.templateCode = QStringLiteral("SERVICE");
    d.step = 2;
    // The spaces must survive storing, as a draft keeps what was typed and trimming belongs to
    // sending.
    d.title = QStringLiteral(" as typed ");
    d.startDate = QDateTime(QDate(2027, 3, 5), QTime(0, 0));
    runTask(drafts.write(QStringLiteral("u1"), d));
    const QString value = store->value(key).value();
    // Pins the format down to the order of the keys: the time of writing in milliseconds, a bar,
    // then the JSON. Changing it affects how drafts already stored are read.
    EXPECT_TRUE(value.startsWith(QStringLiteral("10000000000|{\"template_code\":\"SERVICE\",\"step\":2,\"my_role_b\":false,")));
    EXPECT_TRUE(value.contains(QStringLiteral("\"start_date\":\"2027-03-05T00:00:00.000\"")));
    // Values that were not set are left out of the JSON.
    EXPECT_FALSE(value.contains(QStringLiteral("delivery_type")));
    EXPECT_EQ(runTask(drafts.read(QStringLiteral("u1"))), d);
    EXPECT_FALSE(runTask(drafts.read(QStringLiteral("u2"))));

    // A draft exactly as old as the limit is still valid. One millisecond more makes it expire,
    // and the read that finds this also deletes it.
    now += SecureContractDraftStore::kMaxAgeMs;
    EXPECT_TRUE(runTask(drafts.read(QStringLiteral("u1"))));
    now += 1;
    EXPECT_FALSE(runTask(drafts.read(QStringLiteral("u1"))));
    EXPECT_FALSE(store->contains(key));

    for (const char* bad : {"no bar", "12a|{}", "|{}"}) {
        // Seeding puts a raw value in place. A value without a bar or without a proper number
        // before it gives no draft but is left in the store, unlike an expired one.
        store->seed(key, QString::fromLatin1(bad));
        EXPECT_FALSE(runTask(drafts.read(QStringLiteral("u1")))) << bad;
        EXPECT_TRUE(store->contains(key)) << bad;
    }
    struct Clamp {
        const char* json;
        int step;
        int witnesses;
    };
    // A step is held within 0 to 3 and the witnesses within 0 to 2, so 7 becomes 3 and -2 becomes
    // 0. A number given as text or as 1.0 does not count as an integer and falls back to 0.
    const Clamp clamps[] = {
        {R"({"template_code":"S","step":7,"witnesses_required":5})", 3, 2},
        {R"({"template_code":"S","step":-1,"witnesses_required":-2})", 0, 0},
        {R"({"template_code":"S","step":"2","witnesses_required":1.0})", 0, 0},
    };
    for (const Clamp& c : clamps) {
        const std::optional<ContractWizardDraft> r = ContractWizardDraft::fromJson(json::parse(c.json).value);
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ(r->step, c.step) << c.json;
        EXPECT_EQ(r->witnessesRequired, c.witnesses) << c.json;
    }
    const std::optional<ContractWizardDraft> loose =
        ContractWizardDraft::fromJson(json::parse(R"({"template_code":"S","field_values":{"a":"x","b":3,"c":null},"start_date":"bad"})").value);
    // Only text values are taken over, so the number and the null are dropped while the rest of
    // the draft survives.
    EXPECT_EQ(loose->fieldValues.keys(), QStringList{QStringLiteral("a")});
    EXPECT_FALSE(loose->startDate);
    // Fields of the wrong shape cost only the fields, but a draft without a template code, or JSON
    // that is not an object, is refused as a whole.
    EXPECT_TRUE(ContractWizardDraft::fromJson(json::parse(R"({"template_code":"S","field_values":[1]})").value)->fieldValues.isEmpty());
    EXPECT_FALSE(ContractWizardDraft::fromJson(json::parse(R"({"template_code":""})").value));
    EXPECT_FALSE(ContractWizardDraft::fromJson(json::parse(R"([1])").value));

    // A failing store is quiet and gives no draft.
    store->failAll();
    EXPECT_FALSE(runTask(drafts.read(QStringLiteral("u1"))));
    runTask(drafts.write(QStringLiteral("u1"), d));
    runTask(drafts.clear(QStringLiteral("u1")));
}

TEST(ContractWizardDrafts, DebounceAndSaveOnClose) {
    WizardRig rig;
    ContractWizardState& w = *rig.wizard;
    w.setTitle(QStringLiteral("ignored before a template"));
    // Without a template there is nothing worth resuming, so an edit schedules no save.
    EXPECT_FALSE(w.hasPendingSave());
    w.pickTemplate(wizardTemplate(QStringLiteral("SERVICE")));
    w.setTitle(QStringLiteral("a"));
    w.setTitle(QStringLiteral("ab"));
    EXPECT_TRUE(w.hasPendingSave());
    w.setSearchText(QStringLiteral("x"));  // schedules nothing new
    ASSERT_TRUE(spinUntil([&] { return !rig.stored().isEmpty(); }, 1000));
    // Choosing the template and both titles fell within one delay, so they lead to a single write
    // that holds the last title.
    EXPECT_EQ(rig.store->calls().filter(QStringLiteral("write:")).size(), 1);
    EXPECT_EQ(wizardDraftOf(rig.stored())->title, QStringLiteral("ab"));

    // Typing then closing within the delay still stores what was typed.
    w.setTitle(QStringLiteral("abc typed"));
    // Destroying the wizard must store the pending edit now, since its delayed save can no longer
    // run.
    rig.wizard.reset();
    // The result is ignored because the next line makes the same comparison and reports the actual
    // title if it differs.
    spinUntil([&] { return wizardDraftOf(rig.stored())->title == QStringLiteral("abc typed"); }, 500);
    EXPECT_EQ(wizardDraftOf(rig.stored())->title, QStringLiteral("abc typed"));

    // Picking a template and closing stores step 0; users keep separate drafts.
    WizardRig other(QStringLiteral("u2"));
    // The rig's constructor has already opened a wizard on a store of its own. Both members are
    // replaced, one for stored() and one for the wizard, and reopen() then makes them count.
    other.store = rig.store;
    other.drafts = rig.drafts;
    other.reopen(QStringLiteral("u2"));
    other.wizard->pickTemplate(wizardTemplate(QStringLiteral("RENT")));
    other.wizard.reset();
    ASSERT_TRUE(spinUntil([&] { return !other.stored(QStringLiteral("u2")).isEmpty(); }, 500));
    EXPECT_EQ(wizardDraftOf(other.stored(QStringLiteral("u2")))->templateCode, QStringLiteral("RENT"));
    // The second user's save went to a different key in the same store and left the first user's
    // draft alone.
    EXPECT_EQ(wizardDraftOf(rig.stored())->templateCode, QStringLiteral("SERVICE"));
}

TEST(ContractWizardDrafts, ResumeAndDiscard) {
    WizardRig rig;
    ContractWizardDraft d;
    d.templateCode = QStringLiteral("SERVICE");
    d.step = 3;
    d.myRoleIsB = true;
    d.amount = QStringLiteral("250");
    d.fieldValues.insert(QStringLiteral("service_description"), QStringLiteral("logo"));
    // The key is not one of the template's fields. It must still come back on resuming, as drafts
    // keep texts that do not belong to the current template.
    d.fieldValues.insert(QStringLiteral("extra_key"), QStringLiteral("kept"));
    d.witnessesRequired = 2;
    // Written behind the back of the open wizard, which has no edits of its own to save. Only a
    // wizard opened later looks for it.
    runTask(rig.drafts->write(QStringLiteral("u1"), d));
    rig.reopen();
    ASSERT_TRUE(spinUntil([&] { return rig.wizard->offeredDraft().has_value(); }, 500));
    const std::vector<ContractTemplate> templates = runTask(rig.repo->fetchTemplates());
    // The card's name falls back from the title to the template's name.
    EXPECT_EQ(rig.wizard->offeredDraftName(templates), templates.front().nameAr);
    rig.store->clearCalls();
    runTask(rig.wizard->resumeDraft());
    ContractWizardState& w = *rig.wizard;
    EXPECT_FALSE(w.offeredDraft());
    // The saved step is restored without checking the steps before it, although the draft has no
    // title.
    EXPECT_EQ(w.step(), 3);
    EXPECT_EQ(w.myRole(), ContractPartyRole::partyB);
    EXPECT_EQ(w.fieldText(QStringLiteral("extra_key")), QStringLiteral("kept"));
    EXPECT_EQ(w.witnessesRequired(), 2);
    EXPECT_FALSE(w.hasPendingSave());  // resuming saves nothing
    // Resuming on the last step loads the contract text without a further call.
    ASSERT_TRUE(spinUntil([&] { return w.previewText().has_value(); }, 500));
    // Submitting now lands on step 1 (no title yet).
    runTask(w.submit());
    EXPECT_EQ(w.step(), 1);

    // A draft whose template is gone is deleted when the user continues it.
    ContractWizardDraft gone = d;
    gone.templateCode = QStringLiteral("VANISHED");
    gone.title = QStringLiteral("  ");
    rig.wizard.reset();  // closing saves its own answers first
    runTask(rig.drafts->write(QStringLiteral("u1"), gone));
    rig.reopen();
    ASSERT_TRUE(spinUntil([&] { return rig.wizard->offeredDraft().has_value(); }, 500));
    // The title is blank and the template unknown, so the code is the only name left to show.
    EXPECT_EQ(rig.wizard->offeredDraftName(templates), QStringLiteral("VANISHED"));
    runTask(rig.wizard->resumeDraft());
    EXPECT_FALSE(rig.wizard->offeredDraft());
    // With no template to continue with, the draft is removed from the store as well as from the
    // offer.
    EXPECT_TRUE(rig.stored().isEmpty());

    // "Delete it" clears the store; picking a template only withdraws the offer.
    rig.wizard.reset();
    runTask(rig.drafts->write(QStringLiteral("u1"), d));
    rig.reopen();
    ASSERT_TRUE(spinUntil([&] { return rig.wizard->offeredDraft().has_value(); }, 500));
    rig.wizard->pickTemplate(templates.back());
    EXPECT_FALSE(rig.wizard->offeredDraft());
    // The stored draft is not deleted by the choice; it stays until a save of the new answers
    // replaces it.
    EXPECT_FALSE(rig.stored().isEmpty());
    // Closing comes before the write, so the pending save of the template just picked cannot
    // replace the draft this part needs.
    rig.wizard.reset();
    runTask(rig.drafts->write(QStringLiteral("u1"), d));
    rig.reopen();
    ASSERT_TRUE(spinUntil([&] { return rig.wizard->offeredDraft().has_value(); }, 500));
    runTask(rig.wizard->discardDraft());
    EXPECT_FALSE(rig.wizard->offeredDraft());
    EXPECT_TRUE(rig.stored().isEmpty());
}

TEST(ContractWizardPreview, AStaleReplyIsDropped) {
    WizardRig rig;
    rig.fillValid();
    // The first call is answered after 150 ms with "old", the second after 10 ms with "new", so
    // the replies arrive in reverse order.
    rig.repo->previewDelays = {150, 10};
    rig.repo->previewTexts = {QStringLiteral("old"), QStringLiteral("new")};
    rig.wizard->loadPreview();
    rig.wizard->loadPreview();
    ASSERT_TRUE(spinUntil([&] { return rig.wizard->previewText().has_value(); }, 1000));
    EXPECT_EQ(rig.wizard->previewText(), QStringLiteral("new"));
    // Waits well beyond the 150 ms of the first reply, so that the late text has had its chance to
    // overwrite the new one.
    spinUntil([] { return false; }, 250);
    EXPECT_EQ(rig.wizard->previewText(), QStringLiteral("new"));
    // The dropped reply must not leave the loading state behind either.
    EXPECT_FALSE(rig.wizard->previewLoading());
}

TEST(ContractWizardSubmit, SuccessClearsTheDraftButNotAfterTheWizardClosed) {
    WizardRig rig;
    rig.fillValid();
    rig.repo->createDelayMs = 80;
    // Closed while the create request runs: the answers are saved at once.
    auto running = test_support::startTask(rig.wizard->submit());
    EXPECT_TRUE(rig.wizard->submitting());
    // Destroys the wizard while its own submit() is suspended. The rest of that coroutine must
    // then not use the wizard.
    rig.wizard.reset();
    ASSERT_TRUE(spinUntil([&] { return running->done; }, 1000));
    // Leaves time for a late clearing of the draft to show itself before the store is checked.
    spinUntil([] { return false; }, 100);
    // Closing the wizard does not take the request back: the contract is created once, and the
    // draft is kept all the same.
    EXPECT_EQ(rig.repo->creates, 1);
    ASSERT_FALSE(rig.stored().isEmpty());
    EXPECT_EQ(wizardDraftOf(rig.stored())->title, QStringLiteral("Logo design"));

    // Still open: the draft is cleared and the done page waits for the invitation.
    rig.reopen();
    rig.fillValid();
    runTask(rig.wizard->submit());
    ASSERT_TRUE(rig.wizard->outcome());
    spinUntil([&] { return rig.stored().isEmpty(); }, 500);
    EXPECT_TRUE(rig.stored().isEmpty());
    // The count covers both runs, so the submit whose wizard was closed opened no invitation.
    EXPECT_EQ(rig.ui.invites, 1);
    // Once there is an outcome the draft is finished with. Saving a later edit would bring back a
    // draft of a contract that already exists.
    rig.wizard->setTitle(QStringLiteral("no more saving"));
    EXPECT_FALSE(rig.wizard->hasPendingSave());
}

// Steps through the final page as the answers of the two sheets change. The fake sheets do not
// touch the repository, so only their answers drive the headline here.
TEST(ContractWizardDone, HeadlinesAndActionsFollowInviteAndSignature) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    WizardRig rig;
    rig.fillValid();
    runTask(rig.wizard->submit());
    ContractWizardState& w = *rig.wizard;
    // "Later" on the invitation leaves the page awaiting the other party.
    EXPECT_EQ(w.doneHeadline(), QStringLiteral("Contract created — invite the other party"));
    // The main action is always the next step still open to the user: first the invitation, then
    // the signature, then nothing.
    EXPECT_EQ(w.doneMainAction(), ContractWizardState::DoneAction::invite);
    EXPECT_FALSE(w.showsSendFailedHint());
    rig.ui.inviteAnswer = true;
    runTask(w.invite());
    EXPECT_EQ(w.doneHeadline(), QStringLiteral("The contract was created and sent for signature"));
    EXPECT_EQ(w.doneMainAction(), ContractWizardState::DoneAction::sign);
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("The other party has joined — the contract now awaits both signatures"));
    runTask(w.signNow());  // dismissed
    EXPECT_FALSE(w.signedByMe());
    // An outcome with false means that the signature was accepted but the contract is not active
    // yet.
    rig.ui.signAnswer = ContractSignOutcome{false};
    runTask(w.signNow());
    EXPECT_TRUE(w.signedByMe());
    EXPECT_FALSE(w.active());
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("You signed — awaiting the other party’s signature"));
    // The user has signed and only the other party is left, so there is no action to offer.
    EXPECT_EQ(w.doneMainAction(), ContractWizardState::DoneAction::none);
    rig.ui.signAnswer = ContractSignOutcome{true};
    // A further signature answer is still taken in, which lets the test reach the active state
    // through the same sheet.
    runTask(w.signNow());
    EXPECT_EQ(w.doneHeadline(), QStringLiteral("The contract is active 🎉"));
    w.openDetails();
    EXPECT_EQ(rig.ui.opened, w.outcome()->result.contractId);
    w.shareContract();
    // The shared text is put together from the contract's number and the title typed in the
    // wizard.
    EXPECT_EQ(rig.ui.shared, QStringLiteral("CorvelPay contract no. ") + w.outcome()->result.contractNumber +
                                 QStringLiteral(" — «Logo design». Open the CorvelPay app, then «Contracts» to review the terms and sign."));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

namespace {

// The sheets as the real ones act on the server: the invitation adds the other party, the
// signature is the user's own; the rest is what the contract then says.
class WizardServerUi : public WizardFakeUi {
public:
    // Has to be set before a sheet opens, because both sheets call it without a check.
    std::shared_ptr<ContractRepository> repo;
    QCoro::Task<bool> openInviteSheet(QString id, QString, QString, std::optional<QString>) override {
        ++invites;
        // Invites for real and waits for it, so the contract has a second party by the time the
        // wizard hears "true".
        auto t = repo->inviteParty(id, QStringLiteral("KX-7Q2M9P"), std::nullopt);
        co_await std::move(t);
        co_return true;
    }
    QCoro::Task<std::optional<ContractSignOutcome>> openSignSheet(QString id, QString) override {
        // Signs with the code the mock itself accepts, so the contract's state changes and the
        // outcome is the repository's own.
        auto t = repo->signContract(id, QString::fromLatin1(MockContractRepository::kSignCode));
        co_return std::optional<ContractSignOutcome>(co_await std::move(t));
    }
};

}  // namespace

// The other party signs right after the user (the dev server's invited party does): the steps
// and the headline follow the contract, not the answer to the user's own signature alone.
TEST(ContractWizardDone, TheStepsFollowTheContractAfterSigning) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Runs for both roles, as whose signature is the user's own and who pays the escrow change
    // places with the role.
    for (const ContractPartyRole role : {ContractPartyRole::partyA, ContractPartyRole::partyB}) {
        SCOPED_TRACE(role == ContractPartyRole::partyA ? "party A" : "party B");
        WizardRig rig;
        WizardServerUi ui;
        ui.repo = rig.repo;
        // The wizard receives its UI when it is built, so the pointer is changed before reopen().
        // The one opened by the rig's constructor still had the plain fake.
        rig.sheets = &ui;
        rig.reopen();
        ContractWizardState& w = *rig.wizard;
        rig.fillValid();
        w.setRole(role);
        runTask(w.submit());
        ASSERT_TRUE(w.outcome());
        // submit() opened the invitation by itself, so the other party is there without a separate
        // call to invite().
        ASSERT_TRUE(w.otherPartyAdded());
        EXPECT_FALSE(w.otherSigned());
        runTask(w.signNow());
        EXPECT_TRUE(w.signedByMe());
        // Only the user signed through the wizard, so this can only be known from the contract as
        // it stands after the signature.
        EXPECT_TRUE(w.otherSigned());
        EXPECT_TRUE(w.active());
        EXPECT_EQ(w.doneHeadline(), QStringLiteral("The contract is active 🎉"));
        EXPECT_EQ(ui.snacks.back(), QStringLiteral("All signatures are complete — the contract is active"));
        EXPECT_EQ(w.doneMainAction(), ContractWizardState::DoneAction::none);
        // The escrow step in the user's own words: the payer pays it, the performer waits for it.
        EXPECT_EQ(w.escrowStepLine(), role == ContractPartyRole::partyA ? QStringLiteral("Open «Contract details» — pay with your PIN")
                                                                       : QStringLiteral("After activation, the other party pays it with their PIN"));
        // The last step in the user's own words: the payer confirms, the performer fulfils.
        EXPECT_EQ(w.executionStepLine(), role == ContractPartyRole::partyA
                                             ? QStringLiteral("The other party fulfills the contract, and the funds are released when you confirm")
                                             : QStringLiteral("You fulfill the contract, and the funds are released when the other party confirms"));
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
