/*
 * Feeds small JSON texts to the readers of the reputation pages and checks what they accept,
 * replace with a default or refuse. Most checks parse a text into an object, pass it to a fromJson
 * function and compare single fields, while wrong types are expected to throw or to give an empty
 * result. How strict a reader is differs by type and by field, so the tables and paired cases mark
 * where each limit lies. The remaining checks cover wording, colours, fractions, links and file
 * names built from such values.
 */
#include <gtest/gtest.h>
#include "app/core/contracts/contract_read.h"

#include "app/core/contracts/public_account_id.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/profile/reputation/data/public_trust_record.h"
#include "app/features/profile/reputation/domain/public_account.h"
#include "app/features/profile/reputation/domain/reputation_read.h"
#include "app/features/profile/reputation/domain/seller_rating.h"
#include "app/features/profile/reputation/domain/trust_score.h"

namespace {

// Uses EXPECT because the ASSERT macros need a function that returns void. A text that does not
// parse is reported with its content and the test goes on.
json::Object recordsObject(const char* text) {
    const json::ParseResult r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value.toObject();
}

TEST(PublicAccountIdTest, NormalizeValidTable) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: invalid
    };
    // Accepted ids have six symbols after the prefix, and outer space and lower case are repaired
    // first: "  kx-7q4m2b \t" becomes "KX-7Q4M2B". Nothing inside the id is repaired, so a space
    // or an en dash in place of the hyphen is refused.
    const Case cases[] = {
        {"KX-7Q4M2B", "KX-7Q4M2B"},
        {"  kx-7q4m2b \t", "KX-7Q4M2B"},
        {"KX-23456Z", "KX-23456Z"},
        {"KX-7Q4M2", nullptr},     // five symbols
        {"KX-7Q4M2BB", nullptr},   // seven
        {"KX-7Q4M0B", nullptr},    // 0
        {"KX-7Q4M1B", nullptr},    // 1
        {"KX-7Q4MLB", nullptr},    // L
        {"KX-7Q4MAB", nullptr},    // vowel
        {"KX-DEV001", nullptr},
        {"KX 7Q4M2B", nullptr},    // space for the hyphen
        {"KX-7Q4 M2B", nullptr},   // inner space
        {"KX\u20137Q4M2B", nullptr},  // en dash
        {"KX-7Q4M2B\nX", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // Read as UTF-8 because the en dash row holds a character outside ASCII; the expected
        // results are plain ASCII.
        const auto got = PublicAccountId::normalizeValid(QString::fromUtf8(c.in));
        if (c.out) {
            // Stops the test on an empty result, since the next line dereferences it.
            ASSERT_TRUE(got) << c.in;
            EXPECT_EQ(*got, QString::fromLatin1(c.out));
        } else {
            EXPECT_FALSE(got) << c.in;
        }
    }
    // normalize() only trims and upper-cases. "KX-AB" passes here although normalizeValid() asks
    // for six symbols.
    EXPECT_EQ(PublicAccountId::normalize(QStringLiteral(" kx-ab ")), QStringLiteral("KX-AB"));
}

