#pragma once

class FeatureModule;

// The cash-point workspace: its repositories (samples in "dev"), its pages and its scenes.
const FeatureModule& cashpointModule();
