/*
 * Loads castle catalogues from JSON, stores them by castle id and lets price tables overwrite item
 * prices. Prices are matched to items by position, whereas FindItem goes by name, so the order of
 * items in a catalogue matters.
 */
#include "castles/CastleUpgradesSO.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"

namespace rw::castles {

void CastleUpgradesSO::UpdatePriceData(const rw::profile::CastleUpgradesPriceData& tables) {
    // Without a table for this price type the loaded prices stay.
    if (const std::vector<int>* prices = tables.PricesFor(upgradesPriceType)) {
        SetUpgradePrices(*prices);
    }
}

void CastleUpgradesSO::SetUpgradePrices(const std::vector<int>& priceList) {
    // Stops at the shorter list: with five items and three prices, items 0 to 2 change and items 3
    // and 4 keep theirs.
    for (size_t i = 0; i < castleUpgradeItems.size() && i < priceList.size(); ++i) {
        castleUpgradeItems[i].price = priceList[i];
    }
}

const CastleUpgradeItemSOData* CastleUpgradesSO::FindItem(std::string_view upgradeName) const {
    for (const CastleUpgradeItemSOData& item : castleUpgradeItems) {
        // The first match wins when names repeat. The returned pointer refers into the vector and
        // is valid only until its items are added, removed or replaced.
        if (item.upgradeName == upgradeName) {
            return &item;
        }
    }
    return nullptr;
}

std::string CastleUpgradesSO::AssetPath(int castleId) {
    return eng::Cat("Data/Castles/Castle_", castleId);
}

CastleUpgradesSO CastleUpgradesSO::Load(std::string_view path) {
    std::optional<nlohmann::json> json = eng::Assets::LoadJson(path);
    if (!json) {
        return {};
    }
    if (!json->is_object()) {
        eng::Log::Error(eng::Cat("Castle catalogue is not a record: ", path));
        return {};
    }
    try {
        CastleUpgradesSO catalogue;
        // Conversion throws on a value of the wrong type; the half-filled local catalogue is then
        // discarded and an empty one returned.
        json->get_to(catalogue);
        return catalogue;
    } catch (const std::exception& e) {
        eng::Log::Error(eng::Cat("Castle catalogue could not be read: ", path, ": ", e.what()));
        return {};
    }
}

void CastleCatalogues::Add(CastleTemplate castleTemplate) {
    int id = castleTemplate.CastleId;
    // A second template with the same id replaces the first.
    _templates.insert_or_assign(id, std::move(castleTemplate));
}

const CastleTemplate* CastleCatalogues::Find(int castleId) const {
    auto it = _templates.find(castleId);
    return it == _templates.end() ? nullptr : &it->second;
}

CastleCatalogues CastleCatalogues::LoadRegular() {
    CastleCatalogues catalogues;
    for (int id = 0; id < rw::profile::Consts::CASTLES_AMOUNT; ++id) {
        std::string path = CastleUpgradesSO::AssetPath(id);
        // Load logs a missing asset; the castle then has no template and its record stays bare.
        if (!eng::Assets::Exists(path)) {
            eng::Log::Warning(eng::Cat(eng::Assets::NotFoundText, path));
            continue;
        }
        // A file that exists but cannot be read still gets an entry, with an empty catalogue, so
        // Find returns null only for ids without a file.
        catalogues.Add(CastleTemplate{id, false, CastleUpgradesSO::Load(path)});
    }
    return catalogues;
}

} // namespace rw::castles
