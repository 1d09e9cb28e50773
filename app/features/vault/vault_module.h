#pragma once

#include "app/core/bootstrap/feature_module.h"

// The private document vault.
const FeatureModule& vaultModule();

class QByteArray;
class QString;
// The bytes of a dev sample paper: a picture in its type, or a PDF of `pages` drawn pages.
QByteArray vaultDevSampleBytes(const QString& title, const QString& contentType, int pages);
