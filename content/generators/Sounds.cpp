// Synthesized sounds: oscillators, noise, envelopes and one-pole filters.
// Gunshots per weapon class, weapon handling, explosions, impacts, movement,
// deaths and hits, interface sounds, rank stings, one music loop per nextbot and
// a quiet music bed for the menu and each map.
//   gen_sounds <source dir> <asset dir>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Output.h"

using namespace content;

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.28318530718f;

using Buffer = std::vector<float>;

Buffer Silence(float seconds) { return Buffer(size_t(seconds * kRate), 0.0f); }

// Adds `src` into `dst` at `at` seconds with gain.
void Mix(Buffer& dst, const Buffer& src, float at, float gain = 1) {
    const size_t off = size_t(at * kRate);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

float Env(float t, float attack, float decay) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); }

// Noise burst, low-passed by `cutoff` (0..1), with exponential decay.
Buffer Noise(float seconds, float decay, float cutoff, uint64_t seed, float attack = 0.002f) {
    Rng r(seed);
    Buffer b(size_t(seconds * kRate));
    float lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        lp += cutoff * (r.Range(-1, 1) - lp);
        b[i] = lp * Env(t, attack, decay);
    }
    return b;
}

enum class Wave { Sine, Square, Saw, Triangle };
float Osc(Wave w, float phase) {
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Square: return p < 0.5f ? 0.7f : -0.7f;
        case Wave::Saw: return 2 * p - 1;
        default: return 4 * std::fabs(p - 0.5f) - 1;
    }
}

// A tone sliding from f0 to f1 Hz with an attack/decay envelope.
Buffer Tone(Wave w, float f0, float f1, float seconds, float attack, float decay, float vibrato = 0) {
    Buffer b(size_t(seconds * kRate));
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate, k = t / seconds;
        const float f = f0 * std::pow(f1 / f0, k) * (1 + vibrato * std::sin(kTau * 5.5f * t));
        phase += f / kRate;
        b[i] = Osc(w, phase) * Env(t, attack, decay);
    }
    return b;
}

std::vector<int16_t> Finish(Buffer b, float peak = 0.85f) {
    float m = 1e-6f;
    for (float v : b) m = std::max(m, std::fabs(v));
    // Short fades at both ends keep clicks out of loops and one-shots.
    const size_t fade = std::min<size_t>(64, b.size() / 4);
    for (size_t i = 0; i < fade; ++i) { const float g = float(i) / fade; b[i] *= g; b[b.size() - 1 - i] *= g; }
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = int16_t(std::lround(std::clamp(b[i] / m * peak, -1.0f, 1.0f) * 32767));
    return out;
}

Buffer Gunshot(const std::string& cls, uint64_t seed) {
    struct P { float len, decay, cut, thump; };
    const P p = cls == "Pistol" ? P{0.35f, 0.05f, 0.5f, 140} : cls == "SMG" ? P{0.25f, 0.035f, 0.6f, 160}
              : cls == "Rifle" ? P{0.5f, 0.08f, 0.45f, 110} : cls == "Sniper" ? P{0.9f, 0.18f, 0.35f, 80}
              : cls == "Shotgun" ? P{0.7f, 0.14f, 0.3f, 70} : P{0.9f, 0.25f, 0.2f, 55};
    Buffer b = Noise(p.len, p.decay, p.cut, seed);
    Mix(b, Tone(Wave::Sine, p.thump * 2, p.thump * 0.6f, p.len * 0.6f, 0.001f, p.decay * 1.5f), 0, 0.9f);
    Mix(b, Noise(p.len, p.decay * 3, 0.08f, seed + 1), 0.01f, 0.5f);  // room tail
    return b;
}

Buffer Click(float freq, float seconds, uint64_t seed) {
    Buffer b = Noise(seconds, seconds * 0.2f, 0.9f, seed);
    Mix(b, Tone(Wave::Square, freq, freq * 0.8f, seconds, 0.0005f, seconds * 0.25f), 0, 0.6f);
    return b;
}

Buffer Chord(const std::vector<float>& notes, float seconds, float spacing, Wave w) {
    Buffer b;
    for (size_t i = 0; i < notes.size(); ++i) Mix(b, Tone(w, notes[i], notes[i], seconds, 0.01f, seconds * 0.35f), i * spacing, 0.5f);
    return b;
}

float Midi(int n) { return 440.0f * std::pow(2.0f, (n - 69) / 12.0f); }