TEST(PublicAccountTest, ReadsLookupReplyStrictly) {
    // Padding is trimmed, a blank name becomes empty, and the country and account type are
    // upper-cased. The country text AE is kept even though it has no matching country code, and
    // the text "true" does not count as verified.
    const PublicAccount a = PublicAccount::fromLookupJson(recordsObject(
        R"({"public_account_id":" KX-7Q4M2B ","display_name":"  ","avatar_url":" http://a/b ","country":"ae","account_type":" business ","is_verified":"true"})"));
    EXPECT_EQ(a.publicAccountId, QStringLiteral("KX-7Q4M2B"));
    EXPECT_FALSE(a.displayName);
    EXPECT_EQ(a.avatarUrl, QStringLiteral("http://a/b"));
    EXPECT_EQ(a.countryIso, QStringLiteral("AE"));
    EXPECT_FALSE(a.countryCode);  // not a supported country
    EXPECT_EQ(a.accountType, QStringLiteral("BUSINESS"));
    EXPECT_FALSE(a.isVerified);
    EXPECT_TRUE(a.toString().startsWith(QStringLiteral("PublicAccount(publicAccountId: KX-7Q4M2B, displayName: null")));

    // A numeric account type is read as absent, unlike a wrongly typed name or country, which the
    // loop below expects to throw.
    const PublicAccount eg = PublicAccount::fromLookupJson(recordsObject(R"({"public_account_id":"KX-7Q4M2B","country":"EG","account_type":5,"is_verified":true})"));
    ASSERT_TRUE(eg.countryCode);
    EXPECT_EQ(eg.countryCode->iso(), QStringLiteral("EG"));
    EXPECT_FALSE(eg.accountType);
    EXPECT_TRUE(eg.isVerified);

    // The id is the one required field: absent, blank or numeric, it stops the read. The last two
    // rows have a valid id and fail on the type of another field.
    for (const char* bad : {R"({"display_name":"x"})", R"({"public_account_id":"  "})", R"({"public_account_id":7})",
                            R"({"public_account_id":"KX-7Q4M2B","display_name":3})", R"({"public_account_id":"KX-7Q4M2B","country":true})"})
        EXPECT_THROW(PublicAccount::fromLookupJson(recordsObject(bad)), PublicAccountFormatError) << bad;
}

TEST(TrustScoreRecordTest, DefaultsAndStrictTypes) {
    // dataObjectOf() takes the object under "data", here an empty one, so these expectations are
    // the defaults for a new account.
    const TrustScoreSummary empty = TrustScoreSummary::fromJson(ContractRead::dataObjectOf(json::parse(R"({"data":{}})").value));
    EXPECT_EQ(empty.score, 0);
    EXPECT_EQ(empty.scoreBand, QStringLiteral("LOW"));
    EXPECT_EQ(empty.recordStrength, QStringLiteral("NEW"));
    EXPECT_EQ(empty.verificationLevel, QStringLiteral("UNVERIFIED"));
    EXPECT_FALSE(empty.disputeRatePct);
    EXPECT_TRUE(empty.badges.empty());

    // There is no "data" wrapper here, so the body itself is read. The score 82.9 is cut to 82 and
    // not rounded, the numeric band becomes the text "7", the bare "x" among the badges is
    // skipped, and the unreadable date becomes empty.
    const TrustScoreSummary body = TrustScoreSummary::fromJson(ContractRead::dataObjectOf(json::parse(
        R"({"score":82.9,"scoreBand":7,"disputeRateHasEnoughData":"true","disputeRatePct":3.4,
            "badges":["x",{"code":"A","labelAr":"أ","labelEn":"A"}],"components":[{"code":"C","score":5}],"updatedAt":"nope"})").value));
    EXPECT_EQ(body.score, 82);
    EXPECT_EQ(body.scoreBand, QStringLiteral("7"));
    // A band outside the known codes still gets wording, so an unexpected reply does not leave the
    // label blank.
    EXPECT_EQ(TrustScoreCopy(false).band(body.scoreBand), QStringLiteral("Limited trust"));
    EXPECT_FALSE(body.disputeRateHasEnoughData);
    EXPECT_EQ(body.disputeRatePct, 3.4);
    ASSERT_EQ(body.badges.size(), 1u);
    ASSERT_EQ(body.components.size(), 1u);
    EXPECT_EQ(body.components[0].maximum, 0);
    EXPECT_FALSE(body.updatedAt);

    // A "data" that is not an object reads as defaults.
    EXPECT_EQ(TrustScoreSummary::fromJson(ContractRead::dataObjectOf(json::parse(R"({"data":[1]})").value)).score, 0);

    // Numbers and lists are strict: a value of the wrong type throws and does not fall back to the
    // default an absent field gets.
    for (const char* bad : {R"({"score":"80"})", R"({"badges":{}})", R"({"components":"x"})", R"({"disputeRatePct":"2"})"})
        EXPECT_THROW(TrustScoreSummary::fromJson(recordsObject(bad)), ReplyTypeError) << bad;
    EXPECT_THROW(CounterpartyTrustSummary::fromJson(recordsObject(R"({"trust":5})")), ReplyTypeError);

    // Blank texts become empty, and an absent trust object gives the default summary, whereas the
    // trust value 5 above throws.
    const CounterpartyTrustSummary c = CounterpartyTrustSummary::fromJson(recordsObject(R"({"displayName":"   ","avatarUrl":""})"));
    EXPECT_FALSE(c.displayName);
    EXPECT_FALSE(c.avatarUrl);
    EXPECT_EQ(c.trust.scoreBand, QStringLiteral("LOW"));
}

TEST(TrustScoreCopyTest, TextsTonesAndRing) {
    const TrustScoreCopy en(false), ar(true);
    EXPECT_EQ(en.componentPoints(28, 35), QStringLiteral("28 of 35"));
    // The words as written; the marks around them only set the reading order.
    EXPECT_EQ(bidi::plain(en.componentPoints(28, 35)), QStringLiteral("28 of 35"));
    EXPECT_EQ(bidi::plain(ar.componentPoints(28, 35)), QStringLiteral("28 من 35"));
    // The count is put before a fixed word, with no singular form.
    EXPECT_EQ(en.deals(1), QStringLiteral("1 deals"));
    EXPECT_EQ(en.dispute(2), QStringLiteral("2.0%"));
    EXPECT_EQ(ar.dispute(3.4), QStringLiteral("3.4٪"));
    // An unknown component code is shown as it is in both languages, while an unknown verification
    // level below falls back to "Unverified".
    EXPECT_EQ(en.component(QStringLiteral("ODD")), QStringLiteral("ODD"));
    EXPECT_EQ(ar.component(QStringLiteral("ODD")), QStringLiteral("ODD"));
    EXPECT_EQ(en.verificationLevel(QStringLiteral("verified")), QStringLiteral("Unverified"));  // exact case
    EXPECT_EQ(ar.record(QStringLiteral("GROWING")), QStringLiteral("سجل متنامٍ"));

    struct Tone {
        qint64 score;
        QRgb colour;
    };
    // Scores on both sides of each limit: 70 and up take the first colour, 50 to 69 the second,
    // and lower scores the third.
    for (const Tone t : {Tone{70, 0xFF4DD2B5}, Tone{69, 0xFFE59B47}, Tone{50, 0xFFE59B47}, Tone{49, 0xFFE26B6B}, Tone{0, 0xFFE26B6B}})
        EXPECT_EQ(trustScoreTone(t.score).rgba(), t.colour) << t.score;
    // Held between 0 and 1, so a score of 120 fills the ring and does not overrun it.
    EXPECT_EQ(trustRingFraction(120), 1.0);
    EXPECT_EQ(trustRingFraction(-5), 0.0);
    // A maximum of 0 gives 0 in place of a division by zero, and 40 out of 35 is held at 1.
    EXPECT_EQ(trustComponentFraction({QString(), 5, 0}), 0.0);
    EXPECT_EQ(trustComponentFraction({QString(), 40, 35}), 1.0);

    // The role is trimmed and compared without regard to case; an empty or absent role hides the
    // card.
    EXPECT_TRUE(shouldShowSellerTrustCard(QStringLiteral(" Buyer ")));
    EXPECT_FALSE(shouldShowSellerTrustCard(QStringLiteral("seller")));
    EXPECT_FALSE(shouldShowSellerTrustCard(QString()));
    EXPECT_FALSE(shouldShowSellerTrustCard(std::nullopt));
}

TEST(SellerRatingRecordTest, ReadersAndDraft) {
    // Only canRate is sent, so the other flags must read as false and the optional parts as empty.
    const TradeRatingEligibility only = TradeRatingEligibility::fromJson(ContractRead::dataObjectOf(json::parse(R"({"data":{"canRate":true}})").value));
    EXPECT_TRUE(only.canRate);
    EXPECT_FALSE(only.alreadyRated || only.canEdit || only.reasonCode || only.currentRating);
    EXPECT_FALSE(TradeRatingEligibility::fromJson(ContractRead::dataObjectOf(json::parse(R"({"canRate":"true"})").value)).canRate);

    // The score 4.9 is cut to 4 and the numeric id becomes text. The repeated LATE and the unknown
    // WHAT are dropped, and the tags come out with ON_TIME first although LATE led the reply. The
    // lower-case "yes" is not recognised and reads as maybe.
    const CurrentSellerRating r = CurrentSellerRating::fromJson(
        recordsObject(R"({"id":12,"score":4.9,"tags":["LATE","ON_TIME","LATE","WHAT"],"wouldDealAgain":"yes","lastEditedAt":"2026-01-02T03:04:05Z"})"));
    EXPECT_EQ(r.id, QStringLiteral("12"));
    EXPECT_EQ(r.score, 4);
    EXPECT_EQ(r.tags, (std::vector<SellerRatingTag>{SellerRatingTag::onTime, SellerRatingTag::late}));
    EXPECT_EQ(r.wouldDealAgain, WouldDealAgain::maybe);
    EXPECT_EQ(r.riskStatus, QStringLiteral("CLEAR"));
    EXPECT_TRUE(r.lastEditedAt);
    EXPECT_TRUE(CurrentSellerRating::fromJson(recordsObject("{}")).tags.empty());
    for (const char* bad : {R"({"tags":"LATE"})", R"({"riskFlags":{}})", R"({"score":"4"})"})
        EXPECT_THROW(CurrentSellerRating::fromJson(recordsObject(bad)), ReplyTypeError) << bad;
    EXPECT_THROW(SellerReceivedRatingsPage::fromJson(recordsObject(R"({"ratings":{}})")), ReplyTypeError);
    EXPECT_THROW(SellerReceivedRatingsPage::fromJson(recordsObject(R"({"ratings":[],"page":"1"})")), ReplyTypeError);

    // The bare 1 in the list is skipped, so one rating remains. An appeal without a status counts
    // as pending, and the total 35.0 is accepted as a whole number.
    const SellerReceivedRatingsPage page =
        SellerReceivedRatingsPage::fromJson(recordsObject(R"({"ratings":[1,{"id":"a","isPublished":true,"appeal":{"reviewerNote":"n"}}],"total":35.0})"));
    ASSERT_EQ(page.ratings.size(), 1u);
    EXPECT_TRUE(page.ratings[0].isPublished);
    ASSERT_TRUE(page.ratings[0].appeal);
    EXPECT_EQ(page.ratings[0].appeal->status, QStringLiteral("PENDING"));
    EXPECT_EQ(page.total, 35);

    // An average sent as text becomes empty here, whereas a rating's own score sent as text throws
    // above.
    EXPECT_FALSE(SellerRatingSummary::fromJson(recordsObject(R"({"displayAverageScore":"4.5"})")).displayAverageScore);

    SellerRatingDraft d;
    d.tags = {SellerRatingTag::late, SellerRatingTag::onTime};
    // Compared as bytes, so key order counts too. The untouched draft starts with fives and YES,
    // and the tags keep the order they were set in, unlike those read from a reply.
    EXPECT_EQ(json::serialize(d.toJson()),
              QByteArray(R"({"score":5,"agreementScore":5,"timelinessScore":5,"communicationScore":5,"problemHandlingScore":5,"wouldDealAgain":"YES","tags":["LATE","ON_TIME"]})"));

    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(sellerRatingTagLabel(SellerRatingTag::requestedOffAgreementAction), QStringLiteral("Requested an action outside the agreement"));
    EXPECT_EQ(appealReasonLabel(SellerRatingAppealReason::notAboutTrade), QStringLiteral("Not about the deal"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(wouldDealAgainLabel(WouldDealAgain::maybe), QStringLiteral("ربما"));
    // Adding or removing a tag or a reason in these lists changes the size and fails here.
    EXPECT_EQ(allSellerRatingTags().size(), 16u);
    EXPECT_EQ(allAppealReasons().size(), 9u);
}

TEST(PublicTrustRecordTest, ReadsRecordAndLinks) {
    // This reader is more lenient than the ones above: the texts "true" and "82" count as a
    // boolean and a number, 48.7 is cut to 48, and the bare 3 in the list is skipped.
    const auto r = PublicTrustRecordDto::fromJson(recordsObject(
        R"({"public_account_id":"KX-7Q4M2B","standing":"ACTIVE","verified":"true","trust":{"score":"82","completed_trades":48.7},
            "recent_reviews":[{"score":5,"text":"ok"},3],"showroom":{"items":[]}})"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->verified);
    ASSERT_TRUE(r->trust);
    EXPECT_EQ(r->trust->score, 82);
    EXPECT_EQ(r->trust->completedTrades, 48);
    EXPECT_FALSE(r->ratings);
    EXPECT_EQ(r->recentReviews.size(), 1u);
    // The number 1 does not count as true, unlike the text "true".
    EXPECT_FALSE(PublicTrustRecordDto::fromJson(recordsObject(R"({"verified":1})"))->verified);
    // A number text that cannot be read refuses the whole record and not just the average; "4" in
    // the same place is read as 4.0.
    EXPECT_FALSE(PublicTrustRecordDto::fromJson(recordsObject(R"({"ratings":{"average_score":"four"}})")));
    EXPECT_EQ(PublicTrustRecordDto::fromJson(recordsObject(R"({"ratings":{"average_score":"4"}})"))->ratings->averageScore, 4.0);

    EXPECT_EQ(trustRecordUrl(QStringLiteral("KX-DEMO82")), QStringLiteral("https://corvelpay.com/u/KX-DEMO82"));
    // The space and the slash are percent-encoded, so the id stays a single path segment. The id's
    // shape is not checked here.
    EXPECT_EQ(trustRecordUrl(QStringLiteral("a b/c")), QStringLiteral("https://corvelpay.com/u/a%20b%2Fc"));
    // The slashes, the dots, the Arabic letter and the space are dropped from the id, which leaves
    // KX-7Q2 and keeps path separators out of the file name.
    EXPECT_EQ(trustRecordPictureName(QStringLiteral("KX-7Q/../م 2")), QStringLiteral("corvel-trust-KX-7Q2.png"));
}

}  // namespace
