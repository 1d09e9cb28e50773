#pragma once

class FeatureModule;

// The freelancer workspace and the client's quotes: repositories (samples in "dev"), pages,
// sheets and scenes.
const FeatureModule& freelanceModule();
