/*
 * Builds the list of castle rows each time the window opens and scrolls it by wheel or drag. Awake
 * records the content's height before the first InitData changes it; every rebuild starts from
 * that height, stacks the rows downwards and sets the grown size at the end. ScrollBy takes its
 * limits from that size, so a wrong content height would also make rows unreachable. The click on
 * the catcher and the close button share one closing path. The last function registers the window,
 * the row and the full-screen view for use in templates.
 */
#include "castles/TrophyWindowUIController.h"

#include <algorithm>
#include <string>

#include "castles/TrophyCastleFullScreen.h"
#include "castles/TrophyCastleInfoScript.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "profile/UserData.h"
#include "ui/FrameworkTemplates.h"

namespace rw::castles {

using rw::core::GameManager;
using CastleState = rw::profile::CastleData::CastleUpgradeState;

namespace {

// Canvas units the list moves per step of the mouse wheel.
constexpr float kWheelStep = 80;

rw::profile::UserData* Player() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

} // namespace

TrophyWindowUIController::TrophyWindowUIController() {
    FormID = rw::core::UIConsts::FORM_ID::TROPHY_WINDOW;
    RegisterCall("ClicksCatcherOnClick", [this] { ClicksCatcherOnClick(); });
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
}

void TrophyWindowUIController::Awake() {
    BaseUIController::Awake();
    BindParts();
    // This must be read before InitData runs: a height that already includes rows would make the
    // list grow with each opening.
    if (eng::RectTransform* content = scrollRectContent.Get()) {
        _contentBaseHeight = content->sizeDelta().y;
    }
    if (eng::Button* catcher = clicksCatcher.Get()) {
        // The listener holds a handle instead of a plain pointer, so a click that comes after the
        // window is gone finds nothing and does nothing.
        const eng::Handle<TrophyWindowUIController> self(this);
        _clicksCatcherListener = catcher->onClick.AddListener([self] {
            if (TrophyWindowUIController* window = self.Get()) {
                window->ClicksCatcherOnClick();
            }
        });
    }
}

void TrophyWindowUIController::OnDestroy() {
    // The listener id stays -1 when Awake found no catcher, and then there is nothing to remove.
    if (eng::Button* catcher = clicksCatcher.Get(); catcher && _clicksCatcherListener >= 0) {
        catcher->onClick.RemoveListener(_clicksCatcherListener);
    }
    BaseUIController::OnDestroy();
}

void TrophyWindowUIController::BindParts() {
    eng::GameObject& root = gameObject();
    if (eng::GameObject* catcher = root.FindChild("ClicksCatcher")) {
        clicksCatcher = catcher->GetComponent<eng::Button>();
    }
    if (eng::GameObject* content = root.FindChild("Panel/Viewport/Content")) {
        infoContainer = content;
        scrollRectContent = content->GetComponent<eng::RectTransform>();
    }
    // The row template is loaded once and kept for later openings. If loading fails, InitData
    // still clears the list but adds no rows.
    if (!rowTemplate) {
        rowTemplate = eng::Templates::Load(RowTemplate);
        if (!rowTemplate) {
            eng::Log::Warning(eng::Cat("Trophy row template missing: ", RowTemplate));
        }
    }
}

void TrophyWindowUIController::Show() {
    if (isHiding()) {
        return;
    }
    // Over the menu and whatever the scene made after it.
    transform().SetAsLastSibling();
    BaseUIController::Show();
    // The list is rebuilt at each opening, so records that changed since the last one are shown in
    // their new state.
    InitData();
}

void TrophyWindowUIController::OnShowed() {
    BaseUIController::OnShowed();
    rw::core::EventManager::Current().CallOnTrophyWindowShowed(nullptr);
}

void TrophyWindowUIController::ButtonCloseOnClick() {
    ClicksCatcherOnClick();
}

void TrophyWindowUIController::ClicksCatcherOnClick() {
    // A tap while the window is hiding ends here, so it cannot ask for the dialogue a second time.
    if (isHiding()) {
        return;
    }
    Hide();
    rw::profile::UserData* player = Player();
    GameManager* gm = GameManager::Instance();
    if (!player || !player->EventCastlesDialogueNotShowed || !gm) {
        return;
    }
    // The dialogue director lives above the castles: reach it by its named call.
    if (auto* director = dynamic_cast<eng::Component*>(eng::ResolveObject(gm->dialoguesController.Id()))) {
        director->Call("StartNoEventCastlesDialogue");
    }
}

void TrophyWindowUIController::InitData() {
    eng::GameObject* container = infoContainer.Get();
    eng::RectTransform* content = scrollRectContent.Get();
    if (!container || !content) {
        return;
    }
    // The loop runs over a copy of the child list, so a change to the container's own list during
    // the loop cannot upset it.
    for (eng::GameObject* row : std::vector<eng::GameObject*>(container->children())) {
        eng::Engine::Current().Destroy(row);
    }
    // Destruction is deferred: rows built below are told apart from the old ones by this list.
    _rows.clear();
    // The size and scroll position are reset before the profile is checked, so even a list left
    // empty starts at the top with its base height.
    float height = _contentBaseHeight;
    content->SetSizeDelta({content->sizeDelta().x, height});
    content->SetAnchoredPosition({content->anchoredPosition().x, 0});
    const rw::profile::UserData* player = Player();
    if (!player || !rowTemplate) {
        return;
    }
    const auto& castles = player->CastlesData;
    for (auto it = castles.rbegin(); it != castles.rend(); ++it) {
        const rw::profile::CastleData& castle = *it;
        // With current event id 9, a finished 8 and unfinished 9 and 10 are listed, an unfinished
        // 8 is skipped, and 6 is skipped even when finished.
        if (castle.Id < FirstEventRecordId || castle.AppearingDate.empty() ||
            (castle.castleState != CastleState::finished && castle.Id < player->CastleEventCurrentId)) {
            continue;
        }
        eng::GameObject* row = eng::Templates::Instantiate(*rowTemplate, container);
        auto* info = row ? row->GetComponent<TrophyCastleInfoScript>() : nullptr;
        if (!info) {
            continue;
        }
        row->SetName("TrophyCastleInfo_" + std::to_string(castle.Id));
        info->InitCastleInfo(castle, this);
        if (eng::RectTransform* rect = row->GetComponent<eng::RectTransform>()) {
            // The offset is minus the height of the rows placed so far. With a base of 20 and rows
            // 100 high, three rows sit at 0, -100 and -200, and the content ends 320 high.
            rect->SetAnchoredPosition({0, -(height - _contentBaseHeight)});
            height += rect->sizeDelta().y;
        }
        _rows.emplace_back(info);
    }
    content->SetSizeDelta({content->sizeDelta().x, height});
}

std::vector<TrophyCastleInfoScript*> TrophyWindowUIController::Rows() const {
    std::vector<TrophyCastleInfoScript*> rows;
    // Rows are held by handle, so one destroyed since the list was built is left out instead of
    // being returned as a dead pointer.
    for (const auto& row : _rows) {
        if (TrophyCastleInfoScript* info = row.Get()) {
            rows.push_back(info);
        }
    }
    return rows;
}

void TrophyWindowUIController::Update() {
    eng::RectTransform* content = scrollRectContent.Get();
    eng::RectTransform* viewport = content ? content->parentRect() : nullptr;
    if (!viewport || isHiding()) {
        return;
    }
    const eng::Input& input = eng::Engine::Current().input();
    const bool inside = eng::RectTransformUtility::RectangleContainsScreenPoint(*viewport, input.mousePosition());
    // The wheel's y is up for a turn away from the player: the list goes back towards its top.
    if (inside && input.mouseScrollDelta().y != 0) {
        // One step away from the player gives -80, which lowers the content's y towards 0, the top
        // of the list.
        ScrollBy(-input.mouseScrollDelta().y * kWheelStep);
    }
    const eng::Vec2 pointer = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        // Only the place of the press counts: a drag begun in the viewport goes on outside it
        // until the button is released, and one begun outside never scrolls.
        _dragging = inside;
    } else if (!input.GetMouseButton(0)) {
        _dragging = false;
    } else if (_dragging) {
        // Screen pixels (y down) to canvas units: the viewport's height on the screen against
        // its own. A finger moving up lifts the list.
        const float screenHeight = viewport->GetScreenRect().height;
        // A viewport 600 units high shown on 300 pixels gives a scale of 2, so a pointer moving
        // from y 200 to 190 lifts the list by 20 units. A screen height of zero falls back to 1 to
        // avoid the division.
        const float scale = screenHeight > 0 ? viewport->rect().height / screenHeight : 1;
        ScrollBy((_lastPointer.y - pointer.y) * scale);
    }
    // Stored on frames without a drag too, so the first dragged frame measures from the press and
    // the list does not jump.
    _lastPointer = pointer;
}

