#pragma once
// Opening the story's screens in the main menu, from the templates of the scene's template
// cache (Data/UIPrefabs/MainMenu):
//   the story character window (form STORY_CHARACTER_WINDOW, "Prefabs/UI/story_character_window/
//   ZizavoWindow"), opened with "param" and, when given, "callback"; the menu's element sets
//   slide away first and come back when the window hides;
//   the outro window (form OUTRO_WINDOW, "Prefabs/UI/outro/OutroWindow");
//   the narrated intro ("Prefabs/UI/intro/Intro"), which plays and removes itself.
// A window is made on its first opening and kept for the next. A missing template, or a scene
// without its window builder, is a warning line and nothing opens (false). Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace rw::meta {

struct StoryScreens {
    static constexpr std::string_view StoryWindowTemplate = "Prefabs/UI/story_character_window/ZizavoWindow";
    static constexpr std::string_view OutroWindowTemplate = "Prefabs/UI/outro/OutroWindow";
    static constexpr std::string_view IntroTemplate = "Prefabs/UI/intro/Intro";
    static constexpr std::string_view ReplayParam = "replay";

    static bool OpenStoryWindow(const std::string& param, std::function<void(bool)> callback = {});
    static bool OpenOutroWindow();
    static bool PlayNarratedIntro();
};

} // namespace rw::meta
