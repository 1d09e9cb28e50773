#pragma once

class FeatureModule;

// Inspections and shipping around a deal: the expert and shipping repositories (samples in
// "dev"), the buyer's and carrier's pages, the deal page's cards and the money-exit rows.
const FeatureModule& inspectionsModule();
