// The new-payment question names the earlier attempt as the user knows it, on every page whose
// money step can reach it, in Arabic and English: the customer and the entry's kind on the cash
// book, the clip's title, the deal's title and amount, the invoice's buyer, channel and amount,
// the company's destination, each step in its own words (a release asks "Release the money
// again?"); never an internal id, a "0/0" or an amount left empty. The shared
// words name only what a page's intent lets them: the amount and a phone.
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/cashpoint/domain/ccash_records.h"
#include "app/features/cashpoint/presentation/ccash_record_sheet.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/features/company/presentation/treasury/treasury_texts.h"
#include "app/features/merchant/books/presentation/collect_rules.h"
#include "app/features/merchant/books/presentation/invoice_sheets.h"
#include "app/features/reels/live/presentation/promote_sheet.h"
#include "app/features/cashpoint/presentation/ccash_point_screen.h"
#include "app/features/contracts/presentation/controllers/contract_detail_state.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/features/experts/presentation/expert_report_flow.h"
#include "app/features/identity/presentation/controllers/esim_number_selection_controller.h"
#include "app/features/identity/presentation/controllers/sim_line_purchase_controller.h"
#include "app/features/inspections/presentation/shipment_views.h"
#include "app/features/ledger/presentation/screens/ledger_screens.h"
#include "app/features/merchant/promote/promote_screens.h"
#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/features/trades/presentation/controllers/trade_detail_new_payment_words.h"
#include "app/features/wallet/presentation/screens/send_money_flow.h"
#include "app/features/workspaces/presentation/widgets/domain_billing_sheets.h"

