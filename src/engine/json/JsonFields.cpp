/*
 * Reads typed, range-checked values from parsed JSON in three layers. The Read functions return
 * false with a reason and leave the output untouched; the At functions throw that reason as a
 * JsonFieldError with the field's path. JsonObjectReader finds members by key and hands them to
 * the At functions, so a caller can read a whole object and catch one error type.
 */
#include "engine/json/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Formats bounds for error messages. Limits at or beyond the float maximum are shown as words,
// since their digits would run to dozens of places.
std::string Range(double lo, double hi) {
    auto text = [](double v) {
        if (v <= -FLT_MAX) return std::string("-max");
        if (v >= FLT_MAX) return std::string("max");
        std::string s = std::to_string(v);
        // "0.250000" -> "0.25", "3.000000" -> "3".
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            // The point stops the loop above, so 10.000000 ends as 10 and keeps its own zero.
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        return s;
    };
    return text(lo) + ".." + text(hi);
}
}  // namespace

std::string JsonFieldError::Message() const { return path.empty() ? what : path + ": " + what; }

// Joins with a dot, as in "a" and "b" to "a.b"; at the top level the key stands alone, without a
// leading dot.
std::string JsonPath(std::string_view parent, std::string_view key) {
    if (parent.empty()) return std::string(key);
    std::string p(parent);
    p += '.';
    p += key;
    return p;
}

std::string JsonPath(std::string_view parent, size_t index) {
    return std::string(parent) + "[" + std::to_string(index) + "]";
}

bool ReadInt(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t& out, std::string& why) {
    if (v.is_number_unsigned()) {
        // Above INT64_MAX it would wrap when read as signed.
        const uint64_t u = v.get<uint64_t>();
        // A negative hi is tested first because the cast would turn -1 into the largest uint64_t
        // and let every value through.
        if (hi < 0 || u > static_cast<uint64_t>(hi)) {
            why = "out of range " + std::to_string(lo) + ".." + std::to_string(hi);
            return false;
        }
        // The value is now at most hi, so it fits int64_t and the cast keeps it.
        if (static_cast<int64_t>(u) < lo) {
            why = "out of range " + std::to_string(lo) + ".." + std::to_string(hi);
            return false;
        }
        out = static_cast<int64_t>(u);
        return true;
    }
    // The parser stores non-negative integers as unsigned, so mainly negative ones get here. A
    // number written as 3.0 is a float and is refused.
    if (!v.is_number_integer()) {
        why = "expected an integer";
        return false;
    }
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) {
        why = "out of range " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    out = n;
    return true;
}

bool ReadInt(const nlohmann::json& v, int64_t lo, int64_t hi, int& out, std::string& why) {
    int64_t n = 0;
    // Narrowing the bounds to int first makes the later cast lossless. The message then names the
    // narrowed range: a hi of 5000000000 is reported as 2147483647.
    if (!ReadInt(v, std::max<int64_t>(lo, INT32_MIN), std::min<int64_t>(hi, INT32_MAX), n, why)) return false;
    out = static_cast<int>(n);
    return true;
}

// Integers are accepted as well. Both bounds are inclusive and compared as doubles, before the
// value is rounded to a float.
bool ReadFloat(const nlohmann::json& v, double lo, double hi, float& out, std::string& why) {
    if (!v.is_number()) {
        why = "expected a number";
        return false;
    }
    const double d = v.get<double>();
    // A float field also has to fit a float: 1e39 would become infinity.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        why = "not a finite number";
        return false;
    }
    if (d < lo || d > hi) {
        why = "out of range " + Range(lo, hi);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadBool(const nlohmann::json& v, bool& out, std::string& why) {
    if (!v.is_boolean()) {
        why = "expected true or false";
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool ReadString(const nlohmann::json& v, std::string& out, std::string& why) {
    if (!v.is_string()) {
        why = "expected a string";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// Turns a failed read into an exception; the other At functions follow the same pattern.
int IntAt(const nlohmann::json& v, const std::string& path, int64_t lo, int64_t hi) {
    int out = 0;
    std::string why;
    if (!ReadInt(v, lo, hi, out, why)) throw JsonFieldError{path, why};
    return out;
}

float FloatAt(const nlohmann::json& v, const std::string& path, double lo, double hi) {
    float out = 0;
    std::string why;
    if (!ReadFloat(v, lo, hi, out, why)) throw JsonFieldError{path, why};
    return out;
}

bool BoolAt(const nlohmann::json& v, const std::string& path) {
    bool out = false;
    std::string why;
    if (!ReadBool(v, out, why)) throw JsonFieldError{path, why};
    return out;
}

std::string StringAt(const nlohmann::json& v, const std::string& path) {
    std::string out, why;
    if (!ReadString(v, out, why)) throw JsonFieldError{path, why};
    return out;
}

JsonObjectReader::JsonObjectReader(const nlohmann::json& object, std::string path)
    : _object(object), _path(std::move(path)) {
    // Checked once here, so a wrong type is reported at the object itself and not as missing
    // members.
    if (!_object.is_object()) throw JsonFieldError{_path, "expected an object"};
}

bool JsonObjectReader::Has(const char* key) const { return _object.contains(key); }

// Returns a reference, not a copy. A key holding null is found, and the typed read then rejects
// it.
const nlohmann::json& JsonObjectReader::Member(const char* key) const {
    auto it = _object.find(key);
    if (it == _object.end()) throw JsonFieldError{PathOf(key), "missing"};
    return *it;
}

int JsonObjectReader::Int(const char* key, int64_t lo, int64_t hi) const { return IntAt(Member(key), PathOf(key), lo, hi); }

float JsonObjectReader::Float(const char* key, double lo, double hi) const {
    return FloatAt(Member(key), PathOf(key), lo, hi);
}

// The fallback covers an absent key only. A present value of the wrong type or out of range still
// throws, and so does null.
float JsonObjectReader::FloatOr(const char* key, float fallback, double lo, double hi) const {
    return Has(key) ? Float(key, lo, hi) : fallback;
}

bool JsonObjectReader::Bool(const char* key) const { return BoolAt(Member(key), PathOf(key)); }

std::string JsonObjectReader::String(const char* key) const { return StringAt(Member(key), PathOf(key)); }

std::string JsonObjectReader::StringOr(const char* key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}

// The nested reader starts from the extended path, so errors further down name the whole route.
JsonObjectReader JsonObjectReader::Object(const char* key) const { return JsonObjectReader(Member(key), PathOf(key)); }

// Checks only that the value is an array. Elements are left to the caller, who can pair the At
// functions with the index form of JsonPath, giving paths such as "items[2]".
const nlohmann::json& JsonObjectReader::Array(const char* key) const {
    const nlohmann::json& v = Member(key);
    if (!v.is_array()) throw JsonFieldError{PathOf(key), "expected an array"};
    return v;
}

}  // namespace engine
