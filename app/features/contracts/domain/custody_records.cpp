/*
 * Turns the JSON of custody replies into lines, hand-offs and movements, and maps states to and
 * from their wire texts through one table. The helpers in the unnamed namespace read fields under
 * a camelCase or a snake_case key, and each tryFromJson builds on them, giving nothing when an id
 * it needs is missing. The list readers drop such records quietly, while the history reader throws
 * when its line cannot be read.
 */
#include "app/features/contracts/domain/custody_records.h"

#include <initializer_list>

namespace {

struct CustodyWireRow {
    CustodyState state;
    const char* wire;
};

// Both directions scan this table, so one row serves writing and reading. Incoming text is
// lower-cased before the comparison, so a wire text with a capital letter here would never match.
// CustodyState::unknown has no row, which is why it is written as an empty text.
const CustodyWireRow kCustodyWireRows[] = {
    {CustodyState::atCorvel, "at_corvel"},
    {CustodyState::withSupervisor, "with_supervisor"},
    {CustodyState::withAgent, "with_agent"},
    {CustodyState::withMarketer, "with_marketer"},
    {CustodyState::withRep, "with_rep"},
    {CustodyState::reservedForCustomer, "reserved_for_customer"},
    {CustodyState::deliveredToCustomer, "delivered_to_customer"},
    {CustodyState::activated, "activated"},
    {CustodyState::damaged, "damaged"},
    {CustodyState::lost, "lost"},
    {CustodyState::returned, "returned"},
};

// The first key whose value is a text with something besides blanks, trimmed.
std::optional<QString> custodyText(const json::Object& o, std::initializer_list<const char16_t*> keys) {
    for (const char16_t* key : keys) {
        const json::Value* v = o.find(QStringView(key));
        // A value that is not a string is passed over like a missing one, so a numeric id counts
        // as absent. With a blank inventoryId and "A1" under inventory_id the result is "A1".
        if (!v || !v->isString()) continue;
        const QString trimmed = v->toString().trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return std::nullopt;
}

// The camelCase value when present and not null, else the snake_case one: an empty text
// under the first key does not fall back.
CustodyState custodyStateAt(const json::Object& o, const char16_t* camel, const char16_t* snake) {
    const json::Value* v = o.find(QStringView(camel));
    // Null under the first key with "lost" under the second gives lost; a number under the first
    // key gives unknown, whatever the second holds.
    if (!v || v->isNull()) v = o.find(QStringView(snake));
    return v ? custodyStateFromWire(*v) : CustodyState::unknown;
}

template <class T>
std::vector<T> custodyList(const json::Value& value) {
    std::vector<T> out;
    // A value that is not an array gives an empty list, which a caller cannot tell from an empty
    // reply. Unreadable elements are dropped and the rest keep their order: of three, with no id
    // in the second, two records remain.
    if (!value.isArray()) return out;
    for (const json::Value& element : value.toArray())
        if (std::optional<T> record = T::tryFromJson(element)) out.push_back(std::move(*record));
    return out;
}

}  // namespace

QString custodyStateToWire(CustodyState state) {
    for (const CustodyWireRow& row : kCustodyWireRows)
        if (row.state == state) return QString::fromLatin1(row.wire);
    return {};
}

CustodyState custodyStateFromWire(const json::Value& value) {
    if (!value.isString()) return CustodyState::unknown;
    // " At_Corvel " becomes "at_corvel" here and matches the first row.
    const QString text = value.toString().trimmed().toLower();
    for (const CustodyWireRow& row : kCustodyWireRows)
        if (text == QLatin1String(row.wire)) return row.state;
    return CustodyState::unknown;
}

std::optional<CustodyLine> CustodyLine::tryFromJson(const json::Value& value) {
    if (!value.isObject()) return std::nullopt;
    const json::Object& o = value.toObject();
    std::optional<QString> id = custodyText(o, {u"inventoryId", u"inventory_id"});
    if (!id) return std::nullopt;
    CustodyLine line;
    line.inventoryId = *id;
    line.currentState = custodyStateAt(o, u"currentState", u"current_state");
    line.updatedAt = custodyText(o, {u"updatedAt", u"updated_at"});
    return line;
}

std::vector<CustodyLine> CustodyLine::listFromJson(const json::Value& value) { return custodyList<CustodyLine>(value); }

std::optional<CustodyHandoff> CustodyHandoff::tryFromJson(const json::Value& value) {
    if (!value.isObject()) return std::nullopt;
    const json::Object& o = value.toObject();
    std::optional<QString> id = custodyText(o, {u"id"});
    std::optional<QString> inventoryId = custodyText(o, {u"inventoryId", u"inventory_id"});
    // Both ids are required. The other fields may be missing, and an unreadable state stays
    // unknown without rejecting the record.
    if (!id || !inventoryId) return std::nullopt;
    CustodyHandoff h;
    h.id = *id;
    h.inventoryId = *inventoryId;
    h.toState = custodyStateAt(o, u"toState", u"to_state");
    h.leg = custodyText(o, {u"leg"});
    h.fromHolderType = custodyText(o, {u"fromHolderType", u"from_holder_type"});
    h.status = custodyText(o, {u"status"});
    h.createdAt = custodyText(o, {u"createdAt", u"created_at"});
    return h;
}

std::vector<CustodyHandoff> CustodyHandoff::listFromJson(const json::Value& value) { return custodyList<CustodyHandoff>(value); }

std::optional<CustodyMovement> CustodyMovement::tryFromJson(const json::Value& value) {
    if (!value.isObject()) return std::nullopt;
    const json::Object& o = value.toObject();
    std::optional<QString> id = custodyText(o, {u"id"});
    if (!id) return std::nullopt;
    CustodyMovement m;
    m.id = *id;
    // Only trimmed, so the type keeps its letter case. A missing or blank one becomes "unknown",
    // so a parsed movement has a non-empty type.
    m.movementType = custodyText(o, {u"movementType", u"movement_type"}).value_or(QStringLiteral("unknown"));
    m.toState = custodyStateAt(o, u"toState", u"to_state");
    m.reason = custodyText(o, {u"reason"});
    m.createdAt = custodyText(o, {u"createdAt", u"created_at"});
    return m;
}

std::vector<CustodyMovement> CustodyMovement::listFromJson(const json::Value& value) { return custodyList<CustodyMovement>(value); }

CustodyLineHistory CustodyLineHistory::fromJson(const json::Object& object) {
    std::optional<CustodyLine> line = CustodyLine::tryFromJson(object.value(u"state"));
    // Only the line is required: a movements value that is not an array gives an empty history and
    // no exception.
    if (!line) throw CustodyException(QStringLiteral("malformed_response"));
    return CustodyLineHistory{std::move(*line), CustodyMovement::listFromJson(object.value(u"movements"))};
}
