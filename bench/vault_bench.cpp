// The vault: opening a folder of 2,000 papers to its first frame (processor time, the median of
// rounds that alternate with the bare list's) and the scroll frame time (median and 99th
// percentile over a scripted scroll), and the first-page thumbnail of a 60-page PDF. Prints one
// line per figure, the list's with its ratio to a bare QListView of 2,000 strings measured in
// the same run.

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/vault/data/vault_pdf.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_cache.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/list/vault_paper_list.h"
#include "app/features/vault/presentation/screens/vault_folder_screen.h"
#include "app/platform/image_encoder.h"
#include "host/process_settings.h"

namespace {

// The process's processor time so far, in milliseconds: it varies far less with the machine's
// load than the wall clock.
double benchCpuMs() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6;
}

std::vector<double> benchScrollFrames(QAbstractItemView* view) {
    std::vector<double> frames;
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    QApplication::processEvents();
    QElapsedTimer t;
    for (int i = 0; i < 400; ++i) {
        bar->setValue(std::min(bar->maximum(), bar->value() + 90));
        t.restart();
        view->viewport()->repaint();
        frames.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return frames;
}

void benchRatioLine(const char* what, double ours, double bare) {
    std::printf("%-44s %10.3f ms   bare %10.3f ms   ratio %6.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
    // For the table that ends bench/run.
    if (bare > 0) std::printf("ratio %-44s %6.2f\n", what, ours / bare);
}

bool benchSpinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QByteArray benchPdf(int pages) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    for (int i = 0; i < pages; ++i) {
        if (i) w.newPage();
        QFont f = p.font();
        f.setPointSize(11);
        p.setFont(f);
        for (int line = 0; line < 40; ++line)
            p.drawText(400, 400 + line * 220, QStringLiteral("Page %1, line %2: terms of the lease and what each side owes").arg(i + 1).arg(line + 1));
        p.fillRect(QRect(400, 9500, 3000, 1200), QColor(0x30, 0x50, 0x90));
    }
    p.end();
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kPapers = 2000;

    auto repo = std::make_shared<MockVaultRepository>();
    for (int i = 0; i < kPapers; ++i) {
        VaultNewPaper p;
        p.bytes = QByteArray(1000 + i, 'x');
        p.contentType = i % 3 == 0 ? QStringLiteral("application/pdf") : QStringLiteral("image/jpeg");
        p.title = QStringLiteral("Paper %1 of the family archive").arg(i + 1);
        p.folderId = QStringLiteral("f-PERSONAL");
        p.source = QStringLiteral("FILE");
        repo->addPaper(std::move(p));
    }
    di::ProviderContainer container(
        {vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
         vaultThumbCacheProvider.overrideWithValue(std::make_shared<VaultThumbCache>([] { return std::optional<QString>(); }, nullptr))});

    // Each open in rounds, the folder and the bare list in turn, so both meet the machine's
    // load alike; the first round of each is its first visit, reported apart.
    constexpr int kRounds = 7;
    std::vector<double> openCpu, bareCpu, openWall, bareWall;
    std::vector<double> frames, bareFrames;
    double firstOpenCpu = 0, firstBareCpu = 0;
    QStringList titles;
    for (int i = 0; i < kPapers; ++i) titles << QStringLiteral("Paper %1 of the family archive").arg(i + 1);
    // What any earlier page of the program has paid already: the font database and the first
    // paint of the process (the first visit below still pays the folder's own first fonts,
    // icons and styles, and the bare list its own).
    {
        QLabel warm(QStringLiteral("الحافظة Vault"));
        warm.show();
        warm.grab();
    }
    for (int round = 0; round <= kRounds; ++round) {
        QElapsedTimer t;
        double cpu = benchCpuMs();
        t.start();
        auto* screen = new VaultFolderScreen(container, QStringLiteral("f-PERSONAL"), std::nullopt);
        di::ProviderScope::attach(screen, &container);
        screen->resize(420, 800);
        screen->show();
        VaultPaperListView* list = screen->findChild<VaultPaperListView*>();
        if (!list || !benchSpinUntil([list] { return list->paperModel()->papers().size() == std::size_t(kPapers) && list->isVisible(); }, 30000)) {
            std::fprintf(stderr, "the folder did not open\n");
            return 1;
        }
        screen->grab();
        if (round > 0) {
            openWall.push_back(double(t.nsecsElapsed()) / 1e6);
            openCpu.push_back(benchCpuMs() - cpu);
        } else {
            firstOpenCpu = benchCpuMs() - cpu;
        }
        if (round == kRounds) frames = benchScrollFrames(list);
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The bare list of the same number of rows.
        cpu = benchCpuMs();
        t.restart();
        auto* bareModel = new QStringListModel(titles);
        auto* bare = new QListView;
        bare->setModel(bareModel);
        bare->resize(420, 800);
        bare->show();
        bare->grab();
        if (round > 0) {
            bareWall.push_back(double(t.nsecsElapsed()) / 1e6);
            bareCpu.push_back(benchCpuMs() - cpu);
        } else {
            firstBareCpu = benchCpuMs() - cpu;
        }
        if (round == kRounds) bareFrames = benchScrollFrames(bare);
        delete bare;
        delete bareModel;
    }
    std::sort(frames.begin(), frames.end());
    std::sort(bareFrames.begin(), bareFrames.end());

    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto p99 = [](const std::vector<double>& v) { return v[std::size_t(double(v.size()) * 0.99)]; };
    std::printf("%-44s %10.3f ms   bare %10.3f ms   (wall, median of %d)\n", "folder of 2,000 papers: open to first frame", median(openWall),
                median(bareWall), kRounds);
    benchRatioLine("folder of 2,000 papers: open to first frame", median(openCpu), median(bareCpu));
    benchRatioLine("the same, first visit, vs the bare list's", firstOpenCpu, firstBareCpu);
    benchRatioLine("scroll frame, median", frames[frames.size() / 2], bareFrames[bareFrames.size() / 2]);
    benchRatioLine("scroll frame, 99th percentile", p99(frames), p99(bareFrames));

    const QByteArray pdf = benchPdf(60);
    auto rasteriser = std::make_shared<QtVaultPdfRasteriser>();
    auto encoder = std::make_shared<platform::QtImageEncoder>();
    std::vector<double> thumbs;
    QElapsedTimer t;
    for (int run = 0; run < 5; ++run) {
        bool done = false;
        std::optional<QByteArray> jpeg;
        t.restart();
        auto task = vaultPdfThumb(rasteriser, encoder, pdf);
        auto wrap = [](QCoro::Task<std::optional<QByteArray>> inner, bool* flag, std::optional<QByteArray>* out) -> QCoro::Task<void> {
            *out = co_await std::move(inner);
            *flag = true;
        };
        auto waiting = wrap(std::move(task), &done, &jpeg);
        if (!benchSpinUntil([&done] { return done; }, 30000) || !jpeg) {
            std::fprintf(stderr, "no thumbnail\n");
            return 1;
        }
        thumbs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(thumbs.begin(), thumbs.end());
    std::printf("%-44s %10.3f ms (%lld-byte PDF, median of 5)\n", "60-page PDF: first-page thumbnail", thumbs[thumbs.size() / 2],
                static_cast<long long>(pdf.size()));
    return 0;
}
