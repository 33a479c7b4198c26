/*
 * Works out which on-screen buttons the keyboard can reach and keeps track of the focused one.
 * focus_stops() takes the visible elements in drawing order, drops those behind the topmost
 * covering image or out of a press's reach, and sorts the rest for reading. ButtonFocus builds
 * that list afresh in each call that needs it, so only the focused button and a few flags last
 * between calls. current() ties the two together, moving the focus when its button has left the
 * list.
 */
#include "platform/window/button_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/house_ads.h"

namespace {
float covered_share(const UiLayout& layout, const ScreenRect& rect) {
    const Vec2 low = glm::max(rect.min, Vec2(0.0f)), high = glm::min(rect.max, layout.window);
    // A rect wholly outside the window has high below low; clamping to zero stops two negative
    // sides from multiplying into a positive area. In a 1000x500 window, a rect from (-100, 0) to
    // (400, 250) keeps 400x250, a share of 0.2, which just counts as covering.
    const Vec2 size = glm::max(high - low, Vec2(0.0f));
    return size.x * size.y / (layout.window.x * layout.window.y);
}

bool is_covering_image(const UiElement& element, const UiLayout& layout) {
    const auto* image = dynamic_cast<const UiImage*>(&element);
    // A fully transparent image covers nothing, whatever its size.
    return image && image->colour.a > 0.0f && covered_share(layout, layout.place(image->rect)) >= kCoveringImageShare;
}

bool does_something(const UiButton& button) { return !button.on_press.empty() || !button.on_release.empty(); }

bool is_on_screen(const UiLayout& layout, Vec2 point) {
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= layout.window.x && point.y <= layout.window.y;
}

// Whether a press at `centre` would reach element `index`, as the pointer's hit test decides: no
// interactable button drawn later holds that point.
bool is_reachable(const std::vector<UiElement*>& elements, size_t index, const UiLayout& layout, Vec2 centre) {
    for (size_t later = index + 1; later < elements.size(); ++later) {
        // An interactable button blocks the press even if it does nothing itself.
        const auto* over = dynamic_cast<const UiButton*>(elements[later]);
        if (over && over->interactable && layout.place(over->rect).contains(centre)) return false;
    }
    return true;
}

std::vector<FocusStop> advert_stop(const UiLayout& layout, const HouseAds& ads) {
    const bool rewarded = ads.showing() == HouseAds::Showing::rewarded;
    // The empty button marks this stop as the advert's; activate() sees it and sends the press to
    // the ads instead of the scene.
    return {FocusStop{{}, rewarded ? HouseAds::skip_button_rect(layout) : HouseAds::close_button_rect(layout)}};
}

void sort_reading_order(std::vector<FocusStop>& stops) {
    // Rows need the stops ordered by height first. Stable sorts keep drawing order between equal
    // centres.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const FocusStop& a, const FocusStop& b) { return a.rect.centre().y < b.rect.centre().y; });
    for (auto row = stops.begin(); row != stops.end();) {
        // The topmost stop sets the row's limit. With a bottom at 140, a stop centred at 130 joins
        // the row and is then ordered by x, while one centred at 150 starts the next row.
        const float bottom = row->rect.max.y;
        auto row_end = std::find_if(row, stops.end(), [&](const FocusStop& s) { return s.rect.centre().y > bottom; });
        std::stable_sort(row, row_end,
                         [](const FocusStop& a, const FocusStop& b) { return a.rect.centre().x < b.rect.centre().x; });
        row = row_end;
    }
}

Vec2 direction_of(FocusMove move) {
    switch (move) {
        case FocusMove::up: return {0.0f, -1.0f};
        case FocusMove::down: return {0.0f, 1.0f};
        case FocusMove::left: return {-1.0f, 0.0f};
        // Only right arrives here from focus_target(), which deals with next and previous before
        // asking for a direction.
        default: return {1.0f, 0.0f};
    }
}

// How far along `dir` the edge of `rect` that faces that way lies.
float leading_edge(const ScreenRect& rect, Vec2 dir) { return glm::dot(dir.x + dir.y > 0.0f ? rect.max : rect.min, dir); }

// The first element drawn after the topmost covering image (0 when there is none).
size_t first_in_front(const std::vector<UiElement*>& elements, const UiLayout& layout) {
    for (size_t i = elements.size(); i-- > 0;)
        if (is_covering_image(*elements[i], layout)) return i + 1;
    return 0;
}
}  // namespace

