/*
 * Breaks text into lines, measures it and turns it into glyph quads. LayoutText does the line
 * breaking and returns pens relative to the top-left of the text block, with y going down as
 * negative values. Text reaches it through CachedLayout, and through a size search when bestFit is
 * on. PopulateMesh takes the resulting layout, aligns it in the element's rectangle and emits the
 * shadow, outline and fill quads.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

// A wrapWidth of 0 or less turns wrapping off, leaving only newlines to break lines. An empty text
// still gives one empty line, so its height is one line height.
TextLayout LayoutText(const Font& font, std::string_view text, float size, float lineSpacing, float wrapWidth) {
    TextLayout out;
    out.fontSize = size;
    out.lineHeight = font.LineHeight(size) * lineSpacing;
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    const float ascent = font.Ascent(size);

    std::vector<std::vector<uint32_t>> lines;
    std::vector<uint32_t> line;
    float lineWidth = 0;
    auto widthOf = [&](const std::vector<uint32_t>& l, size_t from, size_t to) {
        float w = 0;
        for (size_t i = from; i < to; ++i) {
            w += font.Advance(l[i], size);
            if (i + 1 < to) w += font.Kerning(l[i], l[i + 1], size);
        }
        return w;
    };
    // Trailing spaces are dropped so they neither widen the line nor shift centred or
    // right-aligned text.
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
    };
    // Words are runs of non-space characters; spaces stay with the word before them.
    size_t i = 0;
    // Every turn consumes a newline, or a word with the spaces after it. Leading spaces form an
    // empty word followed by spaces, so the index still advances.
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            flush();
            ++i;
            continue;
        }
        size_t end = i;
        while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') ++end;
        std::vector<uint32_t> word(cps.begin() + long(i), cps.begin() + long(end));
        size_t spaces = end;
        while (spaces < cps.size() && cps[spaces] == ' ') ++spaces;
        const float wordWidth = widthOf(word, 0, word.size());
        // With a wrap width of 100, a line at 70 and a word of 40, the word starts a new line.
        // Spaces after the word are not counted, so they may hang over the edge. The small
        // tolerance keeps rounding from wrapping text whose rectangle has exactly its preferred
        // width.
        if (wrapWidth > 0 && !line.empty() && lineWidth + wordWidth > wrapWidth + 0.01f) flush();
        if (wrapWidth > 0 && line.empty() && wordWidth > wrapWidth + 0.01f) {
            // A word longer than the line breaks between characters.
            for (uint32_t cp : word) {
                const float w = font.Advance(cp, size);
                // A line takes at least one character, so a glyph wider than the wrap width gets
                // its own line and no empty line comes before it.
                if (!line.empty() && lineWidth + w > wrapWidth + 0.01f) flush();
                line.push_back(cp);
                lineWidth += w;
            }
        } else {
            if (!line.empty()) lineWidth += font.Kerning(line.back(), word.empty() ? ' ' : word[0], size);
            line.insert(line.end(), word.begin(), word.end());
            lineWidth += wordWidth;
        }
        for (size_t s = end; s < spaces; ++s) {
            line.push_back(' ');
            lineWidth += font.Advance(' ', size);
        }
        i = spaces;
    }
    // A final newline opens one more line: "a" followed by a newline counts as two lines.
    if (!line.empty() || lines.empty() || (!cps.empty() && cps.back() == '\n')) flush();

    // Pens sit on the baseline, which for the first line is one ascent below the top of the block.
    float y = -ascent;
    for (const auto& l : lines) {
        float x = 0;
        for (size_t k = 0; k < l.size(); ++k) {
            out.glyphs.push_back({l[k], {x, y}});
            x += font.Advance(l[k], size);
            if (k + 1 < l.size()) x += font.Kerning(l[k], l[k + 1], size);
        }
        // Measured again because flush has removed the trailing spaces that the running width
        // included.
        out.lineWidths.push_back(widthOf(l, 0, l.size()));
        out.size.x = std::max(out.size.x, out.lineWidths.back());
        y -= out.lineHeight;
    }
    out.size.y = out.lineHeight * float(lines.size());
    return out;
}

const Font& Text::ResolvedFont() const { return font ? *font : *Font::Body(); }

UITexture* Text::MainTexture() const { return ResolvedFont().Atlas(); }

// The returned reference points into a cache slot that a later miss can overwrite, so use or copy
// it before asking for another layout.
const TextLayout& Text::CachedLayout(float size, float wrap) const {
    const Font* f = &ResolvedFont();
    for (auto& c : _cache)
        if (c.font == f && c.size == size && c.wrap == wrap && c.lineSpacing == lineSpacing && c.text == _text)
            return c.layout;
    // Two slots are replaced in turn, so an unwrapped measurement and the wrapped layout for
    // drawing can both stay cached.
    auto& c = _cache[_cacheNext];
    _cacheNext = (_cacheNext + 1) % 2;
    c.text = _text;
    c.font = f;
    c.size = size;
    c.wrap = wrap;
    c.lineSpacing = lineSpacing;
    c.layout = LayoutText(*f, _text, size, lineSpacing, wrap);
    return c.layout;
}

// Measured at fontSize, not at the size bestFit would choose.
float Text::PreferredWidth() const { return CachedLayout(fontSize, 0).size.x; }

float Text::PreferredHeight() const {
    const RectTransform* rt = Rect();
    const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->GetRect().width : 0;
    return CachedLayout(fontSize, wrap > 0 ? wrap : 0).size.y;
}

float Text::ResolvedFontSize() const {
    if (!bestFit) return fontSize;
    const RectTransform* rt = Rect();
    if (!rt) return fontSize;
    const engine::ui::Rect r = rt->GetRect();
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    auto& fc = _fitCache;
    if (fc.font == &ResolvedFont() && fc.rect == r.Size() && fc.fontSize == fontSize && fc.minSize == minSize &&
        fc.lineSpacing == lineSpacing && fc.wrap == wrap && fc.text == _text)
        return fc.result;
    fc.font = &ResolvedFont();
    fc.rect = r.Size();
    fc.fontSize = fontSize;
    fc.minSize = minSize;
    fc.lineSpacing = lineSpacing;
    fc.wrap = wrap;
    fc.text = _text;
    // Stored before the first test, so the early return for text that already fits leaves a valid
    // cached result.
    fc.result = fontSize;
    auto fits = [&](float size) {
        // Trial sizes bypass CachedLayout, where they would push out the layouts in use.
        const TextLayout l = LayoutText(ResolvedFont(), _text, size, lineSpacing, wrap ? r.width : 0);
        return l.size.y <= r.height + 0.01f && l.size.x <= r.width + 0.01f;
    };
    int lo = int(std::floor(std::min(minSize, fontSize))), hi = int(std::floor(fontSize));
    if (fits(fontSize)) return fontSize;
    while (lo < hi) {  // largest size that fits, whole units
        // Rounding up guarantees progress: with 4 and 5 left, rounding down would try 4 forever.
        // For a range of 10 to 20 where 14 is the largest fit, it tries 15, 12, 13 and 14. The
        // lower bound itself is not tested, so text too big even there is returned at that size
        // and overflows.
        const int mid = (lo + hi + 1) / 2;
        if (fits(float(mid))) lo = mid;
        else hi = mid - 1;
    }
    fc.result = float(std::max(1, lo));
    return fc.result;
}

TextLayout Text::CurrentLayout() const {
    const RectTransform* rt = Rect();
    const float size = ResolvedFontSize();
    const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->GetRect().width : 0;
    return CachedLayout(size, wrap > 0 ? wrap : 0);
}

void Text::PopulateMesh(UIMesh& mesh) const {
    const RectTransform* rt = Rect();
    Font& f = const_cast<Font&>(ResolvedFont());
    if (!rt || !f.HasOutlines() || _text.empty()) return;
    const engine::ui::Rect r = rt->GetRect();
    const TextLayout layout = CurrentLayout();
    const float ax = AnchorX(alignment), ay = AnchorYFromTop(alignment);
    // A block 60 high in a rectangle 100 high with ay at 0.5 starts 20 below the top edge. A
    // taller block makes the difference negative and sticks out on both sides.
    const float top = r.YMax() - (r.height - layout.size.y) * ay;
    const float scale = layout.fontSize / Font::kBakeSize;

    struct Pass { Color color; Vector2 offset; float edge; };
    std::vector<Pass> passes;
    const Color fill = FinalColor();
    // Shadow and outline fade with the text: an alpha of 0.5 under a fill alpha of 0.5 draws at
    // 0.25.
    auto withAlpha = [&](Color c) { c.a *= fill.a; return c; };
    // Passes run back to front, each over the whole text, so one glyph's outline cannot cover its
    // neighbour's fill. The shadow takes the outline's width to match the outlined shape.
    if (shadow) passes.push_back({withAlpha(shadowColor), shadowOffset, Font::EdgeFor(outline ? outlineWidth : 0, layout.fontSize)});
    if (outline) passes.push_back({withAlpha(outlineColor), {0, 0}, Font::EdgeFor(outlineWidth, layout.fontSize)});
    passes.push_back({fill, {0, 0}, Font::EdgeFor(0, layout.fontSize)});

    // Lines: glyph pens carry their line through y; find each glyph's line by its baseline.
    for (const Pass& pass : passes) {
        for (const PlacedGlyph& g : layout.glyphs) {
            if (g.codepoint == ' ') continue;
            const int lineIndex = int(std::lround((-g.pen.y - f.Ascent(layout.fontSize)) / std::max(1e-3f, layout.lineHeight)));
            const float baseline = top + g.pen.y;
            // Lines are cut whole, once they reach more than half a unit below the rectangle. The
            // first line is kept even in a rectangle too small for it.
            if (verticalOverflow == VerticalWrapMode::Truncate && baseline + f.Descent(layout.fontSize) < r.YMin() - 0.5f &&
                lineIndex > 0)
                continue;
            const float lineWidth = layout.lineWidths[size_t(std::clamp(lineIndex, 0, int(layout.lineWidths.size()) - 1))];
            // Each line is aligned by its own width: 120 in a rectangle of 200 with ax at 0.5
            // starts 40 from the left.
            const float x = r.XMin() + (r.width - lineWidth) * ax + g.pen.x;
            const Font::Glyph& glyph = f.GetGlyph(g.codepoint);
            if (!glyph.drawable) continue;
            const Vector2 p0 = Vector2(x, baseline) + glyph.boxMin * scale + pass.offset;
            const Vector2 p1 = Vector2(x, baseline) + glyph.boxMax * scale + pass.offset;
            // The v coordinates are swapped so that the quad's lower corner samples uv1.y and its
            // upper corner uv0.y.
            mesh.AddQuad(p0, p1, {glyph.uv0.x, glyph.uv1.y}, {glyph.uv1.x, glyph.uv0.y}, pass.color, pass.edge);
        }
    }
}

}  // namespace engine::ui
