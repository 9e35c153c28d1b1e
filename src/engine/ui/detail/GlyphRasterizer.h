#pragma once
/// Private to the UI module: one font file opened with FreeType, giving the
/// metrics, advances and kerning of its glyphs and their distance fields, from
/// which Font fills its atlas. FreeType types stay inside the .cpp file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui::detail {

class GlyphRasterizer {
public:
    /// The largest font file read (bytes).
    static constexpr size_t MaxFileBytes = 32u << 20;

    /// Opens the font in `bytes` (kept for the face's life). nullptr, with `why`,
    /// when FreeType refuses the file or it cannot draw the glyphs every text needs.
    static std::unique_ptr<GlyphRasterizer> Open(std::vector<unsigned char> bytes, std::string& why);
    ~GlyphRasterizer();

    /// Metrics for a size of 1 pixel (the distance from ascent to descent): ascent
    /// above the baseline (positive), descent below it (negative), extra line gap.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }
    /// Advance and kerning of code points for a size of 1 pixel (0 for missing glyphs).
    float Advance(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;

    /// A glyph's signed distance field, `padding` pixels wider than its ink on
    /// every side: 128 on the outline, 128 / padding more per pixel inwards.
    struct Field {
        std::vector<unsigned char> pixels;  ///< width * height, rows top down
        int width = 0, height = 0;
        /// Top-left corner relative to the pen on the baseline, pixels, y down.
        int left = 0, top = 0;
    };
    /// Bakes the glyph at `pixelSize` (ascent to descent). False for a glyph
    /// without ink, a missing glyph or one the file cannot draw.
    bool DistanceField(uint32_t codepoint, float pixelSize, int padding, Field& out);

private:
    GlyphRasterizer() = default;
    struct State;
    std::unique_ptr<State> _state;
    float _ascent = 0, _descent = 0, _lineGap = 0, _unitScale = 0;
};

}  // namespace engine::ui::detail
