/*
 * Shows the object held in path when the registered operation is called; it uses no callbacks.
 */
#include "effects/test_script.h"

#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TestScript);

void TestScript::describe(Kind<TestScript>& kind) { kind.op("buttonClicked", &TestScript::buttonClicked); }

void TestScript::buttonClicked() { show_field(path, "TestScript.path"); }
