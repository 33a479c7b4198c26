/*
 * Turns the seconds left into 0 to 3 stars and keeps the best count in the settings store.
 * SetStars reads the stored count, rates the run through StarsFor and writes only a count that is
 * no lower; a run without stars writes nothing.
 */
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
    const int earned = StarsFor(score, fScore, sScore, tScore);
    if (earned == 3) {
        store.set_int(key, 3);
        log_debug("3 Stars");
    } else if (earned == 2 && stored <= 2) {
        // With 3 stored, a two-star run fails this test and the next branch, so the 3 stays.
        store.set_int(key, 2);
        log_debug("2 Stars");
    } else if (earned == 1 && stored <= 1) {
        store.set_int(key, 1);
        log_debug("1 Stars");
    }
}

int StarClass::StarsFor(float score, float fScore, float sScore, float tScore) {
    // Highest threshold first: with 90, 60 and 30, a score of 95 passes all three tests and must
    // stop here.
    if (score >= fScore) return 3;
    if (score >= sScore) return 2;
    if (score >= tScore) return 1;
    return 0;
}
