#pragma once
// What the game's own adverts promote, made from the content itself: the buses the garage sells
// with their real top speeds and prices, and what the playable levels hold. Nothing is promised
// that the game does not have.
#include <vector>

#include "platform/ads.h"

std::vector<Promotion> house_promotions();
