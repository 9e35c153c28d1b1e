// The weapons' feedback: the sounds their animation states play (one set per family, shots
// that vary), and the store skins on the first-person models and their magazines.
#include <algorithm>
#include <set>

#include "CharacterFixture.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/player/ServiceLocator.h"
#include "game/player/weapons/PlayerWeapon.h"
#include "game/player/weapons/WeaponAttachmentManager.h"

namespace character_test {

namespace {

struct Heard {
    std::string clip;
    float pitch, delay;
};

/// The generated content, for as long as the test lasts (set before the rig loads its clips).
struct GeneratedAssets {
    std::string previous = Resources::Root();
    GeneratedAssets() { Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets"); }
    ~GeneratedAssets() { Resources::SetRoot(previous); }
};

/// A rigged player that is the registry's character, with every sound it plays written down.
struct SoundFixture : GeneratedAssets, CharacterFixture {
    std::vector<Heard> heard;
    SoundFixture() {
        ServiceLocator::Current().GameMode().ForceSet(character);
        ServiceLocator::Current().AudioManager().played = [this](const std::string& clip, const AudioSettings& s,
                                                                 float delay) {
            // Clips are named by their file: keep the resource name ("Sounds/Weapons/SMG/Fire_0").
            const size_t from = clip.rfind("Sounds/"), dot = clip.rfind('.');
            const std::string name = clip.substr(from == std::string::npos ? 0 : from);
            heard.push_back({dot != std::string::npos && dot > from ? name.substr(0, name.size() - (clip.size() - dot)) : name,
                             s.pitch, delay});
        };
    }
    ~SoundFixture() { ServiceLocator::Current().AudioManager().played = nullptr; }
    std::vector<std::string> Clips(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const Heard& h : heard)
            if (h.clip.rfind(prefix, 0) == 0) out.push_back(h.clip.substr(prefix.size()));
        return out;
    }
    void FireOnce() {
        character->TryToFire(InputPhase::Started);
        character->TryToFire(InputPhase::Performed);
        harness.Step(0.001f);
        character->TryToFire(InputPhase::Canceled);
    }
};

}  // namespace

TEST(WeaponSounds, AnimationStatesPlayTheirFamilysClips) {
    struct Case { int slot; const char* family; bool spare; std::vector<std::string> expected; };
    // Each case empties the weapon with its last shot; with a spare magazine it reloads by itself.
    const std::vector<Case> cases = {
        {4, "Rifle", true, {"Fire", "ReloadEmpty"}},
        {8, "Sniper", false, {"Fire", "FireEmpty"}},  // the last round: no bolt, and the next press clicks
        {5, "Shotgun", true, {"Fire", "ReloadOpen", "ReloadInsert", "ReloadClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        SoundFixture f;
        Weapon* w = f.Equip(c.slot);
        f.harness.StepSeconds(0.6f);
        const std::string dir = std::string("Sounds/Weapons/") + c.family + "/";
        EXPECT_EQ(f.Clips(dir), std::vector<std::string>{"Unholster"}) << "taking a weapon out";
        f.heard.clear();
        auto* am = w->attachmentManager.Get();
        if (!c.spare) am->magazineIndex = int(am->magazineArray.size()) - 1;
        w->ammunitionCurrent = 1;
        f.FireOnce();
        f.harness.StepSeconds(0.5f);
        if (!c.spare) f.FireOnce();
        f.harness.StepSeconds(5.0f);
        std::vector<std::string> got = f.Clips(dir);
        for (std::string& g : got)
            if (g.rfind("Fire_", 0) == 0) g = "Fire";
        // A cycled reload inserts round after round; keep one of each in a row.
        got.erase(std::unique(got.begin(), got.end()), got.end());
        EXPECT_EQ(got, c.expected);
    }
    // A bolt-action rifle with rounds left cycles its bolt after the shot, a moment into the state.
    SoundFixture f;
    f.Equip(8);
    f.harness.StepSeconds(0.6f);
    f.heard.clear();
    f.FireOnce();
    f.harness.StepSeconds(1.0f);
    const auto bolt = std::find_if(f.heard.begin(), f.heard.end(), [](const Heard& h) { return h.clip == "Sounds/Weapons/Sniper/BoltAction"; });
    ASSERT_NE(bolt, f.heard.end());
    EXPECT_GT(bolt->delay, 0.0f);
}

TEST(WeaponSounds, AutomaticFireVariesItsShotsAndTheTitanNeverClicksEmpty) {
    SoundFixture f;
    Weapon* w = f.Equip(9);  // an automatic SMG
    ASSERT_TRUE(w->IsAutomatic());
    f.harness.StepSeconds(0.6f);
    f.heard.clear();
    f.character->TryToFire(InputPhase::Started);
    for (int i = 0; i < 400 && w->ShotsCreated() < 16; ++i) {
        f.character->TryToFire(InputPhase::Performed);
        f.harness.Step(0.005f);
    }
    f.character->TryToFire(InputPhase::Canceled);
    std::set<std::string> clips;
    std::set<float> pitches;
    for (const Heard& h : f.heard)
        if (h.clip.rfind("Sounds/Weapons/SMG/Fire_", 0) == 0) {
            clips.insert(h.clip);
            pitches.insert(h.pitch);
            EXPECT_NEAR(h.pitch, 1.0f, 0.0701f);
        }
    EXPECT_EQ(int(f.Clips("Sounds/Weapons/SMG/Fire_").size()), w->ShotsCreated()) << "one report per shot";
    EXPECT_GE(clips.size(), 2u);
    EXPECT_GE(pitches.size(), 12u) << "no two shots alike";

    // An empty weapon with no spare: the human hears the click, the titan does not.
    for (PlayerType side : {PlayerType::Human, PlayerType::SuperTitan}) {
        f.side = side;
        auto* am = w->attachmentManager.Get();
        am->magazineIndex = int(am->magazineArray.size()) - 1;
        w->ammunitionCurrent = 0;
        f.heard.clear();
        f.harness.StepSeconds(0.3f);
        f.FireOnce();
        f.harness.StepSeconds(0.3f);
        EXPECT_EQ(f.Clips("Sounds/Weapons/SMG/FireEmpty").size(), side == PlayerType::Human ? 1u : 0u) << EnumName(side);
    }
}

namespace {

std::vector<std::string> MaterialNames(const MeshRenderer* r) {
    std::vector<std::string> names;
    for (const auto& m : r->materials) names.push_back(m ? m->name : "");
    return names;
}

Color MeanColour(const std::string& picture) {
    auto t = Resources::LoadTexture(picture);
    if (!t) return Color(0, 0, 0, 0);
    double sum[3] = {0, 0, 0}, weight = 0;
    const auto& px = t->image.pixels;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const double a = px[i + 3] / 255.0;
        for (int k = 0; k < 3; ++k) sum[k] += px[i + size_t(k)] / 255.0 * a;
        weight += a;
    }
    if (weight <= 0) return Color(0, 0, 0, 0);
    return Color(float(sum[0] / weight), float(sum[1] / weight), float(sum[2] / weight), 1);
}

}  // namespace

TEST(WeaponSkins, SkinnedVariantsWearTheirStoreSkinsOnBodyAndMagazines) {
    struct Case { LootType variant, base; int slot; };
    for (Case c : {Case{LootType::Weapon_17, LootType::Weapon_1, 1}, Case{LootType::Weapon_18, LootType::Weapon_4, 4},
                   Case{LootType::Weapon_19, LootType::Weapon_3, 3}}) {
        SCOPED_TRACE(EnumName(c.variant));
        GeneratedAssets assets;
        CharacterFixture f;
        Weapon* w = f.Equip(c.slot);
        auto* dress = w->GetComponent<PlayerWeapon>();
        ASSERT_NE(dress, nullptr);
        ASSERT_EQ(dress->_skinRenderers.size(), 2u) << "the body and the loaded magazine";
        MeshRenderer* body = dress->_skinRenderers[0].Get();
        MeshRenderer* magazine = dress->_skinRenderers[1].Get();
        ASSERT_EQ(body->materials.size(), 3u) << "paint, accent, details";
        const auto plain = MaterialNames(body);

        const StoreWeaponPreset store = Configuration::Data().GetStoreWeapon(c.variant);
        ASSERT_GE(store.Skins.size(), 2u);
        f.character->AddMagazine(2);
        f.character->SetWeaponSkin(store.Skins[1]);
        f.character->UpdateMagazinesSkin();
        EXPECT_EQ(f.character->WeaponSkinName(), store.Skins[1].Name);
        EXPECT_EQ(MaterialNames(body), store.Skins[1].GetRenderer()[0].Materials);
        EXPECT_EQ(MaterialNames(magazine), store.Skins[1].GetRenderer()[1].Materials);
        EXPECT_NE(MaterialNames(body), plain);
        // The variant's paint is a pattern; its magazines (the spares too) wear the same.
        EXPECT_TRUE(body->materials[0]->texture) << body->materials[0]->name;
        for (const auto& ref : w->attachmentManager->magazineArray) {
            const auto* r = ref->GetComponent<MeshRenderer>();
            if (r) {
                EXPECT_EQ(r->materials, magazine->materials);
            }
        }

        // The skin stays through a weapon switch; the base skin takes it off again.
        f.Equip(c.slot == 1 ? 4 : 1);
        f.Equip(c.slot);
        EXPECT_EQ(MaterialNames(body), store.Skins[1].GetRenderer()[0].Materials);
        f.character->SetWeaponSkin(store.Skins[0]);
        EXPECT_EQ(MaterialNames(body), store.Skins[0].GetRenderer()[0].Materials);

        // In the store the variant looks clearly unlike the weapon it is made on.
        const Color a = MeanColour(store.Icon), b = MeanColour(Configuration::Data().GetStoreWeapon(c.base).Icon);
        EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.25f) << store.Icon;
    }
}

TEST(WeaponSkins, ASkinThatDoesNotFitTheWeaponIsRefusedAndChangesNothing) {
    GeneratedAssets assets;
    CharacterFixture f;
    Weapon* w = f.Equip(4);
    auto* dress = w->GetComponent<PlayerWeapon>();
    MeshRenderer* body = dress->_skinRenderers[0].Get();
    const auto before = body->materials;
    const StoreWeaponPreset store = Configuration::Data().GetStoreWeapon(LootType::Weapon_4);
    WeaponSkin fewerParts = store.Skins[1];
    fewerParts._renderer.resize(1);
    WeaponSkin fewerMaterials = store.Skins[1];
    fewerMaterials._renderer[1].Materials.resize(2);
    for (const WeaponSkin& bad : {fewerParts, fewerMaterials}) {
        EXPECT_FALSE(dress->SetSkin(bad.GetRenderer()));
        EXPECT_EQ(body->materials, before);
    }
    // A material that is not there dresses the slot in the model's own colours.
    WeaponSkin missing = store.Skins[1];
    missing._renderer[0].Materials[0] = "Materials/Weapons/NoSuchPaint";
    EXPECT_TRUE(dress->SetSkin(missing.GetRenderer()));
    EXPECT_EQ(body->materials[0]->color, Color::White());
    EXPECT_FALSE(body->materials[0]->texture);
}

}  // namespace character_test
