/*
 * Plays the intro and outro in simulated time and checks at chosen moments what is on screen and
 * what was asked of the game around it. IntroOutro replaces the player's services with lambdas
 * that answer from plain members or add a line to one timeline, to which the event handlers write
 * as well. A test first sets the profile, the delay table and the voices, then calls Build(),
 * since the sequence starts there, and then steps the clock. IntroOutroWindow puts a window beside
 * the built scene, while StoryScreens skips Build() and instantiates templates on its own canvas.
 */
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Localer.h"
#include "core/LocalizedText.h"
#include "core/UIConsts.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "ui/FrameworkTemplates.h"
#include "ui/Intro.h"
#include "ui/IntroController.h"
#include "ui/IntroOutroTemplates.h"
#include "ui/IntroOutroUIController.h"
#include "ui/IntroScene.h"
#include "ui/Outro.h"
#include "ui/WindowFlow.h"

namespace {

using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::EIntroOutroState;
using rw::ui::IntroController;
using rw::ui::IntroOutroKeeper;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;

// The intro scene as the game builds it over the shipped assets, with the player's services
// faked: a timing table, a profile, and a timeline of what the flow, music and sound were
// asked.
class IntroOutro : public rwtest::EngineTest {
protected:
    // The services and handlers set here capture this fixture, so TearDown() has to remove them
    // before it is destroyed.
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        UseAssets(RUNEWICK_SOURCE_ASSETS);
        eng::UiSystem::SetScreenSize({1920, 1080});
        user = std::make_unique<rw::profile::UserData>();
        IntroOutroKeeper::Services s;
        // An unknown name gives an empty list and not an error; the player's own reaction to that
        // is the subject of a test below.
        s.subtitleDelays = [this](std::string_view name) {
            auto it = table.find(std::string(name));
            return it == table.end() ? std::vector<float>{} : it->second;
        };
        s.player = [this] { return user.get(); };
        s.restoreSoundVolume = [this] { Note("restore sound"); };
        s.transitToScene = [this](SCENE_ID id) { Note("transit " + rw::core::EnumName(id)); };
        s.minimizeApp = [this] { Note("minimize"); };
        // Only the presence of a key in voices counts, not its bool. By default the map is empty,
        // so no subtitle has a recording and the table's delays apply.
        s.loadVoice = [this](const std::string& id) -> eng::ClipPtr {
            return voices.contains(id) ? eng::AudioClips::Placeholder("VO/" + id, eng::ClipKind::Effect)
                                       : nullptr;
        };
        s.playTrack = [this](const std::string& track, float fade) {
            Note(eng::Cat("track ", track, " ", fade));
        };
        s.setMusicVolume = [this](float v, float time) {
            Note(eng::Cat("music volume ", v, " over ", time));
        };
        s.playMapTrack = [this] { Note("map track"); };
        // Always returns a clip, so a request is noticed through its "voice" entry rather than by
        // a missing sound.
        s.soundClip = [this](const std::string& name) -> eng::ClipPtr {
            Note("voice " + name);
            return eng::AudioClips::Placeholder("Sounds/" + name, eng::ClipKind::Effect);
        };
        IntroOutroKeeper::SetServices(std::move(s));
        rw::ui::SetUiSoundPlayer([this](std::string_view name) { Note("sound " + std::string(name)); });
        EventManager::OnSceneLoadedEvent +=
            MethodContainer(this, [this](const EventDataPtr& ob) { Note("scene loaded " + ob->LogLine()); });
        EventManager::OnHideLoaderEvent +=
            MethodContainer(this, [this](const EventDataPtr&) { Note("hide loader"); });
        EventManager::OnIntroOutroShowedEvent +=
            MethodContainer(this, [this](const EventDataPtr& ob) { Note("showed " + ob->LogLine()); });
    }
    void TearDown() override {
        // Handlers and services are dropped before the engine goes down, so nothing raised during
        // the teardown reaches this fixture.
        EventManager::ClearAllSubscriptions();
        rw::ui::SetUiSoundPlayer(nullptr);
        IntroOutroKeeper::SetServices(IntroOutroKeeper::DefaultServices());
        EngineTest::TearDown();
        UseAssets(_savedRoot);
    }
    static void UseAssets(const std::filesystem::path& root) {
        eng::Assets::SetRoot(root);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }

