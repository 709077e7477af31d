// Which pairs report contacts, and the order of enter, stay and exit.
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsFixture.h"

using namespace dt;
using dt::test::BodyKind;
using dt::test::ContactLog;

namespace {
// One way to set up a collider: which body its object has, if any, and whether it is a trigger.
// The name is only used to label a failing pair.
struct Kind {
    const char* name;
    BodyKind body;
    bool trigger;
};
const Kind kStatic{"Static", BodyKind::None, false};
const Kind kStaticTrigger{"StaticTrigger", BodyKind::None, true};
const Kind kKinematic{"Kinematic", BodyKind::Kinematic, false};
const Kind kKinematicTrigger{"KinematicTrigger", BodyKind::Kinematic, true};
const Kind kDynamic{"Dynamic", BodyKind::Dynamic, false};
const Kind kDynamicTrigger{"DynamicTrigger", BodyKind::Dynamic, true};

// The order of a and b does not matter for the rule, so each unordered pair is listed once: six
// kinds give 6 * 7 / 2 = 21 rows. A new kind needs a row against every kind, itself included.
struct PairCase {
    Kind a, b;
    char reports;  // 'T' trigger, 'C' collision, '-' nothing
};

// A trigger pair reports when at least one has a rigid body; a collision pair
// when neither is a trigger and at least one body is not kinematic.
const PairCase kPairs[] = {
    {kStatic, kStatic, '-'},
    {kStatic, kStaticTrigger, '-'},
    {kStatic, kKinematic, '-'},
    {kStatic, kKinematicTrigger, 'T'},
    {kStatic, kDynamic, 'C'},
    {kStatic, kDynamicTrigger, 'T'},
    {kStaticTrigger, kStaticTrigger, '-'},
    {kStaticTrigger, kKinematic, 'T'},
    {kStaticTrigger, kKinematicTrigger, 'T'},
    {kStaticTrigger, kDynamic, 'T'},
    {kStaticTrigger, kDynamicTrigger, 'T'},
    {kKinematic, kKinematic, '-'},
    {kKinematic, kKinematicTrigger, 'T'},
    {kKinematic, kDynamic, 'C'},
    {kKinematic, kDynamicTrigger, 'T'},
    {kKinematicTrigger, kKinematicTrigger, 'T'},
    {kKinematicTrigger, kDynamic, 'T'},
    {kKinematicTrigger, kDynamicTrigger, 'T'},
    {kDynamic, kDynamic, 'C'},
    {kDynamic, kDynamicTrigger, 'T'},
    {kDynamicTrigger, kDynamicTrigger, 'T'},
};
}  // namespace

class ContactRules : public test::PhysicsTest {};

TEST_F(ContactRules, TableOfPairs) {
    for (const PairCase& pair : kPairs) {
        SCOPED_TRACE(std::string(pair.a.name) + " + " + pair.b.name);
        // A new scene for each pair also empties the log, so no row sees the reports of the one
        // before.
        NewScene();
        Box("A", Vec3(0.0f), pair.a.body, pair.a.trigger);
        // Unit boxes with centres 0.6 apart overlap by 0.4, so the pair is in contact from the
        // first step.
        Box("B", Vec3(0.6f, 0.0f, 0.0f), pair.b.body, pair.b.trigger);
        Steps(1);
        // For '-' this stays empty, so any report at all fails the row. A is made first and
        // therefore hears of the contact first.
        std::vector<std::string> expected;
        if (pair.reports == 'T') expected = {"A.TriggerEnter(B)", "B.TriggerEnter(A)"};
        if (pair.reports == 'C') expected = {"A.CollisionEnter(B)", "B.CollisionEnter(A)"};
        EXPECT_EQ(ContactLog::Lines(), expected);
    }
}

