/*
 * Turns XML text into cached trees of nodes, builds live objects from such a tree, and copies live
 * objects. Parser reads the text and logs faults with their lines, LoadTemplate keeps the result
 * by path, and Builder walks the tree to create objects and components. Cloner makes its copies
 * straight from live objects, without XML. Builder and Cloner both take factories, setters and
 * hooks from a ComponentTypeRegistry, so a type has to be registered before it is built or cloned.
 * Both create everything first, link it afterwards, and activate the outermost object last.
 */
#include "engine/core/Templates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <pugixml.hpp>
#include <tuple>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// Cuts the text at the separator, strips spaces (not tabs) from both ends of a piece and drops
// pieces left empty: "a, ,b " cut at commas gives "a" and "b". The views point into the caller's
// text, which has to outlive them.
std::vector<std::string_view> SplitPropertyList(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    // After a trailing separator from equals text.size(); the loop then sees one last empty piece,
    // find gives npos, and the break ends it.
    while (from <= text.size()) {
        const size_t at = text.find(by, from);
        const size_t end = at == std::string_view::npos ? text.size() : at;
        std::string_view part = text.substr(from, end - from);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (at == std::string_view::npos) {
            break;
        }
        from = at + 1;
    }
    return parts;
}


// ---------------------------------------------------------------- property text

namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// The whole trimmed text has to be one number: on "12px" from_chars stops early, so end falls
// short and the result is nullopt. Empty text and a value out of range for N fail too. from_chars
// takes no leading plus sign and ignores the locale, so the decimal point is a dot everywhere.
template <typename N> std::optional<N> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<N>) {
        // "inf" and "nan" parse, but no property wants them: they poison every sum they reach.
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

// Exactly n comma-separated floats.
template <size_t N> std::optional<std::array<float, N>> ParseFloats(std::string_view text) {
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        auto comma = text.find(',');
        bool last = i + 1 == N;
        // A comma has to follow each number but the last, and none may follow the last. With N =
        // 2, "1" fails at i = 0 for want of a comma, and "1,2,3" fails at i = 1 because one is
        // left over.
        if (last != (comma == std::string_view::npos)) {
            return std::nullopt;
        }
        auto part = ParseNumber<float>(text.substr(0, comma));
        if (!part) {
            return std::nullopt;
        }
        out[i] = *part;
        text = last ? std::string_view{} : text.substr(comma + 1);
    }
    return out;
}

// Takes both letter cases, so 'b' and 'B' give 11; -1 marks a character that is no hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

template <> std::optional<int> ParsePropertyText<int>(std::string_view text) {
    return ParseNumber<int>(text);
}

template <> std::optional<float> ParsePropertyText<float>(std::string_view text) {
    return ParseNumber<float>(text);
}

