#include "ui/PopUpComponents.h"

#include <map>
#include <utility>

namespace rw::ui {

namespace {

std::map<PopUpComponents::POP_UP_ID, PopUpComponents::Factory>& Table() {
    static std::map<PopUpComponents::POP_UP_ID, PopUpComponents::Factory> table;
    return table;
}

} // namespace

PopUpComponents::Factory PopUpComponents::Register(POP_UP_ID id, Factory factory) {
    Factory previous = Remove(id);
    if (factory) {
        Table()[id] = std::move(factory);
    }
    return previous;
}

PopUpComponents::Factory PopUpComponents::Remove(POP_UP_ID id) {
    auto& table = Table();
    auto it = table.find(id);
    if (it == table.end()) {
        return {};
    }
    Factory previous = std::move(it->second);
    table.erase(it);
    return previous;
}

bool PopUpComponents::Has(POP_UP_ID id) {
    return Table().contains(id);
}

BasePopUpController* PopUpComponents::Attach(POP_UP_ID id, eng::GameObject& root) {
    auto it = Table().find(id);
    if (it == Table().end()) {
        return nullptr;
    }
    // A copy: a factory may register further classes while it runs.
    Factory factory = it->second;
    return factory(root);
}

} // namespace rw::ui
