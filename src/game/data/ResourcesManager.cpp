#include "game/data/ResourcesManager.h"

#include <set>
#include <unordered_map>

#include "engine/core/Core.h"

namespace game {

namespace {
struct State {
    std::unordered_map<std::string, std::shared_ptr<const engine::BundleItem>> itemsCache;
    std::set<int> assetBundles;
};
State& S() {
    static State s;
    return s;
}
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
    State& s = S();
    if (auto it = s.itemsCache.find(name); it != s.itemsCache.end()) return it->second;
    const std::string bundle = BundleName(category);
    if (!s.assetBundles.contains(int(category))) {
        // Opening happens on the first item request; a missing bundle fails there.
        if (engine::Resources::BundleItemNames(bundle).empty()) {
            engine::Log::Errorf("Content bundle cannot be opened: {0}", bundle);
            return nullptr;
        }
        s.assetBundles.insert(int(category));
    }
    engine::Log::Infof("Load from bundle: {0} / {1}", CategoryName(category), name);
    auto item = engine::Resources::LoadBundleItem(bundle, name);
    if (item) s.itemsCache.emplace(name, item);
    return item;
}

int ResourcesManager::OpenedBundles() { return int(S().assetBundles.size()); }

void ResourcesManager::ResetForTests() { S() = State{}; }

}  // namespace game
