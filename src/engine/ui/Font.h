#pragma once
/// Fonts read with FreeType from Debian font packages found at run time,
/// drawn from a signed-distance-field glyph atlas baked on demand (one bake
/// size, any display size). Without a font file the fallback font measures with
/// a fixed advance and draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct UITexture;

/// UTF-8 -> code points; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, uint32_t codepoint);
/// Number of code points.
size_t Utf8Length(std::string_view text);

class Font {
public:
    /// Pixel size glyphs are baked at, and the distance-field spread in baked pixels.
    static constexpr float kBakeSize = 48.0f;
    static constexpr int kPadding = 6;
    static constexpr int kAtlasSize = 1024;

    struct Glyph {
        bool drawable = false;
        /// Atlas region (0..1, v down).
        Vector2 uv0{0}, uv1{0};
        /// Box relative to the pen on the baseline, baked pixels, y up.
        Vector2 boxMin{0}, boxMax{0};
    };

    /// Reads a font file (TrueType or OpenType); nullptr and one log line when it
    /// is missing or damaged.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// The first of the files that exists and loads; a damaged one is skipped like a
    /// missing one. nullptr when none does.
    static std::shared_ptr<Font> FirstLoadable(const std::vector<std::string>& candidates);
    /// The bold display face (titles, buttons) and the readable body face,
    /// found once among the installed fonts; the fixed-advance fallback when none is.
    static std::shared_ptr<Font> Display();
    static std::shared_ptr<Font> Body();
    /// True when at least one real font file was found.
    static bool AnyFontFound();
    /// Font files tried, in order, for each face.
    static const std::vector<std::string>& DisplayCandidates();
    static const std::vector<std::string>& BodyCandidates();

    ~Font();
    /// False for the fixed-advance fallback.
    bool HasOutlines() const { return _impl != nullptr; }
    const std::string& Path() const { return _path; }

    /// Metrics at `size` pixels: ascent (above the baseline, positive), descent
    /// (below, negative) and the distance between baselines.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;

    /// The glyph's atlas entry, baking it on first use.
    const Glyph& GetGlyph(uint32_t codepoint);
    /// Single-channel distance-field atlas (nullptr for the fallback).
    UITexture* Atlas() const { return _atlas.get(); }
    /// Distance-field edge value for a shape grown by `growPixels` at display size `size`.
    static float EdgeFor(float growPixels, float size);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _path;
    std::shared_ptr<UITexture> _atlas;
};

}  // namespace engine::ui