template <> std::optional<bool> ParsePropertyText<bool>(std::string_view text) {
    text = Trim(text);
    // Lowers only its first argument, so the word passed second has to be written in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == y;
               });
    };
    if (equalsNoCase(text, "true")) {
        return true;
    }
    if (equalsNoCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

// Rejects nothing and, unlike the number and bool forms, keeps blanks at both ends as part of the
// value.
template <> std::optional<std::string> ParsePropertyText<std::string>(std::string_view text) {
    return std::string(text);
}

template <> std::optional<Vec2> ParsePropertyText<Vec2>(std::string_view text) {
    auto v = ParseFloats<2>(text);
    return v ? std::optional<Vec2>(Vec2{(*v)[0], (*v)[1]}) : std::nullopt;
}

template <> std::optional<Vec3> ParsePropertyText<Vec3>(std::string_view text) {
    auto v = ParseFloats<3>(text);
    return v ? std::optional<Vec3>(Vec3{(*v)[0], (*v)[1], (*v)[2]}) : std::nullopt;
}

// Takes '#' with exactly eight hex digits, or four comma-separated floats. Hex pairs fill the four
// channels in order, scaled to 0..1: "#FF8000FF" gives 1, 128 / 255 (about 0.502), 0 and 1. The
// float form has no range check, so a channel above 1 passes through.
template <> std::optional<Color> ParsePropertyText<Color>(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '#') {
        if (text.size() != 9) {
            return std::nullopt;
        }
        float channel[4];
        for (int i = 0; i < 4; ++i) {
            int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    auto v = ParseFloats<4>(text);
    return v ? std::optional<Color>(Color{(*v)[0], (*v)[1], (*v)[2], (*v)[3]}) : std::nullopt;
}

// ---------------------------------------------------------------- registry

ComponentTypeRegistry& ComponentTypeRegistry::Global() {
    // Built on first use, so a registration that runs during static initialization of another file
    // finds it ready.
    static ComponentTypeRegistry registry;
    return registry;
}

// The name is the key: registering it again logs an error and replaces the earlier type. _byType
// holds raw pointers, so entries for the old info are erased before the info itself. The returned
// reference survives later additions, since each info has its own heap allocation, but not a
// second registration of the same name.
ComponentTypeRegistry::TypeInfo& ComponentTypeRegistry::Add(std::string name, std::type_index type,
                                                            Factory factory) {
    if (auto it = _types.find(name); it != _types.end()) {
        Log::Error(Cat(DuplicateTypeText, name));
        std::erase_if(_byType, [&](const auto& entry) { return entry.second == it->second.get(); });
        _types.erase(it);
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->factory = std::move(factory);
    TypeInfo& ref = *info;
    // A type registered under two names is cloned as the first.
    _byType.emplace(type, &ref);
    _types.emplace(std::move(name), std::move(info));
    return ref;
}

const ComponentTypeRegistry::TypeInfo* ComponentTypeRegistry::Find(std::string_view name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : it->second.get();
}

const ComponentTypeRegistry::TypeInfo* ComponentTypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- parsing

Template::Template(std::string path, Node root) : _path(std::move(path)), _root(std::move(root)) {
    // By a list, not by recursion: a tree made in code is not bounded as parsed files are.
    std::vector<std::pair<const Node*, int>> stack{{&_root, 1}};
    // Each entry carries its level, so a root with a child and a grandchild gives a height of 3.
    // An <instance> node counts as one level here; Builder::BuildInstance adds the height of the
    // template it places.
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        _height = std::max(_height, level);
        for (const Node& child : node->children) {
            stack.emplace_back(&child, level + 1);
        }
    }
}

// Logs a given text once per Template object, so building the same template a hundred times with
// one bad property gives one line. Builder puts the path and line into its texts, which keeps like
// faults in different places apart.
void Template::Report(bool error, const std::string& text) const {
    if (!_reported.insert(text).second) {
        return;
    }
    if (error) {
        Log::Error(text);
    } else {
        Log::Warning(text);
    }
}

namespace {

std::string Where(std::string_view path, int line) {
    return Cat(" in ", path, " at line ", line);
}

// Used once per document. Most faults are logged and skipped, so the rest of the file still loads;
// Run gives null only for a missing or wrong root element, no <object> at all, or nesting past the
// limit. The text passed in has to be the very text pugixml parsed, since node offsets are looked
// up in its line table.
class Parser {
public:
    Parser(std::string path, std::string_view text) : _path(std::move(path)) {
        _lineStarts.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                _lineStarts.push_back(i + 1);
            }
        }
    }

    std::shared_ptr<const Template> Run(const pugi::xml_document& doc) {
        pugi::xml_node root = doc.document_element();
        if (!root) {
            Malformed("no root element", 1);
            return nullptr;
        }
        if (std::string_view(root.name()) != "template") {
            Malformed(Cat("root element <", root.name(), "> is not <template>"), Line(root));
            return nullptr;
        }
        std::optional<Template::Node> tree;
        for (pugi::xml_node child : root.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::string_view(child.name()) != "object") {
                Malformed(Cat("unexpected element <", child.name(), "> in <template>"), Line(child));
            } else if (tree) {
                Malformed("more than one root <object>; the first is used", Line(child));
            } else {
                tree.emplace();
                ParseObject(child, *tree, 1);
            }
        }
        if (!tree) {
            Malformed("no <object> in <template>", Line(root));
            return nullptr;
        }
        // The reason was logged where the limit was met, so this null needs no message of its own.
        if (_tooDeep) {
            return nullptr;
        }
        return std::make_shared<const Template>(_path, std::move(*tree));
    }

private:
    int Line(const pugi::xml_node& node) const {
        ptrdiff_t offset = node.offset_debug();
        if (offset < 0) {
            return 0;
        }
        auto it = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), static_cast<size_t>(offset));
        return static_cast<int>(it - _lineStarts.begin());
    }

    void Malformed(const std::string& what, int line) {
        Log::Error(Cat(Templates::MalformedText, what, Where(_path, line)));
    }

    void BadValue(const pugi::xml_attribute& a, int line) {
        Log::Error(
            Cat(Templates::BadValueText, "'", a.value(), "' for '", a.name(), "'", Where(_path, line)));
    }

    // On text that does not parse, out keeps the value it had, so a bad attribute leaves the node
    // as if it had not been given.
    template <typename T> void Read(const pugi::xml_attribute& a, int line, T& out) {
        if (auto v = ParsePropertyText<T>(a.value())) {
            out = *v;
        } else {
            BadValue(a, line);
        }
    }

    // depth: the level of this object, the root being 1.
    void ParseObject(const pugi::xml_node& xml, Template::Node& node, int depth) {
        node.line = Line(xml);
        bool named = false;
        for (pugi::xml_attribute a : xml.attributes()) {
            std::string_view n = a.name();
            if (n == "name") {
                node.name = a.value();
                named = true;
            } else if (n == "active") {
                Read(a, node.line, node.active);
            } else if (n == "tag") {
                node.tag = a.value();
            } else if (n == "layer") {
                Read(a, node.line, node.layer);
            } else {
                Malformed(Cat("unknown attribute '", n, "' on <object>"), node.line);
            }
        }
        // Logged but not fatal: the object stays in the tree with the name its node started with.
        if (!named) {
            Malformed("<object> without a name", node.line);
        }
        for (pugi::xml_node child : xml.children()) {
            // Stray text between elements is passed over without a message.
            if (child.type() != pugi::node_element) {
                continue;
            }
            std::string_view tag = child.name();
            if (tag == "transform") {
                ParseTransform(child, node);
            } else if (tag == "component") {
                ParseComponent(child, node);
            } else if ((tag == "object" || tag == "instance") && depth >= Templates::MaxDepth) {
                // The whole file is refused, so one line says why; nothing below is read.
                if (!_tooDeep) {
                    _tooDeep = true;
                    Log::Error(Cat(Templates::TooDeepText, Templates::MaxDepth, " levels of objects",
                                   Where(_path, Line(child))));
                }
            } else if (tag == "object") {
                // The child is parsed in place. The recursion adds to the child's own list and not
                // to this one, so the reference from back() stays valid. The depth test above
                // bounds the recursion.
                node.children.emplace_back();
                ParseObject(child, node.children.back(), depth + 1);
            } else if (tag == "instance") {
                // Parsed into a local first, so an instance without a template path never enters
                // the tree.
                Template::Node instance;
                if (ParseInstance(child, instance)) {
                    node.children.push_back(std::move(instance));
                }
            } else {
                Malformed(Cat("unexpected element <", tag, "> in <object>"), Line(child));
            }
        }
    }

    // What is left out or unreadable keeps the node's earlier value, so a second <transform> on
    // one object overrides just the attributes it gives.
    void ParseTransform(const pugi::xml_node& xml, Template::Node& node) {
        int line = Line(xml);
        for (pugi::xml_attribute a : xml.attributes()) {
            std::string_view n = a.name();
            if (n == "position") {
                Read(a, line, node.position);
            } else if (n == "scale") {
                Read(a, line, node.scale);
            } else if (n == "rotation") {
                Read(a, line, node.rotation);
            } else {
                Malformed(Cat("unknown attribute '", n, "' on <transform>"), line);
            }
        }
    }

    // Properties come in two forms that end up in one list: attributes other than type, then
    // <property> children. The order is kept and Builder sets plain values in that order, so when
    // a name is given both ways the child's value wins. Names and values are not checked here,
    // because the registry comes in only at build time.
    void ParseComponent(const pugi::xml_node& xml, Template::Node& node) {
        Template::ComponentNode component;
        component.line = Line(xml);
        bool typed = false;
        for (pugi::xml_attribute a : xml.attributes()) {
            if (std::string_view(a.name()) == "type") {
                if (typed) {
                    // XML allows one attribute of a name and the parser would keep both silently. A
                    // property called "type" must use the <property> child form.
                    Malformed("a second 'type' on <component>", component.line);
                    continue;
                }
                component.type = a.value();
                typed = true;
            } else {
                component.properties.push_back({a.name(), a.value(), component.line});
            }
        }
        if (!typed) {
            Malformed("<component> without a type", component.line);
            return;
        }
        for (pugi::xml_node child : xml.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            int line = Line(child);
            if (std::string_view(child.name()) != "property") {
                Malformed(Cat("unexpected element <", child.name(), "> in <component>"), line);
                continue;
            }
            pugi::xml_attribute name = child.attribute("name");
            pugi::xml_attribute value = child.attribute("value");
            // Tests for a missing attribute, not for empty text, so value="" is a valid way to set
            // an empty string.
            if (!name || !value) {
                Malformed("<property> needs a name and a value", line);
                continue;
            }
            component.properties.push_back({name.value(), value.value(), line});
        }
        node.components.push_back(std::move(component));
    }

    // Unlike an <object>, an instance records which attributes were given. hasName, hasActive and
    // hasPosition make Builder override the nested root; without them the nested template's own
    // values stand. An active or position that does not parse leaves its flag unset and so
    // overrides nothing.
    bool ParseInstance(const pugi::xml_node& xml, Template::Node& node) {
        node.isInstance = true;
        node.line = Line(xml);
        for (pugi::xml_attribute a : xml.attributes()) {
            std::string_view n = a.name();
            if (n == "template") {
                node.templatePath = a.value();
            } else if (n == "name") {
                node.name = a.value();
                node.hasName = true;
            } else if (n == "active") {
                if (auto v = ParsePropertyText<bool>(a.value())) {
                    node.active = *v;
                    node.hasActive = true;
                } else {
                    BadValue(a, node.line);
                }
            } else if (n == "position") {
                if (auto v = ParsePropertyText<Vec3>(a.value())) {
                    node.position = *v;
                    node.hasPosition = true;
                } else {
                    BadValue(a, node.line);
                }
            } else {
                Malformed(Cat("unknown attribute '", n, "' on <instance>"), node.line);
            }
        }
        for (pugi::xml_node child : xml.children()) {
            if (child.type() == pugi::node_element) {
                Malformed(Cat("unexpected element <", child.name(), "> in <instance>"), Line(child));
            }
        }
        if (node.templatePath.empty()) {
            Malformed("<instance> without a template", node.line);
            return false;
        }
        return true;
    }

    std::string _path;
    std::vector<size_t> _lineStarts;
    bool _tooDeep = false;
};