    // Set the profile's state, the table and the voices before this call, as Start reads them. The
    // zero-length frame runs Start without using up time, so later step sums are times since the
    // beginning.
    void Build() {
        controller = rw::ui::BuildIntroScene(engine());
        keeper = controller->_keeper.Get();
        Step(1, 0.0f); // Start runs: the sequence begins at time 0
    }
    void Note(const std::string& what) { timeline.push_back(what); }
    // Frames of 1/100 s so timings read exactly.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 100.0f + 0.5f), 0.01f); }
    bool Has(const std::string& entry) const {
        return std::find(timeline.begin(), timeline.end(), entry) != timeline.end();
    }
    float SubtitleAlpha() const { return keeper->ATextGroup->alpha; }
    std::string Subtitle() const { return keeper->AText->text; }
    bool SkipShown() const { return keeper->SkipButton->gameObject().activeSelf(); }
    // Tells whether the sequence's end has been reached: the day castle is shown from the start
    // and hidden at the end, whether subtitles or art finish first.
    bool DayCastleShown() const { return controller->introAnimKeeper->DayCastleArt()->activeSelf(); }

    // The first delay is the lead-in and the others belong to subtitles, so a list of n delays
    // shows n - 1 of them: {1, 2, 3} gives intro_0 and intro_1, {1, 2} gives outro_0.
    std::map<std::string, std::vector<float>> table{{"intro", {1, 2, 3}}, {"outro", {1, 2}}};
    std::map<std::string, bool> voices;
    std::unique_ptr<rw::profile::UserData> user;
    std::vector<std::string> timeline;
    IntroController* controller = nullptr;
    IntroOutroKeeper* keeper = nullptr;

private:
    std::filesystem::path _savedRoot;
};

TEST_F(IntroOutro, StartChoosesThePartFromTheProfileAndMarksItShown) {
    struct Case {
        EIntroOutroState before;
        const char* part;
        EIntroOutroState after;
    };
    // A needed part is played and marked as shown at the start, not at the end. In the two shown
    // states no part is chosen, the name stays empty and the state is left alone.
    for (const Case c : {Case{EIntroOutroState::IntroNeeded, "intro", EIntroOutroState::IntroShowed},
                         Case{EIntroOutroState::OutroNeeded, "outro", EIntroOutroState::OutroShowed},
                         Case{EIntroOutroState::IntroShowed, "", EIntroOutroState::IntroShowed},
                         Case{EIntroOutroState::OutroShowed, "", EIntroOutroState::OutroShowed}}) {
        SCOPED_TRACE(c.part);
        user->IntroOutroState = c.before;
        timeline.clear();
        Build();
        EXPECT_EQ(controller->_parameter, c.part);
        EXPECT_EQ(keeper->prefix(), c.part);
        EXPECT_EQ(user->IntroOutroState, c.after);
        EXPECT_TRUE(DayCastleShown());
        // The exact size matters: in the first frame nothing but the scene's arrival and the
        // loader's hiding is reported, whichever part was chosen.
        ASSERT_EQ(timeline.size(), 2u);
        EXPECT_NE(timeline[0].find("scene loaded"), std::string::npos);
        EXPECT_NE(timeline[0].find("INTRO_SCENE"), std::string::npos);
        EXPECT_EQ(timeline[1], "hide loader");
        // The next round builds its own UICanvas, so this one has to be gone, and the frame after
        // it lets the destruction take effect.
        engine().Destroy(engine().Find("UICanvas"));
        Step();
    }
}

