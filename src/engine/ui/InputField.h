#pragma once
/// InputField: single-line text entry through the platform's text input.
/// Tap to focus; typed UTF-8 text is inserted at the caret up to
/// `characterLimit` code points; Backspace / Delete / arrows / Home / End edit;
/// Return or a tap elsewhere ends editing (onEndEdit).
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField final : public Selectable, public IPointerClickHandler, public ISelectHandler,
                         public IDeselectHandler, public ITextInputReceiver {
public:
    /// Shows the text (its content is managed by the field).
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Most code points kept; 0 means no limit.
    int characterLimit = 0;
    Color caretColor = Color(0.1f, 0.1f, 0.15f, 1);
    float caretBlinkRate = 0.85f;  ///< blinks per second
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    /// Replaces the text (cut to the limit), raising onValueChanged when it changes.
    void SetText(std::string text);
    bool IsFocused() const { return _focused; }
    /// Caret index in code points.
    int CaretPosition() const { return _caret; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Whether the caret is drawn this frame.
    bool CaretVisible() const;
    /// The caret's quad in the text component's local space (nothing while hidden).
    void PopulateCaret(UIMesh& mesh) const;

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    bool WantsTextInput() const override { return _focused; }
    void Update() override;
    void OnDisable() override;
    void Start() override { Refresh(); }

private:
    void Insert(std::string_view utf8);
    void Refresh();
    std::string _text;
    bool _focused = false;
    int _caret = 0;
    float _blinkStart = 0;
    Ref<GameObject> _caretObject;
};

}  // namespace engine::ui
