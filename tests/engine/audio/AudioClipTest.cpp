/*
 * Checks that WAV data is decoded to 16-bit samples, that damaged data is refused with one log
 * line, and that a played tone reaches the output of the audio device. The decoding tests build
 * their files byte by byte in memory, so single header fields can be spoiled. The device test
 * writes an OpenAL configuration, starts this program again to play the tone, and reads the
 * recorded mix back through the same WAV loader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
// WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Copies exactly four characters and no terminator, so a shorter tag needs padding, as in "fmt "
// with its space.
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A RIFF/WAVE file with a format chunk (optionally preceded by an odd-sized
// chunk to exercise padding) and a data chunk.
std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<uint8_t>& data, bool extraChunk = false,
                         uint16_t format = 1) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // Holds the place of the RIFF size, which is known only at the end and patched in there.
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (extraChunk) {
        PutTag(b, "LIST");
        // The size field says 3 although 4 bytes follow, because the pad byte is not counted. A
        // reader that forgets to skip it would look for the next tag one byte too early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes + pad
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, uint16_t(channels));
    Put32(b, uint32_t(rate));
    Put32(b, uint32_t(rate * channels * bits / 8));
    Put16(b, uint16_t(channels * bits / 8));
    Put16(b, uint16_t(bits));
    PutTag(b, "data");
    Put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out the 8 bytes of its own tag and size field.
    const uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

// Collects log lines for as long as it lives, then puts the previous listener back. The listener
// holds this, so the object must not be copied or moved. Each line is copied into a string because
// a string_view does not own its text.
struct LogCapture {
    std::vector<std::string> lines;
    Log::Listener previous;
    LogCapture() {
        previous = Log::SetListener([this](Log::Level, std::string_view l) { lines.emplace_back(l); });
        Log::SetQuiet(true);
    }
    ~LogCapture() { Log::SetListener(previous); }
};
}  // namespace

TEST(AudioClip, ReadsPcmWav) {
    // 16-bit stereo: two frames (1000, -1000), (32767, -32768).
    std::vector<uint8_t> pcm16;
    for (int16_t v : {int16_t(1000), int16_t(-1000), int16_t(32767), int16_t(-32768)}) Put16(pcm16, uint16_t(v));
    auto stereo = AudioClip::FromWavBytes(Wav(2, 22050, 16, pcm16, true), "stereo");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_EQ(stereo->Frequency(), 22050);
    EXPECT_EQ(stereo->SampleFrames(), 2u);
    EXPECT_EQ(stereo->Samples(), (std::vector<int16_t>{1000, -1000, 32767, -32768}));

    // 8-bit mono is unsigned around 128.
    auto mono = AudioClip::FromWavBytes(Wav(1, 8000, 8, {128, 255, 0, 192}), "mono");
    ASSERT_NE(mono, nullptr);
    // Each byte becomes (v - 128) * 256: 255 gives 127 * 256 = 32512 and 0 gives -32768.
    EXPECT_EQ(mono->Samples(), (std::vector<int16_t>{0, 127 << 8, -128 << 8, 64 << 8}));
    EXPECT_FLOAT_EQ(mono->Length(), 4.0f / 8000.0f);

    Harness h;
    const std::string path = h.DataDir() + "/blip.wav";
    auto bytes = Wav(1, 8000, 8, std::vector<uint8_t>(800, 200));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadWav opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    auto loaded = AudioClip::LoadWav(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->Length(), 0.1f);
}

TEST(AudioClip, RejectsDamagedInputWithOneLine) {
    std::vector<uint8_t> good = Wav(1, 8000, 16, {0, 0, 1, 0});
    std::vector<uint8_t> truncated = good;
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> notRiff = good;
    notRiff[0] = 'X';
    std::vector<uint8_t> hugeChunk = good;
    // The size field sits after the 12-byte RIFF header and the 4-byte tag. Two bytes of 0xFF make
    // it 65535, far more than the 48 bytes there are.
    hugeChunk[16] = 0xFF;  // fmt size
    hugeChunk[17] = 0xFF;
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"truncated", truncated},
        {"not riff", notRiff},
        {"chunk past end", hugeChunk},
        {"24 bits", Wav(1, 8000, 24, {0, 0, 0})},
        {"3 channels", Wav(3, 8000, 16, {0, 0, 0, 0, 0, 0})},
        {"zero rate", Wav(1, 0, 16, {0, 0})},
        {"float", Wav(1, 8000, 16, {0, 0}, false, 3)},
        {"no samples", Wav(1, 8000, 16, {})},
        {"empty", {}},
    };
    for (const auto& [name, bytes] : cases) {
        // A new capture for each case, so the count of one line covers that case alone.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWavBytes(bytes, name), nullptr) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/boom.wav"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("boom.wav"), std::string::npos);
    EXPECT_EQ(AudioClip::Create("stereo odd", {1, 2, 3}, 2, 8000), nullptr);
}

// The wave driver records the device's mix to a file. OpenAL reads its
// configuration once per process, so the recording runs in a child process
// (this test binary again, with the child test selected).
TEST(AudioWave, ChildPlaysATone) {
    const char* out = std::getenv("FLATFACE_WAVE_CHILD");
    if (!out) GTEST_SKIP() << "runs only inside AudioWave.RecordedMixIsNotSilent";
    Harness h;
    auto& system = h.GetScene().System<AudioSystem>();
    if (!system.HasDevice()) GTEST_SKIP() << "the wave driver is not available";
    GameObject::Create("camera")->AddComponent<AudioListener>();
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.8f * std::sin(float(i) * 2.0f * 3.14159f * 440.0f / 44100.0f);
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = AudioClip::CreateFromFloats("la", tone, 1, 44100);
    s->Play();
    // Step moves only the engine's clock, while the device mixes in real time. Sleeping 30 times
    // 16 ms gives it about 0.48 s to record the 0.5 s tone.
    for (int i = 0; i < 30; ++i) {
        h.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

TEST(AudioWave, RecordedMixIsNotSilent) {
    if (std::getenv("FLATFACE_WAVE_CHILD")) GTEST_SKIP();
    Harness h;
    namespace fs = std::filesystem;
    const std::string conf = h.DataDir() + "/alsoft.conf";
    const std::string wav = h.DataDir() + "/mix.wav";
    std::ofstream(conf) << "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\n[wave]\nfile=" << wav << "\n";
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) GTEST_SKIP() << "cannot find the test program";
    const std::string command = "FLATFACE_WAVE_CHILD=1 ALSOFT_DRIVERS=wave ALSOFT_CONF='" + conf + "' '" +
                                self.string() + "' --gtest_filter=AudioWave.ChildPlaysATone >/dev/null 2>&1";
    // A skipped test also exits with 0, so success here does not prove that anything was recorded;
    // the check for the file settles that.
    ASSERT_EQ(std::system(command.c_str()), 0);
    if (!fs::exists(wav)) GTEST_SKIP() << "the wave driver is not available";
    auto mix = AudioClip::LoadWav(wav);
    ASSERT_NE(mix, nullptr);
    int peak = 0;
    // Widening to int lets -32768 become 32768, which int16_t cannot hold.
    for (int16_t v : mix->Samples()) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 3000) << "the tone reached the device's output";
}
