// What drives a run is recorded as it came in: each frame's time, held input, autopilot switch
// and keys, and the presses made between frames (never those game code makes inside a frame),
// into a buffer that stops growing at its bound.
#include <gtest/gtest.h>

#include "platform/components.h"
#include "platform/input_recorder.h"
#include "tests/support/test_support.h"

namespace {

// Checks the recording of a run from both ends: frames are encoded to bytes and read back, and a
// recorder attached to a live engine is asked which frames it kept. The writer stores a frame
// relative to the one before, so frames have to go through one writer in order and be read from
// the start. Presses are stored as object paths, and the last test checks that such a path leads
// back to the object it was made from.
bool same_frame(const ReplayFrame& a, const ReplayFrame& b) {
    // Floats are compared exactly, because the stream must return the values it was given and not
    // near ones.
    if (a.dt_s != b.dt_s || a.autopilot_on != b.autopilot_on || a.keys != b.keys) return false;
    // The event counts are compared here so that the loop below can index both lists by the length
    // of one.
    if (a.drive.throttle != b.drive.throttle || a.drive.steer != b.drive.steer || a.drive.handbrake != b.drive.handbrake ||
        a.drive.stop != b.drive.stop || a.events.size() != b.events.size())
        return false;
    for (size_t i = 0; i < a.events.size(); ++i)
        if (a.events[i].kind != b.events[i].kind || a.events[i].button_path != b.events[i].button_path) return false;
    return true;
}

std::vector<ReplayFrame> sample_frames() {
    using Kind = ReplayEvent::Kind;
    // Neighbouring frames differ in different parts, so that time, drive, switch, keys and events
    // each have to be written at some point. The times 0 and 1 s are both accepted by the reader,
    // while 2 s is refused in the bad-value cases.
    return {
        {1.0f / 60.0f, {}, false, 0, {}},
        {1.0f / 60.0f, {}, false, 0, {}},  // nothing new: one byte
        {0.0213f, {0.5f, -0.25f, false, false}, false, 0, {}},
        {0.0213f, {0.5f, -0.25f, true, true}, true, 0b1000001, {}},
        {0.0f, {-1.0f, 1.0f, false, false}, true, 0, {{Kind::press, "Canvas/Ok#2"}, {Kind::release, "Canvas/Ok#2"}}},
        {1.0f, {}, false, 0, {{Kind::focus_lost, ""}}},
    };
}

std::vector<uint8_t> encoded(const std::vector<ReplayFrame>& frames) {
    ByteWriter out;
    // One writer serves the whole list because it remembers the previous frame; a new writer for
    // each frame would lose the one-byte form of an unchanged frame.
    FrameStreamWriter writer;
    for (const ReplayFrame& frame : frames) writer.add(frame, out);
    return out.take();
}

TEST(FrameStream, ReadsBackEveryFrameAsWrittenAndAHeldFrameIsOneByte) {
    const std::vector<ReplayFrame> frames = sample_frames();
    const std::vector<uint8_t> bytes = encoded(frames);
    ByteReader in(bytes);
    std::vector<ReplayFrame> read;
    ASSERT_EQ(read_frame_stream(in, frames.size(), read), "");
    EXPECT_TRUE(in.at_end());
    ASSERT_EQ(read.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(same_frame(read[i], frames[i])) << "frame " << i;
    // Both encodings begin with the same first frame, so the difference in size is the cost of the
    // second one alone.
    EXPECT_EQ(encoded({frames[0], frames[1]}).size(), encoded({frames[0]}).size() + 1);
}

TEST(FrameStream, EveryCutOrBadValueIsOneReasonNeverACrash) {
    const std::vector<ReplayFrame> frames = sample_frames();
    const std::vector<uint8_t> bytes = encoded(frames);
    // The reader is still asked for the full number of frames, so each prefix, from empty to one
    // byte short, must end in a reason.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ByteReader in(std::span<const uint8_t>(bytes).first(cut));
        std::vector<ReplayFrame> read;
        EXPECT_NE(read_frame_stream(in, frames.size(), read), "") << "cut at " << cut;
        EXPECT_FALSE(in.ok());
    }
    const struct {
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {{0x00}, "no frame time"},
        {{0x01, 0x00, 0x00, 0xc0, 0x7f}, "frame time"},                                 // NaN
        {{0x01, 0x00, 0x00, 0x00, 0x40}, "frame time"},                                 // 2 s
        {{0x80}, "unknown flags"},
        {{0x03, 0, 0, 0, 0, 0, 0, 0, 0x40}, "outside -1 to 1"},                         // throttle 2
        {{0x21, 0, 0, 0, 0, 0, 0, 0xc0, 0x7f}, "outside -1 to 1"},                      // steer NaN
        {{0x41, 0, 0, 0, 0, 4}, "unknown flags"},                                       // held button 4
        {{0x09, 0, 0, 0, 0, 0x80}, "unknown keys"},
        {{0x11, 0, 0, 0, 0, 65}, "more than 64 events"},
        {{0x11, 0, 0, 0, 0, 1, 7}, "unknown kind"},
        {{0x11, 0, 0, 0, 0, 1, 0, 0}, "without a button"},
        {{0x11, 0, 0, 0, 0, 1, 0, 0xff, 0xff, 0xff, 0xff, 0x0f}, "past"},               // a huge path length
    };
    for (const auto& c : cases) {
        ByteReader in(c.bytes);
        std::vector<ReplayFrame> read;
        // Each case is read as a single frame, and the reason is a fragment looked for inside the
        // message, not the whole text.
        EXPECT_NE(read_frame_stream(in, 1, read).find(c.reason), std::string::npos) << c.reason;
    }
}

// Presses a button from inside its frame step, as the autopilot presses a bay's door button.
class InFramePresser final : public Behaviour {
public:
    static constexpr const char* kKindName = "InFramePresser";
    static void describe(Kind<InFramePresser>& kind) { kind.wants(Callback::frame); }
    // Runs in each frame, so a recorder that took in-frame presses would put a press and a release
    // into all three recorded frames.
    void on_frame() override {
        if (SceneObject* button = engine().find_by_name_quiet("Door")) {
            engine().press_button(*button);
            engine().release_button(*button);
        }
    }
};
BUSDRIVE_REGISTER_BEHAVIOUR(InFramePresser);

TEST(InputRecorder, KeepsEachFramesInputAndOnlyThePressesMadeBetweenFrames) {
    Engine engine;
    SceneObject& canvas = engine.create("Canvas");
    // Two siblings share a name, so the recorded path must carry an index; the second one is
    // expected as Ok#1, counting from 0.
    for (int i = 0; i < 2; ++i) engine.create("Ok", &canvas).add<UiButton>();
    engine.create("Door", &canvas).add<UiButton>();
    engine.create("Autopilot").add<InFramePresser>();
    InputRecorder recorder;
    engine.set_input_recorder(&recorder);

    engine.step(0.02f);
    SceneObject* second_ok = canvas.children()[1];
    // Made after the first step, so it belongs to the second frame; the release below falls
    // between the second and third steps and lands in the third.
    ASSERT_TRUE(engine.press_button(*second_ok));
    engine.services().held_drive = {0.75f, -0.5f, true, false};
    engine.services().autopilot_on = true;
    engine.services().press_key(Key::camera);
    engine.step(0.03f);
    engine.release_button(*second_ok);
    engine.step(0.01f);
    engine.set_input_recorder(nullptr);
    engine.step(0.01f);

    const std::vector<ReplayFrame> frames = recorder.frames();
    ASSERT_EQ(frames.size(), 3u) << "nothing after the recorder was taken away";
    EXPECT_FLOAT_EQ(frames[0].dt_s, 0.02f);
    EXPECT_TRUE(frames[0].events.empty()) << "the door presses made inside frames are not input";
    EXPECT_FLOAT_EQ(frames[1].dt_s, 0.03f);
    EXPECT_FLOAT_EQ(frames[1].drive.throttle, 0.75f);
    EXPECT_TRUE(frames[1].drive.handbrake);
    EXPECT_TRUE(frames[1].autopilot_on);
    // keys is a bit mask with the bit numbered by the Key value.
    EXPECT_EQ(frames[1].keys, 1u << static_cast<int>(Key::camera));
    ASSERT_EQ(frames[1].events.size(), 1u);
    EXPECT_EQ(frames[1].events[0].button_path, "Canvas/Ok#1");
    EXPECT_EQ(frames[2].keys, 0u) << "keys are cleared at the end of the frame they went down before";
    ASSERT_EQ(frames[2].events.size(), 1u);
    EXPECT_EQ(frames[2].events[0].kind, ReplayEvent::Kind::release);
}

TEST(InputRecorder, StopsAtItsBoundAndSaysSoOnce) {
    LogCapture log;
    Engine engine;
    InputRecorder recorder(64);
    engine.set_input_recorder(&recorder);
    // Alternating times make each frame differ from the last, which denies it the one-byte form.
    // At five bytes, 200 frames need about 1000, far past the bound of 64.
    for (int i = 0; i < 200; ++i) engine.step(i % 2 ? 0.02f : 0.01f);  // five bytes a frame
    EXPECT_TRUE(recorder.is_full());
    EXPECT_LE(recorder.stream().size(), 64u);
    // frames() decodes the stream, so equal counts show that the bound did not leave half a frame
    // at the end.
    EXPECT_EQ(recorder.frames().size(), recorder.frame_count());
    EXPECT_GT(recorder.frame_count(), 5u);
    // Many frames are turned away after the buffer fills, yet the line may appear just once.
    EXPECT_EQ(std::count_if(log.errors.begin(), log.errors.end(),
                            [](const std::string& line) { return line.find("recording buffer") != std::string::npos; }),
              1);
}

TEST(ObjectPath, FindsTheSameObjectAmongSiblingsOfOneNameAndNamesHoldingAHash) {
    Engine engine;
    SceneObject& root = engine.create("Canvas");
    engine.create("Canvas");
    SceneObject& panel = engine.create("Panel", &root);
    std::vector<SceneObject*> objects{&root, &panel};
    // These land at indices 2 to 7, after root and panel. Index 3 is the second Ok and index 4 is
    // literally named Ok#1, so the two would share a path if a hash inside a name were written as
    // it stands.
    for (const char* name : {"Ok", "Ok", "Ok#1", "Ok#1", "#", "Ok"}) objects.push_back(&engine.create(name, &panel));
    objects.push_back(engine.roots()[1]);
    for (SceneObject* object : objects) {
        const std::string path = object_path(*object);
        EXPECT_EQ(find_object_path(engine, path), object) << path;
    }
    EXPECT_EQ(object_path(*objects[3]), "Canvas/Panel/Ok#1");
    EXPECT_EQ(object_path(*objects.back()), "Canvas#1");
    // Covers an empty path, an index past the last sibling, an unknown name, a trailing slash and
    // an index that is not a number.
    for (const char* missing : {"", "Canvas/Panel/Ok#9", "Canvas/Nope", "Canvas/Panel/Ok/", "Canvas#x"})
        EXPECT_EQ(find_object_path(engine, missing), nullptr) << missing;
}

}  // namespace
