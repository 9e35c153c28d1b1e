/*
 * Checks how audio sources turn distance, volume and time into what is heard. The rolloff curves
 * are tested as a plain function. The playback tests build a scene in a Harness, play generated
 * tones and step the frame clock by known amounts, then compare playback time, gain and voice
 * counts with values worked out by hand. The output mode must be set before the Harness is
 * created, which the fixture does. Voice counts that need real playback are checked only when a
 * device is open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
// Makes a mono sine with a peak of about 0.5, the figure the limiter test relies on. Half a second
// at 8000 samples per second gives 4000 samples.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 8000) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(float(i) * 0.3f);
    return AudioClip::CreateFromFloats("tone", s, 1, rate);
}

// Every playback test runs twice: with the (null) device and in silent mode.
class AudioPlayback : public ::testing::TestWithParam<AudioOutput> {
protected:
    // Runs before the test body creates its Harness, so the scene's audio system starts in the
    // mode under test.
    void SetUp() override {
        AudioSystem::SetOutputMode(GetParam());
    }
    // The output mode is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override {
        AudioSystem::SetOutputMode(AudioOutput::Auto);
    }
    // Leaves the source silent until the test calls Play, with playOnAwake off so that enabling
    // the object starts nothing.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto* o = GameObject::Create("speaker");
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
};
}  // namespace

TEST(AudioRolloff, UnityCurves) {
    // Linear falls evenly from min to max: at 6, 1 - (6 - 1) / (11 - 1) = 0.5. Logarithmic is min
    // / distance: 2 / 8 = 0.25. Steady falls evenly in decibels over the 30 dB passed below: at
    // 17, half of the way from 2 to 32, -15 dB is 10^(-15/20) = 0.1778.
    struct Case { AudioRolloffMode mode; float min, max, distance, gain; };
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1, 11, 0.5f, 1.0f},
        {AudioRolloffMode::Linear, 1, 11, 6, 0.5f},
        {AudioRolloffMode::Linear, 1, 11, 11, 0.0f},
        {AudioRolloffMode::Linear, 1, 11, 50, 0.0f},   // silent beyond the maximum
        {AudioRolloffMode::Linear, 5, 2, 6, 0.0f},     // max below min reads as min
        {AudioRolloffMode::Logarithmic, 2, 100, 1, 1.0f},
        {AudioRolloffMode::Logarithmic, 2, 100, 8, 0.25f},
        {AudioRolloffMode::Logarithmic, 2, 100, 100, 0.02f},
        {AudioRolloffMode::Logarithmic, 2, 100, 1000, 0.02f},  // holds its value at the maximum
        {AudioRolloffMode::Steady, 2, 32, 1, 1.0f},
        {AudioRolloffMode::Steady, 2, 32, 17, 0.177828f},       // halfway: -15 of the 30 dB
        {AudioRolloffMode::Steady, 2, 32, 32, 0.0316228f},      // -30 dB at the maximum
        {AudioRolloffMode::Steady, 2, 32, 32.5f, 0.0f},         // silent beyond it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AudioSystem::Rolloff(c.mode, c.min, c.max, c.distance, 30.0f), c.gain, 1e-5f)
            << int(c.mode) << " min " << c.min << " max " << c.max << " at " << c.distance;
}

TEST_P(AudioPlayback, DistanceBlendAndListenerVolumeSetTheGain) {
    Harness h;
    auto* ear = GameObject::Create("camera")->AddComponent<AudioListener>();
    // Away from the origin, so the test fails if distance is measured from the origin and not from
    // the listener.
    ear->GetTransform()->SetPosition({100, 0, 0});
    AudioSource* s = MakeSource(Tone(1.0f), true);
    s->spatialBlend = 1.0f;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 1;
    s->maxDistance = 20;
    s->volume = 0.8f;
    s->Play();
    h.Step();

    // 10.5 from the listener gives a rolloff of 1 - 9.5 / 19 = 0.5, and 0.8 x 0.5 = 0.4. The gain
    // is read without a step in between, so it must follow the new position at once.
    s->GetTransform()->SetPosition({100, 0, 10.5f});
    EXPECT_NEAR(s->EffectiveGain(), 0.4f, 1e-4f);
    s->GetTransform()->SetPosition({100, 0, 25});
    EXPECT_EQ(s->EffectiveGain(), 0.0f) << "a linear 3D source is silent beyond its maximum distance";
    s->spatialBlend = 0.5f;
    // The blend mixes full gain with the rolloff, which is 0 here: 0.8 x (0.5 x 1 + 0.5 x 0) =
    // 0.4.
    EXPECT_NEAR(s->EffectiveGain(), 0.4f, 1e-4f) << "half 2D keeps half the volume";
    s->spatialBlend = 0.0f;
    EXPECT_NEAR(s->EffectiveGain(), 0.8f, 1e-4f) << "2D ignores distance";

    AudioListener::SetVolume(0.0f);
    EXPECT_EQ(s->EffectiveGain(), 0.0f) << "listener volume 0 silences everything";
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(s->EffectiveGain(), 0.4f, 1e-4f);
    s->mute = true;
    EXPECT_EQ(s->EffectiveGain(), 0.0f);
    h.Step();
    EXPECT_TRUE(s->isPlaying()) << "muting does not stop playback";
}

TEST_P(AudioPlayback, PlayPauseStopFollowTheFrameClock) {
    Harness h;
    if (GetParam() == AudioOutput::Auto) {
        EXPECT_TRUE(h.GetScene().System<AudioSystem>().HasDevice()) << "the null driver opens a device";
    } else {
        EXPECT_FALSE(h.GetScene().System<AudioSystem>().HasDevice());
    }
    AudioSource* s = MakeSource(Tone(0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.25f, 0.05f);
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    h.StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f) << "paused time stands still";
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());

    // Only the time scale is 0 while the steps go on, so the clip must advance by unscaled time:
    // 0.25 + 0.2 = 0.45. The scale is global and goes back to 1 straight after.
    Time::timeScale = 0.0f;  // a paused game still hears sound
    h.StepSeconds(0.2f, 0.05f);
    Time::timeScale = 1.0f;
    EXPECT_NEAR(s->time(), 0.45f, 1e-3f);
    // 0.45 + 0.1 passes the clip's 0.5 seconds, so the source stops by itself and its time returns
    // to 0.
    h.StepSeconds(0.1f, 0.05f);
    EXPECT_FALSE(s->isPlaying()) << "a non-looping clip ends after its length";
    EXPECT_EQ(s->time(), 0.0f);

    s->loop = true;
    s->pitch = 2.0f;
    s->Play();
    // 0.3 seconds at pitch 2 covers 0.6 seconds of a 0.5 second clip, which wraps to 0.1.
    h.StepSeconds(0.3f, 0.05f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f) << "pitch 2 runs twice as fast and the loop wraps";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);

    s->Play();
    s->GetGameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "deactivating stops the source";
    s->playOnAwake = true;
    s->GetGameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake plays again on enable";
}

TEST_P(AudioPlayback, OneShotsLayerOverTheMainClip) {
    Harness h;
    auto& system = h.GetScene().System<AudioSystem>();
    AudioSource* s = MakeSource(Tone(2.0f), true);
    s->Play();
    auto blip = Tone(0.2f);
    s->PlayOneShot(blip, 0.5f);
    s->PlayOneShot(blip, 0.5f);
    h.Step();
    EXPECT_EQ(system.OneShotCount(), 2);
    if (system.HasDevice()) {
        // One voice for the main clip and one for each of the two one-shots, although both play
        // the same clip.
        EXPECT_EQ(system.VoicesInUse(), 3);
    }
    h.StepSeconds(0.3f, 0.05f);
    EXPECT_EQ(system.OneShotCount(), 0) << "one-shots end with their clip";
    EXPECT_TRUE(s->isPlaying()) << "the main clip plays on";

    s->PlayOneShot(blip);
    s->Stop();
    EXPECT_EQ(system.OneShotCount(), 0) << "Stop ends the one-shots too";
    // Stop clears the one-shot count at once; the voices are counted after a further frame.
    h.Step();
    EXPECT_EQ(system.VoicesInUse(), 0);
}

TEST_P(AudioPlayback, ClipAtPointAndDelayedTemporarySources) {
    Harness h;
    AudioSource* at = AudioSource::PlayClipAtPoint(Tone(0.2f), {3, 0, 0});
    ASSERT_NE(at, nullptr);
    // The references turn false when their objects are destroyed, which the raw pointers cannot
    // show.
    Ref<GameObject> temp = at->GetGameObject();
    EXPECT_EQ(at->spatialBlend, 1.0f);

    auto* later = MakeSource(Tone(0.2f));
    later->destroyWhenFinished = true;
    later->PlayDelayed(0.3f);
    Ref<GameObject> delayed = later->GetGameObject();

    // 0.25 seconds outlasts the 0.2 second clip but not the other source's 0.3 second delay. The
    // next 0.3 bring the total to 0.55, past delay and clip together (0.5).
    h.StepSeconds(0.25f, 0.05f);
    EXPECT_FALSE(temp) << "the emitter is gone once its clip ended";
    ASSERT_TRUE(delayed);
    EXPECT_EQ(later->time(), 0.0f) << "still waiting out its delay";
    h.StepSeconds(0.3f, 0.05f);
    EXPECT_FALSE(delayed);
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
}

TEST_P(AudioPlayback, ListenerPauseHoldsEverything) {
    Harness h;
    AudioSource* s = MakeSource(Tone(1.0f));
    s->Play();
    h.StepSeconds(0.1f, 0.05f);
    // The pause belongs to the listener, not the source. Had the half second counted, the last
    // check would read about 0.7 and not 0.2.
    AudioListener::SetPause(true);
    h.StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
    EXPECT_EQ(s->EffectiveGain(), 0.0f);
    AudioListener::SetPause(false);
    h.StepSeconds(0.1f, 0.05f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
}

// Sources of one voice group beyond its limit are not heard: the loudest at the listener
// (here the nearest) keep their voices, and change as the sources move.
TEST_P(AudioPlayback, VoiceGroupKeepsTheNearest) {
    Harness h;
    GameObject::Create("camera")->AddComponent<AudioListener>();
    std::vector<AudioSource*> group;
    for (int i = 0; i < 8; ++i) {
        AudioSource* s = MakeSource(Tone(1.0f), true);
        s->spatialBlend = 1.0f;
        s->rolloffMode = AudioRolloffMode::Steady;
        s->minDistance = 1;
        s->maxDistance = 50;
        s->voiceGroup = 1;
        s->voiceGroupLimit = 3;
        // Places the sources at 4, 7, 10 and so on up to 25 from the listener, so with a limit of
        // 3 the first three are heard.
        s->GetTransform()->SetPosition({0, 0, 4.0f + 3.0f * float(i)});
        s->Play();
        group.push_back(s);
    }
    AudioSource* other = MakeSource(Tone(1.0f), true);  // not in the group: always heard
    other->volume = 0.1f;
    other->Play();
    h.Step();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(group[size_t(i)]->MixedGain() > 0.0f, i < 3) << i;
    EXPECT_GT(other->MixedGain(), 0.0f);
    auto& system = h.GetScene().System<AudioSystem>();
    if (system.HasDevice()) {
        // Three voices for the group and one for the source outside it; the five culled sources
        // hold none.
        EXPECT_EQ(system.VoicesInUse(), 4);
    }
    // The nearest are now at 2, 4 and 7, which pushes the source at 10 out of the group's three
    // voices.
    group[7]->GetTransform()->SetPosition({0, 0, 2});
    h.Step();
    EXPECT_GT(group[7]->MixedGain(), 0.0f) << "came nearest";
    EXPECT_EQ(group[2]->MixedGain(), 0.0f) << "now fourth";
    EXPECT_TRUE(group[2]->isPlaying()) << "a culled source keeps playing, unheard";
}

// However many sounds play, what they can reach together stays under the ceiling: the
// limiter scales them all down at once, and lets go over its release time.
TEST_P(AudioPlayback, LimiterHoldsTheSumUnderTheCeiling) {
    Harness h;
    auto& system = h.GetScene().System<AudioSystem>();
    AudioSource* quiet = MakeSource(Tone(2.0f), true);
    quiet->volume = 0.5f;
    quiet->Play();
    h.Step();
    EXPECT_FLOAT_EQ(quiet->MixedGain(), quiet->EffectiveGain()) << "one quiet sound is left alone";
    EXPECT_FLOAT_EQ(system.LimiterGain(), 1.0f);

    std::vector<AudioSource*> loud;
    for (int i = 0; i < 12; ++i) {
        AudioSource* s = MakeSource(Tone(2.0f), true);
        s->Play();
        loud.push_back(s);
    }
    // One step is enough for the limiter to act. Unlimited, the peaks would add up to (0.5 + 12) x
    // 0.5 = 6.25.
    h.Step();
    const float peak = quiet->clip->Peak();
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    // Adds each source's gain times the clip's peak, the most they could reach if all peaks fell
    // together.
    float sum = quiet->MixedGain() * peak;
    for (AudioSource* s : loud) sum += s->MixedGain() * peak;
    EXPECT_LE(sum, system.mixCeiling + 1e-4f);
    EXPECT_GT(sum, system.mixCeiling * 0.99f) << "no more reduction than needed";
    EXPECT_LT(system.LimiterGain(), 0.2f);

    for (AudioSource* s : loud) s->Stop();
    h.Step();
    EXPECT_LT(quiet->MixedGain(), quiet->EffectiveGain()) << "recovers gradually";
    // Waits a little longer than the release time, after which the quiet source must be back at
    // its full gain.
    h.StepSeconds(system.limiterRelease + 0.1f);
    EXPECT_FLOAT_EQ(quiet->MixedGain(), quiet->EffectiveGain());
}

// Runs each AudioPlayback test once per mode and ends its name in Device or Silent, so a failure
// shows which mode it came from.
INSTANTIATE_TEST_SUITE_P(DeviceAndSilent, AudioPlayback,
                         ::testing::Values(AudioOutput::Auto, AudioOutput::Silent),
                         [](const auto& info) { return info.param == AudioOutput::Auto ? "Device" : "Silent"; });
