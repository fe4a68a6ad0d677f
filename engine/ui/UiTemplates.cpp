/*
 * Registers the canvas components with a template registry, so that a template can create them by
 * name, fill them from text, link them to each other and clone them. RegisterUiComponents is the
 * entry point: it adds the enum name tables, then gives the components their factories,
 * properties, references and copy steps. The helpers above it hold what several types share and
 * the text forms that need a parser. Properties bound to a plain field are left out of the copy
 * callbacks, while state kept behind a setter or parser is carried over there by hand, so a new
 * property of that kind needs a line in both places.
 */
#include "engine/ui/UiTemplates.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace eng {

namespace {

// Reads exactly four whole numbers split by commas and hands them to RectOffset in the order
// written. "1,2,3,4" gives 1, 2, 3 and 4; a missing, extra or unreadable part gives nullopt, so a
// caller never sees a half-filled offset.
std::optional<RectOffset> ParseOffset(std::string_view text) {
    int parts[4];
    for (int i = 0; i < 4; ++i) {
        auto comma = text.find(',');
        // The first three parts must be followed by a comma and the fourth must not. "1,2,3" fails
        // at i = 2, where no comma is left, and "1,2,3,4,5" fails at i = 3, where one still is.
        if ((i == 3) != (comma == std::string_view::npos)) {
            return std::nullopt;
        }
        // On the last part comma is npos, and substr(0, npos) takes all the text that remains.
        auto part = ParsePropertyText<int>(text.substr(0, comma));
        if (!part) {
            return std::nullopt;
        }
        parts[i] = *part;
        // The last round has no comma to step over, and npos + 1 would wrap to 0, so the text is
        // simply emptied.
        text = i == 3 ? std::string_view{} : text.substr(comma + 1);
    }
    return RectOffset{parts[0], parts[1], parts[2], parts[3]};
}

// "left,bottom,right,top", none negative.
std::optional<SpriteBorder> ParseBorder(std::string_view text) {
    // The same walk as ParseOffset, but with fractions allowed and a sign check on each part.
    float parts[4];
    for (int i = 0; i < 4; ++i) {
        auto comma = text.find(',');
        if ((i == 3) != (comma == std::string_view::npos)) {
            return std::nullopt;
        }
        auto part = ParsePropertyText<float>(text.substr(0, comma));
        // The test for an empty result comes first, since the value may only be read when there is
        // one. A single negative part refuses the whole border: "4,-1,4,4" stops at the second
        // part.
        if (!part || *part < 0) {
            return std::nullopt;
        }
        parts[i] = *part;
        text = i == 3 ? std::string_view{} : text.substr(comma + 1);
    }
    return SpriteBorder{parts[0], parts[1], parts[2], parts[3]};
}

// A reference to a component of type C on the target object; false when it has none.
template <typename C, typename T> auto SetWith(void (T::*setter)(C*)) {
    // T is deduced from the class that declares the setter, so a setter of Selectable yields a
    // function that takes a Selectable and also serves the widgets derived from it. The member
    // pointer is captured by value and stays usable after SetWith returns.
    return [setter](T& self, GameObject& target) {
        C* c = target.GetComponent<C>();
        if (c) {
            (self.*setter)(c);
        }
        // When the target lacks the component the setter is not called, so the link keeps what it
        // had and the caller learns of it through false.
        return c != nullptr;
    };
}

// A template because each component has its own TypeBuilder type, though the members belong to
// Graphic. The builder comes by reference, so the caller goes on adding to the same one.
template <typename T> void GraphicProperties(ComponentTypeRegistry::TypeBuilder<T>& b) {
    b.Property("color", &Graphic::color).Property("raycastTarget", &Graphic::raycastTarget);
}

// Shared by Button, Toggle, Slider, Scrollbar and InputField. The colours, the multiplier, the
// fade time and the navigation mode are members of nested structs, which a pointer to a member of
// T cannot reach, so they get small setters; the rest bind directly.
template <typename T> void SelectableProperties(ComponentTypeRegistry::TypeBuilder<T>& b) {
    // Makes the setter for one colour of the block. The inner lambda keeps its own copy of the
    // field pointer, so it does not depend on this function's locals once it is registered.
    auto color = [](Color ColorBlock::*field) {
        return [field](T& s, const PropertyValue& v) {
            // Text that does not read as a colour leaves the old colour in place and reports
            // false. The number and navigation setters below follow the same pattern.
            auto c = v.As<Color>();
            if (c) {
                s.colors.*field = *c;
            }
            return c.has_value();
        };
    };
    b.Property("interactable", &Selectable::SetInteractable)
        .Property("transition", &Selectable::transition)
        .Property("normalColor", color(&ColorBlock::normalColor))
        .Property("highlightedColor", color(&ColorBlock::highlightedColor))
        .Property("pressedColor", color(&ColorBlock::pressedColor))
        .Property("selectedColor", color(&ColorBlock::selectedColor))
        .Property("disabledColor", color(&ColorBlock::disabledColor))
        .Property("colorMultiplier",
                  [](T& s, const PropertyValue& v) {
                      auto f = v.As<float>();
                      if (f) {
                          s.colors.colorMultiplier = *f;
                      }
                      return f.has_value();
                  })
        .Property("fadeDuration",
                  [](T& s, const PropertyValue& v) {
                      auto f = v.As<float>();
                      if (f) {
                          s.colors.fadeDuration = *f;
                      }
                      return f.has_value();
                  })
        .Property("navigation",
                  [](T& s, const PropertyValue& v) {
                      auto m = v.As<Navigation::Mode>();
                      if (m) {
                          // Only the mode is written; whatever else the navigation struct holds
                          // stays as it was.
                          s.navigation.mode = *m;
                      }
                      return m.has_value();
                  })
        .Reference("targetGraphic", SetWith<Graphic>(&Selectable::SetTargetGraphic));
}

// What Selectable keeps beyond its field-bound properties.
void CopySelectable(const Selectable& from, Selectable& to, const CloneMap& map) {
    // Called first in the copy callback of each Selectable widget. Both structs are assigned
    // whole, so a field added to either is cloned without a change here.
    to.colors = from.colors;
    to.navigation = from.navigation;
    to.SetInteractable(from.interactable());
    // The graphic goes through the clone map, as a plain copy of the pointer would tie the clone
    // to the source's own graphic. A source without one leaves the clone's target graphic
    // untouched instead of clearing it.
    if (Graphic* g = from.targetGraphic()) {
        to.SetTargetGraphic(map.Map(g));
    }
}

// Padding has a text form of its own and is set through ParseOffset, so it is not field-bound and
// each layout group's copy callback has to assign it. The alignment is a plain field and needs no
// such line.
template <typename T> void LayoutGroupProperties(ComponentTypeRegistry::TypeBuilder<T>& b) {
    b.Property("padding", [](T& g, const PropertyValue& v) {
         auto p = ParseOffset(v.text());
         if (p) {
             g.padding = *p;
         }
         return p.has_value();
     }).Property("childAlignment", &LayoutGroup::childAlignment);
}

// These components give their object a RectTransform when they wake, which is after the
// template's references are resolved; adding it as they are created lets "@path" links to
// the object's rect (a slider's fill and handle) resolve.
template <typename T>
ComponentTypeRegistry::TypeBuilder<T> Element(ComponentTypeRegistry& r, std::string name) {
    return r.Register<T>(std::move(name), [](GameObject& o) {
        RectTransform::Of(o);
        return o.AddComponent<T>();
    });
}

// Ties the names a template may write to enum values. The tables are separate for each enum type
// because names repeat: "None" is in Transition, Navigation::Mode and ToggleTransition,
// "Horizontal" in FillMethod, Navigation::Mode and Axis, and "UpperLeft" in both TextAnchor and
// Corner. A new enumerator needs an entry here before it can be written by name.
void RegisterEnums(ComponentTypeRegistry& r) {
    r.RegisterEnum<Canvas::RenderMode>({{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                        {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera}});
    r.RegisterEnum<CanvasScaler::ScaleMode>(
        {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
         {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
    r.RegisterEnum<CanvasScaler::ScreenMatchMode>(
        {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
         {"Expand", CanvasScaler::ScreenMatchMode::Expand},
         {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
    r.RegisterEnum<UiImage::Type>({{"Simple", UiImage::Type::Simple},
                                   {"Sliced", UiImage::Type::Sliced},
                                   {"Filled", UiImage::Type::Filled}});
    r.RegisterEnum<UiImage::FillMethod>({{"Horizontal", UiImage::FillMethod::Horizontal},
                                         {"Vertical", UiImage::FillMethod::Vertical},
                                         {"Radial360", UiImage::FillMethod::Radial360}});
    r.RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight},
                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft},
                                {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    r.RegisterEnum<Text::HorizontalWrapMode>(
        {{"Wrap", Text::HorizontalWrapMode::Wrap}, {"Overflow", Text::HorizontalWrapMode::Overflow}});
    r.RegisterEnum<Text::VerticalWrapMode>(
        {{"Truncate", Text::VerticalWrapMode::Truncate}, {"Overflow", Text::VerticalWrapMode::Overflow}});
    r.RegisterEnum<Selectable::Transition>(
        {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    r.RegisterEnum<Navigation::Mode>({{"None", Navigation::Mode::None},
                                      {"Horizontal", Navigation::Mode::Horizontal},
                                      {"Vertical", Navigation::Mode::Vertical},
                                      {"Automatic", Navigation::Mode::Automatic},
                                      {"Explicit", Navigation::Mode::Explicit}});
    r.RegisterEnum<Toggle::ToggleTransition>(
        {{"None", Toggle::ToggleTransition::None}, {"Fade", Toggle::ToggleTransition::Fade}});
    r.RegisterEnum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                     {"RightToLeft", SliderDirection::RightToLeft},
                                     {"BottomToTop", SliderDirection::BottomToTop},
                                     {"TopToBottom", SliderDirection::TopToBottom}});
    r.RegisterEnum<InputField::ContentType>({{"Standard", InputField::ContentType::Standard},
                                             {"IntegerNumber", InputField::ContentType::IntegerNumber}});
    r.RegisterEnum<GridLayoutGroup::Corner>({{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                             {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                             {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                             {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
    r.RegisterEnum<GridLayoutGroup::Axis>(
        {{"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}});
    r.RegisterEnum<GridLayoutGroup::Constraint>(
        {{"Flexible", GridLayoutGroup::Constraint::Flexible},
         {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
         {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
    r.RegisterEnum<ContentSizeFitter::FitMode>(
        {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
         {"MinSize", ContentSizeFitter::FitMode::MinSize},
         {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
}

} // namespace

void RegisterUiComponents(ComponentTypeRegistry& registry) {
    // The name tables go in first, so every enum type listed there is known before a property of
    // that type is registered.
    RegisterEnums(registry);

    // Graphics and widgets add a RectTransform for themselves, so the template's one must
    // be that same component, whichever comes first.
    registry.Register<RectTransform>("RectTransform", [](GameObject& o) { return RectTransform::Of(o); })
        .Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Property("anchoredPosition3D", &RectTransform::SetAnchoredPosition3D)
        .Property("offsetMin", &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::SetOffsetMax)
        .Copy([](const RectTransform& from, RectTransform& to, const CloneMap&) {
            // The position is written last, so whatever the anchor, pivot and size setters do to
            // it, the clone ends with the source's value. The three-component form also covers the
            // property that sets only two.
            to.SetAnchors(from.anchorMin(), from.anchorMax());
            to.SetPivot(from.pivot());
            to.SetSizeDelta(from.sizeDelta());
            to.SetAnchoredPosition3D(from.anchoredPosition3D());
        });

    // Element is used for types that need a rect on their object from the start. Each property
    // here is a plain field, so the copy step takes no callback.
    Element<Canvas>(registry, "Canvas")
        .Property("renderMode", &Canvas::renderMode)
        .Property("worldCamera", &Canvas::worldCamera)
        .Property("planeDistance", &Canvas::planeDistance)
        .Property("pixelPerfect", &Canvas::pixelPerfect)
        .Property("overrideSorting", &Canvas::overrideSorting)
        .Property("sortingOrder", &Canvas::sortingOrder)
        .Property("sortingLayerName", &Canvas::sortingLayerName)
        .Copy();
    // Registered directly and not through Element, so this entry adds no RectTransform of its own;
    // the same holds for the group and raycaster entries that follow.
    registry.Register<CanvasScaler>("CanvasScaler")
        .Property("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Property("scaleFactor", &CanvasScaler::scaleFactor)
        .Property("referenceResolution", &CanvasScaler::referenceResolution)
        .Property("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Copy();
    registry.Register<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha)
        .Property("interactable", &CanvasGroup::interactable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Copy();
    // There is nothing to set; the entry exists so that a template can add the component by name
    // and a clone can carry it.
    registry.Register<GraphicRaycaster>("GraphicRaycaster").Copy();

    // The builder is kept in a variable so that a shared helper can add its properties before the
    // type's own chain goes on. The widgets below are built the same way.
    auto image = Element<UiImage>(registry, "Image");
    GraphicProperties(image);
    image
        .Property("sprite",
                  [](UiImage& i, const PropertyValue& v) {
                      // Empty text clears the sprite instead of looking up a texture. The whole
                      // sprite is replaced, and the border is stored inside it, so a sprite
                      // written after a border discards that border.
                      i.sprite = v.text().empty() ? Sprite{} : Sprite::FromTexture(v.text());
                  })
        // The 9-slice border of the sprite just set, "left,bottom,right,top" in its pixels: a
        // whole-texture sprite has none of its own. Refused without a sprite, as it would be
        // lost when the sprite comes.
        .Property("border",
                  [](UiImage& i, const PropertyValue& v) {
                      auto b = ParseBorder(v.text());
                      // Either failure leaves the current border alone: bad text such as "4,4,4",
                      // or good text such as "4,4,4,4" on an image that has no sprite yet.
                      if (!b || !i.hasSprite()) {
                          return false;
                      }
                      i.sprite.border = *b;
                      return true;
                  })
        .Property("type", &UiImage::type)
        .Property("preserveAspect", &UiImage::preserveAspect)
        .Property("fillCenter", &UiImage::fillCenter)
        .Property("fillMethod", &UiImage::fillMethod)
        .Property("fillOrigin", &UiImage::fillOrigin)
        .Property("fillClockwise", &UiImage::fillClockwise)
        .Property("fillAmount", &UiImage::SetFillAmount)
        .Property("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier)
        .Copy([](const UiImage& from, UiImage& to, const CloneMap&) {
            // The border travels inside the sprite, so it needs no line of its own. The fill
            // amount does, because it is set through a setter.
            to.sprite = from.sprite;
            to.SetFillAmount(from.fillAmount());
        });

    auto text = Element<Text>(registry, "Text");
    GraphicProperties(text);
    text.Property("text", &Text::text)
        .Property("font", &Text::font)
        .Property("fontSize", &Text::fontSize)
        .Property("alignment", &Text::alignment)
        .Property("horizontalOverflow", &Text::horizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow)
        .Property("lineSpacing", &Text::lineSpacing)
        .Copy();

    registry.Register<Mask>("Mask").Property("showMaskGraphic", &Mask::showMaskGraphic).Copy();
    registry.Register<RectMask2D>("RectMask2D").Copy();

    auto button = Element<Button>(registry, "Button");
    SelectableProperties(button);
    // Button registers nothing beyond the shared Selectable properties, so the shared copy is all
    // it needs.
    button.Copy([](const Button& from, Button& to, const CloneMap& map) { CopySelectable(from, to, map); });

    auto toggle = Element<Toggle>(registry, "Toggle");
    SelectableProperties(toggle);
    // Templates and clones both set the state through the WithoutNotify setter, the one meant for
    // changes that listeners should not hear of. The slider, scrollbar and input field do likewise
    // with their value or text.
    toggle.Property("isOn", &Toggle::SetIsOnWithoutNotify)
        .Property("toggleTransition", &Toggle::toggleTransition)
        .Property("graphic", &Toggle::graphic)
        .Reference("group", SetWith<ToggleGroup>(&Toggle::SetGroup))
        .Copy([](const Toggle& from, Toggle& to, const CloneMap& map) {
            // The state is set before the clone joins its group. Unlike the target graphic, the
            // group is passed on without a null check, so the map and SetGroup both have to accept
            // a toggle that has no group.
            CopySelectable(from, to, map);
            to.SetIsOnWithoutNotify(from.isOn());
            to.SetGroup(map.Map(from.group()));
        });
    registry.Register<ToggleGroup>("ToggleGroup")
        .Property("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Copy();

    auto slider = Element<Slider>(registry, "Slider");
    SelectableProperties(slider);
    // The limits and the value are separate properties that reach the slider one at a time, so
    // their order in the template decides which range is in force when the value arrives.
    slider.Property("direction", &Slider::SetDirection)
        .Property("minValue", &Slider::SetMinValue)
        .Property("maxValue", &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::SetWholeNumbers)
        .Property("value", &Slider::SetValueWithoutNotify)
        .Reference("fillRect", SetWith<RectTransform>(&Slider::SetFillRect))
        .Reference("handleRect", SetWith<RectTransform>(&Slider::SetHandleRect))
        .Copy([](const Slider& from, Slider& to, const CloneMap& map) {
            CopySelectable(from, to, map);
            // The limits and the whole-number flag go in before the value. A value of 7 from a
            // slider that runs from 0 to 10 then arrives when the clone already has that range,
            // not the one it was created with.
            to.SetDirection(from.direction());
            to.SetMinValue(from.minValue());
            to.SetMaxValue(from.maxValue());
            to.SetWholeNumbers(from.wholeNumbers());
            to.SetValueWithoutNotify(from.value());
            // The rects come last, when direction and value are already in place, and go through
            // the map so that the clone moves its own fill and handle and not the source's. An
            // unset rect is passed on as null.
            to.SetFillRect(map.Map(from.fillRect()));
            to.SetHandleRect(map.Map(from.handleRect()));
        });

    auto scrollbar = Element<Scrollbar>(registry, "Scrollbar");
    SelectableProperties(scrollbar);
    scrollbar.Property("direction", &Scrollbar::SetDirection)
        .Property("size", &Scrollbar::SetSize)
        .Property("numberOfSteps", &Scrollbar::SetNumberOfSteps)
        .Property("value", &Scrollbar::SetValueWithoutNotify)
        .Reference("handleRect", SetWith<RectTransform>(&Scrollbar::SetHandleRect))
        .Copy([](const Scrollbar& from, Scrollbar& to, const CloneMap& map) {
            // The order follows the slider's: size and step count first, then the value that
            // depends on them, and the mapped handle at the end.
            CopySelectable(from, to, map);
            to.SetDirection(from.direction());
            to.SetSize(from.size());
            to.SetNumberOfSteps(from.numberOfSteps());
            to.SetValueWithoutNotify(from.value());
            to.SetHandleRect(map.Map(from.handleRect()));
        });

    auto input = Element<InputField>(registry, "InputField");
    SelectableProperties(input);
    // The text is the only property of its own that InputField sets through a setter, which is why
    // its copy callback adds just that line to the Selectable part. The linked text and
    // placeholder, the limits and the caret settings are fields.
    input.Property("text", &InputField::SetTextWithoutNotify)
        .Property("textComponent", &InputField::textComponent)
        .Property("placeholder", &InputField::placeholder)
        .Property("characterLimit", &InputField::characterLimit)
        .Property("contentType", &InputField::contentType)
        .Property("caretBlinkRate", &InputField::caretBlinkRate)
        .Property("caretWidth", &InputField::caretWidth)
        .Property("caretColor", &InputField::caretColor)
        .Copy([](const InputField& from, InputField& to, const CloneMap& map) {
            CopySelectable(from, to, map);
            to.SetTextWithoutNotify(from.text());
        });

    registry.Register<LayoutElement>("LayoutElement")
        .Property("ignoreLayout", &LayoutElement::ignoreLayout)
        .Property("minWidth", &LayoutElement::SetMinWidth)
        .Property("preferredWidth", &LayoutElement::SetPreferredWidth)
        .Property("flexibleWidth", &LayoutElement::SetFlexibleWidth)
        .Property("minHeight", &LayoutElement::SetMinHeight)
        .Property("preferredHeight", &LayoutElement::SetPreferredHeight)
        .Property("flexibleHeight", &LayoutElement::SetFlexibleHeight)
        .Property("layoutPriority", &LayoutElement::SetLayoutPriority)
        .Copy([](const LayoutElement& from, LayoutElement& to, const CloneMap&) {
            // Seven of the eight properties are set through setters and have to be copied by hand;
            // ignoreLayout is a plain field and is left out.
            to.SetMinWidth(from.minWidth());
            to.SetPreferredWidth(from.preferredWidth());
            to.SetFlexibleWidth(from.flexibleWidth());
            to.SetMinHeight(from.minHeight());
            to.SetPreferredHeight(from.preferredHeight());
            to.SetFlexibleHeight(from.flexibleHeight());
            to.SetLayoutPriority(from.layoutPriority());
        });

    // Registers what the horizontal and vertical groups have in common. The parameter is auto
    // because the two builders have different types, and the copy callback is generic for the same
    // reason.
    auto linear = [&](auto builder) {
        LayoutGroupProperties(builder);
        using G = HorizontalOrVerticalLayoutGroup;
        // The fields are named through the shared base class, so one set of member pointers fits
        // both groups.
        builder.Property("spacing", &G::spacing)
            .Property("childForceExpandWidth", &G::childForceExpandWidth)
            .Property("childForceExpandHeight", &G::childForceExpandHeight)
            .Property("childControlWidth", &G::childControlWidth)
            .Property("childControlHeight", &G::childControlHeight)
            .Copy([](const auto& from, auto& to, const CloneMap&) { to.padding = from.padding; });
    };
    linear(Element<HorizontalLayoutGroup>(registry, "HorizontalLayoutGroup"));
    linear(Element<VerticalLayoutGroup>(registry, "VerticalLayoutGroup"));

    // The grid shares only padding and alignment with the two linear groups. Its spacing is a
    // member of its own class, so it cannot go through the lambda above.
    auto grid = Element<GridLayoutGroup>(registry, "GridLayoutGroup");
    LayoutGroupProperties(grid);
    grid.Property("startCorner", &GridLayoutGroup::startCorner)
        .Property("startAxis", &GridLayoutGroup::startAxis)
        .Property("cellSize", &GridLayoutGroup::cellSize)
        .Property("spacing", &GridLayoutGroup::spacing)
        .Property("constraint", &GridLayoutGroup::constraint)
        .Property("constraintCount", &GridLayoutGroup::constraintCount)
        .Copy([](const GridLayoutGroup& from, GridLayoutGroup& to, const CloneMap&) {
            // Padding is the one grid property that is not bound to a field.
            to.padding = from.padding;
        });

    Element<ContentSizeFitter>(registry, "ContentSizeFitter")
        .Property("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Property("verticalFit", &ContentSizeFitter::verticalFit)
        .Copy();

    // Registered without Element, so an event system's object gets no RectTransform from this
    // entry.
    registry.Register<EventSystem>("EventSystem")
        .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Copy();
}

} // namespace eng
