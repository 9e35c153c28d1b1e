// Fonts: a font file read by Font::Load (FreeType under our distance-field
// atlas), then measured and drawn into the atlas as text does.
#include <unistd.h>

#include "FuzzSupport.h"
#include "engine/ui/Font.h"

namespace {
// Fonts are not generated: the seeds are the installed faces the game looks for.
void WriteSeeds(const std::string& folder) {
    int n = 0;
    for (const auto* list : {&engine::ui::Font::BodyCandidates(), &engine::ui::Font::DisplayCandidates()})
        for (const std::string& path : *list) {
            const std::vector<uint8_t> bytes = fuzz::ReadBytes(path);
            if (!bytes.empty()) fuzz::WriteSeed(folder, "font" + std::to_string(n++), bytes);
        }
}
std::string g_file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    g_file = "/dev/shm/flatface-fuzz-font-" + std::to_string(::getpid()) + ".ttf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteSeed("", g_file, std::vector<uint8_t>(data, data + size));
    auto font = engine::ui::Font::Load(g_file);
    if (!font) return 0;
    for (uint32_t cp : {0x41u, 0x56u, 0x67u, 0x30u, 0xE9u, 0x416u, 0xFFFDu}) {
        font->GetGlyph(cp);
        (void)font->Advance(cp, 24.0f);
        (void)font->Kerning(0x41u, cp, 24.0f);
    }
    (void)font->LineHeight(24.0f);
    return 0;
}
