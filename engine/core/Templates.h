#pragma once
// Templates: trees of named objects, each with a transform and components whose properties
// come from an XML file, loaded by asset path ("Prefabs/UI/Common/CloseButton") and
// instantiated into the running engine. The file format, with a full example, is in
// docs/templates.md.
//
// Component types are not known to the engine core: each library registers its own types and
// their properties in a ComponentTypeRegistry (the game fills ComponentTypeRegistry::Global()
// at start-up through each library's Register...Components(registry); tests make their own).
//
// Build order of Templates::Instantiate, and why:
//   1. tree       every object of the file (nested instances included) is created under a root
//                 that is inactive, with its name, tag, layer, transform, and its own active
//                 flag; components are added. Nothing wakes yet, because nothing is active in
//                 the hierarchy.
//   2. values     properties are set in file order (objects in document order, components and
//                 their properties in the order written); then each <instance position> is
//                 applied again, so the placing template's position wins over what the nested
//                 template's own properties wrote there.
//   3. references "@path" properties are resolved once the whole tree exists, so a component
//                 may point at a sibling or at an object that comes later in the file.
//   4. hooks      each component type's AfterProperties hook runs, in the same order as 2.
//   5. activation the root takes the active flag its file gives it; Awake and OnEnable then
//                 run as for any object that becomes active, so Awake already sees its
//                 properties and references set and the rest of the tree complete (a window
//                 finds its children there). A root or object marked inactive stays inactive,
//                 and its components wake when it is activated later.
// Local values are kept: positions, scales and rotations are local to the given parent.
//
// Errors never stop a build: an unknown component type skips that component, an unknown
// property or an unparsable value skips that property, a missing or self-including nested
// template skips that instance, and the rest of the tree is built. Depth is bounded
// (MaxDepth): a file whose own objects nest deeper is refused when parsed, like malformed XML
// (Load and Instantiate return nullptr), and a nested instance that would take the build
// deeper is skipped like a self-including one. Each problem is logged with
// the template's path and the line of the element, once per loaded template (a row template
// instantiated fifty times reports its fault once). A missing template makes Instantiate
// return nullptr after one warning, NotFoundText + path.
//
// Templates are parsed once and cached by the path asked for; the cache empties with
// ClearCache and whenever the asset root changes. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class ComponentTypeRegistry;

// ---------------------------------------------------------------- property text

// Typed parsing of a property's text; nullopt when the text is not a value of the type.
//   int     decimal, optional sign            float   decimal or exponent form, finite only
//   bool    "true" or "false", any case       std::string  the text as written
//   Vec2    "x,y"      Vec3  "x,y,z"          Color   "r,g,b,a" (floats) or "#RRGGBBAA"
// Numbers are read the same on every locale; blanks around a number or a part are allowed.
template <typename T> std::optional<T> ParsePropertyText(std::string_view text);
template <> std::optional<int> ParsePropertyText<int>(std::string_view text);
template <> std::optional<float> ParsePropertyText<float>(std::string_view text);
template <> std::optional<bool> ParsePropertyText<bool>(std::string_view text);
template <> std::optional<std::string> ParsePropertyText<std::string>(std::string_view text);
template <> std::optional<Vec2> ParsePropertyText<Vec2>(std::string_view text);
template <> std::optional<Vec3> ParsePropertyText<Vec3>(std::string_view text);
template <> std::optional<Color> ParsePropertyText<Color>(std::string_view text);

// A list field's items: the text cut at each `by`, every item trimmed of spaces, empty items
// left out ("a; b;;c" by ';' gives a, b, c). The views point into `text`.
std::vector<std::string_view> SplitPropertyList(std::string_view text, char by);

// What a property setter receives: the text from the file and, for a reference property, the
// object its "@path" named (resolved against the root of the template that holds it).
class PropertyValue {
public:
    PropertyValue(std::string_view text, const ComponentTypeRegistry* registry = nullptr,
                  GameObject* target = nullptr)
        : _text(text), _registry(registry), _target(target) {}

