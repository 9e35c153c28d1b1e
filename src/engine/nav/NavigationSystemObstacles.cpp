/// NavigationSystem, carving obstacles: each frame every enabled carving box is
/// compared with what each mesh's tile cache shows and brought up to date.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "DetourTileCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInstance.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

// Sign that turns our yaw (+Z toward +X) into the tile cache's box rotation.
constexpr float kDetourYawSign = 1.0f;

// One tile-cache box: aligned (a = min, b = max) or turned (a = centre, b = half size, yaw).
struct CarvePiece {
    bool aligned = true;
    float a[3], b[3];
    float yaw = 0;
};

}  // namespace


// The tile cache re-cuts at most a few tiles per obstacle, so a box is cut into
// pieces: aligned boxes along tile borders (one tile column each), turned boxes
// into pieces whose bounding square spans at most two tiles a side. Each piece
// is grown by the agent radius and reaches down to the floor it stands on.
static std::vector<CarvePiece> SplitForTiles(const NavigationSystem::CarveShape& s, const NavMeshData::Grid& g) {
    std::vector<CarvePiece> out;
    const float tw = float(g.tileSize) * g.cellSize;
    const Vector3 half(s.half.x + g.walkableRadius, s.half.y + g.walkableClimb * 0.5f, s.half.z + g.walkableRadius);
    const Vector3 center(s.center.x, s.center.y - g.walkableClimb * 0.5f, s.center.z);
    if (std::fabs(s.yaw) < 1e-3f) {
        const Vector3 lo = center - half, hi = center + half;
        const float eps = std::min(1e-3f, g.cellSize * 0.01f);
        const int x0 = int(std::floor((lo.x - g.origin[0]) / tw)), x1 = int(std::floor((hi.x - g.origin[0]) / tw));
        const int z0 = int(std::floor((lo.z - g.origin[2]) / tw)), z1 = int(std::floor((hi.z - g.origin[2]) / tw));
        for (int tz = z0; tz <= z1; ++tz)
            for (int tx = x0; tx <= x1; ++tx) {
                CarvePiece p;
                p.a[0] = std::max(lo.x, g.origin[0] + float(tx) * tw + eps);
                p.b[0] = std::min(hi.x, g.origin[0] + float(tx + 1) * tw - eps);
                p.a[2] = std::max(lo.z, g.origin[2] + float(tz) * tw + eps);
                p.b[2] = std::min(hi.z, g.origin[2] + float(tz + 1) * tw - eps);
                p.a[1] = lo.y;
                p.b[1] = hi.y;
                if (p.a[0] < p.b[0] && p.a[2] < p.b[2]) out.push_back(p);
            }
        return out;
    }
    const float maxExtent = tw / 1.42f;
    const int nx = std::max(1, int(std::ceil(2.0f * half.x / maxExtent)));
    const int nz = std::max(1, int(std::ceil(2.0f * half.z / maxExtent)));
    const Vector3 right(std::cos(s.yaw), 0, -std::sin(s.yaw)), forward(std::sin(s.yaw), 0, std::cos(s.yaw));
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i) {
            const Vector3 c = center + right * ((float(i) + 0.5f) * 2.0f * half.x / float(nx) - half.x) +
                              forward * ((float(k) + 0.5f) * 2.0f * half.z / float(nz) - half.z);
            CarvePiece p;
            p.aligned = false;
            p.a[0] = c.x, p.a[1] = c.y, p.a[2] = c.z;
            p.b[0] = half.x / float(nx), p.b[1] = half.y, p.b[2] = half.z / float(nz);
            p.yaw = kDetourYawSign * s.yaw;
            out.push_back(p);
        }
    return out;
}

// ---- Obstacles -----------------------------------------------------------------------------------

void NavigationSystem::RegisterObstacle(NavMeshObstacle* obstacle) {
    for (auto& o : _obstacles)
        if (o->obstacle.Get() == obstacle) return;
    auto state = std::make_unique<ObstacleState>();
    state->obstacle = obstacle;
    state->key = _nextObstacleKey++;
    state->fresh = true;
    _obstacles.push_back(std::move(state));
}

void NavigationSystem::UnregisterObstacle(NavMeshObstacle* obstacle) {
    for (auto& o : _obstacles)
        if (o->obstacle.Get() == obstacle) o->obstacle = nullptr;  // uncarved, then dropped, in UpdateObstacles
}

