#pragma once
// The attribute set a cell keeps for its chip and for its tile. A value is either present or
// absent; the set is never stored with a saved level, so the numbers are free to grow.

#include <unordered_set>

namespace rw::board {

enum class CellAttribute : int {
    CA_Normal = 0,
    CA_DontMove = 1,
    CA_Key = 2,
    CA_SpecialChecked = 3,
    CA_DontDelete = 4,
    CA_GlowingPiece7 = 7,
    CA_GlowingPieceX = 8,
    CA_OB_OpenOnRepair = 9,
    CA_TC_Start = 10,
    CA_OB_Accessible = 11,
    CA_RV_Accessible = 12,
    CA_NoPopup = 13,
};

class CellAttributes {
public:
    CellAttributes() = default;
    CellAttributes(const CellAttributes&) = default;
    CellAttributes& operator=(const CellAttributes&) = default;

    void AddAttr(CellAttribute attribute);
    void AddAttr(const CellAttributes& other);
    void RemAttr(CellAttribute attribute);
    bool ContainsAttr(CellAttribute attribute) const;
    void Reset();
    bool Empty() const { return _values.empty(); }

private:
    std::unordered_set<CellAttribute> _values;
};

} // namespace rw::board
