#pragma once
/// The few resource calls the player's code makes, behind one narrow header so
/// that code which also draws can use them (models as named parts, sidecar JSON,
/// sound clips by name, templates by path).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Core.h"

namespace engine {
class AudioClip;
}

namespace game::content {

/// One named part of a model, placed at `pivot` under part `parent` (-1: the root).
struct ModelPart {
    std::string name;
    int parent = -1;
    engine::Vector3 pivot{0};
    engine::MeshData mesh;
};

/// The parts of the model resource `name`; false (one log line) when missing or damaged.
bool LoadModelParts(const std::string& name, std::vector<ModelPart>& out);
/// A JSON resource, or null when missing or damaged.
nlohmann::json LoadJson(const std::string& name);
/// A sound clip by resource name ("Sounds/Weapons/Reload"), cached; null when missing.
std::shared_ptr<const engine::AudioClip> LoadClip(const std::string& name);
/// Registers a template builder under `path`.
void RegisterTemplate(const std::string& path, std::function<engine::GameObject*(engine::Transform* parent)> build);
/// Builds a registered template (null with one log line when unknown).
engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent, const engine::Vector3& position,
                                const engine::Quaternion& rotation);

}  // namespace game::content