// Relies on first_in_front() returning the image's index plus one: a covering image at index 0
// gives 1, so 0 can only mean that there is none.
bool is_dialog_up(const Engine& engine, const UiLayout& layout, const HouseAds* ads) {
    if (ads && ads->covers_screen()) return true;
    return first_in_front(visible_ui_elements(engine), layout) > 0;
}

std::vector<FocusStop> focus_stops(const Engine& engine, const UiLayout& layout, const HouseAds* ads) {
    if (ads && ads->covers_screen()) return advert_stop(layout, *ads);
    const std::vector<UiElement*> elements = visible_ui_elements(engine);
    const size_t first = first_in_front(elements, layout);
    std::vector<FocusStop> stops;
    for (size_t i = first; i < elements.size(); ++i) {
        const auto* button = dynamic_cast<const UiButton*>(elements[i]);
        if (!button || !button->interactable || !does_something(*button)) continue;
        const ScreenRect rect = layout.place(button->rect);
        // The pointer's test is made at the centre only, so a button whose centre is off the
        // window or under a later button gets no stop, even if a corner shows.
        if (!is_on_screen(layout, rect.centre()) || !is_reachable(elements, i, layout, rect.centre())) continue;
        stops.push_back({Ref<>(button->object()), rect});
    }
    sort_reading_order(stops);
    return stops;
}

size_t focus_target(const std::vector<FocusStop>& stops, size_t from, FocusMove move) {
    // An empty list also gives 0, so a caller must check for stops before indexing with the
    // result.
    if (stops.empty() || from >= stops.size()) return 0;
    if (move == FocusMove::next) return (from + 1) % stops.size();
    // The size is added before subtracting because size_t cannot go below zero: from 0 among 3
    // stops, (0 + 3 - 1) % 3 is 2.
    if (move == FocusMove::previous) return (from + stops.size() - 1) % stops.size();
    const Vec2 dir = direction_of(move);
    const Vec2 across(dir.y, dir.x);
    const ScreenRect& here = stops[from].rect;
    size_t best = from;
    float best_score = INFINITY;
    for (size_t i = 0; i < stops.size(); ++i) {
        const Vec2 delta = stops[i].rect.centre() - here.centre();
        // Measured from the edge, not the centre, so a stop whose centre is still level with the
        // current button does not count as lying that way.
        const float beyond = glm::dot(stops[i].rect.centre(), dir) - leading_edge(here, dir);
        if (i == from || beyond <= 0.0f) continue;
        // Moving right from (100, 100), a stop at (200, 100) scores 100, and one at (160, 130)
        // scores 60 + 2 * 30 = 120, so the straighter one wins.
        const float score = glm::dot(delta, dir) + 2.0f * std::fabs(glm::dot(delta, across));
        if (score < best_score) {
            best = i;
            best_score = score;
        }
    }
    return best;
}

bool is_bus_driven(const Engine& engine) {
    return engine.time().time_scale > 0.0f && engine.services().driving_controls_up;
}

// Also updates focused_ when it has to choose a new stop. With no stops it leaves focused_ alone,
// so the same button can regain focus when it comes back.
std::optional<size_t> ButtonFocus::current(const std::vector<FocusStop>& stops) {
    if (stops.empty()) return std::nullopt;
    for (size_t i = 0; i < stops.size(); ++i)
        if (focused_ && stops[i].button == focused_) return i;
    size_t first = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        const SceneObject* object = stops[i].button.get();
        const UiButton* button = object ? object->get<UiButton>() : nullptr;
        if (button && button->takes_focus_first) {
            first = i;
            break;
        }
    }
    // On an advert's stop this stores an empty button, so the focus is chosen anew once the advert
    // has gone.
    focused_ = stops[first].button;
    return first;
}