void TrophyWindowUIController::ScrollBy(float dy) {
    eng::RectTransform* content = scrollRectContent.Get();
    eng::RectTransform* viewport = content ? content->parentRect() : nullptr;
    if (!viewport || dy == 0) {
        return;
    }
    // Content of 900 in a viewport of 600 can move from 0 to 300. Content shorter than the
    // viewport gives a range of 0 and stays at the top; without the max the upper limit would be
    // negative, which std::clamp does not allow.
    const float range = std::max(0.0f, content->sizeDelta().y - viewport->rect().height);
    const float y = std::clamp(content->anchoredPosition().y + dy, 0.0f, range);
    content->SetAnchoredPosition({content->anchoredPosition().x, y});
}

// The strings are the type names that templates use. The two windows also get the shared window
// properties, while the row is a plain component and does not.
void RegisterTrophyComponents(eng::ComponentTypeRegistry& registry) {
    auto window = registry.Register<TrophyWindowUIController>("TrophyWindowUIController");
    rw::ui::WindowProperties(window);
    registry.Register<TrophyCastleInfoScript>("TrophyCastleInfoScript");
    auto fullScreen = registry.Register<TrophyCastleFullScreen>("TrophyCastleFullScreen");
    rw::ui::WindowProperties(fullScreen);
}

} // namespace rw::castles
