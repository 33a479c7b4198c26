#pragma once
// Steps on the objects that scene content wires into a behaviour's fields. A field left unset, or
// whose object is gone, logs one line naming the field and the step is skipped; the game goes on.
#include <string>
#include <string_view>
#include <vector>

#include "platform/components.h"
#include "platform/scene_object.h"

void set_field_shown(const Ref<>& object, bool shown, std::string_view field);
inline void show_field(const Ref<>& object, std::string_view field) { set_field_shown(object, true, field); }
inline void hide_field(const Ref<>& object, std::string_view field) { set_field_shown(object, false, field); }
// Hides entries 0 to count - 1; a missing entry is logged as field[i].
void hide_first(const std::vector<Ref<>>& objects, int count, std::string_view field);
void set_field_text(const Ref<UiText>& widget, std::string text, std::string_view field);
// Logs the missing field and returns false when `present` is false.
bool check_field(bool present, std::string_view field);