// ---------------------------------------------------------------- cache

struct TemplatesState {
    std::filesystem::path root;
    std::unordered_map<std::string, std::shared_ptr<const Template>> cache;
};

// One state for the whole process, so engines that run one after another share the parsed
// templates.
TemplatesState& State() {
    static TemplatesState state;
    return state;
}

// Missing templates are reported by the caller, who knows where the request came from;
// unreadable or malformed ones are reported here.
std::shared_ptr<const Template> LoadTemplate(std::string_view path, bool& missing) {
    missing = false;
    auto& s = State();
    // A path is looked up under the asset root, so after a change of root the same key may mean
    // another file; the whole cache is dropped.
    if (s.root != Assets::Root()) {
        s.cache.clear();
        s.root = Assets::Root();
    }
    std::string key(path);
    // The key is the path text as given: two spellings of one file are parsed and kept separately.
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        return it->second;
    }
    if (!Assets::Exists(path)) {
        missing = true;
        return nullptr;
    }
    auto text = Assets::LoadText(path);
    if (!text) {
        return nullptr;
    }
    auto tmpl = Templates::Parse(key, *text);
    // A failed parse is not cached, so the next request reads the file afresh and logs its faults
    // again.
    if (tmpl) {
        s.cache.emplace(std::move(key), tmpl);
    }
    return tmpl;
}

