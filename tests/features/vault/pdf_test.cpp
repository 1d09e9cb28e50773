/*
 * Follows a PDF paper from its bytes to pages, thumbnails and the screen of the paper, with
 * picture papers and the dev samples beside it. Real PDFs are written in memory and drawn by
 * QtVaultPdfRasteriser where order, size or content matters; two small test rasterisers answer
 * late or with a set number of pages where only timing and limits count. PdfTestRepo serves bytes
 * by paper id and notes each thumbnail it is given. The screen tests override the repository
 * provider, add a rasteriser or opener where the case needs one, and wait with spinUntil for the
 * widgets to appear. The record of papers already tried for a thumbnail lasts beyond one call, so
 * the ids used here affect later calls.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QAbstractButton>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "app/core/di/provider_container.h"
#include "app/features/vault/data/vault_pdf.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/item/vault_item_screen.h"
#include "app/features/vault/presentation/item/vault_item_views.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/vault/vault_module.h"
#include "app/features/vault/presentation/common/vault_files.h"
#include "app/core/l10n/runtime_localizations.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {
QByteArray pdfOfPages(int pages) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        // Writer and painter live in this inner block because their destructors finish the
        // document: the bytes are complete only after it closes. The painter is declared second,
        // so it ends before the writer it paints on.
        QPdfWriter w(&buf);
        w.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one unit is one PDF point, which makes an A4 page about 595 by 842
        // units.
        w.setResolution(72);
        QPainter p(&w);
        for (int i = 0; i < pages; ++i) {
            // A new writer already stands on its first page, so a document of three pages takes
            // two calls. Calling it for page 0 as well would put a blank page in front.
            if (i) w.newPage();
            p.fillRect(QRect(40, 40, 200, 120), QColor(0x20, 0x40, 0x90));
            p.drawText(60, 220, QStringLiteral("page %1").arg(i + 1));
        }
    }
    return bytes;
}

// Draws nothing for a long while, so the thumbnail's wait runs out first.
class PdfTestSlowRasteriser : public VaultPdfRasteriser {
public:
    // Set only after the long sleep, so a test can tell giving up early from waiting for the
    // drawing.
    bool finished = false;
    QCoro::Task<std::vector<QImage>> pages(QByteArray, int, int) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(400));
        finished = true;
        QImage img(40, 40, QImage::Format_ARGB32);
        img.fill(Qt::red);
        co_return std::vector<QImage>{img};
    }
};

// Papers kept in memory under ids of this file, so no other test's run touches them.
class PdfTestRepo : public MockVaultRepository {
public:
    QHash<QString, QByteArray> bytes;
    QStringList thumbsFor;
    // The address is "mem:" plus the id, and fetchBytes() cuts those four characters off again:
    // "mem:pic" leads back to "pic". Changing the prefix means changing the cut.
    QCoro::Task<QString> itemUrl(QString id, bool) override { co_return QStringLiteral("mem:") + id; }
    QCoro::Task<QByteArray> fetchBytes(QString url) override {
        const QString id = url.mid(4);
        // A paper without stored bytes fails like one that can no longer be fetched; the error
        // reaches whoever awaits the task.
        if (!bytes.contains(id)) throw std::runtime_error("gone");
        co_return QByteArray(bytes.value(id));
    }
    QCoro::Task<std::optional<VaultItem>> addThumb(QString id, QByteArray jpeg) override {
        thumbsFor << id;
        // A JPEG starts with the bytes FF D8. Checking it here covers each thumbnail that is
        // handed in, whichever test caused it.
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
        // Answers with the same id and a thumbnail address; the fill test compares the ids passed
        // to its update callback with the ids recorded here.
        VaultItem i;
        i.id = id;
        i.contentType = QStringLiteral("application/pdf");
        i.thumbUrl = QStringLiteral("https://thumbs.invalid/") + id;
        co_return i;
    }
};

// The defaults describe a PDF that still needs a thumbnail. One with an address and stale left
// false counts as fresh; stale set to true makes it a candidate again.
VaultItem pdfPaper(const QString& id, std::optional<QString> thumb = std::nullopt, bool stale = false,
                   const QString& type = QStringLiteral("application/pdf")) {
    VaultItem i;
    i.id = id;
    i.contentType = type;
    i.thumbUrl = std::move(thumb);
    i.thumbStale = stale;
    return i;
}
}  // namespace

TEST(VaultPdfRasteriser, PagesComeOnePerTurnInOrderAndStopWhenAsked) {
    QtVaultPdfRasteriser pdf;
    // A zero timer counts event-loop turns: input and painting get turns between pages.
    int turns = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
    ticker.start();
    std::vector<int> seen;
    // The tick count at the moment each page arrived. Strictly rising values mean that the timer
    // fired between two pages, so the event loop was not blocked for the whole document.
    std::vector<int> turnAt;
    std::vector<QSize> sizes;
    VaultPdfRasteriser::PageFn all = [&](int index, const QImage& page) {
        seen.push_back(index);
        turnAt.push_back(turns);
        sizes.push_back(page.size());
        return true;
    };
    auto t = pdf.stream(pdfOfPages(4), 72, 10, std::move(all));
    EXPECT_TRUE(seen.empty()) << "nothing is drawn inside the call";
    EXPECT_EQ(runTask(std::move(t)), 4);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    for (size_t k = 1; k < turnAt.size(); ++k) EXPECT_GT(turnAt[k], turnAt[k - 1]) << "page " << k;
    // Keeps the next two lines from reading an empty vector if no page came.
    ASSERT_FALSE(sizes.empty());
    EXPECT_NEAR(sizes[0].width(), 595, 2);  // A4 at 72 dpi
    EXPECT_NEAR(sizes[0].height(), 842, 2);

    std::vector<int> firstTwo;
    VaultPdfRasteriser::PageFn stopAfterTwo = [&firstTwo](int index, const QImage&) {
        firstTwo.push_back(index);
        // The size is read after the push: page 0 gives 1 < 2 and goes on, page 1 gives 2 < 2 and
        // stops. The page that said stop was already drawn and is counted, so the task yields 2
        // out of 6.
        return firstTwo.size() < 2;
    };
    auto s = pdf.stream(pdfOfPages(6), 30, 6, std::move(stopAfterTwo));
    EXPECT_EQ(runTask(std::move(s)), 2);
    EXPECT_EQ(firstTwo, (std::vector<int>{0, 1}));
    EXPECT_EQ(runTask(pdf.pages(pdfOfPages(5), 20, 3)).size(), 3u) << "the limit holds";
}

TEST(VaultPdfRasteriser, BytesThatAreNoPdfFail) {
    QtVaultPdfRasteriser pdf;
    // The first bytes are a PDF header, so the failure has to come from reading the document and
    // not from a glance at its start.
    EXPECT_THROW(runTask(pdf.pages(QByteArray("%PDF-1.7 but nothing else"), 60, 1)), std::runtime_error);
    EXPECT_THROW(runTask(pdf.pages(QByteArray(), 60, 1)), std::runtime_error);
}

TEST(VaultPdfThumb, FirstPageAsASmallJpegOrNone) {
    auto pdf = std::make_shared<QtVaultPdfRasteriser>();
    auto encoder = std::make_shared<platform::QtImageEncoder>();
    const std::optional<QByteArray> jpeg = runTask(vaultPdfThumb(pdf, encoder, pdfOfPages(3)));
    ASSERT_TRUE(jpeg.has_value());
    const QImage img = QImage::fromData(*jpeg, "JPEG");
    // A4 at 60 dpi is 496 by 702: the longer side comes down to 480.
    EXPECT_EQ(img.height(), 480);
    // The width shrinks by the same factor as the height: 496 × 480 / 702 is about 339.
    EXPECT_NEAR(img.width(), 339, 1);
    // The limit is 380 × 1024 bytes.
    EXPECT_LE(jpeg->size(), 389120);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // From a bare four characters to a header with a broken body, each gives nullopt and no
    // exception, whereas pages() throws on broken bytes. Callers can therefore treat a missing
    // thumbnail as an ordinary result.
    for (const Case& c : {Case{"four characters", QByteArray("%PDF")}, Case{"no pdf", QByteArray("hello world")},
                          Case{"a broken pdf", QByteArray("%PDF-1.7\n%broken")}})
        EXPECT_FALSE(runTask(vaultPdfThumb(pdf, encoder, c.bytes)).has_value()) << c.name;
    EXPECT_FALSE(runTask(vaultPdfThumb(std::make_shared<NoVaultPdfRasteriser>(), encoder, pdfOfPages(1))).has_value())
        << "no rasteriser: no thumbnail, no error";
}

TEST(VaultPdfThumb, ASlowFirstPageGivesNoneAfterTheWait) {
    auto slow = std::make_shared<PdfTestSlowRasteriser>();
    auto encoder = std::make_shared<platform::QtImageEncoder>();
    // Allows 40 ms for a drawing that takes 400 ms, a gap wide enough for a slow machine.
    EXPECT_FALSE(runTask(vaultPdfThumb(slow, encoder, pdfOfPages(1), std::chrono::milliseconds(40))).has_value());
    EXPECT_FALSE(slow->finished) << "it gave up before the drawing came, not after";
    // The drawing that comes late lands nowhere.
    ASSERT_TRUE(spinUntil([&] { return slow->finished; }));
}

TEST(VaultPdfPagePng, TransparentPartsComeOutWhiteAtTheSameSize) {
    // The sides are unequal and odd, so a swapped or rounded size would be noticed.
    QImage page(31, 17, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    // One opaque pixel on a clear page shows both halves of the rule: clear parts turn white,
    // drawn parts keep their colour.
    page.setPixel(3, 3, qRgba(0, 0, 255, 255));
    const QImage out = QImage::fromData(vaultPdfPagePng(page), "PNG");
    ASSERT_EQ(out.size(), QSize(31, 17));
    EXPECT_EQ(QColor(out.pixel(10, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(out.pixel(3, 3)), QColor(Qt::blue));
    // An image without pixels throws and does not come back as empty bytes, so a caller cannot
    // store it by mistake.
    EXPECT_THROW(vaultPdfPagePng(QImage()), std::runtime_error);
}

TEST(VaultFillPdfThumbs, OnlyPdfsWithoutAFreshThumbOncePerRunAtMostThirtyACall) {
    auto repo = std::make_shared<PdfTestRepo>();
    const QByteArray doc = pdfOfPages(1);
    std::vector<VaultItem> papers{pdfPaper(QStringLiteral("fill-fresh"), QStringLiteral("https://t/1")),
                                  pdfPaper(QStringLiteral("fill-stale"), QStringLiteral("https://t/2"), true),
                                  pdfPaper(QStringLiteral("fill-none")),
                                  pdfPaper(QStringLiteral("fill-image"), std::nullopt, false, QStringLiteral("image/png")),
                                  pdfPaper(QStringLiteral("fill-broken"))};
    for (const VaultItem& i : papers) repo->bytes.insert(i.id, doc);
    // Replaces the good document that the loop above stored under this id; the hash keeps one
    // value per key.
    repo->bytes.insert(QStringLiteral("fill-broken"), QByteArray("%PDF-1.4 broken"));
    // These 32 with the stale, the missing and the broken one make 35 candidates, five more than
    // one call takes.
    for (int k = 0; k < 32; ++k) {
        papers.push_back(pdfPaper(QStringLiteral("fill-many-%1").arg(k)));
        repo->bytes.insert(papers.back().id, doc);
    }
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
                             vaultPdfRasteriserProvider.overrideWithValue(std::shared_ptr<VaultPdfRasteriser>(
                                 std::make_shared<QtVaultPdfRasteriser>())),
                             vaultThumbCacheProvider.overrideWithValue(std::make_shared<VaultThumbCache>(
                                 [] { return std::optional<QString>(); }, nullptr))});
    QStringList updated;
    std::function<void(const VaultItem&)> update = [&updated](const VaultItem& i) { updated << i.id; };
    runTask(vaultFillPdfThumbs(&c, papers, update), 30000);
    // 30 candidates: stale, none, broken and the first 27 of the many.
    EXPECT_TRUE(repo->thumbsFor.contains(QStringLiteral("fill-stale")));
    EXPECT_TRUE(repo->thumbsFor.contains(QStringLiteral("fill-none")));
    EXPECT_FALSE(repo->thumbsFor.contains(QStringLiteral("fill-fresh")));
    EXPECT_FALSE(repo->thumbsFor.contains(QStringLiteral("fill-image")));
    EXPECT_FALSE(repo->thumbsFor.contains(QStringLiteral("fill-broken"))) << "a failed paper is skipped quietly";
    // Thirty papers were tried and the broken one gave nothing.
    EXPECT_EQ(repo->thumbsFor.size(), 29);
    // The callback ran once for each stored thumbnail and in the same order, so a list on screen
    // can be updated paper by paper.
    EXPECT_EQ(updated, repo->thumbsFor);
    // A failure counts as a try as well. Otherwise the broken paper would take one of the 30
    // places again in the next call.
    EXPECT_TRUE(vaultPdfThumbTried().contains(QStringLiteral("fill-broken")));
    EXPECT_FALSE(vaultPdfThumbTried().contains(QStringLiteral("fill-many-27"))) << "beyond 30: not even tested";

    // A second call tries only the ones left over; a stale paper is not fetched again.
    repo->thumbsFor.clear();
    // The papers are passed in unchanged, so the stale and the missing one still look as if they
    // need a thumbnail; only the record of tried ids keeps them out. That leaves 35 − 30 = 5,
    // numbers 27 to 31.
    runTask(vaultFillPdfThumbs(&c, papers, update), 30000);
    EXPECT_EQ(repo->thumbsFor, (QStringList{QStringLiteral("fill-many-27"), QStringLiteral("fill-many-28"),
                                            QStringLiteral("fill-many-29"), QStringLiteral("fill-many-30"),
                                            QStringLiteral("fill-many-31")}));
}

TEST(VaultItemScreenPdf, APdfPaperShowsItsPages) {
    auto repo = std::make_shared<MockVaultRepository>();
    VaultNewPaper p;
    p.bytes = pdfOfPages(3);
    p.contentType = QStringLiteral("application/pdf");
    p.title = QStringLiteral("lease");
    p.source = QStringLiteral("FILE");
    const VaultItem item = runTask(repo->addPaper(std::move(p)));
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
                             vaultPdfRasteriserProvider.overrideWithValue(std::shared_ptr<VaultPdfRasteriser>(
                                 std::make_shared<QtVaultPdfRasteriser>()))});
    VaultItemScreen screen(c, item.id, item);
    screen.resize(420, 720);
    // Waits for the full count, since the pages are drawn one at a time and the first label alone
    // proves little.
    ASSERT_TRUE(spinUntil([&] { return screen.findChildren<QLabel*>(QStringLiteral("vaultPdfPage")).size() == 3; }));
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("vaultOpenFile")), nullptr);
}

// The dev vault's samples are real papers: pictures decode, PDFs draw every page.
TEST(VaultDevSamples, PicturesDecodeAndPdfsDrawTheirPages) {
    for (const char* type : {"image/jpeg", "image/png"})
        EXPECT_FALSE(QImage::fromData(vaultDevSampleBytes(QStringLiteral(u"البطاقة"), QString::fromLatin1(type), 1)).isNull()) << type;
    QtVaultPdfRasteriser pdf;
    const QByteArray lease = vaultDevSampleBytes(QStringLiteral(u"عقد الإيجار"), QStringLiteral("application/pdf"), 3);
    EXPECT_TRUE(vaultLooksPdf(lease));
    // The limit of 10 lies well above the 3 pages asked for, so a sample with too many pages would
    // be noticed.
    EXPECT_EQ(runTask(pdf.pages(lease, 30, 10)).size(), 3u);
}

// "Open the file" that no program takes says so; it never fails without a word.
TEST(VaultItemScreenPdf, AFileNoProgramOpensIsSaid) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Runs on each way out, also when a failed ASSERT returns early, so English does not leak into
    // other tests.
    auto back = qScopeGuard([] { RuntimeLocalizations::use(QStringLiteral("ar")); });
    auto repo = std::make_shared<MockVaultRepository>();
    VaultNewPaper p;
    p.bytes = pdfOfPages(1);
    p.contentType = QStringLiteral("application/pdf");
    p.title = QStringLiteral("lease");
    p.source = QStringLiteral("FILE");
    const VaultItem item = runTask(repo->addPaper(std::move(p)));
    QTemporaryDir dir;
    auto opener = std::make_shared<platform::fakes::FakeSystemOpener>(std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/p")));
    opener->systemAccepts = false;
    // No rasteriser is given, and that is what makes the screen offer the file button this test
    // needs.
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
                             platform::systemOpenerProvider.overrideWithValue(std::shared_ptr<platform::SystemOpener>(opener))});
    QWidget window;
    window.resize(420, 720);
    auto* screen = new VaultItemScreen(c, item.id, item, &window);
    screen->resize(420, 720);
    window.show();
    QAbstractButton* open = nullptr;
    // The assignment inside the condition keeps the button that was found, so the wait and the
    // lookup are one step.
    ASSERT_TRUE(spinUntil([&] { return (open = screen->findChild<QAbstractButton*>(QStringLiteral("vaultOpenFile"))) != nullptr; }));
    open->click();
    ASSERT_TRUE(spinUntil([&] {
        AppSnackBar* bar = AppSnackHost::of(screen)->current();
        // Only the start is compared, so the rest of the message may vary.
        return bar && bar->message().startsWith(QStringLiteral("No program on this computer opens this file"));
    })) << "the user is told";
}

TEST(VaultItemScreenPdf, WithoutARasteriserItOffersToOpenTheFile) {
    auto repo = std::make_shared<MockVaultRepository>();
    VaultNewPaper p;
    p.bytes = pdfOfPages(1);
    p.contentType = QStringLiteral("application/pdf");
    p.title = QStringLiteral("lease");
    p.source = QStringLiteral("FILE");
    const VaultItem item = runTask(repo->addPaper(std::move(p)));
    // Only the repository is overridden. With the rasteriser left at its default the pages cannot
    // be drawn, and the file button takes their place.
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    VaultItemScreen screen(c, item.id, item);
    ASSERT_TRUE(spinUntil([&] { return screen.findChild<QWidget*>(QStringLiteral("vaultOpenFile")) != nullptr; }));
}

namespace {
// Hands out `count` pages, or throws after `failAfter` of them; remembers what it was asked.
class PdfTestCountingRasteriser : public VaultPdfRasteriser {
public:
    int count = 0;
    // Index of the page, counted from 0, at which stream() throws; -1 never matches and so means
    // no failure.
    int failAfter = -1;
    // The resolution last asked for; it stays 0 until stream() runs.
    int dpi = 0;
    int limit = 0;
    // Gives no pages, so a screen that called this and not stream() would stay empty and fail the
    // cases below.
    QCoro::Task<std::vector<QImage>> pages(QByteArray, int, int) override { co_return std::vector<QImage>{}; }
    QCoro::Task<int> stream(QByteArray, int askedDpi, int askedLimit, PageFn onPage) override {
        dpi = askedDpi;
        limit = askedLimit;
        QImage img(50, 70, QImage::Format_RGB32);
        img.fill(Qt::white);
        int n = 0;
        for (; n < std::min(count, askedLimit); ++n) {
            // Thrown before page n is handed out: with failAfter 3 the pages 0, 1 and 2 arrive and
            // then the error. With 0 nothing arrives at all.
            if (n == failAfter) throw std::runtime_error("broken page");
            if (!onPage(n, img)) break;
        }
        co_return n;
    }
};

// pages is what the rasteriser has to give, shownPages what must end up on the screen. The two
// differ when the limit, a failure or the wrong kind of bytes steps in.
struct PdfScreenCase {
    const char* name;
    QByteArray bytes;
    int pages;
    int failAfter;
    int shownPages;
    bool openFile;
};
}  // namespace

// At most 60 pages at 120 dpi; a longer paper ends with "Open the file", a paper that is no
// PDF offers it instead of pages, and pages drawn before a failure stay without it.
TEST(VaultItemScreenPdf, PageLimitResolutionAndFailures) {
    // 61 and 60 lie on either side of the limit. The last two cases differ in failAfter alone:
    // three pages already drawn are kept without a button, while a failure at page 0 leaves
    // nothing to show, so the button comes.
    const PdfScreenCase cases[] = {
        {"61 pages", "%PDF-1.7 x", 61, -1, 60, true},
        {"exactly 60", "%PDF-1.7 x", 60, -1, 60, false},
        {"three", "%PDF-1.7 x", 3, -1, 3, false},
        {"no pdf", "<html>", 3, -1, 0, true},
        {"fails after 3", "%PDF-1.7 x", 10, 3, 3, false},
        {"fails at once", "%PDF-1.7 x", 10, 0, 0, true},
    };
    for (const PdfScreenCase& c : cases) {
        auto repo = std::make_shared<PdfTestRepo>();
        repo->bytes.insert(QStringLiteral("limit"), c.bytes);
        auto pdf = std::make_shared<PdfTestCountingRasteriser>();
        pdf->count = c.pages;
        pdf->failAfter = c.failAfter;
        di::ProviderContainer cont({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
                                    vaultPdfRasteriserProvider.overrideWithValue(std::shared_ptr<VaultPdfRasteriser>(pdf))});
        VaultItem item = pdfPaper(QStringLiteral("limit"));
        item.title = QStringLiteral("big");
        VaultItemScreen screen(cont, item.id, item);
        screen.resize(420, 720);
        // The lambda is called on the spot, to wait for the view and hand it back in one
        // expression. It gives null if no view ever appeared, which the ASSERT below catches
        // before the view is used.
        auto* view = [&]() -> VaultPdfPages* {
            VaultPdfPages* v = nullptr;
            spinUntil([&] { return (v = screen.findChild<VaultPdfPages*>()) && v->done(); });
            return v;
        }();
        ASSERT_NE(view, nullptr) << c.name;
        // A condition that never holds turns this into 50 ms of event loop, in which deferred
        // deletions run. Counted sooner, rows on their way out could still be found.
        spinUntil([] { return false; }, 50);  // let replaced rows go
        EXPECT_EQ(screen.findChildren<QLabel*>(QStringLiteral("vaultPdfPage")).size(), c.shownPages) << c.name;
        EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("vaultOpenFile")) != nullptr, c.openFile) << c.name;
        // True only when the limit cut pages off: 61 pages do, exactly 60 do not, and neither does
        // a drawing that failed.
        EXPECT_EQ(view->truncated(), c.pages > 60 && c.failAfter < 0) << c.name;
        // Left out for "<html>", where the rasteriser need not have been asked and dpi may still
        // be 0.
        if (c.bytes.startsWith("%PDF-")) { EXPECT_EQ(pdf->dpi, 120) << c.name; }
        ASSERT_NE(screen.findChild<QWidget*>(QStringLiteral("vaultItemOpenWith")), nullptr) << "the app bar opens a PDF too";
    }
}

TEST(VaultItemScreenImage, ThePictureZoomsUpToSixTimes) {
    auto repo = std::make_shared<PdfTestRepo>();
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    repo->bytes.insert(QStringLiteral("pic"), png);
    di::ProviderContainer c({vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo))});
    // The helper serves for a picture as well; the image type is what leads the screen to the zoom
    // view and not to PDF pages.
    VaultItem item = pdfPaper(QStringLiteral("pic"), std::nullopt, false, QStringLiteral("image/png"));
    VaultItemScreen screen(c, item.id, item);
    screen.resize(420, 720);
    VaultZoomView* view = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (view = screen.findChild<VaultZoomView*>(QStringLiteral("vaultItemImage"))) != nullptr; }));
    auto* picture = view->findChild<QLabel*>(QStringLiteral("vaultItemPicture"));
    ASSERT_NE(picture, nullptr);
    // The width at the starting zoom is the unit for the checks below, so they do not depend on
    // the layout or the size of the picture.
    const int fitted = picture->width();
    view->setZoom(2.0);
    EXPECT_EQ(picture->width(), fitted * 2);
    // Zoom is held between 1 and 6: 10 becomes 6 and 0.2 becomes 1, so the picture cannot shrink
    // below its fitted size. The width is compared too, because the label has to follow the
    // corrected value and not the one asked for.
    view->setZoom(10.0);
    EXPECT_DOUBLE_EQ(view->zoom(), 6.0);
    EXPECT_EQ(picture->width(), fitted * 6);
    view->setZoom(0.2);
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);
}
