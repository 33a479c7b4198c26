/*
 * Places the main camera once, at scene start, on the world position of the first child of `Ball`,
 * and logs that spot. A missing marker ends the start early with an error. The two press
 * operations only flip a flag and log it.
 */
#include "vehicle/cam_transform_script.h"

#include <charconv>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "vehicle/main_camera.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CamTransformScript);

namespace {
// "(12.0, 3.5, -40.2)": exactly one decimal each, always with a point.
std::string one_decimal_triple(Vec3 v) {
    std::string text = "(";
    for (int axis = 0; axis < 3; ++axis) {
        char number[64];
        // The largest finite float needs 42 characters here (sign, 39 digits, point, one decimal),
        // so 64 suffice and no error check is made. to_chars adds no terminator, hence the append
        // up to written.ptr.
        const auto written = std::to_chars(number, number + sizeof number, v[axis], std::chars_format::fixed, 1);
        text.append(number, written.ptr);
        text += axis < 2 ? ", " : ")";
    }
    return text;
}
}  // namespace

void CamTransformScript::describe(Kind<CamTransformScript>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("LeftDown", &CamTransformScript::LeftDown);
    kind.op("LeftUp", &CamTransformScript::LeftUp);
}

// The camera's rotation is left alone; later moves of the marker do not move the camera.
void CamTransformScript::on_start() {
    isLeft = false;
    log_debug("hh");
    SceneObject* marker = Ball ? Ball->child(0) : nullptr;
    if (!marker) {
        log_error("CamTransformScript on \"" + object().name() + "\": no marker under Ball; camera left where it is");
        return;
    }
    const Vec3 spot = marker->position();
    if (SceneObject* camera = find_main_camera(engine())) camera->set_position(spot);
    else log_error("CamTransformScript: no main camera in the scene to place");
    log_debug("Ball " + one_decimal_triple(spot));
}

void CamTransformScript::LeftDown() {
    isLeft = true;
    log_debug("True");
}

void CamTransformScript::LeftUp() {
    isLeft = false;
    log_debug("False");
}