// ---------------------------------------------------------------- building

using TypeInfo = ComponentTypeRegistry::TypeInfo;
using PropertyInfo = ComponentTypeRegistry::PropertyInfo;

// Builds one template per use, in a fixed order: objects with their plain properties, placed
// positions, references, afterProperties hooks, then activation. _references points into the nodes
// of nested templates, so _keepAlive holds those templates until the build ends, even if the cache
// is cleared meanwhile. The outermost template is not in that list; the caller has to keep it
// alive.
class Builder {
public:
    Builder(const ComponentTypeRegistry& registry, Engine& engine) : _registry(registry), _engine(engine) {}

    GameObject* Run(const Template& tmpl, GameObject* parent) {
        if (tmpl.height() > Templates::MaxDepth) { // parsed files never are; one made in code may be
            tmpl.Report(true, Cat(Templates::TooDeepText, Templates::MaxDepth, " levels of objects",
                                  Where(tmpl.path(), tmpl.root().line)));
            return nullptr;
        }
        _stack.push_back(tmpl.path());
        GameObject* root = BuildObject(tmpl, tmpl.root(), nullptr, parent, nullptr, 1);
        _stack.pop_back();
        // An instance's position is the placing template's word: it wins over what the nested
        // template's own properties wrote (a UI element's anchored position, say).
        for (auto& [object, position] : _placed) {
            object->transform().localPosition = position;
        }
        // Targets are looked up only now, because a property may name an object that comes later
        // in the tree than its own component.
        ResolveReferences();
        // Runs in the order of creation, so a parent's components come before those of its
        // children, and with all references already set.
        for (auto& [component, type] : _built) {
            if (type->afterProperties) {
                type->afterProperties(*component);
            }
        }
        // Last, so that the tree wakes with properties, references and hooks done. A root marked
        // inactive stays off.
        root->SetActive(tmpl.root().active);
        return root;
    }

private:
    // The raw pointers lead into the registry and the template, so neither may change between
    // AddComponent, which fills this in, and ResolveReferences, which reads it.
    struct PendingReference {
        Component* component;
        const TypeInfo* type;
        const PropertyInfo* info;
        const Template::Property* property;
        const Template* tmpl;
        GameObject* templateRoot; // "@path" is read from here
    };

