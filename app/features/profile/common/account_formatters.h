#pragma once

#include <QString>

#include <optional>

#include "app/core/phone/country_code.h"

// The country's name in the active language; absent for a country without one.
std::optional<QString> accountCountryName(std::optional<CountryCode> countryCode, std::optional<QString> iso);
// The ISO code the country name is looked up by: the given text, else the country's code.
std::optional<QString> accountNormalizedIso(std::optional<CountryCode> countryCode, std::optional<QString> iso);
// The label of an account type as the server names it; unknown types are shown as sent.
std::optional<QString> accountTypeLabel(const std::optional<QString>& type);
