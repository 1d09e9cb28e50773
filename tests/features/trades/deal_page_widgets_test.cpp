/*
 * Tests the widgets of the deal page by feeding them fake data and reading back their labels and
 * buttons by object name. Small repositories derived from a mock hold plain public fields: a test
 * edits these, starts the widget's work through a tick, a click, a lifecycle event or a direct
 * call, then waits and compares the text. Loading is asynchronous, so the tests spin until the
 * widget reports it is idle before they look at it. The last test differs: it checks measured
 * sizes against ordinary labels and loads nothing.
 */
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/presentation/widgets/card_checkout_sheet.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/platform/app_lifecycle.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/stray_windows.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Holds the English wording for one scope, since the expectations compare literal English text.
// The destructor also runs when an ASSERT leaves the test early. It sets Arabic rather than
// whatever was active before. Tests declare it first, so their widgets are destroyed before the
// language changes back.
struct WidgetsInEnglish {
    WidgetsInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~WidgetsInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Searches the whole tree below root and gives null when no child has both this object name and
// this type. Callers that dereference the result at once therefore rely on the widget being there,
// while others compare it with null to prove it is absent.
template <class W>
W* child(QWidget& root, const char* key) {
    return root.findChild<W*>(QString::fromLatin1(key));
}

// The sheet's checks: its own ticks (a fake clock), a return to the application and the button.
TEST(CardCheckoutSheet, PollsOnTicksResumeAndRequestAndTimesOut) {
    WidgetsInEnglish en;
    auto repo = std::make_shared<ScriptedTradeRepository>();
    repo->statusOverride = TradeStatus::awaitingFunding;
    auto lifecycle = std::make_shared<platform::AppLifecycle>();
    auto* waiter = new CardCheckoutWaiter(QStringLiteral("trade-demo-1"), repo, false);
    CardCheckoutWaitingSheet sheet(waiter, lifecycle);
    std::optional<bool> closed;
    QString message;
    QObject::connect(&sheet, &CardCheckoutWaitingSheet::closed, [&](bool ok, const QString& m) {
        closed = ok;
        message = m;
    });
    EXPECT_EQ(child<QLabel>(sheet, "cardCheckoutTitle")->text(), QStringLiteral("Waiting for payment confirmation…"));

    // Leaving and coming back counts as one check: after hidden and resumed together the poll
    // count is 1, not 2.
    lifecycle->publish(platform::AppLifecycleState::hidden);
    lifecycle->publish(platform::AppLifecycleState::resumed);
    // Waiting for checking() to fall, and not just for the count, means the click below starts
    // from an idle waiter, so the counts do not depend on how two checks overlap.
    ASSERT_TRUE(spinUntil([&] { return waiter->polls() == 1 && !waiter->checking(); }));
    child<QPushButton>(sheet, "cardCheckoutCheck")->click();
    ASSERT_TRUE(spinUntil([&] { return waiter->polls() == 2 && !waiter->checking(); }));

    // Fifty ticks reach the limit of 150 s, so one tick stands for 3 s. The first 49 poll and the
    // last one gives up, which with the resume and the click makes 51.
    for (int i = 0; i < 50; ++i) {
        waiter->tick();
        ASSERT_TRUE(spinUntil([&] { return !waiter->checking(); }));
    }
    EXPECT_EQ(waiter->polls(), 2 + 49);  // the tick at 150 s does not poll
    EXPECT_EQ(child<QLabel>(sheet, "cardCheckoutTitle")->text(), QStringLiteral("We haven't received payment confirmation yet"));
    // Timing out changes the title but emits nothing, so the sheet stays open and can still be
    // closed by a later check.
    EXPECT_FALSE(closed.has_value());

    // Back from the browser after the time-out still checks, and a funded deal closes it.
    repo->statusOverride = TradeStatus::fundedAwaitingCommitment;
    // This time the application goes through inactive instead of hidden; coming back from either
    // one starts a check.
    lifecycle->publish(platform::AppLifecycleState::inactive);
    lifecycle->publish(platform::AppLifecycleState::resumed);
    ASSERT_TRUE(spinUntil([&] { return closed.has_value(); }));
    EXPECT_TRUE(*closed);

    // Close answers no; a cancelled deal ends the wait with its reason.
    auto* second = new CardCheckoutWaiter(QStringLiteral("trade-demo-1"), repo, false);
    CardCheckoutWaitingSheet other(second, lifecycle);
    std::optional<bool> otherClosed;
    QObject::connect(&other, &CardCheckoutWaitingSheet::closed, [&](bool ok, const QString& m) {
        otherClosed = ok;
        message = m;
    });
    // Set before the tick, because the repository still answers with the funded status from the
    // first half, which would close this sheet with true.
    repo->statusOverride = TradeStatus::cancelled;
    second->tick();
    ASSERT_TRUE(spinUntil([&] { return otherClosed.has_value(); }));
    EXPECT_FALSE(*otherClosed);
    EXPECT_EQ(message, QStringLiteral("The deal was cancelled, so nothing was held"));
}

// Keeps the milestones in memory. Reads hand out a copy, so a section that has loaded does not see
// a later change to the list until it fetches again.
class MilestoneRepo : public MockDealV2Repository {
public:
    std::vector<TradeMilestone> list;
    std::optional<QString> releaseFailure;
    int releases = 0;
    QCoro::Task<std::vector<TradeMilestone>> fetchMilestones(QString) override { co_return std::vector<TradeMilestone>(list); }
    QCoro::Task<void> releaseMilestone(QString, qint64 n, QString = {}) override {
        // Counted before the possible throw, so a refused attempt is included: one refusal and one
        // success give 2.
        ++releases;
        if (releaseFailure) throw DealV2Exception(*releaseFailure, MoneyOutcome::refused);
        // Matches on the milestone's own number, which starts at 1 in the test, and not on its
        // position in the list.
        for (TradeMilestone& m : list)
            if (m.milestoneNum == n) m.status = QStringLiteral("RELEASED");
        co_return;
    }
};

TEST(StagedMilestones, TheDueMilestoneOffersTheSideItsStepAndFailuresSaySo) {
    WidgetsInEnglish en;
    auto repo = std::make_shared<MilestoneRepo>();
    const char* statuses[] = {"RELEASED", "DELIVERED", "PENDING"};
    // Builds milestones 1 released, 2 delivered and 3 pending, which leaves number 2 as the one
    // that is due.
    for (int i = 0; i < 3; ++i) {
        TradeMilestone m;
        m.milestoneNum = i + 1;
        m.totalMilestones = 3;
        m.grossMinor = QStringLiteral("125000");
        m.status = QString::fromLatin1(statuses[i]);
        repo->list.push_back(m);
    }
    QStringList snacks;
    StagedMilestonesSection seller(QStringLiteral("t1"), QStringLiteral("USD"), true, false, repo);
    ASSERT_TRUE(spinUntil([&] { return !seller.loading(); }));
    EXPECT_TRUE(seller.findChildren<QPushButton*>().isEmpty());  // the due one awaits the buyer

    StagedMilestonesSection buyer(QStringLiteral("t1"), QStringLiteral("USD"), false, true, repo,
                                  [&](const QString& s) { snacks << s; });
    ASSERT_TRUE(spinUntil([&] { return !buyer.loading(); }));
    ASSERT_EQ(buyer.findChildren<QPushButton*>().size(), 1);
    QWidget* due = child<QWidget>(buyer, "milestoneRow_2");
    ASSERT_NE(due, nullptr);
    EXPECT_NE(due->findChild<QPushButton*>(QStringLiteral("milestoneReleaseButton")), nullptr);
    // Amounts are held in minor units as text: 125000 is shown with two decimals as 1250.00.
    EXPECT_EQ(due->findChild<QLabel*>(QStringLiteral("milestoneAmount"))->text(), QStringLiteral("1250.00 USD"));

    repo->releaseFailure = QStringLiteral("DISPUTE_OPEN");
    // The refusal does not escape from release(): its code comes out as a readable sentence
    // through the snack callback, and running() is empty again afterwards.
    runTask(buyer.release(2));
    EXPECT_EQ(snacks, QStringList{QStringLiteral("The deal has an open dispute")});
    EXPECT_FALSE(buyer.running().has_value());
    // Looked up afresh from the section instead of through the earlier row pointer, which may not
    // outlive a rebuild of the rows. The button has to come back enabled so that the buyer can try
    // again.
    ASSERT_TRUE(spinUntil([&] { return buyer.findChild<QPushButton*>(QStringLiteral("milestoneReleaseButton")) != nullptr; }));
    EXPECT_TRUE(buyer.findChild<QPushButton*>(QStringLiteral("milestoneReleaseButton"))->isEnabled());

    repo->releaseFailure.reset();
    runTask(buyer.release(2));
    EXPECT_EQ(repo->releases, 2);
    // Index 1 is milestone number 2, as the vector counts from zero.
    EXPECT_EQ(buyer.milestones()->at(1).status, QStringLiteral("RELEASED"));  // reloaded
}

TEST(DealCountdownWidget, TicksFromTheClockAndFollowsAMovedDeadline) {
    WidgetsInEnglish en;
    QDateTime now(QDate(2026, 5, 10), QTime(12, 0));
    deal_page::DealDeadline d{deal_page::DealDeadlineKind::delivery, QStringLiteral("Delivery deadline"), now.addSecs(90)};
    // The clock captures now by reference, so assigning to now moves the card's time without any
    // waiting. The text follows at the next tick.
    DealCountdownCard card(d, [&] { return now; });
    QLabel* line = child<QLabel>(card, "tradeDetailCountdownText");
    EXPECT_EQ(line->text(), QStringLiteral("Delivery deadline: 00:01:30"));
    // 95 s against a deadline of 90 s puts the clock 5 s past it.
    now = now.addSecs(95);
    card.countdown()->tick();
    EXPECT_EQ(line->text(), QStringLiteral("Delivery deadline: Deadline passed"));
    EXPECT_TRUE(card.countdown()->ticking());  // keeps going after the deadline
    // Exactly 86400 s ahead gives one day with nothing left over, hence 00:00:00. The text changes
    // in setDeadline() itself, with no tick between, and in the same label object.
    d.at = now.addSecs(86400);
    card.countdown()->setDeadline(d);
    EXPECT_EQ(line->text(), QStringLiteral("Delivery deadline: 1 day · 00:00:00"));
}

TEST(InspectionReturnCard, WordingByWhoConfirmsAndTheLegLine) {
    WidgetsInEnglish en;
    TradeInspectionReturn r;
    r.returnLegStatus = QStringLiteral("CANCELLED");
    // A cancelled leg gets no line at all, and as canConfirm has not been set yet there is no
    // confirm button either.
    TradeInspectionReturnCard buyerSide(r, false, nullptr);
    EXPECT_EQ(child<QLabel>(buyerSide, "tradeInspectionReturnLeg"), nullptr);
    EXPECT_EQ(child<QPushButton>(buyerSide, "tradeInspectionReturnConfirm"), nullptr);
    r.canConfirm = true;
    r.returnLegStatus = QStringLiteral("ASSIGNED");
    TradeInspectionReturnCard sellerSide(r, true, nullptr);
    EXPECT_EQ(child<QLabel>(sellerSide, "tradeInspectionReturnLeg")->text(), QStringLiteral("A shipping company is bringing it."));
    // Being busy disables the button but keeps it in place, unlike a missing right to confirm,
    // which removes it.
    EXPECT_FALSE(child<QPushButton>(sellerSide, "tradeInspectionReturnConfirm")->isEnabled());  // busy
}


// Acts as the server's image store: an upload appends to the same list that the next fetch copies
// out, so a reload shows what was added.
class ImagesRepository : public MockDealV2Repository {
public:
    std::vector<TradeProductImage> images;
    std::optional<QString> uploadFailure;
    int uploads = 0;
    int loads = 0;
    QCoro::Task<std::vector<TradeProductImage>> fetchProductMedia(QString) override {
        ++loads;
        co_return std::vector<TradeProductImage>(images);
    }
    QCoro::Task<TradeProductImage> uploadProductImage(QString, QByteArray, QString name, QString) override {
        ++uploads;
        // Throws before the append, so a failed upload raises the counter but leaves the stored
        // images as they were.
        if (uploadFailure) throw DealV2Exception(*uploadFailure);
        // The id comes from the current size, giving m0, m1 and so on; these stay distinct because
        // nothing is removed from the list.
        TradeProductImage image{QStringLiteral("m") + QString::number(images.size()), 0, QStringLiteral("https://cdn.example/") + name};
        images.push_back(image);
        co_return image;
    }
};

class OnePhoto : public TradeInspectionMediaPicker {
public:
    bool cancel = false;
    int opened = 0;
    QCoro::Task<std::optional<PickedTradeInspectionMedia>> capture(TradeInspectionMediaType) override {
        // Counts openings, cancelled ones included, so a test can prove that the camera was not
        // opened at all.
        ++opened;
        if (cancel) co_return std::nullopt;
        co_return PickedTradeInspectionMedia{QStringLiteral("shot.jpg"), QStringLiteral("image/jpeg"), 3, "abc"};
    }
};

// A missing button yields a marker text, so the comparison fails with a readable value instead of
// a null dereference.
QString addButtonText(QWidget& section) {
    auto* b = section.findChild<QPushButton*>(QStringLiteral("productImagesAdd"));
    return b ? b->text() : QStringLiteral("<none>");
}

// Who sees the card, the counted button, the cap of five and the upload's outcomes.
TEST(ProductImages, SellerAddsUpToFiveAndFailuresSaySo) {
    WidgetsInEnglish en;
    auto repo = std::make_shared<ImagesRepository>();
    auto camera = std::make_shared<OnePhoto>();
    QStringList snacks;
    const auto snack = [&snacks](const QString& t) { snacks << t; };

    ProductImagesSection buyer(QStringLiteral("t-1"), false, repo, camera, snack);
    ASSERT_TRUE(spinUntil([&] { return !buyer.loading(); }));
    EXPECT_TRUE(buyer.isHidden());  // nothing to show and nothing to add

    // Made before its page, as the deal page makes it: shown with the page, never as a window.
    QWidget page;
    test_support::StrayWindows windows;
    // Declared after page, so it is destroyed first and leaves its parent; otherwise page would
    // try to delete an object that lives on the stack.
    ProductImagesSection seller(QStringLiteral("t-1"), true, repo, camera, snack);
    ASSERT_TRUE(spinUntil([&] { return !seller.loading(); }));
    EXPECT_TRUE(windows.shown.isEmpty()) << windows.names();
    (new QVBoxLayout(&page))->addWidget(&seller);
    page.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(seller.isVisible());
    EXPECT_TRUE(addButtonText(seller).endsWith(QStringLiteral("Add product images")));

    // Backing out of the camera is not an error: no upload, no message, and the section is idle
    // again.
    camera->cancel = true;
    runTask(seller.addImage());
    EXPECT_EQ(repo->uploads, 0);
    EXPECT_TRUE(snacks.isEmpty());
    EXPECT_FALSE(seller.uploading());

    camera->cancel = false;
    runTask(seller.addImage());
    EXPECT_EQ(seller.images().size(), 1u);  // the server's list, read again
    EXPECT_TRUE(addButtonText(seller).endsWith(QStringLiteral("Add an image (1/5)")));

    repo->uploadFailure = QStringLiteral("product_upload_denied");
    runTask(seller.addImage());
    EXPECT_EQ(seller.images().size(), 1u);
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks.last(), QStringLiteral("Could not upload the image"));