TEST_F(IntroOutro, SubtitlesFollowTheTimingTableAndTheEndReachesTheMainMenu) {
    // Worked out: lead-in to 1, fade-in to 1.5, 2 s shown to 3.5, fade-out to 3.75, second fade-in
    // to 4.25, 3 s shown to 7.25, fade-out to 7.5. The steps stop a few hundredths before or after
    // these moments.
    Build(); // intro: delays 1, 2, 3 -> subtitles intro_0 and intro_1
    StepSeconds(0.99f);
    EXPECT_EQ(SubtitleAlpha(), 0.0f) << "delay 0 is the lead-in";
    StepSeconds(0.02f);
    EXPECT_EQ(Subtitle(), rw::core::Localer::GetText("intro_0"));
    StepSeconds(0.5f); // fade-in done at 1.5
    EXPECT_FLOAT_EQ(SubtitleAlpha(), 1.0f);
    StepSeconds(1.98f); // 3.49: subtitle 0 stays delay 1 = 2 s after its fade-in
    EXPECT_FLOAT_EQ(SubtitleAlpha(), 1.0f);
    StepSeconds(0.28f); // 3.77: faded out, subtitle 1 fading in
    EXPECT_EQ(Subtitle(), rw::core::Localer::GetText("intro_1"));
    StepSeconds(3.45f); // 7.22: subtitle 1 stays 3 s after its fade-in at 4.25
    EXPECT_FLOAT_EQ(SubtitleAlpha(), 1.0f);
    EXPECT_FALSE(Has("showed parameter=intro")) << "no end before the last subtitle has faded out";
    StepSeconds(0.3f); // 7.52: faded out, the end sequence runs
    EXPECT_EQ(Subtitle(), rw::core::Localer::GetText("intro_1")) << "with 3 delays only two subtitles show";
    // Looks for an entry that begins with "showed" and contains the part's name, so the rest of
    // the event's log text may vary.
    ASSERT_TRUE(std::any_of(timeline.begin(), timeline.end(), [](const std::string& e) {
        return e.rfind("showed", 0) == 0 && e.find("intro") != e.npos;
    }));
    EXPECT_FALSE(DayCastleShown());
    EXPECT_TRUE(Has("restore sound"));
    EXPECT_FALSE(Has("transit MAINMENU")) << "the interface fades for 1 s first";
    // Carries the clock past the 1 s fade. The scene change is requested at its end, once, and the
    // controller's object is switched off.
    StepSeconds(1.02f);
    EXPECT_TRUE(Has("transit MAINMENU"));
    EXPECT_FALSE(controller->gameObject().activeSelf());
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "transit MAINMENU"), 1);
}

TEST_F(IntroOutro, TheShippedOutroRunsOnTheGameDatasDelays) {
    rw::profile::GameData data;
    data.Load();
    std::vector<float> outro;
    // The delays come from the game's own data and replace the short ones of the fixture, so the
    // test follows the data when lines are added or retimed.
    ASSERT_TRUE(data.XMLIntroOutroData.TryGetValue("outro", outro));
    ASSERT_TRUE(data.XMLIntroOutroData.ContainsKey("intro"));
    EXPECT_EQ(outro.back(), 2.0f) << "a line without a delay counts 2 s";
    table["outro"] = outro;
    user->IntroOutroState = EIntroOutroState::OutroNeeded;
    Build();
    // Each subtitle: 0.5 s in, its delay, 0.25 s out; the lead-in first.
    float end = outro[0];
    // Starts at 1 because entry 0 is the lead-in already in end. With {1, 2} the sum would be 1 +
    // 0.5 + 2 + 0.25 = 3.75 s.
    for (size_t k = 1; k < outro.size(); ++k) {
        end += IntroOutroKeeper::SHOW_SUBTITLE_TIME + outro[k] + IntroOutroKeeper::HIDE_SUBTITLE_TIME;
    }
    StepSeconds(end - 0.05f);
    EXPECT_FALSE(Has("showed parameter=outro"));
    // The last subtitle's index is two below the size: one for counting from 0 and one for the
    // lead-in entry.
    EXPECT_EQ(Subtitle(), rw::core::Localer::GetText(eng::Cat("outro_", outro.size() - 2)));
    StepSeconds(0.1f);
    EXPECT_FALSE(DayCastleShown()) << "the end sequence ran";
}

