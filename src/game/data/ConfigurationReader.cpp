// Reads assets/configuration.json into a Configuration, checking every field's
// presence and type and the cross-references other code indexes by.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <optional>
#include <sstream>

#include "game/data/Configuration.h"
#include "engine/json/Json.h"
#include "game/data/JsonFile.h"

namespace game {

using nlohmann::json;

namespace {

// Builds the path of a keyed field for error messages, while At below does the same for an array
// element. Each nested reader extends the path it was given, so a failure deep in a list still
// names its exact place.
std::string Join(const std::string& path, const std::string& key) { return engine::JsonPath(path, key); }
std::string At(const std::string& path, size_t i) { return engine::JsonPath(path, i); }

/// The ranges numbers of the configuration may take.
constexpr int64_t kAnyInt = INT32_MIN, kMaxInt = INT32_MAX;
// The lower bound is -FLT_MAX because FLT_MIN is the smallest positive normal float, not the most
// negative one. Infinity lies outside both bounds.
constexpr double kAnyFloat = -FLT_MAX, kMaxFloat = FLT_MAX;

/// What a failed read returns: the default of whatever the reader was to make.
struct Failed {
    // Lets one `return Fail(...)` serve readers of every return type, since the compiler picks T
    // from the function it stands in. An int becomes 0, a vector empty, an enum its zero value and
    // a shared_ptr null, so a type used this way must be default constructible.
    template <typename T>
    operator T() const { return T{}; }
};

}  // namespace

/// Fills a Configuration's private fields (a friend of the class).
/// Reading never stops the program: the first bad field is kept (later reads go on
/// with defaults) and the caller turns it into the one error line.
class ConfigurationReader {
public:
    /// The first bad field, if any.
    const std::optional<engine::JsonFieldError>& Error() const { return _error; }

