#pragma once
// The rules of the spot-the-difference puzzle, with no sprite and no engine object. Two copies
// of one picture stand side by side; of every item one copy is hidden, drawn anew on each load
// with even odds. A tap on either copy of an item finds it; the last find wins. The board
// component owns one `DifferencePuzzle`, forwards taps to `Tap`, and plays what `Tap` returns
// (the fade of both copies, the counter, the sound, the effect, the win).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace rw::minigames {

// A rectangle in picture units: left, top, width, height (y grows downwards).
struct DifferenceRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

struct DifferenceItemData {
    std::string Name;   // pairs the two copies of an item; unique within a picture
    std::string Sprite; // the item's picture
    DifferenceRect Rect;
};

struct DifferencePicture {
    std::string Name;
    std::string Background;
    std::vector<DifferenceItemData> Items;
};

// The level file: the pictures' size, the places of the two copies on the board, and one
// picture per level (index = level number; a null entry shows level 0's picture).
struct DifferenceLevelsFile {
    float PictureWidth = 0.0f;
    float PictureHeight = 0.0f;
    float PicturesPoses[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    std::vector<std::optional<DifferencePicture>> DifferenceLevels;
};

// Reads the level file; on a malformed file logs an error naming `source` and returns nothing.
std::optional<DifferenceLevelsFile> ParseDifferenceLevels(const std::string& text, const std::string& source);

// One copy of an item.
struct DifferenceItem {
    std::string AName;
    bool _active = true;
    bool _invisible = false;
    // The copy's opacity as the fades leave it: a found shown copy fades to 0.
    float Alpha = 1.0f;
    bool IsVisible() const { return !_invisible; }
};

// What a tap did, for the board to play.
struct DifferenceFind {
    int item = -1;
    // The copy that shows the item: the effect plays there, at the item's centre.
    int picture = 0;
    float effectX = 0.0f;
    float effectY = 0.0f;
    int itemsFounded = 0;
    bool won = false;
};

class DifferencePuzzle {
public:
    // Builds both copies of a level's picture and draws the hidden copies from `random`. A level
    // at or past the end of `levels` leaves the board as it was.
    void ReloadFromData(const std::vector<std::optional<DifferencePicture>>& levels, int level, eng::Random& random);

    // A tap on item `index` of copy `picture` (0 left, 1 right); nothing when ignored.
    std::optional<DifferenceFind> Tap(int picture, int index);
    // One find by the item's name, as a tap sends it.
    std::optional<DifferenceFind> OnClickItem(const std::string& itemName);

    // Every item can be found again and the counter starts at 0; the hidden copies stay as
    // drawn, and the puzzle takes taps again even after a win or a skip.
    void RestartMinigame();
    // A paid skip: the puzzle ends won at once; the board reports the win.
    void SkipMinigame();

    // "found / all", as the counter label shows it.
    std::string CounterText() const;

    const std::vector<DifferenceItem>& Items(int picture) const { return _items[picture & 1]; }
    const std::optional<DifferencePicture>& Picture() const { return _picture; }
    int AllItemsCount() const { return _allItemsCount; }
    int ItemsFounded() const { return _itemsFounded; }
    bool IsCompleted() const { return _completed; }
    bool IsSkipped() const { return _skipped; }

private:
    std::vector<DifferenceItem> _items[2];
    std::optional<DifferencePicture> _picture;
    int _allItemsCount = 0;
    int _itemsFounded = 0;
    bool _completed = false;
    bool _skipped = false;
};

} // namespace rw::minigames
