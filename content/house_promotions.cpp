#include "content/house_promotions.h"

#include <string>
#include <string_view>

#include "content/buses.h"
#include "content/shipped_levels.h"
#include "game/game_keys.h"

namespace {
// What a level offers, told by the kinds of its mission and hazard pieces (a parked police car
// prop is no police stop).
struct Offer {
    std::string_view kind;
    std::string_view phrase;
};
constexpr Offer kOffers[] = {
    {"police_stop", "flag down a car at the police stop"},
    {"hotel", "hand the bus to the hotel valet"},
    {"checkpoints", "race the clock through the checkpoints"},
    {"mine", "steer clear of mines and hammers"},
    {"hammer", "steer clear of mines and hammers"},
    {"stop_bay", "pick passengers up at the stop"},
};

// In the order the level's file gives its pieces, which is the order the player meets them.
std::string level_offer(const LevelPlan& plan) {
    std::string phrases;
    for (const LevelPiece& piece : plan.pieces)
        for (const Offer& offer : kOffers) {
            if (piece.kind != offer.kind || phrases.find(offer.phrase) != std::string::npos) continue;
            phrases += (phrases.empty() ? "" : ", ") + std::string(offer.phrase);
        }
    return phrases;
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}
}  // namespace

std::vector<Promotion> house_promotions() {
    std::vector<Promotion> promotions;
    const std::vector<int>& prices = bus_prices();
    for (int bus = 2; bus <= kBusCount && static_cast<size_t>(bus - 2) < prices.size(); ++bus) {
        const BusSpec& model = bus_spec(bus);
        promotions.push_back({"The " + model.name + " bus is waiting in the garage",
                              "Top speed " + std::to_string(static_cast<int>(model.tuning.top_speed_kmh)) +
                                  " km/h, yours for " + std::to_string(prices[bus - 2]) + " $.",
                              keys::bus_status(bus)});  // an owned bus is no longer offered
    }
    const std::vector<LevelLoad>& levels = shipped_levels();
    for (size_t index = 0; index < levels.size(); ++index) {
        if (!levels[index].plan) continue;
        const std::string offer = level_offer(*levels[index].plan);
        if (offer.empty()) continue;
        promotions.push_back({"Level " + std::to_string(index + 1) + ": " + offer, capitalised(offer) + ". Can you get three stars?"});
    }
    promotions.push_back({"Watch a video in the garage", "Every video you watch to the end earns 500 $ toward a new bus."});
    return promotions;
}
