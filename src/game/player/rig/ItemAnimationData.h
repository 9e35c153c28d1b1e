#pragma once
#include "game/player/rig/MotionData.h"
