/*
 * Gathers button and focus events as they happen, then writes them with the next frame's time and
 * input as one encoded record. Buttons are recorded by a text path, and a second pair of functions
 * builds such a path from an object and walks it back down to one. Once the recording is marked
 * full, no more frames are written, but those already in the buffer can still be decoded.
 */
#include "platform/input_recorder.h"

#include <charconv>

#include "platform/engine.h"
#include "platform/log.h"

namespace {
// The longest a frame can take: its flags, time, driving input and keys, and a count of events.
constexpr size_t kLongestPlainFrame = 1 + 4 + 9 + 1 + 10;

// Of two siblings named "Door" the first gives "Door" and the second "Door#1"; a lone "A#1" gives
// "A#1#0", so its own '#' is not taken for a place.
std::string path_step(const SceneObject& object, const std::vector<SceneObject*>& siblings) {
    size_t same_before = 0;
    for (const SceneObject* sibling : siblings) {
        if (sibling == &object) break;
        if (sibling->name() == object.name()) ++same_before;
    }
    // A name holding '#' always gets its place, so the last '#' of a step is always the place's.
    const bool needs_place = same_before > 0 || object.name().find('#') != std::string::npos;
    return needs_place ? object.name() + "#" + std::to_string(same_before) : object.name();
}

// "name" or "name#k": the k-th (from 0) of `siblings` named so.
SceneObject* find_step(const std::vector<SceneObject*>& siblings, std::string_view step) {
    size_t wanted = 0;
    const size_t hash = step.rfind('#');
    if (hash != std::string_view::npos) {
        const auto [end, error] = std::from_chars(step.data() + hash + 1, step.data() + step.size(), wanted);
        // The suffix counts only if the number runs to the end of the step. "Door#1x" is looked up
        // whole, and wanted goes back to 0 because from_chars had already put 1 there.
        if (error == std::errc() && end == step.data() + step.size()) step = step.substr(0, hash);
        else wanted = 0;
    }
    // The countdown is the last test, so a sibling with another name does not lower it: for
    // "Door#1" the first "Door" takes wanted from 1 to 0 and the second is returned.
    for (SceneObject* sibling : siblings)
        if (sibling->name() == step && !sibling->is_destroyed() && wanted-- == 0) return sibling;
    return nullptr;
}
}  // namespace

void InputRecorder::record_frame(const PlatformServices& services, float dt_s) {
    if (full_) return;
    pending_.dt_s = dt_s;
    pending_.drive = services.held_drive;
    pending_.autopilot_on = services.autopilot_on;
    pending_.keys = services.keys_mask();
    // An upper bound taken before encoding, so a frame is kept whole or not at all. Two events
    // with paths of 12 and 20 bytes give 25 + 23 + 31 = 79.
    size_t longest = kLongestPlainFrame;
    for (const ReplayEvent& event : pending_.events) longest += 1 + 10 + event.button_path.size();
    if (out_.size() + longest > most_bytes_) return give_up("the run is longer than the recording buffer");
    writer_.add(pending_, out_);
    pending_.events.clear();
    // frames() needs this count to know how many records to decode, so it must rise once per
    // record added.
    ++frames_;
}

void InputRecorder::give_up(std::string_view why) {
    if (full_) return;
    full_ = true;
    log_error("replay: " + std::string(why) + "; this run is not kept as a replay");
}

// The path is built at once, so the queue holds text and no pointer to the button. The cap also
// bounds the queue after recording has stopped, when record_frame no longer empties it.
void InputRecorder::record_button(const SceneObject& button, bool down) {
    if (pending_.events.size() < kMostEventsPerFrame)
        pending_.events.push_back({down ? ReplayEvent::Kind::press : ReplayEvent::Kind::release, object_path(button)});
}

void InputRecorder::record_focus_lost() {
    if (pending_.events.size() < kMostEventsPerFrame) pending_.events.push_back({ReplayEvent::Kind::focus_lost, {}});
}

std::vector<ReplayFrame> InputRecorder::frames() const {
    std::vector<ReplayFrame> frames;
    ByteReader in(out_.bytes());
    read_frame_stream(in, frames_, frames);
    return frames;
}

std::string object_path(const SceneObject& object) {
    std::string path;
    // Climbs from the object to its root, putting each step in front: "Door#1", then "Bus/Door#1".
    // A root has no parent, so its siblings are the engine's roots.
    for (const SceneObject* at = &object; at; at = at->parent()) {
        const std::vector<SceneObject*>& siblings = at->parent() ? at->parent()->children() : at->engine().roots();
        const std::string step = path_step(*at, siblings);
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

SceneObject* find_object_path(const Engine& engine, std::string_view path) {
    const std::vector<SceneObject*>* siblings = &engine.roots();
    for (;;) {
        const size_t slash = path.find('/');
        SceneObject* found = find_step(*siblings, path.substr(0, slash));
        // Ends on a step that matches nothing or on the last step, for which substr took the whole
        // rest of the path.
        if (!found || slash == std::string_view::npos) return found;
        path = path.substr(slash + 1);
        siblings = &found->children();
    }
}
