#pragma once
/// The network module's public face: one HTTP GET run off the main thread.
#include "engine/net/HttpGet.h"