// A short loop per nextbot: a bass ostinato, a wobbly lead and a beat, all
// derived from the kind's id so every kind sounds different but stays in key.
Buffer MusicLoop(int id) {
    Rng r(uint64_t(id) * 7919 + 17);
    const int scales[3][5] = {{0, 3, 5, 6, 7}, {0, 1, 4, 5, 8}, {0, 2, 3, 7, 10}};  // creepy, eerie, goofy minor
    const int* scale = scales[id % 3];
    const float bpm = 96 + float(id % 7) * 12;
    const float beat = 60.0f / bpm;
    const int steps = 16;
    const float step = beat / 2;
    Buffer b = Silence(step * steps);
    const int root = 40 + (id * 5) % 12;
    const Wave lead = Wave(id % 4);
    for (int s = 0; s < steps; ++s) {
        const float t = s * step;
        if (s % 2 == 0) Mix(b, Tone(Wave::Saw, Midi(root + scale[(s / 2 + id) % 5] - 12), Midi(root + scale[(s / 2 + id) % 5] - 12), step * 1.9f, 0.005f, step * 0.8f), t, 0.35f);
        if (r.Float() < 0.6f) {
            const int note = root + 12 + scale[r.Int(0, 5)] + (r.Float() < 0.3f ? 12 : 0);
            Mix(b, Tone(lead, Midi(note), Midi(note) * (r.Float() < 0.2f ? 0.7f : 1.0f), step * 0.95f, 0.01f, step * 0.5f, 0.02f), t, 0.25f);
        }
        if (s % 4 == 0) Mix(b, Tone(Wave::Sine, 120, 40, 0.2f, 0.001f, 0.06f), t, 0.8f);
        if (s % 4 == 2) Mix(b, Noise(0.12f, 0.03f, 0.7f, uint64_t(id * 100 + s)), t, 0.35f);
        if (s % 2 == 1) Mix(b, Noise(0.05f, 0.01f, 0.95f, uint64_t(id * 1000 + s)), t, 0.15f);
    }
    // The loop wraps: fold anything past the end back onto the start.
    const size_t len = size_t(step * steps * kRate);
    for (size_t i = len; i < b.size(); ++i) b[i - len] += b[i];
    b.resize(len);
    return b;
}

// The quiet bed under a map or the menu: a slow pad, a soft bass pulse, a few plucked notes of
// the scale and, on busy maps, a faint tick. Everything sits low so the action stays on top.
struct BedStyle {
    const char* name;
    int root;          // midi note of the key
    int scale[5];      // degrees above the root
    float bpm;
    Wave pad, pluck;
    float ticks;       // loudness of the off-beat tick (0: none)
    uint64_t seed;
};

Buffer MusicBed(const BedStyle& st) {
    Rng r(st.seed);
    const float beat = 60.0f / st.bpm;
    const int beats = 16;
    const float len = beat * beats;
    Buffer b = Silence(len);
    // Two chords, each for half the loop: the root's and one on a neighbouring degree.
    const int second = st.scale[1 + int(st.seed % 3)];
    for (int half = 0; half < 2; ++half) {
        const int base = st.root + (half ? second : 0);
        for (int n : {0, st.scale[2], 7, 12})
            for (float detune : {0.997f, 1.003f})
                Mix(b, Tone(st.pad, Midi(base + n) * detune, Midi(base + n) * detune, len * 0.5f + 0.6f, len * 0.18f,
                            len * 0.25f),
                    half * len * 0.5f, 0.06f);
    }
    for (int i = 0; i < beats; ++i) {
        const float t = i * beat;
        const int chord = i < beats / 2 ? 0 : second;
        if (i % 2 == 0) Mix(b, Tone(Wave::Sine, Midi(st.root - 12 + chord), Midi(st.root - 12 + chord), beat * 1.6f, 0.02f, beat * 0.6f), t, 0.3f);
        if (r.Float() < 0.45f) {
            const int note = st.root + 12 + st.scale[r.Int(0, 5)];
            Mix(b, Tone(st.pluck, Midi(note), Midi(note), beat * 1.5f, 0.004f, beat * 0.35f), t + (r.Float() < 0.3f ? beat * 0.5f : 0), 0.12f);
        }
        if (st.ticks > 0) Mix(b, Noise(0.05f, 0.012f, 0.9f, st.seed * 31 + uint64_t(i)), t + beat * 0.5f, st.ticks);
    }
    // The loop wraps: fold anything past the end back onto the start.
    const size_t n = size_t(len * kRate);
    for (size_t i = n; i < b.size(); ++i) b[i - n] += b[i];
    b.resize(n);
    return b;
}

