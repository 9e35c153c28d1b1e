#pragma once
// What the clip readers (WAV, Ogg Vorbis) share: reading a sound file within the
// size cap, and refusing a clip with one log line naming it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

namespace detail {
/// Logs "clip <name> rejected: <why>" and returns nullptr.
std::shared_ptr<AudioClip> RejectClip(const std::string& name, const char* why);
/// Reads the whole file at `path` (at most AudioClip::MaxFileBytes). Returns nullptr
/// on success, else why it could not (a folder, missing, unreadable, too large).
const char* ReadClipFile(const std::string& path, std::vector<uint8_t>& out);
}  // namespace detail

}  // namespace engine