TEST_F(IntroOutro, AVoiceRecordingsLengthReplacesTheTableDelays) {
    voices["intro_0"] = true;
    // The table would hold subtitle 0 for 100 s, so seeing intro_1 soon after the recording's
    // length proves which of the two was used.
    table["intro"] = {1, 100, 100};
    Build();
    // Lead-in of 1 s and fade-in of 0.5 s, plus one frame; by now the source has its clip.
    StepSeconds(1.51f); // subtitle 0 and its recording
    const float length = keeper->ASource->clip()->length();
    ASSERT_GT(length, 0.0f);
    EXPECT_FLOAT_EQ(keeper->ASource->volume(), user->VoiceVolume);
    // The extra 0.3 s covers the 0.25 s fade-out that lies between the recording's end and the
    // next text.
    StepSeconds(length + 0.3f);
    EXPECT_EQ(Subtitle(), rw::core::Localer::GetText("intro_1")) << "the recording's length, not 100 s";
}

TEST_F(IntroOutro, SkipButtonAppearsAfterTwoSecondsAndGoesToTheMainMenu) {
    Build();
    EXPECT_FALSE(SkipShown());
    StepSeconds(1.95f);
    EXPECT_FALSE(SkipShown());
    StepSeconds(0.1f);
    ASSERT_TRUE(SkipShown());
    // Cleared so that the comparison below covers just what the press causes, in its exact order:
    // sound restored, click played, scene change requested.
    timeline.clear();
    keeper->SkipButton->GetButton()->Press();
    const std::vector<std::string> expected = {"restore sound", "sound button_click", "transit MAINMENU"};
    EXPECT_EQ(timeline, expected);
    EXPECT_EQ(user->IntroOutroState, EIntroOutroState::IntroShowed)
        << "skipping leaves the state as the start set it";
}

