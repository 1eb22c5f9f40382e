/*
 * Registers C++ types under names, then uses those descriptions to fill live components from JSON,
 * read their members and call their operations. The registry is shared by all the tests, while
 * each test gets its own world and a context that resolves object references in it. A base must be
 * registered before a type derived from it. Failures while binding arrive as ContentError,
 * carrying the path of the field and a message.
 */
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

struct Route {
  std::vector<Vec3> points;
  float speed = 1;
  // A nested record describes itself the same way a component does, which is what gives errors
  // inside it dotted paths such as route.speed.
  static void Reflect(TypeBuilder<Route>& t) {
    t.Field("points", &Route::points).Field("speed", &Route::speed);
  }
};

class Shooter : public Component {
 public:
  float delay = 0.5f;
  bool canShoot = false;
  int shots = 0;
  std::string label;
  Route route;
  Ref<GameObject> target;
  int lastArg = 0;
  // The kind of entry decides what is allowed: a Field can be set from JSON, State can be
  // inspected but is refused when binding, and a Property is computed when read. lastArg is left
  // out, as the tests read it directly.
  static void Reflect(TypeBuilder<Shooter>& t) {
    t.Field("delay", &Shooter::delay)
        .Field("canShoot", &Shooter::canShoot)
        .Field("label", &Shooter::label)
        .Field("route", &Shooter::route)
        .Field("target", &Shooter::target)
        .State("shots", &Shooter::shots)
        .Property("isReady", [](const Shooter& s) { return s.canShoot && s.shots == 0; })
        .Operation("Fire", &Shooter::Fire)
        .Operation("FireTimes", &Shooter::FireTimes);
  }
  void Fire() { ++shots; }
  void FireTimes(int n) { lastArg = n; }
};

class BossShooter : public Shooter {
 public:
  float health = 100;
  // Lists only what this type adds. The Shooter members come from naming Shooter as the base at
  // registration.
  static void Reflect(TypeBuilder<BossShooter>& t) { t.Field("health", &BossShooter::health); }
};

// Resolves {"ref": name} against roots of a world.
class WorldContext : public BindContext {
 public:
  explicit WorldContext(World& w) : world_(w) {}
  GameObject* ResolveObject(const nlohmann::json& r) override {
    // The true argument includes inactive objects, so content may refer to something that starts
    // out hidden.
    GameObject* o = world_.FindObject(r.at("ref").get<std::string>(), true);
    // The error is thrown without a field name, as this code does not know which field is being
    // bound; the caught error still names target.
    if (!o) throw ContentError("no object '" + r.at("ref").get<std::string>() + "'");
    return o;
  }
  std::shared_ptr<void> ResolveResource(std::string_view, const nlohmann::json&,
                                        const std::type_info&) override {
    // No field reflected here is a resource, so null is enough.
    return nullptr;
  }

 private:
  World& world_;
};

struct Reflection : ::testing::Test {
  // Runs once for the suite, because the registrations outlast each test's world.
  static void SetUpTestSuite() {
    TypeRegistry::Get().RegisterRecord<Route>("Route");
    TypeRegistry::Get().RegisterComponent<Shooter>("Shooter");
    TypeRegistry::Get().RegisterComponent<BossShooter, Shooter>("BossShooter");
  }
  // Must stay above context, which is built from a reference to it.
  World world;
  WorldContext context{world};
};

