#pragma once
// Safe references between scene objects and components. A Ref reads as absent (nullptr) once its
// target has been removed, instead of dangling.
#include <memory>

namespace engine {

// Base of everything a Ref can point at: owns the token that Refs watch.
class Trackable {
 public:
  Trackable() : token_(std::make_shared<char>(0)) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() = default;

  std::weak_ptr<const void> Token() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : token_(target ? target->Token() : std::weak_ptr<const void>{}), ptr_(target) {}
  Ref(T& target) : Ref(&target) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return ptr_ != nullptr && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    token_.reset();
    ptr_ = nullptr;
  }

 private:
  std::weak_ptr<const void> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
