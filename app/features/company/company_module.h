#pragma once

class FeatureModule;

// The company workspace: its repositories, screens and scenes.
const FeatureModule& companyModule();
