#pragma once
// The attribution starter: one per run (it sits in the start scene and keeps itself across loads; a
// second one removes itself). The consent flow calls InitAdjust when consent is not needed, and each
// time it closes with analytics consent; the service counts the first start and ignores the rest.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class AdjustManager : public engine::Component {
 public:
  static inline engine::Ref<AdjustManager> instance;

  // Builds the configuration from the app token (a setting), creates the service's scene object
  // (kept across loads) and asks the service to start.
  void InitAdjust();

  static void Reflect(engine::TypeBuilder<AdjustManager>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Torvex
