#pragma once
// Values one class owns under its fixed name and classes of other folders read. Each lives here
// once, typed; the owner names it as a static reference member and registers it as its shared
// value, so the runner prints it under the owner's name and a new engine resets it.
struct SharedValues {
    // MainMenuScriptNew.isSoundOn: true means the player switched sound OFF, despite the name.
    static inline bool isSoundOn = false;
    // playercontroller.coinscore: the points of the current level.
    static inline float coinscore = 0.0f;
    // MainMenuScriptNew.openLevelList: the next main menu opens straight on the level list (a
    // level after the one completed cannot be played).
    static inline bool openLevelList = false;
};

inline bool is_sound_on() { return SharedValues::isSoundOn; }
inline float level_points() { return SharedValues::coinscore; }
