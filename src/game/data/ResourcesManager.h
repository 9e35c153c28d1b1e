#pragma once
/// The heavy sandbox and mission content (allies, cars, building pieces,
/// toilet nextbots) ships as four content bundles, one per category, in the
/// streaming-assets folder. A bundle opens the first time one of its items is
/// needed; the engine's resources keep the bundle and its items until
/// Resources::ClearCache.
#include <memory>
#include <string>

#include "engine/resources/Resources.h"

namespace game {

class ResourcesManager {
public:
    enum class Category : int { Allies = 0, Cars = 1, Constructs = 2, Toilets = 3 };

    /// The item `name` of the category's bundle ("Allies_3", "Car_Jeep",
    /// "Bridge", "ToiletNextbot_5"); nullptr (and one log line) when the bundle
    /// or the item does not exist. The same name gives the same item.
    static std::shared_ptr<const engine::BundleItem> GetItemTemplate(Category category, const std::string& name);
    /// Every category is a bundle category.
    static bool IsAssetBundleCategory(Category) { return true; }
    /// The bundle file name of a category: its name in lower case.
    static std::string BundleName(Category category);
    /// How many bundles are open now (tests).
    static int OpenedBundles();
};

}  // namespace game
