// Bad scene data gives an error naming the file and the JSON path, never a crash.
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestEngine.h"

using namespace dt;

namespace {
enum class Mood { Calm, Angry };
}  // namespace
// These names are what scene data writes for the enum, and an unknown name's error lists them in
// this order.
DT_ENUM_VALUES(Mood, {"Calm", 0}, {"Angry", 1});

namespace {
// Holds one field of each kind the tests feed to the loader, so a single class serves for both
// good and bad values.
class Typed : public Component {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string text;
    Vec3 offset{0.0f};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> list;
    // Scene data gives an object's path here, and the loader looks for a Keeper on that object. It
    // can therefore fail in two ways: no object at the path, or an object without a Keeper.
    Ref<test::Keeper> keeper;
    static void Reflect(Fields<Typed>& f) {
        f.Field("count", &Typed::count)
            .Field("speed", &Typed::speed)
            .Field("on", &Typed::on)
            .Field("text", &Typed::text)
            .Field("offset", &Typed::offset)
            .Field("tint", &Typed::tint)
            .Field("mood", &Typed::mood)
            .Field("list", &Typed::list)
            .Field("keeper", &Typed::keeper);
    }
    // The game's own rule on this data.
    void Validate(DataProblems& problems) const {
        // The problem names only the field; the loader puts the file and the component's path
        // before it, giving "/objects/0/components/0/count: must be 0 or more".
        if (count < 0) problems.push_back({"count", "must be 0 or more"});
    }
};
DT_COMPONENT(Typed);

class Linked : public Component {
public:
    std::vector<Ref<GameObject>> targets;
    static void Reflect(Fields<Linked>& f) { f.Field("targets", &Linked::targets); }
};
DT_COMPONENT(Linked);
}  // namespace

class BadData : public test::EngineTest {};

TEST_F(BadData, ErrorsNameTheFileAndThePath) {
    MakeEngine();
    // The number cases differ in where the value stops fitting. 18446744073709551615 is the
    // largest unsigned 64-bit number and -9223372036854775808 the smallest signed one, so both can
    // be parsed but overflow an int. 1e300 fits a double but not a float, so it is out of range
    // too. 1e400 does not even fit a double, so it is reported as bad JSON, though still with the
    // path of its field or list entry.
    struct Case {
        const char* json;
        // Paths count from 0 and follow the nesting of the JSON, so the second entry of a list
        // field ends in "/list/1".
        const char* expected;  // the whole first error
    } cases[] = {
        {R"({"objects": [)", "level.json: /: bad JSON"},
        {R"({"objects": {}})", "level.json: /: a scene file is {\"objects\": [ … ]}"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "level.json: /objects/0/components/0/type: unknown component class \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "cuont": 1}]}]})",
         "level.json: /objects/0/components/0/cuont: unknown field of Typed"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "count": 1.5}]}]})",
         "level.json: /objects/0/components/0/count: expected a whole number"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Typed", "offset": [1, 2]}]}]}]})",
         "level.json: /objects/0/children/0/components/0/offset: expected a list of 3 numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "mood": "Sad"}]}]})",
         "level.json: /objects/0/components/0/mood: unknown name \"Sad\"; one of: Calm Angry"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "list": [1, "x"]}]}]})",
         "level.json: /objects/0/components/0/list/1: expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "tint": "#12"}]}]})",
         "level.json: /objects/0/components/0/tint: expected a colour, \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "keeper": "Nowhere"}]}]})",
         "level.json: /objects/0/components/0/keeper: no object at \"Nowhere\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "keeper": "A"}]}]})",
         "level.json: /objects/0/components/0/keeper: \"A\" has no Keeper"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "level.json: /objects/0/layer: layer must be 0 to 31"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "level.json: /objects/0/colour: unknown key"},
        {R"({"objects": [{"template": "templates/Missing.json"}]})",
         "level.json: /objects/0/template: cannot open asset \"templates/Missing.json\""},
        {R"({"objects": [{"template": "../secrets.json"}]})",
         "level.json: /objects/0/template: asset path \"../secrets.json\" must stay inside assets/"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "count": -2}]}]})",
         "level.json: /objects/0/components/0/count: must be 0 or more"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "count": 18446744073709551615}]}]})",
         "level.json: /objects/0/components/0/count: number out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "count": -9223372036854775808}]}]})",
         "level.json: /objects/0/components/0/count: number out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "speed": 1e400}]}]})",
         "level.json: /objects/0/components/0/speed: bad JSON"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "list": [1, -1e400]}]}]})",
         "level.json: /objects/0/components/0/list/1: bad JSON"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Typed", "speed": 1e300}]}]})",
         "level.json: /objects/0/components/0/speed: number out of range"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so that errors[0] belongs to this text and not to an earlier
        // one.
        std::vector<DataError> errors;
        auto scene = SceneLoader::BuildScene("Level", "level.json", c.json, errors);
        EXPECT_FALSE(scene) << c.json;
        // Must stop the test here, because the next line reads the first error.
        ASSERT_FALSE(errors.empty()) << c.json;
        // Compares only as many characters as expected has, so a message that goes on with further
        // detail still passes.
        EXPECT_EQ(errors[0].Text().substr(0, std::string(c.expected).size()), c.expected) << c.json;
    }
}

