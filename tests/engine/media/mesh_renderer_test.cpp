/*
 * Checks how a MeshRenderer treats its material and how content sets its fields. A shared material
 * is seen by every renderer that holds it, until a call to material() gives one renderer a copy of
 * its own; setting a shared material again discards that copy. The last test binds mesh names
 * through the registered type and reads them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/content_error.h"
#include "engine/media/media_types.h"
#include "engine/media/mesh_renderer.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

// Makes a new object on each call, so sharing happens only when a test hands the same pointer to
// two renderers.
std::shared_ptr<Material> Red() {
  auto m = std::make_shared<Material>();
  m->name = "Red";
  m->color = {1, 0, 0, 1};
  return m;
}

TEST(MeshRenderer, MaterialIsCopiedOnFirstUseAndSharedMaterialIsShared) {
  World world;
  MeshRenderer& a = world.CreateObject("A").AddComponent<MeshRenderer>();
  MeshRenderer& b = world.CreateObject("B").AddComponent<MeshRenderer>();
  auto red = Red();
  a.SetSharedMaterial(red);
  b.SetSharedMaterial(red);

  // Changing the shared material shows on both.
  red->color = {0, 0, 0, 1};
  // Read after the change, so the renderers must look the colour up in the shared object and not
  // keep it from the time it was set.
  EXPECT_EQ(a.color(), (Color{0, 0, 0, 1}));
  EXPECT_EQ(b.color(), (Color{0, 0, 0, 1}));

  // A's own copy changes A only, and stays its own.
  Material& own = a.material();
  own.color = {0, 1, 0, 1};
  EXPECT_EQ(a.color(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(b.color(), (Color{0, 0, 0, 1}));
  EXPECT_EQ(red->color, (Color{0, 0, 0, 1}));
  EXPECT_EQ(own.name, "Red (Instance)");
  // Only the first call copies; a later one returns the same object, so edits made through it are
  // kept.
  EXPECT_EQ(&a.material(), &own);
  // Once a copy exists, sharedMaterial() returns that copy and no longer the red one.
  EXPECT_EQ(a.sharedMaterial().get(), &own);
  EXPECT_TRUE(a.hasOwnMaterial());

  // Assigning a shared material drops the copy.
  a.SetSharedMaterial(red);
  // The reference named own is not used from here on, as its object belonged to the dropped copy.
  EXPECT_FALSE(a.hasOwnMaterial());
  EXPECT_EQ(a.sharedMaterial(), red);
  // Asking again makes another copy, so the shared material still cannot be changed by way of
  // material().
  EXPECT_NE(&a.material(), red.get());
}

TEST(MeshRenderer, WithoutAMaterialDrawsWhiteAndGetsAWhiteCopy) {
  World world;
  GameObject& o = world.CreateObject("A");
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  // Has to be checked before material() is called, since that call gives the renderer a copy.
  EXPECT_EQ(r.sharedMaterial(), nullptr);
  EXPECT_EQ(r.color(), Color::White());
  EXPECT_EQ(r.material().color, Color::White());
  EXPECT_TRUE(r.isVisible());
  o.SetActive(false);
  EXPECT_FALSE(r.isVisible());
}

TEST(MeshRenderer, MeshNamesReadFromContent) {
  RegisterMediaTypes();
  World world;
  MeshRenderer& r = world.CreateObject("A").AddComponent<MeshRenderer>();
  const TypeInfo* info = TypeRegistry::Get().Find("MeshRenderer");
  ASSERT_NE(info, nullptr);
  NullBindContext context;
  for (const auto& [name, kind] :
       std::vector<std::pair<std::string, MeshKind>>{{"box", MeshKind::Box},
                                                     {"sphere", MeshKind::Sphere},
                                                     {"capsule", MeshKind::Capsule},
                                                     {"cylinder", MeshKind::Cylinder},
                                                     {"plane", MeshKind::Plane}}) {
    // The same renderer is bound again for each name, so a new value must replace the one before.
    info->Bind(&r, {{"mesh", name}}, context);
    EXPECT_EQ(r.mesh, kind);
    EXPECT_EQ(InspectComponent(r, "mesh"), name);
  }
  try {
    info->Bind(&r, {{"mesh", "teapot"}}, context);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.field(), "mesh");
    EXPECT_NE(e.message().find("teapot"), std::string::npos);
  }
  // Binds a single key; a field need not be accompanied by the others.
  info->Bind(&r, {{"enabled", false}}, context);
  EXPECT_FALSE(r.enabled());
}

}  // namespace
}  // namespace engine