    std::string_view text() const { return _text; }
    GameObject* target() const { return _target; }

    // The text as a T: the types of ParsePropertyText, and enums by the names registered with
    // ComponentTypeRegistry::RegisterEnum.
    template <typename T> std::optional<T> As() const;

private:
    std::string_view _text;
    const ComponentTypeRegistry* _registry;
    GameObject* _target;
};

// Maps objects and components of a cloned tree to their copies (see Templates::Clone).
class CloneMap {
public:
    void Add(const Object* from, Object* to) { _map[from] = to; }
    // The copy of an object inside the cloned tree; the object itself when it lies outside.
    template <typename T> T* Map(T* from) const {
        auto it = _map.find(from);
        return it == _map.end() ? from : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

namespace detail {

template <typename M>
inline constexpr bool IsParsable =
    std::is_enum_v<M> || std::is_same_v<M, int> || std::is_same_v<M, float> || std::is_same_v<M, bool> ||
    std::is_same_v<M, std::string> || std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> ||
    std::is_same_v<M, Color>;

template <typename M> struct ReferenceTraits { static constexpr bool IsReference = false; };
template <> struct ReferenceTraits<GameObject*> {
    static constexpr bool IsReference = true;
    static bool Assign(GameObject*& field, GameObject& target) {
        field = &target;
        return true;
    }
    static void Copy(GameObject* from, GameObject*& to, const CloneMap& map) { to = map.Map(from); }
};
template <typename C> struct ReferenceTraits<C*> {
    static constexpr bool IsReference = std::is_base_of_v<Component, C>;
    static bool Assign(C*& field, GameObject& target) {
        field = target.GetComponent<C>();
        return field != nullptr;
    }
    static void Copy(C* from, C*& to, const CloneMap& map) { to = map.Map(from); }
};
template <typename C> struct ReferenceTraits<Handle<C>> {
    static constexpr bool IsReference = true;
    static bool Assign(Handle<C>& field, GameObject& target) {
        if constexpr (std::is_same_v<C, GameObject>) {
            field = Handle<GameObject>(&target);
        } else {
            field = Handle<C>(target.GetComponent<C>());
        }
        return field.IsAlive();
    }
    static void Copy(const Handle<C>& from, Handle<C>& to, const CloneMap& map) {
        to = Handle<C>(map.Map(from.Get()));
    }
};

// Setters may report an unparsable value by returning false, or return nothing.
template <typename F, typename... Args> bool CallSetter(F& fn, Args&&... args) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&, Args...>, void>) {
        fn(std::forward<Args>(args)...);
        return true;
    } else {
        return static_cast<bool>(fn(std::forward<Args>(args)...));
    }
}

} // namespace detail

// ---------------------------------------------------------------- registry

class ComponentTypeRegistry {
public:
    using Factory = std::function<Component*(GameObject&)>;
    // False when the value cannot be used (logged by the caller with the file's line).
    using Setter = std::function<bool(Component&, const PropertyValue&)>;
    using Hook = std::function<void(Component&)>;
    using CopyFn = std::function<void(const Component& from, Component& to, const CloneMap&)>;

    struct PropertyInfo {
        Setter set;
        bool isReference = false; // the text is an "@path", set after the tree is built
        CopyFn copy;              // member-bound properties only; used by Clone
    };
    struct TypeInfo {
        std::string name;
        std::type_index type = typeid(void);
        Factory factory;
        std::map<std::string, PropertyInfo, std::less<>> properties;
        Hook afterProperties;
        bool clonable = false;
        CopyFn copy; // the type's own copy step, after its member-bound properties
    };

    template <typename T> class TypeBuilder;

    // Log text (error), followed by the type name.
    static constexpr std::string_view DuplicateTypeText = "Component type registered twice: ";

    ComponentTypeRegistry() = default;
    ComponentTypeRegistry(const ComponentTypeRegistry&) = delete;
    ComponentTypeRegistry& operator=(const ComponentTypeRegistry&) = delete;

