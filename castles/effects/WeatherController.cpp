/*
 * Chooses the castle scene's weather and plays it as a set of coroutines that outlast the call
 * that started them. A change has two steps in a fixed order: StopAll ends the running routines
 * and hides the scene objects, then PlayWeather shows what the new weather needs and starts its
 * routines. WeatherType and CurrentCastle must be set before PlayWeather, which reads them. The
 * registration at the end fills the sound and object lists from the template.
 */
#include "castles/effects/WeatherController.h"

#include <algorithm>

#include "castles/CastlesUpgradesController.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "profile/UserData.h"

namespace rw::castles {

namespace {

using rw::core::MusicManager;

// The names the shipped weather template plays, entered into the sound table at start-up so
// that a missing file stands in as a placeholder from the first visit of the menu on.
const std::vector<std::string>& ShippedSoundNames() {
    static const std::vector<std::string> names = {
        "Wind", "Rain", "weather_strong_rain", "weather_strong_rain_thunder",
        "weather_bird_1", "weather_bird_2", "weather_bird_3", "weather_crow",
        "weather_fog_owl", "weather_fog_bell", "weather_rain_drip_1", "weather_rain_drip_2",
    };
    return names;
}

rw::core::GameManager* LiveRoot() {
    return rw::core::GameManager::IsQuitting() ? nullptr : rw::core::GameManager::Instance();
}

void SetActive(const eng::Handle<eng::GameObject>& handle, bool active) {
    if (eng::GameObject* o = handle.Get()) {
        o->SetActive(active);
    }
}

// Keeps the order of the children, which matters for the backdrops: PlayWeather takes a child's
// position as its castle id. A missing container gives an empty list.
std::vector<eng::Handle<eng::GameObject>> ChildrenOf(eng::GameObject* container) {
    std::vector<eng::Handle<eng::GameObject>> list;
    if (container) {
        for (eng::GameObject* child : container->children()) {
            list.emplace_back(child);
        }
    }
    return list;
}

// The match is exact, case included: "HeavyRain" is found, "heavyrain" is not. On false, out keeps
// its old value.
bool ParseWeather(std::string_view text, EWeatherType& out) {
    static const std::pair<std::string_view, EWeatherType> names[] = {
        {"None", EWeatherType::None},   {"Normal", EWeatherType::Normal},       {"Fog", EWeatherType::Fog},
        {"Rain", EWeatherType::Rain},   {"HeavyRain", EWeatherType::HeavyRain}, {"Sun", EWeatherType::Sun},
    };
    for (const auto& [name, type] : names) {
        if (text == name) {
            out = type;
            return true;
        }
    }
    return false;
}

} // namespace

WeatherController::WeatherController() {
    // The night-to-day glow after a castle's fireworks asks for this by name.
    RegisterCall("TryChangeWeather", [this] { TryChangeWeather(); });
}

eng::Random& WeatherController::Source() {
    return random ? *random : eng::Random::Cosmetic();
}

WeatherController* WeatherController::Find() {
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    eng::GameObject* object = eng::Engine::Current().Find(ObjectName);
    if (WeatherController* weather = object ? object->GetComponent<WeatherController>() : nullptr) {
        return weather;
    }
    return eng::Engine::Current().FindObjectOfType<WeatherController>();
}

void WeatherController::CollectObjects() {
    DefaultObjects = ChildrenOf(gameObject().FindChild("Backdrops"));
    Lightnings = ChildrenOf(gameObject().FindChild("Lightnings"));
}

std::vector<std::string> WeatherController::SoundNames() const {
    std::vector<std::string> names = {std::string(WindSound), std::string(RainSound), std::string(HeavyRainSound),
                                      std::string(ThunderSound)};
    for (const auto* list : {&NormalSounds, &FogSounds, &RainSounds, &HeavyRainSounds}) {
        names.insert(names.end(), list->begin(), list->end());
    }
    return names;
}

// Sets Normal over whatever the BadWeatherType property held. CurrentCastle starts at -1, so a
// castle id from 0 up counts as a change and the first choice is not skipped.
void WeatherController::Start() {
    BadWeatherType = EWeatherType::Normal;
    WeatherType = EWeatherType::None;
    TryChangeWeather();
}

void WeatherController::Update() {
    if (eng::Engine::Current().input().GetKeyDown(eng::Key::F7)) {
        ChangeWeather(NextInCycle(WeatherType));
    }
}

EWeatherType WeatherController::NextInCycle(EWeatherType type) {
    switch (type) {
    case EWeatherType::Normal: return EWeatherType::Fog;
    case EWeatherType::Fog: return EWeatherType::Rain;
    case EWeatherType::Rain: return EWeatherType::HeavyRain;
    case EWeatherType::HeavyRain: return EWeatherType::Sun;
    default: return EWeatherType::Normal;
    }
}

void WeatherController::TryChangeWeather() {
    rw::core::GameManager* gm = LiveRoot();
    if (!gm) {
        return;
    }
    const int castle = gm->Player().CurrentCastle;
    if (castle == CurrentCastle) {
        return;
    }
    // Stays false when the controller or its progress is missing, which selects the bad weather.
    bool allFinished = false;
    if (CastlesUpgradesController* controller = gm->castlesUpgradesController.Get()) {
        if (CastleProgress* progress = controller->Progress()) {
            allFinished = progress->IsAllUpgraded();
        }
    }
    const EWeatherType previous = WeatherType;
    WeatherType = allFinished ? EWeatherType::Sun : BadWeatherType;
    // StopAll ends the routines but not the clips already playing, so a changed weather has to
    // silence them here. With the same weather on both castles they are left to play on. The first
    // choice, from None, counts as a change.
    if (WeatherType != previous) {
        MusicManager::StopAllSounds();
    }
    StopAll();
    CurrentCastle = castle;
    PlayWeather();
}

// Applies the type without looking at the castle or its upgrades. CurrentCastle is left as it is,
// so TryChangeWeather keeps this weather until the castle changes and then chooses afresh.
void WeatherController::ChangeWeather(EWeatherType type) {
    WeatherType = type;
    StopAll();
    MusicManager::StopAllSounds();
    PlayWeather();
}

// Expects StopAll to have run: the handles are assigned here without stopping what they held. The
// weather types exclude each other, so one call starts at most one random-sound routine.
void WeatherController::PlayWeather() {
    for (size_t i = 0; i < DefaultObjects.size(); ++i) {
        // With CurrentCastle 2, the third backdrop is turned on and the others off. A number
        // outside the list, such as -1, leaves them all off.
        SetActive(DefaultObjects[i], static_cast<int>(i) == CurrentCastle);
    }
    if (WeatherType == EWeatherType::Normal) {
        _randomSounds = StartCoroutine(RandomSounds(NormalSounds, NormalSoundsMinDelay, NormalSoundsMaxDelay));
    }
    SetActive(FogObjects, WeatherType == EWeatherType::Fog);
    if (WeatherType == EWeatherType::Fog) {
        _randomSounds = StartCoroutine(RandomSounds(FogSounds, FogSoundsMinDelay, FogSoundsMaxDelay));
    }
    SetActive(RainObjects, WeatherType == EWeatherType::Rain);
    if (WeatherType == EWeatherType::Rain) {
        _rainLoop = StartCoroutine(SoundLoop(std::string(RainSound)));
        _randomSounds = StartCoroutine(RandomSounds(RainSounds, RainSoundsMinDelay, RainSoundsMaxDelay));
    }
    SetActive(HeavyRainObjects, WeatherType == EWeatherType::HeavyRain);
    if (WeatherType == EWeatherType::HeavyRain) {
        _heavyRainLoop = StartCoroutine(SoundLoop(std::string(HeavyRainSound)));
        _lightning = StartCoroutine(LightningLoop());
    }
    _wind = StartCoroutine(SoundLoop(std::string(WindSound)));
}

void WeatherController::StopRoutines() {
    for (eng::RoutineHandle* routine : {&_wind, &_rainLoop, &_heavyRainLoop, &_randomSounds, &_lightning, &_strike}) {
        routine->Stop();
        *routine = {};
    }
}

void WeatherController::StopAll() {
    StopRoutines();
    // A strike stopped in mid-flash leaves its bolt active. Moving it to ParkedX takes it out of
    // view, and the next LightningLoop turns the bolts off before Strike gives one a new x.
    for (const auto& bolt : Lightnings) {
        if (eng::GameObject* o = bolt.Get()) {
            o->transform().localPosition.x = ParkedX;
        }
    }
    SetActive(FogObjects, false);
    SetActive(RainObjects, false);
    SetActive(HeavyRainObjects, false);
    for (const auto& backdrop : DefaultObjects) {
        SetActive(backdrop, false);
    }
}

// Ends the routines as well as the clips, since a loop left running would play its sound again
// after its wait. The backdrop, the weather objects and the bolts stay as they are.
void WeatherController::StopAllSounds() {
    StopRoutines();
    MusicManager::StopAllSounds();
}

// Takes the name by value because the coroutine goes on after the caller's temporary string is
// gone. The length is read once and serves all repeats.
eng::Routine WeatherController::SoundLoop(std::string name) {
    const float length = MusicManager::GetSoundLength(name);
    // No clip yet (sounds not loaded): waiting no time would replay it every frame.
    if (length <= 0) {
        co_return;
    }
    while (true) {
        MusicManager::playSound(name);
        co_await eng::WaitSeconds{length};
    }
}

eng::Routine WeatherController::RandomSounds(std::vector<std::string> sounds, float minDelay, float maxDelay) {
    std::string last;
    while (true) {
        // The pause comes first, so a new weather does not open with a random sound; with the
        // Normal defaults the first one follows after 5 to 10 seconds.
        co_await eng::WaitSeconds{Source().Range(minDelay, maxDelay)};
        if (sounds.empty()) {
            co_return;
        }
        // A single sound is played after every pause; of several, never the one just played.
        if (sounds.size() == 1) {
            MusicManager::playSound(sounds.front());
            continue;
        }
        std::vector<std::string> choice;
        // The filter goes by name, so it removes all copies of the last sound: after A, the list
        // A, A, B leaves B alone.
        std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(choice),
                     [&](const std::string& s) { return s != last; });
        if (choice.empty()) { // every entry is the same name
            choice = sounds;
        }
        last = choice[static_cast<size_t>(Source().Range(0, static_cast<int>(choice.size())))];
        MusicManager::playSound(last);
    }
}

