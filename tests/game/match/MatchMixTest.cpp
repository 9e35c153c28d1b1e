// What the player hears of a match: a chasing nextbot's sound rises steadily as it comes
// in from 45 m (computed, and recorded through the device), and a busy match (every
// nextbot of the map chasing the player at once) stays clear of full scale while sound
// is really played. The recordings go through OpenAL's wave driver, which writes the
// device's mix to a file; OpenAL reads its configuration once per process, so the match
// runs in a child process (this test program again, with the child test selected).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/match/LootManager.h"
#include "game/match/MatchFixture.h"
#include "game/player/Player.h"

using namespace engine;
using namespace game;

namespace {

/// The distances at which the chase sound is measured, metres (45 m: just inside its reach).
constexpr float kDistances[] = {44.9f, 30.0f, 15.0f, 5.0f};

float Db(float amplitude) { return amplitude > 0 ? 20.0f * std::log10(amplitude) : -200.0f; }

/// Holds a nextbot still: no routines, no agent moving it back.
void Hold(Nextbot* bot) {
    bot->StopAllRoutines();
    if (auto* agent = bot->GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
}

Vector3 Ear() {
    AudioListener* l = AudioListener::Active();
    return l ? l->GetTransform()->Position() : Vector3(0);
}

}  // namespace

// The fade the template gives: audible at 45 m, silent beyond, rising by about the same
// number of decibels for each step in.
TEST(ChaseSound, RisesSteadilyFrom45Metres) {
    MatchFixture m;
    Level* level = m.Start(MapType::BigCity, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(AudioListener::Active(), nullptr);
    Nextbot* bot = level->Nextbots[0].Get();
    AudioSource* sound = bot->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    Hold(bot);
    auto gainAt = [&](float d) {
        bot->GetTransform()->SetPosition(Ear() + Vector3(d, 0, 0));
        return sound->EffectiveGain();
    };
    float db[4];
    for (int i = 0; i < 4; ++i) db[i] = Db(gainAt(kDistances[i]));
    EXPECT_GT(db[0], -30.0f) << "heard at 45 m";
    EXPECT_EQ(gainAt(46.0f), 0.0f) << "silent beyond its reach";
    for (int i = 1; i < 4; ++i) EXPECT_GT(db[i], db[i - 1] + 3.0f) << kDistances[i] << " m";
    // Each metre in adds about the same loudness all the way (a linear fade rises
    // 3 times faster per metre far out than close in).
    const float perMetre0 = (db[1] - db[0]) / (kDistances[0] - kDistances[1]);
    const float perMetre1 = (db[2] - db[1]) / (kDistances[1] - kDistances[2]);
    const float perMetre2 = (db[3] - db[2]) / (kDistances[2] - kDistances[3]);
    EXPECT_NEAR(perMetre1, perMetre0, 0.2f * perMetre0);
    EXPECT_NEAR(perMetre2, perMetre0, 0.2f * perMetre0);
    EXPECT_GT(sound->voiceGroup, 0) << "the chase sounds compete for voices";
    EXPECT_GT(sound->voiceGroupLimit, 0);
}

namespace {

/// Runs the scene for `seconds` of game time at the speed of the wall clock (the wave
/// driver writes the mix as time passes).
void RealTime(Harness& h, float seconds, const std::function<void()>& eachFrame = {}) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < int(seconds * 60.0f); ++frame) {
        if (eachFrame) eachFrame();
        h.Step(1.0f / 60.0f);
        std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t((frame + 1) * 1e6 / 60.0)));
    }
}

}  // namespace

