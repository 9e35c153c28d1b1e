/*
 * Edits a single line of UTF-8 text through a caret counted in code points, not bytes. Clicking or
 * selecting gives focus, and from then on Update feeds the frame's typed events to Insert or to
 * the key handling. Edits decode the text, change the code point vector and encode it back, then
 * call Refresh before raising onValueChanged, so listeners find the text component already up to
 * date. The caret has to stay between 0 and the text's length, because it is used directly as an
 * index into that vector.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace engine::ui {

namespace {
std::string Encode(const std::vector<uint32_t>& cps) {
    std::string out;
    for (uint32_t cp : cps) AppendUtf8(out, cp);
    return out;
}
EventSystem* Events() {
    Scene* s = Scene::Current();
    return s ? s->FindSystem<EventSystem>() : nullptr;
}
}  // namespace

void InputField::SetText(std::string text) {
    std::vector<uint32_t> cps = DecodeUtf8(text);
    // Control characters (newlines, tabs) have no place in a single line.
    std::erase_if(cps, [](uint32_t c) { return c < 0x20 || c == 0x7F; });
    // Cutting decoded code points rather than bytes never splits a multi-byte character.
    if (characterLimit > 0 && int(cps.size()) > characterLimit) cps.resize(size_t(characterLimit));
    std::string clean = Encode(cps);
    _caret = std::min(_caret, int(cps.size()));
    // The comparison uses the cleaned and cut text, so input that differs only in dropped
    // characters raises no event.
    if (clean == _text) return;
    _text = std::move(clean);
    if (_focused) _caret = int(cps.size());
    Refresh();
    onValueChanged.Raise(_text);
}

void InputField::Insert(std::string_view utf8) {
    std::vector<uint32_t> cps = DecodeUtf8(_text);
    std::vector<uint32_t> add = DecodeUtf8(utf8);
    std::erase_if(add, [](uint32_t c) { return c < 0x20 || c == 0x7F; });
    if (characterLimit > 0) {
        // With a limit of 5 and 3 code points held, 4 new ones are cut to the first 2. The floor
        // of 0 covers a limit lowered below the current length.
        const int room = std::max(0, characterLimit - int(cps.size()));
        if (int(add.size()) > room) add.resize(size_t(room));
    }
    if (add.empty()) return;
    cps.insert(cps.begin() + _caret, add.begin(), add.end());
    _caret += int(add.size());
    _text = Encode(cps);
    Refresh();
    onValueChanged.Raise(_text);
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    // Set before SetSelected, so an OnSelect arriving from that call stops at the guard above.
    _focused = true;
    _caret = int(Utf8Length(_text));
    _blinkStart = Time::realtimeSinceStartup;
    if (EventSystem* es = Events()) es->SetSelected(GetGameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so overlapping calls from Return, OnDeselect and OnDisable raise
    // onEndEdit once per focus.
    _focused = false;
    Refresh();
    onEndEdit.Raise(_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

bool InputField::CaretVisible() const {
    if (!_focused) return false;
    const float t = Time::realtimeSinceStartup - _blinkStart;
    // Shown for the first half of each cycle: at 0.85 blinks per second, about 0.59 s on and 0.59
    // s off. A rate of 0 keeps it on.
    return std::fmod(t * caretBlinkRate, 1.0f) < 0.5f;
}

void InputField::PopulateCaret(UIMesh& mesh) const {
    const Text* t = textComponent.Get();
    if (!t || !CaretVisible()) return;
    const RectTransform* rt = t->Rect();
    if (!rt) return;
    const engine::ui::Rect r = rt->GetRect();
    const Font& f = t->ResolvedFont();
    const float size = t->ResolvedFontSize();
    const std::vector<uint32_t> cps = DecodeUtf8(_text);
    float total = 0, before = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        // Kerning with the following character counts towards this one's advance; the last
        // character has none.
        const float a = f.Advance(cps[i], size) + (i + 1 < cps.size() ? f.Kerning(cps[i], cps[i + 1], size) : 0);
        if (int(i) < _caret) before += a;
        total += a;
    }
    const float lineHeight = f.LineHeight(size) * t->lineSpacing;
    // Centred text 80 wide in a 200 wide rectangle starts (200 - 80) * 0.5 = 60 from the left
    // edge.
    const float x = r.XMin() + (r.width - total) * AnchorX(t->alignment) + before;
    const float top = r.YMax() - (r.height - lineHeight) * AnchorYFromTop(t->alignment);
    const float w = std::max(2.0f, size * 0.08f);
    mesh.AddQuad({x, top - lineHeight}, {x + w, top}, {0, 0}, {1, 1}, caretColor);
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const int before = _caret;
    // Every piece typed this frame in the order it came: a Backspace between two letters
    // takes the first letter, not the last one of the frame.
    for (const TypedEvent& e : Input::TypedEvents()) {
        if (!e.text.empty()) {
            Insert(e.text);
            continue;
        }
        // Measured again for each event, since earlier ones may have changed the text.
        const int length = int(Utf8Length(_text));
        switch (e.key) {
            case KeyCode::Backspace:
            case KeyCode::Delete: {
                const bool back = e.key == KeyCode::Backspace;
                if (back ? _caret == 0 : _caret >= length) break;
                std::vector<uint32_t> cps = DecodeUtf8(_text);
                // Stepping back first lets both keys erase at the caret: in "abc" with caret 2,
                // Backspace removes b and Delete removes c.
                if (back) --_caret;
                cps.erase(cps.begin() + _caret);
                _text = Encode(cps);
                Refresh();
                onValueChanged.Raise(_text);
                break;
            }
            case KeyCode::LeftArrow: _caret = std::max(0, _caret - 1); break;
            case KeyCode::RightArrow: _caret = std::min(length, _caret + 1); break;
            case KeyCode::Home: _caret = 0; break;
            case KeyCode::End: _caret = length; break;
            case KeyCode::Return:
                if (_caret != before) _blinkStart = Time::realtimeSinceStartup;
                if (EventSystem* es = Events(); es && es->CurrentSelected() == GetGameObject()) es->SetSelected(nullptr);
                DeactivateInputField();
                // What follows Enter is not this field's.
                return;
            default: break;
        }
    }
    // Restarting the cycle keeps the caret visible right after it moves.
    if (_caret != before) _blinkStart = Time::realtimeSinceStartup;
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->SetText(_text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty() && !_focused);
}

}  // namespace engine::ui
