#pragma once
// Marks a dialog that a mission opens in the middle of a level (the hotel's, the valet's, the
// traffic ticket). The level's end closes every one of them, so the complete or fail dialog is the
// only one left up, whatever the mission was waiting for.
#include "platform/scene_object.h"

class MissionDialog final : public Component {};
