#pragma once
// The ambience of the castle scene: a backdrop per castle, the wind, and by weather fog, rain
// or heavy rain with lightning, each with its own loop and occasional random sounds.
//
// The component sits on the world object "MainMenuFon" (template
// Prefabs/Castles/Weather/MainMenuFon, made by the castle scene before the menu's interface, so
// a look-up of that name finds it before the menu's own background layer). When the scene
// starts it takes the weather of an unfinished world (`BadWeatherType` = Normal) and chooses:
// sunny (backdrop and wind only) once every castle is finished, else the bad weather. It
// chooses again only when the castle shown has changed (TryChangeWeather: after a castle
// switch, and from the night-to-day glow as a call by name). Fog, rain and heavy rain are set
// only through ChangeWeather (the debug key of the main menu scene, F7, cycles them).
//
// Routines, all of this component, so they end with it: the sound loops (wind, rain, heavy
// rain: play, wait the clip's length; a clip of no length, before sounds are loaded, ends its
// loop instead of spinning every frame), the random-sound routine of the weather (a pause drawn
// from its range, then a sound other than the last one; a list of one repeats it, an empty list
// ends the routine), the lightning routine (a pause, a bolt other than the last, a strike) and a
// strike (the bolt moved to a random x, the thunder, three flashes of 0.1 s on and 0.1 s off).
// StopAll stops them all and parks every bolt at x = 100, out of view.
//
// Draws come from the cosmetic random source, or from `random` when a test gives it one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::castles {

enum class EWeatherType : int { None = -1, Normal = 0, Fog = 1, Rain = 2, HeavyRain = 3, Sun = 4 };

class WeatherController : public eng::Component {
public:
    static constexpr std::string_view ObjectName = "MainMenuFon";
    static constexpr std::string_view TemplatePath = "Prefabs/Castles/Weather/MainMenuFon";
    static constexpr std::string_view WindSound = "Wind";
    static constexpr std::string_view RainSound = "Rain";
    static constexpr std::string_view HeavyRainSound = "weather_strong_rain";
    static constexpr std::string_view ThunderSound = "weather_strong_rain_thunder";
    static constexpr float FlashTime = 0.1f;
    static constexpr int FlashCount = 3;
    // Where StopAll parks a bolt: far right of any screen.
    static constexpr float ParkedX = 100.0f;

    float NormalSoundsMinDelay = 5, NormalSoundsMaxDelay = 10;
    float FogSoundsMinDelay = 5, FogSoundsMaxDelay = 10;
    float RainSoundsMinDelay = 2, RainSoundsMaxDelay = 10;
    float HeavyRainSoundsMinDelay = 2, HeavyRainSoundsMaxDelay = 10;
    std::vector<std::string> NormalSounds, FogSounds, RainSounds, HeavyRainSounds;
    eng::Handle<eng::GameObject> FogObjects, RainObjects, HeavyRainObjects;
    // The backdrop of each castle, by castle id (the children of "Backdrops").
    std::vector<eng::Handle<eng::GameObject>> DefaultObjects;
    // The bolts (the children of "Lightnings").
    std::vector<eng::Handle<eng::GameObject>> Lightnings;
    int _currentLightning = -1;
    float LightningsMinDelay = 3, LightningsMaxDelay = 10;
    float LightningMinX = -8, LightningMaxX = 4;
    EWeatherType WeatherType = EWeatherType::None;
    int CurrentCastle = -1;
    EWeatherType BadWeatherType = EWeatherType::Normal;

    std::optional<eng::Random> random;

    WeatherController();

    void TryChangeWeather();
    void ChangeWeather(EWeatherType type);
    void StopAll();
    void StopAllSounds();

    // Every sound name the weather may play: the loops, the thunder and the four lists.
    std::vector<std::string> SoundNames() const;
    // The weather of the castle scene, or null (a scene without one).
    static WeatherController* Find();
    // Fills the lists from the template's containers ("Backdrops", "Lightnings").
    void CollectObjects();

    bool IsStriking() const { return _strike.IsRunning(); }

    // The weather after `type` in the debug key's cycle: Normal, Fog, Rain, HeavyRain, Sun.
    static EWeatherType NextInCycle(EWeatherType type);

protected:
    void Start() override;
    void Update() override;

private:
    eng::Random& Source();
    void PlayWeather();
    void StopRoutines();
    eng::Routine SoundLoop(std::string name);
    eng::Routine RandomSounds(std::vector<std::string> sounds, float minDelay, float maxDelay);
    eng::Routine LightningLoop();
    eng::Routine Strike(int index);

    eng::RoutineHandle _wind, _rainLoop, _heavyRainLoop, _randomSounds, _lightning, _strike;
};

// WeatherController with its delays, sound lists and object references.
void RegisterWeatherComponents(eng::ComponentTypeRegistry& registry);

// Makes the castle scene's weather object from its template at the top of the scene; null when
// the template is missing (logged by the template store).
WeatherController* BuildCastleWeather();

} // namespace rw::castles
