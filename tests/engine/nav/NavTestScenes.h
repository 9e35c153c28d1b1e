#pragma once
// Small levels for the navigation tests: floors, boxes and the bakes of them.
#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"

namespace navtest {

using namespace engine;

// A floor rectangle at height y, front face up.
inline void AddFloor(MeshData& m, float x0, float z0, float x1, float z1, float y = 0.0f) {
    const uint32_t base = uint32_t(m.positions.size());
    for (const Vector3& p : {Vector3(x0, y, z0), Vector3(x0, y, z1), Vector3(x1, y, z1), Vector3(x1, y, z0)})
        m.positions.push_back(p);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A solid box: top face up, four walls, bottom face down.
inline void AddBox(MeshData& m, const Vector3& center, const Vector3& size) {
    const Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    AddFloor(m, lo.x, lo.z, hi.x, hi.z, hi.y);
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const uint32_t base = uint32_t(m.positions.size());
        for (const Vector3& p : {a, b, c, d}) m.positions.push_back(p);
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
    };
    quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
    quad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});
    quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z});
    quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
}

inline NavMeshBuildSettings Agent(int id, float radius) {
    NavMeshBuildSettings s;
    s.agentTypeID = id;
    s.name = "Agent" + std::to_string(id);
    s.agentRadius = radius;
    s.tileSize = 32;  // several tiles even on small test floors
    return s;
}

// A 20 m square floor (-10..10) with a 12 m wall across its middle (x -6..6, z -0.5..0.5).
inline MeshData WallLevel() {
    MeshData m;
    AddFloor(m, -10, -10, 10, 10);
    AddBox(m, {0, 1.5f, 0}, {12, 3, 1});
    return m;
}

inline std::shared_ptr<NavMeshData> Bake(const MeshData& m, const NavMeshBuildSettings& s = Agent(0, 0.5f)) {
    return NavMeshBuilder::BuildNavMeshData(s, m);
}

// Counts error lines while alive.
struct ErrorCounter {
    int errors = 0;
    std::vector<std::string> lines;
    Log::Listener previous;
    ErrorCounter() {
        previous = Log::SetListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                ++errors;
                lines.emplace_back(line);
            }
        });
    }
    ~ErrorCounter() { Log::SetListener(previous); }
};

inline float MaxAbsX(const NavMeshPath& p) {
    float m = 0;
    for (const Vector3& c : p.corners) m = std::max(m, std::fabs(c.x));
    return m;
}

}  // namespace navtest
