#pragma once
// The click that nearly every menu and dialog button makes first: the audio source of the scene
// object "buttonclick", played from the start.
void play_click_sound();
