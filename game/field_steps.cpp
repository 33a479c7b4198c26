/*
 * The other functions all go through `check_field`, which does the logging, so callers need no
 * null checks of their own.
 */
#include "game/field_steps.h"

#include "platform/log.h"

bool check_field(bool present, std::string_view field) {
    if (!present) log_error("scene content: " + std::string(field) + " is not set; step skipped");
    return present;
}

void set_field_shown(const Ref<>& object, bool shown, std::string_view field) {
    if (SceneObject* target = object.get(); check_field(target != nullptr, field)) target->set_shown(shown);
}

void set_field_text(const Ref<UiText>& widget, std::string text, std::string_view field) {
    if (UiText* target = widget.get(); check_field(target != nullptr, field)) target->text = std::move(text);
}

void hide_first(const std::vector<Ref<>>& objects, int count, std::string_view field) {
    for (int i = 0; i < count; ++i) {
        // An index past the end gets an empty reference, so the miss is logged like an unset
        // field: a count of 3 with two objects logs entry [2].
        const Ref<> entry = i < static_cast<int>(objects.size()) ? objects[i] : Ref<>();
        hide_field(entry, std::string(field) + "[" + std::to_string(i) + "]");
    }
}
