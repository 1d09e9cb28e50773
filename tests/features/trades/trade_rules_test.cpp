/*
 * Checks the rules for trades that need no server: cleaning and masking payout accounts, reading
 * deal settings from JSON, naming and typing inspection media, and formatting money. Most tests
 * pass small inputs to one function and compare the result, with an empty optional meaning that
 * the input was refused. Only the media picker test touches the disk, in a temporary directory.
 * Texts depend on a language shared by the whole process, so tests that need a certain one hold a
 * LanguageScope while they read them.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/data/trade_media_picker.h"
#include "app/features/trades/domain/deal_settings.h"
#include "app/features/trades/domain/payout_account.h"
#include "app/features/trades/domain/trade_exception.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"

namespace {

// Sets the language for the life of the object. The destructor goes back to Arabic, not to the
// language that was on before, so an inner scope would not restore an outer one.
struct LanguageScope {
    explicit LanguageScope(const char* code) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~LanguageScope() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

TEST(PayoutAccountRulesTest, IbanMod97) {
    // An IBAN is checked by moving its first four characters to the end, writing letters as
    // numbers (E is 14, G is 16) and dividing by 97; the remainder must be 1. Raising the last
    // digit from 2 to 3 adds 1,000,000 to that number, which adds 27 to the remainder, so it
    // becomes 28 and the account is refused.
    const QString valid = QStringLiteral("EG380019000500000000263180002");
    struct Case {
        QString input;
        std::optional<QString> out;
    };
    // Spaces, tabs, small letters and Arabic digits are all brought to the one plain form. Refused
    // are a wrong digit, a 30th character, another country's prefix and an empty text.
    const Case cases[] = {
        {QStringLiteral("EG38 0019 0005 0000 0000 2631 8000 2"), valid},
        {QStringLiteral("eg380019000500000000263180002"), valid},
        {QStringLiteral("EG٣٨٠٠١٩٠٠٠٥٠٠٠٠٠٠٠٠٢٦٣١٨٠٠٠٢"), valid},
        {QStringLiteral(" EG38\t0019000500000000263180002 "), valid},
        {QStringLiteral("EG380019000500000000263180003"), std::nullopt},
        {QStringLiteral("EG3800190005000000002631800021"), std::nullopt},
        {QStringLiteral("GB380019000500000000263180002"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PayoutAccountRules::egIban(c.input), c.out) << c.input.toStdString();
}

TEST(PayoutAccountRulesTest, MobileAndName) {
    const QString n = QStringLiteral("01009876543");
    // The forms with +20, 0020 and 20 all end as eleven digits with a leading 0: 201009876543
    // loses the 20 and gains the 0. The prefix 013 is refused, and so is a number with one digit
    // too many.
    const std::pair<QString, std::optional<QString>> mobiles[] = {
        {QStringLiteral("+20 100 987 6543"), n},
        {QStringLiteral("0020 100 987 6543"), n},
        {QStringLiteral("201009876543"), n},
        {QStringLiteral("٠١٠٠٩٨٧٦٥٤٣"), n},
        {QStringLiteral("(010) 0987-6543"), n},
        {QStringLiteral("01309876543"), std::nullopt},
        {QStringLiteral("2010098765431"), std::nullopt},
    };
    for (const auto& [in, out] : mobiles) EXPECT_EQ(PayoutAccountRules::egMobile(in), out) << in.toStdString();

    // One character is too short and 101 are too long, while the two Arabic letters below are
    // enough. Digits alone are no name, and runs of spaces or tabs shrink to one space.
    EXPECT_FALSE(PayoutAccountRules::name(QStringLiteral("A")));
    EXPECT_FALSE(PayoutAccountRules::name(QString(101, QLatin1Char('a'))));
    EXPECT_FALSE(PayoutAccountRules::name(QStringLiteral("12345")));
    EXPECT_EQ(PayoutAccountRules::name(QStringLiteral("  Nile   Trading\tCo  ")), QStringLiteral("Nile Trading Co"));
    EXPECT_EQ(PayoutAccountRules::name(QStringLiteral("مي")), QStringLiteral("مي"));
}

TEST(PayoutAccountRecord, WireMaskAndNames) {
    EXPECT_EQ(payoutAccountTypeFromWire(QStringLiteral("mobile_wallet")), PayoutAccountType::corvelWallet);
    PayoutAccount bank;
    bank.type = PayoutAccountType::bankAccount;
    bank.iban = QStringLiteral("EG380019000500000000263180002");
    bank.bankName = QStringLiteral("NBE");
    // Unset values are written as empty strings, not left out, and the bank's display name is not
    // sent: NBE was set as bankName, yet bank_code stays empty.
    EXPECT_EQ(json::serialize(bank.toJson()), QByteArray(R"({"type":"BANK_ACCOUNT","iban":"EG380019000500000000263180002","bank_code":"","account_name":""})"));
    EXPECT_EQ(bank.maskedReference(), QStringLiteral("•••• 0002"));
    PayoutAccount insta;
    insta.type = PayoutAccountType::instapay;
    insta.instapayAddress = QStringLiteral("mona@instapay");
    EXPECT_EQ(insta.maskedReference(), QStringLiteral("mona@instapay"));
    // The full address above is shown as it is, but this short text without an @ gives only dots,
    // so nothing of it is revealed.
    insta.instapayAddress = QStringLiteral("abc");
    EXPECT_EQ(insta.maskedReference(), QStringLiteral("••••"));

    LanguageScope arabic("ar");
    // The bank has no Arabic name, so its English one is shown; the wallet provider in the next
    // check gets an Arabic name through its code.
    EXPECT_EQ((PayoutBank{QStringLiteral("NBE"), QString(), QStringLiteral("National Bank")}).localizedName(), QStringLiteral("National Bank"));
    EXPECT_EQ((PayoutWalletProvider{QStringLiteral("WE_PAY"), QString(), QStringLiteral("We")}).localizedName(), QStringLiteral("وي باي"));
}

TEST(DealSettingsRecords, DefaultsAndReaders) {
    // An empty object must still give a usable bundle: one currency, a limit of 720 hours, four
    // wallet providers and one way to receive money. Only the bank list stays empty.
    const DealSettingsBundle empty = DealSettingsBundle::fromJson({});
    EXPECT_EQ(empty.currencies.size(), 1u);
    EXPECT_EQ(empty.maxExpiresHours, 720);
    EXPECT_EQ(empty.walletProviders.size(), 4u);
    EXPECT_TRUE(empty.banks.empty());
    EXPECT_EQ(empty.settings.sellerReceiveMethods, QStringList{QStringLiteral("CORVEL_WALLET")});

    // Puts the given text into the JSON as it stands, so the inner quotes decide between string
    // and number. Whole numbers are read in both forms; "4.5" as text and 48.0 as a number fall
    // back to 720.
    const auto hours = [](const char* max) {
        return DealSettingsBundle::fromJson(json::parse(QByteArray(R"({"options":{"expires_hours":{"max":)") + max + "}}}").value.toObject())
            .maxExpiresHours;
    };
    EXPECT_EQ(hours("\"48\""), 48);
    EXPECT_EQ(hours("\"4.5\""), 720);
    EXPECT_EQ(hours("48.0"), 720);
    EXPECT_EQ(hours("96"), 96);

    const DealSettingsBundle b = DealSettingsBundle::fromJson(json::parse(
        R"({"settings":{"seller_receive_methods":[],"default_currency":"USD"},"options":{"currencies":[],"payout_banks":[{"code":""},{"code":"NBE"}]}})").value.toObject());
    // A list that is present but empty is kept empty, whereas a missing one, as above, gives the
    // default method.
    EXPECT_TRUE(b.settings.sellerReceiveMethods.isEmpty());
    EXPECT_EQ(b.currency().code, QStringLiteral("EGP"));  // an empty list falls back to the pound
    EXPECT_EQ(b.banks.size(), 1u);
    // A hundred basis points make one percent, so 150 gives 1.5. Zero gives no value at all, not 0
    // percent, and a fraction is refused.
    EXPECT_EQ(percentFromBps(QStringLiteral("150")), 1.5);
    EXPECT_FALSE(percentFromBps(QStringLiteral("0")));
    EXPECT_FALSE(percentFromBps(QStringLiteral("1.5")));

    LanguageScope english("en");
    DealPaymentMethodInfo visa;
    visa.code = QStringLiteral("visa");
    EXPECT_EQ(visa.localizedName(), QStringLiteral("Visa / bank card"));
    // A code without a known name is shown as it is, so a new payment method still has a label.
    visa.code = QStringLiteral("CASH_ON_DOOR");
    EXPECT_EQ(visa.localizedName(), QStringLiteral("CASH_ON_DOOR"));
}

TEST(InspectionMediaRules, NamesAndTypes) {
    using inspection_media::mimeFor;
    using inspection_media::safeFilename;
    const auto photo = TradeInspectionMediaType::photo;
    const auto video = TradeInspectionMediaType::video;
    // Only the part after the last slash or backslash is kept. If that part still holds "..", is
    // blank or has no extension, a default name for the media type replaces it.
    EXPECT_EQ(safeFilename(QStringLiteral("../../etc/box.jpg"), photo), QStringLiteral("box.jpg"));
    EXPECT_EQ(safeFilename(QStringLiteral("C:\\Users\\mona\\box.jpg"), photo), QStringLiteral("box.jpg"));
    EXPECT_EQ(safeFilename(QStringLiteral("dir/a..b.jpg"), photo), QStringLiteral("inspection-photo.jpg"));
    EXPECT_EQ(safeFilename(QStringLiteral("noext"), video), QStringLiteral("inspection-video.mp4"));
    EXPECT_EQ(safeFilename(QStringLiteral("dir/ "), photo), QStringLiteral("inspection-photo.jpg"));
    // The name has 200 characters and is cut to 80 plus the extension, 84 in all, so the type can
    // still be read from it. The next one, with exactly 120, is kept whole.
    EXPECT_EQ(safeFilename(QString(196, QLatin1Char('v')) + QStringLiteral(".mp4"), video), QString(80, QLatin1Char('v')) + QStringLiteral(".mp4"));
    EXPECT_EQ(safeFilename(QString(116, QLatin1Char('v')) + QStringLiteral(".mp4"), video).size(), 120);

    // The declared type wins over the extension once it is trimmed and lowercased; the extension
    // is used when no allowed type is declared, as with clip.MOV below.
    EXPECT_EQ(mimeFor(photo, QStringLiteral("IMAGE/JPEG "), QStringLiteral("a.bin")), QStringLiteral("image/jpeg"));
    EXPECT_FALSE(mimeFor(photo, QStringLiteral("image/heic"), QStringLiteral("a.HEIC")));
    EXPECT_EQ(mimeFor(video, QString(), QStringLiteral("clip.MOV")), QStringLiteral("video/quicktime"));
    // The allowed types depend on the kind of media: a PNG is accepted as a photo but not as a
    // video.
    EXPECT_FALSE(mimeFor(video, QStringLiteral("image/png"), QStringLiteral("a.png")));
}

TEST(InspectionMediaPicker, ReadsChecksAndNamesAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("box.PNG"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("png!");
    // Closing writes the buffered bytes to disk; before that the picker could find fewer than the
    // four it must report.
    f.close();
    const PickedTradeInspectionMedia m =
        ImagePickerTradeInspectionMediaPicker::fromFile(PickedMediaFile{path, std::nullopt}, TradeInspectionMediaType::photo);
    EXPECT_EQ(m.filename, QStringLiteral("box.PNG"));
    EXPECT_EQ(m.contentType, QStringLiteral("image/png"));
    EXPECT_EQ(m.sizeBytes, 4);
    // An empty string means the file was accepted, since a refusal returns its code.
    const auto code = [](const PickedMediaFile& file) {
        try {
            ImagePickerTradeInspectionMediaPicker::fromFile(file, TradeInspectionMediaType::photo);
        } catch (const TradeInspectionException& e) {
            return e.code();
        }
        return QString();
    };
    const QString empty = dir.filePath(QStringLiteral("e.jpg"));
    // Opening for writing creates the file, and the temporary object closes it again, which leaves
    // a file of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(code({empty, std::nullopt}), QStringLiteral("inspection_capture_failed"));
    EXPECT_EQ(code({path, QStringLiteral("image/heic")}), QString());  // the extension still names an allowed type
    const QString heic = dir.filePath(QStringLiteral("p.heic"));
    QFile h(heic);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    // One byte is written so that the refusal comes from the type and not from the file being
    // empty.
    h.write("x");
    h.close();
    EXPECT_EQ(code({heic, QStringLiteral("image/heic")}), QStringLiteral("inspection_media_unsupported"));
}

TEST(TradeDetailTexts, MoneyAndPreviewAmounts) {
    {
        LanguageScope english("en");
        EXPECT_EQ(trade_detail_texts::money(QStringLiteral("987654"), QStringLiteral("EGP")), QStringLiteral("9,876.54 EGP"));
        // Amounts are whole minor units, so -5 is five hundredths, and the sign must survive
        // although the whole part is 0.
        EXPECT_EQ(trade_detail_texts::money(QStringLiteral("-5"), QStringLiteral("EGP")), QStringLiteral("-0.05 EGP"));
        EXPECT_EQ(trade_detail_texts::money(QStringLiteral("100000000"), QStringLiteral("USD")), QStringLiteral("1,000,000.00 USD"));
        EXPECT_EQ(trade_detail_texts::tradeErrorMessage(QStringLiteral("ACTION_AUTHORIZATION_CANCELLED")),
                  QStringLiteral("Not confirmed, so no money left."));
        EXPECT_EQ(trade_detail_texts::tradeErrorMessage(QStringLiteral("invalid_transition")),
                  QStringLiteral("The action could not be completed"));
    }
    // The English scope has ended, so the language is Arabic again and the currency is written as
    // a word.
    EXPECT_EQ(trade_detail_texts::money(QStringLiteral("0"), QStringLiteral("EGP")), QStringLiteral("0.00 جنيه"));
    // The preview stays plain even in Arabic: no thousands separators, and the currency as its
    // code. Text that is not a number, as in the next check, shows as zero.
    EXPECT_EQ(trade_detail_texts::previewAmount(QStringLiteral("1500000"), QStringLiteral("EGP")), QStringLiteral("15000.00 EGP"));
    EXPECT_EQ(trade_detail_texts::previewAmount(QStringLiteral("x"), QStringLiteral("EGP")), QStringLiteral("0.00 EGP"));
}

}  // namespace
