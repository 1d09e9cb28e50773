/*
 * Checks the creator market's screens and the plain functions behind them, using sample data in
 * place of a server. Screen tests build a container whose providers give sample objects, construct
 * the widget on it and look for child widgets by object name, waiting where the content loads
 * later. The other tests call the form checks and line builders directly and compare whole English
 * sentences, so they first hold the language at English for their scope. The container must
 * outlive the screens built on it, which is why it is declared first.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "app/core/l10n/bidi_text.h"
#include "app/core/di/provider_container.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/data/creator_sample_repository.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/clip_detail_screen.h"
#include "app/features/creator_market/presentation/clip_sheets.h"
#include "app/features/creator_market/presentation/creator_listing.h"
#include "app/features/creator_market/presentation/creator_offers.h"
#include "app/features/creator_market/presentation/creator_page_screen.h"
#include "app/features/creator_market/presentation/creator_requests.h"
#include "app/features/creator_market/presentation/creator_shell.h"
#include "creator_test_support.h"
#include "support/run_task.h"

using creator_test::creatorObject;
using creator_test::CreatorLanguage;
using test_support::spinUntil;

namespace {

// Gives a container with newly made sample objects. Code that reads the repository through the
// same container can therefore see what a screen has sent.
std::unique_ptr<di::ProviderContainer> creatorSampleContainer() {
    return std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
        creatorRepositoryProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<CreatorRepository> { return std::make_shared<SampleCreatorRepository>(); }),
        creatorOwnClipsProvider.overrideWith(
            [](di::Ref&) -> std::shared_ptr<CreatorOwnClips> { return std::make_shared<SampleCreatorOwnClips>(); })});
}

// Looks for existence, not visibility: a widget that was built and then hidden still counts as
// present.
bool creatorHas(QWidget* w, const char* key) { return w->findChild<QWidget*>(QString::fromLatin1(key)) != nullptr; }

}  // namespace

TEST(CreatorScreensTest, TheClipPageShowsTheBoxesOfItsViewer) {
    CreatorLanguage en("en");
    auto c = creatorSampleContainer();
    // The rows go through the viewer's possible relations to a clip: a buyer with both kinds on
    // offer, one with the copy alone, one whose offer was countered, one who has bought, and an
    // owner with and without a status note. A widget in the hidden list must not have been built
    // at all.
    struct Case {
        const char* id;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    } cases[] = {
        {"clip-1", {"clipBuyBox", "clipBuyCopy", "clipBuyExclusive", "clipMakeOffer"}, {"clipOwnerBox", "clipPurchaseBox"}},
        {"clip-2", {"clipBuyCopy"}, {"clipMakeOffer", "clipBuyExclusive"}},
        {"clip-3", {"clipMyOfferBox", "clipAcceptCounter", "clipWithdrawOffer"}, {"clipMakeOffer"}},
        {"clip-4", {"clipPurchaseBox", "clipDownload", "clipComplain", "clipRate"}, {"clipBuyBox", "clipUpgradeBox"}},
        {"clip-5", {"clipOwnerBox", "clipEditPrices", "clipVisibility_LISTED"}, {"clipBuyBox", "clipStatusNote"}},
        {"clip-7", {"clipOwnerBox", "clipStatusNote"}, {"clipEditPrices"}},
    };
    for (const auto& k : cases) {
        ClipDetailScreen page(*c, QString::fromLatin1(k.id));
        // The page fills in after loading. Without this wait the checks for absent widgets would
        // pass on a page that is still empty.
        ASSERT_TRUE(spinUntil([&] { return creatorHas(&page, "clipTitle"); })) << k.id;
        for (const char* key : k.shown) EXPECT_TRUE(creatorHas(&page, key)) << k.id << " " << key;
        for (const char* key : k.hidden) EXPECT_FALSE(creatorHas(&page, key)) << k.id << " " << key;
    }
    ClipDetailScreen bad(*c, QStringLiteral(".."));
    EXPECT_FALSE(creatorHas(&bad, "clipTitle"));
}

TEST(CreatorScreensTest, TheShellOpensOnItsClampedTabWithCreateOnlyWhereItBelongs) {
    auto c = creatorSampleContainer();
    // Each tuple is the tab asked for, the tab expected and whether the create button shows. Tabs
    // run from 0 to 4, so 9 becomes 4 and -1 becomes 0.
    for (auto [initial, tab, create] : {std::tuple{9, 4, false}, std::tuple{-1, 0, true}, std::tuple{2, 2, true}, std::tuple{1, 1, false}}) {
        CreatorShell shell(*c, initial);
        EXPECT_EQ(shell.tab(), tab);
        auto* fab = shell.findChild<QWidget*>(QStringLiteral("creatorCreateFab"));
        ASSERT_TRUE(fab);
        // The button exists on every tab tried here and is hidden where it does not belong.
        // isHidden is used because the shell is never shown, and isVisible would then be false for
        // all of them.
        EXPECT_EQ(!fab->isHidden(), create) << initial;
    }
}

TEST(CreatorScreensTest, ListingChecksRunInOrderAndTheDraftSendsTheCurrentSection) {
    CreatorLanguage en("en");
    creator_listing::Form f;
    EXPECT_EQ(creator_listing::check(f), QStringLiteral("Set at least one price."));
    // Arabic-Indic digits are read like Latin ones; this is 150 and becomes 15000 minor units in
    // the draft below.
    f.copyPrice = QStringLiteral(u"١٥٠");
    // A second price that cannot be read is said, never dropped without a word.
    f.exclusivePrice = QStringLiteral("abc");
    EXPECT_EQ(creator_listing::check(f), QStringLiteral("The exclusive price cannot be read. Write it like 150 or 150.50."));
    // Three decimals cannot be read as an amount. With the other field empty no usable price is
    // left, so the general message comes first; the message about an unreadable field needs the
    // other price to be readable.
    f.exclusivePrice = QStringLiteral("12.345");
    f.copyPrice.clear();
    EXPECT_EQ(creator_listing::check(f), QStringLiteral("Set at least one price."));
    f.exclusivePrice = QStringLiteral("99");
    f.copyPrice = QStringLiteral("1,2,x");
    EXPECT_EQ(creator_listing::check(f), QStringLiteral("The copy price cannot be read. Write it like 150 or 150.50."));
    f.copyPrice = QStringLiteral(u"١٥٠");
    // Spaces alone count as a field left empty, not as unreadable text, so the check moves on to
    // the product name.
    f.exclusivePrice = QStringLiteral("  ");
    EXPECT_EQ(creator_listing::check(f), QStringLiteral("Write the product name."));
    f.productName = QStringLiteral(" Ke ");
    EXPECT_EQ(creator_listing::check(f), QStringLiteral("Confirm both points before listing."));
    // Both confirmations are needed, and they are asked for last. A check with nothing to say
    // returns no message, which is what the next line expects.
    f.selfShot = f.consent = true;
    EXPECT_FALSE(creator_listing::check(f));
    CreatorListingDraft d = creator_listing::draftOf(f, 101);
    EXPECT_EQ(d.copyPriceMinor, 15000);
    EXPECT_FALSE(d.exclusivePriceMinor);
    // The draft keeps the spaces as typed; trimming happens later, when the repository builds the
    // request.
    EXPECT_EQ(d.productName, QStringLiteral(" Ke "));
    EXPECT_FALSE(d.topic);
    f.picked = ClipProduct::fromJson(creatorObject(R"({"id":"p1"})"));
    // Changing the section decides what is sent without wiping the form. The draft now gets the
    // topic OTHER and neither the picked product nor the typed name, and going back to PRODUCT_AD
    // below finds the picked product again.
    f.section = QStringLiteral("READY_CLIP");
    d = creator_listing::draftOf(f, 101);
    EXPECT_EQ(d.topic, QStringLiteral("OTHER"));
    EXPECT_FALSE(d.productId || d.productName);
    f.section = QStringLiteral("PRODUCT_AD");
    f.productName.clear();
    EXPECT_FALSE(creator_listing::check(f)) << "a picked product needs no typed name";
    EXPECT_EQ(creator_listing::draftOf(f, 1).productId, QStringLiteral("p1"));
    std::vector<CreatorOwnClip> clips(2);
    clips[1].status = QStringLiteral("REJECTED");
    // Of the two clips, one with its default status and one rejected, a single one may be listed.
    EXPECT_EQ(creator_listing::listable(clips).size(), 1u);
}

TEST(CreatorScreensTest, ListingSendsOnceAndClosesWithTheMessage) {
    CreatorLanguage en("en");
    auto c = creatorSampleContainer();
    CreatorListFlowScreen flow(*c);
    CreatorOwnClip clip;
    clip.id = QStringLiteral("104");
    flow.openForm(clip);
    flow.form().section = QStringLiteral("READY_CLIP");
    // Zero passes the check for at least one price, so a free copy can be listed.
    flow.form().copyPrice = QStringLiteral("0");
    flow.form().selfShot = flow.form().consent = true;
    // Both sends are started before either is waited for, as with a quick double press. The second
    // must end by itself without listing again, or the count of clips under review would be 2.
    auto first = test_support::startTask(flow.submit());
    auto second = test_support::startTask(flow.submit());
    ASSERT_TRUE(spinUntil([&] { return first->done && second->done; }));
    auto videos = test_support::runTask(c->read(creatorRepositoryProvider)->myVideos());
    EXPECT_EQ(std::count_if(videos.begin(), videos.end(), [](const ClipCard& v) { return v.status == QStringLiteral("PENDING_REVIEW"); }), 1);
}

TEST(CreatorScreensTest, RequestAndOfferLines) {
    CreatorLanguage en("en");
    const ClipRequest r = ClipRequest::fromJson(creatorObject(
        R"({"productName":"Kettle","direct":true,"budgetMinor":"150000","deadline":"2026-12-30","applicants":2,"applied":true,"allowMarketSale":true})"));
    // The card line and the info line share the product, budget and deadline parts. Being asked
    // directly, the number of applicants and the applied mark belong to the card, the later market
    // sale to the info line. The budget of 150000 minor units reads as 1,500 EGP.
    EXPECT_EQ(bidi::plain(creator_requests::cardLine(r)),
              QStringLiteral("Asked of you directly · Has the product · Budget 1,500 EGP · By 2026-12-30 · 2 applied · Applied"));
    EXPECT_EQ(bidi::plain(creator_requests::infoLine(r)), QStringLiteral("Has the product · Budget 1,500 EGP · By 2026-12-30 · Sold in the market after you"));
    const ClipApplication a = ClipApplication::fromJson(creatorObject(R"({"creator":{"rating":4.66,"ratingCount":8,"soldCount":3}})"));
    // The rating is rounded to one decimal, 4.66 to 4.7.
    EXPECT_EQ(creator_requests::applicantLine(a), QStringLiteral("4.7 \u2605 (8) · Sold 3 videos"));
    // Lengths are taken after trimming: the product name needs two characters and the description
    // three, so " K " and " ab " are both too short.
    EXPECT_FALSE(creator_requests::canSendRequest(QStringLiteral(" K "), QStringLiteral("abc")));
    EXPECT_FALSE(creator_requests::canSendRequest(QStringLiteral("Ke"), QStringLiteral(" ab ")));
    EXPECT_TRUE(creator_requests::canSendRequest(QStringLiteral("Ke"), QStringLiteral("abc")));

    const ClipOffer corvel = ClipOffer::fromJson(creatorObject(R"({"fromCorvel":true,"kind":"EXCLUSIVE","amountMinor":"25000"})"));
    EXPECT_EQ(creator_offers::whoLine(corvel), QStringLiteral("Bought by Corvel · Exclusive"));
    // The reply has no price of the owner's, and the line then shows 0 EGP instead of leaving the
    // part out.
    EXPECT_EQ(bidi::plain(creator_offers::amountsLine(corvel)), QStringLiteral("Offer 250 EGP — your price 0 EGP"));
    // The second argument tells a received offer from a sent one. This received offer can be
    // accepted or declined but not countered, the same offer seen as sent has no buttons, and a
    // rejected one cannot be accepted even when received.
    const auto b = creator_offers::buttonsFor(corvel, true);
    EXPECT_TRUE(b.accept && b.decline && !b.counter);
    const auto sent = creator_offers::buttonsFor(corvel, false);
    EXPECT_FALSE(sent.accept || sent.decline || sent.counter);
    EXPECT_FALSE(creator_offers::buttonsFor(ClipOffer::fromJson(creatorObject(R"({"status":"REJECTED"})")), true).accept);

    CreatorPage p = CreatorPage::fromJson({}, QStringLiteral("KX-1"));
    EXPECT_EQ(creator_page::statsLine(p), QStringLiteral("No ratings yet · Sold 0 videos"));
}

TEST(CreatorScreensTest, AmountFieldsFoldDigitsAndSpeakOnUnreadableText) {
    CreatorLanguage en("en");
    QLineEdit field;
    QLabel* error = clip_sheets::errorLine();
    // The label comes back without a parent, so the test has to own it.
    std::unique_ptr<QLabel> owner(error);
    // Arabic digits with the Arabic decimal sign: 7.5 is read as 750 minor units.
    field.setText(QStringLiteral(u"٧٫٥"));
    EXPECT_EQ(clip_sheets::readAmount(&field, error), 750);
    EXPECT_TRUE(error->isHidden());
    field.setText(QStringLiteral("12.345"));
    // Unreadable text gives no amount, never a rounded or cut one, and also shows the error line,
    // so a caller needs no message of its own.
    EXPECT_FALSE(clip_sheets::readAmount(&field, error));
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->text(), unreadableAmountText());
}