    repo->uploadFailure.reset();
    // One image is stored already and the refused one did not count, so four more make five.
    for (int i = 0; i < 4; ++i) runTask(seller.addImage());
    EXPECT_EQ(seller.images().size(), 5u);
    auto* add = seller.findChild<QPushButton*>(QStringLiteral("productImagesAdd"));
    ASSERT_TRUE(add);
    // The button stays enabled at the cap. The refusal comes from addImage(), which explains it in
    // a message.
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(add->text().endsWith(QStringLiteral("Add an image (5/5)")));
    const int opened = camera->opened;
    runTask(seller.addImage());
    EXPECT_EQ(camera->opened, opened);  // no camera at five
    EXPECT_EQ(snacks.last(), QStringLiteral("You can add up to five images"));
}

class TimelineRepository : public MockDealV2Repository {
public:
    std::vector<TradeTimelineEvent> events;
    QCoro::Task<std::vector<TradeTimelineEvent>> fetchTimeline(QString) override { co_return std::vector<TradeTimelineEvent>(events); }
};

TEST(DealTimeline, RowsLabelsTimesAndTheLastRow) {
    WidgetsInEnglish en;
    auto repo = std::make_shared<TimelineRepository>();
    DealTimelineSection empty(QStringLiteral("t-1"), repo);
    ASSERT_TRUE(spinUntil([&] { return !empty.loading(); }));
    EXPECT_TRUE(empty.isHidden());

    // The middle event has an unknown type and no time, to exercise both fallbacks: a general
    // label and a row without a time.
    repo->events = {{QStringLiteral("TRADE_CREATED"), QDateTime::currentDateTime()},
                    {QStringLiteral("SOMETHING_NEW"), std::nullopt},
                    {QStringLiteral("ESCROW_DISPUTED"), QDateTime::currentDateTime()}};
    QWidget page;
    DealTimelineSection section(QStringLiteral("t-1"), repo, &page);
    ASSERT_TRUE(spinUntil([&] { return !section.loading(); }));
    // isHidden() speaks of the section's own state, not of being on screen: page is never shown,
    // so isVisible() would be false here. The parent matters too, as a widget without one counts
    // as hidden until it is shown.
    EXPECT_FALSE(section.isHidden());
    QStringList labels;
    std::vector<int> times, lines;
    for (int i = 0; i < 3; ++i) {
        QWidget* row = section.findChild<QWidget*>(QStringLiteral("dealTimelineRow") + QString::number(i));
        ASSERT_TRUE(row) << i;
        labels << row->findChild<QLabel*>(QStringLiteral("dealTimelineLabel"))->text();
        // Counting by name turns presence into 0 or 1 per row. The connecting line is expected on
        // the first two rows and not on the last, which has nothing below it.
        times.push_back(int(row->findChildren<QLabel*>(QStringLiteral("dealTimelineTime")).size()));
        lines.push_back(int(row->findChildren<QFrame*>(QStringLiteral("dealTimelineLine")).size()));
    }
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Deal created"), QStringLiteral("Deal event"), QStringLiteral("A dispute was opened on the deal")}));
    EXPECT_EQ(times, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(lines, (std::vector<int>{1, 1, 0}));
    // labelFor() uses the language active at the call, so the same unknown type now gives the
    // Arabic fallback.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(DealTimelineSection::labelFor(QStringLiteral("SOMETHING_NEW")), QStringLiteral("حدثٌ في الصفقة"));
    RuntimeLocalizations::use(QStringLiteral("en"));
}

}  // namespace

