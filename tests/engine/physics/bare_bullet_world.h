#pragma once
// A Bullet world of its own, without the engine around it, for the tests of what the engine hands
// Bullet's dispatcher (its own contact tests): stepped at the game's fixed step, its contacts counted.
#include <btBulletDynamicsCommon.h>

namespace engine::physics::testing {

class BareBulletWorld {
 public:
  btCollisionDispatcher& dispatcher() { return dispatcher_; }
  btDiscreteDynamicsWorld& world() { return world_; }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world_.stepSimulation(0.02f, 0, 0.02f);
  }
  int ContactPoints() const {
    int points = 0;
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i)
      points += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts();
    return points;
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
};

}  // namespace engine::physics::testing
