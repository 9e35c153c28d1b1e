#pragma once
/// Scene object helpers.
namespace engine { class Transform; }

namespace game {

class SceneObjectsTools {
public:
    /// Destroys every child object of `from` (at the end of the frame) and returns how many there were.
    static int DestroyChilds(engine::Transform& from);
};

}  // namespace game
