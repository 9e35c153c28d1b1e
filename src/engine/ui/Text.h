#pragma once
/// Text: a label drawn from a font's distance-field atlas. UTF-8, kerning,
/// word wrapping, nine-way alignment, overflow, outline or shadow, optional
/// best fit; reports its preferred size to layouts.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// One laid-out glyph: code point and pen position on the baseline (local units).
struct PlacedGlyph {
    uint32_t codepoint = 0;
    Vector2 pen{0};
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float lineHeight = 0;
    float fontSize = 0;
    /// Widest line and the block's height (lines x line height).
    Vector2 size{0};
};

/// Breaks `text` into lines no wider than `wrapWidth` (<= 0: no wrapping) at
/// `size` pixels; pens are relative to the first line's top-left corner.
TextLayout LayoutText(const Font& font, std::string_view text, float size, float lineSpacing, float wrapWidth);

class Text : public Graphic, public ILayoutElement {
public:
    /// nullptr draws with the readable body face.
    std::shared_ptr<Font> font;
    float fontSize = 36;  ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    /// Shrink (down to minSize, up to fontSize) until the text fits the rectangle.
    bool bestFit = false;
    float minSize = 10;
    /// Outline around each glyph (canvas units) or a drop shadow; both may be on.
    bool outline = false;
    Color outlineColor = Color(0, 0, 0, 0.85f);
    float outlineWidth = 3;
    bool shadow = false;
    Color shadowColor = Color(0, 0, 0, 0.5f);
    Vector2 shadowOffset{3, -3};

    Text() { raycastTarget = false; }
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    /// Width of the longest line without wrapping; height at the current width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    /// The size best fit chose at the current rectangle (fontSize without best fit).
    float ResolvedFontSize() const;
    /// Lines at the current rectangle.
    TextLayout CurrentLayout() const;

    void PopulateMesh(UIMesh& mesh) const override;
    UITexture* MainTexture() const override;
    const Font& ResolvedFont() const;

private:
    /// Layout of the current text at a size and wrap width, cached: layouts,
    /// measuring and drawing ask for the same one many times a frame.
    const TextLayout& CachedLayout(float size, float wrapWidth) const;
    std::string _text;
    mutable struct {
        std::string text;
        const Font* font = nullptr;
        float size = -1, wrap = -1, lineSpacing = -1;
        TextLayout layout;
    } _cache[2];
    mutable int _cacheNext = 0;
    mutable struct {
        std::string text;
        const Font* font = nullptr;
        Vector2 rect{-1};
        float fontSize = -1, minSize = -1, lineSpacing = -1;
        bool wrap = false;
        float result = 0;
    } _fitCache;
};

}  // namespace engine::ui
