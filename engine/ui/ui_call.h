#pragma once
// What a control does when it is used, as content declares it:
//
//   "onClick": [{"target": {"ref": "WinCanvas"}, "call": "PlayNextLevel"},
//               {"target": {"ref": "Tabs", "component": "TabsCanvas"}, "call": "SelectCategory", "arg": 2}]
//
// Each call runs the named bindable operation on the first component of the target object that has
// it (or on the component the reference names). "arg" is passed to an operation that takes one; for
// an event that carries a value (a slider's onValueChanged), a call without "arg" passes that value.
// A call of "SetActive" on an object where no component has that operation shows or hides the object
// itself ("arg": true/false), as designers are used to.
//
// A UiEvent runs its content calls in list order, then the handlers code attached, in the order
// attached. A call that fails (its target removed, no such operation, a bad argument) is logged
// for developers and skipped; the other calls still run.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace engine {

struct UiCall {
  Ref<GameObject> target;
  std::string component;  // the type name the reference picked, empty: any component
  std::string call;       // the operation
  nlohmann::json arg;     // null: none given
};

// Runs `calls` in order; `value` is the event's value (nullptr for an event without one).
void RunUiCalls(const std::vector<UiCall>& calls, const nlohmann::json* value);

template <>
struct FieldCodec<UiCall> {
  static void Bind(UiCall& v, const nlohmann::json& j, BindContext& context);
  static nlohmann::json Inspect(const UiCall& v);
};

template <typename... Args>
class UiEvent {
  static_assert(sizeof...(Args) <= 1, "a UI event carries at most one value");

 public:
  using Handler = typename Event<Args...>::Handler;

  std::vector<UiCall> calls;  // from content

  [[nodiscard]] Connection Attach(Handler handler) { return event_.Attach(std::move(handler)); }
  void AttachForever(Handler handler) { event_.AttachForever(std::move(handler)); }
  std::size_t HandlerCount() const { return event_.HandlerCount(); }

  void Invoke(Args... args) const {
    if (!calls.empty()) {
      if constexpr (sizeof...(Args) == 0) {
        RunUiCalls(calls, nullptr);
      } else {
        const nlohmann::json value = (FieldCodec<std::decay_t<Args>>::Inspect(args), ...);
        RunUiCalls(calls, &value);
      }
    }
    event_.Raise(args...);
  }

 private:
  Event<Args...> event_;
};

template <typename... Args>
struct FieldCodec<UiEvent<Args...>> {
  static void Bind(UiEvent<Args...>& v, const nlohmann::json& j, BindContext& context) {
    FieldCodec<std::vector<UiCall>>::Bind(v.calls, j, context);
  }
  static nlohmann::json Inspect(const UiEvent<Args...>& v) {
    return FieldCodec<std::vector<UiCall>>::Inspect(v.calls);
  }
};

}  // namespace engine
