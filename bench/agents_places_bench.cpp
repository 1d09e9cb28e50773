// Nearby agent places: reading a reply of 1,000 places into records and putting them in
// distance order (the feature's own readers and order), against a RapidJSON SAX pass over the
// same bytes; the order alone as well, to tell it from the reading.
// Run: cmake --build build --target agents_places_bench && build/agents_places_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"
#include "bench/sax_pass.h"

#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/features/agents/domain/agents_records.h"
#include "host/process_settings.h"

namespace {

constexpr int kPlaces = 1000;

// Distances out of order, some as text, some missing, as a server of several sources sends them.
const QByteArray& placesReply() {
    static const QByteArray bytes = [] {
        QByteArray out = R"({"success":true,"data":{"agents":[)";
        for (int i = 0; i < kPlaces; ++i) {
            if (i) out += ',';
            const QByteArray n = QByteArray::number(i);
            const QByteArray km = QByteArray::number(double((i * 7919) % 1000) / 37.0, 'f', 3);
            out += R"({"placeId":"place-)" + n + R"(","placeName":"وكيل المنطقة )" + n + R"(","address":"  )" + n +
                   R"( شارع التحرير، القاهرة  ",)";
            if (i % 10 == 3)
                out += R"("distanceKm":null,)";
            else if (i % 4 == 1)
                out += R"("distance_km":")" + km + R"(",)";
            else
                out += R"("distanceKm":)" + km + ',';
            out += R"("hours":"9ص - 11م","ratingAvg":)" + QByteArray::number(3 + (i % 20) / 10.0) + R"(,"rating_count":)" +
                   QByteArray::number(i % 57) + R"(,"services":["LINE_SALES","PARCEL_PICKUP"," SUPPORT "],"linesAvailable":")" +
                   QByteArray::number(i % 6) + R"(","geoLat":30.0)" + n + R"(,"geoLng":"31.2)" + n + R"("})";
        }
        out += R"(]}})";
        return out;
    }();
    return bytes;
}

void BM_PlacesSaxPass(benchmark::State& state) {
    const QByteArray& bytes = placesReply();
    for (auto _ : state) benchmark::DoNotOptimize(bench::saxPass(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PlacesSaxPass)->Unit(benchmark::kMicrosecond);

// Parse, read every place and sort nearest first: what the nearby page waits for.
void BM_ReadAndSortPlaces(benchmark::State& state) {
    const QByteArray& bytes = placesReply();
    for (auto _ : state) {
        json::ParseResult r = json::parse(bytes);
        if (!r.ok()) throw std::runtime_error("parse");
        NearbyAgentsBundle b = NearbyAgentsBundle::fromJson(r.value["data"]);
        if (b.agents.size() != std::size_t(kPlaces)) throw std::runtime_error("read");
        benchmark::DoNotOptimize(b);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadAndSortPlaces)->Unit(benchmark::kMicrosecond);

// The distance order alone, over records already read (copied back to reply order each time).
void BM_SortPlacesOnly(benchmark::State& state) {
    json::ParseResult r = json::parse(placesReply());
    std::vector<AgentPlace> read;
    for (const json::Value& v : r.value["data"]["agents"].toArray())
        if (auto p = AgentPlace::tryFromJson(v)) read.push_back(std::move(*p));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<AgentPlace> places = read;
        state.ResumeTiming();
        sortAgentPlacesByDistance(places);
        benchmark::DoNotOptimize(places);
    }
}
BENCHMARK(BM_SortPlacesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    host::applyProcessSettings();  // as the host does at start
    return bench::runWithRatios(argc, argv,
                                {{"1,000 places read and sorted vs a SAX pass", "BM_ReadAndSortPlaces", "BM_PlacesSaxPass"},
                                 {"the distance order alone vs a SAX pass", "BM_SortPlacesOnly", "BM_PlacesSaxPass"}});
}
