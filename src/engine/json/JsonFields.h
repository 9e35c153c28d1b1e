#pragma once
/// Typed reads of JSON values with the value's path ("Store.BoughtWeapons[2].Type")
/// and an allowed range. Two styles over the same checks:
///  - `Read*` returns false and says what is wrong, for tolerant loaders that
///    drop or default one bad entry and keep the rest;
///  - `JsonObjectReader` and the `*At` functions throw `JsonFieldError`, for
///    loaders where any bad field rejects the whole document.
/// Floats must be finite and inside their range; integers must fit theirs (a
/// number like 18446744073709551615 never wraps to -1).
#include <nlohmann/json_fwd.hpp>

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// One bad field: where it is and what is wrong with it.
struct JsonFieldError {
    std::string path;
    std::string what;
    /// "path: what", or just `what` at the top.
    std::string Message() const;
};

/// "parent.key" (just "key" at the top).
std::string JsonPath(std::string_view parent, std::string_view key);
/// "parent[i]".
std::string JsonPath(std::string_view parent, size_t index);

/// Integer in [lo, hi]; false with `why` ("expected an integer", "out of range 0..20").
bool ReadInt(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t& out, std::string& why);
/// Same, into an int.
bool ReadInt(const nlohmann::json& v, int64_t lo, int64_t hi, int& out, std::string& why);
/// Finite number in [lo, hi].
bool ReadFloat(const nlohmann::json& v, double lo, double hi, float& out, std::string& why);
bool ReadBool(const nlohmann::json& v, bool& out, std::string& why);
bool ReadString(const nlohmann::json& v, std::string& out, std::string& why);

/// Throwing forms for one value at `path`.
int IntAt(const nlohmann::json& v, const std::string& path, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX);
float FloatAt(const nlohmann::json& v, const std::string& path, double lo = -FLT_MAX, double hi = FLT_MAX);
bool BoolAt(const nlohmann::json& v, const std::string& path);
std::string StringAt(const nlohmann::json& v, const std::string& path);

/// Strict reads of one object's members; every failure throws JsonFieldError
/// naming the member's path.
class JsonObjectReader {
public:
    /// Throws when `object` is not an object.
    JsonObjectReader(const nlohmann::json& object, std::string path);

    const std::string& Path() const { return _path; }
    std::string PathOf(std::string_view key) const { return JsonPath(_path, key); }
    const nlohmann::json& Json() const { return _object; }
    bool Has(const char* key) const;
    /// The member; throws "missing" when absent.
    const nlohmann::json& Member(const char* key) const;

    int Int(const char* key, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) const;
    float Float(const char* key, double lo = -FLT_MAX, double hi = FLT_MAX) const;
    /// `fallback` when the member is absent; a present member must be valid.
    float FloatOr(const char* key, float fallback, double lo = -FLT_MAX, double hi = FLT_MAX) const;
    bool Bool(const char* key) const;
    std::string String(const char* key) const;
    /// `fallback` when the member is absent.
    std::string StringOr(const char* key, const std::string& fallback) const;
    JsonObjectReader Object(const char* key) const;
    /// The member, which must be an array.
    const nlohmann::json& Array(const char* key) const;

private:
    const nlohmann::json& _object;
    std::string _path;
};

}  // namespace engine
