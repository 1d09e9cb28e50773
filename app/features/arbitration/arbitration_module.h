#pragma once

class FeatureModule;

// The arbitrator workspace: its repository (samples in "dev"), the offered cases, the cases
// and their files, the application form, the dispute page's rating sheet and their scenes.
const FeatureModule& arbitrationModule();
