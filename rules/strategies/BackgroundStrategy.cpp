/*
 * Sets a picture behind the board and keeps it in step with the camera. OnInit creates the picture
 * under the scene's background object and works out the pixel rectangle that ParallaxTarget later
 * interpolates in, so it has to run before camera notices have an effect. OnSetValue turns those
 * notices into a parallax move or a switch to and from the cave picture, and Update refits the
 * picture while the cave one is shown. Position and scale changes after OnInit go to the parent
 * object; the child picture only changes its sprite.
 */
#include "rules/strategies/BackgroundStrategy.h"

#include <algorithm>
#include <string>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::MatchBoard;

} // namespace

BackgroundStrategy::BackgroundStrategy(eng::GameObject* background, bool reloaded)
    : _background(background), _reloaded(reloaded) {}

BackgroundStrategy::~BackgroundStrategy() = default;

int BackgroundStrategy::BackgroundFor(int levelNumber) {
    // C++ gives a negative remainder for a negative level, so the count is added and the remainder
    // taken again: level 5 gives index 1 and background 6, level -1 gives (-1 + 4) % 4 = 3 and
    // background 9.
    const int i = ((levelNumber % BACKGROUNDS_COUNT) + BACKGROUNDS_COUNT) % BACKGROUNDS_COUNT;
    return Backgrounds[i];
}

eng::Rect BackgroundStrategy::OrthographicBounds(const eng::Camera& camera, eng::Vec2 screenSize) {
    const float height = 2.0f * camera.orthographicSize;
    // A size of 5 on a 2000 x 1000 screen gives a view 20 wide and 10 high. A screen without
    // height gives width 0, on which CoverCameraInCave returns early.
    const float width = screenSize.y > 0 ? screenSize.x / screenSize.y * height : 0.0f;
    const eng::Vec3 at = camera.transform().position();
    return {at.x - width / 2, at.y - height / 2, width, height};
}

void BackgroundStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos,
                                 const std::vector<rw::board::Cell*>&) {}

void BackgroundStrategy::Update(MatchBoard& board, float) {
    if (InCave()) {
        CoverCameraInCave(board);
    }
}

// The cave's picture is no parallax landscape: it stands behind the camera wherever the dig
// and the way to the bottom take it, large enough to fill the view.
void BackgroundStrategy::CoverCameraInCave(MatchBoard& board) {
    eng::GameObject* parent = _background.Get();
    eng::GameObject* picture = _backgroundObject.Get();
    const eng::SpriteRenderer* renderer = Picture();
    const eng::Camera* camera = board.GetCamera();
    if (!parent || !picture || !renderer || !camera) {
        return;
    }
    const eng::TextureInfo* info = eng::Textures::Info(renderer->sprite.texture);
    // Without a known texture size no scale can be worked out, so the last placement stays until a
    // later call finds one.
    if (!info || info->width <= 0 || info->height <= 0) {
        return;
    }
    const float ppu = renderer->sprite.pixelsPerUnit > 0 ? renderer->sprite.pixelsPerUnit : PixelsPerUnit;
    const eng::Vec3 local = picture->transform().localScale;
    // The size in world units as if the parent's scale were 1. The parent's present scale is left
    // out because it is about to be replaced; counting it in would make the result depend on the
    // previous call.
    const float width = static_cast<float>(info->width) / ppu * local.x;
    const float height = static_cast<float>(info->height) / ppu * local.y;
    const eng::Rect view = OrthographicBounds(*camera, eng::UiSystem::ScreenSize());
    if (width <= 0 || height <= 0 || view.width <= 0) {
        return;
    }
    // The larger ratio fills both axes: for a view of 20 x 10 and a picture of 10 x 8 it is max(2,
    // 1.25) * 1.05 = 2.1, which draws the picture 21 x 16.8.
    const float s = std::max(view.width / width, view.height / height) * CaveCoverMargin;
    parent->transform().localScale = {s, s, 1.0f};
    const eng::Vec3 centre = camera->transform().position();
    // The picture's centre lies off the parent by its local position, which the parent's scale
    // enlarges. Subtracting that offset brings the centre, not the corner, under the camera.
    const eng::Vec3 offset = picture->transform().localPosition * s;
    // A parallax move still running on the parent would write its own position over the one set
    // next.
    eng::Tweens::Kill(parent);
    parent->transform().SetPosition({centre.x - offset.x, centre.y - offset.y, parent->transform().position().z});
}

void BackgroundStrategy::OnLevelComplete(MatchBoard&) {}