eng::Routine WeatherController::LightningLoop() {
    if (Lightnings.empty()) {
        co_await eng::NextFrame{};
        co_return;
    }
    for (const auto& bolt : Lightnings) {
        SetActive(bolt, false);
    }
    const int count = static_cast<int>(Lightnings.size());
    while (true) {
        co_await eng::WaitSeconds{Source().Range(LightningsMinDelay, LightningsMaxDelay)};
        int index = Source().Range(0, count);
        // Draws again until the bolt differs from the last one. With a single bolt that could not
        // happen, so the count test keeps the loop from running for ever. The last index outlives
        // the routine, so the rule also holds between two storms.
        while (count > 1 && index == _currentLightning) {
            index = Source().Range(0, count);
        }
        _currentLightning = index;
        // A full strike lasts 3 x (0.1 + 0.1) = 0.6 seconds, well within the default pause of at
        // least 3, so this cuts a strike short just when the delays are set lower.
        _strike.Stop();
        _strike = StartCoroutine(Strike(index));
    }
}

eng::Routine WeatherController::Strike(int index) {
    // The routine keeps a handle and SetActive resolves it at each flash, so a bolt destroyed
    // between flashes is skipped. The index is not checked here; LightningLoop draws it from the
    // list's size.
    const eng::Handle<eng::GameObject> bolt = Lightnings[static_cast<size_t>(index)];
    if (eng::GameObject* o = bolt.Get()) {
        o->transform().localPosition.x = Source().Range(LightningMinX, LightningMaxX);
    }
    MusicManager::playSound(ThunderSound);
    for (int i = 0; i < FlashCount; ++i) {
        SetActive(bolt, true);
        co_await eng::WaitSeconds{FlashTime};
        SetActive(bolt, false);
        co_await eng::WaitSeconds{FlashTime};
    }
}