TEST_F(ContactRules, EnterStayEveryStepThenExit) {
    NewScene();
    Box("Zone", Vec3(0.0f), BodyKind::None, true, Vec3(4.0f, 1.0f, 4.0f));
    // Starting at -3.1 keeps every stop at least 0.1 away from the touching distance of 2.5, so
    // rounding cannot shift the step of the enter or the exit.
    GameObject* mover = Box("Mover", Vec3(-3.1f, 0.0f, 0.0f), BodyKind::Kinematic);
    for (int step = 1; step <= 12; ++step) {
        mover->transform().Translate(Vec3(0.5f, 0.0f, 0.0f), Space::World);
        Steps(1);
    }
    // x = -2.6, -2.1 … 2.4, 2.9: inside the zone (|x| < 2.5) from the 2nd step to the 11th.
    // Each moment goes to the older collider's object first.
    std::vector<std::string> expected{"Zone.TriggerEnter(Mover)", "Mover.TriggerEnter(Zone)"};
    // The enter takes step 2 and the exit step 12, which leaves nine steps with a stay for each
    // object.
    for (int step = 3; step <= 11; ++step) {
        expected.push_back("Zone.TriggerStay(Mover)");
        expected.push_back("Mover.TriggerStay(Zone)");
    }
    expected.push_back("Zone.TriggerExit(Mover)");
    expected.push_back("Mover.TriggerExit(Zone)");
    EXPECT_EQ(ContactLog::Lines(), expected);
}

TEST_F(ContactRules, FallingBoxCollidesWithTheGroundOnceThenStaysUntilItSleeps) {
    NewScene();
    Ground();
    // The crate's underside starts at 0.5, so it falls half a unit before the first contact.
    GameObject* crate = Box("Crate", Vec3(0.0f, 1.0f, 0.0f), BodyKind::Dynamic, false, Vec3(1.0f), true);
    Steps(60);
    ASSERT_EQ(ContactLog::Count("Crate.CollisionEnter(Ground)"), 1);
    EXPECT_EQ(ContactLog::Count("Ground.CollisionEnter(Crate)"), 1);
    // Lines returns a reference to one shared vector, so iterators from separate calls belong
    // together. Counting starts at the enter, so stays logged before it would not help, and the
    // limit of 40 out of 60 steps leaves room for the fall.
    auto enter = std::find(ContactLog::Lines().begin(), ContactLog::Lines().end(), "Crate.CollisionEnter(Ground)");
    EXPECT_GT(std::count(enter, ContactLog::Lines().end(), "Crate.CollisionStay(Ground)"), 40);

    // Asleep on the ground it is still in contact, but no longer reports it.
    auto* rb = crate->GetComponent<RigidBody>();
    Steps(150);
    ASSERT_TRUE(rb->IsSleeping());
    ContactLog::Lines().clear();
    Steps(10);
    EXPECT_TRUE(ContactLog::Lines().empty());
    // Waking brings a stay and no second enter: the contact was kept through the sleep, only its
    // reports stopped.
    rb->WakeUp();
    Steps(1);
    EXPECT_EQ(ContactLog::Lines(),
              (std::vector<std::string>{"Ground.CollisionStay(Crate)", "Crate.CollisionStay(Ground)"}));
}

