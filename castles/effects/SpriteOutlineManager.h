#pragma once
// Highlights pieces of the castle: the pieces of the element the restoration panel previews
// get an outline whose colour pulses between color1 and color2, with a glow of embers shaped
// like each piece, while the element's panel icon pulses in the same colour; a finished
// castle's selected zone drawing pulses on its own (the single outline).
//
// The outline is the sprite renderer's own (outlineWidth, outlineColor); removing it sets the
// width back to 0. One piece glows with the `embers` effect itself; several pieces each get a
// copy of it made under the manager's object, destroyed when the outline goes or is replaced.
// `animate` and the pulse routine's handle are shared by both kinds of pulse, so starting one
// replaces the handle of the other. Routines end with the manager.
//
// Listens to OnRestoreCastlesAction from Awake to OnDestroy: "action" "disable" (a castle
// switch begins) removes the piece outline.

#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

namespace rw::castles {

class SpriteOutlineManager : public eng::Component {
public:
    eng::Color mainColor{1, 1, 1, 1};
    eng::Color color1{1, 0.85f, 0.3f, 1};
    eng::Color color2{1, 0.5f, 0.1f, 1};
    float fadeTime = 0.3f;
    std::vector<eng::Handle<eng::SpriteRenderer>> spritesRenderer;
    eng::Handle<eng::UiImage> uiImage;
    eng::Handle<eng::SpriteRenderer> SingleSpriteRenderer;
    std::vector<eng::Handle<eng::ParticleSystem>> particleSystems;
    float _outlineSize = 2;
    bool animate = false;
    eng::Handle<eng::ParticleSystem> embers;
    eng::RoutineHandle mainActionsRoutine;

    void EnableOutline(const std::vector<eng::SpriteRenderer*>& sprites);
    void DisableOutline();
    void EnableUIOutline(eng::UiImage* neededImage);
    void EnableSingleOutline(eng::SpriteRenderer* sprite);
    void DisableSingleOutline();
    bool IsParticlesActive(const std::vector<eng::SpriteRenderer*>& sprites) const;
    void ClearParticleSystemList();
    void UpdateOutline();
    void UpdateUIOutline();
    void UpdateSingleOutline();
    void DisableParticle(const core::EventDataPtr& ob);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine StartOutlineAnimation();       // its phases are the lerps
    eng::Routine StartSingleOutlineAnimation(); // the same, writing the single outline
    void PlaceEmbers(eng::ParticleSystem& system, const eng::SpriteRenderer& piece);

    bool _subscribed = false;
};

} // namespace rw::castles
