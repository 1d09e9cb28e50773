// Decoding a deal-list reply of 2,000 deals into Trade records, against the bare parse of
// the same bytes. Run: cmake --build build --target trade_decode_bench && build/trade_decode_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <rapidjson/document.h>

#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/core/contracts/trade_detail_dto.h"
#include "app/features/trades/domain/trade.h"

namespace {

// Splits the cost of reading a long deal list into layers: a RapidJSON DOM parse, the
// application's own parse, that parse plus Trade records, and the records alone. All of them start
// from one generated reply, kept for the life of the process, so their times can be compared
// directly. The benchmarks that parse also report bytes per second. Those that only decode parse
// once before the timed loop and report time alone.
constexpr int kDeals = 2000;

const QByteArray& reply() {
    static const QByteArray bytes = [] {
        const char* statuses[] = {"PendingAcceptance", "AwaitingFunding", "Active", "InDelivery", "Completed", "DeliveryOverdue"};
        QByteArray out = R"({"success":true,"data":{"trades":[)";
        // Status, role, number and amount change with the index: deal 7 is AwaitingFunding (7 % 6
        // = 1), has the role buyer because 7 is odd, and an amount of "125007". Amounts are
        // written as quoted strings, so a parser meets them as text.
        for (int i = 0; i < kDeals; ++i) {
            if (i) out += ',';
            const QByteArray n = QByteArray::number(i);
            out += R"({"id":"trade-)" + n + R"(","public_trade_number":"KX-20260702-)" + n + R"(",)";
            out += R"("status":")" + QByteArray(statuses[i % 6]) + R"(","trade_type":"DIRECT_SALE","delivery_type":"PHYSICAL",)";
            out += R"("title":"هاتف مستعمل )" + n + R"(","description":"A used phone in excellent condition",)";
            out += R"("amount_minor":")" + QByteArray::number(125000 + i) + R"(","currency":"EGP","platform_fee_minor":"3125",)";
            out += R"("buyer_phone":"+201000000111","seller_phone":"+201000000222","buyer_name":"منى عادل",)";
            out += R"("seller_account":"KX-482913","my_role":")" + QByteArray(i % 2 ? "buyer" : "seller") + R"(",)";
            out += R"("creator_id":"u-1","deal_chat_id":"deal-2","created_at":"2026-07-02T00:00:00Z",)";
            out += R"("expires_at":"2026-07-05T00:00:00Z","payment_methods":{"seller_receive":["CORVEL_WALLET","VISA"],)";
            out += R"("buyer_pay":["CORVEL_WALLET"]},"amendment_pending":false,"return_requested":false,)";
            // The settlement is the same in all deals and adds up by itself: 125000 less the fee
            // of 3125 leaves 121875.
            out += R"("settlement":{"amount_minor":"125000","platform_fee_minor":"3125","psp_fee_applied":false,)";
            out += R"("psp_fee_minor":"0","net_to_seller_minor":"121875"},"follow_up":{"can_remind":true,"extend_left":2}})";
        }
        out += "]}}";
        return out;
    }();
    return bytes;
}

// The bare parse: RapidJSON's DOM of the same bytes.
void BM_RapidJsonDomParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        // A new document in each round, so allocating and freeing the DOM is part of the measured
        // time.
        rapidjson::Document d;
        d.Parse(bytes.constData(), size_t(bytes.size()));
        if (d.HasParseError()) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(d);
    }
    // Total bytes over all rounds, from which the library works out the throughput. The cast keeps
    // the product in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_RapidJsonDomParse)->Unit(benchmark::kMillisecond);

// The application's own exact-number parse, without records.
void BM_BareParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        json::ParseResult r = json::parse(bytes);
        if (!r.ok()) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_ParseAndDecodeTrades(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        json::ParseResult r = json::parse(bytes);
        std::vector<Trade> trades;
        // Reserving the full count keeps the vector from growing, and so from moving records,
        // during the measurement.
        trades.reserve(kDeals);
        for (const json::Value& v : r.value["data"]["trades"].toArray())
            if (v.isObject()) trades.push_back(Trade::fromJson(v.toObject()));
        // Elements that are not objects are skipped above, so a reply of another shape shows up
        // here as a short count and ends the run.
        if (trades.size() != std::size_t(kDeals)) throw std::runtime_error("decode");
        benchmark::DoNotOptimize(trades);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ParseAndDecodeTrades)->Unit(benchmark::kMillisecond);

// Records alone, from a reply parsed once: the deal record, and the deal object it is made from.
template <class Record>
void decodeOnly(benchmark::State& state) {
    // Kept in a local for the whole function because the list read from it is walked again in each
    // round.
    const json::Value parsed = json::parse(reply()).value;
    const json::Array& list = parsed["data"]["trades"].toArray();
    for (auto _ : state) {
        // Made and destroyed within the round, so the time includes freeing the records as well as
        // building them. Record needs a static fromJson that accepts a JSON object.
        std::vector<Record> records;
        records.reserve(kDeals);
        for (const json::Value& v : list)
            if (v.isObject()) records.push_back(Record::fromJson(v.toObject()));
        benchmark::DoNotOptimize(records);
    }
}
// A plain function per record type gives each instance of the template its own name in the report.
void BM_DecodeTradesOnly(benchmark::State& state) { decodeOnly<Trade>(state); }
BENCHMARK(BM_DecodeTradesOnly)->Unit(benchmark::kMillisecond);
void BM_DecodeDtosOnly(benchmark::State& state) { decodeOnly<TradeDetailDto>(state); }
BENCHMARK(BM_DecodeDtosOnly)->Unit(benchmark::kMillisecond);

}  // namespace

// The names have to match the functions registered above, so renaming one means changing its
// string here too. Both ratios share the DOM parse as their base: if they came out as 3.0 and 2.0,
// building the records would take about as long as one DOM parse.
BENCH_MAIN_WITH_RATIOS({"deals decoded vs the DOM parse", "BM_ParseAndDecodeTrades", "BM_RapidJsonDomParse"},
                       {"JSON layer alone vs the DOM parse", "BM_BareParse", "BM_RapidJsonDomParse"})
