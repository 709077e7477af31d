// Bad controller and clip data is refused with the file and the JSON path.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "tests/anim/AnimTest.h"

using namespace dt;

namespace {

class ControllerData : public test::AnimTest {};

// One refused controller: json is the text of a whole file, error a part of the message that must
// come back. A part is enough, so a row can stop before a long tail, as "needs one of" does.
struct BadCase {
    const char* json;
    const char* error;
};

// Paths count array entries from 0: in the row with keys at 0.5 and then 0.2 the second key is at
// fault, hence keys/1/time. The first row has an exitTime so that the unknown state is its only
// mistake; without one it would also break the rule that a transition needs conditions or an exit
// time. A key at 2 in a clip of length 1 is reported at the clip's length, not at the key, and
// text that is not JSON at the root path "/".
const BadCase kBadControllers[] = {
    {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
     "c.json: /transitions/0/to: unknown state \"B\""},
    {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "go"}]}]})",
     "c.json: /transitions/0/conditions/0/parameter: unknown parameter \"go\""},
    {R"({"parameters": [{"name": "state", "type": "int"}], "states": [{"name": "A"}],
         "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "state", "is": true}]}]})",
     "c.json: /transitions/0/conditions/0: a condition on a whole number needs one of"},
    {R"({"parameters": [{"name": "go", "type": "float"}], "states": [{"name": "A"}]})",
     "c.json: /parameters/0/type: unknown name \"float\""},
    {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
     "c.json: /transitions/0: a transition needs conditions, an exit time or both"},
    {R"({"states": []})", "c.json: /states: a controller needs at least one state"},
    {R"({"states": [{"name": "A", "clip": "Nope"}]})", "c.json: /states/0/clip: no clip \"Nope\""},
    {R"({"states": [{"name": "A", "clip": "anim/missing.clip.json"}]})",
     "c.json: /states/0/clip: cannot open asset \"anim/missing.clip.json\""},
    {R"({"states": [{"name": "A", "clip": "A"}], "clips": [{"name": "A", "length": 1,
         "events": [{"time": 0.5, "function": "Jump"}]}]})",
     "c.json: /clips/0/events/0/function: no component class has the operation \"Jump\""},
    {R"({"states": [{"name": "A"}], "clips": [{"name": "A", "length": 1,
         "tracks": [{"property": "Nope.alpha", "keys": [{"time": 0, "value": 1}]}]}]})",
     "c.json: /clips/0/tracks/0/property: unknown component class \"Nope\""},
    {R"({"states": [{"name": "A"}], "clips": [{"name": "A", "length": 1,
         "tracks": [{"property": "AnimProbe.level", "keys": [{"time": 0, "value": 1}]}]}]})",
     "c.json: /clips/0/tracks/0/property: only float and colour fields can be animated"},
    {R"({"states": [{"name": "A"}], "clips": [{"name": "A", "length": 1,
         "tracks": [{"property": "AnimProbe.tint", "keys": [{"time": 0, "value": 1}]}]}]})",
     "c.json: /clips/0/tracks/0/keys/0/value: expected a colour"},
    {R"({"states": [{"name": "A"}], "clips": [{"name": "A", "length": 1,
         "tracks": [{"property": "position", "keys": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 0]}]}]}]})",
     "c.json: /clips/0/tracks/0/keys/1/time: keys must be in time order"},
    {R"({"states": [{"name": "A"}], "clips": [{"name": "A", "length": 1,
         "tracks": [{"property": "scale", "keys": [{"time": 2, "value": [1, 1, 1]}]}]}]})",
     "c.json: /clips/0/length: keys and events must lie within the clip's length"},
    {R"({"states": [{"name": "A"}], "stats": []})", "c.json: /stats: unknown key"},
    {R"({"states": [{"name": "A"})", "c.json: /: bad JSON"},
};

TEST_F(ControllerData, BadControllersAreRefusedNamingTheFileAndTheField) {
    for (const BadCase& c : kBadControllers) {
        // Declared inside the loop so that a message left by one row cannot satisfy the next.
        std::string error;
        // Refusal means a null controller as well as a message; the JSON is printed to tell which
        // row failed.
        EXPECT_EQ(AnimatorController::Parse("c.json", c.json, error), nullptr) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

// A missing controller file is reported at the scene field that names it, so the message leads
// with the scene's file and path and ends with the asset's.
TEST_F(ControllerData, SceneFieldNamesTheSceneAndTheControllerFile) {
    std::vector<DataError> errors;
    SceneLoader::BuildScene("Test", "test.json", R"({"objects": [{"name": "A", "components": [
        {"type": "Animator", "controller": "anim/none.controller.json"}]}]})",
                            errors);
    // Stops the test here if the list is empty, since errors[0] is read next. Exactly one error
    // also means that the failed load is not reported a second time.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(),
              "test.json: /objects/0/components/0/controller: cannot open asset \"anim/none.controller.json\"");
}

TEST_F(ControllerData, ControllerFileIsLoadedOnceAndShared) {
    std::string error;
    auto a = Assets::Load<AnimatorController>("anim/probe.controller.json", error);
    auto b = Assets::Load<AnimatorController>("anim/probe.controller.json", error);
    // Has to hold before the lines below read through a.
    ASSERT_NE(a, nullptr) << error;
    // Compares the pointers, not the contents: both loads must give the same object, so a change
    // made through one would show in the other.
    EXPECT_EQ(a, b);
    // defaultState is an index into states, cast because a vector is indexed with an unsigned
    // type.
    EXPECT_EQ(a->states[static_cast<size_t>(a->defaultState)].name, "Idle");
    // FindState's result goes straight into ClipOf. A clip kept in its own file remembers that
    // file, not the controller's, which lets messages name the right one.
    EXPECT_EQ(a->ClipOf(a->FindState("Open"))->file, "anim/open.clip.json");
}

}  // namespace
