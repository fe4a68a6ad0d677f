#pragma once
// Resource veins: blocks of gold-bearing rock, 6 cells wide and 4 high, laid by the map's
// "Resource veins" layer (the tile with "veintype" is the block's top-left corner, or its
// top-right one when its art is mirrored). Every match mines the veins beside it: each removed
// piece orthogonally next to a vein's rock gives 3 gold and 2 points, however many rock cells
// it touches, until the vein's 50 gold are gone; one second after the last gold the vein shows
// its spent look, gives 50 points and has its area refreshed two seconds later. Cells marked
// CA_RV_Accessible are drawn with the vein but are no rock to mine.
//
// The veins live in the running level's record (MatchLevelData::ResourceVeinsData), indexed by
// Id in the order the layer is read, so the snapshot's capacities find their vein again; a
// vein is empty at 0 and never refills. A vein whose rectangle reaches past the map keeps only
// the cells that exist: mining, shaking and the spent look work on those.
//
// The spent look is the same rectangle of a second atlas ("veins_sheet_fixed"): the rock art's
// texture is swapped and a copy of the full look fades out over it; a restored level swaps at
// once. Without that atlas the cell's own spent picture (FixedCellObject) stands in.
//
// Timed steps (the gold report after 0.4 s, the depletion after 1 s, the refresh after 2 s) run
// on the strategy's own runner, stepped first in Update: they wait while the board pauses its
// strategies and end with the strategy. The flying sparks and the fade are cosmetic tweens.

#include <functional>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/QActionWorker.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "profile/BoardRecords.h"

namespace eng {
class GameObject;
}

namespace rw::rules {

class ResourceVeinStrategy : public rw::board::IBoardStrategy {
public:
    using ResourceVein = rw::profile::ResourceVein;

    static constexpr int GOLD_PER_CELL = 3;
    static constexpr int POINTS_PER_CELL = 2;
    static constexpr int POINTS_FOR_DEPLETION = 50;
    static constexpr float POPUP_DELAY = 0.4f;
    static constexpr float FLY_TIME = 0.4f;
    static constexpr float DESTROY_DELAY = 1.0f;
    static constexpr float REFRESH_DELAY = 2.0f;
    static constexpr float SHAKE_TIME = 0.3f;
    static constexpr float DEPLETED_EFFECT_LIFE = 1.5f;
    static constexpr float SPENT_FADE_TIME = 0.35f;
    // Half a cell in canvas pixels: the depletion note stands right of the centre cell.
    static constexpr float DEPLETED_NOTE_OFFSET_X = 31.0f;

    static constexpr std::string_view VeinTypeProperty = "veintype";
    static constexpr std::string_view SpentAtlas = "veins_sheet_fixed";
    static constexpr std::string_view FlyingParticle = "VeinFlyingParticle";
    static constexpr std::string_view DepletedParticle = "VeinDepleted";
    static constexpr const char* MatchSound = "resource_vein_match";
    static constexpr const char* DepleteSound = "resource_vein_deplete";
    // Warning for a saved level that gives a vein more gold than a vein holds.
    static constexpr std::string_view SavedCapacityText = "Resource veins: the saved level holds ";

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // The vein one of whose cells stands at the cell's position, or null.
    ResourceVein* GetResourceVeinByCell(const rw::board::Cell* cell);
    // Whether the cell is an orthogonal neighbour of the vein's rock (its cells that are not
    // marked accessible).
    bool IsCellConnectedToVein(const ResourceVein& vein, const rw::board::Cell& cell) const;
    void ShowPopup(int amount, int veinId);
    void DestroyVein(int veinId);
    void PlayDestroyParticle(int veinId);
    // animated: the full look fades out over the spent one.
    void SwapVeinFixedTexture(ResourceVein& vein, bool animated);

private:
    // The level's vein list, in the running level's record.
    std::vector<ResourceVein>& Veins();
    ResourceVein* Find(int veinId);
    void BuildVein(rw::board::BoardPos pos);
    void RestoreCapacities();
    void FlySpark(const ResourceVein& vein, const rw::board::Cell& from);
    // The cell the vein's effects and points go to: its centre, or its first cell when the map
    // cut the centre off.
    rw::board::Cell* Anchor(const ResourceVein& vein) const;
    eng::Vec3 CanvasPos(const rw::board::Cell& cell) const;
    void Later(float seconds, std::function<void()> step);

    rw::board::MatchBoard* _board = nullptr;
    eng::TextureId _spentTexture;
    rw::core::QActionWorker _actionWorker;
};

} // namespace rw::rules
