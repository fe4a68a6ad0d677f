#pragma once
// The picture behind the board:
// - OnInit picks it by the player's level (3, 6, 7, 9 in turn: level % 4), takes the template
//   "Background_<n>" of the board cache's backgrounds under the scene's background object and
//   scales that object so the picture is 1.5 screen heights high at the camera's size (times
//   the picture's own scale of 1.3), the object being the picture's top-left corner;
// - unless the level was reloaded by a quick restart, the board fades in: a copy of the picture
//   over the cells (sorting layer UnderUIEffects) stays for 1 s and fades out in 0.5 s while the
//   board's input is paused (BPT_Input; lifted only if nobody changed the pause since). A run
//   that has not drawn a frame of the world yet (the tools, the board harness) has no fade and
//   no pause: nobody would see it, and the tools play their first move at once;
// - every camera move (BVT_CameraMoves) moves the background object slower than the camera
//   (parallax): the first cell's target shows the picture's one end, the last cell's its other;
// - while the camera is in a cave (BVT_CameraMovesToBoard) the picture is the cave's, scaled to
//   the screen's width; leaving the cave restores the picture and scale shown before.
//
// One world unit is 100 pixels. The fade's timers are tweens bound to the copy, which goes with
// the strategy (OnUnInit destroys the picture and the copy).

#include <optional>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/model/BoardRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
class Camera;
}

namespace rw::rules {

class BackgroundStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr int BACKGROUNDS_COUNT = 4;
    static constexpr int Backgrounds[BACKGROUNDS_COUNT] = {3, 6, 7, 9};
    static constexpr const char* BackgroundPrefix = "Background_";
    static constexpr const char* CaveBackSprite = "Sprites/Board/Backgrounds/back_0";
    static constexpr const char* SORTING_LAYER_UNDERUIEFFECTS = "UnderUIEffects";
    static constexpr float PixelsPerUnit = 100.0f;
    static constexpr float ScreenHeights = 1.5f;
    static constexpr float PictureLocalScale = 1.3f;
    static constexpr float FaderHold = 1.0f;
    static constexpr float FaderFade = 0.5f;
    // How much larger than the camera's view the cave's picture is drawn.
    static constexpr float CaveCoverMargin = 1.05f;

    // Background positions in pixels for the first (x1, y1) and the last (x2, y2) cell.
    struct PixelRect {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    BackgroundStrategy(eng::GameObject* background, bool reloaded);
    ~BackgroundStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // The background number for a level.
    static int BackgroundFor(int levelNumber);
    // Bounds centred on the camera: (screen width / height x 2 x size) wide, 2 x size high.
    static eng::Rect OrthographicBounds(const eng::Camera& camera, eng::Vec2 screenSize);

    eng::GameObject* BackgroundObject() const { return _backgroundObject.Get(); }
    eng::GameObject* FieldFader() const { return _fieldFader.Get(); }
    eng::Vec2 BackSize() const { return _backSize; }
    PixelRect BackLevelRectInPixels() const { return _backLevelRectInPixels; }
    // Where the parallax puts the background object for a camera target cell (world units).
    eng::Vec3 ParallaxTarget(rw::board::BoardPos target) const;
    bool InCave() const { return _beforeCaveBackSprite.has_value(); }

private:
    void CameraMoves(bool animated, float time, rw::board::BoardPos target);
    void CameraMovesToBoard(rw::board::MatchBoard& board);
    void CoverCameraInCave(rw::board::MatchBoard& board);
    eng::SpriteRenderer* Picture() const;

    // The scene's background object, the parent of the picture.
    eng::Handle<eng::GameObject> _background;
    bool _reloaded = false;
    rw::board::MatchBoard* _board = nullptr;
    eng::Handle<eng::GameObject> _backgroundObject;
    eng::Handle<eng::GameObject> _fieldFader;
    eng::Vec2 _backSize{0, 0};
    rw::board::BoardRect _backLevelRectInCells;
    PixelRect _backLevelRectInPixels;
    std::optional<eng::Sprite> _beforeCaveBackSprite;
    eng::Vec3 _beforeCaveBackScale{1, 1, 1};
};

} // namespace rw::rules