    // The registry the game's templates use, filled at start-up by the app.
    static ComponentTypeRegistry& Global();

    // Registers T under a name; templates then write <component type="name" .../>. The
    // default factory adds a new T; a custom one may reuse a component the object already
    // has (say, one that another component added for itself). A name registered twice logs
    // DuplicateTypeText and the later registration replaces the earlier.
    template <typename T> TypeBuilder<T> Register(std::string name);
    template <typename T> TypeBuilder<T> Register(std::string name, std::function<T*(GameObject&)> factory);

    // Names for an enum's values, for enum-typed properties: RegisterEnum<Fill>({{"Simple",
    // Fill::Simple}, ...}). Names match exactly (letter case counts).
    template <typename E> void RegisterEnum(std::initializer_list<std::pair<std::string_view, E>> names);
    template <typename E> std::optional<E> ParseEnum(std::string_view name) const;

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;

private:
    TypeInfo& Add(std::string name, std::type_index type, Factory factory);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> _types;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, int64_t>>> _enums;
};

// Chained registration of one type's properties:
//   registry.Register<Image>("Image")
//       .Property("color", &Image::color)                       // a field, parsed by its type
//       .Property("sizeDelta", &RectTransform::SetSizeDelta)    // a one-argument setter method
//       .Property("sprite", [](Image& i, const PropertyValue& v) { ...; return ok; })
//       .Property("target", &Button::target)                    // Handle<T>, T* or GameObject*:
//                                                               // an "@path" reference
//       .Reference("next", [](Image& i, GameObject& target) { ... })
//       .AfterProperties([](Image& i) { i.Rebuild(); });
template <typename T> class ComponentTypeRegistry::TypeBuilder {
public:
    explicit TypeBuilder(ComponentTypeRegistry::TypeInfo& info) : _info(&info) {}

    // A field of T (or of a base of T).
    template <typename C, typename M> TypeBuilder& Property(std::string name, M C::*field) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type");
        PropertyInfo p;
        if constexpr (detail::ReferenceTraits<M>::IsReference) {
            p.isReference = true;
            p.set = [field](Component& c, const PropertyValue& v) {
                return v.target() &&
                       detail::ReferenceTraits<M>::Assign(static_cast<T&>(c).*field, *v.target());
            };
            p.copy = [field](const Component& from, Component& to, const CloneMap& map) {
                detail::ReferenceTraits<M>::Copy(static_cast<const T&>(from).*field,
                                                 static_cast<T&>(to).*field, map);
            };
        } else {
            static_assert(detail::IsParsable<M>, "no text form for this field's type: register a callable");
            p.set = [field](Component& c, const PropertyValue& v) {
                auto parsed = v.As<M>();
                if (!parsed) {
                    return false;
                }
                static_cast<T&>(c).*field = std::move(*parsed);
                return true;
            };
            p.copy = [field](const Component& from, Component& to, const CloneMap&) {
                static_cast<T&>(to).*field = static_cast<const T&>(from).*field;
            };
        }
        _info->properties[std::move(name)] = std::move(p);
        return *this;
    }

    // A one-argument setter method of T (or of a base of T); the argument's type parses.
    template <typename C, typename R, typename A> TypeBuilder& Property(std::string name, R (C::*setter)(A)) {
        static_assert(std::is_base_of_v<C, T>, "the setter must belong to the registered type");
        using Arg = std::remove_cvref_t<A>;
        static_assert(detail::IsParsable<Arg>, "no text form for this argument's type: register a callable");
        PropertyInfo p;
        p.set = [setter](Component& c, const PropertyValue& v) {
            auto parsed = v.As<Arg>();
            if (!parsed) {
                return false;
            }
            (static_cast<T&>(c).*setter)(std::move(*parsed));
            return true;
        };
        _info->properties[std::move(name)] = std::move(p);
        return *this;
    }

    // Any callable taking (T&, const PropertyValue&) and returning bool (false: bad value) or
    // nothing.
    template <typename F>
    requires std::is_invocable_v<F&, T&, const PropertyValue&> TypeBuilder& Property(std::string name, F fn) {
        PropertyInfo p;
        p.set = [fn = std::move(fn)](Component& c, const PropertyValue& v) mutable {
            return detail::CallSetter(fn, static_cast<T&>(c), v);
        };
        _info->properties[std::move(name)] = std::move(p);
        return *this;
    }

    // A reference property handled by a callable taking (T&, GameObject& target).
    template <typename F>
    requires std::is_invocable_v<F&, T&, GameObject&> TypeBuilder& Reference(std::string name, F fn) {
        PropertyInfo p;
        p.isReference = true;
        p.set = [fn = std::move(fn)](Component& c, const PropertyValue& v) mutable {
            return v.target() && detail::CallSetter(fn, static_cast<T&>(c), *v.target());
        };
        _info->properties[std::move(name)] = std::move(p);
        return *this;
    }

    // Runs once per built (or cloned) component, after all properties and references are set
    // and before the tree is activated.
    template <typename F> TypeBuilder& AfterProperties(F fn) {
        _info->afterProperties = [fn = std::move(fn)](Component& c) mutable { fn(static_cast<T&>(c)); };
        return *this;
    }

    // Makes the type clonable by Templates::Clone: its field-bound properties are copied (with
    // references into the cloned tree remapped to the copies). State that is set any other way
    // must be copied by the function given, which runs after the fields are copied.
    TypeBuilder& Copy() {
        _info->clonable = true;
        return *this;
    }
    template <typename F>
    requires std::is_invocable_v<F&, const T&, T&, const CloneMap&> TypeBuilder& Copy(F fn) {
        _info->clonable = true;
        _info->copy = [fn = std::move(fn)](const Component& from, Component& to,
                                           const CloneMap& map) mutable {
            fn(static_cast<const T&>(from), static_cast<T&>(to), map);
        };
        return *this;
    }

