/*
 * Builds the privacy consent dialog: a veil over the whole parent and a centred card with the text
 * and three buttons. The buttons only forward clicks to the GDPR object, which holds the logic.
 * The finished panel is switched off and then handed to that object, and the caller gets pointers
 * to the panel and the buttons.
 */
#include "game/ui/menu/ConsentPanel.h"

#include "game/services/GDPR.h"

namespace game {

using namespace engine;
using namespace engine::ui;

ConsentPanel BuildConsentPanel(RectTransform* parent, GDPR& gdpr, bool sendsReports) {
    ConsentPanel c;
    RectTransform* root = UIFactory::Element("ConsentPanel", parent);
    root->StretchToParent();
    Image* veil = UIFactory::Panel(root, Color(0.02f, 0.02f, 0.06f, 0.78f));
    veil->GetComponent<RectTransform>()->StretchToParent();
    Image* card = UIFactory::Panel(root, Color::Bytes(32, 38, 72));
    RectTransform* p = card->GetComponent<RectTransform>();
    p->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1400, 760});

    Text* title = UIFactory::Label(p, "YOUR PRIVACY", 72, true);
    title->color = Color::Bytes(255, 214, 60);
    title->outline = true;
    title->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 110});
    // The text says where the statistics go: a configured analytics address receives them.
    const char* where = sendsReports ? "on this device and sends them to the game's server"
                                     : "on this device";
    Text* body = UIFactory::Label(p,
                                  std::string("Flatface keeps anonymous play statistics ") + where +
                                      " to make the game better. They never hold your name or anything you "
                                      "type. Please read our privacy policy and terms, and accept them to go on.",
                                  38);
    body->color = Color::Bytes(225, 230, 255);
    // The width is relative to the card: 1400 - 160 leaves 1240 units. The text box ends 460 units
    // below the top, clear of the buttons, which start at 576.
    body->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -160}, {-160, 300});

    // The handlers hold this handle by value and resolve it at each click, so a click after the
    // GDPR object is gone does nothing.
    Ref<GDPR> owner(&gdpr);
    c.privacy = UIFactory::TextButton(p, "PRIVACY POLICY", Color::Bytes(90, 120, 230));
    // The three buttons are 400 wide and pinned to the left, centre and right of the card: 60 to
    // 460, 500 to 900 and 940 to 1340, which leaves gaps of 40.
    c.privacy->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {60, 40}, {400, 144});
    c.privacy->onClick.Subscribe([owner] { if (GDPR* g = owner.Get()) g->OpenPrivacy(); });
    c.terms = UIFactory::TextButton(p, "TERMS", Color::Bytes(90, 120, 230));
    c.terms->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {400, 144});
    c.terms->onClick.Subscribe([owner] { if (GDPR* g = owner.Get()) g->OpenTerms(); });
    c.accept = UIFactory::TextButton(p, "ACCEPT", Color::Bytes(70, 200, 90));
    c.accept->GetComponent<RectTransform>()->Set({1, 0}, {1, 0}, {1, 0}, {-60, 40}, {400, 144});
    c.accept->onClick.Subscribe([owner] { if (GDPR* g = owner.Get()) g->Accept(); });

    c.panel = root->GetGameObject();
    c.panel->SetActive(false);
    gdpr.panelGDPR.Reset(c.panel);
    return c;
}

}  // namespace game
