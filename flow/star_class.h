#pragma once
// The star rule: rates the seconds left on the level clock against the level's three thresholds
// and stores the best star count per level number. A worse result never lowers a stored count.
class Engine;

class StarClass {
public:
    // `levelno` is the 1-based level number; `score` the seconds left; fScore > sScore > tScore.
    static void SetStars(Engine& engine, int levelno, float score, float fScore, float sScore, float tScore);
    // The stars `score` earns, 0 to 3: a threshold reached exactly counts; a score that is not a
    // number earns none.
    static int StarsFor(float score, float fScore, float sScore, float tScore);
};