TEST_F(Reflection, BindsEveryKindOfFieldFromJson) {
  world.CreateObject("Player");
  Shooter& s = world.CreateObject("S").AddComponent<Shooter>();
  const TypeInfo* info = TypeRegistry::Get().Find("Shooter");
  ASSERT_NE(info, nullptr);
  // The last argument lists keys for Bind to pass over. Without it, "type" would be reported as an
  // unknown field, as "speedy" is in the error cases.
  info->Bind(info->FromComponent(s), nlohmann::json::parse(R"({
      "type": "Shooter", "delay": 1.5, "canShoot": true, "label": "sniper",
      "route": {"points": [[0,0,0],[1,2,3]], "speed": 4},
      "target": {"ref": "Player"}})"),
             context, {"type"});
  EXPECT_FLOAT_EQ(s.delay, 1.5f);
  EXPECT_TRUE(s.canShoot);
  EXPECT_EQ(s.label, "sniper");
  ASSERT_EQ(s.route.points.size(), 2u);
  EXPECT_EQ(s.route.points[1], (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(s.route.speed, 4);
  EXPECT_EQ(s.target.Get(), world.FindObject("Player"));
}

struct BadField {
  const char* json;
  const char* field;
  const char* message;
};

TEST_F(Reflection, ErrorsNameTheField) {
  Shooter& s = world.CreateObject("S").AddComponent<Shooter>();
  const TypeInfo* info = TypeRegistry::Get().Find("Shooter");
  // A bad list element is reported against the list: [[1,2]] lacks a third coordinate, so the
  // field stays route.points and the message says item 0.
  const BadField cases[] = {
      {R"({"delay": "fast"})", "delay", "expected a number"},
      {R"({"speedy": 1})", "speedy", "unknown field"},
      {R"({"shots": 3})", "shots", "run-time state"},
      {R"({"route": {"speed": "x"}})", "route.speed", "expected a number"},
      {R"({"route": {"points": [[1,2]]}})", "route.points", "item 0"},
      {R"({"target": {"ref": "Nobody"}})", "target", "no object 'Nobody'"},
      {R"({"canShoot": 3})", "canShoot", "true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      info->Bind(info->FromComponent(s), nlohmann::json::parse(c.json), context);
      // Reached only when Bind accepts the bad input; without it, a case that throws nothing would
      // pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
    }
  }
}

TEST_F(Reflection, InspectReadsFieldsStateAndProperties) {
  Shooter& s = world.CreateObject("S").AddComponent<Shooter>();
  GameObject& hidden = world.CreateObject("Hidden");
  hidden.SetActive(false);
  // The target is set but inactive, so reading false below reflects its active flag and not an
  // empty reference.
  s.target = &hidden;
  s.canShoot = true;
  EXPECT_EQ(InspectComponent(s, "delay"), 0.5f);
  EXPECT_EQ(InspectComponent(s, "shots"), 0);
  EXPECT_EQ(InspectComponent(s, "isReady"), true);
  EXPECT_EQ(InspectComponent(s, "target"), false);  // an object reads as its active flag
  EXPECT_THROW(InspectComponent(s, "nothing"), ContentError);
}

TEST_F(Reflection, OperationsAreCallableByName) {
  Shooter& s = world.CreateObject("S").AddComponent<Shooter>();
  EXPECT_TRUE(HasOperation(s, "Fire"));
  InvokeOperation(s, "Fire", nullptr);
  // The JSON number is converted to the int parameter; Fire takes no parameter and is given null.
  InvokeOperation(s, "FireTimes", 3);
  EXPECT_EQ(s.shots, 1);
  EXPECT_EQ(s.lastArg, 3);
  // A wrong argument type and an unknown operation name both raise ContentError.
  EXPECT_THROW(InvokeOperation(s, "FireTimes", "three"), ContentError);
  EXPECT_THROW(InvokeOperation(s, "Reload", nullptr), ContentError);
}

TEST_F(Reflection, DerivedTypesInheritFieldsAndOperations) {
  BossShooter& b = world.CreateObject("B").AddComponent<BossShooter>();
  const TypeInfo* info = TypeRegistry::Get().Find("BossShooter");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsA(*TypeRegistry::Get().Find("Shooter")));
  // One Bind call through the derived description sets both its own health and the inherited
  // delay.
  info->Bind(info->FromComponent(b), nlohmann::json::parse(R"({"health": 50, "delay": 2})"), context);
  EXPECT_FLOAT_EQ(b.health, 50);
  EXPECT_FLOAT_EQ(b.delay, 2);
  InvokeOperation(b, "Fire", nullptr);
  EXPECT_EQ(b.shots, 1);
  // The component reports its most derived type, and by the same pointer Find returns, so
  // descriptions can be compared by address.
  EXPECT_EQ(b.type(), info);
}

// Types only this test registers: a derived type offered before its base.
class Turret : public Component {
 public:
  float range = 10;
  static void Reflect(TypeBuilder<Turret>& t) { t.Field("range", &Turret::range); }
};
class TwinTurret : public Turret {
 public:
  // Adds nothing of its own, so binding range on a TwinTurret can work only through the inherited
  // description.
  static void Reflect(TypeBuilder<TwinTurret>&) {}
};

TEST_F(Reflection, ADerivedTypeRegisteredBeforeItsBaseFailsLoudlyAndLeavesNothingBehind) {
  EXPECT_THROW((TypeRegistry::Get().RegisterComponent<TwinTurret, Turret>("TwinTurret")), std::logic_error);
  // The failed attempt must not keep the name, since the same name is registered again below.
  EXPECT_EQ(TypeRegistry::Get().Find("TwinTurret"), nullptr);
  // In the right order it gets the base's fields.
  TypeRegistry::Get().RegisterComponent<Turret>("Turret");
  const TypeInfo& twin = TypeRegistry::Get().RegisterComponent<TwinTurret, Turret>("TwinTurret");
  EXPECT_TRUE(twin.IsA(*TypeRegistry::Get().Find("Turret")));
  TwinTurret& t = world.CreateObject("T").AddComponent<TwinTurret>();
  twin.Bind(twin.FromComponent(t), nlohmann::json::parse(R"({"range": 25})"), context);
  EXPECT_FLOAT_EQ(t.range, 25);
}

TEST_F(Reflection, StaticsAreReadByOwnerAndName) {
  int level = 4;
  TypeRegistry::Get().RegisterStatic("Progress", "Level", [&] { return nlohmann::json(level); });
  const StaticProperty* p = TypeRegistry::Get().FindStatic("Progress", "Level");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->read(), 4);
  // A known owner with an unknown name gives null, not an exception, so callers have to test the
  // pointer.
  EXPECT_EQ(TypeRegistry::Get().FindStatic("Progress", "Nope"), nullptr);
}

}  // namespace
}  // namespace engine
