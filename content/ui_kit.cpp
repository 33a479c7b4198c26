/*
 * Creates interface and sound objects in one call each. Apart from ui_group, each builder makes a
 * new object under the given parent, adds one component, fills it from the arguments and returns a
 * reference for further changes. Strings and press bindings arrive by value and are moved into
 * place.
 */
#include "content/ui_kit.h"
#include "platform/engine.h"

SceneObject& ui_panel(Engine& engine, SceneObject* parent, std::string name, UiRect rect, Colour colour,
                      std::string sprite) {
    // Returns the object and not its image, so that callers can use it as the parent of other
    // widgets.
    SceneObject& panel = engine.create(std::move(name), parent);
    auto& image = panel.add<UiImage>();
    image.rect = rect;
    image.colour = colour;
    image.sprite = std::move(sprite);
    return panel;
}

SceneObject& ui_group(Engine& engine, SceneObject* parent, std::string name) {
    return engine.create(std::move(name), parent);
}

UiText& ui_text(Engine& engine, SceneObject* parent, std::string name, std::string text, UiRect rect, float font_px,
                Colour colour) {
    auto& widget = engine.create(std::move(name), parent).add<UiText>();
    widget.text = std::move(text);
    widget.rect = rect;
    widget.font_px = font_px;
    widget.colour = colour;
    return widget;
}

UiImage& ui_image(Engine& engine, SceneObject* parent, std::string name, std::string sprite, UiRect rect,
                  Colour colour) {
    auto& widget = engine.create(std::move(name), parent).add<UiImage>();
    widget.sprite = std::move(sprite);
    widget.rect = rect;
    widget.colour = colour;
    return widget;
}

UiButton& ui_button(Engine& engine, SceneObject* parent, std::string name, std::string label, UiRect rect,
                    std::vector<OpBinding> on_press, Colour colour) {
    auto& widget = engine.create(std::move(name), parent).add<UiButton>();
    widget.label = std::move(label);
    widget.rect = rect;
    widget.colour = colour;
    // The bindings are handed over whole, and an empty list leaves the button with nothing bound
    // here.
    widget.on_press = std::move(on_press);
    return widget;
}

AudioSource& sound_object(Engine& engine, SceneObject* parent, std::string name, std::string clip, bool loop,
                          float length_s) {
    // Sets only the clip, looping and length; the source's other settings keep their defaults.
    auto& source = engine.create(std::move(name), parent).add<AudioSource>();
    source.clip = std::move(clip);
    source.loop = loop;
    source.length_s = length_s;
    return source;
}
