#include "game/shell/CommandLine.h"

#include <charconv>
#include <random>

namespace game {
namespace {
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

uint32_t RunSeed(const CommandLine& line) {
    if (line.seed) return *line.seed;
    std::random_device entropy;
    return entropy();
}

std::string Usage() {
    return "usage: flatface [--headless] [--data-dir DIR] [--seed N] [--map NAME]\n"
           "                [--side Human|Nextbot|SuperTitan] [--autoplay] [--rounds N]\n"
           "                [--frames N] [--screenshot FILE] [--window WxH] [--fullscreen]\n"
           "                [--summary-json FILE] [--version] [--help]\n"
           "developer modes: [--render-demo] [--ui-demo] [--content-sheets DIR]\n"
           "                 [--map NAME [--overview]] [--lobby]: look at a map or the lobby\n"
           "                 [--save-soak]: save in a loop (for the crash trials)\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    CommandLine& c = r.line;
    auto fail = [&](std::string msg) {
        r.ok = false;
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") c.headless = true;
        else if (a == "--autoplay") c.autoplay = true;
        else if (a == "--fullscreen") c.fullscreen = true;
        else if (a == "--version") c.version = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--ui-demo") c.uiDemo = true;
        else if (a == "--render-demo") c.renderDemo = true;
        else if (a == "--overview") c.overview = true;
        else if (a == "--lobby") c.lobby = true;
        else if (a == "--save-soak") c.saveSoak = true;
        else if (a == "--data-dir") { if (!value(c.dataDir)) return fail("--data-dir needs a folder"); }
        else if (a == "--map") { if (!value(c.map)) return fail("--map needs a map name"); }
        else if (a == "--screenshot") { if (!value(c.screenshot)) return fail("--screenshot needs a file"); }
        else if (a == "--summary-json") { if (!value(c.summaryJson)) return fail("--summary-json needs a file"); }
        else if (a == "--content-sheets") { if (!value(c.contentSheets)) return fail("--content-sheets needs a folder"); }
        else if (a == "--side") {
            if (!value(c.side)) return fail("--side needs Human, Nextbot or SuperTitan");
            if (c.side != "Human" && c.side != "Nextbot" && c.side != "SuperTitan")
                return fail("--side must be Human, Nextbot or SuperTitan, not " + c.side);
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number");
            c.seed = s;
        } else if (a == "--rounds") {
            if (!value(v) || !ParseNumber(v, c.rounds) || c.rounds < 1) return fail("--rounds needs a number >= 1");
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, c.frames) || c.frames < 1) return fail("--frames needs a number >= 1");
        } else if (a == "--window") {
            const size_t x = !value(v) ? std::string::npos : v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), c.windowWidth) ||
                !ParseNumber(v.substr(x + 1), c.windowHeight) || c.windowWidth < 160 || c.windowHeight < 120 ||
                c.windowWidth > 16384 || c.windowHeight > 16384)
                return fail("--window needs WIDTHxHEIGHT, e.g. 1280x720");
        } else {
            return fail("unknown argument: " + a);
        }
    }
    r.ok = true;
    return r;
}

}  // namespace game
