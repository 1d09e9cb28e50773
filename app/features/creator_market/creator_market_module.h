#pragma once

class FeatureModule;

// The creator video market (Dravel): its repository, screens and scenes.
const FeatureModule& creatorMarketModule();
