#pragma once
// Base of everything the canvas draws (images, texts) and of what the pointer can hit.
//
// A graphic draws when it is enabled on an active object under a canvas (see Canvas.h for
// the order). Its final colour is color x tint (the tint is what selectables and toggles
// cross-fade; color stays the caller's) with alpha further multiplied by every CanvasGroup
// above it. Graphics emit draw commands in screen pixels through UiDrawContext, which maps
// their local rectangles through the Transform hierarchy and the root canvas.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Canvas;
class RectTransform;
struct Transform;

// Maps UI local space to screen pixels while one canvas batch draws.
class UiDrawContext {
public:
    UiDrawContext(DrawList& list, const Canvas* root, Vec2 screenSize)
        : _list(list), _root(root), _screenSize(screenSize) {}

    DrawList& list() { return _list; }
    Vec2 screenSize() const { return _screenSize; }
    const Canvas* root() const { return _root; }
    // Alpha of the canvas groups above the graphic being drawn.
    float groupAlpha = 1;

    Vec2 ToScreen(const Transform& t, Vec2 local) const;
    // Screen corners of a local rect: top-left, top-right, bottom-right, bottom-left.
    std::array<Vec2, 4> ScreenCorners(const Transform& t, Rect local) const;
    // Axis-aligned screen bounds of a local rect (clips, texts, solid fills).
    Rect ScreenBounds(const Transform& t, Rect local) const;
    // Screen pixels per local unit along the element's vertical axis.
    float ScreenScale(const Transform& t) const;

    // A local rect drawn with the given part of a texture (src in texture pixels, origin
    // top-left; the local rect's top edge shows src's top), rotated and mirrored as the
    // transform is. Alpha is multiplied by groupAlpha.
    void AddQuad(const Transform& t, Rect local, TextureId texture, Rect src, Color color);
    // A solid local rect; drawn as its axis-aligned screen bounds.
    void AddFill(const Transform& t, Rect local, Color color);

private:
    DrawList& _list;
    const Canvas* _root;
    Vec2 _screenSize;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Nearest enabled canvas at or above the object.
    Canvas* canvas() const;

    // Fades the tint to target over duration seconds (0: at once). Without useAlpha the
    // tint's alpha is kept.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true, bool useAlpha = true);
    // Fades only the tint's alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
    Color tint() const;

    // Whether a screen point lies on this graphic; the default is its rectangle.
    virtual bool Raycast(Vec2 screenPoint) const;
    // Emits the draw commands; called by the canvas walk with groupAlpha set.
    virtual void PopulateDraw(UiDrawContext& ctx) = 0;

protected:
    void Awake() override;
    // color x tint; the context's emitters multiply in the group alpha.
    Color FinalColor() const;

private:
    double Now() const;
    Color _tintFrom{1, 1, 1, 1};
    Color _tintTo{1, 1, 1, 1};
    double _tintStart = 0;
    float _tintDuration = 0;
    bool _tintUnscaled = true;
};

} // namespace eng
