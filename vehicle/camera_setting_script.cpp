#include "vehicle/camera_setting_script.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CameraSettingScript);

// Asks for no callbacks: there is nothing for it to do in any of them.
void CameraSettingScript::describe(Kind<CameraSettingScript>& kind) { (void)kind; }
