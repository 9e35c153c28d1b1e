#pragma once
/// The engine core in one include: objects, components, transforms, the scene,
/// routines, events, time, random numbers, the log and the singleton base.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/MeshData.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/core/SystemOrder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