void ButtonFocus::move(FocusMove move, const UiLayout& layout) {
    const std::vector<FocusStop> stops = focus_stops(engine_, layout, ads_);
    // Runs even when the ring is still hidden, so the key that reveals it has already settled
    // which button it surrounds.
    const std::optional<size_t> at = current(stops);
    if (!ring_shown_) {
        ring_shown_ = true;
        return;
    }
    if (at) focused_ = stops[focus_target(stops, *at, move)].button;
}

// Takes the first match in reading order. An advert's stop has no scene object, so while an advert
// covers the screen this returns false.
bool ButtonFocus::press_back_button(const UiLayout& layout) {
    for (const FocusStop& stop : focus_stops(engine_, layout, ads_)) {
        SceneObject* object = stop.button.get();
        const UiButton* button = object ? object->get<UiButton>() : nullptr;
        if (!button || !button->answers_back) continue;
        if (engine_.press_button(*object)) engine_.release_button(*object);
        // The back key counts as used even when the engine turns the press down.
        return true;
    }
    return false;
}

void ButtonFocus::activate(const UiLayout& layout) {
    const std::vector<FocusStop> stops = focus_stops(engine_, layout, ads_);
    const std::optional<size_t> at = current(stops);
    // A dialog with one button leaves nothing to choose: Enter presses it straight away.
    const bool obvious = stops.size() == 1 && is_dialog_up(engine_, layout, ads_);
    if (!ring_shown_ && !obvious) {
        // A stray Enter while driving (one more after closing a dialog) leaves the driving
        // controls alone; Tab is the way to reach them. Only a stop's own action answers it.
        if (!is_bus_driven(engine_)) ring_shown_ = true;
        else if (SceneObject* action = driving_action(stops)) click(*action);
        return;
    }
    if (!at) return;
    const FocusStop& stop = stops[*at];
    SceneObject* object = stop.button.get();
    if (!object) {
        // The advert has no scene button to press, so it gets the centre of its button as a
        // pointer position.
        if (ads_) ads_->press(layout, stop.rect.centre());
        return;
    }
    click(*object);
}

void ButtonFocus::click(SceneObject& button) {
    // A release follows only a press that the engine accepted.
    if (engine_.press_button(button)) engine_.release_button(button);
}

SceneObject* ButtonFocus::driving_action(const std::vector<FocusStop>& stops) {
    for (const FocusStop& stop : stops)
        if (SceneObject* object = stop.button.get())
            if (const UiButton* button = object->get<UiButton>(); button && button->answers_enter_while_driving)
                return object;
    return nullptr;
}

std::optional<ScreenRect> ButtonFocus::ring(const UiLayout& layout) {
    // When a dialog closes, or driving begins (getting back in after a walk), the ring goes, so it
    // never lands on a driving control that Enter would then press by surprise.
    const bool dialog_up = is_dialog_up(engine_, layout, ads_);
    const bool driven = is_bus_driven(engine_);
    // Compares with the flags from the previous call, so they must be updated after this test.
    // was_driven_ starts false, so the first driven frame clears the ring as well.
    if (driven && ((dialog_was_up_ && !dialog_up) || !was_driven_)) {
        ring_shown_ = false;
        // Forgetting the button makes the next focus key start from the default stop.
        focused_ = {};
    }
    dialog_was_up_ = dialog_up;
    was_driven_ = driven;
    if (!ring_shown_) return std::nullopt;
    const std::vector<FocusStop> stops = focus_stops(engine_, layout, ads_);
    const std::optional<size_t> at = current(stops);
    if (!at) return std::nullopt;
    return stops[*at].rect;
}
