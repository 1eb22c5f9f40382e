#pragma once
// Multicast events: handlers run in the order attached. Attaching during a raise takes effect from
// the next raise; a handler detached during a raise is not called any more, even in that raise.
// Raising with no handlers does nothing. A Connection detaches its handler when it goes away, so a
// component that keeps its connections never leaves a handler behind.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Detach(std::uint64_t id) = 0;
};
}  // namespace detail

// Move-only handle of one attached handler; detaches on destruction or Disconnect().
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
  Connection(Connection&& other) noexcept : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      core_ = std::move(other.core_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (id_ == 0) return;
    if (auto core = core_.lock()) core->Detach(id_);
    id_ = 0;
  }
  bool Connected() const { return id_ != 0 && !core_.expired(); }

 private:
  std::weak_ptr<detail::EventCore> core_;
  std::uint64_t id_ = 0;
};

// A group of connections released together (typically a component's).
class Connections {
 public:
  void Add(Connection connection) { list_.push_back(std::move(connection)); }
  Connections& operator+=(Connection connection) {
    Add(std::move(connection));
    return *this;
  }
  void Clear() { list_.clear(); }
  std::size_t Size() const { return list_.size(); }

 private:
  std::vector<Connection> list_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : core_(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  [[nodiscard]] Connection Attach(Handler handler) {
    std::uint64_t id = core_->Add(std::move(handler));
    return Connection(core_, id);
  }
  // Attaches for the event's whole life (no handle to detach with).
  void AttachForever(Handler handler) { core_->Add(std::move(handler)); }
  void DetachAll() { core_->Clear(); }

  void Raise(Args... args) const {
    Core& core = *core_;
    auto keepAlive = core_;  // a handler may destroy the owner of this event
    ++core.raising;
    const std::size_t count = core.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (core.entries[i].id == 0) continue;
      // Copy: the handler may attach more handlers and reallocate the list.
      Handler handler = core.entries[i].handler;
      handler(args...);
    }
    if (--core.raising == 0 && core.dirty) core.Compact();
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  std::size_t HandlerCount() const {
    std::size_t n = 0;
    for (const auto& entry : core_->entries) n += entry.id != 0 ? 1 : 0;
    return n;
  }
  bool Empty() const { return HandlerCount() == 0; }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
  };
  struct Core final : detail::EventCore {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    int raising = 0;
    bool dirty = false;

    std::uint64_t Add(Handler handler) {
      entries.push_back({nextId, std::move(handler)});
      return nextId++;
    }
    void Detach(std::uint64_t id) override {
      for (auto& entry : entries) {
        if (entry.id != id) continue;
        entry.id = 0;
        if (raising > 0) {
          dirty = true;
        } else {
          Compact();
        }
        return;
      }
    }
    void Clear() {
      for (auto& entry : entries) entry.id = 0;
      if (raising > 0) {
        dirty = true;
      } else {
        entries.clear();
      }
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
      dirty = false;
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace engine
