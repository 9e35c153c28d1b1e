/*
 * Copies the pattern in one pass, replacing holes and doubled braces; inserted text is not scanned
 * again, so braces in an argument come out unchanged.
 */
#include "engine/core/Format.h"

namespace engine::detail {

std::string FormatIndexed(std::string_view p, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(p.size() + 16);
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '{' && i + 1 < p.size() && p[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < p.size() && p[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            while (j < p.size() && p[j] >= '0' && p[j] <= '9') {
                index = index * 10 + size_t(p[j] - '0');
                digits = true;
                ++j;
            }
            // Otherwise only the brace is copied and the rest follows as plain text, as with {x},
            // {} or {5} given two arguments.
            if (digits && j < p.size() && p[j] == '}' && index < args.size()) {
                out += args[index];
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace engine::detail
