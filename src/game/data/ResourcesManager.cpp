#include "game/data/ResourcesManager.h"

#include "engine/core/Core.h"

namespace game {

namespace {
const char* CategoryName(ResourcesManager::Category c) {
    switch (c) {
        case ResourcesManager::Category::Allies: return "Allies";
        case ResourcesManager::Category::Cars: return "Cars";
        case ResourcesManager::Category::Constructs: return "Constructs";
        case ResourcesManager::Category::Toilets: return "Toilets";
    }
    return "Unknown";
}
}  // namespace

std::string ResourcesManager::BundleName(Category category) {
    std::string name = CategoryName(category);
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

std::shared_ptr<const engine::BundleItem> ResourcesManager::GetItemTemplate(Category category, const std::string& name) {
    // The engine opens the bundle on the first request, keeps its items and forgets
    // both with Resources::ClearCache; a missing bundle or item logs there.
    engine::Log::Infof("Load from bundle: {0} / {1}", CategoryName(category), name);
    return engine::Resources::LoadBundleItem(BundleName(category), name);
}

int ResourcesManager::OpenedBundles() { return engine::Resources::OpenBundleCount(); }

}  // namespace game
