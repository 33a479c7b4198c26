/*
 * Reads the shared mute flag every frame instead of being told of changes; true gives "Sound:
 * Off".
 */
#include "frontend/sound_button_label.h"

#include "frontend/main_menu_script_new.h"

BUSDRIVE_REGISTER_BEHAVIOUR(SoundButtonLabel);

void SoundButtonLabel::describe(Kind<SoundButtonLabel>& kind) { kind.wants(Callback::frame); }

void SoundButtonLabel::on_frame() {
    if (UiButton* button = SoundButton.get()) button->label = MainMenuScriptNew::isSoundOn ? "Sound: Off" : "Sound: On";
}