private:
    ComponentTypeRegistry::TypeInfo* _info;
};

template <typename T>
ComponentTypeRegistry::TypeBuilder<T> ComponentTypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "templates register Component types");
    return TypeBuilder<T>(Add(std::move(name), typeid(T), [](GameObject& o) { return o.AddComponent<T>(); }));
}

template <typename T>
ComponentTypeRegistry::TypeBuilder<T>
ComponentTypeRegistry::Register(std::string name, std::function<T*(GameObject&)> factory) {
    static_assert(std::is_base_of_v<Component, T>, "templates register Component types");
    return TypeBuilder<T>(Add(std::move(name), typeid(T),
                              [factory = std::move(factory)](GameObject& o) { return factory(o); }));
}

template <typename E>
void ComponentTypeRegistry::RegisterEnum(std::initializer_list<std::pair<std::string_view, E>> names) {
    static_assert(std::is_enum_v<E>, "RegisterEnum takes an enum type");
    auto& table = _enums[typeid(E)];
    table.clear();
    for (const auto& [name, value] : names) {
        table.emplace_back(std::string(name), static_cast<int64_t>(value));
    }
}

template <typename E> std::optional<E> ComponentTypeRegistry::ParseEnum(std::string_view name) const {
    auto it = _enums.find(typeid(E));
    if (it == _enums.end()) {
        return std::nullopt;
    }
    for (const auto& [n, value] : it->second) {
        if (n == name) {
            return static_cast<E>(value);
        }
    }
    return std::nullopt;
}

template <typename T> std::optional<T> PropertyValue::As() const {
    if constexpr (std::is_enum_v<T>) {
        return _registry ? _registry->ParseEnum<T>(_text) : std::nullopt;
    } else {
        return ParsePropertyText<T>(_text);
    }
}

// ---------------------------------------------------------------- templates