// The child: a lone chase sound at each distance, then every nextbot of Backrooms chasing
// the player from all round. Writes when each part began and ended (seconds since the
// device opened, which is where the recording starts).
TEST(MatchMix, ChildPlaysTheMatch) {
    const char* timeline = std::getenv("FLATFACE_MIX_CHILD");
    if (!timeline) GTEST_SKIP() << "runs only inside MatchMix.BusyMatchStaysClearAndIsHeard";
    MatchFixture m;
    auto& system = m.harness.GetScene().System<AudioSystem>();
    if (!system.HasDevice()) GTEST_SKIP() << "the wave driver is not available";
    const auto opened = std::chrono::steady_clock::now();
    std::ofstream out(timeline);
    auto mark = [&](const char* what) {
        out << what << ' ' << std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count()
            << '\n';
        out.flush();
    };
    AudioListener::SetVolume(0.0f);
    Level* level = m.Start(MapType::Backrooms, PlayerType::Human);
    ASSERT_NE(level, nullptr);
    Player* player = Player::Instance();
    ASSERT_NE(player, nullptr);
    if (LootManager* loot = LootManager::Instance()) loot->GetGameObject()->SetActive(false);
    // Past the countdown, the patrols' start and the player's grace.
    m.harness.StepSeconds(6.0f + Configuration::Data().PlayerNonDamageTime());
    player->IsInvulnerable = true;

    // One chase sound alone, the rest of the match going on unheard.
    std::vector<AudioSource*> muted;
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
        if (s->GetGameObject() != level->Nextbots[0]->GetGameObject() && !s->mute) {
            s->mute = true;
            muted.push_back(s);
        }
    Nextbot* lone = level->Nextbots[0].Get();
    Hold(lone);
    AudioListener::SetVolume(1.0f);
    for (float d : kDistances) {
        mark(("lone " + std::to_string(d)).c_str());
        RealTime(m.harness, 1.0f, [&] { lone->GetTransform()->SetPosition(Ear() + Vector3(d, 0, 0)); });
        mark("end");
    }
    AudioListener::SetVolume(0.0f);
    RealTime(m.harness, 0.3f);

    // The busy match: everything heard again, every nextbot brought round the player and
    // chasing it (the player cannot be hurt, so the chase goes on).
    for (AudioSource* s : muted) s->mute = false;
    if (auto* agent = lone->GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
    lone->StartMoving();
    const Vector3 centre = player->GetTransform()->Position();
    for (size_t i = 0; i < level->Nextbots.size(); ++i) {
        Nextbot* bot = level->Nextbots[i].Get();
        const float a = float(i) * 2.4f, r = 3.0f + float(i % 6) * 2.0f;
        bot->ForceMoveToPoint(centre + Vector3(std::cos(a) * r, 0, std::sin(a) * r));
        bot->SetTarget(player);
    }
    AudioListener::SetVolume(1.0f);
    mark("busy");
    RealTime(m.harness, 3.0f, [&] {
        for (const auto& ref : level->Nextbots)
            if (Nextbot* bot = ref.Get(); bot && !bot->IsDead() && !bot->Target()) bot->SetTarget(player);
    });
    mark("end");
    int chasing = 0;
    for (const auto& ref : level->Nextbots) chasing += ref->Target() == static_cast<IPlayer*>(player);
    out << "chasing " << chasing << "\n";
}

TEST(MatchMix, BusyMatchStaysClearAndIsHeard) {
    if (std::getenv("FLATFACE_MIX_CHILD")) GTEST_SKIP();
    Harness h;
    namespace fs = std::filesystem;
    const std::string conf = h.DataDir() + "/alsoft.conf";
    const std::string wav = h.DataDir() + "/match.wav";
    const std::string timeline = h.DataDir() + "/timeline.txt";
    std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\nfrequency=44100\n"
                        << "dither=false\n[wave]\nfile=" << wav << "\n";
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) GTEST_SKIP() << "cannot find the test program";
    const std::string command = "FLATFACE_MIX_CHILD='" + timeline + "' ALSOFT_DRIVERS=wave ALSOFT_CONF='" + conf +
                                "' '" + self.string() + "' --gtest_filter=MatchMix.ChildPlaysTheMatch >'" +
                                h.DataDir() + "/child.log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << h.DataDir() << "/child.log";
    if (!fs::exists(wav)) GTEST_SKIP() << "the wave driver is not available";
    auto mix = AudioClip::LoadWav(wav);
    ASSERT_NE(mix, nullptr);
    ASSERT_EQ(mix->Channels(), 2);

    struct Part {
        std::string what;
        double begin = 0, end = 0;
    };
    std::vector<Part> parts;
    int chasing = 0;
    {
        std::ifstream in(timeline);
        std::string word;
        double t = 0;
        while (in >> word) {
            if (word == "chasing") {
                in >> chasing;
                continue;
            }
            if (word == "lone") {
                float d = 0;
                in >> d >> t;
                parts.push_back({"lone " + std::to_string(d), t, 0});
            } else if (word == "busy") {
                in >> t;
                parts.push_back({"busy", t, 0});
            } else if (word == "end") {
                in >> t;
                if (!parts.empty()) parts.back().end = t;
            }
        }
    }
    ASSERT_EQ(parts.size(), 5u) << "the child's timeline";
    EXPECT_GE(chasing, 15) << "the match was busy: most nextbots chasing the player at its end";

    // Peak and RMS of a part, trimmed a little at both ends (the driver's latency).
    const auto& samples = mix->Samples();
    const double rate = mix->Frequency();
    auto measure = [&](const Part& p, float& peak, float& rms) {
        const size_t from = size_t(std::max(0.0, (p.begin + 0.15) * rate)) * 2;
        const size_t to = std::min(samples.size(), size_t(std::max(0.0, (p.end - 0.05) * rate)) * 2);
        peak = 0;
        double sum = 0;
        for (size_t i = from; i < to; ++i) {
            const float v = float(samples[i]) / 32768.0f;
            peak = std::max(peak, std::abs(v));
            sum += double(v) * v;
        }
        rms = to > from ? float(std::sqrt(sum / double(to - from))) : 0.0f;
    };
    ASSERT_GE(samples.size() / 2, size_t(parts.back().end * rate * 0.9)) << "the recording covers the match";

    // What the ear gets of one chase sound: rising at every step in from 45 m.
    float last = -200.0f;
    for (size_t i = 0; i < 4; ++i) {
        float peak = 0, rms = 0;
        measure(parts[i], peak, rms);
        SCOPED_TRACE(parts[i].what);
        EXPECT_GT(Db(rms), last + 3.0f) << "rises";
        EXPECT_GT(Db(rms), -60.0f) << "heard";
        std::printf("%s: RMS %.1f dBFS\n", parts[i].what.c_str(), Db(rms));
        last = Db(rms);
    }
    // The whole recording stays at or below -1 dBFS; the busy part is clearly heard.
    int fullScale = 0;
    for (int16_t v : samples) fullScale = std::max(fullScale, std::abs(int(v)));
    EXPECT_LE(Db(float(fullScale) / 32768.0f), -1.0f) << "peak of the recording";
    float peak = 0, rms = 0;
    measure(parts[4], peak, rms);
    EXPECT_GT(Db(rms), -40.0f) << "sound was played (RMS of the busy match)";
    EXPECT_LE(Db(peak), -1.0f);
    std::printf("busy match: peak %.1f dBFS, RMS %.1f dBFS; lone chase sound up to %.1f dBFS RMS\n", Db(peak),
                Db(rms), last);
}
