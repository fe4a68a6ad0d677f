/*
 * Fills, places and runs the repair pop-up for one castle zone. ChangeZone stores the zone and
 * derives the price, bar, labels and button from its health; ChangeMovesText can then replace the
 * moves line, and SetUpDerelictPopUpPosition puts the pop-up beside the zone. ChangeActive and the
 * repair click act on the stored zone, so ChangeZone has to run before them. A click lets
 * ZoneRepair decide afresh: a refusal redraws the pop-up from current data, a success shows the
 * zone as whole and saves the profile.
 */
#include "castles/RestorePopupScript.h"

#include "castles/CastleScene.h"
#include "castles/RestoreScript.h"
#include "castles/ZoneRepair.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MusicManager.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "profile/Consts.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/UIButton.h"

namespace rw::castles {

namespace {

using rw::profile::ZoneTypes;

// Null while there is no GameManager; callers check for it and then show a state in which nothing
// can be bought.
rw::profile::UserData* Player() {
    auto* gm = rw::core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

// Without a manager or tuning object, the value comes from a default-built QRemoteTuningVariables,
// so the moves line always has a number.
int MovesPerCastlePart() {
    auto* gm = rw::core::GameManager::Instance();
    return gm && gm->RemoteTuningVariables ? gm->RemoteTuningVariables->MovesPerCastlePart
                                           : rw::core::QRemoteTuningVariables{}.MovesPerCastlePart;
}

constexpr eng::Color kGreen{0.09f, 0.45f, 0.039f, 1};
constexpr eng::Color kYellow{1, 0.92f, 0, 1};
constexpr eng::Color kOrange{1, 0.46f, 0, 1};
constexpr eng::Color kRed{1, 0, 0, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};
// Fills the bar right after a repair; ChangeZone uses kGreen for high health instead.
constexpr eng::Color kRepairedGreen{0, 1, 0, 1};

// A layout handle may be empty; this helper and SetText then do nothing, so callers need no checks
// of their own.
void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

void SetText(const eng::Handle<eng::Text>& text, std::string value) {
    if (eng::Text* t = text.Get()) {
        t->text = std::move(value);
    }
}

// Two hex digits as 0 to 255, or -1 if either is not a hex digit: "7F" gives 7 * 16 + 15 = 127. It
// does not check the length, so the caller must make sure that text[at + 1] exists.
int HexByte(std::string_view text, size_t at) {
    int value = 0;
    for (size_t i = at; i < at + 2; ++i) {
        const char c = text[i];
        value *= 16;
        if (c >= '0' && c <= '9') {
            value += c - '0';
        } else if (c >= 'a' && c <= 'f') {
            value += c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            value += c - 'A' + 10;
        } else {
            return -1;
        }
    }
    return value;
}

// The line without its colour tags, and the colour of the first "<color=#RRGGBB>" tag.
std::string StripColorMarkup(std::string_view line, eng::Color& color, bool& hasColor) {
    // One pass over the line: known tags are skipped and everything else is copied. Without a
    // valid opening tag, color keeps the value the caller passed in and hasColor stays false.
    std::string plain;
    hasColor = false;
    size_t i = 0;
    while (i < line.size()) {
        if (line.substr(i).starts_with("</color>")) {
            i += 8;
            continue;
        }
        // An opening tag takes 15 characters: 8 for "<color=#", six digits at i + 8 to i + 13 and
        // '>' at i + 14. The length test stands before the '>' test so that neither it nor HexByte
        // reads past the end.
        if (line.substr(i).starts_with("<color=#") && i + 15 <= line.size() && line[i + 14] == '>') {
            const int r = HexByte(line, i + 8), g = HexByte(line, i + 10), b = HexByte(line, i + 12);
            if (r >= 0 && g >= 0 && b >= 0) {
                // The label has a single colour, so later tags are removed from the text but do
                // not change it.
                if (!hasColor) {
                    color = {r / 255.0f, g / 255.0f, b / 255.0f, 1};
                    hasColor = true;
                }
                i += 15;
                continue;
            }
        }
        // A tag with bad digits or a wrong length also ends up here and stays visible as ordinary
        // text.
        plain += line[i++];
    }
    return plain;
}

} // namespace

RestorePopupScript::RestorePopupScript() {
    // The repair button's UIButton delivers its click here by the button's name.
    RegisterCall(std::string(RestoreButtonName) + "OnClick", [this] { OnRestoreButtonClick(); });
}

void RestorePopupScript::Awake() {
    // The pop-up alone decides whether the repair button takes taps: the button's cool-down
    // after a click must not bring back a button the pop-up has greyed.
    if (eng::Button* b = button.Get()) {
        if (auto* click = b->gameObject().GetComponent<rw::ui::UIButton>()) {
            click->SetDisableAfterClick(true);
        }
    }
}

eng::RectTransform* RestorePopupScript::MyRect() const {
    return const_cast<RestorePopupScript*>(this)->gameObject().GetComponent<eng::RectTransform>();
}

int RestorePopupScript::ZoneHealth(ZoneTypes zoneType) const {
    const RestoreScript* castle = restoreScript.Get();
    const rw::profile::UserData* player = Player();
    if (!castle || !player) {
        // With no castle or player the zone counts as whole, which makes ChangeZone hide the
        // repair button and the cost.
        return PROCENT_PRICE;
    }
    return ZoneRepair::QuoteFor(*player, castle->CastleId, zoneType).health;
}

void RestorePopupScript::SetBackgroundHeight(float height) {
    if (eng::RectTransform* rect = background.Get()) {
        rect->SetSizeDelta({rect->sizeDelta().x, height});
    }
}

void RestorePopupScript::SetButtonInteractable(bool interactable) {
    if (eng::Button* b = button.Get()) {
        b->SetInteractable(interactable);
    }
    if (!interactable) {
        if (eng::Text* label = buttonText.Get()) {
            label->color = kWhite;
        }
    }
}

void RestorePopupScript::SetFill(float scale, eng::Color color) {
    eng::GameObject* fill = meterFill.Get();
    if (!fill) {
        return;
    }
    eng::Vec3& s = fill->transform().localScale;
    // The bar's length is its x scale, health / 100, so 40 health gives 0.4; the height set by the
    // layout is kept.
    s = {scale, s.y, 0};
    if (auto* image = fill->GetComponent<eng::UiImage>()) {
        image->color = color;
    }
}

void RestorePopupScript::SetMovesLine(std::string line) {
    _movesLine = std::move(line);
    eng::Text* text = movesText.Get();
    if (!text) {
        return;
    }
    // The label's layout colour is kept once, before the first line can overwrite it. Read later,
    // it could be the colour of an earlier tagged line, and untagged lines would then inherit that
    // colour.
    if (!_movesColorKept) {
        _movesColor = text->color;
        _movesColorKept = true;
    }
    eng::Color color = _movesColor;
    bool hasColor = false;
    text->text = StripColorMarkup(_movesLine, color, hasColor);
    text->color = hasColor ? color : _movesColor;
}

void RestorePopupScript::ChangeZone(ZoneTypes selectedZone) {
    zone = selectedZone;
    // Health below 100 means damaged: only then are the button and cost shown and the background
    // tall enough to hold them.
    const int h = ZoneHealth(selectedZone);
    const bool damaged = h < PROCENT_PRICE;
    if (eng::Button* b = button.Get()) {
        b->gameObject().SetActive(damaged);
    }
    SetActive(costToRepair, damaged);
    SetBackgroundHeight(damaged ? FULL_BACKGROUND_HEIGTH : CUTTED_BACKGROUND_HEIGTH);

    const rw::profile::UserData* player = Player();
    const float factor = player ? player->REPAIR_COST_FACTOR_CASTLE : 0.0f;
    _price = ZoneRepair::Price(h, factor);
    SetText(price, std::to_string(_price));

    // The label stops at 100% even when the stored health is higher.
    SetText(proc, h > PROCENT_PRICE ? std::string("100%") : std::to_string(h) + "%");
    // This is the line for a whole zone, whatever the health is. A caller that wants the line for
    // the actual health must call ChangeMovesText after ChangeZone, not before.
    SetMovesLine("+" + std::to_string(MovesPerCastlePart()) + " " + rw::core::Localer::GetText("Moves_restore"));
    // Both alerts are cleared first because the code below mostly turns them on; otherwise the
    // previous zone's alert would stay.
    SetActive(yellowAlertImage, false);
    SetActive(redAlertImage, false);

    // A price of 0 keeps the button off however much gold there is, and so does a missing player.
    SetButtonInteractable(_price > 0 && player && player->Gold >= _price);

    eng::Color color = kRed;
    // The comparisons are strict, so health exactly on a threshold takes the colour of the band
    // below it.
    if (h > rw::profile::Consts::ZONE_75_PERCENT) {
        color = kGreen;
    } else if (h > rw::profile::Consts::ZONE_50_PERCENT) {
        color = kYellow;
    } else if (h > rw::profile::Consts::ZONE_25_PERCENT) {
        color = kOrange;
    } else {
        SetActive(yellowAlertImage, true);
    }
    // Has to follow the colour choice, which may just have lit the yellow alert: a ruined zone
    // swaps it for the red one, so the two never show together.
    if (h == 0) {
        SetActive(redAlertImage, true);
        SetActive(yellowAlertImage, false);
    }
    SetFill(static_cast<float>(h) / 100.0f, color);
}

void RestorePopupScript::ChangeMovesText(int procent) {
    SetMovesLine(ZoneRepair::MovesLine(procent, MovesPerCastlePart()));
}

void RestorePopupScript::ChangeActive(bool state) {
    gameObject().SetActive(state);
    // The same question the repair asks at the click, so the button is never usable when the
    // click would be refused.
    const RestoreScript* castle = restoreScript.Get();
    const rw::profile::UserData* player = Player();
    // A missing castle or player counts as not affordable, leaving the button greyed.
    const bool affordable = castle && player && ZoneRepair::QuoteFor(*player, castle->CastleId, zone).affordable;
    SetButtonInteractable(affordable);
}

void RestorePopupScript::SetUpDerelictPopUpPosition(ZoneTypes zoneType, eng::Vec2 offset) {
    eng::RectTransform* rect = MyRect();
    const RestoreScript* castle = restoreScript.Get();
    // Only these four zones have effect points to stand beside. For any other value the list stays
    // empty and the pop-up goes to (0, 0), the middle of the clamped range.
    const bool real = zoneType == ZoneTypes::Entrance || zoneType == ZoneTypes::Outer_wall ||
                      zoneType == ZoneTypes::Residence || zoneType == ZoneTypes::Towers;
    std::vector<eng::GameObject*> points;
    if (castle && real) {
        points = castle->GetDerelictEffectPointsByZone(zoneType);
    }
    if (rect) {
        eng::Vec2 anchored{0, 0};
        const eng::Camera* camera = eng::Camera::main();
        eng::GameObject* parent = gameObject().parent();
        const eng::RectTransform* parentRect = parent ? parent->GetComponent<eng::RectTransform>() : nullptr;
        if (!points.empty() && camera && parentRect) {
            // The zone's anchor point lies in the castle's world; the pop-up in the canvas.
            const eng::Vec3 world = points.front()->transform().position() + eng::Vec3{offset.x, offset.y, 0};
            // The offset was added before projection, so it is in world units, not pixels. The
            // point then goes from world to screen and from screen to the parent's rectangle, the
            // space the anchored position is set in.
            const eng::Vec2 screen = camera->WorldToScreenPoint(world, eng::UiSystem::ScreenSize());
            eng::Vec2 local;
            if (eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parentRect, screen, local)) {
                anchored = local;
            }
        }
        // The wanted position is set first because ClampByCanvasRect reads it back from the
        // rectangle; the clamped result then replaces it.
        rect->SetAnchoredPosition(anchored);
        const eng::Vec3 clamped = ClampByCanvasRect(rect);
        rect->SetAnchoredPosition({clamped.x, clamped.y});
    }
    ChangeTitleText(zoneType);
}

eng::Vec3 RestorePopupScript::ClampByCanvasRect(const eng::RectTransform* target) const {
    const eng::RectTransform* own = MyRect();
    if (!target) {
        target = own;
    }
    if (!target) {
        return {0, 0, 0};
    }
    eng::Vec2 p = target->anchoredPosition();
    // The margin uses the pop-up's own size even when another target is passed, and 0 if it has no
    // rectangle.
    const float w = own ? own->rect().width : 0.0f;
    const float h = own ? own->rect().height : 0.0f;
    // Coordinates run from the canvas centre, -960 to 960 across. With LIMIT.x 40 and a width of
    // 300, x is kept between -960 + 40 + 300 = -620 and 960 - 40 - 300 = 620. The vertical limits
    // work the same way with half of 1080.
    if (p.x < LIMIT.x - DesignWidth / 2 + w) {
        p.x = LIMIT.x - DesignWidth / 2 + w;
    }
    if (p.x >= DesignWidth / 2 - LIMIT.x - w) {
        p.x = DesignWidth / 2 - LIMIT.x - w;
    }
    if (p.y < LIMIT.y - DesignHeight / 2 + h) {
        p.y = LIMIT.y - DesignHeight / 2 + h;
    }
    if (p.y >= DesignHeight / 2 - LIMIT.y - h) {
        p.y = DesignHeight / 2 - LIMIT.y - h;
    }
    return {p.x, p.y, 0};
}

void RestorePopupScript::ChangeTitleText(ZoneTypes zoneType) {
    const char* id = nullptr;
    switch (zoneType) {
    case ZoneTypes::Entrance: id = "UI.DER_ZoneType_Entrance"; break;
    case ZoneTypes::Outer_wall: id = "UI.DER_ZoneType_Outer_Wall"; break;
    case ZoneTypes::Residence: id = "UI.DER_ZoneType_Residence"; break;
    case ZoneTypes::Towers: id = "UI.DER_ZoneType_Towers"; break;
    default: break;
    }
    // A value that is not a real zone clears the title, so the name of the previous zone does not
    // linger.
    SetText(titleText, id ? rw::core::Localer::GetText(id) : std::string());
}

// The result tells whether the repair itself took place; a failed save is only logged and does not
// turn it into false.
bool RestorePopupScript::OnRestoreButtonClick() {
    RestoreScript* castle = restoreScript.Get();
    rw::profile::UserData* player = Player();
    if (!castle || !player) {
        return false;
    }
    // Asked again here: the button's state may be stale and the price text is only a picture.
    if (!ZoneRepair::Repair(*player, castle->CastleId, zone, castle->NOT_DERELICT_ZONE_LEVELS_COUNT,
                            eng::Random::Rules())) {
        // Quoted after the refusal, so the log and the moves line show the figures that hold now.
        const ZoneRepair::Quote quote = ZoneRepair::QuoteFor(*player, castle->CastleId, zone);
        eng::Log::Info(eng::Cat("Repair of zone ", static_cast<int>(zone), " of castle ", castle->CastleId,
                                " refused: price ", quote.price, ", gold ", player->Gold));
        // The pop-up shows what is true now (a price that changed, a button that greys).
        ChangeZone(zone);
        // Comes after ChangeZone, which has just written the whole-zone line over the one for this
        // health.
        ChangeMovesText(quote.health);
        return false;
    }

    // Cleared along with the label, so Price() no longer reports the sum just paid.
    _price = 0;
    SetText(price, "0");
    SetButtonInteractable(false);
    if (eng::Button* b = button.Get()) {
        b->gameObject().SetActive(false);
    }
    SetActive(costToRepair, false);
    SetBackgroundHeight(CUTTED_BACKGROUND_HEIGTH);
    SetFill(1.0f, kRepairedGreen);
    SetText(proc, "100%");
    castle->UpdateZonesPanelFillers();
    SetActive(yellowAlertImage, false);
    SetActive(redAlertImage, false);
    SetMovesLine("+" + std::to_string(MovesPerCastlePart()) + " " + rw::core::Localer::GetText("Moves_restore"));

    rw::core::EventManager::Current().CallOnToggleMarkShowNeededEvent(nullptr);
    rw::core::MusicManager::playSound(RepairSound);
    const std::vector<eng::GameObject*> points = castle->GetDerelictEffectPointsByZone(zone);
    // The hammer effect plays at the first point, the same one the pop-up is placed by; a zone
    // without points is repaired without it.
    if (!points.empty()) {
        InstantiateSceneTemplate(HammerAnimTemplate, points.front());
    }

    // Saved as a purchase is: the gold taken and the zone mended reach the store together.
    auto* gm = rw::core::GameManager::Instance();
    if (gm && gm->Settings) {
        gm->Settings->Save(
            [](bool success) {
                if (!success) {
                    eng::Log::Error("Success=false");
                }
            },
            true, false);
    }
    return true;
}

} // namespace rw::castles
