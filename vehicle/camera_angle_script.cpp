#include "vehicle/camera_angle_script.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CameraAngleScript);

// Asks for no callbacks: there is nothing for it to do in any of them.
void CameraAngleScript::describe(Kind<CameraAngleScript>& kind) { (void)kind; }
