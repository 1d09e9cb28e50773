// A public showroom of 1,000 offerings: reading the reply into records against the bare parse
// of the same bytes, and the offerings list's first frame against a bare QListView over the
// same titles. Run: cmake --build build --target showroom_bench && build/showroom_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <QApplication>
#include <QStringListModel>

#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/core/network/image_cache.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/presentation/showroom/offerings_list.h"
#include "app/features/merchant/presentation/showroom/showroom_widgets.h"

namespace {

// Covers two costs of a large showroom: turning its JSON reply into records, and drawing the first
// frame of its offerings. One generated reply serves both, as the bytes to parse and as the source
// of the products and titles on screen. The reading benchmark repeats the whole parse, so its
// ratio to the bare parse includes that parse: 1.5 would mean that building the records adds half
// as much time again. The widget benchmarks read their products before the timed loop, so no
// parsing counts there.
constexpr int kOfferings = 1000;

const QByteArray& showroomReply() {
    // Built on the first call and kept, so the returned reference stays valid and later callers
    // pay nothing for the text.
    static const QByteArray bytes = [] {
        QByteArray out = R"({"success":true,"data":{"seller":{"businessName":"متجر التجربة","sellerId":"u-1","completedTrades":21,)"
                         R"("totalTrades":24,"reviewCount":12,"isVerified":true,"merchantLevel":"GOLD","avgRating":4.6},)"
                         R"("trustBar":{"disputeRate":4.2},"openNow":false,"nextOpen":{"day":0,"at":"10:00"},"response":{"bucket":"HOUR"},)"
                         R"("templates":[)";
        for (int i = 0; i < kOfferings; ++i) {
            // The comma goes before an offering, not after it, because JSON allows none after the
            // last element.
            if (i) out += ',';
            const QByteArray n = QByteArray::number(i);
            // Price and quantity vary with the index: offering 7 costs 125007 and has 7 % 7 = 0
            // available, as has each seventh one from the first.
            out += R"({"id":"p-)" + n + R"(","title":"سماعة لاسلكية بعلبة شحن )" + n + R"(","priceMinor":)" + QByteArray::number(125000 + i);
            out += R"(,"isActive":true,"isPinned":false,"saleCount":4,"description":"سماعة أصلية بضمان سنة","category":"إلكترونيات",)";
            out += R"("coverImageUrl":"https://cdn.example/p/)" + n + R"(.jpg","availableQty":)" + QByteArray::number(i % 7);
            out += R"(,"galleryUrls":["https://cdn.example/g/)" + n + R"(a.jpg","https://cdn.example/g/)" + n + R"(b.jpg"],)";
            out += R"("deliveryMethod":"SHIPPING","deliveryDays":3,"restockWaiting":0})";
        }
        // Closes the templates array, then the data object and the reply itself.
        out += R"(],"buyerPhotos":[]}})";
        return out;
    }();
    return bytes;
}

void BM_ShowroomBareParse(benchmark::State& state) {
    const QByteArray& bytes = showroomReply();
    for (auto _ : state) {
        json::ParseResult r = json::parse(bytes);
        if (!r.ok()) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ShowroomBareParse)->Unit(benchmark::kMillisecond);

void BM_ShowroomParseAndRead(benchmark::State& state) {
    const QByteArray& bytes = showroomReply();
    for (auto _ : state) {
        json::ParseResult r = json::parse(bytes);
        PublicShowroom s = PublicShowroom::fromJson(r.value["data"].toObject());
        // Stops the run if the number of records differs from the number of offerings written, so
        // a partial read cannot pass for a fast one.
        if (s.templates.size() != std::size_t(kOfferings)) throw std::runtime_error("read");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ShowroomParseAndRead)->Unit(benchmark::kMillisecond);

QApplication& showroomBenchApp() {
    // Static because QApplication refers to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "showroom_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

std::vector<MerchantProduct> showroomBenchProducts() {
    json::ParseResult r = json::parse(showroomReply());
    // The list is a member of a temporary, so it is moved out and not copied.
    return PublicShowroom::fromJson(r.value["data"].toObject()).templates;
}

void BM_OfferingsFirstFrame(benchmark::State& state) {
    showroomBenchApp();
    const std::vector<MerchantProduct> products = showroomBenchProducts();
    // The image cache is shared by all rounds, while the picture source is made anew in each.
    auto cache = std::make_shared<ImageCache>();
    for (auto _ : state) {
        // The view holds a pointer to this source, so the view is deleted at the end of the round,
        // before the source goes out of scope.
        showroom::PictureSource pictures(cache);
        auto* view = new showroom::OfferingsView(&pictures);
        view->offerings()->setProducts(products);
        view->resize(420, 760);
        view->show();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_OfferingsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_OfferingsBareListFirstFrame(benchmark::State& state) {
    showroomBenchApp();
    QStringList rows;
    // Titles are gathered ahead of the loop, but the model is filled within it, just as
    // setProducts is called within the loop for the offerings.
    for (const MerchantProduct& p : showroomBenchProducts()) rows << p.title;
    for (auto _ : state) {
        auto* view = new QListView();
        auto* model = new QStringListModel(rows, view);
        view->setModel(model);
        // The same size as the offerings view, so both draw an equal area.
        view->resize(420, 760);
        view->show();
        view->grab();
        delete view;
    }
}
BENCHMARK(BM_OfferingsBareListFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN_WITH_RATIOS({"showroom read vs the bare parse", "BM_ShowroomParseAndRead", "BM_ShowroomBareParse"},
                       {"offerings first frame vs a bare list", "BM_OfferingsFirstFrame", "BM_OfferingsBareListFirstFrame"})
