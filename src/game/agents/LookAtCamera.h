#pragma once
/// Turns its object every frame so that its forward axis points at the main
/// camera (a face card or a sign that should always be seen from the front).
#include "engine/core/Core.h"

namespace game {

class LookAtCamera final : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
