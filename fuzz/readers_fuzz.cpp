// Arbitrary bytes through the JSON layer, every reply reader and the stored-user reader.
// Build: cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
//          -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address
//        cmake --build build-fuzz --target readers_fuzz && build-fuzz/readers_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/core/contracts/contract_read.h"
#include "app/core/contracts/public_trust_dto.h"
#include "app/core/contracts/trade_detail_dto.h"
#include "app/core/contracts/wallet_summary_dto.h"
#include "app/features/auth/domain/auth_user.h"

namespace {

// The smallest type with a fromJson, giving ContractRead::object and ContractRead::list something
// to build from a member.
struct Probe {
    QString id;
    static Probe fromJson(const json::Object& o) { return {ContractRead::str(o, u"id")}; }
};

void readAll(const json::Object& o, QStringView key) {
    (void)ContractRead::strOrNull(o, key);
    (void)ContractRead::str(o, key);
    (void)ContractRead::intOrNull(o, key);
    (void)ContractRead::integer(o, key);
    (void)ContractRead::boolOrNull(o, key);
    (void)ContractRead::boolean(o, key);
    (void)ContractRead::numberOrNull(o, key);
    (void)ContractRead::dateTime(o, key);
    (void)ContractRead::object(o, key, &Probe::fromJson);
    (void)ContractRead::list(o, key, &Probe::fromJson);
    (void)ContractRead::strings(o, key);
}

void visit(const json::Value& v, int depth) {
    // The root is depth 0, so values nested down to depth 64 are read and anything deeper is
    // skipped; this bounds the recursion on the stack.
    if (depth > 64) return;
    if (v.isArray()) {
        for (const json::Value& e : v.toArray()) visit(e, depth + 1);
        return;
    }
    if (!v.isObject()) return;
    const json::Object& o = v.toObject();
    for (const auto& [key, member] : o) {
        // Each key goes through the typed readers whatever its member holds, so a string, for
        // example, is also asked for as a number, a list and a date.
        readAll(o, key);
        visit(member, depth + 1);
    }
    // Covers the path for an absent key, unless the input happens to have a member of this name.
    readAll(o, u"missing");
    (void)ContractRead::map(o);
    (void)ContractRead::raws(o);
    (void)TradeDetailDto::fromJson(o);
    (void)TradePartnerDto::fromJson(o);
    (void)PublicTrustRatingsDto::fromJson(o);
    (void)PublicTrustReviewDto::fromJson(o);
    (void)WalletSummaryDto::fromJson(o);
    // AuthUserReadError is the one refusal accepted here; any other exception leaves the target
    // and ends the run.
    try {
        const AuthUser u = AuthUser::fromJson(o);
        // What was read must write and read back the same.
        if (!(AuthUser::fromJson(u.toJson()) == u)) std::abort();
    } catch (const AuthUserReadError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const json::ParseResult r = json::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!r.ok()) {
        // A failed parse must leave its value null, so a caller cannot pick up a half-read tree.
        if (!r.value.isNull()) std::abort();
        return 0;
    }
    // Writing then reading gives the same value.
    const QByteArray out = json::serialize(r.value);
    const json::ParseResult again = json::parse(out);
    // Both halves matter: the written text must parse, and the value parsed from it must equal the
    // first one.
    if (!again.ok() || !(again.value == r.value)) std::abort();
    visit(r.value, 0);
    return 0;
}
