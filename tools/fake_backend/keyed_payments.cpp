/*
 * Answers scripted writes on the loopback backend and keeps the books a test reads afterwards. The
 * handler set by serve() counts each request, reports its arrival, books it unless its key is
 * still kept, and picks the answer by the mode in force at that moment. Late answers wait behind
 * gates in late_ until releaseLate() opens them.
 */
#include "tools/fake_backend/keyed_payments.h"

#include <QJsonDocument>
#include <QJsonObject>

KeyedPayments::KeyedPayments(FakeBackend& backend, Keeps keeps, std::function<qint64()> nowMs)
    : backend_(backend), keeps_(keeps), now_(std::move(nowMs)) {}

// Answers still held at the end are never sent.
KeyedPayments::~KeyedPayments() {
    for (Late& l : late_) l.gate->drop();
}

KeyedPayments::KeyOf KeyedPayments::headerKey() {
    return [](const FakeRequest& r) { return QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray())); };
}

KeyedPayments::KeyOf KeyedPayments::bodyKey(const char* field) {
    const QString name = QString::fromLatin1(field);
    return [name](const FakeRequest& r) { return QJsonDocument::fromJson(r.body).object().value(name).toString(); };
}

void KeyedPayments::serve(const QByteArray& method, const QString& path, KeyOf keyOf, QByteArray reply) {
    // The handler captures this, so the object must be alive whenever the backend serves the
    // route.
    backend_.on(method, path, [this, path, keyOf = std::move(keyOf), reply = std::move(reply)](const FakeRequest& r) {
        Route& route = routes_[path];
        ++route.arrived;
        const QString key = keyOf(r);
        if (arrival_) arrival_(path, key);
        // The write counts as arrived, but it books nothing and leaves the key's times untouched.
        if (answer_ == Answer::lostBeforeBooking) return FakeReply::drop();
        const qint64 now = now_();
        // The limit is exclusive: a key stamped at 0 is still kept at 86,399,999 ms and books
        // again at 86,400,000. An empty key is never kept, so each write without one books.
        auto known = route.kept.find(key);
        const bool keeps = !key.isEmpty() && known != route.kept.end() &&
                           now - (keeps_ == Keeps::sinceLast ? known->second.lastMs : known->second.firstMs) < kKeepMs;
        if (keeps) {
            known->second.lastMs = now;
        } else {
            route.booked.push_back({key, r.body, now});
            if (!key.isEmpty()) route.kept[key] = Kept{now, now};
        }
        const FakeReply done = FakeReply::json(200, reply);
        switch (answer_) {
        case Answer::lostAfterBooking: return FakeReply::drop();
        case Answer::late: {
            auto gate = std::make_shared<FakeReplyGate>();
            late_.push_back({gate, path, key});
            return done.heldBy(gate);
        }
        default:
            if (answer_f_) answer_f_(path, key);
            return done;
        }
    });
}

void KeyedPayments::releaseLate() {
    // Taken out first, so a write that turns late during the callbacks waits for the next release
    // and does not change the list being walked.
    std::vector<Late> held = std::move(late_);
    late_.clear();
    for (Late& l : held) {
        if (answer_f_) answer_f_(l.path, l.key);
        l.gate->open();
    }
}

const std::vector<KeyedPayments::Booking>& KeyedPayments::booked(const QString& path) const {
    static const std::vector<Booking> none;
    auto it = routes_.find(path);
    return it == routes_.end() ? none : it->second.booked;
}

int KeyedPayments::arrived(const QString& path) const {
    auto it = routes_.find(path);
    return it == routes_.end() ? 0 : it->second.arrived;
}
