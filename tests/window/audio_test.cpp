// Which sources sound, and how the mixer plays, restarts, loops and limits them. No sound device:
// the mixer is driven directly, as the device's callback would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/game_keys.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/audio.h"
#include "tests/support/test_support.h"

namespace {
// Checks sound in three stages: the synthesised clips, the voice requests gathered from the
// engine's sources, and the mixer that turns requests into samples. A source only asks to be
// heard; nothing changes in the mixer until set_voices passes it a new list, so the tests call it
// again after each play or hide. Loudness is judged by the highest absolute sample in the mixed
// output.
float peak_of(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Mixes `seconds` of stereo output and returns its loudest sample.
float mix_seconds(AudioMixer& mixer, float seconds) {
    // Stereo needs two floats per frame, so this holds 1024 frames. Time is mixed in whole blocks,
    // so slightly more than the requested seconds may be played.
    std::vector<float> out(2 * 1024);
    float peak = 0.0f;
    for (int done = 0; done < int(seconds * kSampleRate); done += 1024) {
        mixer.mix(out.data(), 1024);
        peak = std::max(peak, peak_of(out));
    }
    return peak;
}

AudioSource& add_source(Engine& engine, const char* name, const char* clip, bool loop = false) {
    AudioSource& source = engine.create(name).add<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
}

TEST(Synth, EveryClipTheGameNamesHasSoundAtASaneLevel) {
    for (std::string_view name : kClipNames) {
        const Clip clip = synthesise_clip(name);
        ASSERT_GT(clip.samples.size(), size_t(kSampleRate / 100)) << name;
        const float peak = peak_of(clip.samples);
        EXPECT_GT(peak, 0.05f) << name;
        // A single clip may go a little over full scale, since keeping the sum within 1.0 is the
        // mixer's job.
        EXPECT_LE(peak, 1.2f) << name;
    }
    EXPECT_TRUE(synthesise_clip("no such clip").samples.empty());
}

TEST(AudioSources, OnlyPlayingSourcesOnShownObjectsAreAskedFor) {
    Engine engine;
    add_source(engine, "Playing", "click").play();
    add_source(engine, "Stopped", "click");
    AudioSource& hidden = add_source(engine, "Hidden", "click");
    hidden.play();
    hidden.object().hide();
    AudioSource& finished = add_source(engine, "Finished", "click");
    // The source's own length ends its play: after 0.2 s of engine time a 0.1 s source no longer
    // asks for a voice.
    finished.length_s = 0.1f;
    finished.play();
    step_seconds(engine, 0.2f);
    const std::vector<VoiceRequest> requests = voice_requests(engine);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].clip, "click");
}

float engine_hum_pitch(const Engine& engine) {
    for (const VoiceRequest& request : voice_requests(engine))
        if (request.clip == "engine") return request.pitch;
    // Records the failure and returns 0 so that the calling test can carry on instead of crashing.
    ADD_FAILURE() << "no engine hum is sounding";
    return 0.0f;
}

// The level's own bus, whose "Player" tag sits on a child collider below its rigid body.
TEST(AudioSources, TheEngineHumRisesWithTheDrivenBusSpeedInTheLevel) {
    LogCapture log;
    Engine engine;
    engine.store().set_int(keys::kSelectedBus, 2);
    engine.load_scene_now(scenes::kLevel1);
    step_frames(engine, 2);
    SceneObject* ok = engine.find_by_name("OkButton");
    ASSERT_NE(ok, nullptr);
    // The level opens under its objective dialog, so OK is pressed and released before any
    // driving.
    engine.press_button(*ok);
    engine.release_button(*ok);
    step_seconds(engine, 1.0f);
    // Taken with no drive input, as the baseline. The later check is relative to it, so the idle
    // pitch can be retuned without breaking the test.
    const float idle = engine_hum_pitch(engine);
    engine.services().held_drive = {1.0f, 0.0f, false};
    step_seconds(engine, 4.0f);
    EXPECT_GT(engine.services().driven_speed_mps, 8.0f);
    EXPECT_GT(engine_hum_pitch(engine), idle + 0.3f);
}

TEST(AudioMixer, AOneShotEndsAndPlayingItAgainStartsItOver) {
    Engine engine;
    AudioSource& coin = add_source(engine, "Coin", "coin");
    coin.length_s = 10.0f;  // the source outlasts the clip: the mixer must stop at the clip's end
    coin.play();
    AudioMixer mixer;
    mixer.set_voices(voice_requests(engine));
    EXPECT_GT(mix_seconds(mixer, 0.1f), 0.05f);
    // Together with the 0.1 s before it, this runs past the clip's end while the source, at 10 s,
    // still counts as playing.
    mix_seconds(mixer, 1.0f);
    EXPECT_EQ(mixer.sounding_voices(), 0u);
    // The request is still in the list, so the mixer has to recognise it as a play it has already
    // finished. Only another play() on the source makes it sound again.
    mixer.set_voices(voice_requests(engine));
    EXPECT_EQ(mix_seconds(mixer, 0.1f), 0.0f) << "the same play is not heard twice";
    coin.play();
    mixer.set_voices(voice_requests(engine));
    EXPECT_GT(mix_seconds(mixer, 0.1f), 0.05f);
}

TEST(AudioMixer, ALoopKeepsSoundingAndStopsWhenItsObjectIsHidden) {
    Engine engine;
    AudioSource& music = add_source(engine, "Music", "music", true);
    music.play();
    AudioMixer mixer;
    mixer.set_voices(voice_requests(engine));
    mix_seconds(mixer, 9.0f);  // past the end of the 8 s loop
    EXPECT_GT(mix_seconds(mixer, 0.5f), 0.05f);
    music.object().hide();
    // Hiding the object drops its request, and a voice missing from the new list goes silent even
    // though it loops.
    mixer.set_voices(voice_requests(engine));
    EXPECT_EQ(mix_seconds(mixer, 0.1f), 0.0f);
}

TEST(AudioMixer, ManyLoudVoicesStayWithinFullScale) {
    Engine engine;
    for (int i = 0; i < 30; ++i) add_source(engine, "Blast", "blast").play();
    AudioMixer mixer;
    mixer.set_voices(voice_requests(engine));
    const float peak = mix_seconds(mixer, 0.5f);
    // The lower bound rules out a limiter that keeps 30 blasts in range by nearly muting them.
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 1.0f);
}

TEST(AudioMixer, AnUnknownClipIsSilentAndReportedOnce) {
    Engine engine;
    add_source(engine, "Typo", "hornn").play();
    LogCapture log;
    AudioMixer mixer;
    // The same unknown name is handed over on three frames, yet one error line is expected, so a
    // typo does not fill the log.
    for (int frame = 0; frame < 3; ++frame) mixer.set_voices(voice_requests(engine));
    EXPECT_EQ(mix_seconds(mixer, 0.1f), 0.0f);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.has_error("hornn"));
}
}  // namespace