TEST_F(IntroOutro, TheArtSequenceRequestsTheMainMenuWhenSubtitlesOutlastIt) {
    // Two subtitles of 500 s keep the subtitle side from ending, which leaves the art sequence as
    // the one that can ask for the main menu.
    table["intro"] = {1, 500, 500};
    Build();
    // The request falls between 102.0 and 102.1 s, about 2 s after the art was hidden.
    StepSeconds(102.0f);
    EXPECT_FALSE(Has("transit MAINMENU"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Has("transit MAINMENU"));
    EXPECT_FALSE(DayCastleShown()) << "the art is hidden at 100.05 s";
}

TEST_F(IntroOutro, TheStormRainsAndFlashesOverTheCastleWhichStandsInRuinsAfterIt) {
    // Long subtitles again, so that they don't end the scene before the storm and the logo have
    // passed.
    table["intro"] = {1, 500, 500};
    Build();
    ASSERT_EQ(keeper->RainParticles.size(), 2u);
    ASSERT_EQ(keeper->LightningParticles.size(), 2u);
    auto raining = [&] { return keeper->RainParticles[0]->activeSelf() && keeper->RainParticles[1]->activeSelf(); };
    auto flashing = [&](int i) { return keeper->LightningParticles[i]->activeSelf(); };
    // The picture is told by its sprite's name: the same image shows the day castle now and the
    // ruin after the flashes.
    const std::string dayPicture = keeper->CastleTop->sprite.name;
    EXPECT_NE(dayPicture.find("Story/castle_day"), std::string::npos) << dayPicture;

    StepSeconds(40.9f);
    EXPECT_FALSE(raining());
    StepSeconds(0.2f); // the rain starts 1 s into the storm
    ASSERT_TRUE(raining());
    // One sheet of the first rain object is followed; y points up, so falling means a smaller
    // value than the one noted here.
    auto* sheet = eng::RectTransform::Of(*keeper->RainParticles[0]->FindChild("Sheet_0"));
    const float top = sheet->anchoredPosition().y;
    StepSeconds(0.1f);
    EXPECT_LT(sheet->anchoredPosition().y, top) << "the rain falls";

    // The clock stands at 40.9 + 0.2 + 0.1 + 1.35 = 42.55 s. The next two steps take it to 43.1,
    // with just the second flash lit, and to 43.7, with both out.
    StepSeconds(1.35f); // 42.5 s: the first flash, then the second half a second later
    EXPECT_TRUE(flashing(0));
    EXPECT_FALSE(flashing(1));
    StepSeconds(0.55f);
    EXPECT_FALSE(flashing(0)) << "a flash goes out by itself";
    EXPECT_TRUE(flashing(1));
    StepSeconds(0.6f);
    EXPECT_FALSE(flashing(1));
    const std::string ruin = keeper->CastleTop->sprite.name;
    EXPECT_NE(ruin.find("Story/castle_ruin"), std::string::npos) << ruin;

    // Written as a difference because the clock is at 43.7 s: this step brings it to 101.5, where
    // it still rains, and the next to 101.6, where it has stopped.
    StepSeconds(101.5f - 43.7f);
    EXPECT_TRUE(raining());
    StepSeconds(0.1f); // 8.5 s after the logo began
    EXPECT_FALSE(raining());
}

TEST_F(IntroOutro, ANamedPartMissingFromTheTableIsReported) {
    log.ExpectError("No subtitle timings for the sequence 'outro'");
    // Without its entry the fake table returns an empty list for "outro", while the profile still
    // asks for that part. The player logs the error and shows no subtitle.
    table.erase("outro");
    user->IntroOutroState = EIntroOutroState::OutroNeeded;
    Build();
    StepSeconds(5);
    EXPECT_EQ(SubtitleAlpha(), 0.0f);
}

// The window form of the player: a window with the player on its child "IntroOutroScreen",
// beside the scene's art.
class IntroOutroWindow : public IntroOutro {
protected:
    // Builds the scene for its art and adds the window by hand. The state is set to shown first,
    // or the scene's controller would start a sequence of its own. Tests set the state they need
    // after this call.
    void BuildWindow() {
        user->IntroOutroState = EIntroOutroState::OutroShowed; // the scene's own controller plays nothing
        Build();
        auto* canvas = engine().Find("UICanvas");
        auto* windowObject = engine().CreateGameObject("intro_outro_window", canvas);
        window = windowObject->AddComponent<rw::ui::IntroOutroUIController>();
        auto* screen = engine().CreateGameObject(rw::ui::IntroOutroUIController::ScreenName, windowObject);
        windowKeeper = screen->AddComponent<IntroOutroKeeper>();
        // No template is used here, so the text and its group are added and handed to the player
        // directly.
        windowKeeper->ATextGroup = screen->AddComponent<eng::CanvasGroup>();
        windowKeeper->AText = screen->AddComponent<eng::Text>();
        // Drops the entries of the scene's start, leaving just those of the window.
        timeline.clear();
    }
    // With a null parameter the key is left out of the request altogether. The window is shown
    // only if it accepted the request, and the answer goes back to the test.
    bool Open(const char* parameter) {
        auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
        if (parameter) {
            data->Set(rw::core::EventKeys::parameter, std::string(parameter));
        }
        const bool accepted = window->OpenForm(data);
        if (accepted) {
            window->Show();
        }
        return accepted;
    }
    rw::ui::IntroOutroUIController* window = nullptr;
    IntroOutroKeeper* windowKeeper = nullptr;
};

TEST_F(IntroOutroWindow, SubtitlesEndingCloseTheWindowAndMarkThePartShown) {
    BuildWindow();
    user->IntroOutroState = EIntroOutroState::OutroNeeded;
    ASSERT_TRUE(Open("outro")); // delays 1, 2: one subtitle
    EXPECT_EQ(windowKeeper->prefix(), "outro");
    // The window uses the art of the scene standing beside it, having none of its own.
    EXPECT_TRUE(DayCastleShown());
    StepSeconds(3.8f); // 1 + 0.5 + 2 + 0.25
    // Here the part is marked when the subtitles end, unlike the scene's controller, which marks
    // it at the start.
    EXPECT_EQ(user->IntroOutroState, EIntroOutroState::OutroShowed);
    EXPECT_FALSE(DayCastleShown());
    // The scene change is requested as soon as the subtitles end, while the window is still
    // fading; the count at the end shows that the finished fade does not request it again.
    EXPECT_TRUE(Has("transit MAINMENU"));
    EXPECT_TRUE(window->closing()) << "the window fades for 1 s";
    StepSeconds(1.02f);
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_FALSE(window->closing());
    EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "transit MAINMENU"), 1);
}

