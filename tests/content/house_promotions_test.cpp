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
                              promotion.detail.find(price) != std::string::npos &&
                              promotion.had_when_key == keys::bus_status(bus));
        EXPECT_TRUE(found) << model.name << " at " << price << ", offered until it is bought";
    }
    for (const Promotion& promotion : promotions) {
        const std::string text = promotion.headline + " " + promotion.detail;
        for (const char* never : {"double-decker", "colour", "harbour", "mine road"})
            EXPECT_EQ(text.find(never), std::string::npos) << text;
    }
}

// Each level's advert names what its file holds: a parked police car prop (levels 1 and 3) is no
// police stop, and a level with a police stop says so. A level of several tasks names them in the
// order the player meets them.
TEST(HousePromotions, LevelAdvertsNameOnlyTheMissionsTheLevelHas) {
    struct Case {
        const char* level;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {"Level 1: ", "pick passengers up at the stop", "police"},
        {"Level 3: ", "flag down a car at the police stop", "hotel"},
        {"Level 5: ", "hand the bus to the hotel valet", "police"},
        {"Level 10: ", "race the clock through the checkpoints", "hotel"},
        {"Level 10: ", "pick passengers up at the stop, flag down a car at the police stop, race the clock", "hotel"},
    };
    const std::vector<Promotion> promotions = house_promotions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const Promotion* found = nullptr;
        for (const Promotion& promotion : promotions)
            if (promotion.headline.rfind(c.level, 0) == 0) found = &promotion;
        ASSERT_NE(found, nullptr);
        EXPECT_NE(found->headline.find(c.says), std::string::npos) << found->headline;
        EXPECT_EQ(found->headline.find(c.never), std::string::npos) << found->headline;
    }
}
}  // namespace
