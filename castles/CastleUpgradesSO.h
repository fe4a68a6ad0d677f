#pragma once
// A castle's upgrade catalogue: its elements in purchase order with price, icon, the pieces
// that draw them ruined and restored, their zone and decay effects. Authored data, one JSON
// asset per castle ("Data/Castles/Castle_<id>"), read-only while the game runs. The
// position of an item is the position of its saved state in the castle's record.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"
#include "profile/CastleUpgradesPriceData.h"
#include "profile/ZoneTypes.h"

namespace rw::castles {

struct CatalogueVector2 {
    float x = 0.0f;
    float y = 0.0f;
    RW_FIELDS(x, y)
};

struct CatalogueVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    RW_FIELDS(x, y, z)
};

// One sprite of an element's drawing; `sprite` is the image's name in the game's art.
struct CastleUpgradeItemData {
    CatalogueVector2 position;
    std::string sprite;
    CatalogueVector2 localScale{1.0f, 1.0f};
    int sortingOrder = 0;
    RW_FIELDS(position, sprite, localScale, sortingOrder)
};

// Which decay effects an element shows when its zone is damaged, and where.
struct DerelictData {
    bool derelictEffectNeed = false;
    bool singleFireEffectNeed = false;
    bool fireEffectNeed = false;
    bool smokeEffectNeed = false;
    CatalogueVector3 derelictPosition;
    CatalogueVector3 singleFirePosition;
    CatalogueVector3 firePosition;
    CatalogueVector3 smokePosition;
    RW_FIELDS(derelictEffectNeed, singleFireEffectNeed, fireEffectNeed, smokeEffectNeed, derelictPosition,
              singleFirePosition, firePosition, smokePosition)
};

struct CastleUpgradeItemSOData {
    using ZoneTypes = rw::profile::ZoneTypes;

    std::string upgradeName; // the key of the element's saved state and of its price
    int price = 0;           // before the castle's price adjustment
    std::string upgradeIcon;
    std::vector<CastleUpgradeItemData> startStateSprite;
    std::vector<CastleUpgradeItemData> finishStateSprite;
    ZoneTypes zoneType = ZoneTypes::Entrance;
    DerelictData derelictData;
    RW_FIELDS(upgradeName, price, upgradeIcon, startStateSprite, finishStateSprite, zoneType, derelictData)
};

struct CastleUpgradesSO {
    using PriceType = rw::profile::CastleUpgradesPriceData::UpgradesPriceType;

    // The price tables used when re-pricing in the editor: the path of a CastleUpgradesPriceData
    // asset ("Data/Castles/CastleUpgradesPriceData"); empty for none.
    std::string upgradesPriceData;
    PriceType upgradesPriceType = PriceType::Type_A;
    std::vector<CastleUpgradeItemSOData> castleUpgradeItems;
    RW_FIELDS(upgradesPriceData, upgradesPriceType, castleUpgradeItems)

    // Authoring: copies the table of upgradesPriceType into the items (an unknown type changes
    // nothing); SetUpgradePrices sets item i's price for every i below both lengths.
    void UpdatePriceData(const rw::profile::CastleUpgradesPriceData& tables);
    void SetUpgradePrices(const std::vector<int>& priceList);

    // The first item of that exact name; null for none.
    const CastleUpgradeItemSOData* FindItem(std::string_view upgradeName) const;

    // "Data/Castles/Castle_<id>" (asset paths go without their extension).
    static std::string AssetPath(int castleId);
    // Reads a catalogue asset. A missing or unreadable asset is logged (by the asset store or
    // here) and gives an empty catalogue, so a castle without content shows no elements.
    static CastleUpgradesSO Load(std::string_view path);
};

// The castles' catalogues by castle id: what the scene's castle templates carry, as far as the
// rules need it. A template marks event castles.
struct CastleTemplate {
    int CastleId = 0;
    bool isEventCastle = false;
    CastleUpgradesSO upgradesData;
};

class CastleCatalogues {
public:
    void Add(CastleTemplate castleTemplate);
    // The template of that castle id; null when none has it.
    const CastleTemplate* Find(int castleId) const;
    bool Empty() const { return _templates.empty(); }

    // The regular castles 0 to 6 from their assets; a castle whose asset is missing gets no
    // template (logged once).
    static CastleCatalogues LoadRegular();

private:
    std::map<int, CastleTemplate> _templates;
};

} // namespace rw::castles
