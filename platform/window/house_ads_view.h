#pragma once
// Draws whatever house advert is up, over the game's own interface.
#include <imgui.h>

#include "platform/window/house_ads.h"
#include "platform/window/ui_draw.h"

void draw_house_ads(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const HouseAds& ads, double now_s);
