#pragma once
// The gem dock of the board HUD: the player's gems, counted towards every change, with a "+"
// button ("PlusButton") that opens the shop on its gold tab, as the gold dock's does.
//
// Template parts: _countText (a Text reference, "countText" in the template).
//
// Life cycle: the handler is subscribed in Awake and removed in OnDestroy; the first frame shows
// the player's gems at once. The count tween is bound to the dock. Main thread only.

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class GemDock : public eng::Component {
public:
    static constexpr float CHANGE_SPEED = 0.01f;
    static constexpr float MAX_TIME = 5.0f;

    GemDock();

    void SetCount(int count);
    void SetCountForce(int count);
    void PlusButtonOnClick();

    void OnGemsCountChangedEvent(const core::EventDataPtr& ob);

    int count() const { return _count; }
    int currentCount() const { return _currentCount; }

    eng::Handle<eng::Text> _countText;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(int value);

    eng::Tween _countTween;
    int _count = 0;
    int _currentCount = 0;
    bool _subscribed = false;
};

} // namespace rw::hud
