/*
 * Finds or creates the named children that small pop-ups are made of and rewrites their look on
 * every call, so showing a pop-up again reuses the same objects. The icon and caption builders
 * both get their component from one shared helper and then centre its rectangle before sizing and
 * placing it.
 */
#include "hud/PopUpParts.h"

#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rw::hud {

// Tries float first, then int32_t; a value stored as another type counts as missing and gives 0.
float EventNumber(const core::EventData& data, std::string_view key) {
    if (const core::EventValue* value = data.Find(key)) {
        if (auto f = value->TryAs<float>()) {
            return *f;
        }
        if (auto i = value->TryAs<int32_t>()) {
            return static_cast<float>(*i);
        }
    }
    return 0;
}

void CentreRect(eng::RectTransform& rect) {
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
}

namespace {

// Looks up the child and the component separately, so a child that lacks the component gets one
// added instead of a second child.
template <typename Part> Part& ChildPart(eng::GameObject& popUp, const char* name) {
    eng::GameObject* object = popUp.FindChild(name);
    if (!object) {
        object = eng::Engine::Current().CreateGameObject(name, &popUp);
    }
    Part* part = object->GetComponent<Part>();
    if (!part) {
        part = object->AddComponent<Part>();
        // Set only on a newly added component; one that was already there keeps its own setting.
        part->raycastTarget = false;
    }
    return *part;
}

} // namespace

eng::UiImage& PopUpIcon(eng::GameObject& popUp, const char* name, const eng::Sprite& sprite, eng::Vec3 position) {
    eng::UiImage& icon = ChildPart<eng::UiImage>(popUp, name);
    icon.sprite = sprite;
    eng::RectTransform* rect = eng::RectTransform::Of(icon.gameObject());
    CentreRect(*rect);
    // Takes its size from the sprite, so the sprite must be assigned first.
    icon.SetNativeSize();
    rect->SetAnchoredPosition3D(position);
    icon.gameObject().transform().localScale = {1, 1, 1};
    return icon;
}

eng::Text& PopUpLabel(eng::GameObject& popUp, const char* name, const PopUpLabelLook& look, const std::string& text) {
    eng::Text& label = ChildPart<eng::Text>(popUp, name);
    // The game's font for the player's language, so every script reads.
    label.font = core::Localer::GetLanguageFont(core::Localer::GetSystemLanguage());
    label.fontSize = look.fontSize;
    label.alignment = eng::TextAnchor::MiddleCenter;
    if (look.wrap) {
        label.horizontalOverflow = eng::Text::HorizontalWrapMode::Wrap;
    }
    label.color = core::UIConsts::MATCH_POPUP_TEXT_COLOR;
    eng::RectTransform* rect = eng::RectTransform::Of(label.gameObject());
    CentreRect(*rect);
    // With both anchors on one point, the size delta is the full size, hence the centring
    // beforehand.
    rect->SetSizeDelta(look.size);
    rect->SetAnchoredPosition3D(look.position);
    label.text = text;
    label.gameObject().transform().localScale = {1, 1, 1};
    return label;
}

} // namespace rw::hud
