#pragma once
/// The navigation module in one include: baking (NavMeshBuilder), baked data
/// and its files (NavMeshData), queries and areas (NavMesh), the walkers
/// (NavMeshAgent), carving boxes (NavMeshObstacle) and the scene system that
/// runs them (NavigationSystem). Built on Recast/Detour, which stays inside
/// the module's .cpp files.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationSystem.h"
