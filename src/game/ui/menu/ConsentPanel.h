#pragma once
/// The data-protection consent panel over the main menu: a short text, the
/// accept button and links to the privacy policy and the terms. It lives under
/// the menu's window, so it is seen only in the menu, never over a match.
#include "engine/ui/UI.h"

namespace game {

class GDPR;

struct ConsentPanel {
    engine::GameObject* panel = nullptr;
    engine::ui::Button* accept = nullptr;
    engine::ui::Button* privacy = nullptr;
    engine::ui::Button* terms = nullptr;
};

/// Builds the panel (hidden) under `parent` with its buttons wired to `gdpr`,
/// and hands it to `gdpr` as its panelGDPR. `sendsReports`: an analytics address
/// is configured, and the text says the statistics are sent there.
ConsentPanel BuildConsentPanel(engine::ui::RectTransform* parent, GDPR& gdpr, bool sendsReports);

}  // namespace game
