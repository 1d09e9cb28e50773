#pragma once

// A payment server's keyed routes on the loopback server: a write under a key it has not seen
// (or no longer keeps) books one payment; a key it keeps books nothing and gets the first answer
// again. It keeps a key 24 h on its own clock, counted from the key's last request or, in the
// other variant, from its first. Its answers can be delivered, lost after the booking, lost
// before it (the request never reached the books), or held back until the test lets them go.
//
//   KeyedPayments pay(*backend, KeyedPayments::Keeps::sinceLast, [&] { return serverMs; });
//   pay.serve("POST", "/api/v1/wallet/send", KeyedPayments::bodyKey("idempotency_key"), reply);
//   pay.setAnswer(KeyedPayments::Answer::lostAfterBooking);

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "tools/fake_backend/fake_backend.h"

class KeyedPayments {
public:
    enum class Keeps { sinceLast, sinceFirst };
    enum class Answer { deliver, lostAfterBooking, lostBeforeBooking, late };
    static constexpr qint64 kKeepMs = 24LL * 3600 * 1000;

    struct Booking {
        QString key;
        QByteArray body;
        qint64 atMs = 0;
    };
    using KeyOf = std::function<QString(const FakeRequest&)>;

    KeyedPayments(FakeBackend& backend, Keeps keeps, std::function<qint64()> nowMs);
    ~KeyedPayments();

    // The key in the Idempotency-Key header, or in a JSON body field.
    static KeyOf headerKey();
    static KeyOf bodyKey(const char* field);

    // `method path` books by its key and answers `reply` (a 200 JSON body).
    void serve(const QByteArray& method, const QString& path, KeyOf keyOf, QByteArray reply);
    // How the writes that arrive from now on are answered.
    void setAnswer(Answer answer) { answer_ = answer; }
    // The answers held back so far go out now.
    void releaseLate();
    int heldLate() const { return int(late_.size()); }
    // Called for every write that arrives, before it is booked.
    void onArrival(std::function<void(const QString& path, const QString& key)> f) { arrival_ = std::move(f); }
    // Called when a write's answer goes out (a late one when it is let go).
    void onAnswer(std::function<void(const QString& path, const QString& key)> f) { answer_f_ = std::move(f); }

    const std::vector<Booking>& booked(const QString& path) const;
    // Every write that arrived at `path`, booked or not.
    int arrived(const QString& path) const;

private:
    struct Kept {
        qint64 firstMs = 0;
        qint64 lastMs = 0;
    };
    struct Route {
        std::vector<Booking> booked;
        std::map<QString, Kept> kept;
        int arrived = 0;
    };
    FakeBackend& backend_;
    Keeps keeps_;
    std::function<qint64()> now_;
    Answer answer_ = Answer::deliver;
    std::map<QString, Route> routes_;
    struct Late {
        std::shared_ptr<FakeReplyGate> gate;
        QString path;
        QString key;
    };
    std::vector<Late> late_;
    std::function<void(const QString&, const QString&)> arrival_;
    std::function<void(const QString&, const QString&)> answer_f_;
};
