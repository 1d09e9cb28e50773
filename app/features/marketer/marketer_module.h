#pragma once

class FeatureModule;

// The marketer workspace: links and their channels, earnings, and the marketing API's
// repository that the merchant's promotions use too.
const FeatureModule& marketerModule();