eng::SpriteRenderer* BackgroundStrategy::Picture() const {
    eng::GameObject* picture = _backgroundObject.Get();
    return picture ? picture->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void BackgroundStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    eng::GameObject* parent = _background.Get();
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    if (!parent || !cache) {
        return;
    }
    const rw::profile::UserData* player = board.Session().Player();
    // Without a player the level counts as 0, which picks the first background of the table.
    const int level = player ? player->CurrentLevelNumber : 0;
    const std::string name = BackgroundPrefix + std::to_string(BackgroundFor(level));
    eng::GameObject* picture = cache->InstantiateBackground(name, parent, false, false);
    _backgroundObject = picture;
    if (!picture) {
        return;
    }
    float ppu = PixelsPerUnit;
    if (const eng::SpriteRenderer* r = picture->GetComponent<eng::SpriteRenderer>()) {
        _backSize = {r->sprite.rect.x + r->sprite.rect.width, r->sprite.rect.y + r->sprite.rect.height};
        ppu = r->sprite.pixelsPerUnit > 0 ? r->sprite.pixelsPerUnit : PixelsPerUnit;
    }
    // The background object is the picture's top-left corner (the parallax rectangle below
    // holds top-left positions); our sprites turn about their centre, so the picture sits half
    // its size right of and below the object.
    const eng::Vec3 pictureAt{_backSize.x / ppu * PictureLocalScale / 2, -_backSize.y / ppu * PictureLocalScale / 2,
                              0.0f};

    const eng::Camera* camera = board.GetCamera();
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    if (camera && screen.y > 0 && _backSize.y > 0) {
        // p is how many world pixels (100 to the unit) one screen pixel covers. With size 5, a
        // screen 1000 high and a picture 750 high, p = 5 * 200 / 1000 = 1 and s = 1000 / 750 * 1.5
        // = 2, so the picture is 1500 pixels high before its own scale.
        const float p = camera->orthographicSize * 200.0f / screen.y;
        const float s = p * (screen.y / _backSize.y) * ScreenHeights;
        // The depth scale stays 1: our transforms invert the scale (world to local), and the
        // picture is flat either way.
        parent->transform().localScale = {s, s, 1.0f};
        // From here on the size is the drawn one in world pixels. pictureAt had to be taken from
        // the unscaled size, because the parent's scale is applied to it again.
        _backSize = {_backSize.x * s * PictureLocalScale, _backSize.y * s * PictureLocalScale};

        picture->transform().localPosition = pictureAt;
        picture->transform().localScale = {PictureLocalScale, PictureLocalScale, 1.0f};

        const int w = static_cast<int>(board.BoardSize.x);
        const int h = static_cast<int>(board.BoardSize.y);
        _backLevelRectInCells = {0.0f, 0.0f, static_cast<float>(w - 1), static_cast<float>(h - 1)};
        const rw::board::Cell* first = board.GetCell(0, 0);
        const rw::board::Cell* last = board.GetCell(w - 1, h - 1);
        // A missing first cell counts as the origin and a missing last cell as the first one, so
        // the rectangle is defined in either case.
        const eng::Vec3 a = first ? first->transform().position() * PixelsPerUnit : eng::Vec3{};
        const eng::Vec3 b = last ? last->transform().position() * PixelsPerUnit : a;
        // At the first cell the picture's top-left corner meets the view's, at the last cell the
        // bottom-right corners meet. With p = 1, a 2000 x 1000 screen, cells at (0, 0) and (800,
        // -800) and a drawn size of 2600 x 1950, the corner goes from (-1000, 500) to (-800, 650):
        // the camera travels 800 across, the picture 200.
        _backLevelRectInPixels = {a.x - p * screen.x / 2, a.y + p * screen.y / 2,
                                  b.x + p * screen.x / 2 - _backSize.x, b.y - p * screen.y / 2 + _backSize.y};
    } else {
        picture->transform().localPosition = pictureAt;
        picture->transform().localScale = {PictureLocalScale, PictureLocalScale, 1.0f};
    }

    // A run that has drawn no frame of the world (the tools, the headless harness) shows
    // nothing to fade in, and must not have its first moves refused for it.
    if (_reloaded || eng::RenderSystem::Current().framesBuilt() == 0) {
        return;
    }
    // The copy hangs under the same parent as the picture, so it follows the same scale and
    // parallax and covers it exactly.
    eng::GameObject* fader = cache->InstantiateBackground(name, parent, false, false);
    if (!fader) {
        return;
    }
    fader->SetName(name + "_Fader");
    fader->transform().localPosition = picture->transform().localPosition;
    fader->transform().localScale = picture->transform().localScale;
    eng::SpriteRenderer* faderSprite = fader->GetComponent<eng::SpriteRenderer>();
    if (faderSprite) {
        faderSprite->sortingLayerName = SORTING_LAYER_UNDERUIEFFECTS;
    }
    _fieldFader = fader;
    board.PauseType = rw::board::BoardPauseType::BPT_Input;
    // The callbacks run later, when the copy may already be destroyed. They hold handles, which
    // then give null, instead of raw pointers.
    const eng::Handle<eng::GameObject> faderHandle(fader);
    const eng::Handle<eng::SpriteRenderer> spriteHandle(faderSprite);
    const float startAlpha = faderSprite ? faderSprite->color.a : 1.0f;
    eng::Tweens::Value(startAlpha, 0.0f, FaderFade,
                       [spriteHandle](float a) {
                           if (eng::SpriteRenderer* r = spriteHandle.Get()) {
                               r->color.a = a;
                           }
                       })
        .SetDelay(FaderHold)
        .SetTarget(fader)
        .OnComplete([this, faderHandle] {
            if (eng::GameObject* f = faderHandle.Get()) {
                eng::Engine::Current().Destroy(f);
            }
            _fieldFader.Reset();
            // Only the fade's own pause: a pause set since (a window, the start animation) stays.
            if (_board && _board->PauseType == rw::board::BoardPauseType::BPT_Input) {
                _board->PauseType = rw::board::BoardPauseType::BPT_None;
            }
        });
}

