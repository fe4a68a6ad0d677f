#pragma once
// The layout files of windows and board pop-ups: XML text assets under "UiXml/" that place UI
// templates at anchored positions and say which controller the window gets. Parsing only; the
// window factory (UICreator) builds from the result. The format, with examples, is in
// docs/windows.md.
//
// Window layout ("UiXml/" + the form's layout name):
//   <anything scale="0.9" rescale="true">        scale: required decimal, a point on every
//                                               locale; rescale: optional, true exactly for
//                                               the text "true"
//     <layer name="Common.ButtonClose" x="620" y="330"/>   "folder.template" or "template"
//                                               (folder = the layout's name); x, y integers
//     <field name="controller" needClassComponentValue="false"/>  true/false, any case;
//                                               the last field counts; true without any
//     <anything-else name="..."/>                skipped
//   </anything>
// Pop-up layout ("UiXml/" + the pop-up's layout name): root "scale"; `layer` children name a
// template of the folder named after the pop-up (no folder split); other children are skipped
// unread.
//
// A malformed layout (no readable "scale", a window child without "name", a `layer` without
// integer "x" and "y", a `field` value other than true or false) is rejected whole: the parse
// gives nothing and an error text that names the layout and the fault, so a window is never
// built half-way from broken data.

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rw::ui {

// One template a layout places.
struct LayoutLayer {
    std::string name;         // the element's "name" as written
    std::string folder;       // under "Prefabs/UI/"
    std::string templateName; // the instance is named after it
    int x = 0;
    int y = 0;

    // "Prefabs/UI/" + folder + "/" + templateName.
    std::string TemplatePath() const;
};

struct WindowLayout {
    float scale = 1;
    // Present when the root has "rescale": the window's NeedRescale becomes this value.
    std::optional<bool> rescale;
    // True: the form's window class is attached to the root; false: the controller is the one
    // the last placed template carries.
    bool needClassComponentValue = true;
    std::vector<LayoutLayer> layers; // document order
};

struct PopUpLayout {
    float scale = 1;
    std::vector<LayoutLayer> layers; // document order
};

class LayoutFile {
public:
    static constexpr std::string_view Folder = "UiXml/";
    static constexpr std::string_view PrefabFolder = "Prefabs/UI/";
    static constexpr std::string_view LayerTag = "layer";
    static constexpr std::string_view FieldTag = "field";
    static constexpr std::string_view NeedClassAttribute = "needClassComponentValue";
    // Start of a rejected layout's error text: "Malformed layout 'UiXml/<name>': <fault>".
    static constexpr std::string_view MalformedText = "Malformed layout ";

    // The asset path of a layout: "UiXml/" + name.
    static std::string AssetPath(std::string_view layoutName);

    // The window layout under root; nullopt with error set when it is malformed.
    static std::optional<WindowLayout> ParseWindow(const pugi::xml_node& root, std::string_view layoutName,
                                                   std::string& error);
    static std::optional<PopUpLayout> ParsePopUp(const pugi::xml_node& root, std::string_view layoutName,
                                                 std::string& error);
    // The same from XML text (tools and tests); text that is not XML is malformed.
    static std::optional<WindowLayout> ParseWindowText(std::string_view xml, std::string_view layoutName,
                                                       std::string& error);
    static std::optional<PopUpLayout> ParsePopUpText(std::string_view xml, std::string_view layoutName,
                                                     std::string& error);

    // A window layer's name split at its dots: the first part is the folder, the second the
    // template (further parts are ignored); a name without a dot is a template of the folder
    // named after the layout.
    static LayoutLayer SplitLayerName(std::string_view name, std::string_view layoutName);
};

} // namespace rw::ui