void RegisterWeatherComponents(eng::ComponentTypeRegistry& registry) {
    MusicManager::RegisterSoundNames(ShippedSoundNames());
    auto soundList = [](std::vector<std::string> WeatherController::*field) {
        return [field](WeatherController& c, const eng::PropertyValue& v) {
            (c.*field).clear();
            // The old entries are cleared first, so the property replaces the list and does not
            // add to it.
            for (std::string_view name : eng::SplitPropertyList(v.text(), ',')) {
                (c.*field).emplace_back(name);
            }
        };
    };
    registry.Register<WeatherController>("WeatherController")
        .Property("NormalSoundsMinDelay", &WeatherController::NormalSoundsMinDelay)
        .Property("NormalSoundsMaxDelay", &WeatherController::NormalSoundsMaxDelay)
        .Property("FogSoundsMinDelay", &WeatherController::FogSoundsMinDelay)
        .Property("FogSoundsMaxDelay", &WeatherController::FogSoundsMaxDelay)
        .Property("RainSoundsMinDelay", &WeatherController::RainSoundsMinDelay)
        .Property("RainSoundsMaxDelay", &WeatherController::RainSoundsMaxDelay)
        .Property("HeavyRainSoundsMinDelay", &WeatherController::HeavyRainSoundsMinDelay)
        .Property("HeavyRainSoundsMaxDelay", &WeatherController::HeavyRainSoundsMaxDelay)
        .Property("NormalSounds", soundList(&WeatherController::NormalSounds))
        .Property("FogSounds", soundList(&WeatherController::FogSounds))
        .Property("RainSounds", soundList(&WeatherController::RainSounds))
        .Property("HeavyRainSounds", soundList(&WeatherController::HeavyRainSounds))
        .Property("FogObjects", &WeatherController::FogObjects)
        .Property("RainObjects", &WeatherController::RainObjects)
        .Property("HeavyRainObjects", &WeatherController::HeavyRainObjects)
        .Property("LightningsMinDelay", &WeatherController::LightningsMinDelay)
        .Property("LightningsMaxDelay", &WeatherController::LightningsMaxDelay)
        .Property("LightningMinX", &WeatherController::LightningMinX)
        .Property("LightningMaxX", &WeatherController::LightningMaxX)
        .Property("BadWeatherType",
                  [](WeatherController& c, const eng::PropertyValue& v) {
                      return ParseWeather(v.text(), c.BadWeatherType);
                  })
        .AfterProperties([](WeatherController& c) {
            // Runs once the properties are in, because SoundNames reads the four lists they fill;
            // earlier it would give the constants alone.
            c.CollectObjects();
            MusicManager::RegisterSoundNames(c.SoundNames());
        });
}

// Null can also mean that the template made an object without a WeatherController; that object is
// not removed here.
WeatherController* BuildCastleWeather() {
    eng::GameObject* object = eng::Templates::Instantiate(WeatherController::TemplatePath);
    return object ? object->GetComponent<WeatherController>() : nullptr;
}

} // namespace rw::castles
