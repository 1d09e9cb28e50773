// Decoding a large reply into sign-in users, against the bare RapidJSON DOM parse of the
// same bytes. Run: cmake --build build --target decode_bench && build/decode_bench
#include <benchmark/benchmark.h>

#include "bench/bench_ratio.h"

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/auth/domain/auth_user.h"

namespace {

// Builds one JSON reply in memory and times several ways of reading it, from bare tokenizing up to
// finished user records. The reply is made on the first call of reply() and kept, so every
// benchmark reads identical bytes and only the first caller pays for building them, ahead of its
// timed loop. The steps stack up: the SAX pass keeps nothing, the DOM and JSON layer parses build
// a tree, and the full decode turns that tree into users. Whatever a round builds is also
// destroyed inside it, so freeing counts towards the time.
constexpr int kRecords = 5000;

// About 1 MB: {"data":[{user}, ...]} with 5,000 users of varied names and capabilities.
const QByteArray& reply() {
    static const QByteArray bytes = [] {
        const char* caps[] = {"wallet", "escrow", "qr", "viban", "merchantTools", "notifications", "cards", "payouts"};
        const char* types[] = {"individual", "merchant", "business", "operator"};
        const char* kyc[] = {"notStarted", "pending", "verified", "rejected"};
        QByteArray out = R"({"data":[)";
        // Fields vary by index on different cycles. Record 0 is an "individual" in "SA" with the
        // Latin name, record 1 a "merchant" in "EG" with the Arabic one. User type and KYC status
        // both follow i % 4, so they always pair up the same way.
        for (int i = 0; i < kRecords; ++i) {
            if (i) out += ',';
            // The offsets keep the width fixed: the last record gives 100000000 + 4999 * 7919 =
            // 139587081, still nine digits.
            out += R"({"userId":"usr_)" + QByteArray::number(100000000 + i * 7919) + R"(",)";
            out += R"("phoneNumber":"+2010)" + QByteArray::number(10000000 + i) + R"(",)";
            out += R"("displayName":")" + (i % 3 ? QByteArray("منى عبد الرحمن ") : QByteArray("Mona Abdelrahman ")) +
                   QByteArray::number(i) + R"(",)";
            out += R"("userType":")" + QByteArray(types[i % 4]) + R"(",)";
            out += R"("countryCode":")" + QByteArray(i % 5 ? "EG" : "SA") + R"(",)";
            out += R"("kycStatus":")" + QByteArray(kyc[i % 4]) + R"(",)";
            out += R"("capabilities":[)";
            // Takes the first 3 to 6 names, so record 3 lists six, up to "notifications", and the
            // index stays inside the eight entries of caps. Only the names after the first get a
            // leading comma.
            for (int c = 0; c < 3 + i % 4; ++c) out += (c ? R"(,")" : R"(")") + QByteArray(caps[c]) + '"';
            out += "]}";
        }
        out += "]}";
        return out;
    }();
    return bytes;
}

void BM_RapidJsonDomParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        rapidjson::Document d;
        // Parses from const bytes, so strings are copied and the shared reply stays intact for the
        // next round. No parse flags are given, unlike the SAX pass below, which also validates
        // the encoding.
        d.Parse(bytes.constData(), size_t(bytes.size()));
        // A failed parse stops early and would look fast, so it throws instead of being timed.
        if (d.HasParseError()) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same DOM parse with its value stack sized up front: RapidJSON 1.1 grows that stack
// by copying, which dominates the plain parse above on a 5,000-element list.
void BM_RapidJsonDomParsePresized(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        // The null allocator makes the document create its own; the second argument is the stack
        // capacity, 8 << 20 = 8388608 bytes.
        rapidjson::Document d(nullptr, size_t(8) << 20);
        d.Parse(bytes.constData(), size_t(bytes.size()));
        if (d.HasParseError()) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Tokenizing only (SAX, no values kept): the floor for any parser over RapidJSON.
void BM_RapidJsonSaxOnly(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        rapidjson::MemoryStream ms(bytes.constData(), size_t(bytes.size()));
        // The base handler accepts every event and stores nothing, so the reader runs to the end
        // of the input.
        rapidjson::BaseReaderHandler<> h;
        rapidjson::Reader reader;
        if (reader.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag>(ms, h).IsError())
            throw std::runtime_error("parse");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_JsonParse(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        json::ParseResult r = json::parse(bytes);
        if (!r.ok()) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DecodeAuthUsers(benchmark::State& state) {
    const QByteArray& bytes = reply();
    for (auto _ : state) {
        json::ParseResult r = json::parse(bytes);
        if (!r.ok()) throw std::runtime_error("parse");
        std::vector<AuthUser> users;
        const json::Array& list = r.value["data"].toArray();
        users.reserve(list.size());
        for (const json::Value& e : list) users.push_back(AuthUser::fromJson(e));
        // One user is pushed per list element, so a different count means the "data" array itself
        // did not come through whole.
        if (users.size() != kRecords) throw std::runtime_error("count");
        benchmark::DoNotOptimize(users);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["reply_bytes"] = double(bytes.size());
}

void BM_FromJsonOnly(benchmark::State& state) {
    // Parsed once, before the loop, so the rounds time only the building and freeing of users.
    const json::Value parsed = json::parse(reply()).value;
    const json::Array& list = parsed["data"].toArray();
    for (auto _ : state) {
        std::vector<AuthUser> users;
        users.reserve(list.size());
        for (const json::Value& e : list) users.push_back(AuthUser::fromJson(e));
        benchmark::DoNotOptimize(users);
    }
}

}  // namespace

BENCHMARK(BM_RapidJsonDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonDomParsePresized)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonSaxOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAuthUsers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromJsonOnly)->Unit(benchmark::kMillisecond);
// The names must match the functions registered above. The presized parse and BM_FromJsonOnly take
// part in no ratio and are reported only as times of their own.
BENCH_MAIN_WITH_RATIOS({"users decoded vs the SAX pass", "BM_DecodeAuthUsers", "BM_RapidJsonSaxOnly"},
                       {"JSON layer alone vs the SAX pass", "BM_JsonParse", "BM_RapidJsonSaxOnly"},
                       {"users decoded vs the DOM parse", "BM_DecodeAuthUsers", "BM_RapidJsonDomParse"})