    // Walks the whole document in one pass and returns a Configuration even when fields were bad,
    // with defaults in their place. Only a root that is not an object gives a null pointer. The
    // caller must therefore look at Error() before it uses the result.
    std::shared_ptr<Configuration> Read(const json& root) {
        if (!root.is_object()) return Fail("", "expected an object at the top");
        auto c = std::make_shared<Configuration>();
        const std::string p;
        // Fields are read in statement order, and this order decides which of several bad fields
        // gets reported. Moving a line changes the message for a file with more than one mistake.
        c->_jumpTime = Amount(root, p, "JumpTime");
        c->_weaponBulletsCount = Count(root, p, "WeaponBulletsCount");
        c->_maps = List<MapInfoPreset>(root, p, "Maps", &ConfigurationReader::ReadMap);
        c->_mapSelectionColors = ReadSelection(Object(root, p, "MapSelectionColors"), "MapSelectionColors");
        c->_players = List<PlayerInfoPreset>(root, p, "Players", &ConfigurationReader::ReadPlayer);
        c->_playerSelectionColors = ReadSelection(Object(root, p, "PlayerSelectionColors"), "PlayerSelectionColors");
        c->_playerNonDamageTime = Amount(root, p, "PlayerNonDamageTime");
        // A lambda is needed here because String is overloaded, so its address alone would not
        // tell List which overload to take. The same goes for Color below.
        c->_lederboardNames = List<std::string>(root, p, "LederboardNames",
                                                [this](const json& v, const std::string& ip) { return String(v, ip); });
        c->_leaderboardColors = List<engine::Color>(root, p, "LeaderboardColors",
                                                    [this](const json& v, const std::string& ip) { return Color(v, ip); });
        c->_leaderboardPlayerColor = Color(root, p, "LeaderboardPlayerColor");
        c->_nextbots = List<NextbotInfoPreset>(root, p, "Nextbots", &ConfigurationReader::ReadNextbot);
        c->_IOSNextbots = List<NextbotInfoPreset>(root, p, "IOSNextbots", &ConfigurationReader::ReadNextbot);
        c->_skibidiToilets = List<NextbotInfoPreset>(root, p, "SkibidiToilets", &ConfigurationReader::ReadNextbot);
        c->_nextbotDefaultSpeed = Amount(root, p, "NextbotDefaultSpeed");
        c->_nextbotFollowSpeed = Amount(root, p, "NextbotFollowSpeed");
        c->_humanDefaultSpeed = Amount(root, p, "HumanDefaultSpeed");
        c->_humanRunSpeed = Amount(root, p, "HumanRunSpeed");
        c->_humanSkins = List<std::string>(root, p, "HumanSkins",
                                           [this](const json& v, const std::string& ip) { return String(v, ip); });
        c->_bulletDamageSize = Amount(root, p, "BulletDamageSize");
        // An optional key: when it is absent the member keeps the default that Configuration gives
        // it. When it is present it gets the full check, so a bad value is an error and does not
        // quietly fall back to that default.
        if (root.contains("HumanSearchRadius")) c->_humanSearchRadius = Sight(root, p, "HumanSearchRadius");
        if (root.contains("NextbotDetectionRadius"))
            c->_nextbotDetectionRadius = Sight(root, p, "NextbotDetectionRadius");
        if (root.contains("NextbotRespawnTime")) c->_nextbotRespawnTime = Amount(root, p, "NextbotRespawnTime");
        // The lower bound is 1, unlike the plain counts, so a round of zero length is refused.
        c->_roundTime = Int(root, p, "RoundTime", 1, kMaxInt);
        c->_humansRanks = List<RankPreset>(root, p, "HumansRanks", &ConfigurationReader::ReadRank);
        c->_nextbotsRanks = List<RankPreset>(root, p, "NextbotsRanks", &ConfigurationReader::ReadRank);
        c->EmptyWeaponIcon = String(root, p, "EmptyWeaponIcon");
        // If the object is missing, this is the shared empty object. Both Vec2 reads then fail as
        // well, but the message that remains is the one about EmptyWeaponRect itself.
        const json& rect = Object(root, p, "EmptyWeaponRect");
        c->EmptyWeaponRect = {Vec2(rect, "EmptyWeaponRect", "Position"), Vec2(rect, "EmptyWeaponRect", "Scale")};
        c->_storeWeapons = List<StoreWeaponPreset>(root, p, "StoreWeapons", &ConfigurationReader::ReadStoreWeapon);
        {
            const json& s = Object(root, p, "PlayerSkins");
            const std::string sp = "PlayerSkins";
            c->_playerSkins.HumanDefaultSkin = String(s, sp, "HumanDefaultSkin");
            c->_playerSkins.NextbotDefaultSkin = String(s, sp, "NextbotDefaultSkin");
            c->_playerSkins.Human = List<PlayerSkinPreset>(s, sp, "Human", &ConfigurationReader::ReadPlayerSkin);
            c->_playerSkins.Nextbot = List<PlayerSkinPreset>(s, sp, "Nextbot", &ConfigurationReader::ReadPlayerSkin);
        }
        c->_cars = List<CarInfoPreset>(root, p, "Cars", &ConfigurationReader::ReadCar);
        c->_quests = List<QuestInfoPreset>(root, p, "Quests", &ConfigurationReader::ReadQuest);
        c->_endlessQuests = List<QuestInfoPreset>(root, p, "EndlessQuests", &ConfigurationReader::ReadQuest);
        c->_allies = List<AlliesInfoPreset>(root, p, "Allies", &ConfigurationReader::ReadAlly);
        c->_constructObjects = List<ConstructObjectPreset>(root, p, "ConstructObjects", &ConfigurationReader::ReadConstruct);
        // Must come after SkibidiToilets is read, because each mission wave looks its variants up
        // in that list through *c. Read earlier, the list would be empty and every variant would
        // fail as unknown.
        c->_missionsSettings = List<MissionSettings>(root, p, "MissionsSettings",
                                                     [&](const json& o, const std::string& ip) {
                                                         return ReadMission(o, ip, *c);
                                                     });
        // Runs last since it compares lists with each other. It also runs after a failed field, so
        // it must cope with empty or default values; whatever it then reports is dropped in favour
        // of the earlier failure.
        Check(*c);
        return c;
    }

private:
    // Never cleared, so a reader serves one document: a second Read on the same object would still
    // report the first one's failure.
    std::optional<engine::JsonFieldError> _error;

    /// Keeps the first failure; the value converts to the default of what the reader returns.
    Failed Fail(std::string path, std::string what) {
        // Later failures are often just results of the first. A missing Price, for example, is
        // recorded as "missing", and the complaint about the null value read in its place is
        // ignored here.
        if (!_error) _error = engine::JsonFieldError{std::move(path), std::move(what)};
        return {};
    }

    /// Calls a reader given as a member function or as a callable.
    template <typename F>
    auto Call(F read, const json& v, const std::string& path) {
        // The test has to be `if constexpr`: a member pointer needs `this->*` and a lambda a plain
        // call, and the branch that does not fit F would not compile if it were instantiated.
        if constexpr (std::is_member_function_pointer_v<F>) return (this->*read)(v, path);
        else return read(v, path);
    }

    /// Read in place of a member that is missing or of the wrong kind.
    static const json& Nothing() {
        // A null JSON value. It is static because Member returns a reference, which must stay
        // valid after the call.
        static const json nothing;
        return nothing;
    }
    static const json& EmptyObject() {
        // Built with json::object() because a default-constructed json is null, and Object
        // promises its callers an object. Looking up any key in it finds nothing.
        static const json empty = json::object();
        return empty;
    }
    static const json& EmptyArray() {
        // Has size 0, so loops over a missing or mistyped array simply do not run.
        static const json empty = json::array();
        return empty;
    }

