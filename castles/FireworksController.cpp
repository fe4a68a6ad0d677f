/*
 * Runs a looping fireworks show and its closing night-to-day effect. ActivateFireworks links the
 * fireworks to the controller and starts a pass that launches one and schedules the next by name,
 * until DestroyController ends the loop. In a firework, PlayParticleEffect starts the rocket and
 * trail, LateUpdate records where the rocket is, and the rocket's stop callback sets off the burst
 * at that spot. Linked fireworks draw from the controller's random source, so the order of the
 * draws decides what a seeded show looks like.
 */
#include "castles/FireworksController.h"

#include "core/EventManager.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"

namespace rw::castles {

namespace {

using core::EventManager;

// Destroys the object after the delay; the call is bound to the object, so it never runs once
// the object is gone some other way (a scene change).
void DestroyLater(eng::GameObject* object, float seconds) {
    // The callback looks the object up again through the handle when it fires, since a raw pointer
    // could dangle by then.
    eng::Handle<eng::GameObject> handle(object);
    eng::Tweens::DelayedCall(seconds, [handle] {
        if (eng::GameObject* o = handle.Get()) {
            eng::Engine::Current().Destroy(o);
        }
    }).SetTarget(object);
}

eng::ParticleSystem* SystemAt(eng::GameObject& root, std::string_view path) {
    // An empty path means the root's own system, which the log shows as ".". A missing system
    // gives null, and the callers go on without it.
    eng::GameObject* object = path.empty() ? &root : root.FindChild(path);
    eng::ParticleSystem* system = object ? object->GetComponent<eng::ParticleSystem>() : nullptr;
    if (!system) {
        eng::Log::Error(eng::Cat("Firework without its particle system '", path.empty() ? "." : path, "' on ",
                                 root.Path()));
    }
    return system;
}

} // namespace

// ---------------------------------------------------------------- Firework

eng::Random& Firework::Source() const {
    // A firework not yet linked to a controller falls back to the cosmetic source, so a seeded
    // show needs Initialize before the first launch.
    FireworksController* show = fireworksController.Get();
    return show ? show->Source() : eng::Random::Cosmetic();
}

void Firework::InitParticles() {
    if (_initialized) {
        return;
    }
    // Set before the lookups: PlayParticleEffect calls this at each launch, and missing parts
    // would otherwise be searched for and logged every time.
    _initialized = true;
    eng::GameObject& root = gameObject();
    fireworkParticle = SystemAt(root, "");
    sparkles = SystemAt(root, "Sparkles");
    burst = SystemAt(root, "Burst");
    burstSparkles = SystemAt(root, "Burst/Sparkles");
    burstSparkles_2 = SystemAt(root, "Burst/Sparkles_2");
    if (eng::ParticleSystem* rocket = fireworkParticle.Get()) {
        eng::Handle<Firework> self(this);
        rocket->onStopped = [self] {
            if (Firework* firework = self.Get()) {
                firework->OnRocketStopped();
            }
        };
    }
}

void Firework::ConfigureMainParticle() {
    eng::Random& random = Source();
    // The speed is drawn before the scheme, and an empty list uses up no draw. Range is used with
    // an exclusive upper bound: three distances give index 0, 1 or 2.
    if (eng::ParticleSystem* rocket = fireworkParticle.Get(); rocket && !distances.empty()) {
        rocket->startSpeed = static_cast<float>(distances[static_cast<size_t>(
            random.Range(0, static_cast<int>(distances.size())))]);
    }
    if (gradients.empty()) {
        return;
    }
    const eng::ColorGradient& scheme =
        gradients[static_cast<size_t>(random.Range(0, static_cast<int>(gradients.size())))];
    for (eng::ParticleSystem* overLife : {sparkles.Get(), burstSparkles.Get()}) {
        if (overLife) {
            overLife->colorOverLifetime = scheme;
        }
    }
    // These two take their start colour from the same scheme that the sparkles above run through
    // over their lifetime, so the mode has to be switched to Gradient as well.
    for (eng::ParticleSystem* start : {burst.Get(), burstSparkles_2.Get()}) {
        if (start) {
            start->startColorMode = eng::ParticleColorMode::Gradient;
            start->startColorGradient = scheme;
        }
    }
}

void Firework::PlayParticleEffect(const std::string& soundName) {
    InitParticles();
    ConfigureMainParticle();
    eng::ParticleSystem* rocket = fireworkParticle.Get();
    if (!rocket) {
        return;
    }
    const eng::Vec3 start = transform().position();
    // Covers a rocket that stops before LateUpdate has seen its particle: the burst then goes off
    // at the launch point, not where the previous rocket ended.
    _lastRocketPosition = {start.x, start.y};
    if (eng::ParticleSystem* trail = sparkles.Get()) {
        trail->transform().SetPosition(start);
        trail->Play();
    }
    rocket->Play();
    currentSound = soundName;
}

bool Firework::IsPlaying() const {
    for (const auto* system : {&fireworkParticle, &sparkles, &burst, &burstSparkles, &burstSparkles_2}) {
        if (const eng::ParticleSystem* s = system->Get(); s && s->isPlaying()) {
            return true;
        }
    }
    return false;
}

void Firework::StopEmitting() {
    for (const auto* system : {&fireworkParticle, &sparkles, &burst, &burstSparkles, &burstSparkles_2}) {
        if (eng::ParticleSystem* s = system->Get()) {
            s->Stop();
        }
    }
}

void Firework::LateUpdate() {
    const eng::ParticleSystem* rocket = fireworkParticle.Get();
    // With no particle alive the last position is kept, because OnRocketStopped needs it after the
    // particle is gone.
    if (!rocket || rocket->particleCount() == 0) {
        return;
    }
    _lastRocketPosition = rocket->particles().front().position;
    if (eng::ParticleSystem* trail = sparkles.Get()) {
        const float z = trail->transform().position().z;
        trail->transform().SetPosition({_lastRocketPosition.x, _lastRocketPosition.y, z});
    }
}

void Firework::OnRocketStopped() {
    if (eng::ParticleSystem* trail = sparkles.Get()) {
        trail->Stop();
    }
    if (eng::ParticleSystem* bang = burst.Get()) {
        const float z = bang->transform().position().z;
        bang->transform().SetPosition({_lastRocketPosition.x, _lastRocketPosition.y, z});
        for (eng::ParticleSystem* part : {bang, burstSparkles.Get(), burstSparkles_2.Get()}) {
            if (part) {
                part->Play();
            }
        }
    }
    // Plays even when the burst system is missing. An empty name, which GetSoundName returns for
    // an empty list, makes a silent launch.
    if (!currentSound.empty()) {
        core::MusicManager::playSound(currentSound);
    }
}

// ---------------------------------------------------------------- FireworksController

FireworksController::FireworksController() {
    RegisterCall(LaunchLoopName, [this] { PlayFireworkParicle(); });
    // The castle starts the show by name once it has made it from the scene's cache.
    RegisterCall("ActivateFireworks", [this] { ActivateFireworks(); });
}

void FireworksController::Awake() {
    EventManager::OnFireworksControllerDestroyNeeded +=
        core::MethodContainer(this, &FireworksController::DestroyController);
    _subscribed = true;
}

void FireworksController::OnDestroy() {
    if (_subscribed) {
        EventManager::OnFireworksControllerDestroyNeeded -=
            core::MethodContainer(this, &FireworksController::DestroyController);
        _subscribed = false;
    }
}

eng::Random& FireworksController::Source() {
    return random ? *random : eng::Random::Cosmetic();
}

void FireworksController::Initialize() {
    for (const eng::Handle<Firework>& handle : fireworks) {
        if (Firework* firework = handle.Get()) {
            firework->fireworksController = this;
            firework->InitParticles();
        }
    }
}

void FireworksController::ActivateFireworks() {
    if (_destroying) {
        return;
    }
    Initialize();
    // One loop only, even when the show is started twice.
    CancelInvoke(LaunchLoopName);
    // The first pass runs at once and schedules the next itself. After an earlier pass firstStart
    // is already cleared, so a second start looks for an idle firework.
    Call(LaunchLoopName);
    core::MusicManager::playSound(ShootSound);
}

std::string FireworksController::GetSoundName() {
    if (explodeSounds.empty()) {
        return {};
    }
    return explodeSounds[static_cast<size_t>(Source().Range(0, static_cast<int>(explodeSounds.size())))];
}

void FireworksController::PlayFireworkParicle() {
    if (_destroying) {
        return;
    }
    Firework* pick = nullptr;
    if (firstStart) {
        firstStart = false;
        pick = fireworks.empty() ? nullptr : fireworks.front().Get();
    } else {
        // If the first two of five are still playing, the third is launched.
        for (const eng::Handle<Firework>& handle : fireworks) {
            Firework* firework = handle.Get();
            if (firework && !firework->IsPlaying()) {
                pick = firework;
                break;
            }
        }
    }
    if (pick) {
        pick->PlayParticleEffect(GetSoundName());
        _lastLaunched = pick;
        ++_launches;
    }
    // Drawn and scheduled even when nothing was launched; otherwise the loop would end the first
    // time all fireworks are busy. Pauses of 0.2 to 0.75 s give roughly 80 to 300 passes a minute.
    _lastPause = Source().Range(MinLaunchPause, MaxLaunchPause);
    Invoke(LaunchLoopName, _lastPause);
}

void FireworksController::DestroyController(const core::EventDataPtr& /*data*/) {
    if (_destroying) {
        return;
    }
    // Raised first, because ActivateFireworks and the launch pass both return on it: the show
    // cannot be restarted while it runs out.
    _destroying = true;
    CancelInvoke(LaunchLoopName);
    for (const eng::Handle<Firework>& handle : fireworks) {
        if (Firework* firework = handle.Get()) {
            firework->StopEmitting();
        }
    }
    if (!RestoreNightToDayTemplate.empty()) {
        // Made without a parent, so it does not hang on the show's object. An empty path or a
        // failed creation skips only the glow; the show is still removed below.
        if (eng::GameObject* effect = eng::Templates::Instantiate(RestoreNightToDayTemplate, nullptr)) {
            effect->transform().SetPosition(NightToDayPosition);
            _nightToDay = effect;
            DestroyLater(effect, NightToDayLife);
        }
    }
    DestroyLater(&gameObject(), ShowLifeAfterDestroy);
}

// ---------------------------------------------------------------- RestoreNightToDayEffect

RestoreNightToDayEffect::RestoreNightToDayEffect() {
    RegisterCall("ChangeWeather", [] {
        if (!eng::Engine::HasCurrent()) {
            return;
        }
        if (eng::GameObject* fon = eng::Engine::Current().Find(WeatherObjectName)) {
            fon->SendMessage(WeatherCall, eng::SendMessageOptions::DontRequireReceiver);
        }
    });
}

void RestoreNightToDayEffect::Start() {
    // Scheduled by the name registered in the constructor, so the two strings must match.
    Invoke("ChangeWeather", WeatherDelay);
}

} // namespace rw::castles