TEST_F(IntroOutroWindow, SkippingLeavesThePartUnshown) {
    BuildWindow();
    user->IntroOutroState = EIntroOutroState::IntroNeeded;
    ASSERT_TRUE(Open("intro"));
    StepSeconds(0.5f);
    // Skipped at 0.5 s, still within the lead-in. Since this form marks a part only when its
    // subtitles end, the intro remains needed.
    windowKeeper->ButtonSkipOnClick();
    EXPECT_TRUE(Has("transit MAINMENU"));
    EXPECT_EQ(user->IntroOutroState, EIntroOutroState::IntroNeeded);
}

TEST_F(IntroOutroWindow, ARequestWithoutTheSequenceNameIsRefused) {
    log.ExpectError(rw::ui::IntroOutroUIController::MissingParameterText);
    // The state is left as BuildWindow() set it, so an empty prefix shows that neither the scene
    // nor the refused request started a part.
    BuildWindow();
    EXPECT_FALSE(Open(nullptr));
    EXPECT_EQ(windowKeeper->prefix(), "");
}

// The narrated intro and the outro, built from their shipped templates on a bare canvas.
class StoryScreens : public IntroOutro {
protected:
    void SetUp() override {
        IntroOutro::SetUp();
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::ui::RegisterWindowFrameworkComponents(registry);
        rw::core::RegisterLocalizationComponents(registry);
        rw::ui::RegisterIntroOutroComponents(registry);
        // Louder than the 0.25 the story screens ask for, so that the tests see the music being
        // turned down.
        user->MusicVolume = 0.8f; // louder than the story's music
        user->SoundVolume = 0.6f;
        canvas = engine().CreateGameObject("UICanvas");
        // Switched on so that the intro test can see it being switched off.
        canvas->AddComponent<eng::Canvas>()->pixelPerfect = true;
        canvas->AddComponent<eng::GraphicRaycaster>();
        EventManager::OnIntroCompleteEvent += MethodContainer(
            this, [this](const EventDataPtr& ob) { Note("intro complete " + ob->LogLine()); });
        EventManager::OnOpenFormNeededEvent += MethodContainer(this, [this](const EventDataPtr& ob) {
            Note("open form");
            // Keeps the request's payload beyond the event, so the test can read the form, its
            // type and the overlay from it.
            openRequest = ob;
        });
    }
    void TearDown() override {
        // The kept payload can hold a pointer to an object of the engine, so it is released before
        // the engine goes down.
        openRequest.reset();
        IntroOutro::TearDown();
    }
    eng::GameObject* Instantiate(const char* path) {
        eng::GameObject* o = eng::Templates::Instantiate(path, canvas, registry);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static float Alpha(eng::Component* c) { return c->gameObject().GetComponent<eng::CanvasGroup>()->alpha; }

    eng::ComponentTypeRegistry registry;
    eng::GameObject* canvas = nullptr;
    EventDataPtr openRequest;
};

TEST_F(StoryScreens, NarratedIntroEndsAfterItsNarrationOrASkipAndLeavesTwoPointThreeSecondsLater) {
    // A music-like stand-in: long enough (20 s or more) to outlast the skip button's wait.
    const eng::ClipPtr narration = eng::AudioClips::Placeholder("VO/intro_narration", eng::ClipKind::Music);
    const float length = narration->length();
    ASSERT_GT(length, 2.0f) << "the case with a recording needs one longer than the skip button's wait";
    struct Case {
        const char* name;
        bool recording;
        float skipAt; // a skip request at this time; negative: none
        float end;    // when the black fade of the ending begins
    };
    // The narration starts at 2.8 s. Without a recording the ending begins 2 + 1 s later, at 5.8;
    // with one, after its length. A skip at 2.0 comes too early and leaves 5.8 unchanged; one at
    // 5.0 ends it there.
    for (const Case c : {Case{"without a recording", false, -1, 2.8f + 2 + 1},
                         Case{"with a recording", true, -1, 2.8f + length},
                         Case{"skip before the narration is ignored", false, 2.0f, 2.8f + 2 + 1},
                         Case{"skip during the narration", false, 5.0f, 5.0f}}) {
        SCOPED_TRACE(c.name);
        timeline.clear();
        eng::GameObject* object = Instantiate("Prefabs/UI/intro/Intro");
        // The object destroys itself at the end, so the last checks go through a handle rather
        // than the pointer.
        const eng::Handle<eng::GameObject> handle(object);
        auto* intro = object->GetComponent<rw::ui::Intro>();
        // Has to be set before the first frame, in which the intro's Start runs.
        if (c.recording) {
            intro->_clip = narration;
        }
        eng::UiImage* black = intro->BlackImage.Get();
        Step(1, 0.0f); // Start: time 0
        EXPECT_TRUE(Has("track Track_9 2"));
        StepSeconds(1.02f);
        EXPECT_EQ(black->color.a, 0.0f) << "the cover clears over 1 s";
        EXPECT_TRUE(Has("music volume 0.25 over 0")) << "the player's music is louder than the intro's";
        EXPECT_FALSE(canvas->GetComponent<eng::Canvas>()->pixelPerfect);

        float now = 1.02f;
        // Takes a time since the start and steps the difference. The times passed in have to rise:
        // the case with a skip at 5.0 goes 2.85, 4.95, 5.0, 5.06, 7.25, 7.4.
        const auto runTo = [&](float t) {
            StepSeconds(t - now);
            now = t;
        };
        // Calls the handler directly, because the button is not shown this early. The skip is to
        // be ignored, as the check before c.end confirms.
        if (c.skipAt >= 0 && c.skipAt < 2.8f) {
            runTo(c.skipAt);
            intro->ButtonSkipOnClick();
        }
        runTo(2.85f);
        EXPECT_EQ(intro->AText->text, rw::core::Localer::GetText("intro_text"));
        EXPECT_TRUE(intro->canSkip());
        runTo(c.end - 0.05f);
        EXPECT_EQ(black->color.a, 0.0f) << "not ended yet";
        if (c.skipAt >= 2.8f) {
            runTo(c.skipAt);
            // The skip button has been shown since 4.8 s; its click climbs to the intro.
            intro->SkipButtonGroup->gameObject().GetComponentInChildren<eng::Button>()->Press();
        }
        runTo(c.end + 0.06f);
        EXPECT_GT(black->color.a, 0.0f) << "the ending's black fade runs";
        // Once the ending runs, a further skip is shut out twice: the intro refuses it and the
        // button no longer reacts.
        EXPECT_FALSE(intro->canSkip());
        EXPECT_FALSE(
            intro->SkipButtonGroup->gameObject().GetComponentInChildren<eng::Button>(true)->interactable());

        runTo(c.end + 2.25f); // closed at 1.1 + 1.1 s, destroyed 0.1 s later
        EXPECT_TRUE(handle.IsAlive());
        EXPECT_FALSE(intro->Image->gameObject().activeSelf())
            << "the picture went with the second black fade";
        EXPECT_EQ(
            std::count(timeline.begin(), timeline.end(), "intro complete Event: OnIntroCompleteEvent()"), 1);
        EXPECT_TRUE(Has("map track"));
        // 0.1 s past the expected destruction at c.end + 2.3, to leave room for frame rounding.
        runTo(c.end + 2.3f + 0.1f);
        EXPECT_FALSE(handle.IsAlive()) << "the intro object is gone";
    }
}

TEST_F(StoryScreens, OutroTurnsThreePagesThenAsksForTheFinalMessageOverItsShadow) {
    eng::GameObject* root = Instantiate("Prefabs/UI/outro/OutroWindow");
    auto* window = root->GetComponent<rw::ui::OutroUIController>();
    ASSERT_NE(window, nullptr);
    rw::ui::Outro* outro = window->_outro.Get();
    ASSERT_NE(outro, nullptr) << "found on the child \"Outro\" when the window is created";
    outro->templateRegistry = &registry;
    eng::Button* ok = root->FindChild("Outro/ButtonOk")->GetComponent<eng::Button>();
    Step();
    // Clears what the creation logged, so the track and volume entries below stem from opening the
    // window.
    timeline.clear();

    ASSERT_TRUE(window->OpenForm(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent")));
    window->Show();
    // The last child of a canvas is drawn over its siblings, so taking the back of the list also
    // checks the overlay's place.
    eng::GameObject* shadow = canvas->children().back();
    ASSERT_EQ(shadow->name(), "outro_shadow") << "the overlay lies over everything of the canvas";
    EXPECT_EQ(outro->Shadow.Get(), shadow);
    EXPECT_EQ(shadow->GetComponent<eng::CanvasGroup>()->alpha, 0.0f);
    EXPECT_EQ(outro->AText->text, rw::core::Localer::GetText("outro_0"));
    EXPECT_EQ(Alpha(outro->Group_1.Get()), 0.0f);
    EXPECT_TRUE(Has("track Track_9 2"));
    EXPECT_TRUE(Has("music volume 0.25 over 1"));
    StepSeconds(0.45f);
    EXPECT_FALSE(Has("voice outro_0"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Has("voice outro_0")) << "the first voice line waits 0.5 s";
    EXPECT_EQ(shadow->GetComponent<eng::CanvasGroup>()->alpha, 1.0f);

    // Each press: the text fades out for 0.5 s, then the next page's text and voice line.
    for (const char* page : {"outro_1", "outro_2"}) {
        SCOPED_TRACE(page);
        ok->Press();
        // At 0.45 s after the press the old text still stands, and at 0.55 the new one is in place
        // with its voice line. Another 0.5 s completes the fade-in.
        StepSeconds(0.45f);
        EXPECT_NE(outro->AText->text, rw::core::Localer::GetText(page));
        StepSeconds(0.1f);
        EXPECT_EQ(outro->AText->text, rw::core::Localer::GetText(page));
        EXPECT_TRUE(Has(std::string("voice ") + page));
        StepSeconds(0.5f);
        EXPECT_EQ(Alpha(outro->Group_text.Get()), 1.0f);
        EXPECT_EQ(Alpha(outro->Group_1.Get()), 1.0f) << "the second picture came with the first press";
    }
    EXPECT_FALSE(Has("open form"));

    // The third press turns no page: it sends the request for the final message and starts hiding
    // the window at once.
    ok->Press();
    ASSERT_TRUE(Has("open form"));
    namespace Keys = rw::core::EventKeys;
    EXPECT_EQ(openRequest->Get<rw::core::UIConsts::FORM_ID>(Keys::form),
              rw::core::UIConsts::FORM_ID::CONFIRM_WINDOW);
    EXPECT_EQ(openRequest->Get<std::string>(Keys::type), "final_200");
    EXPECT_EQ(openRequest->Get<std::string>(Keys::parameter), "");
    // The overlay travels with the request as a pointer. It lies on the canvas and not in the
    // window, which is why it stays active when the window's object is switched off.
    EXPECT_EQ(openRequest->Get<eng::GameObject*>(Keys::shadow), shadow);
    EXPECT_TRUE(window->isHiding());
    StepSeconds(0.5f);
    EXPECT_FALSE(root->activeSelf()) << "the window slid out";
    EXPECT_TRUE(shadow->activeInHierarchy()) << "the overlay stays for the final message";

    timeline.clear();
    // Called directly, as the window with its button is inactive by now. The state stays at 3 and
    // no second request goes out.
    outro->ButtonOkOnClick(); // a fourth press
    StepSeconds(1);
    EXPECT_FALSE(Has("open form"));
    EXPECT_EQ(outro->_state, 3);
}

} // namespace