// Destroys only what OnInit created; the parent belongs to the scene and stays. Clearing _board
// also keeps the fade's completion from touching the pause.
void BackgroundStrategy::OnUnInit() {
    if (eng::GameObject* fader = _fieldFader.Get()) {
        eng::Engine::Current().Destroy(fader);
    }
    if (eng::GameObject* picture = _backgroundObject.Get()) {
        eng::Engine::Current().Destroy(picture);
    }
    _fieldFader.Reset();
    _backgroundObject.Reset();
    _board = nullptr;
}

void BackgroundStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int id, float value, BoardPos boardPos) {
    // For a camera move, id 1 asks for an animated move, value is its duration and boardPos the
    // target cell.
    if (type == BoardValueType::BVT_CameraMoves) {
        CameraMoves(id == 1, value, boardPos);
    } else if (type == BoardValueType::BVT_CameraMovesToBoard) {
        CameraMovesToBoard(board);
    }
}

eng::Vec3 BackgroundStrategy::ParallaxTarget(BoardPos target) const {
    const rw::board::BoardRect& r = _backLevelRectInCells;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. Targets outside the board count as its edge.
    const float cx = std::clamp(static_cast<float>(target.x), r.left, std::max(r.left, r.right));
    const float cy = std::clamp(static_cast<float>(target.y), r.top, std::max(r.top, r.bottom));
    // On a board 9 cells wide the last index is 8, so column 4 gives 0.5, and with x1 = -1000 and
    // x2 = -800 the object goes to -900 pixels, or -9 units. A single column would divide by zero
    // and takes the first end instead.
    const float fx = r.right > 0 ? cx / r.right : 0.0f;
    const float fy = r.bottom > 0 ? cy / r.bottom : 0.0f;
    const PixelRect& px = _backLevelRectInPixels;
    return {(px.x1 + fx * (px.x2 - px.x1)) / PixelsPerUnit, (px.y1 + fy * (px.y2 - px.y1)) / PixelsPerUnit, 0.0f};
}

void BackgroundStrategy::CameraMoves(bool animated, float time, BoardPos target) {
    eng::GameObject* background = _background.Get();
    if (!background || !_backgroundObject.Get()) {
        return;
    }
    eng::Vec3 to = ParallaxTarget(target);
    // ParallaxTarget gives depth 0, so the object's own depth is put back to keep the picture's
    // place behind the board.
    to.z = background->transform().position().z;
    // The earlier move is stopped first, so that the newest target wins and two tweens never pull
    // the object at once.
    eng::Tweens::Kill(&background->transform().gameObject());
    if (animated && time > 0) {
        eng::Tweens::Move(background->transform(), to, time).SetEase(eng::Ease::InOutSine);
    } else {
        background->transform().SetPosition(to);
    }
}

void BackgroundStrategy::CameraMovesToBoard(MatchBoard& board) {
    eng::GameObject* background = _background.Get();
    eng::SpriteRenderer* picture = Picture();
    if (!background || !picture) {
        return;
    }
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    const bool cave = area && area->BoardType == rw::profile::BoardType::Cave;
    if (cave) {
        // Saved only on the first entry. A second cave notice would otherwise store the cave
        // picture as the one to return to. The filled optional is also what makes InCave true and
        // Update refit the picture.
        if (!_beforeCaveBackSprite) {
            _beforeCaveBackSprite = picture->sprite;
            _beforeCaveBackScale = background->transform().localScale;
        }
        picture->sprite = eng::Sprite::FromTexture(CaveBackSprite);
        // Fitted at once, so that the cave picture does not stand at the landscape's scale until
        // the next Update.
        CoverCameraInCave(board);
    } else if (_beforeCaveBackSprite) {
        picture->sprite = *_beforeCaveBackSprite;
        background->transform().localScale = _beforeCaveBackScale;
        // Emptied before the parallax move, which ends the refitting in Update; otherwise the next
        // Update would centre the landscape picture on the camera again.
        _beforeCaveBackSprite.reset();
        if (area) {
            // Back into the landscape's parallax, from wherever the cave left the picture.
            CameraMoves(false, 0.0f, area->Center);
        }
    }
}

} // namespace rw::rules
