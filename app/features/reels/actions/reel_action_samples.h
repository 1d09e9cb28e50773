#pragma once

// The "dev" feed's fields for acting on a reel: captions in the other language (so they offer
// a translation), tags, a sound, the calls to action, a request and a testimonial.

#include <QString>

#include <optional>

#include "app/core/json/json_value.h"
#include "app/core/samples/sample_showrooms.h"

// Adds the fields of the sample reel at `index` (0 to 4) to its record.
void addReelActionSampleFields(json::Object& reel, int index);

// The showroom a sample reel's call to action leads to, if it names one.
std::optional<QString> reelSampleCtaSlug(const QString& reelId);

// The dev sample products: in stock, sold out (the buyer waits for it) and the dev user's own.
inline const QString kReelSampleDealId = QString::fromLatin1(kSampleHandbagId);
inline const QString kReelSampleSoldOutDealId = QString::fromLatin1(kSampleBrassLampId);
