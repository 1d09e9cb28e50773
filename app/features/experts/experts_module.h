#pragma once

class FeatureModule;

// The expert workspace: the requests list with the report form, the profile with its prices,
// and their scenes.
const FeatureModule& expertsModule();
