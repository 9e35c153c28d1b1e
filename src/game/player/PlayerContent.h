#pragma once
/// The few resource calls the player's code makes, behind one narrow header
/// (sidecar JSON, templates by path). Models, pictures and clips come straight
/// from engine::Resources.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Core.h"

namespace game::content {

/// A JSON resource, or null when missing or damaged.
nlohmann::json LoadJson(const std::string& name);
/// Registers a template builder under `path`.
void RegisterTemplate(const std::string& path, std::function<engine::GameObject*(engine::Transform* parent)> build);
/// Builds a registered template (null with one log line when unknown).
engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent, const engine::Vector3& position,
                                const engine::Quaternion& rotation);

}  // namespace game::content