    // instance: the <instance> node that placed this template, whose attributes override the
    // root's. Every object but the outermost root takes its own active flag at once; the
    // outermost starts inactive so that nothing wakes before the tree is complete. depth: the
    // object's level in the whole build, the outermost root being 1.
    GameObject* BuildObject(const Template& tmpl, const Template::Node& node, const Template::Node* instance,
                            GameObject* parent, GameObject* templateRoot, int depth) {
        // _root is null only during the first call; children and nested roots arrive with it set.
        const bool outermost = !_root;
        // Name, active flag and position can come from the placing instance. Tag, layer, scale and
        // rotation are always the node's own, as <instance> has no attributes for them.
        const std::string& name = instance && instance->hasName ? instance->name : node.name;
        GameObject* go = _engine.CreateGameObject(name, parent);
        if (outermost) {
            _root = go;
        }
        go->SetActive(outermost ? false : (instance && instance->hasActive ? instance->active : node.active));
        go->tag = node.tag;
        go->layer = node.layer;
        Transform& t = go->transform();
        t.localPosition = instance && instance->hasPosition ? instance->position : node.position;
        if (instance && instance->hasPosition) {
            _placed.emplace_back(go, instance->position);
        }
        t.localScale = node.scale;
        t.localRotation = node.rotation;
        // Null marks the root of a template, outermost or nested. From here down "@path" starts at
        // this object, so a reference written in a nested template is resolved inside that
        // template and not from the outermost root.
        if (!templateRoot) {
            templateRoot = go;
        }
        for (const auto& componentNode : node.components) {
            AddComponent(tmpl, componentNode, *go, templateRoot);
        }
        for (const auto& child : node.children) {
            if (child.isInstance) {
                BuildInstance(tmpl, child, go, depth + 1);
            } else {
                BuildObject(tmpl, child, nullptr, go, templateRoot, depth + 1);
            }
        }
        return go;
    }

    void AddComponent(const Template& tmpl, const Template::ComponentNode& node, GameObject& go,
                      GameObject* templateRoot) {
        const TypeInfo* type = _registry.Find(node.type);
        if (!type) {
            tmpl.Report(true,
                        Cat(Templates::UnknownTypeText, "'", node.type, "'", Where(tmpl.path(), node.line)));
            return;
        }
        Component* component = type->factory(go);
        // A factory may give null; the component is then skipped along with its properties, and no
        // hook runs for it.
        if (!component) {
            return;
        }
        // Recorded before the properties are read, so afterProperties runs even when some of them
        // are unknown or bad.
        _built.emplace_back(component, type);
        for (const auto& property : node.properties) {
            auto it = type->properties.find(property.name);
            if (it == type->properties.end()) {
                tmpl.Report(true, Cat(Templates::UnknownPropertyText, "'", type->name, ".", property.name,
                                      "'", Where(tmpl.path(), property.line)));
                continue;
            }
            const PropertyInfo& info = it->second;
            // A reference cannot be set yet, as its target may not exist; it waits for
            // ResolveReferences, while plain values are set at once.
            if (info.isReference) {
                _references.push_back({component, type, &info, &property, &tmpl, templateRoot});
                continue;
            }
            if (!info.set(*component, PropertyValue(property.value, &_registry))) {
                tmpl.Report(true, Cat(Templates::BadValueText, "'", property.value, "' for '", type->name,
                                      ".", property.name, "'", Where(tmpl.path(), property.line)));
            }
        }
    }

