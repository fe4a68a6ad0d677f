/*
 * Turns the level file's item rectangles into taps on the live board. LoadLevels has to succeed
 * before Step, which matches the board against the loaded pictures and scales by the loaded
 * picture size. Step looks the board up afresh, reads the counter, picks the picture on show and
 * taps one item whose name is not yet in the tapped set. Solve repeats Step and then judges the
 * outcome by the counter alone.
 */
#include "tools/gamebot/minigames/DifferenceSolver.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rw::gamebot {

namespace {

// Depth-first search that drops a whole branch as soon as its top object is inactive, so a hidden
// board is not returned. The object itself is tested before its children, and the first match in
// child order wins.
eng::GameObject* FindShown(eng::GameObject& object, const std::string& name) {
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    if (object.name() == name) {
        return &object;
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        if (eng::GameObject* found = FindShown(object.transform().GetChild(i)->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

eng::GameObject* FindBoard(eng::Engine& engine) {
    for (eng::GameObject* root : engine.RootObjects()) {
        if (eng::GameObject* board = FindShown(*root, DifferenceSolver::BoardName)) {
            return board;
        }
    }
    return nullptr;
}

} // namespace

bool DifferenceSolver::LoadLevels(const std::string& jsonText) {
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an object and so fails the next test.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (!root.is_object() || !root.contains("PictureSize") || !root.contains("DifferenceLevels")) {
        return false;
    }
    _width = root["PictureSize"][0].get<float>();
    _height = root["PictureSize"][1].get<float>();
    _pictures.clear();
    for (const auto& level : root["DifferenceLevels"]) {
        Picture picture;
        // An entry that is not an object still adds an empty picture, so positions in the list
        // stay equal to positions in the file. Step passes over such pictures.
        if (level.is_object()) {
            for (const auto& item : level["Items"]) {
                const auto& r = item["Rect"];
                picture.items.push_back({item["Name"].get<std::string>(), r[0].get<float>(),
                                         r[1].get<float>(), r[2].get<float>(), r[3].get<float>()});
            }
        }
        _pictures.push_back(std::move(picture));
    }
    // Step divides by both sizes, so a zero or negative one makes the load fail.
    return _width > 0 && _height > 0;
}

bool DifferenceSolver::LoadShippedLevels() {
    const auto text = eng::Assets::LoadText("Data/Minigames/Difference/DifferenceLevels.json");
    return text && LoadLevels(*text);
}

bool DifferenceSolver::Step(eng::Engine& engine, Finger& finger) {
    eng::GameObject* board = FindBoard(engine);
    if (!board) {
        return false;
    }
    eng::GameObject* left = board->FindChild("Picture_0");
    eng::GameObject* right = board->FindChild("Picture_1");
    eng::GameObject* counter = board->FindChild("NumbersPlate/ItemsFounded");
    if (!left || !right || !counter || !counter->GetComponent<eng::Text>()) {
        return false;
    }
    int found = 0, all = 0;
    // Both numbers must be read: "3 / 7" lets play go on, while "7 / 7", or a text in another
    // form, ends it.
    if (std::sscanf(counter->GetComponent<eng::Text>()->text.c_str(), "%d / %d", &found, &all) != 2 ||
        found >= all) {
        return false;
    }
    // While the counter stays at 0 this happens on every step, so the same first item is tapped
    // again, on the other copy because the tap count is not reset.
    if (found == 0) {
        _tapped.clear(); // a fresh picture, or the same one restarted
    }
    // The picture on the screen: the file's largest picture whose items all stand in it (the
    // left copy also holds the background and the effects of recent finds).
    std::set<std::string> live;
    for (int i = 0; i < left->transform().childCount(); ++i) {
        eng::GameObject& child = left->transform().GetChild(i)->gameObject();
        if (child.activeSelf()) {
            live.insert(child.name());
        }
    }
    const Picture* shown = nullptr;
    for (const Picture& picture : _pictures) {
        // The emptiness test is needed because all_of is true for an empty range, which would let
        // a picture without items match any board.
        const bool standing = !picture.items.empty() &&
                              std::all_of(picture.items.begin(), picture.items.end(),
                                          [&live](const Item& item) { return live.count(item.name) > 0; });
        // Size settles it when one picture's names are part of another's: with a, b and a, b, c
        // all standing, the second is taken. Of two equal in size, the earlier in the file stays.
        if (standing && (!shown || picture.items.size() > shown->items.size())) {
            shown = &picture;
        }
    }
    if (!shown) {
        return false;
    }
    for (const Item& item : shown->items) {
        if (_tapped.count(item.name)) {
            continue;
        }
        eng::GameObject* copy = (_taps++ % 2 == 0) ? left : right;
        const eng::Rect r = eng::RectTransform::Of(*copy)->GetScreenRect();
        // Scales the item's centre from file units to the copy's screen rectangle. With x 100, w
        // 50 and a picture width of 500, the centre is a quarter across; on a copy at 20 that is
        // 250 wide, the tap lands at 82.5.
        const eng::Vec2 at{r.x + (item.x + item.w / 2) / _width * r.width,
                           r.y + (item.y + item.h / 2) / _height * r.height};
        // The name is noted whether or not the tap counts as a find, so once the counter has left
        // 0 each item gets one tap.
        _tapped.insert(item.name);
        finger.Tap(at);
        return true;
    }
    return false;
}

bool DifferenceSolver::Solve(eng::Engine& engine, Finger& finger, int maxTaps) {
    for (int i = 0; i < maxTaps; ++i) {
        if (!Step(engine, finger)) {
            break;
        }
    }
    eng::GameObject* board = FindBoard(engine);
    eng::GameObject* counter = board ? board->FindChild("NumbersPlate/ItemsFounded") : nullptr;
    int found = 0, all = 0;
    // A counter reading "0 / 0" is not taken as solved, hence the test on the total.
    return counter && counter->GetComponent<eng::Text>() &&
           std::sscanf(counter->GetComponent<eng::Text>()->text.c_str(), "%d / %d", &found, &all) == 2 &&
           all > 0 && found == all;
}

} // namespace rw::gamebot
