#include "board/model/CellAttributes.h"

namespace rw::board {

void CellAttributes::AddAttr(CellAttribute attribute) {
    _values.insert(attribute);
}

void CellAttributes::AddAttr(const CellAttributes& other) {
    // A set united with itself would otherwise insert while it iterates.
    if (&other == this)
        return;
    _values.insert(other._values.begin(), other._values.end());
}

void CellAttributes::RemAttr(CellAttribute attribute) {
    _values.erase(attribute);
}

bool CellAttributes::ContainsAttr(CellAttribute attribute) const {
    return _values.contains(attribute);
}

void CellAttributes::Reset() {
    _values.clear();
}

} // namespace rw::board
