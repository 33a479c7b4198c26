#include "flow/star_class.h"

#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

// Every comparison is false for a score that is not a number, so it stores nothing.
void StarClass::SetStars(Engine& engine, int levelno, float score, float fScore, float sScore, float tScore) {
    log_debug("level : " + std::to_string(levelno) + " Time : " + format_float(score) + " f : " +
              format_float(fScore) + " s : " + format_float(sScore) + " t : " + format_float(tScore));
    SettingsStore& store = engine.store();
    const std::string key = keys::level_stars(levelno);
    const int stored = store.get_int(key, 0);
    if (score >= fScore) {
        store.set_int(key, 3);
        log_debug("3 Stars");
    } else if (score >= sScore && stored <= 2) {
        store.set_int(key, 2);
        log_debug("2 Stars");
    } else if (stored <= 1 && score >= tScore && score < sScore) {
        store.set_int(key, 1);
        log_debug("1 Stars");
    }
}
