#pragma once
/// Put beside a button: a tap opens the game's messenger channel page
/// (ServiceSettings::channelUrl) in the system browser.
#include "engine/ui/UI.h"

namespace game {

class OpenTelegramButton : public engine::Component {
public:
    /// The button; the one on the same object when left empty.
    engine::Ref<engine::ui::Button> button;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _click = 0;
};

}  // namespace game