// Half the sample rate (pairs averaged): a bed has nothing high that would be lost.
std::vector<int16_t> HalfRate(const std::vector<int16_t>& in) {
    std::vector<int16_t> out(in.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t((int(in[2 * i]) + int(in[2 * i + 1])) / 2);
    return out;
}

// The helicopter's chase loop: rotor chops (filtered noise bursts at 14 a second)
// over a low turbine hum; 2 s, wrapping cleanly.
Buffer RotorLoop() {
    const float seconds = 2.0f;
    Buffer b = Silence(seconds);
    for (int k = 0; k < 28; ++k) Mix(b, Noise(0.06f, 0.025f, 0.35f, uint64_t(500 + k)), k / 14.0f, 0.9f);
    Mix(b, Tone(Wave::Saw, 55, 55, seconds, 0.001f, 100.0f), 0, 0.18f);
    Mix(b, Tone(Wave::Sine, 880, 900, seconds, 0.001f, 100.0f, 0.01f), 0, 0.05f);
    b.resize(size_t(seconds * kRate));
    return b;
}

// The toilets' chase loop: a bouncy square-wave tune over flushing gurgles; 4 s.
Buffer ToiletLoop() {
    const float step = 0.25f;
    Buffer b = Silence(step * 16);
    const int tune[16] = {67, 67, 70, 67, 72, 70, 67, 65, 67, 67, 70, 72, 74, 72, 70, 67};
    for (int s = 0; s < 16; ++s) {
        Mix(b, Tone(Wave::Square, Midi(tune[s]), Midi(tune[s]), step * 0.9f, 0.005f, step * 0.4f), s * step, 0.22f);
        if (s % 2 == 0) Mix(b, Tone(Wave::Triangle, Midi(43 + (s % 8 == 0 ? 0 : 5)), Midi(43), step * 1.8f, 0.005f, step), s * step, 0.3f);
        if (s % 4 == 3) Mix(b, Tone(Wave::Sine, 500, 150, 0.2f, 0.01f, 0.1f, 0.3f), s * step, 0.25f);  // gurgle
    }
    const size_t len = size_t(step * 16 * kRate);
    for (size_t i = len; i < b.size(); ++i) b[i - len] += b[i];
    b.resize(len);
    return b;
}

// One handling set per weapon family: the family's size sets the pitch of its metal (a pistol's
// parts are small and bright, a launcher's big and dull) and the weight of its knocks.
struct HandlingSet { Buffer fire[3], reload, reloadEmpty, reloadOpen, reloadInsert, reloadClose, fireEmpty, bolt, holster, unholster; };

HandlingSet Handling(const std::string& cls, uint64_t seed) {
    const float k = cls == "Pistol" ? 1.25f : cls == "SMG" ? 1.1f : cls == "Rifle" ? 1.0f : cls == "Sniper" ? 0.9f
                  : cls == "Shotgun" ? 0.8f : 0.65f;
    HandlingSet h;
    for (int v = 0; v < 3; ++v) h.fire[v] = Gunshot(cls, seed + uint64_t(v) * 13);
    auto knock = [&](float f, float len, uint64_t s) { return Click(f * k, len / std::sqrt(k), s); };
    // Magazine out (a slide and a release click), magazine in (a firm seat).
    Buffer out = Noise(0.18f, 0.06f, 0.25f, seed + 40);
    Mix(out, knock(900, 0.08f, seed + 41), 0.02f, 0.8f);
    Buffer in = knock(700, 0.12f, seed + 42);
    Mix(in, knock(1250, 0.06f, seed + 43), 0.05f, 0.7f);
    h.reload = Silence(0.2f);
    Mix(h.reload, out, 0.0f);
    Mix(h.reload, in, 0.45f);
    // Empty: the same, then the slide or charging handle sent home.
    h.reloadEmpty = h.reload;
    Buffer slide = Noise(0.12f, 0.03f, 0.5f, seed + 44);
    Mix(slide, knock(1500, 0.05f, seed + 45), 0.06f, 0.9f);
    Mix(h.reloadEmpty, slide, 0.85f);
    h.reloadOpen = knock(1100, 0.07f, seed + 46);                                       // the loading gate
    h.reloadInsert = Noise(0.14f, 0.05f, 0.3f, seed + 47);                              // a round pushed in
    Mix(h.reloadInsert, knock(800, 0.06f, seed + 48), 0.08f, 0.6f);
    h.reloadClose = Noise(0.22f, 0.07f, 0.35f, seed + 49);                              // the action closed
    Mix(h.reloadClose, knock(600, 0.1f, seed + 50), 0.12f, 1.0f);
    h.fireEmpty = knock(1800, 0.06f, seed + 51);
    h.bolt = knock(1000, 0.08f, seed + 52);                                              // up, back, forward, down
    Mix(h.bolt, Noise(0.12f, 0.04f, 0.45f, seed + 53), 0.1f, 0.6f);
    Mix(h.bolt, knock(1300, 0.07f, seed + 54), 0.3f, 0.8f);
    h.holster = Noise(0.3f, 0.1f, 0.2f, seed + 55);                                      // cloth and a knock
    Mix(h.holster, knock(500, 0.1f, seed + 56), 0.22f, 0.6f);
    h.unholster = knock(650, 0.08f, seed + 57);
    Mix(h.unholster, Noise(0.25f, 0.08f, 0.22f, seed + 58), 0.05f, 0.8f);
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) { std::fprintf(stderr, "usage: gen_sounds <source dir> <asset dir>\n"); return 2; }
    const std::string src = argv[1];
    Output out(argv[2], "sounds");
    std::ifstream nf(src + "/assets/content/nextbots.json");
    const nlohmann::json roster = nlohmann::json::parse(nf, nullptr, false);
    if (roster.is_discarded()) { std::fprintf(stderr, "gen_sounds: cannot read nextbots.json\n"); return 1; }
    auto put = [&](const std::string& name, Buffer b, float peak = 0.85f) { out.Sound(name, Finish(std::move(b), peak), kRate); };

    uint64_t seed = 1;
    for (const char* cls : {"Pistol", "SMG", "Rifle", "Sniper", "Shotgun", "Launcher"})
        for (int v = 0; v < 2; ++v) put(std::string("Sounds/Weapons/Shot_") + cls + "_" + std::to_string(v), Gunshot(cls, seed++));
    uint64_t handlingSeed = 300;
    for (const char* cls : {"Pistol", "SMG", "Rifle", "Sniper", "Shotgun", "Launcher"}) {
        HandlingSet h = Handling(cls, handlingSeed += 100);
        const std::string dir = std::string("Sounds/Weapons/") + cls + "/";
        for (int v = 0; v < 3; ++v) put(dir + "Fire_" + std::to_string(v), std::move(h.fire[v]));
        put(dir + "Reload", std::move(h.reload), 0.6f);
        put(dir + "ReloadEmpty", std::move(h.reloadEmpty), 0.6f);
        put(dir + "ReloadOpen", std::move(h.reloadOpen), 0.55f);
        put(dir + "ReloadInsert", std::move(h.reloadInsert), 0.55f);
        put(dir + "ReloadClose", std::move(h.reloadClose), 0.6f);
        put(dir + "FireEmpty", std::move(h.fireEmpty), 0.5f);
        put(dir + "BoltAction", std::move(h.bolt), 0.6f);
        put(dir + "Holster", std::move(h.holster), 0.5f);
        put(dir + "Unholster", std::move(h.unholster), 0.5f);
    }
    { Buffer b = Noise(0.3f, 0.08f, 0.15f, 60, 0.06f); Mix(b, Tone(Wave::Sine, 300, 120, 0.25f, 0.04f, 0.08f), 0.02f, 0.4f); put("Sounds/Weapons/Melee", b, 0.55f); }
    { Buffer b = Click(2400, 0.04f, 61); Mix(b, Noise(0.35f, 0.1f, 0.2f, 62, 0.08f), 0.15f, 0.9f); put("Sounds/Weapons/GrenadeThrow", b, 0.55f); }
    put("Sounds/Weapons/DryFire", Click(1800, 0.08f, 50), 0.5f);
    { Buffer b = Click(900, 0.1f, 51); Mix(b, Click(1300, 0.08f, 52), 0.35f); Mix(b, Click(700, 0.12f, 53), 0.7f); put("Sounds/Weapons/Reload", b, 0.6f); }
    { Buffer b = Noise(0.3f, 0.1f, 0.3f, 54); Mix(b, Click(600, 0.1f, 55), 0.2f); put("Sounds/Weapons/Holster", b, 0.5f); }
    { Buffer b = Click(1100, 0.09f, 56); Mix(b, Click(800, 0.1f, 57), 0.15f); put("Sounds/Weapons/Bolt", b, 0.6f); }
    { Buffer b = Noise(1.8f, 0.5f, 0.12f, 58, 0.004f); Mix(b, Tone(Wave::Sine, 90, 30, 1.2f, 0.002f, 0.35f), 0, 1.2f); Mix(b, Noise(0.3f, 0.05f, 0.8f, 59), 0, 0.6f); put("Sounds/Effects/Explosion", b, 0.95f); }
    struct Imp { const char* name; float cut, decay, tone; };
    for (const Imp& i : {Imp{"Concrete", 0.6f, 0.03f, 0}, Imp{"Metal", 0.8f, 0.05f, 2200}, Imp{"Dirt", 0.15f, 0.06f, 0}, Imp{"Flesh", 0.25f, 0.04f, 180}}) {
        Buffer b = Noise(0.25f, i.decay, i.cut, seed++);
        if (i.tone > 0) Mix(b, Tone(Wave::Sine, i.tone, i.tone * 0.9f, 0.25f, 0.001f, i.decay * 2), 0, 0.5f);
        put(std::string("Sounds/Impacts/") + i.name, b, 0.6f);
    }
    put("Sounds/Player/Jump", Tone(Wave::Triangle, 300, 700, 0.2f, 0.005f, 0.1f), 0.5f);
    { Buffer b; for (int k = 0; k < 8; ++k) Mix(b, Noise(0.2f, 0.08f, 0.2f, 80 + k), k * 0.125f, 0.8f); b.resize(size_t(kRate * 1.0f)); put("Sounds/Player/WingsLoop", b, 0.5f); }
    { Buffer b = Noise(1.0f, 10.0f, 0.35f, 90, 0.05f); Mix(b, Tone(Wave::Saw, 70, 70, 1.0f, 0.05f, 10, 0.05f), 0, 0.3f); put("Sounds/Player/Jetpack", b, 0.6f); }
    put("Sounds/Player/Death", Tone(Wave::Saw, 400, 80, 0.9f, 0.01f, 0.4f, 0.04f), 0.7f);
    put("Sounds/Humans/Death_0", Tone(Wave::Square, 520, 130, 0.7f, 0.01f, 0.3f, 0.06f), 0.6f);
    put("Sounds/Humans/Death_1", Tone(Wave::Triangle, 700, 200, 0.8f, 0.01f, 0.3f, 0.08f), 0.6f);
    put("Sounds/Nextbots/Death", Tone(Wave::Saw, 220, 40, 1.2f, 0.01f, 0.5f, 0.1f), 0.8f);
    put("Sounds/Player/Hit", Noise(0.15f, 0.04f, 0.5f, 100), 0.6f);
    put("Sounds/Nextbots/Hit", Tone(Wave::Square, 180, 120, 0.15f, 0.002f, 0.05f), 0.5f);
    put("Sounds/Player/Footstep", Noise(0.1f, 0.02f, 0.25f, 101), 0.4f);
    // A step on each surface: a dull scuff on concrete, a ring on metal, a soft thud on dirt
    // and carpet, a wet slap on flesh.
    put("Sounds/Player/Footstep_Concrete", Noise(0.1f, 0.025f, 0.35f, 102), 0.4f);
    { Buffer b = Noise(0.12f, 0.03f, 0.5f, 103); Mix(b, Tone(Wave::Sine, 1900, 1700, 0.12f, 0.001f, 0.05f), 0, 0.35f); put("Sounds/Player/Footstep_Metal", b, 0.4f); }
    { Buffer b = Noise(0.12f, 0.04f, 0.12f, 104); Mix(b, Tone(Wave::Sine, 110, 80, 0.1f, 0.002f, 0.05f), 0, 0.5f); put("Sounds/Player/Footstep_Dirt", b, 0.4f); }
    { Buffer b = Noise(0.14f, 0.05f, 0.2f, 105); Mix(b, Tone(Wave::Sine, 240, 150, 0.12f, 0.003f, 0.06f), 0, 0.5f); put("Sounds/Player/Footstep_Blood", b, 0.4f); }
    { Buffer b = Noise(0.25f, 0.06f, 0.2f, 106); Mix(b, Tone(Wave::Sine, 90, 50, 0.2f, 0.002f, 0.08f), 0, 0.8f); put("Sounds/Player/Land", b, 0.55f); }
    put("Sounds/UI/Click", Click(2000, 0.05f, 110), 0.5f);
    put("Sounds/UI/Back", Click(1200, 0.06f, 111), 0.5f);
    put("Sounds/UI/Purchase", Chord({Midi(72), Midi(76), Midi(79)}, 0.35f, 0.06f, Wave::Triangle), 0.6f);
    put("Sounds/UI/Error", Tone(Wave::Square, 200, 150, 0.25f, 0.005f, 0.1f), 0.5f);
    put("Sounds/UI/Coins", Chord({Midi(84), Midi(88), Midi(91), Midi(96)}, 0.2f, 0.05f, Wave::Square), 0.5f);
    // A pickup taken: two quick rising blips, brighter than the coin chord.
    { Buffer b = Tone(Wave::Triangle, Midi(76), Midi(83), 0.09f, 0.002f, 0.05f); Mix(b, Tone(Wave::Triangle, Midi(83), Midi(91), 0.14f, 0.002f, 0.07f), 0.07f, 0.9f); put("Sounds/Loot/PickUp", b, 0.55f); }
    put("Sounds/Wheel/Tick", Click(3000, 0.03f, 120), 0.5f);
    put("Sounds/Wheel/Reward", Chord({Midi(67), Midi(72), Midi(76), Midi(79), Midi(84)}, 0.6f, 0.09f, Wave::Triangle), 0.7f);
    put("Sounds/Ranks/NewRank_Human", Chord({Midi(60), Midi(64), Midi(67), Midi(72)}, 0.8f, 0.12f, Wave::Square), 0.7f);
    put("Sounds/Ranks/NewRank_Nextbot", Chord({Midi(57), Midi(60), Midi(63), Midi(69)}, 0.8f, 0.12f, Wave::Saw), 0.7f);
    put("Sounds/Match/Countdown", Tone(Wave::Sine, 880, 880, 0.15f, 0.005f, 0.06f), 0.6f);
    put("Sounds/Match/Win", Chord({Midi(72), Midi(76), Midi(79), Midi(84)}, 0.9f, 0.1f, Wave::Triangle), 0.7f);
    put("Sounds/Match/Lose", Chord({Midi(67), Midi(63), Midi(60), Midi(55)}, 0.9f, 0.15f, Wave::Saw), 0.7f);
    put("Sounds/Nextbots/Helicopter", RotorLoop(), 0.7f);
    put("Sounds/Nextbots/Toilet", ToiletLoop(), 0.7f);
    // The music beds: the menu's and one per map (a mission plays its map's bed).
    const BedStyle beds[] = {
        {"Menu", 57, {0, 2, 4, 7, 9}, 84, Wave::Triangle, Wave::Sine, 0.0f, 201},
        {"Map_Labyrinth", 50, {0, 1, 3, 6, 7}, 70, Wave::Sine, Wave::Triangle, 0.0f, 202},
        {"Map_BigCity", 55, {0, 2, 3, 7, 10}, 96, Wave::Triangle, Wave::Square, 0.05f, 203},
        {"Map_DeDust2", 52, {0, 1, 4, 5, 7}, 90, Wave::Triangle, Wave::Triangle, 0.05f, 204},
        {"Map_Lloydminster", 53, {0, 3, 5, 7, 10}, 88, Wave::Sine, Wave::Square, 0.04f, 205},
        {"Map_Backrooms", 48, {0, 1, 6, 7, 11}, 60, Wave::Sine, Wave::Sine, 0.0f, 206},
        {"Map_Deathmatch", 50, {0, 3, 5, 6, 7}, 112, Wave::Saw, Wave::Square, 0.07f, 207},
        {"Map_Sandbox", 60, {0, 2, 4, 7, 9}, 92, Wave::Triangle, Wave::Triangle, 0.03f, 208},
        {"Map_SandboxLonegrass", 62, {0, 2, 5, 7, 9}, 76, Wave::Sine, Wave::Triangle, 0.0f, 209},
        {"Map_Construct", 58, {0, 2, 4, 5, 7}, 100, Wave::Triangle, Wave::Square, 0.04f, 210},
        {"Map_Hotel", 51, {0, 2, 3, 7, 8}, 66, Wave::Sine, Wave::Triangle, 0.0f, 211},
    };
    for (const BedStyle& st : beds)
        out.Sound(std::string("Sounds/Music/") + st.name, HalfRate(Finish(MusicBed(st), 0.5f)), kRate / 2);
    for (const auto& k : roster["kinds"]) {
        const int id = k.value("id", 0);
        put(k.value("music", "Sounds/Nextbots/Nextbot_" + std::to_string(id)), MusicLoop(id), 0.7f);
    }
    return out.Finish() ? 0 : 1;
}
