/*
 * Plays a list of sprites on one image and reads named frame lists from a JSON asset. Show chooses
 * between a still picture and a looping coroutine, and Hide stops the loop and goes back to the
 * first frame. Both write through SetFrame, which does nothing on an object without an image.
 * _routine is the state they share: it tells whether a loop is running. The loading functions are
 * static and use none of it.
 */
#include "tutorials/TutorFramedAnimator.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rw::tutorials {

void TutorFramedAnimator::Show() {
    if (Frames.empty()) {
        return;
    }
    if (Frames.size() == 1) {
        SetFrame(Frames.front());
        return;
    }
    if (!_routine.IsRunning()) {
        Animate();
    }
}

void TutorFramedAnimator::Hide() {
    if (_routine.IsRunning()) {
        StopCoroutine(_routine);
        _routine = {};
    }
    if (!Frames.empty()) {
        SetFrame(Frames.front());
    }
}

void TutorFramedAnimator::Animate() {
    // Two loops would both write to the image, so the old one is stopped first. The new one starts
    // again at the first frame, which is why Show checks before calling this.
    if (_routine.IsRunning()) {
        StopCoroutine(_routine);
    }
    _routine = StartCoroutine(FrameRoutine());
}

eng::UiImage* TutorFramedAnimator::Image() {
    if (!_img) {
        _img = gameObject().GetComponent<eng::UiImage>();
    }
    return _img.Get();
}

void TutorFramedAnimator::OnDestroy() {
    _routine = {};
}

void TutorFramedAnimator::SetFrame(const eng::Sprite& sprite) {
    eng::UiImage* image = Image();
    if (!image) {
        return;
    }
    image->sprite = sprite;
    if (ResizeOnEachImage) {
        image->SetNativeSize();
    }
}

eng::Routine TutorFramedAnimator::FrameRoutine() {
    // The frames are read on each turn: the window may hand over a new pack while this runs.
    for (size_t i = 0;; ++i) {
        // Ends the loop when the list is emptied, and keeps the remainder below from dividing by
        // zero.
        if (Frames.empty()) {
            co_return;
        }
        // The remainder keeps the index valid if the list shrinks: at i = 4, three frames give
        // index 1 and two give index 0.
        SetFrame(Frames[i % Frames.size()]);
        co_await eng::WaitSeconds{FRAME_TIME};
    }
}

std::shared_ptr<core::TutorialsSOAnimate> TutorFramedAnimator::LoadFramePacks(std::string_view path) {
    std::optional<nlohmann::json> json = eng::Assets::LoadJson(path);
    auto fail = [path](const char* why) {
        std::ostringstream line;
        line << PacksUnreadableText << path << " could not be read: " << why;
        eng::Log::Error(line.str());
        return nullptr;
    };
    if (!json) {
        return fail("the file is missing or is not JSON");
    }
    if (!json->is_object() || !json->contains("tutorials") || !(*json)["tutorials"].is_array()) {
        return fail("it holds no \"tutorials\" list");
    }
    auto packs = std::make_shared<core::TutorialsSOAnimate>();
    for (const nlohmann::json& entry : (*json)["tutorials"]) {
        const bool good = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                          entry.contains("frames") && entry["frames"].is_array();
        core::TutorialsSOAnimate::Entry pack;
        if (good) {
            pack.name = entry["name"].get<std::string>();
            for (const nlohmann::json& frame : entry["frames"]) {
                if (!frame.is_string()) {
                    // One bad frame drops the whole pack: the emptied list leads to the warning
                    // below.
                    pack.frames.clear();
                    break;
                }
                pack.frames.push_back(frame.get<std::string>());
            }
        }
        if (!good || pack.frames.empty()) {
            std::ostringstream line;
            line << "Tutorial frame pack left out of " << path << ": " << entry.dump().substr(0, 80);
            eng::Log::Warning(line.str());
            continue;
        }
        packs->tutorials_name.push_back(std::move(pack));
    }
    return packs;
}

std::shared_ptr<const core::TutorialsSOAnimate> TutorFramedAnimator::SceneFramePacks() {
    // Checked first because packs are optional here, while LoadFramePacks logs a missing file as
    // an error.
    if (!eng::Assets::Exists(std::string(FramePacksPath) + ".json")) {
        return nullptr;
    }
    return LoadFramePacks(FramePacksPath);
}

} // namespace rw::tutorials
