#pragma once
// The attribute set a cell keeps for its chip and for its tile. A value is either present or
// absent; the set is never stored with a saved level, so the numbers are free to grow, up to 63.
//
// A set of bits: the rules ask it for every cell they scan and the pieces carry theirs along
// with every fall, so a test is a mask and a copy is a word.

#include <cstdint>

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
    void AddAttr(CellAttribute attribute) { _values |= Bit(attribute); }
    void AddAttr(const CellAttributes& other) { _values |= other._values; }
    void RemAttr(CellAttribute attribute) { _values &= ~Bit(attribute); }
    bool ContainsAttr(CellAttribute attribute) const { return (_values & Bit(attribute)) != 0; }
    void Reset() { _values = 0; }
    bool Empty() const { return _values == 0; }

private:
    // A value the set cannot hold is never present.
    static constexpr uint64_t Bit(CellAttribute attribute) {
        const auto value = static_cast<unsigned>(attribute);
        return value < 64 ? uint64_t{1} << value : 0;
    }

    uint64_t _values = 0;
};

} // namespace rw::board
