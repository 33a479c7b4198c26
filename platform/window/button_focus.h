#pragma once
// Keyboard (and gamepad) focus for the on-screen buttons, so the game can be played without a
// pointer. Tab and Shift+Tab step through the buttons in reading order, the arrow keys move to
// the nearest one in their direction, Enter presses and releases the focused one. The ring that
// shows the focus appears with the first focus key and goes away when a pointer is used; a
// pointer player never sees it.
//
// Which buttons take focus: while an advert covers the screen, only its own button (close or
// skip). Otherwise the visible, interactable buttons that do something when pressed and that a
// press at their centre would reach, drawn above the topmost large image: a dialog's panel or
// backdrop shuts out everything drawn before it, beside it as well as under it.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/scene_object.h"
#include "platform/window/ui_layout.h"

class Engine;
class HouseAds;

// A place focus can rest: a scene button, or (with `button` empty) the covering advert's button.
struct FocusStop {
    Ref<> button;
    ScreenRect rect;
};

// An image covering at least this share of the canvas is a dialog's panel or backdrop.
inline constexpr float kCoveringImageShare = 0.2f;

// The stops in reading order: rows top to bottom (a stop whose centre lies within the height of
// the row's topmost stop joins that row), each row left to right.
std::vector<FocusStop> focus_stops(const Engine& engine, const UiLayout& layout, const HouseAds* ads);

// A dialog (a covering image with buttons above it) or an advert covers the screen.
bool is_dialog_up(const Engine& engine, const UiLayout& layout, const HouseAds* ads);

enum class FocusMove { next, previous, up, down, left, right };

// The stop a move from stop `from` lands on. Next and previous wrap around; a direction picks the
// nearest stop lying beyond the current one's edge that way (across the direction counts double),
// earlier in reading order on a tie, and stays put when there is none.
size_t focus_target(const std::vector<FocusStop>& stops, size_t from, FocusMove move);

// True while the arrow keys (and the gamepad's A) belong to driving: the game clock runs and the
// game says its driving controls are up (PlatformServices::driving_controls_up).
bool is_bus_driven(const Engine& engine);

class ButtonFocus {
public:
    ButtonFocus(Engine& engine, HouseAds* ads) : engine_(engine), ads_(ads) {}

    // A focus key. While the ring is hidden the first one only shows it, on the focused stop.
    void move(FocusMove move, const UiLayout& layout);
    // Enter: presses and releases the focused button (or the advert's). Shows a hidden ring
    // instead, unless a dialog offers one button only, which it presses at once, or the bus is
    // being driven, when it presses the button shown that answers Enter while driving, if any.
    void activate(const UiLayout& layout);
    // Escape or B: presses the button that answers the back key (UiButton::answers_back) among
    // those in front; false when there is none, and the back key is the game's.
    bool press_back_button(const UiLayout& layout);
    // A pointer went down: the player is not using the keyboard for buttons now.
    void hide_ring() { ring_shown_ = false; }
    bool is_ring_shown() const { return ring_shown_; }
    // Where to draw the ring this frame; nothing while it is hidden or there is no stop. Called
    // once a frame: a dialog that closes onto a driven bus takes the ring with it.
    std::optional<ScreenRect> ring(const UiLayout& layout);
    // The focused scene button; empty on the advert's button or before anything had focus.
    const Ref<>& focused_button() const { return focused_; }

private:
    // The focused stop in `stops`. A focused button that is no longer a stop hands the focus to
    // the first stop that takes focus first (UiButton::takes_focus_first), else the first stop.
    std::optional<size_t> current(const std::vector<FocusStop>& stops);
    void click(SceneObject& button);
    static SceneObject* driving_action(const std::vector<FocusStop>& stops);

    Engine& engine_;
    HouseAds* ads_;
    Ref<> focused_;
    bool ring_shown_ = false;
    bool dialog_was_up_ = false;
    bool was_driven_ = false;
};
