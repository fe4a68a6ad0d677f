#pragma once
// The scene "Start" until the game's own start point takes it over: it shows that frames,
// input and drawing run. The clear colour pulses between two dark blues and a gold square
// pulses in the middle of the window with a small pale one circling it. Escape, the back
// key, sends the application to the background; the window's close button quits.

#include "engine/core/Backend.h"
#include "engine/core/Component.h"

namespace eng {
class Engine;
}

namespace rw::app {

class StartScene : public eng::Component {
public:
    static constexpr const char* SceneName = "Start";

    // The backend must outlive the engine: the component draws through it every frame.
    static void Register(eng::Engine& engine, eng::IBackend& backend);

protected:
    void Start() override;
    void Update() override;

private:
    eng::IBackend* _backend = nullptr;
};

} // namespace rw::app