    // depth: the level the instance's root would take.
    void BuildInstance(const Template& tmpl, const Template::Node& node, GameObject* parent, int depth) {
        // _stack holds just the templates that enclose this node, so placing one template twice
        // side by side is allowed. With A placing B and B placing A, the stack is A, B and the
        // logged chain reads "A -> B -> A". Only this instance is left out; the rest of the tree
        // is still built.
        if (std::find(_stack.begin(), _stack.end(), node.templatePath) != _stack.end()) {
            std::string chain;
            for (const auto& p : _stack) {
                chain += p + " -> ";
            }
            tmpl.Report(true,
                        Cat(Templates::CycleText, chain, node.templatePath, Where(tmpl.path(), node.line)));
            return;
        }
        bool missing = false;
        auto nested = LoadTemplate(node.templatePath, missing);
        if (!nested) {
            if (missing) {
                tmpl.Report(false, Cat(Templates::NotFoundText, node.templatePath, " (instance",
                                       Where(tmpl.path(), node.line), ")"));
            }
            return;
        }
        // depth - 1 levels lie above the nested root. At depth 3 a template of height 4 fills
        // levels 3 to 6, and 3 - 1 + 4 = 6 is what is compared with the limit. Instances inside it
        // are checked in the same way when the build reaches them.
        if (depth - 1 + nested->height() > Templates::MaxDepth) {
            tmpl.Report(true, Cat(Templates::TooDeepText, Templates::MaxDepth, " levels of objects with ",
                                  node.templatePath, Where(tmpl.path(), node.line)));
            return;
        }
        _keepAlive.push_back(nested);
        _stack.push_back(nested->path());
        BuildObject(*nested, nested->root(), &node, parent, nullptr, depth);
        _stack.pop_back();
    }

    // A value has to start with '@'. A bare "@" means the root of the template the property is
    // written in; otherwise the rest goes to FindChild on that root. A target that is not found
    // and one the setter refuses give the same message, and the property stays unset.
    void ResolveReferences() {
        for (const auto& r : _references) {
            std::string_view text = r.property->value;
            auto fail = [&](std::string_view what) {
                r.tmpl->Report(true, Cat(what, "'", text, "' for '", r.type->name, ".", r.property->name, "'",
                                         Where(r.tmpl->path(), r.property->line)));
            };
            if (text.empty() || text.front() != '@') {
                fail(Templates::BadValueText);
                continue;
            }
            std::string_view path = text.substr(1);
            GameObject* target = path.empty() ? r.templateRoot : r.templateRoot->FindChild(path);
            if (!target || !r.info->set(*r.component, PropertyValue(text, &_registry, target))) {
                fail(Templates::BadReferenceText);
            }
        }
    }

    const ComponentTypeRegistry& _registry;
    Engine& _engine;
    GameObject* _root = nullptr;
    std::vector<std::string> _stack; // templates being built, outermost first
    std::vector<std::pair<Component*, const TypeInfo*>> _built;
    std::vector<PendingReference> _references;
    std::vector<std::pair<GameObject*, Vec3>> _placed; // instance roots with a position override
    std::vector<std::shared_ptr<const Template>> _keepAlive;
};

// Works in two passes: CloneObject makes all objects and components and notes each source with its
// copy in _map, then Run copies the values. Copy functions are handed the map, so it has to be
// complete first; a value may refer to an object that is cloned later than its own component.
class Cloner {
public:
    explicit Cloner(const ComponentTypeRegistry& registry) : _registry(registry) {}

    GameObject* Run(GameObject& source, GameObject* parent) {
        GameObject* root = CloneObject(source, parent, true);
        for (auto& [from, to, type] : _pairs) {
            for (const auto& [name, info] : type->properties) {
                // Optional: a property without a copy function stays as the factory left it,
                // unless the type's own copy below deals with it.
                if (info.copy) {
                    info.copy(*from, *to, _map);
                }
            }
            if (type->copy) {
                type->copy(*from, *to, _map);
            }
            to->SetEnabled(from->enabled());
        }
        // A loop of its own, so that a hook finds the values of all cloned components already
        // copied, not just its own.
        for (auto& [from, to, type] : _pairs) {
            if (type->afterProperties) {
                type->afterProperties(*to);
            }
        }
        // The copy was held inactive until here, so it wakes complete; an inactive source gives an
        // inactive copy.
        root->SetActive(source.activeSelf());
        return root;
    }

private:
    GameObject* CloneObject(GameObject& source, GameObject* parent, bool outermost) {
        // Taken first: cloning an object under itself must not walk into its own copy.
        std::vector<GameObject*> children = source.children();
        GameObject* go = Engine::Current().CreateGameObject(source.name(), parent);
        go->SetActive(outermost ? false : source.activeSelf());
        go->tag = source.tag;
        go->layer = source.layer;
        const Transform& from = source.transform();
        Transform& to = go->transform();
        to.localPosition = from.localPosition;
        to.localScale = from.localScale;
        to.localRotation = from.localRotation;
        // Objects are mapped as well as components, so copy functions can translate a reference to
        // either.
        _map.Add(&source, go);
        for (const auto& c : source.components()) {
            if (c->IsDestroying()) {
                continue;
            }
            // typeid on a reference to the base gives the component's actual type. The lookup is
            // by that exact type, so a subclass has to be registered itself; its base being
            // registered is not enough.
            const Component& component = *c;
            const TypeInfo* type = _registry.Find(std::type_index(typeid(component)));
            // The component is logged and left out, and the rest of the object is still cloned.
            if (!type || !type->clonable) {
                Log::Error(Cat(Templates::NotClonableText, type ? type->name : typeid(component).name(),
                               " on ", source.Path()));
                continue;
            }
            Component* copy = type->factory(*go);
            if (!copy) {
                continue;
            }
            _map.Add(c.get(), copy);
            _pairs.emplace_back(c.get(), copy, type);
        }
        for (GameObject* child : children) {
            if (!child->IsDestroying()) {
                CloneObject(*child, go, false);
            }
        }
        return go;
    }

    const ComponentTypeRegistry& _registry;
    CloneMap _map;
    std::vector<std::tuple<const Component*, Component*, const TypeInfo*>> _pairs;
};

} // namespace

// ---------------------------------------------------------------- Templates

std::shared_ptr<const Template> Templates::Parse(std::string path, std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    // The text is not well-formed XML. Only pugixml's offset is given, since Parser, which turns
    // offsets into lines, has not been made yet.
    if (!result) {
        Log::Error(
            Cat(Assets::XmlParseErrorText, path, ": ", result.description(), " at offset ", result.offset));
        return nullptr;
    }
    return Parser(std::move(path), xml).Run(doc);
}

// Null on failure. A missing file is a warning from here, while malformed text has already been
// logged as an error inside LoadTemplate.
std::shared_ptr<const Template> Templates::Load(std::string_view path) {
    bool missing = false;
    auto tmpl = LoadTemplate(path, missing);
    if (missing) {
        Log::Warning(Cat(NotFoundText, path));
    }
    return tmpl;
}

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent,
                                   const ComponentTypeRegistry& registry) {
    // Held until the build returns: Builder keeps pointers into the template and does not own the
    // outermost one.
    auto tmpl = Load(path);
    return tmpl ? Instantiate(*tmpl, parent, registry) : nullptr;
}

GameObject* Templates::Instantiate(const Template& tmpl, GameObject* parent,
                                   const ComponentTypeRegistry& registry) {
    if (!Engine::HasCurrent()) {
        Log::Error(Cat("No engine to instantiate ", tmpl.path(), " in"));
        return nullptr;
    }
    return Builder(registry, Engine::Current()).Run(tmpl, parent);
}

// An engine has to be current, since CloneObject asks Engine::Current() for each new object. The
// parent may be the source itself.
GameObject* Templates::Clone(GameObject& source, GameObject* parent, const ComponentTypeRegistry& registry) {
    return Cloner(registry).Run(source, parent);
}

// Templates still held by a shared pointer, such as nested ones in a running build, live on; the
// next request for a path reads its file again.
void Templates::ClearCache() {
    State().cache.clear();
}

} // namespace eng
