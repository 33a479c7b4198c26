#pragma once
// A gamepad made in software: the window library sees it as one plugged in, so its buttons and
// sticks reach the game through the same controller events and reads as a real pad's. Make it
// after the window (which shuts the library down when it closes) and let it go first.
#include <SDL.h>

class VirtualPad {
public:
    VirtualPad() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // a test window never has the focus
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        joystick_ = SDL_JoystickOpen(index);
        controller_ = SDL_GameControllerOpen(index);
        // A software axis rests in the middle of its travel; a trigger at rest is at the bottom.
        set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        SDL_GameControllerUpdate();
    }
    ~VirtualPad() {
        if (joystick_) detach();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool is_attached() const { return controller_ != nullptr; }
    SDL_GameController* controller() const { return controller_; }
    void set_button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }
    // A trigger's travel is -32768 (at rest) to 32767 here.
    void set_axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }

private:
    void detach() {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_GameControllerClose(controller_);
        SDL_JoystickClose(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

    SDL_Joystick* joystick_ = nullptr;
    SDL_GameController* controller_ = nullptr;
};
