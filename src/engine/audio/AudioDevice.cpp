#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int holders = 0;
    uint32_t epoch = 0;
    LogOnce failure;
    std::vector<ALuint> buffers;  // every live buffer, deleted on close
};
DeviceState g;
}  // namespace

bool AudioDevice::Acquire(bool headless) {
    ++g.holders;
    if (g.device) return true;
    // A headless run only opens a device someone chose explicitly (the test
    // suite picks the null driver); otherwise it would probe the sound card.
    if (headless && !std::getenv("ALSOFT_DRIVERS")) return false;
    g.device = alcOpenDevice(nullptr);
    if (!g.device) {
        g.failure.Info("Audio: no audio device, sound is off");
        return false;
    }
    // The device's own output limiter catches what the mix's limiter lets through
    // (that one keeps peaks under its ceiling, so this one should never act).
    // (A browser's OpenAL, Emscripten's, has no extensions: the mix's limiter is the only one.)
#ifdef ALC_OUTPUT_LIMITER_SOFT
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    const bool limiter = alcIsExtensionPresent(g.device, "ALC_SOFT_output_limiter") == ALC_TRUE;
    g.context = alcCreateContext(g.device, limiter ? attributes : nullptr);
#else
    g.context = alcCreateContext(g.device, nullptr);
#endif
    if (!g.context || !alcMakeContextCurrent(g.context)) {
        Log::Error("Audio: could not create an audio context, sound is off");
        if (g.context) alcDestroyContext(g.context);
        alcCloseDevice(g.device);
        g.context = nullptr;
        g.device = nullptr;
        return false;
    }
    // Distance fades are computed by the engine; the device only pans.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1.0f);
    ++g.epoch;
    return true;
}

void AudioDevice::Release() {
    if (g.holders > 0) --g.holders;
    if (g.holders > 0 || !g.device) return;
    // Must come before the context is dropped, because OpenAL calls act on the current context.
    if (!g.buffers.empty()) alDeleteBuffers(ALsizei(g.buffers.size()), g.buffers.data());
    g.buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(g.context);
    alcCloseDevice(g.device);
    g.context = nullptr;
    g.device = nullptr;
    ++g.epoch;  // buffers of the closed device are gone
}

bool AudioDevice::IsOpen() { return g.device != nullptr; }
uint32_t AudioDevice::Epoch() { return g.epoch; }

uint32_t AudioDevice::MakeBuffer(const AudioClip& clip) {
    if (!g.device) return 0;
    // Clears any earlier error, so the check below sees only what alGenBuffers reports.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& s = clip.Samples();
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                 ALsizei(s.size() * sizeof(int16_t)), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Errorf("Audio: the device refused clip {0}", clip.Name());
        return 0;
    }
    g.buffers.push_back(buffer);
    return buffer;
}

void AudioDevice::DeleteBuffer(uint32_t buffer, uint32_t epoch) {
    if (!g.device || epoch != g.epoch || buffer == 0) return;
    // Taken off the list as well, or Release would delete the same id a second time.
    std::erase(g.buffers, ALuint(buffer));
    alDeleteBuffers(1, &buffer);
}

uint32_t AudioDevice::NewSource() {
    if (!g.device) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Positions count from the listener, so Set passes offsets and the OpenAL listener itself
    // never has to move.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return source;
}

void AudioDevice::DeleteSource(uint32_t source) {
    if (!g.device || source == 0) return;
    alSourceStop(source);
    // Detaches the buffer; OpenAL refuses to delete one that a source still uses.
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

void AudioDevice::Start(uint32_t source, uint32_t buffer, float offset, bool loop) {
    if (!g.device || source == 0) return;
    // OpenAL does not accept a new buffer on a playing or paused source, so the stop comes first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_SEC_OFFSET, offset);
    alSourcePlay(source);
}

void AudioDevice::Set(uint32_t source, float gain, float pitch, bool loop, const Vector3& relative) {
    if (!g.device || source == 0) return;
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // OpenAL looks down -Z in a right-handed frame; the game looks down +Z.
    alSource3f(source, AL_POSITION, relative.x, relative.y, -relative.z);
}

void AudioDevice::Pause(uint32_t source) {
    if (g.device && source) alSourcePause(source);
}
void AudioDevice::Resume(uint32_t source) {
    if (!g.device || !source) return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Playing a source that is already playing would restart it from the beginning, so only a
    // paused one is resumed.
    if (state == AL_PAUSED) alSourcePlay(source);
}
void AudioDevice::Stop(uint32_t source) {
    if (!g.device || !source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
}

}  // namespace engine
