/*
 * Forwards registration, lookup and attachment of pop-up classes to one shared ClassTable keyed by
 * pop-up id.
 */
#include "ui/PopUpComponents.h"

#include <utility>

#include "ui/ClassTable.h"

namespace rw::ui {

namespace {

// The table is built on first use, so a registration made during static initialisation already
// finds it ready.
ClassTable<PopUpComponents::POP_UP_ID, BasePopUpController>& Table() {
    static ClassTable<PopUpComponents::POP_UP_ID, BasePopUpController> table;
    return table;
}

} // namespace

PopUpComponents::Factory PopUpComponents::Register(POP_UP_ID id, Factory factory) {
    return Table().Register(id, std::move(factory));
}

PopUpComponents::Factory PopUpComponents::Remove(POP_UP_ID id) { return Table().Remove(id); }

bool PopUpComponents::Has(POP_UP_ID id) { return Table().Has(id); }

BasePopUpController* PopUpComponents::Attach(POP_UP_ID id, eng::GameObject& root) {
    return Table().Attach(id, root);
}

} // namespace rw::ui
