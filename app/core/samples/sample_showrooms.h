#pragma once

#include <QString>

#include <optional>
#include <vector>

// The sample showrooms a "dev" user can reach (the directory, the reels, the dev store), one
// table for every mock that shows one: a link to a slug opens that store, and a slug that is
// not here names no showroom.

struct SampleShowroomProduct {
    QString id;
    QString titleAr;
    QString titleEn;
    qint64 priceMinor = 0;
    std::optional<qint64> availableQty;  // 0: sold out
    bool pinned = false;
    int saleCount = 0;
    QString categoryAr;
    QString categoryEn;
    QString icon;  // the kind of thing it is, by the icon set's name: its sample picture shows it
};

struct SampleShowroom {
    QString slug;
    QString nameAr;
    QString nameEn;
    QString sellerId;
    QString accountNumber;
    bool verified = false;
    QString merchantLevel;
    int completedTrades = 0;
    int totalTrades = 0;
    int reviewCount = 0;
    double avgRating = 0;
    double disputeRate = 0;
    std::vector<SampleShowroomProduct> products;
};

// The dev user's own store, the one the merchant workspace manages.
inline constexpr const char* kSampleOwnStoreSlug = "demo-store";
// Offerings the reels' buy buttons name.
inline constexpr const char* kSampleHandbagId = "6f1d2c3b-0a9e-4c7d-8b6a-5e4f3d2c1b0a";
inline constexpr const char* kSampleBrassLampId = "7a2e3d4c-1b0f-4d8e-9c7b-6f5e4d3c2b1a";

const std::vector<SampleShowroom>& sampleShowrooms();
const SampleShowroom* sampleShowroom(const QString& slug);
// The showroom that lists an offering, if any.
const SampleShowroom* sampleShowroomOf(const QString& productId);
const SampleShowroomProduct* sampleShowroomProduct(const QString& productId);

class ImageCache;
// A product's sample photo: its address, and every one drawn on this machine and put under its
// address (a cache that has them keeps them).
QString sampleShowroomPictureUrl(const QString& productId);
void seedSampleShowroomPictures(ImageCache& cache);
// One more product's photo (a scene's own product), drawn as the others: `icon` on the ground
// the `n`th product has.
void seedSampleProductPicture(ImageCache& cache, const QString& productId, const QString& icon, int n);