    // The one place where a required key is looked up. The reference it returns points into the
    // parsed document, or at the static null, so the document must outlive the reading. A key that
    // is present with the value null is not "missing" here; it is left to the type check of the
    // caller.
    const json& Member(const json& obj, const std::string& path, const char* key) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            Fail(Join(path, key), "missing");
            return Nothing();
        }
        return *it;
    }

    const json& Object(const json& obj, const std::string& path, const char* key) {
        const json& v = Member(obj, path, key);
        // When the key was absent, v is the static null, so this test fails too and the next line
        // calls Fail a second time. That has no effect, and "missing" stays the reported reason.
        if (v.is_object()) return v;
        Fail(Join(path, key), "expected an object");
        return EmptyObject();
    }

    const json& Array(const json& obj, const std::string& path, const char* key) {
        const json& v = Member(obj, path, key);
        // Works as in Object: an absent key keeps the "missing" message, and one of another type
        // gets "expected an array".
        if (v.is_array()) return v;
        Fail(Join(path, key), "expected an array");
        return EmptyArray();
    }

    // The *At functions check a value already in hand, while the versions taking a key fetch it
    // first. The engine reader fills `why` when it refuses a value, and that text becomes the
    // message; the result is then 0, even if 0 lies outside lo to hi.
    int IntAt(const json& v, const std::string& path, int64_t lo, int64_t hi) {
        int out = 0;
        std::string why;
        if (!engine::ReadInt(v, lo, hi, out, why)) return Fail(path, why);
        return out;
    }
    float FloatAt(const json& v, const std::string& path, double lo, double hi) {
        float out = 0;
        std::string why;
        if (!engine::ReadFloat(v, lo, hi, out, why)) return Fail(path, why);
        return out;
    }
    bool BoolAt(const json& v, const std::string& path) {
        bool out = false;
        std::string why;
        if (!engine::ReadBool(v, out, why)) return Fail(path, why);
        return out;
    }
    std::string StringAt(const json& v, const std::string& path) {
        std::string out, why;
        if (!engine::ReadString(v, out, why)) return Fail(path, why);
        return out;
    }


    // With no bounds given, the whole int range is allowed. Fields whose valid range depends on
    // other data, such as StoreId and RewardId, are read this way and narrowed later by Check or
    // CheckRanks.
    int Int(const json& obj, const std::string& path, const char* key, int64_t lo = kAnyInt, int64_t hi = kMaxInt) {
        return IntAt(Member(obj, path, key), Join(path, key), lo, hi);
    }
    /// Counts, prices, scores: never negative.
    int Count(const json& obj, const std::string& path, const char* key) { return Int(obj, path, key, 0, kMaxInt); }

    // The two Float overloads differ in their third argument, a bound here and a key below. A
    // literal 0 as the third argument would be ambiguous, since it converts equally well to double
    // and to a null const char*; write 0.0 for a bound.
    float Float(const json& v, const std::string& path, double lo = kAnyFloat, double hi = kMaxFloat) {
        return FloatAt(v, path, lo, hi);
    }
    float Float(const json& obj, const std::string& path, const char* key, double lo = kAnyFloat, double hi = kMaxFloat) {
        return Float(Member(obj, path, key), Join(path, key), lo, hi);
    }
    /// Speeds, times, sizes: finite and never negative.
    float Amount(const json& obj, const std::string& path, const char* key) { return Float(obj, path, key, 0.0, kMaxFloat); }

    bool Bool(const json& obj, const std::string& path, const char* key) {
        return BoolAt(Member(obj, path, key), Join(path, key));
    }

    std::string String(const json& v, const std::string& path) { return StringAt(v, path); }
    std::string String(const json& obj, const std::string& path, const char* key) {
        return String(Member(obj, path, key), Join(path, key));
    }

    // The file holds enumerators by name, not by number. E appears only in the return type, so
    // callers have to spell it out, as in Enum<MapType>(...).
    template <typename E>
    E Enum(const json& obj, const std::string& path, const char* key) {
        const json& v = Member(obj, path, key);
        // Has to precede get<std::string>(), which throws on a value that is not a string and
        // would break the rule that reading never stops the program.
        if (!v.is_string()) return Fail(Join(path, key), "expected an enumerator name");
        auto e = EnumParse<E>(v.get<std::string>());
        // The name found is quoted in the message so that a misspelling can be searched for in the
        // file. The caller receives the enum's zero value, which may be a real enumerator.
        if (!e) return Fail(Join(path, key), "unknown name \"" + v.get<std::string>() + "\"");
        return *e;
    }

    engine::Color Color(const json& v, const std::string& path) {
        // The size is checked before any indexing, because operator[] on a const json array does
        // not check its bounds. All four components are required; there is no default alpha.
        if (!v.is_array() || v.size() != 4) return Fail(path, "expected a colour [r, g, b, a]");
        // Braces guarantee evaluation from left to right, so the first bad component is the one
        // reported. The components may take any finite float and are not held to 0 to 1.
        return {Float(v[0], path + "[0]"), Float(v[1], path + "[1]"), Float(v[2], path + "[2]"),
                Float(v[3], path + "[3]")};
    }
    engine::Color Color(const json& obj, const std::string& path, const char* key) {
        return Color(Member(obj, path, key), Join(path, key));
    }

    engine::Vector2 Vec2(const json& obj, const std::string& path, const char* key) {
        const json& v = Member(obj, path, key);
        const std::string p = Join(path, key);
        // Same guard as in Color: exactly two elements, tested before v[0] and v[1] are touched.
        if (!v.is_array() || v.size() != 2) return Fail(p, "expected a vector [x, y]");
        return {Float(v[0], p + "[0]"), Float(v[1], p + "[1]")};
    }

    /// Reads an array field element by element with `read(element, elementPath)`.
    template <typename T, typename F>
    std::vector<T> List(const json& obj, const std::string& path, const char* key, F read) {
        // A missing or mistyped field gives the empty array, so List returns an empty vector and
        // the failure is already recorded.
        const json& arr = Array(obj, path, key);
        const std::string p = Join(path, key);
        std::vector<T> out;
        out.reserve(arr.size());
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string ip = At(p, i);
            // Strings and colours are the element types that are not JSON objects. A list of
            // another plain type, such as int, must be added to this condition, or each of its
            // elements will be refused as "expected an object".
            if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, engine::Color>) {
                out.push_back(Call(read, arr[i], ip));
            } else {
                // One element that is not an object discards the whole list, including the
                // elements already read. A bad field inside an object is milder: the element is
                // still added, with a default in that field.
                if (!arr[i].is_object()) return Fail(ip, "expected an object");
                out.push_back(Call(read, arr[i], ip));
            }
        }
        return out;
    }

    SelectionColorPreset ReadSelection(const json& o, const std::string& p) {
        // Positional, so On must stay before Off to match the order in SelectionColorPreset.
        return {Color(o, p, "On"), Color(o, p, "Off")};
    }

    /// A sight distance: above 0, at most Configuration::MaxSightRadius.
    float Sight(const json& o, const std::string& p, const char* key) {
        // The lower bound of 0.1 rules out zero, which Amount would accept.
        return Float(o, p, key, 0.1, Configuration::MaxSightRadius);
    }

    MapInfoPreset ReadMap(const json& o, const std::string& p) {
        // The values are positional and three of them are strings, so swapping two would still
        // compile and put the wrong text in each field.
        MapInfoPreset m{String(o, p, "Name"), Enum<MapType>(o, p, "Type"), String(o, p, "Preview"),
                        String(o, p, "Thumbnail")};
        // These four are optional overrides for a single map. An absent key leaves the member as
        // MapInfoPreset initialises it.
        if (o.contains("HumanSearchRadius")) m.HumanSearchRadius = Sight(o, p, "HumanSearchRadius");
        if (o.contains("NextbotDetectionRadius")) m.NextbotDetectionRadius = Sight(o, p, "NextbotDetectionRadius");
        // Held to at least 0.1, while the global NextbotFollowSpeed may be 0. A map that does not
        // want its own speed must leave the key out; writing 0 is an error.
        if (o.contains("NextbotFollowSpeed")) m.NextbotFollowSpeed = Float(o, p, "NextbotFollowSpeed", 0.1, kMaxFloat);
        if (o.contains("HumanRunSpeed")) m.HumanRunSpeed = Float(o, p, "HumanRunSpeed", 0.1, kMaxFloat);
        return m;
    }

    PlayerInfoPreset ReadPlayer(const json& o, const std::string& p) {
        return {String(o, p, "Name"), Enum<PlayerType>(o, p, "Type"), String(o, p, "Icon")};
    }

    // Shared by the Nextbots, IOSNextbots and SkibidiToilets lists, so it enforces only what holds
    // for all of them. StoreId accepts any int here, as Check applies different rules to it: equal
    // to the index for Nextbots, not negative for SkibidiToilets.
    NextbotInfoPreset ReadNextbot(const json& o, const std::string& p) {
        NextbotInfoPreset n;
        n.Name = String(o, p, "Name");
        n.Preview = String(o, p, "Preview");
        n.PreviewGif = String(o, p, "PreviewGif");
        n.IngameGif = String(o, p, "IngameGif");
        n.Sound = String(o, p, "Sound");
        n.Price = Count(o, p, "Price");
        n.StoreId = Int(o, p, "StoreId");
        n.TopSkin = Bool(o, p, "TopSkin");
        n.OnlySandbox = Bool(o, p, "OnlySandbox");
        n.IsGIF = Bool(o, p, "IsGIF");
        n.HideOnIOS = Bool(o, p, "HideOnIOS");
        n.OrderInBox = Int(o, p, "OrderInBox");
        n.MarkAsNew = Bool(o, p, "MarkAsNew");
        return n;
    }

    // What RewardId and RewardDescription must hold depends on RewardType, and the order of scores
    // depends on the neighbouring steps. Both are left to CheckRanks, which sees the complete
    // list.
    RankPreset ReadRank(const json& o, const std::string& p) {
        RankPreset r;
        r.RewardTitle = String(o, p, "RewardTitle");
        r.RewardDescription = String(o, p, "RewardDescription");
        r.RankName = String(o, p, "RankName");
        r.RankIcon = String(o, p, "RankIcon");
        r.TargetScore = Count(o, p, "TargetScore");
        r.RewardIcon = String(o, p, "RewardIcon");
        r.RewardType = Enum<RankRewardType>(o, p, "RewardType");
        r.RewardId = Int(o, p, "RewardId");
        return r;
    }

    WeaponSkin ReadWeaponSkin(const json& o, const std::string& p) {
        WeaponSkin s;
        s.Name = String(o, p, "Name");
        // Read by hand and not through List because the elements are themselves arrays, which List
        // would refuse. For [["a", "b"], ["c"]] the skin gets two parts, the first with two
        // materials and the second with one.
        const json& renderers = Array(o, p, "Renderers");
        for (size_t i = 0; i < renderers.size(); ++i) {
            const std::string rp = At(Join(p, "Renderers"), i);
            // Gives up the whole skin, name included, while a bad material name inside an inner
            // array only becomes an empty string. Either way the failure is recorded and the
            // configuration is rejected.
            if (!renderers[i].is_array()) return Fail(rp, "expected an array of materials");
            WeaponSkin::SkinMaterialsPreset part;
            for (size_t j = 0; j < renderers[i].size(); ++j) part.Materials.push_back(String(renderers[i][j], At(rp, j)));
            s._renderer.push_back(std::move(part));
        }
        return s;
    }

    StoreWeaponPreset ReadStoreWeapon(const json& o, const std::string& p) {
        StoreWeaponPreset w;
        w.Title = String(o, p, "Title");
        w.Type = Enum<StoreWeaponType>(o, p, "Type");
        w.Weapon = Enum<LootType>(o, p, "Weapon");
        w.Price = Count(o, p, "Price");
        w.AdsCount = Count(o, p, "AdsCount");
        w.Icon = String(o, p, "Icon");
        const json& rect = Object(o, p, "IconRect");
        // The path is extended with IconRect by hand because rect is already the inner object;
        // passing p alone would make the error point at the weapon itself.
        w.IconRect = {Vec2(rect, Join(p, "IconRect"), "Position"), Vec2(rect, Join(p, "IconRect"), "Scale")};
        w.Skins = List<WeaponSkin>(o, p, "Skins", &ConfigurationReader::ReadWeaponSkin);
        return w;
    }

    PlayerSkinPreset ReadPlayerSkin(const json& o, const std::string& p) {
        // Three strings in a row by position: Preview, PreviewGif, IngameGif. The compiler cannot
        // notice if two of them change places.
        return {String(o, p, "Preview"), String(o, p, "PreviewGif"), String(o, p, "IngameGif"), Bool(o, p, "IsGIF")};
    }

    CarInfoPreset ReadCar(const json& o, const std::string& p) {
        return {String(o, p, "Name"), String(o, p, "Preview"), Bool(o, p, "MarkAsNew")};
    }

    /// A quest's condition holds the one field its kind reads.
    QuestInfoData ReadQuestData(const json& o, const std::string& p, QuestType type) {
        // Fields that do not belong to the given kind keep the defaults of QuestInfoData, and such
        // keys in the file are ignored. If the quest's Type was unreadable, the kind is the enum's
        // zero value; anything that then fails is hidden behind the earlier error.
        QuestInfoData d;
        switch (type) {
            case QuestType::WinRound:
            case QuestType::StartMatch: d.PlayerType = Enum<PlayerType>(o, p, "PlayerType"); break;
            case QuestType::GetPlayerRank:
            case QuestType::GetNextbotRank: d.RankId = Int(o, p, "RankId"); break;
            case QuestType::Kill: d.TargetType = Enum<PlayerType>(o, p, "TargetType"); break;
            case QuestType::PickUpWeapon:
            case QuestType::BuyWeapon: {
                // A weapon name, or -1 for any weapon.
                const json& v = Member(o, p, "WeaponId");
                // The integer test comes first because get<int64_t>() throws on a string. Any
                // other number, 3 for instance, falls through to Enum and is refused, so weapons
                // can be given only by name.
                if (v.is_number_integer() && v.get<int64_t>() == -1) d.WeaponId = -1;
                else d.WeaponId = static_cast<int>(Enum<LootType>(o, p, "WeaponId"));
                break;
            }
            case QuestType::OpenMap: d.MapId = static_cast<int>(Enum<MapType>(o, p, "MapId")); break;
            case QuestType::SubcribeSocial: d.SocialType = Enum<SocialType>(o, p, "SocialType"); break;
            case QuestType::WatchAds: d.Type = Enum<AdType>(o, p, "Type"); break;
            // These kinds have no condition to read, yet ReadQuest still requires a Data object
            // for them; an empty one is enough.
            case QuestType::SpinFortuneWheel:
            case QuestType::None: break;
        }
        return d;
    }

    QuestInfoPreset ReadQuest(const json& o, const std::string& p) {
        QuestInfoPreset q;
        q.Title = String(o, p, "Title");
        q.Type = Enum<QuestType>(o, p, "Type");
        // Type must be read before Data, since it selects which field Data has to contain.
        q.Data = ReadQuestData(Object(o, p, "Data"), Join(p, "Data"), q.Type);
        q.TargetValue = Int(o, p, "TargetValue");
        q.GoldReward = Count(o, p, "GoldReward");
        q.Id = String(o, p, "Id");
        // Tested after the other fields, so a missing TargetValue, which reads as 0, is still
        // reported as "missing" and not as too small.
        if (q.TargetValue < 1) return Fail(Join(p, "TargetValue"), "must be at least 1");
        return q;
    }

    AlliesInfoPreset ReadAlly(const json& o, const std::string& p) {
        AlliesInfoPreset a;
        a.Name = String(o, p, "Name");
        a.Preview = String(o, p, "Preview");
        a.StoreId = Int(o, p, "StoreId");
        a.AdOnly = Bool(o, p, "AdOnly");
        a.AdCount = Count(o, p, "AdCount");
        a.Order = Int(o, p, "Order");
        a.MarkAsNew = Bool(o, p, "MarkAsNew");
        return a;
    }

    ConstructObjectPreset ReadConstruct(const json& o, const std::string& p) {
        return {String(o, p, "Name"), Enum<ConstructType>(o, p, "Type"), String(o, p, "Preview"),
                Int(o, p, "Order"), Bool(o, p, "AdOnly"), Bool(o, p, "MarkAsNew")};
    }

    // Needs the toilet list in c to be filled already. Each value and its Rewrite flag are both
    // required, even when the flag is false.
    MissionNextbotInfo ReadMissionNextbot(const json& o, const std::string& p, const Configuration& c) {
        MissionNextbotInfo m;
        // Mission waves spawn toilet nextbots: the variant names a toilet kind by its StoreId.
        const int id = Int(o, p, "NextBotsVariant");
        // Matches by StoreId and not by position in the list. If two toilets share an id, the
        // first one is taken.
        auto it = std::find_if(c._skibidiToilets.begin(), c._skibidiToilets.end(),
                               [&](const NextbotInfoPreset& t) { return t.StoreId == id; });
        if (it == c._skibidiToilets.end())
            return Fail(Join(p, "NextBotsVariant"), "no SkibidiToilets entry has StoreId " + std::to_string(id));
        m.NextBotsVariant = *it;
        m.Health = Amount(o, p, "Health");
        m.RewriteHealth = Bool(o, p, "RewriteHealth");
        m.SizeMultiplier = Amount(o, p, "SizeMultiplier");
        m.RewriteSize = Bool(o, p, "RewriteSize");
        m.RewriteSpeed = Bool(o, p, "RewriteSpeed");
        m.Speed = Amount(o, p, "Speed");
        m.RewriteMusic = Bool(o, p, "RewriteMusic");
        return m;
    }

    MissionWave ReadWave(const json& o, const std::string& p, const Configuration& c) {
        MissionWave w;
        // The lambda passes c through, as List hands its reader only the element and its path.
        w.NextBotsVariants = List<MissionNextbotInfo>(o, p, "NextBotsVariants", [&](const json& v, const std::string& ip) {
            return ReadMissionNextbot(v, ip, c);
        });
        w.TakeEnemiesFromList = Bool(o, p, "TakeEnemiesFromList");
        w.Count = Count(o, p, "Count");
        w.Timer = Bool(o, p, "Timer");
        // May be any int at this point, because only a timed wave depends on it; the check at the
        // end demands a positive value when Timer is set.
        w.Time = Int(o, p, "Time");
        w.RewriteBotsHealth = Bool(o, p, "RewriteBotsHealth");
        w.HealthValue = Amount(o, p, "HealthValue");
        w.WaveIcon = String(o, p, "WaveIcon");
        w.Size = Amount(o, p, "Size");
        // A wave that picks at random needs at least one variant to pick from.
        if (w.NextBotsVariants.empty() && (w.Timer || (!w.TakeEnemiesFromList && w.Count > 0)))
            return Fail(Join(p, "NextBotsVariants"), "a wave that picks at random needs at least one variant");
        if (w.Timer && w.Time <= 0) return Fail(Join(p, "Time"), "a timed wave needs a positive time");
        return w;
    }

    // Map and wave checks come after all fields are read, so a more exact failure from inside a
    // wave wins. A missing Waves key, for example, is reported as "missing" and not as a mission
    // without waves.
    MissionSettings ReadMission(const json& o, const std::string& p, const Configuration& c) {
        MissionSettings m;
        m.MapType = Enum<MapType>(o, p, "MapType");
        m.PlayerType = Enum<PlayerType>(o, p, "PlayerType");
        m.Waves = List<MissionWave>(o, p, "Waves", [&](const json& v, const std::string& ip) { return ReadWave(v, ip, c); });
        m.ShowHp = Bool(o, p, "ShowHp");
        if (!IsMissionMap(m.MapType)) return Fail(Join(p, "MapType"), "not a mission map");
        if (m.Waves.empty()) return Fail(Join(p, "Waves"), "a mission needs at least one wave");
        return m;
    }

    /// Keeps the failure for a check that has nothing to return.
    void Stop(std::string path, std::string what) { Fail(std::move(path), std::move(what)); }

    // Records the failure without ending Check, so the tests that follow must work on empty lists.
    bool NonEmpty(size_t n, const char* path) {
        if (n == 0) Fail(path, "must not be empty");
        return n != 0;
    }

    // Used by Check once each Nextbots entry is known to have a StoreId equal to its index. Asking
    // for id 39 then amounts to asking for at least 40 entries.
    static bool HasNextbot(const Configuration& c, int id) {
        return std::any_of(c._nextbots.begin(), c._nextbots.end(), [&](auto& n) { return n.StoreId == id; });
    }

    /// The indices and lengths the rest of the game relies on.
    void Check(const Configuration& c) {
        // From here on the order matters as well: the first broken rule is the one reported, and
        // each Stop below ends the method, so later rules may rely on earlier ones.
        NonEmpty(c._maps.size(), "Maps");
        NonEmpty(c._players.size(), "Players");
        NonEmpty(c._nextbots.size(), "Nextbots");
        NonEmpty(c._skibidiToilets.size(), "SkibidiToilets");
        NonEmpty(c._humanSkins.size(), "HumanSkins");
        NonEmpty(c._quests.size(), "Quests");
        NonEmpty(c._endlessQuests.size(), "EndlessQuests");
        NonEmpty(c._humansRanks.size(), "HumansRanks");
        NonEmpty(c._nextbotsRanks.size(), "NextbotsRanks");
        NonEmpty(c._storeWeapons.size(), "StoreWeapons");
        NonEmpty(c._lederboardNames.size(), "LederboardNames");
        // Extra colours are allowed; only a shortage is an error. With 10 names, 9 colours fail
        // and 12 pass.
        if (c._leaderboardColors.size() < c._lederboardNames.size())
            return Stop("LeaderboardColors", "needs at least as many colours as LederboardNames has names (" +
                                                 std::to_string(c._lederboardNames.size()) + ")");
        // Saved nextbot skin ids are both StoreIds and indices into the skin list.
        for (size_t i = 0; i < c._nextbots.size(); ++i)
            if (c._nextbots[i].StoreId != static_cast<int>(i))
                return Stop(At("Nextbots", i) + ".StoreId", "must equal the entry's index " + std::to_string(i));
        // Toilet resources are named "ToiletNextbot_{StoreId}".
        for (size_t i = 0; i < c._skibidiToilets.size(); ++i)
            if (c._skibidiToilets[i].StoreId < 0)
                return Stop(At("SkibidiToilets", i) + ".StoreId", "must not be negative");
        // The sandbox catalogue moves these three kinds to its front.
        for (int id : {27, 38, 39})
            if (!HasNextbot(c, id)) return Stop("Nextbots", "needs a kind with StoreId " + std::to_string(id));
        // Skin ids up to 34 are handed out by the round-end offers and the menu.
        const size_t minNextbotSkins = std::max<size_t>(35, c._nextbots.size());
        // With 40 nextbots the minimum is max(35, 40) = 40, so each nextbot StoreId, 0 to 39, is
        // also a valid index into the nextbot skins. Adding a nextbot therefore calls for a skin
        // as well.
        if (c._playerSkins.Nextbot.size() < minNextbotSkins)
            return Stop("PlayerSkins.Nextbot", "needs at least " + std::to_string(minNextbotSkins) + " skins");
        if (c._playerSkins.Human.size() < 6) return Stop("PlayerSkins.Human", "needs at least 6 skins");
        // Each side's ranks are checked against that side's own skin list, so the same RewardId
        // can be valid for one side and out of range for the other.
        CheckRanks(c._humansRanks, "HumansRanks", c._playerSkins.Human.size());
        CheckRanks(c._nextbotsRanks, "NextbotsRanks", c._playerSkins.Nextbot.size());
        // The player and the loot dress these weapons with their second skin.
        for (LootType t : {LootType::Weapon_14, LootType::Weapon_17, LootType::Weapon_18, LootType::Weapon_19}) {
            // Only the first entry for a weapon is examined, so a duplicate further down does not
            // make up for one with too few skins.
            auto it = std::find_if(c._storeWeapons.begin(), c._storeWeapons.end(), [&](auto& w) { return w.Weapon == t; });
            if (it == c._storeWeapons.end())
                return Stop("StoreWeapons", "needs a weapon " + EnumName(t));
            if (it->Skins.size() < 2)
                return Stop(At("StoreWeapons", size_t(it - c._storeWeapons.begin())) + ".Skins",
                            EnumName(t) + " needs at least 2 skins");
        }
        for (LootType t : {LootType::Weapon_11, LootType::Weapon_15, LootType::Weapon_16})
            if (std::none_of(c._storeWeapons.begin(), c._storeWeapons.end(), [&](auto& w) { return w.Weapon == t; }))
                return Stop("StoreWeapons", "needs a weapon " + EnumName(t));
        // Every mission map offered in the menu needs its waves.
        for (size_t i = 0; i < c._maps.size(); ++i) {
            // The rule runs one way: a mission map in Maps must have an entry in MissionsSettings,
            // but an entry whose map is not in Maps is accepted.
            if (!IsMissionMap(c._maps[i].Type)) continue;
            if (std::none_of(c._missionsSettings.begin(), c._missionsSettings.end(),
                             [&](auto& m) { return m.MapType == c._maps[i].Type; }))
                return Stop("MissionsSettings", "no entry for the mission map " + EnumName(c._maps[i].Type) +
                                                    " (" + At("Maps", i) + ")");
        }
    }

    // Stops at the first bad step. `skins` is the size of the skin list that Skin rewards index
    // into.
    void CheckRanks(const std::vector<RankPreset>& ranks, const char* name, size_t skins) {
        for (size_t i = 0; i < ranks.size(); ++i) {
            // Scores must rise strictly, so 0, 100, 100 fails at the third step, where the gap
            // would be 0. The first step has no predecessor and is only held to the non-negative
            // range that ReadRank applies.
            const RankPreset& r = ranks[i];
            const std::string p = At(name, i);
            // The rank table divides by the gap to the next step.
            if (i > 0 && r.TargetScore <= ranks[i - 1].TargetScore)
                return Stop(p + ".TargetScore", "must be above the previous step's");
            switch (r.RewardType) {
                case RankRewardType::Gold: {
                    const std::string& d = r.RewardDescription;
                    // At most nine digits keeps the amount at 999999999 or below, which fits a
                    // 32-bit int; ten digits might not. "500" passes, while "-5", "1,000" and an
                    // empty text are refused.
                    if (d.empty() || !std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) ||
                        d.size() > 9)
                        return Stop(p + ".RewardDescription", "a gold reward needs its amount as decimal digits");
                    break;
                }
                case RankRewardType::Map:
                    if (r.RewardId < 0 || r.RewardId > 2) return Stop(p + ".RewardId", "a map reward needs 0, 1 or 2");
                    break;
                case RankRewardType::Skin:
                    // With 6 skins the valid ids are 0 to 5.
                    if (r.RewardId < 0 || size_t(r.RewardId) >= skins)
                        return Stop(p + ".RewardId", "not an index of the side's skin list");
                    break;
                // No rule is applied to RewardId for these kinds, so any int passes.
                case RankRewardType::Weapon:
                case RankRewardType::None: break;
            }
        }
    }
};

