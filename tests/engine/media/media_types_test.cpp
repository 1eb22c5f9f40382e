/*
 * Checks which content keys the media components accept and what they do with them. A helper finds
 * the type in the registry, creates the component through it and binds JSON fields, and the tests
 * then read the members directly or through InspectComponent. Misspelt keys, values of the wrong
 * type and state that exists only while running must end in a ContentError. RegisterMediaTypes has
 * to come first, as the helper depends on the registry.
 */
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/reflect.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/media_types.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"
#include "tests/engine/media/media_test_support.h"

namespace engine {
namespace {

// Binds content fields the way a scene does, through the registered type.
template <typename T>
T& Build(World& world, const char* type, const nlohmann::json& fields) {
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  // The ASSERT macros return without a value and so cannot be used in a function that returns a
  // reference. The type therefore has to be registered before this is called.
  EXPECT_NE(info, nullptr) << type;
  GameObject& object = world.CreateObject(type);
  // Stays open until the function returns, so the fields are bound before the batch ends.
  World::Batch batch(world);
  Component& c = object.AddComponent(info->CreateComponent(), typeid(T));
  NullBindContext context;
  info->Bind(info->FromComponent(c), fields, context);
  // Throws std::bad_cast if the registered type creates something other than T.
  return dynamic_cast<T&>(c);
}

TEST(MediaTypes, ContentNamesTheFieldsOfEveryComponent) {
  RegisterMediaTypes();
  World world;

  auto& source = Build<AudioSource>(
      world, "AudioSource", {{"volume", 0.5}, {"loop", true}, {"playOnAwake", true}, {"enabled", false}});
  EXPECT_FLOAT_EQ(source.volume, 0.5f);
  EXPECT_TRUE(source.loop && source.playOnAwake);
  EXPECT_FALSE(source.enabled());
  // Disabled by its content, the source stays silent although playOnAwake is set.
  EXPECT_EQ(InspectComponent(source, "isPlaying"), false);

  // The keys are shorter than the members they fill: near sets nearClipPlane, far sets
  // farClipPlane and main sets isMain.
  auto& camera = Build<Camera>(
      world, "Camera",
      {{"fieldOfView", 40}, {"near", 0.1}, {"far", 50}, {"main", true}, {"postProcessing", false}});
  EXPECT_FLOAT_EQ(camera.fieldOfView, 40);
  EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(camera.farClipPlane, 50);
  EXPECT_TRUE(camera.isMain);
  EXPECT_FALSE(camera.postProcessing);
  EXPECT_EQ(InspectComponent(camera, "main"), true);

  auto& fx = Build<ParticleSystem>(
      world, "ParticleSystem",
      {{"playOnAwake", false}, {"color", {1, 0, 0}}, {"count", 12}, {"lifetime", 0.25}});
  EXPECT_EQ(fx.count, 12);
  EXPECT_EQ(fx.color, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(fx.isPlaying());

  auto& trail =
      Build<TrailRenderer>(world, "TrailRenderer",
                           {{"time", 0.3}, {"width", 0.05}, {"color", {1, 1, 0, 0.5}}, {"emitting", false}});
  EXPECT_FLOAT_EQ(trail.time, 0.3f);
  EXPECT_FALSE(trail.emitting);

  // Content gives the light type as a number, here 1 for Point.
  auto& light = Build<Light>(world, "Light", {{"enabled", false}, {"lightType", 1}, {"intensity", 2}});
  EXPECT_FALSE(light.enabled());
  EXPECT_EQ(light.lightType, LightType::Point);

  auto& anim = Build<Animator>(world, "Animator",
                               {{"speed", 2}, {"enabled", false}, {"keepAnimatorStateOnDisable", true}});
  EXPECT_FLOAT_EQ(anim.speed, 2);
  anim.SetBool("View", true);
  // The parameter is kept and shown even though no controller declares it.
  EXPECT_EQ(InspectComponent(anim, "parameters"), (nlohmann::json{{"View", true}}));
  EXPECT_EQ(InspectComponent(anim, "controller"), nullptr);
}

TEST(MediaTypes, UnknownFieldsAndRunTimeStateAreRefused) {
  RegisterMediaTypes();
  World world;
  EXPECT_THROW(Build<AudioSource>(world, "AudioSource", {{"volumme", 1}}), ContentError);
  // isPlaying can be inspected, as the test above does, but content may not set it.
  EXPECT_THROW(Build<AudioSource>(world, "AudioSource", {{"isPlaying", true}}), ContentError);
  EXPECT_THROW(Build<Camera>(world, "Camera", {{"fieldOfView", "wide"}}), ContentError);
  EXPECT_EQ(TypeRegistry::Get().Find("Renderer")->isComponent(), false);  // only its kinds are placed
  EXPECT_TRUE(TypeRegistry::Get().Find("Material")->isRecord());
  EXPECT_TRUE(TypeRegistry::Get().Find("AnimatorController")->isRecord());
}

}  // namespace
}  // namespace engine
