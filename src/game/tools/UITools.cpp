#include "game/tools/UITools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {

char g_decimal = '.';
char g_group = ',';

std::string Pad2(int64_t v) {
    const bool negative = v < 0;
    std::string digits = std::to_string(negative ? -v : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

/// Decimal text of `v` rounded to `decimals` places, trailing zeros (and a bare
/// point) dropped. Like the platform's number formatting, the value is first taken
/// to 15 significant digits and then rounded half away from zero, so 1.005 shows
/// as 1.01 although its binary value is a hair below.
std::string RoundTrim(double v, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(v));
    std::string s = buf;
    if (s.find_first_of("eE") != std::string::npos) {
        // Only tiny or huge values come out in exponent form; print them plainly.
        std::snprintf(buf, sizeof buf, "%.20f", std::fabs(v));
        s = buf;
    }
    if (s.find('.') == std::string::npos) s += '.';
    s.append(static_cast<size_t>(decimals) + 1, '0');
    const size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string frac = s.substr(dot + 1);
    std::string keep = intPart + frac.substr(0, static_cast<size_t>(decimals));
    const bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
    if (roundUp) {
        int i = static_cast<int>(keep.size()) - 1;
        while (i >= 0) {
            if (keep[static_cast<size_t>(i)] == '9') {
                keep[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++keep[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) keep = std::string(1, '1') + keep;
    }
    std::string ip = keep.substr(0, keep.size() - static_cast<size_t>(decimals));
    std::string fp = keep.substr(keep.size() - static_cast<size_t>(decimals));
    while (!fp.empty() && fp.back() == '0') fp.pop_back();
    std::string out = ip;
    if (!fp.empty()) out += g_decimal + fp;
    const bool zero = ip.find_first_not_of('0') == std::string::npos && fp.empty();
    if (v < 0 && !zero) out = std::string(1, '-') + out;
    return out;
}

std::string Grouped(int64_t v) {
    const bool negative = v < 0;
    // Work in unsigned so the lowest 64-bit value has a magnitude.
    uint64_t m = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(m);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += g_group;
    }
    return negative ? "-" + out : out;
}

}  // namespace

void UITools::SetNumberSeparators(char decimalSeparator, char groupSeparator) {
    g_decimal = decimalSeparator;
    g_group = groupSeparator;
}

std::string UITools::ToTimeFormat(float seconds, bool withoutHours) {
    // NaN and infinity have no clock reading; huge values would overflow the integer fields.
    if (!std::isfinite(seconds)) seconds = 0.0f;
    seconds = std::clamp(seconds, -1e15f, 1e15f);
    float s = std::fmod(seconds, 60.0f);
    s = std::floor(s * 100.0f) / 100.0f;
    const int64_t m = static_cast<int64_t>(seconds / 60.0f) % 60;
    // The seconds field is a float shown with no decimals: it rounds, halves away from zero.
    const int64_t shownSeconds = static_cast<int64_t>(std::round(s));
    if (withoutHours) return Pad2(m) + ":" + Pad2(shownSeconds);
    const int64_t h = static_cast<int64_t>(seconds / 3600.0f);
    return Pad2(h) + ":" + Pad2(m) + ":" + Pad2(shownSeconds);
}

std::string UITools::ToTimeFormat(int64_t seconds, bool withoutHours) {
    return ToTimeFormat(static_cast<float>(seconds), withoutHours);
}

std::string UITools::ToMoneyFormat(double value) {
    // Out-of-range and NaN values clamp rather than overflow the conversion.
    if (std::isnan(value)) value = 0.0;
    if (value >= 9.2e18) return ToMoneyFormat(INT64_MAX);
    if (value <= -9.2e18) return ToMoneyFormat(INT64_MIN);
    return ToMoneyFormat(static_cast<int64_t>(value));
}

std::string UITools::ToMoneyFormat(int64_t v) {
    const double d = static_cast<double>(v);
    if (d >= 1e19) return RoundTrim(d / 1e18, 1) + "Qi";
    if (d >= 1e18) return RoundTrim(d / 1e18, 2) + "Qi";
    if (v >= 10'000'000'000'000'000LL) return RoundTrim(d / 1e15, 1) + "Qa";
    if (v >= 1'000'000'000'000'000LL) return RoundTrim(d / 1e15, 2) + "Qa";
    if (v >= 10'000'000'000'000LL) return RoundTrim(d / 1e12, 1) + "T";
    if (v >= 1'000'000'000'000LL) return RoundTrim(d / 1e12, 2) + "T";
    if (v >= 10'000'000'000LL) return RoundTrim(d / 1e9, 1) + "B";
    if (v >= 1'000'000'000LL) return RoundTrim(d / 1e9, 2) + "B";
    if (v >= 100'000'000LL) return RoundTrim(d / 1e6, 1) + "M";
    if (v >= 1'000'000LL) return RoundTrim(d / 1e6, 2) + "M";
    if (v >= 100'000LL) return RoundTrim(d / 1e3, 1) + "K";
    if (v >= 1'000LL) return RoundTrim(d / 1e3, 2) + "K";
    return Grouped(v);
}

}  // namespace game
