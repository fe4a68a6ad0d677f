#include "ui/FormComponents.h"

#include <map>
#include <utility>

#include "ui/BaseUIController.h"
#include "ui/TutorUIController.h"

namespace rw::ui {

namespace {

std::map<FormComponents::FORM_ID, FormComponents::Factory>& Table() {
    static std::map<FormComponents::FORM_ID, FormComponents::Factory> table = [] {
        std::map<FormComponents::FORM_ID, FormComponents::Factory> t;
        t[FormComponents::FORM_ID::TUTOR] = [](eng::GameObject& root) -> BaseUIController* {
            return root.AddComponent<TutorUIController>();
        };
        return t;
    }();
    return table;
}

} // namespace

FormComponents::Factory FormComponents::Register(FORM_ID id, Factory factory) {
    auto& table = Table();
    Factory previous = Remove(id);
    if (factory) {
        table[id] = std::move(factory);
    }
    return previous;
}

FormComponents::Factory FormComponents::Remove(FORM_ID id) {
    auto& table = Table();
    auto it = table.find(id);
    if (it == table.end()) {
        return {};
    }
    Factory previous = std::move(it->second);
    table.erase(it);
    return previous;
}

bool FormComponents::Has(FORM_ID id) {
    return Table().contains(id);
}

BaseUIController* FormComponents::Attach(FORM_ID id, eng::GameObject& root) {
    auto& table = Table();
    auto it = table.find(id);
    if (it == table.end()) {
        return nullptr;
    }
    // A copy: a factory may register further classes while it runs.
    Factory factory = it->second;
    return factory(root);
}

} // namespace rw::ui