TEST_F(BadData, GoodValuesOfEveryKindAreRead) {
    MakeEngine();
    std::vector<DataError> errors;
    auto scene = SceneLoader::BuildScene("Level", "level.json", R"({"objects": [
        {"name": "K", "components": [{"type": "Keeper"}]},
        {"name": "A", "components": [{"type": "Typed", "count": 3, "speed": 2.5, "on": true, "text": "hi",
          "offset": [1, 2, 3], "tint": "#ff800080", "mood": "Angry", "list": [4, 5], "keeper": "K"}]}]})",
                                         errors);
    // The message is built only when the assertion fails, so a good load never reads errors[0]. A
    // refused load must leave at least one error for it.
    ASSERT_TRUE(scene) << errors[0].Text();
    auto* t = scene->FindByPath("A")->GetComponent<Typed>();
    EXPECT_EQ(t->count, 3);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_TRUE(t->on);
    EXPECT_EQ(t->text, "hi");
    EXPECT_EQ(t->offset, Vec3(1, 2, 3));
    // In "#ff800080" the pairs are red ff, green 80, blue 00 and alpha 80. Hex 80 is 128, so green
    // and alpha are both 128/255, about 0.502.
    EXPECT_NEAR(t->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(t->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(t->mood, Mood::Angry);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(t->list, (std::vector<int>{4, 5}));
    // The reference holds the component found on K, not the object the path named.
    EXPECT_EQ(t->keeper.Get(), scene->FindByPath("K")->GetComponent<test::Keeper>());
}

// A copy that lists a class twice sets (or adds) one component per entry;
// the second list is read into storage of its own, never into the first.
TEST_F(BadData, ACopyListingAClassTwiceGetsTwoComponents) {
    MakeEngine();
    std::vector<DataError> errors;
    // The two lists differ in length and content, so targets that land in the wrong component show
    // up in the checks below.
    auto scene = SceneLoader::BuildScene("Level", "level.json", R"({"objects": [
        {"name": "T1"}, {"name": "T2"}, {"name": "T3"},
        {"template": "templates/Lamp.json", "name": "L", "components": [
            {"type": "Linked", "targets": ["T1"]},
            {"type": "Linked", "targets": ["T2", "T3", "T1", "T2", "T3", "T1", "T2", "T3"]}]}]})",
                                         errors);
    ASSERT_TRUE(scene) << errors[0].Text();
    // The cast passes over components of other classes and the order is kept, so linked[0] stands
    // for the first Linked entry and linked[1] for the second.
    std::vector<Linked*> linked;
    for (auto& c : scene->FindByPath("L")->components())
        if (auto* l = dynamic_cast<Linked*>(c.get())) linked.push_back(l);
    ASSERT_EQ(linked.size(), 2u);
    ASSERT_EQ(linked[0]->targets.size(), 1u);
    EXPECT_EQ(linked[0]->targets[0].Get(), scene->FindByPath("T1"));
    ASSERT_EQ(linked[1]->targets.size(), 8u);
    // The second list repeats these three names, so entry i is names[i % 3]; the last one, i = 7,
    // gives 7 % 3 = 1, which is T3.
    const char* names[] = {"T2", "T3", "T1"};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(linked[1]->targets[i].Get(), scene->FindByPath(names[i % 3])) << i;
}
