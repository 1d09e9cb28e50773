/*
 * Checks what leaves the vault: the mark drawn over pictures, the texts that go with papers, and
 * the paths to other apps, the clipboard and the app's own incoming share. The first tests call
 * plain functions with fixed sizes and days, so their results do not depend on the current date.
 * The later ones run the share functions on a widget tied to a container of fakes, then read from
 * those fakes what was handed over.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/platform/incoming_share.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/item/vault_card_screen.h"
#include "app/features/vault/presentation/share/vault_mark.h"
#include "app/features/vault/presentation/share/vault_share.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {
// Plain white, so that any darker pixel found after marking must come from the mark.
QByteArray sharePicture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// Such an item is not stored in a repository, so it suits only functions that work from the item
// itself.
VaultItem shareItem(const QString& id, const QString& title, const QString& type) {
    VaultItem i;
    i.id = id;
    i.title = title;
    i.contentType = type;
    return i;
}
}  // namespace

TEST(VaultMark, GeometryOfTheBrickPattern) {
    // The longer side is brought down to the limit and the other follows: 4000 to 2400 is a factor
    // of 0.6, so 3000 becomes 1800. The smaller picture below is under the limit and is not
    // enlarged.
    const VaultMarkGeometry big = vaultMarkGeometry({4000, 3000}, 2400, 300);
    EXPECT_EQ(big.size, QSize(2400, 1800));
    const VaultMarkGeometry small = vaultMarkGeometry({600, 400}, 2400, 100);
    EXPECT_EQ(small.size, QSize(600, 400));
    // The font is a seventeenth of the shorter side, here about 23.5, and is held between 14 and
    // 140. A side of 100 would give 5.9 and is raised to 14; 9000 would give 529 and is cut to
    // 140.
    EXPECT_NEAR(small.fontSize, 400.0 / 17, 1e-9);
    EXPECT_EQ(vaultMarkGeometry({200, 100}, 2400, 50).fontSize, 14);
    EXPECT_EQ(vaultMarkGeometry({9000, 9000}, 9000, 50).fontSize, 140);
    // Rows 4.2 F apart, columns T + 2.2 F apart, odd rows shifted back half a column.
    const double F = small.fontSize, D = std::sqrt(600.0 * 600 + 400 * 400) / 2 + 100;
    ASSERT_FALSE(small.origins.empty());
    EXPECT_DOUBLE_EQ(small.origins.front().x(), -D);
    EXPECT_DOUBLE_EQ(small.origins.front().y(), -D);
    bool sawOdd = false;
    for (const QPointF& o : small.origins) {
        // The row number is worked back from y: with F near 23.5 the rows lie about 98.8 apart.
        const int row = int(std::lround((o.y() + D) / (4.2 * F)));
        // A column is about 151.8 wide here, so odd rows start about 75.9 further left than even
        // ones. From that start each origin must lie a whole number of columns along.
        const double x0 = row % 2 ? -D - (100 + 2.2 * F) / 2 : -D;
        const double steps = (o.x() - x0) / (100 + 2.2 * F);
        EXPECT_NEAR(steps, std::round(steps), 1e-9);
        EXPECT_LT(o.x(), D);
        EXPECT_LT(o.y(), D);
        sawOdd = sawOdd || row % 2;
    }
    // Without an odd row in the list the half-column shift would have gone untested.
    EXPECT_TRUE(sawOdd);
}

TEST(VaultMark, RenderedMarkCoversTheWholePicture) {
    const auto png = vaultWatermark(sharePicture(600, 400), QStringLiteral(u"نسخة لـ البنك · ٥ مارس ٢٠٢٧"));
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    const QImage out = QImage::fromData(*png);
    ASSERT_EQ(out.size(), QSize(600, 400));
    // Grey text lands in every quarter of the picture, and the picture still shows between.
    int marked[4] = {0, 0, 0, 0}, white = 0;
    // Every second pixel each way gives 60000 samples, 15000 in each quarter.
    for (int y = 0; y < 400; y += 2)
        for (int x = 0; x < 600; x += 2) {
            const QRgb p = out.pixel(x, y);
            // The index numbers the quarters from the top left, row by row: x = 450, y = 100 gives
            // 0 * 2 + 1 = 1, the top right.
            if (qRed(p) < 235) ++marked[(y >= 200) * 2 + (x >= 300)];
            else ++white;
        }
    for (int q : marked) EXPECT_GT(q, 100);
    // That is 30000, so more than half of the samples must stay light.
    EXPECT_GT(white, 600 * 400 / 8);
    // Bytes that cannot be read as a picture give no result instead of an empty picture.
    EXPECT_FALSE(vaultWatermark("not a picture", QStringLiteral("x")));
}

// The end-date line, as the item page shows it: the count by the language's plural forms, in
// Arabic-Indic digits in Arabic.
TEST(VaultMark, ExpiryLineTextsAndColours) {
    const QDate today(2027, 3, 5);
    // One row of the table: the end date as days from today, whether the short form is wanted, and
    // the text in both languages.
    struct Case {
        int days;
        bool compact;
        const char16_t* en;
        const char16_t* ar;
    };
    // The counts sit at the edges of the Arabic plural forms. 1 and 2 have wordings of their own
    // without a digit, 3 to 10 share one, and 11 starts the next. 103 goes back to the form of 3,
    // because the last two digits decide. The final row shows the long form, which puts the date
    // before the count.
    const Case cases[] = {
        {0, false, u"Ends today", u"تنتهي اليوم"},
        {-3, true, u"Ended 2 March 2027", u"انتهت ٢ مارس ٢٠٢٧"},
        {1, true, u"1 day left", u"باقي يوم واحد"},
        {2, true, u"2 days left", u"باقي يومان"},
        {3, true, u"3 days left", u"باقي ٣ أيّام"},
        {10, true, u"10 days left", u"باقي ١٠ أيّام"},
        {11, true, u"11 days left", u"باقي ١١ يومًا"},
        {100, true, u"100 days left", u"باقي ١٠٠ يومًا"},
        {103, true, u"103 days left", u"باقي ١٠٣ أيّام"},
        {3, false, u"Ends 8 March 2027 · 3 days left", u"تنتهي ٨ مارس ٢٠٢٧ · باقي ٣ أيّام"},
    };
    for (const Case& c : cases) {
        VaultItem item;
        item.expiresOn = today.addDays(c.days);
        EXPECT_EQ(vaultExpiryText(item, c.compact, today, false), QString::fromUtf16(c.en)) << c.days;
        EXPECT_EQ(vaultExpiryText(item, c.compact, today, true), QString::fromUtf16(c.ar)) << c.days;
    }
    // A paper without an end date gets no line at all.
    EXPECT_TRUE(vaultExpiryText(VaultItem{}, false, today, false).isEmpty());

    // The colour changes between 0 and 1 day and again between 30 and 31: red on the last day,
    // amber up to 30, then a colour at 70% opacity.
    EXPECT_EQ(vaultExpiryColor(0, true).rgba(), 0xFFE5484D);
    EXPECT_EQ(vaultExpiryColor(1, true).rgba(), 0xFFE0A526);
    EXPECT_EQ(vaultExpiryColor(30, false).rgba(), 0xFFE0A526);
    EXPECT_NEAR(vaultExpiryColor(31, true).alphaF(), 0.7, 0.01);
}

TEST(VaultMark, WordsDaysAndOutgoingBytes) {
    const QDate day(2027, 3, 5);
    // Mind the flags: true asks for Arabic here, but for English in vaultMarkWords below.
    EXPECT_EQ(vaultLongDay(day, false), "5 March 2027");
    EXPECT_EQ(vaultLongDay(day, true), QStringLiteral(u"٥ مارس ٢٠٢٧"));
    // The receiver's name is trimmed before it goes into the words. A name of spaces counts as
    // none and gives the "Sent copy" wording.
    EXPECT_EQ(vaultMarkWords(true, QStringLiteral("  the bank "), day), QStringLiteral(u"Copy for the bank · 5 March 2027"));
    EXPECT_EQ(vaultMarkWords(true, QStringLiteral("   "), day), QStringLiteral(u"Sent copy · 5 March 2027"));
    EXPECT_EQ(vaultMarkWords(false, QString(), day), QStringLiteral(u"نسخة مرسلة · ٥ مارس ٢٠٢٧"));

    const QByteArray pic = sharePicture(300, 200);
    // The item says JPEG while the bytes are PNG, so the type that comes back shows which of the
    // two is followed.
    const auto [marked, type] = vaultOutgoing(pic, shareItem("i", "card", "image/jpeg"), QStringLiteral("mark"));
    EXPECT_EQ(type, "image/png");  // no compressor on this desktop: the PNG goes out, typed by its bytes
    EXPECT_NE(marked, pic);
    // Mark words are given here too, but a PDF passes through with its bytes unchanged.
    const auto [pdf, pdfType] = vaultOutgoing("%PDF-1", shareItem("i", "doc", "application/pdf"), QStringLiteral("mark"));
    EXPECT_EQ(pdf, "%PDF-1");
    EXPECT_EQ(pdfType, "application/pdf");
    const auto [plain, plainType] = vaultOutgoing(pic, shareItem("i", "card", "image/png"), std::nullopt);
    EXPECT_EQ(plain, pic);

    // With no date set yet, the choice starts one year ahead. The range runs from 1 January five
    // years back to 1 January thirty years on: 2026 gives 2021 and 2056.
    const VaultExpiryBounds b = vaultExpiryBounds(std::nullopt, QDate(2026, 2, 28));
    EXPECT_EQ(b.initial, QDate(2027, 2, 28));
    EXPECT_EQ(b.first, QDate(2021, 1, 1));
    EXPECT_EQ(b.last, QDate(2056, 1, 1));
}

TEST(VaultShareTexts, TitlesMessagesPasswordsAndLimit) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    std::vector<VaultItem> five;
    for (const char* t : {"A", "B", "C", "D", "E"}) five.push_back(shareItem(t, t, "image/png"));
    // Without a folder the first three titles make the name, joined by the Arabic comma even when
    // the app is in English. A folder's name takes their place.
    EXPECT_EQ(vaultShareTitle(std::nullopt, five), QStringLiteral(u"A، B، C"));
    EXPECT_EQ(vaultShareTitle(std::nullopt, {five[0]}), "A");
    VaultFolder f;
    f.name = QStringLiteral("Car");
    EXPECT_EQ(vaultShareTitle(f, five), "Car");
    EXPECT_EQ(vaultShareMessage(true, "A", "https://l/f/x"), "\"A\" from my Corvel vault:\nhttps://l/f/x");
    EXPECT_EQ(vaultShareMessage(false, "A", "L"), QStringLiteral(u"«A» من حافظتي على Corvel:\nL"));
    // A password of spaces only counts as none; otherwise the spaces around it are cut off.
    EXPECT_FALSE(vaultSharePassword("   "));
    EXPECT_EQ(vaultSharePassword(" pw "), "pw");
    // 30 papers are still within the limit, so no text is given. At 31 the text names the limit.
    EXPECT_FALSE(vaultShareLimitText(30));
    ASSERT_TRUE(vaultShareLimitText(31));
    EXPECT_TRUE(vaultShareLimitText(31)->contains("30"));
    RuntimeLocalizations::use(QStringLiteral("ar"));

    std::vector<VaultItem> eight(8, shareItem("i", "p", "image/png"));
    eight.insert(eight.begin(), shareItem("t", "notes", "text/csv"));
    // Nine papers go in and six come out, the most a card takes. A text paper alone gives an empty
    // card.
    EXPECT_EQ(vaultCardItems(eight).size(), 6u);
    EXPECT_TRUE(vaultCardItems({shareItem("t", "x", "text/plain")}).empty());
    // The side is counted from 0 in the code and from 1 in the caption.
    EXPECT_EQ(vaultSideCaption(0, 2), QStringLiteral(u"الوجه ١ من ٢"));
}

// Keeps its own handle to each fake beside the container, so a test can look at what the code
// under test did with it.
class VaultShareServices : public ::testing::Test {
protected:
    void SetUp() override {
        repo = std::make_shared<MockVaultRepository>();
        share = std::make_shared<platform::fakes::FakeShareService>();
        clipboard = std::make_shared<platform::fakes::FakeClipboard>();
        files = std::make_shared<platform::PrivateFiles>(tmp.filePath("private"));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
            platform::shareServiceProvider.overrideWithValue(std::shared_ptr<platform::ShareService>(share)),
            platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard)),
            platform::privateFilesProvider.overrideWithValue(files)});
        // The share functions are given only a widget and reach their services through it, so the
        // container must be attached before any of them is called.
        di::ProviderScope::attach(&screen, container.get());
    }
    // A note text makes the paper a NOTE; without one it counts as a FILE.
    VaultItem add(const QString& title, const QString& type, QByteArray bytes, std::optional<QString> note = {},
                  std::optional<QString> folder = {}) {
        VaultNewPaper p;
        p.bytes = bytes;
        p.contentType = type;
        p.title = title;
        p.noteText = note;
        p.folderId = folder;
        p.source = note ? QStringLiteral("NOTE") : QStringLiteral("FILE");
        return runTask(repo->addPaper(p));
    }
    QTemporaryDir tmp;
    std::shared_ptr<MockVaultRepository> repo;
    std::shared_ptr<platform::fakes::FakeShareService> share;
    std::shared_ptr<platform::fakes::FakeClipboard> clipboard;
    std::shared_ptr<platform::PrivateFiles> files;
    std::unique_ptr<di::ProviderContainer> container;
    // Declared after the container, so it is destroyed first and never outlives the container
    // attached to it.
    QWidget screen;
};

TEST_F(VaultShareServices, NotesShareOneTextAndCopyLinkCopiesTheLinkAlone) {
    VaultItem a = add("a", "text/plain", "one", QStringLiteral("first note"));
    VaultItem b = add("b", "text/plain", "two", QStringLiteral("second"));
    // One note carries its text and the other does not, so the shared text is complete only if the
    // missing one is fetched from the repository.
    b.note.reset();  // read again by id
    const int before = container->read(vaultChangedProvider)->value();
    runTask(vaultShareToApps(&screen, {a, b}));
    // The change counter may rise a little after the share itself returns. The outcome of this
    // wait is not checked here but by the comparison with the old value below.
    test_support::spinUntil([&] { return container->read(vaultChangedProvider)->value() > before; }, 1000);
    ASSERT_EQ(share->texts.size(), 1);
    EXPECT_EQ(share->texts[0], "first note\n\nsecond");
    EXPECT_TRUE(share->fileShares.isEmpty());
    EXPECT_GT(container->read(vaultChangedProvider)->value(), before);  // marked as sent

    runTask(vaultCopyLink(&screen, {a}));
    EXPECT_TRUE(clipboard->text().contains("/f/mock"));
    EXPECT_FALSE(clipboard->text().contains("vault"));
}

TEST_F(VaultShareServices, FilesGoThroughThePrivateFolderAndAreRemovedAfter) {
    std::vector<VaultItem> items;
    // One more than the limit of 30, all with the same title, to test both the cut and the naming
    // of the files.
    for (int n = 0; n < 31; ++n) items.push_back(add(QStringLiteral("Lease"), "application/pdf", "%PDF-1"));
    const QList<platform::SharedFile> out = runTask(vaultTempFiles(container.get(), items, std::nullopt));
    ASSERT_EQ(out.size(), 30);
    EXPECT_TRUE(files->contains(out[0].path));
    EXPECT_NE(out[0].path, out[1].path);  // same title, distinct files
    EXPECT_EQ(out[0].mimeType, "application/pdf");

    runTask(vaultShareToApps(&screen, {items[0], items[1]}));  // PDFs: no mark question
    ASSERT_EQ(share->fileShares.size(), 1);
    EXPECT_EQ(share->fileShares[0].size(), 2);
    // The fake keeps the path it was given, so the test can see that the file is gone once the
    // share has ended.
    EXPECT_FALSE(QFile::exists(share->fileShares[0][0].path));
}

TEST_F(VaultShareServices, KnightGetsFilesAndFolderListsArePagedThrough) {
    const VaultItem pdf = add("Deed", "application/pdf", "%PDF-1");
    runTask(vaultSendToKnight(&screen, {pdf}));
    const auto& offered = container->read(incomingShareProvider);
    ASSERT_TRUE(offered);
    ASSERT_EQ(offered->files.size(), 1u);
    // The name is made from the title, with an ending that fits the content type.
    EXPECT_EQ(offered->files[0].filename, "Deed.pdf");
    // Unlike a share to other apps, the file is still there after the call, as the offer holds
    // only its path.
    EXPECT_TRUE(files->contains(offered->files[0].path));

    // The deed above has no folder, so exactly these 70 must come back. A list cut off after a
    // first page would fall short.
    for (int n = 0; n < 70; ++n) add(QStringLiteral("p%1").arg(n), "image/png", "x", std::nullopt, QStringLiteral("f-CAR"));
    EXPECT_EQ(runTask(vaultFolderItems(repo, QStringLiteral("f-CAR"))).size(), 70u);
}
