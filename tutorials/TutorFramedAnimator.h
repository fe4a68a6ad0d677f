#pragma once
// An animated picture made of frames: one frame is shown still, two or more are played in order,
// each for FRAME_TIME, over and over. Used by the tutorial window and the older tutorial panels.
//
// The frame routine runs on this component, so it stops with it (or with Hide). Frames are
// sprites; the tutorial window fills them from the scene's frame packs (LoadFramePacks below
// reads the packs' asset, which the scenes hand to their template cache).

#include <memory>
#include <string_view>
#include <vector>

#include "core/UIPrefabCache.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

namespace rw::tutorials {

class TutorFramedAnimator : public eng::Component {
public:
    static constexpr float FRAME_TIME = 0.1f;
    // The frame packs of the tutorial pictures: {"tutorials": [{"name": "match4", "frames":
    // ["Sprites/UI/Tutorials/match4_1", ...]}]} (docs/tutorials.md).
    static constexpr std::string_view FramePacksPath = "Data/TutorialsFrames";
    // "Tutorial frame packs <path> could not be read: <why>" (error).
    static constexpr const char* PacksUnreadableText = "Tutorial frame packs ";

    std::vector<eng::Sprite> Frames;
    // Each frame resizes the image to the frame's own size.
    bool ResizeOnEachImage = false;

    // One frame: set as the picture; more: the frame routine starts unless it runs; none: nothing.
    void Show();
    // Stops the routine and shows the first frame again.
    void Hide();
    // Starts the frame routine.
    void Animate();
    // The image on this object, looked up once.
    eng::UiImage* Image();
    bool IsAnimating() const { return _routine.IsRunning(); }

    // Reads the frame packs' asset; nullptr (logged) when it is missing or malformed. Entries
    // that are not a name with a list of frame paths are left out with a warning.
    static std::shared_ptr<core::TutorialsSOAnimate> LoadFramePacks(std::string_view path = FramePacksPath);
    // The packs a scene's template cache carries: the shipped asset when there is one, else
    // none (each window then logs the pack it misses).
    static std::shared_ptr<const core::TutorialsSOAnimate> SceneFramePacks();

protected:
    void OnDestroy() override;

private:
    eng::Routine FrameRoutine();
    void SetFrame(const eng::Sprite& sprite);

    eng::Handle<eng::UiImage> _img;
    eng::RoutineHandle _routine;
};

} // namespace rw::tutorials
