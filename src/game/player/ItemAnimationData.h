#pragma once
#include "game/player/MotionData.h"