// A card's text measures as a plain wrapped label of the same text and font does, also after
// its text changes, in another face, and beside another label of the same text measured before.
TEST(DealCardText, MeasuresAsAPlainLabelDoes) {
    QWidget page;
    page.resize(400, 600);
    auto* column = new QVBoxLayout(&page);
    const QString first = QStringLiteral("The seller ships within three days; the money waits in escrow until you accept the product.");
    // Builds the reference label from the card's current state, so it must be called again after a
    // change. It shares the page and column, and so the same surroundings, with the card.
    const auto plainFor = [&](QLabel* card) {
        auto* plain = new QLabel(card->text(), &page);
        plain->setWordWrap(card->wordWrap());
        plain->setFont(card->font());
        plain->setContentsMargins(card->contentsMargins());
        plain->setIndent(card->indent());
        plain->setAlignment(card->alignment());
        plain->setLayoutDirection(card->layoutDirection());
        column->addWidget(plain);
        return plain;
    };
    QLabel* earlier = deal_cards::text(first, &page);
    // Same text as the label before it but bold, so a measure remembered by text alone would give
    // the wrong size here.
    QLabel* label = deal_cards::text(first, &page, true);
    column->addWidget(earlier);
    column->addWidget(label);
    page.show();
    const auto same = [&](QLabel* card, const char* when) {
        QLabel* plain = plainFor(card);
        EXPECT_EQ(card->sizeHint(), plain->sizeHint()) << when;
        EXPECT_EQ(card->minimumSizeHint(), plain->minimumSizeHint()) << when;
        for (int width : {120, 260, 380}) EXPECT_EQ(card->heightForWidth(width), plain->heightForWidth(width)) << when << " at " << width;
        // Removed at once, which also takes it out of the column, so reference labels do not pile
        // up in the layout.
        delete plain;
    };
    same(earlier, "first");
    same(label, "bold beside the same text");
    label->setText(first + QStringLiteral(" If it does not arrive, you get it back."));
    same(label, "longer text");
    // What else a label's measure is made from: its margins, indent, alignment and direction.
    label->setContentsMargins(24, 0, 12, 0);
    same(label, "with margins");
    label->setIndent(30);
    same(label, "indented");
    label->setAlignment(Qt::AlignRight);
    label->setLayoutDirection(Qt::RightToLeft);
    same(label, "right to left");
    label->setWordWrap(false);
    same(label, "on one line");
    // A larger face of the same text is measured anew.
    QFont big = earlier->font();
    // Relies on the card's font being sized in points; a font sized in pixels reports -1 here.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    QLabel* large = deal_cards::text(first, &page);
    large->setFont(big);
    column->addWidget(large);
    same(large, "larger font");
    // The reference copies the card's font, so matching it would not show that the larger font
    // took effect. Being taller at the same width does.
    EXPECT_GT(large->heightForWidth(260), earlier->heightForWidth(260));
}
