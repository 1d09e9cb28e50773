/*
 * Drives the freelance screens and sheets as a user would, in a real window, against sample data
 * that can be told to fail. Each test places a page or opens a sheet, waits for a widget by its
 * object name, presses buttons, and then checks the visible text and what reached the backend. One
 * backend object serves both the quote and the deal repository, so a change made through a page
 * can be read back directly. Sample dates are relative to the time of the run, which is why
 * expected dates are computed and not written out.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/freelance/data/freelance_samples.h"
#include "app/features/freelance/domain/freelance_rules.h"
#include "app/features/freelance/presentation/deal_work_screen.h"
#include "app/features/freelance/presentation/freelance_sheets.h"
#include "app/features/freelance/presentation/quotes_for_me_screen.h"
#include "freelance_test_support.h"
#include "support/run_task.h"

using freelance_test::FreelanceLanguage;
using test_support::spinUntil;

namespace {

// The samples, with writes that fail in a way no sheet names.
class FreelancePagesBackend : public FreelanceSampleBackend {
public:
    using FreelanceSampleBackend::FreelanceSampleBackend;
    int updates = 0;
    int sends = 0;
    bool fail = false;
    bool failSend = false;
    // Counts the call before it can fail, so refused attempts are included. The failure comes
    // before the sample's own send, which leaves the quote as it was.
    QCoro::Task<> sendQuote(QString id) override {
        ++sends;
        if (failSend) throw FreelancerException(QStringLiteral("unavailable"));
        auto t = FreelanceSampleBackend::sendQuote(id);
        co_await std::move(t);
    }
    // Filled in even when the save then fails, so a test can inspect what a failed press tried to
    // send.
    std::optional<ServiceEdit> lastEdit;
    QCoro::Task<> updateService(QString id, ServiceEdit edit) override {
        ++updates;
        lastEdit = edit;
        // Deliberately not a FreelancerException: the sheet has to recover from errors outside its
        // own exception type as well.
        if (fail) throw std::runtime_error("socket closed");
        auto t = FreelanceSampleBackend::updateService(id, edit);
        co_await std::move(t);
    }
};

struct FreelancePages : ::testing::Test {
    FreelanceLanguage en{"en"};
    std::shared_ptr<FreelancePagesBackend> backend = std::make_shared<FreelancePagesBackend>();
    // Declared before the window, so even without TearDown the widgets go first; the pages are
    // built with a reference to this container.
    std::unique_ptr<di::ProviderContainer> c;
    std::unique_ptr<QWidget> window;

    void SetUp() override {
        AuthUser me;
        me.userId = QStringLiteral("mock-user-1");
        // Reads backend only now, which lets a derived fixture replace it in its constructor. The
        // same object stands behind both repositories.
        c = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            freelancerRepositoryProvider.overrideWithValue(std::shared_ptr<FreelancerRepository>(backend)),
            freelanceDealRepositoryProvider.overrideWithValue(std::shared_ptr<FreelanceDealRepository>(backend)),
            currentUserProvider.overrideWithValue(std::optional<AuthUser>(me)),
        });
        window = std::make_unique<QWidget>();
        window->resize(420, 900);
        // textShown relies on isVisible, which is false for every child of a window that is not
        // shown.
        window->show();
    }
    void TearDown() override {
        // Sheets can be stacked, so they are closed from the top down. Events run after each one
        // to let the dismissal take effect before the next lookup and before the window goes.
        while (ModalOverlay* o = ModalOverlay::topmostOver(window.get())) {
            o->dismiss();
            QCoreApplication::processEvents();
        }
        window.reset();
    }
    template <class W>
    W* seen(const QString& name) {
        // Polls because pages fill in asynchronously. Gives null if the widget does not turn up in
        // time, so a required widget should be asserted before it is used.
        W* found = nullptr;
        spinUntil([&] { return (found = window->findChild<W*>(name)) != nullptr; }, 2000);
        return found;
    }
    // Waits for a widget whose whole text matches; a part of it is not enough. AppText is compared
    // without its direction marks, while a QLabel must match as it stands and be visible.
    bool textShown(const QString& text) {
        return spinUntil([&] {
            for (AppText* t : window->findChildren<AppText*>())
                if (bidi::plain(t->text()) == text) return true;
            for (QLabel* l : window->findChildren<QLabel*>())
                if (l->isVisible() && l->text() == text) return true;
            return false;
        }, 2000);
    }
    // The window takes ownership and deletes the page with itself. Changing the parent hides a
    // widget, so show has to come after it.
    void place(QWidget* page) {
        page->setParent(window.get());
        page->resize(window->size());
        page->show();
    }
};

FreelancerService pagesDraftService() {
    FreelancerService s;
    s.id = QStringLiteral("s-2");
    s.name = QStringLiteral("Brand kit");
    // In minor units, 100 to one: the edit field is expected to show 4000.
    s.priceMinor = QStringLiteral("400000");
    s.estDurationDays = 10;
    s.status = QStringLiteral("DRAFT");
    return s;
}

}  // namespace

TEST_F(FreelancePages, ServiceEditKeepsADraftAndCatchesEveryFailure) {
    // The task is held, not run to its end, because the test itself has to press the buttons while
    // the sheet is open.
    auto t = openServiceEdit(window.get(), *c, pagesDraftService());
    Q_UNUSED(t);
    auto* save = seen<GoldCtaButton>(QStringLiteral("saveService"));
    ASSERT_TRUE(save);
    EXPECT_EQ(seen<QLineEdit>(QStringLiteral("servicePrice"))->text(), "4000");
    // The box is ticked although the service is a draft, so the save must not turn that into a
    // status change; lastEdit is checked for this below.
    EXPECT_TRUE(seen<QCheckBox>(QStringLiteral("serviceActive"))->isChecked());
    save->click();
    EXPECT_TRUE(textShown("You changed nothing."));
    // An unchanged form is answered on the sheet and sends nothing. The same holds for the
    // negative number of days below.
    EXPECT_EQ(backend->updates, 0);

    seen<QLineEdit>(QStringLiteral("serviceDays"))->setText(QStringLiteral("-1"));
    save->click();
    EXPECT_TRUE(textShown("Enter a description and a valid amount."));
    EXPECT_EQ(backend->updates, 0);

    seen<QLineEdit>(QStringLiteral("serviceDays"))->setText(QStringLiteral("12"));
    backend->fail = true;
    save->click();
    EXPECT_TRUE(textShown("Could not save. Try again."));
    EXPECT_EQ(backend->updates, 1);
    EXPECT_FALSE(backend->lastEdit->status);  // still a draft
    EXPECT_EQ(backend->lastEdit->estDurationDays, 12);
    // Not busy any more: the next press sends again.
    backend->fail = false;
    save->click();
    EXPECT_TRUE(spinUntil([&] { return backend->updates == 2; }, 2000));
}

TEST_F(FreelancePages, QuotesForMeShowsEachCardsSteps) {
    place(new QuotesForMeScreen(*c));
    // The waiting lookup shows that the cards have been built. After it, plain findChild calls are
    // enough, and their null results mean absent, not late.
    ASSERT_TRUE(seen<QWidget>(QStringLiteral("quoteCard_q-204")));
    // The open quote: hint, warning and both answers; no deal yet.
    EXPECT_TRUE(seen<GoldCtaButton>(QStringLiteral("acceptQuote_q-201")));
    EXPECT_TRUE(seen<QAbstractButton>(QStringLiteral("rejectQuote_q-201")));
    EXPECT_TRUE(textShown("Complete your verification before the money-holding step."));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("quoteOpenDeal_q-201")));
    // Accepted with a deal: open it or its work; without one: open it now; rejected: neither.
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("quoteOpenDeal_q-202")));
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("quoteOpenWork_q-202")));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("acceptQuote_q-202")));
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("quoteOpenDealNow_q-203")));
    for (const char* name : {"quoteOpenDeal_q-204", "quoteOpenDealNow_q-204", "acceptQuote_q-204"})
        EXPECT_FALSE(window->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("quoteDetail_q-204")));
    // Amounts read left to right also on an Arabic page.
    auto* amount = window->findChild<AppText*>(QStringLiteral("quoteAmount_q-201"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->layoutDirection(), Qt::LeftToRight);
    // The text itself carries the direction marks, so it is compared with them and not in its
    // plain form.
    EXPECT_EQ(amount->text(), bidi::ltr(QStringLiteral("3,500.00 EGP")));
}

// The samples as a run started a month ago finds them: the brand quote's validity is behind us.
struct FreelanceExpiredQuote : FreelancePages {
    // Runs before SetUp, so the container is built with this older backend.
    FreelanceExpiredQuote() { backend = std::make_shared<FreelancePagesBackend>(QDateTime::currentDateTimeUtc().addDays(-30)); }
};

TEST_F(FreelanceExpiredQuote, APastValidityIsRefusedByTheServerAndNotOfferedByTheCard) {
    place(new QuotesForMeScreen(*c));
    ASSERT_TRUE(seen<QWidget>(QStringLiteral("quoteExpired_q-201")));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("acceptQuote_q-201")));
    // The samples start 30 days back and the offer was valid for 14 days from then, which puts its
    // end 16 days before today.
    EXPECT_TRUE(textShown(QStringLiteral("This offer expired on ") +
                          QDateTime::currentDateTimeUtc().addDays(-16).date().toString(Qt::ISODate) +
                          QStringLiteral(" and can no longer be accepted.")));
    try {
        test_support::runTask(backend->acceptQuote(QStringLiteral("q-201")));
        // Reached only if nothing was thrown. Without it an accepted quote would slip through the
        // try block unnoticed.
        ADD_FAILURE() << "an expired quote was accepted";
    } catch (const FreelancerException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("QUOTE_EXPIRED"));
        EXPECT_EQ(freelance::answerErrorText(e), QStringLiteral("This offer has expired and can no longer be accepted."));
    }
    // Read back to show that the refusal changed nothing: the quote is still only sent and has no
    // contract.
    const QuoteDetail after = test_support::runTask(backend->fetchQuote(QStringLiteral("q-201")));
    EXPECT_EQ(after.quote.status, QStringLiteral("SENT"));
    EXPECT_FALSE(after.quote.contractId);
}

TEST_F(FreelancePages, DealWorkOffersChangesOnlyForTheOtherPartysWork) {
    place(new DealWorkScreen(*c, QStringLiteral("trade-freelance-2")));
    ASSERT_TRUE(seen<QWidget>(QStringLiteral("deliverable_d-2")));
    // d-1 came from the other party and can be sent back for changes; d-2 is the user's own and
    // offers no such button.
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("askRevision_d-1")));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("askRevision_d-2")));
    // Handed over two days before the samples' start.
    EXPECT_TRUE(textShown(QStringLiteral("Link · Milestone 1 · Delivered by the other party · ") +
                          QDateTime::currentDateTimeUtc().addDays(-2).date().toString(Qt::ISODate)));
    EXPECT_TRUE(textShown("Change requests: 1 · open: 1"));

    // A note after a link was typed sends no link.
    window->findChild<QAbstractButton*>(QStringLiteral("dealWorkSubmit"))->click();
    ASSERT_TRUE(seen<QLineEdit>(QStringLiteral("dealWorkRef")));
    // This link stays typed when the kind switches to a note. It must neither count as the note's
    // content, which is why the first send is refused, nor travel along with the note later.
    seen<QLineEdit>(QStringLiteral("dealWorkRef"))->setText(QStringLiteral("https://left.example"));
    seen<QAbstractButton>(QStringLiteral("dealWorkKind_NOTE"))->click();
    seen<GoldCtaButton>(QStringLiteral("dealWorkSend"))->click();
    EXPECT_TRUE(textShown("Write the link or the description first."));
    window->findChild<QPlainTextEdit*>(QStringLiteral("dealWorkNote"))->setPlainText(QStringLiteral("The sketches"));
    // Not a number, so the work is sent without a milestone and is not refused.
    seen<QLineEdit>(QStringLiteral("dealWorkMilestone"))->setText(QStringLiteral("three"));
    seen<GoldCtaButton>(QStringLiteral("dealWorkSend"))->click();
    ASSERT_TRUE(seen<QWidget>(QStringLiteral("deliverable_d-new-1")));
    const std::vector<Deliverable> work = test_support::runTask(backend->list(QStringLiteral("trade-freelance-2")));
    // The two sample deliverables and the new one, which is last.
    ASSERT_EQ(work.size(), 3u);
    EXPECT_EQ(work.back().kind, "NOTE");
    EXPECT_FALSE(work.back().ref);
    EXPECT_FALSE(work.back().milestoneNum);
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("askRevision_d-new-1")));
}

TEST_F(FreelancePages, QuoteDetailShowsTheProposedSchedule) {
    auto t = openQuoteDetail(window.get(), *c, QStringLiteral("q-201"));
    Q_UNUSED(t);
    ASSERT_TRUE(seen<QWidget>(QStringLiteral("quoteDetailContent")));
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("milestonesDeclaredNote")));
    // A week after the samples' start, ahead of today.
    const QString due = QDateTime::currentDateTimeUtc().addDays(7).date().toString(Qt::ISODate);
    EXPECT_TRUE(textShown(QStringLiteral("• First proposals · ") + due));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("quoteDetailOpenWork")));
    // Closed before the next sheet opens, so that lookups by name cannot find widgets of the first
    // one.
    ModalOverlay::topmostOver(window.get())->dismiss();
    QCoreApplication::processEvents();
    auto t2 = openQuoteDetail(window.get(), *c, QStringLiteral("q-202"));
    Q_UNUSED(t2);
    ASSERT_TRUE(seen<QWidget>(QStringLiteral("quoteDetailOpenWork")));
}

// A draft opens with what is left to do with it, its send; a sent quote offers none. A send that
// fails keeps the sheet and asks again; the next one sends and closes it.
TEST_F(FreelancePages, ADraftQuoteIsSentFromItsSheet) {
    auto sent = openQuoteDetail(window.get(), *c, QStringLiteral("q-101"));
    Q_UNUSED(sent);
    ASSERT_TRUE(seen<QWidget>(QStringLiteral("quoteDetailContent")));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("quoteDetailSend")));
    ModalOverlay::topmostOver(window.get())->dismiss();
    QCoreApplication::processEvents();

    auto draft = openQuoteDetail(window.get(), *c, QStringLiteral("q-102"));
    Q_UNUSED(draft);
    auto* send = seen<GoldCtaButton>(QStringLiteral("quoteDetailSend"));
    ASSERT_TRUE(send);
    EXPECT_TRUE(textShown(QStringLiteral("Menu photography")));
    backend->failSend = true;
    send->click();
    EXPECT_TRUE(textShown(QStringLiteral("The quote was saved but not sent. Press \"Send quote\" again.")));
    // The sheet must still be open after the failure, or the user would have nowhere to try again.
    EXPECT_TRUE(ModalOverlay::topmostOver(window.get()));
    backend->failSend = false;
    // Looked up again by name, so the test does not depend on the sheet keeping the same button
    // after a failure.
    seen<GoldCtaButton>(QStringLiteral("quoteDetailSend"))->click();
    EXPECT_TRUE(spinUntil([&] { return !ModalOverlay::topmostOver(window.get()); }, 2000));
    // Checked once no overlay is left, so the confirmation has to appear outside the closed sheet.
    EXPECT_TRUE(textShown(QStringLiteral("The quote was sent to the client.")));
    // One failed and one successful attempt; a higher number would mean that a press was sent
    // twice.
    EXPECT_EQ(backend->sends, 2);
    const QuoteDetail now = test_support::runTask(backend->fetchQuote(QStringLiteral("q-102")));
    EXPECT_EQ(now.quote.status, QStringLiteral("SENT"));
}
