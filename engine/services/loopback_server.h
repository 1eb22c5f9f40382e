#pragma once
// A web server on 127.0.0.1 for headless runs and tests: it stands in for outside services such as
// the geolocation lookup, on an ephemeral port so runs never collide. Three kinds:
//   Answering — every GET, whatever its path, gets the configured status and body;
//   Refusing  — the port is held but nobody listens: every GET fails as a network error;
//   Silent    — connections are taken but never answered: every GET runs into its timeout;
//   Dripping  — the answer trickles in, one header line (or one body byte) every interval, so no
//               single wait for data ever runs out: only a bound on the whole request ends it.
#include <chrono>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine::services {

// A scenario's "geo" key: {"status": 200, "body": "..."} or {"error": "network"}.
struct GeoAnswer {
  bool networkError = false;
  int status = 200;
  std::string body;
};
// Throws ServiceConfigError naming the key ("geo.status: ...").
GeoAnswer ParseGeoAnswer(const nlohmann::json& value);

class LoopbackServer {
 public:
  // Each throws std::runtime_error when no port can be had.
  static std::unique_ptr<LoopbackServer> Answering(int status, std::string body,
                                                   std::string contentType = "application/json");
  static std::unique_ptr<LoopbackServer> Refusing();
  static std::unique_ptr<LoopbackServer> Silent();
  static std::unique_ptr<LoopbackServer> ForGeo(const GeoAnswer& answer);
  enum class Drip { kHeaders, kBody };
  // Drips at most `maxDrips` pieces per connection (then closes it), paced by the server itself.
  static std::unique_ptr<LoopbackServer> Dripping(Drip part, std::chrono::milliseconds interval,
                                                  int maxDrips = 2000);

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  int Port() const;
  // "http://127.0.0.1:PORT" followed by `path` (which should start with '/').
  std::string Url(std::string_view path = "/") const;
  // GET requests answered so far (Answering servers only).
  int AnsweredCount() const;
  // Connections accepted so far (Dripping servers only).
  int ConnectionCount() const;

 private:
  struct Impl;
  explicit LoopbackServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::services