namespace {

// Rows are filled by position (page, words, names, never), so moving a field means reordering the
// values of each row in the table below.
struct WordsCase {
    // Read by the failure trace alone, so it needs to tell rows apart but never takes part in a
    // check.
    const char* page;
    // Takes the time of the earlier attempt and returns the finished question. It is a function so
    // that the text is built afresh for each language, after the language has been switched.
    std::function<QString(const QDateTime&)> words;
    // A function and not a plain list, because labels such as labelOf(...) and tr2(...) follow the
    // language in force when they are called. Built once with the table, they would hold a single
    // language and fail in the other pass. An empty list is fine: the row then rests on the time,
    // gap and language checks.
    std::function<QStringList()> names;  // what the user knows it by, in the shown language
    // A plain list, since ids read the same in both languages. Entries are matched as substrings,
    // so a compound target is barred piece by piece: payroll's "company-demo-1/b-2" is listed as
    // "b-2" and "company-demo-1", which also catches words that show just one half.
    QStringList never;                   // internal ids the words must not show
};

// Each row goes through the same checks twice, once per language. A new money step is covered by
// adding a row; the loop at the end needs no change.
TEST(NewPaymentWords, EveryPageNamesThePaymentAsTheUserKnowsIt) {
    // Fixed once so that the words and the expected time come from the same instant. Two days back
    // puts it on another date than today, so words that printed the current time instead of the
    // one passed in would fail.
    const QDateTime at = QDateTime::currentDateTimeUtc().addDays(-2);
    // Expected amounts go through newPaymentMoneyText, so the rows prove which amount is named,
    // not how that function formats it. The points redemption row looks for the bare "1500"
    // instead, as points are not money.
    const auto money = [](const char* minor) { return newPaymentMoneyText(QString::fromLatin1(minor)); };
    Trade deal;
    // Serves both as the target of the deal intents and as the text barred from their words, so
    // the two cannot drift apart.
    deal.tradeId = QStringLiteral("trade-7781");
    deal.title = QStringLiteral("Used laptop");
    // Equals the amount in the funding intent, but the refund and release rows leave the intent's
    // amount empty. There 1200000 can come from nowhere but this field, which proves the fallback
    // to the deal.
    deal.amountMinor = QStringLiteral("1200000");
    MerchantInvoice invoice;
    invoice.id = QStringLiteral("inv-1");
    // The send intent carries no amount, so the 15000 expected in its words has to be read from
    // this invoice.
    invoice.amountMinor = QStringLiteral("15000");
    invoice.buyerName = QStringLiteral("Mona Adel");
    // The customer sits fourth, before the note "tea". The note is in neither list, so the row
    // does not settle whether the words may show it. The amount is a number here, while the
    // expected text starts from the string "10000"; both must stay equal.
    const CcashRecordSheet::Entry entry{ccash::CashTxType::collection, 10000, ccash::PayChannel::instapay, QStringLiteral("Ahmed Saber"),
                                        QStringLiteral("tea")};
    // Shared by the titled and the untitled rows. The intent holds the target "r1" but no title,
    // so the title is passed beside it; with an empty title the words must drop the quote marks as
    // well, hence the barred "«".
    const MoneyIntent promotion{QStringLiteral("REEL_PROMOTE_PAY"), QStringLiteral("r1"), QStringLiteral("5000"), QStringLiteral("views")};
    // The lambdas hold the locals above by reference and run later, in the loop, so those locals
    // must outlive the table and keep their values until the loop ends.
    const std::vector<WordsCase> cases = {
        {"cash book", [&](const QDateTime& t) { return ccashEntryNewPaymentWords(CcashRecordSheet::intentOf(entry), t); },
         [&] {
             // Both labels are looked up inside the lambda, after the language switch, so the
             // Arabic pass expects Arabic labels and the English pass English ones.
             return QStringList{QStringLiteral("Ahmed Saber"), labelOf(ccash::CashTxType::collection), labelOf(ccash::PayChannel::instapay),
                                money("10000")};
         },
         {QStringLiteral("0/2")}},
        {"cash book, no customer",
         [&](const QDateTime& t) {
             // A copy, because entry is const and the row above still reads it when the loop runs.
             CcashRecordSheet::Entry plain = entry;
             // With the name gone, the kind and the amount must still be there. The checks for
             // double spaces and dangling words in the loop then show whether the sentence closed
             // up around the missing part.
             plain.customer.reset();
             // The intent comes from the sheet's own intentOf, not from values written by hand.
             // The words function gets just that intent and the time, so whatever it names about
             // the entry has to travel inside the intent.
             return ccashEntryNewPaymentWords(CcashRecordSheet::intentOf(plain), t);
         },
         [&] { return QStringList{labelOf(ccash::CashTxType::collection), money("10000")}; }, {QStringLiteral("0/2")}},
        {"promotion", [&](const QDateTime& t) { return reelPromotionNewPaymentWords(QStringLiteral("Summer sale"), promotion, t); },
         [&] { return QStringList{QStringLiteral("«Summer sale»"), money("5000")}; }, {QStringLiteral("r1")}},
        {"promotion, untitled clip", [&](const QDateTime& t) { return reelPromotionNewPaymentWords(QString(), promotion, t); },
         [&] { return QStringList{money("5000")}; }, {QStringLiteral("r1"), QStringLiteral("«")}},
        {"deal funding",
         [&](const QDateTime& t) {
             // The deal is handed over beside the intent because the title is not in the intent.
             // The "deal page gone" row passes std::nullopt in its place and expects no name at
             // all, just a whole sentence with the time and no trade id.
             return tradeNewPaymentWordsOf(deal, {QStringLiteral("trade_fund"), deal.tradeId, QStringLiteral("1200000"), QStringLiteral("0")}, t);
         },
         [&] { return QStringList{QStringLiteral("«Used laptop»"), money("1200000")}; }, {deal.tradeId}},
        {"deal refund, the amount from the deal",
         [&](const QDateTime& t) { return tradeNewPaymentWordsOf(deal, {QStringLiteral("trade_return_refund"), deal.tradeId, {}}, t); },
         [&] { return QStringList{QStringLiteral("«Used laptop»"), money("1200000")}; }, {deal.tradeId}},
        {"deal page gone", [&](const QDateTime& t) { return tradeNewPaymentWordsOf(std::nullopt, {QStringLiteral("trade_confirm"), deal.tradeId, {}}, t); },
         [] { return QStringList{}; }, {deal.tradeId}},
        {"invoice send",
         [&](const QDateTime& t) { return invoiceSendNewPaymentWords(invoice, {QStringLiteral("invoice-send"), invoice.id, {}, QStringLiteral("SMS_CORVEL")}, t); },
         [&] { return QStringList{QStringLiteral("Mona Adel"), books::channelTitle(SendChannel::smsCorvel), money("15000")}; }, {invoice.id}},
        {"company withdrawal",
         [&](const QDateTime& t) {
             // The account goes in as "eg 12345" and is expected as "EG12345", so somewhere
             // between the intent and the words the space is dropped and the letters are raised.
             // The company id goes into the same call and must not come out in the words.
             return companySettleNewPaymentWords(SettleSheet::settleIntent(QStringLiteral("company-demo-1"), 150050, QStringLiteral("BANK_ACCOUNT"),
                                                                           QStringLiteral("eg 12345")),
                                                 t);
         },
         [&] { return QStringList{settleDestinationLabel(QStringLiteral("BANK_ACCOUNT")), QStringLiteral("EG12345"), money("150050")}; },
         {QStringLiteral("company-demo-1")}},
        {"company dual approval",
         [&](const QDateTime& t) {
             // The dual approval has its own intent builder, yet the same words function must
             // still find the account and the amount in it. The account is already in its final
             // form here, so this row says nothing about tidying it.
             return companySettleNewPaymentWords(SettleSheet::dualIntent(QStringLiteral("company-demo-1"), 150050, QStringLiteral("BANK_ACCOUNT"),
                                                                         QStringLiteral("EG12345")),
                                                 t);
         },
         [&] { return QStringList{QStringLiteral("EG12345"), money("150050")}; }, {QStringLiteral("company-demo-1")}},
        // The deal page's steps ask in their own words.
        {"deal release, its own question",
         [&](const QDateTime& t) { return tradeNewPaymentWordsOf(deal, {QStringLiteral("trade_confirm"), deal.tradeId, {}}, t); },
         [&] {
             // The question is required in the shown language, while the general "Send a new
             // payment?" is barred in both languages, because the never list is built once and
             // serves both passes. Title and amount come from the deal, as the intent's amount is
             // empty.
             return QStringList{QStringLiteral("«Used laptop»"), money("1200000"),
                                tr2(QStringLiteral("هل تحرّر المال مرة أخرى؟"), QStringLiteral("Release the money again?"))};
         },
         {deal.tradeId, QStringLiteral("هل ترسل عملية جديدة؟"), QStringLiteral("Send a new payment?")}},
        {"deal refund, its own question",
         [&](const QDateTime& t) { return tradeNewPaymentWordsOf(deal, {QStringLiteral("trade_inspection_return_refund"), deal.tradeId, {}}, t); },
         [&] { return QStringList{tr2(QStringLiteral("هل تردّ المال مرة أخرى؟"), QStringLiteral("Refund the money again?"))}; },
         {deal.tradeId, QStringLiteral("هل ترسل عملية جديدة؟"), QStringLiteral("Send a new payment?")}},
        {"deal amendment approval, its own question",
         [&](const QDateTime& t) { return tradeNewPaymentWordsOf(deal, {QStringLiteral("trade_amend_approve"), deal.tradeId, {}}, t); },
         [&] { return QStringList{tr2(QStringLiteral("هل توافق على التعديل مرة أخرى؟"), QStringLiteral("Approve the amendment again?"))}; },
         {deal.tradeId, QStringLiteral("هل ترسل عملية جديدة؟"), QStringLiteral("Send a new payment?")}},
        {"deal card checkout",
         [&](const QDateTime& t) { return tradeNewPaymentWordsOf(deal, {QStringLiteral("trade_card_fund"), deal.tradeId, QStringLiteral("1200000")}, t); },
         [&] { return QStringList{money("1200000"), tr2(QStringLiteral("هل تموّل الصفقة مرة أخرى؟"), QStringLiteral("Fund the deal again?"))}; },
         {deal.tradeId}},
        {"eSIM hold",
         [&](const QDateTime& t) {
             AvailableEsimNumber n;
             // The intent's target is this id, which is how the words can find the number in the
             // list they are given. The id itself must stay out of the text.
             n.id = QStringLiteral("inv-77");
             // What the user recognises, and it is nowhere in the intent: the words have to get
             // from the id to this number through the list.
             n.msisdn = QStringLiteral("+201001234567");
             // The intent's amount is empty, so the expected 7500 has to come from this price.
             n.priceMinor = MinorUnits(7500);
             // The list holds the one number that matches the target, so the row does not cover a
             // target that is missing from the list.
             return esimHoldNewPaymentWords({n}, {QStringLiteral("esim_number_reserve"), n.id, {}, {}}, t);
         },
         [&] { return QStringList{QStringLiteral("+201001234567"), money("7500")}; }, {QStringLiteral("inv-77")}},
        // Every other page's step: its own words, the step's amount, never its target's id.
        {"deal stage release", [&](const QDateTime& t) { return tradeNewPaymentWords({})({QStringLiteral("milestone_release"), deal.tradeId, {}, QStringLiteral("2")}, t); },
         [&] { return QStringList{tr2(QStringLiteral("هل تحرّر المال مرة أخرى؟"), QStringLiteral("Release the money again?"))}; }, {deal.tradeId}},
        {"deal seal fee", [&](const QDateTime& t) { return tradeNewPaymentWords({})({QStringLiteral("seal_fee"), deal.tradeId, QStringLiteral("2500")}, t); },
         [&] { return QStringList{money("2500")}; }, {deal.tradeId}},
        {"transfer", [&](const QDateTime& t) { return walletNewPaymentWords({QStringLiteral("send"), QStringLiteral("1009998887"), QStringLiteral("20000"), QStringLiteral("rent")}, t); },
         [&] { return QStringList{QStringLiteral("010…"), money("20000")}; }, {QStringLiteral("1009998887")}},
        {"deal wallet withdrawal", [&](const QDateTime& t) { return walletNewPaymentWords({QStringLiteral("deal_wallet_send"), QStringLiteral("self"), QStringLiteral("30000")}, t); },
         [&] { return QStringList{money("30000")}; }, {QStringLiteral("self")}},
        {"points redemption", [&](const QDateTime& t) { return walletNewPaymentWords({QStringLiteral("loyalty_redeem"), QStringLiteral("self"), QStringLiteral("1500")}, t); },
         [&] { return QStringList{QStringLiteral("1500")}; }, {QStringLiteral("self")}},
        {"extra line", [&](const QDateTime& t) { return simLineNewPaymentWords({QStringLiteral("sim_line_purchase"), QStringLiteral("ESIM"), QStringLiteral("7500")}, t); },
         [&] { return QStringList{money("7500")}; }, {QStringLiteral("ESIM")}},
        {"Zenvar Pro", [&](const QDateTime& t) { return zenvarProNewPaymentWords({QStringLiteral("ZENVAR_PRO_PAY"), QStringLiteral("self"), QStringLiteral("9900"), QStringLiteral("30")}, t); },
         [&] { return QStringList{money("9900")}; }, {QStringLiteral("self")}},
        {"clip purchase", [&](const QDateTime& t) { return creatorNewPaymentWords({QStringLiteral("clip-buy"), QStringLiteral("lst-9"), QStringLiteral("4000"), QStringLiteral("full")}, t); },
         [&] { return QStringList{money("4000")}; }, {QStringLiteral("lst-9")}},
        {"clip offer", [&](const QDateTime& t) { return creatorNewPaymentWords({QStringLiteral("clip-offer"), QStringLiteral("lst-9"), QStringLiteral("3000")}, t); },
         [&] { return QStringList{money("3000")}; }, {QStringLiteral("lst-9")}},
        {"card top-up", [&](const QDateTime& t) { return creatorNewPaymentWords({QStringLiteral("wallet_card_topup"), QString(), QStringLiteral("5000")}, t); },
         [&] { return QStringList{money("5000")}; }, {}},
        {"domain fee", [&](const QDateTime& t) { return domainFeeNewPaymentWords({QStringLiteral("domain_pay"), QStringLiteral("CUSTOM"), QStringLiteral("19900")}, t); },
         [&] { return QStringList{money("19900")}; }, {QStringLiteral("CUSTOM")}},
        {"point to bank", [&](const QDateTime& t) { return ccashPointNewPaymentWords({QStringLiteral("viban-transfer"), QStringLiteral("vault-me"), QStringLiteral("249999")}, t); },
         [&] { return QStringList{money("249999")}; }, {QStringLiteral("vault-me")}},
        {"ledger settlement", [&](const QDateTime& t) { return ledgerNewPaymentWords({QStringLiteral("ledger_settle"), QStringLiteral("lp-1"), {}}, t); },
         [] { return QStringList{}; }, {QStringLiteral("lp-1")}},
        {"expert report", [&](const QDateTime& t) { return expertNewPaymentWords({QStringLiteral("expert-report-deliver"), QStringLiteral("er-3"), {}}, t); },
         [] { return QStringList{}; }, {QStringLiteral("er-3")}},
        {"company top-up", [&](const QDateTime& t) { return companyNewPaymentWords({QStringLiteral("company-topup"), QStringLiteral("company-demo-1"), QStringLiteral("100000")}, t); },
         [&] { return QStringList{money("100000")}; }, {QStringLiteral("company-demo-1")}},
        {"payroll", [&](const QDateTime& t) { return companyNewPaymentWords({QStringLiteral("payroll-pay"), QStringLiteral("company-demo-1/b-2"), QStringLiteral("300000")}, t); },
         [&] { return QStringList{money("300000")}; }, {QStringLiteral("b-2"), QStringLiteral("company-demo-1")}},
        {"inspection fee", [&](const QDateTime& t) { return inspectionNewPaymentWords({QStringLiteral("expert-fee"), QStringLiteral("ir-5"), QStringLiteral("15000")}, t); },
         [&] { return QStringList{money("15000")}; }, {QStringLiteral("ir-5")}},
        {"campaign start", [&](const QDateTime& t) { return campaignNewPaymentWords({QStringLiteral("campaign.start"), QStringLiteral("p-4"), QStringLiteral("25000")}, t); },
         [&] { return QStringList{money("25000")}; }, {QStringLiteral("p-4")}},
        {"contract escrow", [&](const QDateTime& t) { return contractNewPaymentWords({QStringLiteral("escrow_hold"), QStringLiteral("t-8"), QStringLiteral("50000")}, t); },
         [&] { return QStringList{money("50000")}; }, {QStringLiteral("t-8")}},
        {"contract proof file", [&](const QDateTime& t) { return contractNewPaymentWords({QStringLiteral("proof_file"), QStringLiteral("c-2"), QStringLiteral("1000")}, t); },
         [&] { return QStringList{money("1000")}; }, {QStringLiteral("c-2")}},
        // The shared words, for a page that gives none.
        {"shared, a transfer", [&](const QDateTime& t) { return newPaymentQuestionText({QStringLiteral("send"), QStringLiteral("1009998887"), QStringLiteral("20000")}, t); },
         [&] { return QStringList{QStringLiteral("010…"), money("20000")}; }, {}},
        {"shared, an internal target", [&](const QDateTime& t) { return newPaymentQuestionText({QStringLiteral("ccash-record"), QStringLiteral("0/0"), QStringLiteral("10000")}, t); },
         [&] { return QStringList{money("10000")}; }, {QStringLiteral("0/0")}},
        {"shared, no amount", [&](const QDateTime& t) { return newPaymentQuestionText({QStringLiteral("invoice-send"), QStringLiteral("inv-1"), {}, QStringLiteral("SMS_CORVEL")}, t); },
         [] { return QStringList{}; }, {QStringLiteral("inv-1"), QStringLiteral("SMS_CORVEL")}},
    };
    // Arabic runs first and English last, so the language is left at "en" when the loop ends.
    for (const char* language : {"ar", "en"}) {
        // Must come before c.words and c.names are called, since both build their text in the
        // current language.
        RuntimeLocalizations::use(QString::fromLatin1(language));
        // The instant is held in UTC but expected in local time, as the user's clock shows it. In
        // a zone three hours ahead, 22:30 UTC on 3 May must read "4/5 01:30", so words that skip
        // the conversion would fail.
        const QString time = at.toLocalTime().toString(QStringLiteral("d/M HH:mm"));
        for (const WordsCase& c : cases) {
            // EXPECT checks do not stop the test, so one run can report several rows. The trace
            // adds the page and the language to each failure, which the bare check text would not
            // tell.
            SCOPED_TRACE(std::string(c.page) + ", " + language);
            const QString words = c.words(at);
            // A plain, case-sensitive substring match: the order and the wording around the names
            // stay free, but "eg12345" would not pass for "EG12345".
            for (const QString& name : c.names()) EXPECT_TRUE(words.contains(name)) << name.toStdString() << " in: " << words.toStdString();
            // An empty string counts as contained in any text, so it must not be listed here; the
            // card top-up row, whose target is empty, leaves its list empty. The transfer row bars
            // the full "1009998887" while expecting "010…", so the phone has to be shortened, not
            // dropped.
            for (const QString& id : c.never) EXPECT_FALSE(words.contains(id)) << id.toStdString() << " in: " << words.toStdString();
            // Holds for the rows with no names too, such as the ledger settlement, so even the
            // barest question says when the earlier attempt was made.
            EXPECT_TRUE(words.contains(time)) << "when: " << words.toStdString();
            // Nothing left where a missing part was: no doubled space, no dangling "of" or "to".
            EXPECT_FALSE(words.contains(QStringLiteral("  "))) << words.toStdString();
            // Joins left hanging when a part is empty: a missing amount would give "of at" before
            // the time, a missing receiver "to at". The Arabic entries catch the same gaps. Both
            // sets run in both passes, so a template that gets new joining words needs its own
            // entries here.
            for (const char* dangling : {" of at", " to at", " of ?", " to ?", "بمبلغ الساعة", "إلى الساعة", " EGP ?", "بمبلغ ؟", "إلى ؟"})
                EXPECT_FALSE(words.contains(QString::fromUtf8(dangling))) << words.toStdString();
            // In the shown language: the Arabic words carry no English sentence, and back.
            const bool arabic = std::any_of(words.begin(), words.end(), [](QChar ch) { return ch.script() == QChar::Script_Arabic; });
            // One Arabic letter anywhere decides it. In the English pass a single one fails the
            // row, so names and titles in the sample data must stay in Latin letters. In the
            // Arabic pass Latin names such as «Used laptop» may stand beside the Arabic words.
            EXPECT_EQ(arabic, QByteArray(language) == "ar") << words.toStdString();
        }
    }
    // The language is set through a static call and outlasts this test. Without this line, tests
    // that run later in the same process would start in English.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace
