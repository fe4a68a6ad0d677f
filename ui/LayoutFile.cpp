/*
 * Turns layout XML into plain lists of templates with positions, or into an error text. The text
 * entry points load the XML and pass its root to the node parsers, which read the root's scale
 * first and then walk the element children in document order. The first fault ends the walk: the
 * parser fills the error and returns nullopt, and the partly filled layout is dropped. Results own
 * their strings, so they outlive the XML document.
 */
#include "ui/LayoutFile.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace rw::ui {

namespace {

std::string Malformed(std::string_view layoutName, std::string_view fault) {
    return eng::Cat(LayoutFile::MalformedText, "'", LayoutFile::AssetPath(layoutName), "': ", fault);
}

// The element's line is not known to pugixml without offsets; its position among the root's
// children points the author at it well enough.
std::string Where(const pugi::xml_node& child, int index) {
    // The index counts from zero and the message from one: index 0 with a layer element reads
    // "<layer> (child 1)".
    return eng::Cat("<", child.name(), "> (child ", index + 1, ")");
}

// The root's "scale": a decimal with a point, read by from_chars (no locale involved).
std::optional<float> RootScale(const pugi::xml_node& root) {
    pugi::xml_attribute scale = root.attribute("scale");
    // A missing attribute and an unreadable one both end as nullopt, so the caller reports them
    // with one message.
    if (!scale) {
        return std::nullopt;
    }
    return eng::ParsePropertyText<float>(scale.value());
}

// "x" and "y" of a layer; false when either is missing or not an integer.
bool ReadPosition(const pugi::xml_node& child, LayoutLayer& layer) {
    pugi::xml_attribute x = child.attribute("x");
    pugi::xml_attribute y = child.attribute("y");
    if (!x || !y) {
        return false;
    }
    auto px = eng::ParsePropertyText<int>(x.value());
    auto py = eng::ParsePropertyText<int>(y.value());
    if (!px || !py) {
        return false;
    }
    // Written only after both values have parsed, so a failed read leaves the layer's position
    // untouched.
    layer.x = *px;
    layer.y = *py;
    return true;
}

// Shared by both text entry points; parse is the node parser to run on the loaded root. The
// document lives only for this call, so parse must copy what it keeps and must not return nodes or
// views into it.
template <typename Layout, typename Parse>
std::optional<Layout> ParseText(std::string_view xml, std::string_view layoutName, std::string& error,
                                Parse parse) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        // The offset is pugixml's position in the text where parsing stopped, which helps to find
        // the fault in the file.
        error = Malformed(layoutName,
                          eng::Cat("not XML (", result.description(), " at offset ", result.offset, ")"));
        return std::nullopt;
    }
    return parse(doc.document_element(), layoutName, error);
}

} // namespace

// Folder "Common" with template "ButtonClose" gives "Prefabs/UI/Common/ButtonClose".
std::string LayoutLayer::TemplatePath() const {
    return eng::Cat(LayoutFile::PrefabFolder, folder, "/", templateName);
}

std::string LayoutFile::AssetPath(std::string_view layoutName) {
    return eng::Cat(Folder, layoutName);
}

// In layout "Shop", "Common.ButtonClose" gives folder "Common" and template "ButtonClose", while
// "Title" gives folder "Shop" and template "Title". The full name is kept in the name field for
// error texts.
LayoutLayer LayoutFile::SplitLayerName(std::string_view name, std::string_view layoutName) {
    LayoutLayer layer;
    layer.name = std::string(name);
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        layer.folder = std::string(layoutName);
        layer.templateName = std::string(name);
        return layer;
    }
    layer.folder = std::string(name.substr(0, dot));
    std::string_view rest = name.substr(dot + 1);
    // A third part is cut off here: "Common.Button.Big" leaves the rest "Button.Big" and so the
    // template "Button". With no further dot, find gives npos and substr takes the whole rest.
    layer.templateName = std::string(rest.substr(0, rest.find('.')));
    return layer;
}

namespace {

// Both layout kinds start alike: a root element with a readable "scale".
std::optional<float> ReadRootScale(const pugi::xml_node& root, std::string_view layoutName,
                                   std::string& error) {
    // Cleared first, so a string reused from an earlier failed parse does not carry its old
    // message into a success.
    error.clear();
    // A null node is accepted as input and reported as a fault, so callers need not test the root
    // themselves.
    if (!root) {
        error = Malformed(layoutName, "no root element");
        return std::nullopt;
    }
    auto scale = RootScale(root);
    if (!scale) {
        // pugixml gives empty text for a missing attribute, so the quotes in the message are then
        // empty.
        error = Malformed(layoutName, eng::Cat("the root has no readable \"scale\" ('",
                                               root.attribute("scale").value(), "')"));
    }
    return scale;
}

} // namespace

std::optional<WindowLayout> LayoutFile::ParseWindow(const pugi::xml_node& root, std::string_view layoutName,
                                                    std::string& error) {
    WindowLayout layout;
    auto scale = ReadRootScale(root, layoutName, error);
    if (!scale) {
        return std::nullopt;
    }
    layout.scale = *scale;
    // Without the attribute the optional stays empty, which differs from an explicit false.
    if (pugi::xml_attribute rescale = root.attribute("rescale")) {
        // Letter case counts here, unlike needClassComponentValue: "True" means false.
        layout.rescale = std::string_view(rescale.value()) == "true";
    }

    int index = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        // Non-element nodes such as text are passed over without raising the index, so the child
        // number in an error counts elements only.
        if (child.type() != pugi::node_element) {
            continue;
        }
        // Checked before the tag, so even an element that is otherwise skipped must have a name.
        pugi::xml_attribute name = child.attribute("name");
        if (!name) {
            error = Malformed(layoutName, Where(child, index) + " has no \"name\"");
            return std::nullopt;
        }
        const std::string_view tag = child.name();
        if (tag == LayerTag) {
            LayoutLayer layer = SplitLayerName(name.value(), layoutName);
            if (!ReadPosition(child, layer)) {
                error = Malformed(layoutName, Where(child, index) + " '" + layer.name +
                                                  "' needs integer \"x\" and \"y\"");
                return std::nullopt;
            }
            layout.layers.push_back(std::move(layer));
        } else if (tag == FieldTag) {
            // The attribute name goes to pugixml as a C string; data() works here because the view
            // covers a whole literal, which ends in a null character.
            auto value = eng::ParsePropertyText<bool>(child.attribute(NeedClassAttribute.data()).value());
            if (!value) {
                error = Malformed(layoutName, Where(child, index) + " needs \"" +
                                                  std::string(NeedClassAttribute) + "\" true or false");
                return std::nullopt;
            }
            // Overwritten by each field element in turn, whatever its name says, which is why the
            // last one counts.
            layout.needClassComponentValue = *value;
        }
        ++index;
    }
    return layout;
}

std::optional<PopUpLayout> LayoutFile::ParsePopUp(const pugi::xml_node& root, std::string_view layoutName,
                                                  std::string& error) {
    PopUpLayout layout;
    auto scale = ReadRootScale(root, layoutName, error);
    if (!scale) {
        return std::nullopt;
    }
    layout.scale = *scale;
    int index = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // The name is looked up only inside this branch, so other children of a pop-up may lack
        // one; they still count towards the child number.
        if (std::string_view(child.name()) == LayerTag) {
            pugi::xml_attribute name = child.attribute("name");
            if (!name) {
                error = Malformed(layoutName, Where(child, index) + " has no \"name\"");
                return std::nullopt;
            }
            // Pop-up templates all live in the pop-up's own folder: a dot is part of the name.
            LayoutLayer layer;
            layer.name = name.value();
            layer.folder = std::string(layoutName);
            layer.templateName = layer.name;
            if (!ReadPosition(child, layer)) {
                error = Malformed(layoutName, Where(child, index) + " '" + layer.name +
                                                  "' needs integer \"x\" and \"y\"");
                return std::nullopt;
            }
            layout.layers.push_back(std::move(layer));
        }
        ++index;
    }
    return layout;
}

std::optional<WindowLayout> LayoutFile::ParseWindowText(std::string_view xml, std::string_view layoutName,
                                                        std::string& error) {
    // The lambda picks the node parser, and ParseText returns its result and error unchanged.
    return ParseText<WindowLayout>(xml, layoutName, error,
                                   [](const pugi::xml_node& root, std::string_view name, std::string& err) {
                                       return ParseWindow(root, name, err);
                                   });
}

std::optional<PopUpLayout> LayoutFile::ParsePopUpText(std::string_view xml, std::string_view layoutName,
                                                      std::string& error) {
    return ParseText<PopUpLayout>(xml, layoutName, error,
                                  [](const pugi::xml_node& root, std::string_view name, std::string& err) {
                                      return ParsePopUp(root, name, err);
                                  });
}

} // namespace rw::ui