// Turns text into a result whose data is never null: the configuration read, or a default one
// together with an error line. The source name serves only as the prefix of that line.
ConfigurationLoadResult LoadConfigurationText(const std::string& text, const std::string& sourceName) {
    ConfigurationLoadResult result;
    json root;
    std::string parseError;
    engine::JsonLimits limits;
    // Only the size limit is set here; the other limits keep the defaults of JsonLimits.
    limits.maxBytes = kMaxConfigurationBytes;
    if (!engine::ParseJsonText(text, root, parseError, limits)) {
        result.error = sourceName + ": " + parseError;
        result.data = std::make_shared<Configuration>();
        return result;
    }
    ConfigurationReader reader;
    std::shared_ptr<Configuration> data = reader.Read(root);
    // Must be tested before data is used, because Read may have returned null. A partly filled
    // configuration is thrown away and replaced by a fresh default, so callers never see a mixture
    // of file values and defaults.
    if (reader.Error()) {
        result.error = sourceName + ": " + reader.Error()->Message();
        result.data = std::make_shared<Configuration>();
    } else {
        result.data = std::move(data);
    }
    return result;
}

ConfigurationLoadResult LoadConfiguration(const std::string& path) {
    std::string text, error;
    // Keeps what follows the last slash, so "assets/configuration.json" is reported as
    // "configuration.json". A path without a slash is used whole; adding 1 to npos would wrap to
    // 0, but the case is spelled out.
    const std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // The same byte cap is passed on to the parser, which also covers text given directly to
    // LoadConfigurationText.
    const engine::FileReadStatus status = engine::ReadFileCapped(path, kMaxConfigurationBytes, text, error);
    if (status != engine::FileReadStatus::Ok) {
        ConfigurationLoadResult r;
        r.error = name + ": " + error;
        // Lets the caller tell an absent file from one that exists but could not be read. In both
        // cases error is set and data holds the defaults.
        r.missing = status == engine::FileReadStatus::Missing;
        r.data = std::make_shared<Configuration>();
        return r;
    }
    return LoadConfigurationText(text, name);
}

}  // namespace game
