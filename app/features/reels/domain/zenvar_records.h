#pragma once

// The records of the reels social layer: places, interests, person cards, discovery
// lists, connections, blocks and the deals a testimonial may cite.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"

// The 14 interest categories, in order; also the default list when the server sends none.
const QStringList& reelCategoryCodes();

struct ReelPlace {
    QString code;
    QString nameAr;
    QString nameEn;
};

struct ReelPlaces {
    std::vector<ReelPlace> places;
    std::optional<QString> mine;
    static ReelPlaces fromJson(const json::Object& data);
};

struct ReelInterests {
    QStringList categories;
    QStringList mine;
    static ReelInterests fromJson(const json::Object& data);
};

struct ReelPerson {
    QString userId;
    QString displayName;
    std::optional<QString> avatarUrl;
    bool isVerified = false;
    qint64 completedDeals = 0;
    qint64 clipCount = 0;
    static ReelPerson fromJson(const json::Object& map);
    bool operator==(const ReelPerson&) const = default;
};

struct ReelDiscover {
    std::vector<ReelPerson> trusted;
    std::vector<ReelPerson> newVerified;
    std::vector<ReelPerson> suggested;
    bool isEmpty() const { return trusted.empty() && newVerified.empty() && suggested.empty(); }
    static ReelDiscover fromJson(const json::Object& data);
};

struct ReelConnections {
    std::vector<ReelPerson> connections;
    std::vector<ReelPerson> incoming;
    static ReelConnections fromJson(const json::Object& data);
};

struct ReelBlockedKnight {
    QString userId;
    QString displayName;
    std::optional<QString> avatarUrl;
    static ReelBlockedKnight fromJson(const json::Object& map);
    bool operator==(const ReelBlockedKnight&) const = default;
};

struct TestimonialDeal {
    QString tradeId;
    QString title;
    QString sellerName;
    static TestimonialDeal fromJson(const json::Object& map);
};

// The entries of a list under `key` that are objects, each read by `read`; not a list
// gives none.
template <class T>
std::vector<T> zenvarList(const json::Object& data, const char* key) {
    return ContractRead::listOf(data.value(QString::fromLatin1(key)), [](const json::Object& o) { return T::fromJson(o); });
}
