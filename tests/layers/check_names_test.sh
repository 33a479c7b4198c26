#!/usr/bin/env bash
# The names check passes on the source tree and, on a scratch tree holding a level controller with
# two operations, a course class and one line at a time, refuses exactly the lines that name the
# controller's operation or another folder's field outside the data that may.
set -uo pipefail
source_dir="$1"
checker="$source_dir/scripts/check_names.sh"
source "$(dirname "$0")/check_cases.sh"

# FILE, the line it holds, and whether the checker must refuse it.
cases=(
    'missions/bay.cpp|run(engine(), "HideGameButtons");|refuse'
    'courses/coin.cpp|level.call("ShowGameOver");|refuse'
    'content/scene.cpp|run_by_name(controller, "ShowGameOver");|refuse'
    'content/scene.cpp|button.on_press.push_back(bind_operation(controller, "ShowGameOver"));|allow'
    'flow/pause.cpp|invoke("ShowGameOver", 1.0f);|allow'
    'missions/bay.cpp|log_missing("HideGameButtons2");|allow'
    'flow/reward.cpp|check_field(false, "playercontroller.coinscore");|refuse'
    'courses/coin.cpp|check_field(false, "playercontroller.coinscore");|allow'
    'missions/bay.cpp|check_field(false, "ParkingBay.meter");|allow'
    'content/mine_piece.cpp|SceneObject* cars = ctx.engine.find_by_name_quiet(names::kCars);|refuse'
    'content/hotel_valet.cpp|if (auto* camera = engine.find_first_quiet<ChaseCamera>()) {}|refuse'
    'content/course_kit.cpp|for (auto* bus : engine.find_all<BusDriver>()) {}|refuse'
    'content/level1_scene.cpp|SceneObject* cars = engine.find_by_name_quiet(names::kCars);|allow'
    'content/mine_piece.cpp|SceneObject* bus = ctx.driven_bus();|allow'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file text expect <<<"$entry"
    rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/flow" "$scratch/tree/courses" "$scratch/tree/$(dirname "$file")"
    printf '    kind.op("HideGameButtons", &GameplayScript::HideGameButtons);\n    kind.op("ShowGameOver", &GameplayScript::ShowGameOver);\n' \
        >"$scratch/tree/flow/gameplay_script.cpp"
    printf 'static constexpr const char* kKindName = "playercontroller";\n' >"$scratch/tree/courses/playercontroller.h"
    printf '// %s\n%s\n' "$expect" "$text" >>"$scratch/tree/$file"
    judge "$file" 2 "$expect" "$text"
done
exit $failed
