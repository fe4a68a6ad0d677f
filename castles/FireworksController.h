#pragma once
// The fireworks over a completed castle, and the night-to-day glow that follows them.
//
// FireworksController is the root of the template "FireworksController" (created by the castle
// under the UI canvas object). ActivateFireworks starts the launch loop, the operation
// "PlayFireworkParicle" called by name: one pass launches a firework (the first of the list on
// the very first pass, afterwards the first one, in list order, that is not playing; none when
// all play), then calls itself again by name (Invoke) after a uniform 0.2 to 0.75 s. Every draw
// (pause, burst sound, rocket speed, colour scheme) comes from the cosmetic random source, or
// from the controller's own `random` when a test gives it one.
//
// A Firework is one effect: the rocket is the particle system of its own object, "Sparkles" its
// trail, "Burst" with its "Sparkles" and "Sparkles_2" the explosion. Our particles have no
// sub-emitters, so the firework does their work: while the rocket's particle flies the trail's
// object follows it, and when the rocket reports its stop (onStopped) the burst is moved to where
// the rocket ended, played, and the sound drawn for this launch plays. A firework counts as
// playing until its burst has faded too, so a relaunch never cuts its own burst short.
//
// DestroyController (on OnFireworksControllerDestroyNeeded, subscribed from Awake to OnDestroy)
// cancels the loop by name, lets every particle system stop emitting (rockets in the air still
// burst and fade), creates the night-to-day template on its own at (0, 0, -5) and destroys it 9 s
// later and the show 10 s later. Both delays are tweens bound to the object they destroy, and
// the loop is an Invoke of this component: a scene change, which destroys the show and the
// glow, takes every pending call with them. A second destroy request does nothing.
//
// RestoreNightToDayEffect, on the night-to-day template's root, asks the weather to change half
// a second after it starts: it sends "TryChangeWeather" to the scene object "MainMenuFon" (the
// weather controller answers it there). No such object, or no weather on it, is not an error:
// nothing happens and nothing is logged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

namespace rw::castles {

class FireworksController;

class Firework : public eng::Component {
public:
    eng::Handle<eng::ParticleSystem> fireworkParticle;
    eng::Handle<eng::ParticleSystem> sparkles;
    eng::Handle<eng::ParticleSystem> burst;
    eng::Handle<eng::ParticleSystem> burstSparkles;
    eng::Handle<eng::ParticleSystem> burstSparkles_2;
    // Colour schemes, one drawn per launch (layout).
    std::vector<eng::ColorGradient> gradients;
    eng::Handle<FireworksController> fireworksController;
    // Rocket start speeds in world units per second, one drawn per launch (layout).
    std::vector<int32_t> distances;
    std::string currentSound;

    // Finds the five particle systems by their child names; a missing one is logged once.
    void InitParticles();
    void PlayParticleEffect(const std::string& soundName);
    void ConfigureMainParticle();
    // Any of its particle systems still playing.
    bool IsPlaying() const;
    // Every system stops emitting; live particles run out.
    void StopEmitting();

    // Where the rocket was last seen (world), where the burst goes off.
    eng::Vec2 LastRocketPosition() const { return _lastRocketPosition; }

protected:
    void LateUpdate() override;

private:
    void OnRocketStopped();
    eng::Random& Source() const;

    eng::Vec2 _lastRocketPosition;
    bool _initialized = false;
};

class FireworksController : public eng::Component {
public:
    static constexpr const char* ShootSound = "firework_shoot";
    static constexpr const char* LaunchLoopName = "PlayFireworkParicle";
    static constexpr float MinLaunchPause = 0.2f;
    static constexpr float MaxLaunchPause = 0.75f;
    static constexpr float NightToDayLife = 9.0f;
    static constexpr float ShowLifeAfterDestroy = 10.0f;
    static constexpr eng::Vec3 NightToDayPosition{0, 0, -5};

    FireworksController();

    // The firework effects in launch preference order (layout: the children of "Fireworks").
    std::vector<eng::Handle<Firework>> fireworks;
    // Burst sound names, one drawn per launch (layout).
    std::vector<std::string> explodeSounds;
    // Asset path of the night-to-day template (layout).
    std::string RestoreNightToDayTemplate;
    bool firstStart = true;

    // Tests seed the show's draws through this; unset, the cosmetic source is used.
    std::optional<eng::Random> random;

    void ActivateFireworks();
    void DestroyController(const core::EventDataPtr& data);
    void Initialize();
    // One pass of the launch loop; schedules the next.
    void PlayFireworkParicle();
    std::string GetSoundName();

    eng::Random& Source();
    bool IsDestroying() const { return _destroying; }
    // The night-to-day effect made by DestroyController, while it lives.
    eng::GameObject* NightToDayEffect() const { return _nightToDay.Get(); }
    // Launches so far, for tests and the debug overlay.
    int Launches() const { return _launches; }
    // The pause drawn after the last pass.
    float LastPause() const { return _lastPause; }
    // The firework of the last launch; null before the first.
    Firework* LastLaunched() const { return _lastLaunched.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _subscribed = false;
    bool _destroying = false;
    int _launches = 0;
    float _lastPause = 0;
    eng::Handle<eng::GameObject> _nightToDay;
    eng::Handle<Firework> _lastLaunched;
};

class RestoreNightToDayEffect : public eng::Component {
public:
    static constexpr const char* WeatherObjectName = "MainMenuFon";
    static constexpr const char* WeatherCall = "TryChangeWeather";
    static constexpr float WeatherDelay = 0.5f;

    RestoreNightToDayEffect();

protected:
    void Start() override;
};

} // namespace rw::castles
