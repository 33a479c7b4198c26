#pragma once
// The music object that lives through every scene of the run. A scene entered again brings its
// own copy; that copy sees the first one and removes itself, so the music is neither restarted
// nor doubled. The mute flag plays no part here.
#include <vector>

#include "platform/behaviour.h"
#include "platform/scene_object.h"

class BackGroundMusic final : public Behaviour {
public:
    static constexpr const char* kKindName = "BackGroundMusic";
    static void describe(Kind<BackGroundMusic>& kind);
    void on_start_first() override;

private:
    std::vector<Ref<>> Music;  // every shown object tagged "music" when this one started
};
