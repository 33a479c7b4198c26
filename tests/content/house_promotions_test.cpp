// The house adverts promise only what the game has: its buses at their real speed and price, and
// what the playable levels hold.
#include <gtest/gtest.h>

#include "content/buses.h"
#include "content/house_promotions.h"
#include "game/game_keys.h"

namespace {
TEST(HousePromotions, NameRealBusesAtTheirPricesAndNothingElse) {
    const std::vector<Promotion> promotions = house_promotions();
    ASSERT_FALSE(promotions.empty());
    for (int bus = 2; bus <= kBusCount; ++bus) {
        const BusSpec& model = bus_spec(bus);
        const std::string price = std::to_string(bus_prices()[bus - 2]) + " $";
        bool found = false;
        for (const Promotion& promotion : promotions)
            found = found || (promotion.headline.find(model.name) != std::string::npos &&
                              promotion.detail.find(price) != std::string::npos);
        EXPECT_TRUE(found) << model.name << " at " << price;
    }
    for (const Promotion& promotion : promotions) {
        const std::string text = promotion.headline + " " + promotion.detail;
        for (const char* never : {"double-decker", "colour", "harbour", "mine road"})
            EXPECT_EQ(text.find(never), std::string::npos) << text;
    }
}
}  // namespace