bool NavigationSystem::ObstacleShape(NavMeshObstacle& ob, CarveShape& shape) {
    const Transform* t = ob.GetTransform();
    const Vector3 scale = t->LossyScale();
    const Vector3 half = glm::abs(ob.size * scale) * 0.5f;
    const Vector3 center = t->TransformPoint(ob.center);
    if (!NavFinite(center) || !NavFinite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
        ob._badSize.Error("Navigation: obstacle on {0} has a zero or bad size; it does not carve", ob.Name());
        return false;
    }
    const Quaternion rot = t->Rotation();
    const Vector3 up = rot * Vec3::Up;
    if (up.y > 0.999f) {
        const Vector3 fwd = rot * Vec3::Forward;
        shape.yaw = std::atan2(fwd.x, fwd.z);
        shape.half = half;
    } else {
        // Tilted: carve the world box around it.
        Vector3 ext(0);
        for (int i = 0; i < 3; ++i) {
            Vector3 axis(0);
            axis[i] = half[i];
            ext += glm::abs(rot * axis);
        }
        shape.yaw = 0;
        shape.half = ext;
    }
    shape.center = center;
    return true;
}

void NavigationSystem::UpdateObstacles(float dt) {
    for (auto& o : _obstacles) {
        NavMeshObstacle* ob = o->obstacle.Get();
        CarveShape shape;
        const bool active = ob && ob->IsActiveAndEnabled() && ob->carving && ObstacleShape(*ob, shape);
        bool wanted = false;
        if (active) {
            const bool moved = !o->fresh && (glm::length(shape.center - o->anchor.center) > ob->carvingMoveThreshold ||
                                             glm::length(shape.half - o->anchor.half) > 1e-3f ||
                                             std::fabs(shape.yaw - o->anchor.yaw) > 0.01f);
            if (o->fresh || moved) o->anchor = shape;
            if (ob->carveOnlyStationary) {
                if (moved) o->stillTime = 0;
                else if (!o->fresh) o->stillTime += dt;
                // A freshly enabled obstacle counts as standing still.
                if (o->fresh) o->stillTime = ob->carvingTimeToStationary;
                wanted = o->stillTime >= ob->carvingTimeToStationary;
            } else {
                wanted = true;
            }
            o->fresh = false;
            if (wanted && (!o->wanted || moved || o->dirtyAll)) {
                o->applied = o->anchor;
                ++o->version;
            }
        } else if (ob) {
            o->fresh = true;
        }
        if (!wanted && o->wanted) ++o->version;
        o->wanted = wanted;
        o->dirtyAll = false;

        // Bring every mesh to the obstacle's version. The tile cache takes a limited
        // number of requests per frame: a full queue resumes where it stopped next frame.
        for (auto& inst : _instances) {
            NavMeshInstance::Carve& c = inst->carved[o->key];
            if (c.version == o->version) continue;
            if (c.building != o->version) {
                while (!c.refs.empty() && dtStatusSucceed(inst->cache->removeObstacle(c.refs.back()))) c.refs.pop_back();
                if (!c.refs.empty()) continue;
                c.building = o->version;
            }
            if (o->wanted) {
                const std::vector<CarvePiece> pieces = SplitForTiles(o->applied, inst->data->GetGrid());
                for (size_t k = c.refs.size(); k < pieces.size(); ++k) {
                    const CarvePiece& piece = pieces[k];
                    dtObstacleRef ref = 0;
                    const dtStatus st = piece.aligned ? inst->cache->addBoxObstacle(piece.a, piece.b, &ref)
                                                      : inst->cache->addBoxObstacle(piece.a, piece.b, piece.yaw, &ref);
                    if (dtStatusFailed(st)) break;
                    c.refs.push_back(ref);
                }
                if (c.refs.size() < pieces.size()) continue;
            }
            c.version = o->version;
            inst->upToDate = false;
        }
    }
    // Drop the states of removed obstacles once every mesh has let go of them.
    std::erase_if(_obstacles, [&](const std::unique_ptr<ObstacleState>& o) {
        if (o->obstacle.Get() || o->wanted) return false;
        for (auto& inst : _instances) {
            auto it = inst->carved.find(o->key);
            if (it == inst->carved.end()) continue;
            if (!it->second.refs.empty()) return false;
            inst->carved.erase(it);
        }
        return true;
    });
}

}  // namespace engine
