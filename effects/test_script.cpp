/*
 * Shows the `path` object when the op registered here is called; it asks for no engine callbacks.
 */
#include "effects/test_script.h"

#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TestScript);

void TestScript::describe(Kind<TestScript>& kind) {
    kind.op("buttonClicked", &TestScript::buttonClicked);
    kind.field("path", &TestScript::path);
}

void TestScript::buttonClicked() { show_field(path, field_label(*this, &TestScript::path)); }
