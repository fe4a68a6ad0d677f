// Window and pop-up layouts (UiXml/): the same text read both ways. A layout is taken whole or
// refused whole with a reason.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "ui/LayoutFile.h"

using rw::ui::LayoutFile;
using rw::ui::LayoutLayer;

namespace {

template <typename Layout> void Check(const std::optional<Layout>& layout, const std::string& error) {
    if (!layout) {
        if (error.empty()) {
            rwfuzz::Broken("a refused layout gives no reason");
        }
        return;
    }
    for (const LayoutLayer& layer : layout->layers) {
        (void)layer.TemplatePath(); // what the window factory asks of each layer
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::Setup();
    const std::string_view text = rwfuzz::Text(data, size);
    std::string error;
    Check(LayoutFile::ParseWindowText(text, "fuzz_window", error), error);
    error.clear();
    Check(LayoutFile::ParsePopUpText(text, "fuzz_pop-up", error), error);
    return 0;
}