// One parsed template file: a tree of object and instance nodes. Independent of any engine or
// registry; Templates::Instantiate builds objects from it.
class Template {
public:
    struct Property {
        std::string name;
        std::string value;
        int line = 0;
    };
    struct ComponentNode {
        std::string type;
        std::vector<Property> properties;
        int line = 0;
    };
    struct Node {
        bool isInstance = false;
        std::string name;
        bool active = true;
        std::string tag = "Untagged";
        int layer = 0;
        Vec3 position;
        Vec3 scale = Vec3::One();
        float rotation = 0;
        std::vector<ComponentNode> components;
        std::vector<Node> children;
        // For an instance: the nested template and which of the attributes above it overrides.
        std::string templatePath;
        bool hasName = false, hasActive = false, hasPosition = false;
        int line = 0;
    };

    Template(std::string path, Node root);

    const std::string& path() const { return _path; }
    const Node& root() const { return _root; }
    // Levels of objects in this file, the root being 1; an instance counts as one level here
    // (what it places is added when the tree is built).
    int height() const { return _height; }

    // Logs a problem found while building from this template, unless it was logged already.
    void Report(bool error, const std::string& text) const;

private:
    std::string _path;
    Node _root;
    int _height = 1;
    mutable std::set<std::string> _reported;
};

class Templates {
public:
    // Log texts. Locations read " in <template path> at line <n>".
    static constexpr std::string_view NotFoundText = "Template not found: "; // warning, + path
    // "Unknown component type 'Name' in ..."                                   error
    static constexpr std::string_view UnknownTypeText = "Unknown component type ";
    // "Unknown property 'Type.name' in ..."                                    error
    static constexpr std::string_view UnknownPropertyText = "Unknown property ";
    // "Bad value 'text' for 'Type.name' in ..."                                error
    static constexpr std::string_view BadValueText = "Bad value ";
    // "Reference not resolved '@path' for 'Type.name' in ..."                  error
    static constexpr std::string_view BadReferenceText = "Reference not resolved ";
    // "Template includes itself: A -> B -> A in ..."                          error
    static constexpr std::string_view CycleText = "Template includes itself: ";
    // "Malformed template: <what> in ..." (structure of the file)              error
    static constexpr std::string_view MalformedText = "Malformed template: ";
    // "Component cannot be cloned: <type> on <object path>"                    error
    static constexpr std::string_view NotClonableText = "Component cannot be cloned: ";
    // "Template too deep: more than <MaxDepth> levels of objects in ..."        error
    static constexpr std::string_view TooDeepText = "Template too deep: more than ";

    // How many levels of objects one build may make, nested instances included. Real layouts
    // use a handful; the bound keeps every walk over a built tree (activation, layout,
    // drawing, destruction) to a depth the stack can take, whatever a file holds.
    static constexpr int MaxDepth = 128;

    // The parsed template at an asset path (without extension), cached by that path; nullptr
    // after one warning when there is none, or after an error when its XML is malformed.
    static std::shared_ptr<const Template> Load(std::string_view path);
    // A template from XML text, not cached (tools and tests); the path names it in log lines.
    static std::shared_ptr<const Template> Parse(std::string path, std::string_view xml);

    // Builds a new tree as the last child of parent (a scene root when null) and returns its
    // root, in the order written at the top of this file. nullptr when the template is
    // missing, has no usable root, or no engine runs.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr,
                                   const ComponentTypeRegistry& registry = ComponentTypeRegistry::Global());
    static GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr,
                                   const ComponentTypeRegistry& registry = ComponentTypeRegistry::Global());

    // Copies a live object and its descendants as the last child of parent: names, tags,
    // layers, local transforms, active flags, and every component whose type the registry
    // marked clonable (TypeBuilder::Copy), with the same build order as Instantiate.
    // References that point into the copied tree are remapped to the copies; those pointing
    // outside are kept. A component of any other type is left out with NotClonableText.
    static GameObject* Clone(GameObject& source, GameObject* parent = nullptr,
                             const ComponentTypeRegistry& registry = ComponentTypeRegistry::Global());

    static void ClearCache();
};

} // namespace eng
