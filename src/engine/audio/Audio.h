#pragma once
/// The audio module: clips, sources, the listener and the frame system.
/// Game code includes this header only; the device library stays inside the
/// module's own .cpp files.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
