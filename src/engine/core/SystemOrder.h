#pragma once
/// Where each scene system runs within a phase of the frame: lower runs first
/// (SceneSystem::Order). Every system takes its number from this one list, so the
/// order of the whole frame reads top to bottom here; numbers are distinct, so it
/// never depends on which system a scene happened to create first.
namespace engine::SystemOrder {

/// Window, device events in (PollEvents); screenshot and buffer swap out (EndFrame).
inline constexpr int Platform = -100;
/// Fixed steps of the physics world, after the FixedUpdate hooks.
inline constexpr int Physics = -90;
/// Finished background loads are handed over (AfterUpdate).
inline constexpr int ResourceCompletions = -80;
/// Game input: devices read into the game's actions, after the platform's events.
inline constexpr int InputBindings = -70;
/// Game input: scripted players (a bot) that act through the same input path.
inline constexpr int InputDrivers = -60;
/// The UI event system: pointers it takes never reach gameplay touch surfaces.
inline constexpr int UIEvents = -50;
/// The world renderer: particles and flip-books advance (Animate), cameras draw (Render).
inline constexpr int Renderer = 100;
/// Navigation agents move (AfterUpdate), after the UI has sent its clicks.
inline constexpr int Navigation = 110;
/// Animators advance (Animate).
inline constexpr int Animators = 120;
/// Tweens advance (Animate), after the animators they may override.
inline constexpr int Tweens = 200;
/// Sound follows the frame's final placements (Animate, Render).
inline constexpr int Audio = 300;
/// The UI draws over the world (Render).
inline constexpr int UIRenderer = 1000;

}  // namespace engine::SystemOrder
