/*
 * Registers the restoration panel and its tile under the type names that scene templates use, and
 * ties each property name to the member it fills. Most entries bind a member directly. Two need
 * code of their own: the slot list, parsed from one text, and the panel slider, found by interface
 * among the target's components. Both of these answer false when the value cannot be used and then
 * leave the panel's field as it was.
 */
#include "castles/RestorePanelTemplates.h"

#include <sstream>

#include "castles/RestorePanel.h"
#include "castles/UpgradeScrollViewItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace rw::castles {

void RegisterRestorePanelComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<RestorePanel>("RestorePanel")
        .Property("UpgradeItemTemplate", &RestorePanel::UpgradeItemTemplate)
        // Six local positions "x,y,z;x,y,z;...": off left, the four slots, off right.
        .Property("SlotsPoses",
                  [](RestorePanel& panel, const eng::PropertyValue& value) {
                      // Collected in a local list, so a text that fails halfway leaves the panel's
                      // slots untouched.
                      std::vector<eng::Vec3> slots;
                      std::string text(value.text());
                      std::stringstream parts(text);
                      std::string part;
                      // A closing ';' adds no empty part: getline finds nothing left and ends the
                      // loop, so "a;b;" gives two parts just as "a;b" does.
                      while (std::getline(parts, part, ';')) {
                          auto parsed = eng::ParsePropertyText<eng::Vec3>(part);
                          if (!parsed) {
                              return false;
                          }
                          slots.push_back(*parsed);
                      }
                      // Each index has a fixed meaning, from [0] off left to [5] off right, so any
                      // other count is refused.
                      if (slots.size() != 6) {
                          return false;
                      }
                      panel.SlotsPoses = std::move(slots);
                      return true;
                  })
        .Property("ButtonLeft", &RestorePanel::ButtonLeft)
        .Property("ButtonRight", &RestorePanel::ButtonRight)
        .Property("ItemsContainer", &RestorePanel::ItemsContainer)
        .Property("BuyButton", &RestorePanel::BuyButton)
        .Property("NoMoneyMessage", &RestorePanel::NoMoneyMessage)
        .Property("ChainedPopUp", &RestorePanel::ChainedPopUp)
        .Property("ChainedPopUpText", &RestorePanel::ChainedPopUpText)
        .Property("_updagesCountText", &RestorePanel::_updagesCountText)
        .Reference("uISetsChangerReplayOutro", [](RestorePanel& panel, eng::GameObject& target) {
            // The handle keeps the component itself, because IPanelSlide is not a Component. The
            // cast picks it by interface, so its concrete type need not be known here; the first
            // match wins.
            for (const auto& component : target.components()) {
                if (dynamic_cast<IPanelSlide*>(component.get())) {
                    panel.uISetsChangerReplayOutro = component.get();
                    return true;
                }
            }
            return false;
        });

    registry.Register<UpgradeScrollViewItem>("UpgradeScrollViewItem")
        .Property("Highlight", &UpgradeScrollViewItem::Highlight)
        .Property("Icon", &UpgradeScrollViewItem::Icon)
        .Property("PriceGroup", &UpgradeScrollViewItem::PriceGroup)
        .Property("PriceText", &UpgradeScrollViewItem::PriceText)
        .Property("Obj", &UpgradeScrollViewItem::Obj)
        .Property("Group", &UpgradeScrollViewItem::Group)
        .Property("CheckMark", &UpgradeScrollViewItem::CheckMark)
        .Property("Chain", &UpgradeScrollViewItem::Chain)
        .Property("Lock", &UpgradeScrollViewItem::Lock)
        .Property("UnlockEffectTemplate", &UpgradeScrollViewItem::UnlockEffectTemplate)
        .Property("availableUpgradeEmbers", &UpgradeScrollViewItem::availableUpgradeEmbers);
}

} // namespace rw::castles
