#pragma once

class FeatureModule;

// Agent places near the user: the nearby list, an agent's detail with its reviews, and their scenes.
const FeatureModule& agentsModule();
