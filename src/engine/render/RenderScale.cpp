/*
 * Chooses the fraction of full resolution for the next frame from measured frame times. Update
 * collects 30 times, takes their median and compares it with the budget, then lowers, raises or
 * keeps the scale. Each step down is judged by the following window, so the fields carry state
 * from one window to the next and frames must be fed in order.
 */
#include "engine/render/RenderScale.h"

#include <algorithm>

namespace engine {

void RenderScaleSettings::Reset() {
    mode = RenderScaleMode::Auto;
    fixedScale = 1.0f;
    minScale = 0.5f;
    budgetSeconds = 1.0f / 60.0f;
    softwareMipBlending = false;
}

void RenderScaleController::Reset() {
    _scale = 1.0f;
    _window.clear();
    _goodWindows = 0;
    _raiseHold = 4;
    _justRaised = false;
    _judgeDown = false;
    _medianBeforeDown = 0;
    _scaleBeforeDown = 1.0f;
    _downHold = 0;
}

float RenderScaleController::Update(float frameSeconds, bool software) {
    const float lowest = std::clamp(RenderScaleSettings::minScale, 0.1f, 1.0f);
    if (RenderScaleSettings::mode == RenderScaleMode::Fixed) {
        _window.clear();
        _scale = std::clamp(RenderScaleSettings::fixedScale, lowest, 1.0f);
        return _scale;
    }
    // Without a software rasterizer the history is dropped too, so the scale returns to 1.
    if (!software) {
        Reset();
        return _scale;
    }
    if (!(frameSeconds >= 0.0f)) return _scale;  // NaN or negative: not a measurement
    _window.push_back(frameSeconds);
    if (int(_window.size()) < kWindow) return _scale;
    // Puts the 16th smallest of 30 times at index 15 without a full sort. A few slow frames
    // therefore cannot move the scale.
    std::nth_element(_window.begin(), _window.begin() + kWindow / 2, _window.end());
    const float median = _window[kWindow / 2];
    _window.clear();
    const float budget = RenderScaleSettings::budgetSeconds;
    if (_downHold > 0) --_downHold;
    if (_judgeDown) {
        _judgeDown = false;
        // A step from a 20 ms median must bring it to 18 ms or less to be kept.
        if (median > _medianBeforeDown * 0.9f) {
            // Fewer pixels did not pay: back to where it was, and leave it there a while.
            _scale = _scaleBeforeDown;
            _downHold = 20;
            _goodWindows = 0;
            return _scale;
        }
    }
    if (median > budget) {
        _goodWindows = 0;
        // The wait doubles from 4 windows through 8, 16 and 32 up to 64.
        if (_justRaised) _raiseHold = std::min(_raiseHold * 2, 64);
        _justRaised = false;
        if (_downHold == 0 && _scale > lowest) {
            _medianBeforeDown = median;
            _scaleBeforeDown = _scale;
            // The stretch costs a full-screen pass: the first step must save enough pixels to pay for it.
            _scale = _scale >= 1.0f ? std::max(lowest, kFirstStep) : std::max(lowest, _scale - kStep);
            _judgeDown = true;
        }
    } else if (median < budget * 0.7f && _scale < 1.0f) {
        _justRaised = false;
        if (++_goodWindows >= _raiseHold) {
            _goodWindows = 0;
            const float up = _scale + kStep;
            // From 0.625 a raise gives 0.75, but from 0.75 it would give 0.875, which is skipped
            // in favour of 1. The small margin absorbs rounding.
            _scale = up > kFirstStep + 1e-3f ? 1.0f : up;
            _justRaised = true;
        }
    } else {
        _goodWindows = 0;
        _justRaised = false;
    }
    return _scale;
}

}  // namespace engine
