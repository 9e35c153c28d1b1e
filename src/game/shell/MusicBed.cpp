/*
 * Keeps one looping clip going on the object's own AudioSource, which is found or added on demand.
 * Play and Stop both go through that source, and _playing records the clip name. A repeated
 * request for the running clip therefore does not restart it, and a failed load ends in Stop.
 */
#include "game/shell/MusicBed.h"

#include <set>

#include "engine/resources/Resources.h"

namespace game {

using namespace engine;

std::string MusicBed::MapClip(MapType map) {
    // Missions fold into their base map before the name is built. None gives an empty string,
    // which Play turns into silence.
    if (map == MapType::BigCity_Mission) map = MapType::BigCity;
    if (map == MapType::Lloydminster_Mission) map = MapType::Lloydminster;
    const std::string name = EnumName(map);
    return name.empty() || map == MapType::None ? std::string() : "Sounds/Music/Map_" + name;
}

void MusicBed::Awake() { Source(); }

AudioSource* MusicBed::Source() {
    if (AudioSource* s = _source.Get()) return s;
    AudioSource* s = GetComponent<AudioSource>();
    if (!s) s = GetGameObject()->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->spatialBlend = 0.0f;
    s->volume = Volume;
    _source.Reset(s);
    return s;
}

void MusicBed::Play(const std::string& clipName) {
    AudioSource* s = Source();
    // The name alone is not enough: a source that has gone quiet must start again.
    if (clipName == _playing && s->isPlaying()) return;
    auto clip = clipName.empty() ? nullptr : Resources::LoadClip(clipName);
    if (!clip) {
        static std::set<std::string> reported;
        if (!clipName.empty() && reported.insert(clipName).second) Log::Info("MusicBed: no clip " + clipName);
        Stop();
        return;
    }
    s->Stop();
    s->clip = clip;
    s->loop = true;
    s->volume = Volume;
    s->Play();
    _playing = clipName;
}

void MusicBed::Stop() {
    if (AudioSource* s = _source.Get()) s->Stop();
    _playing.clear();
}

}  // namespace game
