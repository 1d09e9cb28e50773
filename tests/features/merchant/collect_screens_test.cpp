/*
 * Runs the invoice, instalment and client screens on a hidden host widget's worth of real Qt
 * objects, with counting sample repositories and an in-memory clipboard behind the providers.
 * Tests tap buttons or run a sheet's task directly, then read the counters, the clipboard and the
 * snack message to see what was sent, reloaded and told to the user. Delays and failures set on
 * the repository open the moments that matter: a second tap while busy, a refusal, or an answer
 * that was lost. Two further tests use the sample repository alone and check that it remembers
 * what was done to it.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <qcoro/qcorotimer.h>

#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/client_sheet.h"
#include "app/features/merchant/books/presentation/collect_rules.h"
#include "app/features/merchant/books/presentation/invoice_sheets.h"
#include "app/features/merchant/books/presentation/new_plan_sheet.h"
#include "app/features/merchant/books/presentation/plan_screen.h"
#include "app/features/merchant/domain/merchant_read.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/platform/platform_providers.h"
#include "tests/support/run_task.h"

namespace {

// Keeps the copied text in a public field, so a test can empty it between two sends.
class CollectMemoryClipboard : public platform::ClipboardService {
public:
    void setText(const QString& text) override { text_ = text; }
    QString text() const override { return text_; }
    QString text_;
};

// The samples, counting calls; a failure or a slow answer where a test asks.
class CollectCountingRepo : public MockMerchantCollectRepository {
public:
    // Each counter goes up as its call begins, before any delay or failure, so failed calls count
    // as well and a test can catch a call still in progress.
    int invoices = 0, credits = 0, plans = 0, clients = 0, health = 0, sends = 0, creates = 0, reminds = 0, marks = 0, assigns = 0;
    // One key per send in call order, failed sends included, so a repeated send can be compared
    // with the earlier ones.
    QStringList sendKeys;
    std::optional<NewInstalmentPlan> lastPlan;
    // It runs after the counter and after any delay. assignLabel does not use it.
    std::function<void()> failWith;  // thrown from writes when set
    // Delays plan loading, invoice sending and reminders, which leaves time to look at a busy
    // screen; 0 means no wait.
    int slowMs = 0;

    QCoro::Task<std::vector<MerchantInvoice>> fetchInvoices() override {
        ++invoices;
        co_return sampleInvoices();
    }
    QCoro::Task<MessageCredits> fetchCredits() override {
        ++credits;
        co_return MessageCredits{12, 8};
    }
    QCoro::Task<InstalmentPlanDetail> fetchPlan(QString) override {
        ++plans;
        if (slowMs) co_await QCoro::sleepFor(std::chrono::milliseconds(slowMs));
        co_return samplePlan();
    }
    QCoro::Task<std::vector<MerchantClient>> fetchClients(ClientSort) override {
        ++clients;
        co_return std::vector<MerchantClient>{};
    }
    QCoro::Task<ClientHealth> fetchClientHealth(ClientKey) override {
        ++health;
        co_return ClientHealth{};
    }
    QCoro::Task<MerchantInvoice> createInvoice(qint64 amount, QString d, std::optional<QString> n, std::optional<QString> p) override {
        ++creates;
        if (failWith) failWith();
        // The base class builds the answer, so this override adds only the count and the failure.
        auto t = MockMerchantCollectRepository::createInvoice(amount, d, n, p);
        co_return co_await std::move(t);
    }
    QCoro::Task<InvoiceSendResult> sendInvoice(QString id, SendChannel ch, QString key) override {
        ++sends;
        sendKeys << key;
        // The wait comes before the failure, so a failing send also goes through a busy phase.
        if (slowMs) co_await QCoro::sleepFor(std::chrono::milliseconds(slowMs));
        if (failWith) failWith();
        auto t = MockMerchantCollectRepository::sendInvoice(id, ch, key);
        co_return co_await std::move(t);
    }
    QCoro::Task<InstalmentPlanDetail> createPlan(NewInstalmentPlan plan) override {
        ++creates;
        // Stored before a possible failure, so the submitted plan can be read either way.
        lastPlan = plan;
        if (failWith) failWith();
        co_return samplePlan();
    }
    QCoro::Task<void> markInstalmentPaid(QString) override {
        ++marks;
        if (failWith) failWith();
        // The co_return makes this function a coroutine; without it there would be no task to
        // return.
        co_return;
    }
    QCoro::Task<qint64> remindInstalment(QString, SendChannel) override {
        ++reminds;
        if (slowMs) co_await QCoro::sleepFor(std::chrono::milliseconds(slowMs));
        if (failWith) failWith();
        // The count that the snack shows in "Reminder sent (2)".
        co_return 2;
    }
    QCoro::Task<void> assignLabel(QString, ClientKey) override {
        ++assigns;
        co_return;
    }
};

// Counts loads of the list of plans. The counter of the same name in CollectCountingRepo is for
// loads of a single plan.
class CollectCountingBooks : public MockMerchantRepository {
public:
    int plans = 0;
    QCoro::Task<std::vector<InstalmentPlan>> fetchInstalmentPlans() override {
        ++plans;
        co_return std::vector<InstalmentPlan>{};
    }
};

// Builds a container on the counting repositories and a visible host for sheets and snacks. The
// fixture keeps the concrete pointers, because the providers hand out only the interfaces and the
// tests need the counters.
class CollectScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any widget exists, so texts are built in English from the start.
        RuntimeLocalizations::use(QStringLiteral("en"));
        repo = std::make_shared<CollectCountingRepo>();
        books = std::make_shared<CollectCountingBooks>();
        clipboard = std::make_shared<CollectMemoryClipboard>();
        c = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            merchantCollectRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantCollectRepository>(repo)),
            merchantRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantRepository>(books)),
            platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard))});
        host = std::make_unique<QWidget>();
        host->resize(420, 900);
        host->show();
    }
    void TearDown() override {
        // Sheets parented to the host were built from the container, so the host goes while the
        // container is still alive.
        host.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Lets pending events run first, then looks for the panel by its type. A null overlay or a
    // panel of another type gives null, which callers can assert on.
    template <class W>
    W* sheetOf(ModalOverlay* overlay) {
        QCoreApplication::processEvents();
        return overlay ? overlay->findChild<W*>() : nullptr;
    }
    // Returns an empty text when no snack is showing, so comparisons need no null check.
    QString snack() {
        AppSnackBar* bar = AppSnackHost::of(host.get())->current();
        return bar ? bar->message() : QString();
    }
    std::shared_ptr<CollectCountingRepo> repo;
    std::shared_ptr<CollectCountingBooks> books;
    std::shared_ptr<CollectMemoryClipboard> clipboard;
    std::unique_ptr<di::ProviderContainer> c;
    std::unique_ptr<QWidget> host;
};

// The sheet must contain a line edit with this name. The text is set in one step, not key by key.
void collectType(QWidget* sheet, const char* name, const QString& text) { sheet->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text); }

// A hidden label counts as no error. isHidden() looks at the label itself, where isVisible() would
// also be false because of a hidden parent.
QString collectError(QWidget* sheet, const char* name) {
    auto* l = sheet->findChild<QLabel*>(QString::fromLatin1(name));
    return l && !l->isHidden() ? l->text() : QString();
}

}  // namespace

TEST_F(CollectScreensTest, CreateInvoiceValidatesBeforeSendingAndReloadsAfterAnyFailure) {
    // The subscription keeps the invoice list in use, so the opening load is counted at once and a
    // later reload shows up as a second one.
    auto sub = c->listen<di::AsyncValue<std::vector<MerchantInvoice>>>(merchantInvoicesProvider, [](auto, const auto&) {}, true);
    ASSERT_EQ(repo->invoices, 1);
    ModalOverlay* overlay = openCreateInvoiceSheet(host.get(), *c);
    auto* sheet = sheetOf<CollectCreateInvoiceSheet>(overlay);
    ASSERT_TRUE(sheet);
    // A description that is too short, then a zero, a sign, three decimals and Arabic-Indic digits
    // in the amount.
    const std::pair<const char*, const char*> refused[] = {{"ab", "100"}, {"Fix it", "0.00"}, {"Fix it", "-5"}, {"Fix it", "1.234"}, {"Fix it", "١٢"}};
    for (const auto& [description, amount] : refused) {
        collectType(sheet, "invoiceDescription", QString::fromUtf8(description));
        collectType(sheet, "invoiceAmount", QString::fromUtf8(amount));
        test_support::runTask(sheet->submit());
        EXPECT_EQ(collectError(sheet, "invoiceError"), QStringLiteral("Enter a description and a valid amount.")) << amount;
    }
    EXPECT_EQ(repo->creates, 0);

    // A reply we cannot read: the invoice may exist, so the list reloads and the sheet stays.
    repo->failWith = [] { throw MerchantReadError(QStringLiteral("amountMinor")); };
    // The description still holds the valid text from the last refused pair, so only the amount
    // has to change.
    collectType(sheet, "invoiceAmount", QStringLiteral("1,500"));
    test_support::runTask(sheet->submit());
    EXPECT_EQ(repo->creates, 1);
    EXPECT_FALSE(sheet->busy());
    EXPECT_EQ(collectError(sheet, "invoiceError"), QStringLiteral("Could not save. Try again."));
    ASSERT_TRUE(test_support::spinUntil([&] { return repo->invoices == 2; }));
    // What was typed survives the failure, so the user can try again without entering it twice.
    EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("invoiceAmount"))->text(), QStringLiteral("1,500"));

    // A server code gives the same words as an unreadable reply; the code itself is not shown.
    repo->failWith = [] { throw MerchantDataException(QStringLiteral("LIMIT")); };
    test_support::runTask(sheet->submit());
    EXPECT_EQ(collectError(sheet, "invoiceError"), QStringLiteral("Could not save. Try again."));

    repo->failWith = nullptr;
    // The overlay may delete itself once closed. QPointer then becomes null, and the wait below
    // accepts either ending.
    QPointer<ModalOverlay> open = overlay;
    test_support::runTask(sheet->submit());
    // Two failed attempts and this one; the five refused inputs never got this far.
    EXPECT_EQ(repo->creates, 3);
    ASSERT_TRUE(test_support::spinUntil([&] { return !open || open->isFinished(); }));
}

TEST_F(CollectScreensTest, SendSheetSendsOnceWhileBusyAndCopiesOnlyAGivenLink) {
    // Long enough for the extra taps below to fall while the first send is still waiting.
    repo->slowMs = 150;
    ModalOverlay* overlay = openSendInvoiceSheet(host.get(), *c, MockMerchantCollectRepository::sampleInvoices().front());
    auto* sheet = sheetOf<CollectSendInvoiceSheet>(overlay);
    ASSERT_TRUE(sheet);
    auto* sms = sheet->findChild<QPushButton*>(QStringLiteral("channel_SMS_CORVEL"));
    ASSERT_TRUE(sms);
    sms->click();
    EXPECT_FALSE(sms->isEnabled());
    // click() does nothing on a disabled button. The other channel is tapped too, because one send
    // has to block the whole sheet and not just its own button.
    sms->click();
    sheet->findChild<QPushButton*>(QStringLiteral("channel_WHATSAPP_CORVEL"))->click();
    QPointer<ModalOverlay> open = overlay;
    ASSERT_TRUE(test_support::spinUntil([&] { return !open || open->isFinished(); }));
    EXPECT_EQ(repo->sends, 1);
    // The invoice's own pay link; Corvel sent the message, and the words say so.
    EXPECT_EQ(clipboard->text(), invoiceShareLink(QStringLiteral("inv1demo")));
    EXPECT_EQ(snack(), QStringLiteral("The invoice was sent to your customer by «SMS from Corvel». Invoice link copied"));

    // From the merchant's own phone the link is all there is to send: it is copied for him.
    clipboard->text_.clear();
    overlay = openSendInvoiceSheet(host.get(), *c, MockMerchantCollectRepository::sampleInvoices().front());
    sheet = sheetOf<CollectSendInvoiceSheet>(overlay);
    test_support::runTask(sheet->send(SendChannel::whatsappMerchant));
    EXPECT_EQ(clipboard->text(), invoiceShareLink(QStringLiteral("inv1demo")));
    EXPECT_EQ(snack(), QStringLiteral("Invoice link copied"));

    clipboard->text_.clear();
    repo->slowMs = 0;
    overlay = openSendInvoiceSheet(host.get(), *c, MockMerchantCollectRepository::sampleInvoices().front());
    sheet = sheetOf<CollectSendInvoiceSheet>(overlay);
    test_support::runTask(sheet->send(SendChannel::manual));
    // A manual send answers without a link, so the clipboard stays as it was and the message must
    // not claim a copy.
    EXPECT_TRUE(clipboard->text().isEmpty());
    EXPECT_EQ(snack(), QStringLiteral("Recorded. Tell your customer yourself — nothing was sent."));

    // A refusal is a definite no: the message did not go out, so the user may pick a channel
    // again.
    repo->failWith = [] { throw CollectSendException(QStringLiteral("NO_CREDITS"), MoneyOutcome::refused); };
    overlay = openSendInvoiceSheet(host.get(), *c, MockMerchantCollectRepository::sampleInvoices().front());
    sheet = sheetOf<CollectSendInvoiceSheet>(overlay);
    test_support::runTask(sheet->send(SendChannel::smsCorvel));
    EXPECT_FALSE(overlay->isFinished());  // stays open for another channel
    EXPECT_TRUE(sheet->findChild<QPushButton*>(QStringLiteral("channel_SMS_CORVEL"))->isEnabled());
    EXPECT_EQ(snack(), QStringLiteral("Could not save. Try again."));

    // A lost answer says so; the message sent again from a sheet opened afresh carries the
    // same key, so it is charged once. A refusal's key went with it.
    repo->failWith = [] { throw CollectSendException(QStringLiteral("unavailable"), MoneyOutcome::unknown); };
    test_support::runTask(sheet->send(SendChannel::smsCorvel));
    EXPECT_EQ(sheet->findChild<AppText*>(QStringLiteral("lostAnswerWords"))->text(), moneyOutcomeUnknownText());
    // Failed sends are recorded too, so the last two keys belong to the refused send and the lost
    // one.
    const QString lost = repo->sendKeys.last();
    EXPECT_NE(lost, repo->sendKeys[repo->sendKeys.size() - 2]);
    // A failed send leaves the sheet open, so the test closes it before opening a new one for the
    // same invoice.
    overlay->close(QVariant());
    repo->failWith = nullptr;
    overlay = openSendInvoiceSheet(host.get(), *c, MockMerchantCollectRepository::sampleInvoices().front());
    sheet = sheetOf<CollectSendInvoiceSheet>(overlay);
    test_support::runTask(sheet->send(SendChannel::smsCorvel));
    EXPECT_EQ(repo->sendKeys.last(), lost);
    EXPECT_EQ(snack(), QStringLiteral("The invoice was sent to your customer by «SMS from Corvel». Invoice link copied"));
}

// A draft without a pay link gets one when it is sent, as the other sent invoices have, so its
// card offers "Copy link" too; the send's answer carries that same link.
TEST(CollectSamples, ASentInvoiceHasItsOwnPayLink) {
    for (const SendChannel channel : kSendChannels) {
        SCOPED_TRACE(sendChannelWire(channel).toStdString());
        // A new repository for each channel, because sending turns the draft into a sent invoice.
        MockMerchantCollectRepository repo;
        const InvoiceSendResult sent = test_support::runTask(repo.sendInvoice(QStringLiteral("inv-2"), channel, QStringLiteral("k")));
        std::optional<MerchantInvoice> spareParts;
        // The list is a temporary that ends with the loop, so the invoice is copied out of it.
        for (const MerchantInvoice& i : test_support::runTask(repo.fetchInvoices()))
            if (i.id == u"inv-2") spareParts = i;
        ASSERT_TRUE(spareParts);
        EXPECT_EQ(spareParts->status, QStringLiteral("SENT"));
        ASSERT_TRUE(spareParts->shareLink());
        EXPECT_TRUE(books::invoiceActions(*spareParts).copy);
        // A manual send reports no link although the invoice now has one; the other channels
        // return the invoice's own.
        if (channel == SendChannel::manual) EXPECT_FALSE(sent.deepLink);
        else EXPECT_EQ(sent.deepLink, spareParts->shareLink());
    }
}

TEST_F(CollectScreensTest, PlanPageKeepsItsPlanWhileReloadingAfterAReminder) {
    // Owned here and also parented to the host. It is destroyed at the end of the test, before
    // TearDown, and Qt then takes it off the host's children, so it is not deleted twice.
    std::unique_ptr<QWidget> page(makeInstalmentPlanScreen(*c, QStringLiteral("plan1")));
    page->setParent(host.get());
    page->resize(420, 900);
    page->show();
    // Keeps the credits in use, so their reload after a reminder can be counted.
    auto credits = c->listen<di::AsyncValue<MessageCredits>>(messageCreditsProvider, [](auto, const auto&) {}, true);
    ASSERT_TRUE(test_support::spinUntil([&] { return page->findChild<QPushButton*>(QStringLiteral("remind_inst3")) != nullptr; }));
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("collect_inst1")));  // a collected row offers nothing
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("instalmentPlanEach")));
    // Baselines, as the first loads are already counted.
    const int plansBefore = repo->plans;
    const int creditsBefore = repo->credits;

    // Set after the first load so that only the reminder and the reload are slow. That leaves time
    // for the second tap and for a look at the page halfway through.
    repo->slowMs = 100;
    page->findChild<QPushButton*>(QStringLiteral("remind_inst3"))->click();
    auto* sheet = host->findChild<InstalmentRemindSheet*>();
    ASSERT_TRUE(sheet);
    sheet->findChild<QPushButton*>(QStringLiteral("remindChannel_SMS_CORVEL"))->click();
    sheet->findChild<QPushButton*>(QStringLiteral("remindChannel_SMS_CORVEL"))->click();
    // The counter goes up before the delay in fetchPlan, so the checks below run while the new
    // plan is still on its way.
    ASSERT_TRUE(test_support::spinUntil([&] { return repo->plans > plansBefore; }));
    // While the plan reloads, the page still shows it (no indicator).
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("instalmentPlanContent")));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("instalmentPlanLoading")));
    ASSERT_TRUE(test_support::spinUntil([&] { return repo->credits > creditsBefore; }));
    // Two taps, one reminder: the second came while the first was waiting.
    EXPECT_EQ(repo->reminds, 1);
    EXPECT_EQ(snack(), QStringLiteral("Reminder sent (2)"));
}

TEST_F(CollectScreensTest, MarkingCollectedAsksFirstThenReloadsPlanPlansAndDebtors) {
    InstalmentPlanBody body(*c, QStringLiteral("plan1"));
    // A stack object may have a parent here because it is destroyed, and so detached, before the
    // host is deleted.
    body.setParent(host.get());
    body.show();
    // Both lists need a listener, or their reloads after a collected instalment might not show in
    // the counters.
    auto plansSub = c->listen<di::AsyncValue<std::vector<InstalmentPlan>>>(merchantInstalmentsProvider, [](auto, const auto&) {}, true);
    auto clientsSub = c->listen<di::AsyncValue<std::vector<MerchantClient>>>(merchantClientsProvider, [](auto, const auto&) {}, true);
    const InstalmentRow overdue = MockMerchantCollectRepository::samplePlan().schedule[2];
    // "Not yet" sends nothing.
    auto no = body.confirmCollect(overdue, QStringLiteral("EGP"));
    ModalOverlay* dialog = ModalOverlay::topmostOver(host.get());
    ASSERT_TRUE(dialog);
    dialog->findChild<QWidget*>(QStringLiteral("appConfirmCancel"));
    // Closing with false is the "no" answer and true, further down, the "yes".
    dialog->close(false);
    test_support::runTask(std::move(no));
    EXPECT_EQ(repo->marks, 0);

    // The open plan, the list of plans and the clients are counted apart, since collecting one
    // instalment changes all three.
    const int plans = repo->plans, lists = books->plans, debtors = repo->clients;
    auto yes = body.confirmCollect(overdue, QStringLiteral("EGP"));
    dialog = ModalOverlay::topmostOver(host.get());
    ASSERT_TRUE(dialog && dialog->findChild<QWidget*>(QStringLiteral("confirmCollect")));
    dialog->close(true);
    test_support::runTask(std::move(yes));
    EXPECT_EQ(repo->marks, 1);
    ASSERT_TRUE(test_support::spinUntil([&] { return repo->plans > plans && books->plans > lists && repo->clients > debtors; }));

    repo->failWith = [] { throw MerchantDataException(QStringLiteral("unavailable")); };
    const int plansAfter = repo->plans;
    auto failed = body.confirmCollect(overdue, QStringLiteral("EGP"));
    ModalOverlay::topmostOver(host.get())->close(true);
    test_support::runTask(std::move(failed));
    EXPECT_EQ(snack(), QStringLiteral("Could not save. Try again."));
    // Gives a stray reload the chance to start, so the unchanged count below means something. A
    // failed mark reloads nothing, unlike a failed invoice creation.
    QCoreApplication::processEvents();
    EXPECT_EQ(repo->plans, plansAfter);
}

TEST_F(CollectScreensTest, NewPlanSendsItsDefaultsAndThePickerKeepsItsBounds) {
    // The sheet gets its clock as a function, so the dates expected below do not depend on the day
    // the test runs.
    const QDateTime opened(QDate(2026, 12, 16), QTime(10, 0));
    // Put together by hand instead of through an opener, so that the fixed clock can be passed in.
    auto* overlay = new ModalOverlay(host.get(), ModalOverlay::Placement::bottom, Qt::black);
    auto* sheet = new CollectNewPlanSheet(*c, overlay, [opened] { return opened; });
    overlay->setPanel(sheet);
    overlay->open();
    collectType(sheet, "planDescription", QStringLiteral("Fridge"));
    collectType(sheet, "planTotal", QStringLiteral("6,000"));
    collectType(sheet, "planBuyerName", QStringLiteral("   "));
    test_support::runTask(sheet->submit());
    ASSERT_TRUE(repo->lastPlan);
    // "6,000" has become 600000 hundredths, the blank buyer name is left out, and the due date is
    // the opening day plus 30.
    EXPECT_EQ(json::serialize(json::Value(repo->lastPlan->body())),
              QByteArray(R"({"description":"Fridge","totalMinor":600000,"numInstalments":6,"firstDueDate":"2027-01-15","frequencyDays":30,"sendChannel":"MANUAL"})"));

    auto* host2 = new QWidget(host.get());
    host2->resize(420, 900);
    host2->show();
    // No overlay is passed, as this sheet only picks a date and is not submitted.
    CollectNewPlanSheet picker(*c, nullptr, [opened] { return opened; });
    picker.setParent(host2);
    picker.show();
    // The task waits for a day to be chosen. Emitting the calendar's clicked signal stands in for
    // the tap, and only then can the task be run to its end.
    auto pick = picker.pickFirstDue();
    auto* calendar = host->findChild<QCalendarWidget*>(QStringLiteral("planDatePicker"));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 12, 15));
    EXPECT_EQ(calendar->maximumDate(), QDate(2029, 12, 15));
    EXPECT_EQ(calendar->selectedDate(), QDate(2027, 1, 15));
    Q_EMIT calendar->clicked(QDate(2027, 2, 1));
    test_support::runTask(std::move(pick));
    EXPECT_EQ(picker.firstDue(), QDate(2027, 2, 1));
}

TEST_F(CollectScreensTest, OneClientKeySharesOneRequestAndChipsCallEachTap) {
    const ClientKey key{std::nullopt, QStringLiteral("010")};
    auto a = c->listen<di::AsyncValue<ClientHealth>>(clientHealthProvider(key), [](auto, const auto&) {}, true);
    // Built separately but equal in value, so it reaches the same provider entry and causes no
    // second request.
    auto b = c->listen<di::AsyncValue<ClientHealth>>(clientHealthProvider(ClientKey{std::nullopt, QStringLiteral("010")}), [](auto, const auto&) {}, true);
    EXPECT_EQ(repo->health, 1);
    // An empty id is not an absent one, so this is another client and loads on its own.
    auto other = c->listen<di::AsyncValue<ClientHealth>>(clientHealthProvider(ClientKey{QString(), QStringLiteral("010")}), [](auto, const auto&) {}, true);
    EXPECT_EQ(repo->health, 2);

    CollectLabelChip chip(*c, ClientLabel{QStringLiteral("l1"), QStringLiteral("VIP"), QStringLiteral("#4DD2B5")}, key);
    chip.setParent(host.get());
    chip.show();
    auto* tap = chip.findChild<QPushButton*>(QStringLiteral("label_l1"));
    tap->click();
    // The chip does not block a second tap as the send buttons do: two taps make two calls.
    tap->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return repo->assigns == 2; }));
    EXPECT_EQ(snack(), QStringLiteral("“VIP” attached"));
}

// The "dev" samples keep what the merchant does for the run, for every reader.
TEST(CollectDevSamplesTest, InvoicesNotesLabelsAndNewCustomersStayForTheRun) {
    MockMerchantCollectRepository repo;
    const MerchantInvoice made = test_support::runTask(repo.createInvoice(120000, QStringLiteral("Curtains"), std::nullopt, std::nullopt));
    test_support::runTask(repo.sendInvoice(made.id, SendChannel::manual, QString()));
    // Read twice, so an invoice that showed up for just the first reader would fail.
    for (int read = 0; read < 2; ++read) {
        const std::vector<MerchantInvoice> list = test_support::runTask(repo.fetchInvoices());
        // The new invoice comes first, ahead of the two that were there before.
        ASSERT_EQ(list.size(), 3u) << read;
        EXPECT_EQ(list.front().id, made.id);
        EXPECT_EQ(list.front().status, QStringLiteral("SENT"));
    }
    NewInstalmentPlan plan;
    plan.totalMinor = 600000;
    plan.buyerPhone = QStringLiteral("01055554444");
    test_support::runTask(repo.createPlan(plan));
    // A plan for a phone not seen before adds that customer to the client list.
    EXPECT_EQ(test_support::runTask(repo.fetchClients(ClientSort::dueAsc)).back().buyerPhone, plan.buyerPhone);
    const ClientKey hana{std::nullopt, plan.buyerPhone};
    test_support::runTask(repo.addClientNote(QStringLiteral("Pays on Thursdays"), hana));
    EXPECT_EQ(test_support::runTask(repo.fetchClientCard(hana)).notes.front().note, QStringLiteral("Pays on Thursdays"));
    // Another client still has a single note, so the new one went to the right card.
    EXPECT_EQ(test_support::runTask(repo.fetchClientCard(ClientKey{QStringLiteral("user-karim"), std::nullopt})).notes.size(), 1u);
    const ClientLabel label = test_support::runTask(repo.createLabel(QStringLiteral("Weekly"), QStringLiteral("#4DD2B5")));
    EXPECT_EQ(test_support::runTask(repo.fetchLabels()).back().id, label.id);
}
