/*
 * Forwards the static interface to one shared table held in this file, so all callers see the same
 * registrations.
 */
#include "ui/FormComponents.h"

#include <utility>

#include "ui/ClassTable.h"

#include "ui/BaseUIController.h"
#include "ui/TutorUIController.h"

namespace rw::ui {

namespace {

// The table is built on the first call, so registering from another file's static initialiser
// works. TUTOR is entered during that build, before a caller can add, replace or remove anything.
ClassTable<FormComponents::FORM_ID, BaseUIController>& Table() {
    static ClassTable<FormComponents::FORM_ID, BaseUIController> table = [] {
        ClassTable<FormComponents::FORM_ID, BaseUIController> t;
        t.Register<TutorUIController>(FormComponents::FORM_ID::TUTOR);
        return t;
    }();
    return table;
}

} // namespace

FormComponents::Factory FormComponents::Register(FORM_ID id, Factory factory) {
    return Table().Register(id, std::move(factory));
}

FormComponents::Factory FormComponents::Remove(FORM_ID id) { return Table().Remove(id); }

bool FormComponents::Has(FORM_ID id) { return Table().Has(id); }

BaseUIController* FormComponents::Attach(FORM_ID id, eng::GameObject& root) { return Table().Attach(id, root); }

} // namespace rw::ui
