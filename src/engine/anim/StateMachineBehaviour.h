#pragma once
/// Code attached to animator states by name in a controller's JSON. Each
/// animator makes its own instances (from the factory registered under the
/// name) when it takes a controller, and calls their hooks as the state is
/// entered, updated every frame while it plays (also while fading in or out),
/// and left.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// Reads the behaviour's arguments as written in the controller (the object
    /// holding "name"; null when written as a bare name). Bad arguments: log and keep defaults.
    virtual void Configure(const nlohmann::json& /*arguments*/) {}
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    /// Every frame the state plays; state.normalizedTime tells where it is.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    /// Registers (or replaces) the factory for `name`.
    static void Register(std::string name, Factory factory);
    template <typename T>
    static void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    /// A new behaviour of that name, or nullptr when none is registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

}  // namespace engine
