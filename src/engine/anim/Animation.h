#pragma once
/// The animation module: animator controllers and the animator, state
/// behaviours, animation curves, frame timers for flip-book images, and tweens.
/// Game code includes this header only.
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/Ease.h"
#include "engine/anim/FrameTimer.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/Tween.h"