TEST_F(ContactRules, EndingAColliderEndsItsContactsWithoutReports) {
    // How a contact can be ended from game code. The lambdas capture nothing, which is what lets
    // them be stored as plain function pointers.
    struct Ending {
        const char* name;
        void (*end)(GameObject& box);
        void (*restore)(GameObject& box);  // null: cannot come back
    };
    const Ending endings[] = {
        {"collider disabled", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"object deactivated", [](GameObject& o) { o.SetActive(false); }, [](GameObject& o) { o.SetActive(true); }},
        {"collider removed", [](GameObject& o) { o.RemoveComponent(*o.GetComponent<BoxCollider>()); }, nullptr},
        {"object destroyed", [](GameObject& o) { Destroy(&o); }, nullptr},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        NewScene();
        Box("Zone", Vec3(0.0f), BodyKind::None, true, Vec3(4.0f));
        GameObject* box = Box("Box", Vec3(0.0f), BodyKind::Kinematic);
        // The crate rests on this ground from the start, its centre half a unit above it, and is
        // clear of both Zone and Box. It is the unrelated contact that must carry on.
        Ground(-2.5f);
        Box("Crate", Vec3(3.0f, -2.0f, 0.0f), BodyKind::Dynamic, false, Vec3(1.0f), true);
        Steps(2);
        ASSERT_EQ(ContactLog::Count("Zone.TriggerEnter(Box)"), 1);

        // As game code does it during a frame: what is removed goes at the end of that frame.
        ContactLog::Lines().clear();
        ending.end(*box);
        engine_->Tick(0.001f);  // a frame too short for a physics step
        Steps(3);
        // The name is looked for anywhere in the line, so this rules out reports both to Box and
        // about it, exits included. No other object here may have "Box" in its name.
        for (const std::string& line : ContactLog::Lines())
            EXPECT_EQ(line.find("Box"), std::string::npos) << line;
        EXPECT_GT(ContactLog::Count("Crate.CollisionStay(Ground)"), 0) << "other contacts go on";
        // After the last ending, box points to a destroyed object, so it may only be used again
        // when there is a way back.
        if (ending.restore) {
            ending.restore(*box);
            Steps(1);
            EXPECT_EQ(ContactLog::Count("Zone.TriggerEnter(Box)"), 1) << "coming back is a new contact";
        }
    }
}

TEST_F(ContactRules, TurningASolidIntoATriggerSwitchesTheKindOfContact) {
    NewScene();
    Box("Zone", Vec3(0.0f), BodyKind::None, false, Vec3(4.0f));
    GameObject* box = Box("Box", Vec3(0.0f), BodyKind::Kinematic);
    Steps(1);
    EXPECT_TRUE(ContactLog::Lines().empty()) << "kinematic and static solids do not report";
    // The boxes already overlap and do not move, so the enter comes from the switch alone. No
    // collision exit goes with it, as the solid pair never reported an enter.
    box->GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(1);
    EXPECT_EQ(ContactLog::Lines(), (std::vector<std::string>{"Zone.TriggerEnter(Box)", "Box.TriggerEnter(Zone)"}));
}

TEST_F(ContactRules, ATriggerBesideASolidColliderOnABodyPushesNothing) {
    NewScene();
    Ground();
    GameObject* dino = Box("Dino", Vec3(0.0f, 0.5f, 0.0f), BodyKind::Dynamic, false, Vec3(1.0f), true);
    auto* reach = dino->AddComponent<BoxCollider>();  // added to an active object: joins at once
    // The reach spans 1.5 to each side and goes down to y = -1, so it overlaps both the rock,
    // which starts at x = 0.7, and the ground. If it were solid, it would push the body away from
    // both.
    reach->SetSize(Vec3(3.0f));
    reach->SetTrigger(true);
    Box("Rock", Vec3(1.2f, 0.5f, 0.0f));  // inside the reach, clear of the solid box
    Steps(30);
    EXPECT_NEAR(dino->transform().position().x, 0.0f, 1e-3f) << "the reach does not push off the rock";
    EXPECT_NEAR(dino->transform().position().y, 0.5f, 0.01f) << "nor stand on the ground";
    EXPECT_EQ(ContactLog::Count("Dino.TriggerEnter(Rock)"), 1);
    // The enter takes the first of the 30 steps and a stay each of the other 29.
    EXPECT_EQ(ContactLog::Count("Dino.TriggerStay(Rock)"), 29);
    EXPECT_EQ(ContactLog::Count("Dino.CollisionEnter(Ground)"), 1) << "the solid box collides as before";
    // Both colliders on the object belong to the same body.
    EXPECT_EQ(reach->body(), dino->GetComponent<RigidBody>());
}
