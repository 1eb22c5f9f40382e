#include "engine/services/loopback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/services/config_json.h"

namespace engine::services {
namespace {
// A TCP socket bound to 127.0.0.1 on an ephemeral port; optionally listening.
class BoundSocket {
 public:
  explicit BoundSocket(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("loopback server: no socket available");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below writes the chosen one back into
    // `address`.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // The socket is closed by hand on failure because a constructor that throws never gets its
    // destructor run.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        (listening && ::listen(fd_, 16) != 0)) {
      ::close(fd_);
      throw std::runtime_error("loopback server: cannot bind a port on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
  }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  ~BoundSocket() { ::close(fd_); }
  int Port() const { return port_; }
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};
}  // namespace

// Lives on the heap and is handed on by pointer, so its address stays the same; the threads and
// the request handler hold references into it.
struct LoopbackServer::Impl {
  std::unique_ptr<BoundSocket> socket;      // Refusing and Silent
  std::unique_ptr<httplib::Server> server;  // Answering
  std::thread thread;
  std::atomic<int> answered{0};
  std::atomic<int> connections{0};
  int port = 0;
  // Dripping: the pacing waits on this, so stopping never waits out an interval.
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;

  // Ends both kinds of thread: stop() makes listen_after_bind return, and `stopping` ends the drip
  // loop. The join has to happen here, before the members that the thread uses are destroyed.
  ~Impl() {
    if (server) server->stop();
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

  // Waits one interval; false when the server is stopping.
  bool Pause(std::chrono::milliseconds interval) {
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value, so a plain timeout gives false and Pause gives true.
    // The predicate also covers a stop that was set before the wait began.
    return !wake.wait_for(lock, interval, [this] { return stopping; });
  }

  bool Stopping() {
    std::lock_guard lock(mutex);
    return stopping;
  }

  // Serves one client at a time; others wait in the listen queue meanwhile. The request is never
  // read, since the reply does not depend on it.
  void Drip(LoopbackServer::Drip part, std::chrono::milliseconds interval, int maxDrips) {
    while (!Stopping()) {
      pollfd waiting{socket->Fd(), POLLIN, 0};
      // The 20 ms limit lets an idle loop look at `stopping` again; `wake` cannot interrupt a
      // poll.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept4(socket->Fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++connections;
      auto send = [client](const std::string& text) {
        // MSG_NOSIGNAL turns a write to a departed client into an error instead of a SIGPIPE that
        // would end the process. A short write counts as failure too.
        return ::send(client, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
      };
      bool open = send("HTTP/1.1 200 OK\r\n");
      if (open && part == LoopbackServer::Drip::kBody) {
        // Promises far more than the drips usually deliver, so the client goes on waiting for the
        // rest of the body.
        open = send("Content-Type: text/plain\r\nContent-Length: 1000000\r\n\r\n");
      }
      // The pause comes before each piece: with an interval of 100 ms and maxDrips 3, pieces go
      // out at about 100, 200 and 300 ms, then the connection closes. In header mode the blank
      // line that ends the headers is never sent.
      for (int i = 0; open && i < maxDrips && Pause(interval); ++i) {
        open = send(part == LoopbackServer::Drip::kHeaders ? "X-Drip-" + std::to_string(i) + ": 1\r\n" : "x");
      }
      ::close(client);
    }
  }
};

LoopbackServer::LoopbackServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LoopbackServer::~LoopbackServer() = default;

std::unique_ptr<LoopbackServer> LoopbackServer::Answering(int status, std::string body,
                                                          std::string contentType) {
  auto impl = std::make_unique<Impl>();
  impl->server = std::make_unique<httplib::Server>();
  httplib::Server& server = *impl->server;
  server.new_task_queue = [] { return new httplib::ThreadPool(2); };
  std::atomic<int>& answered = impl->answered;
  // The handler runs on the pool's threads, hence the atomic counter.
  server.Get(".*", [status, body = std::move(body), contentType = std::move(contentType), &answered](
                       const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, contentType.c_str());
    ++answered;
  });
  // Binding here, not on the thread, makes the port known and a failure throwable before the
  // thread exists.
  impl->port = server.bind_to_any_port("127.0.0.1");
  if (impl->port <= 0) throw std::runtime_error("loopback server: cannot bind a port on 127.0.0.1");
  impl->thread = std::thread([&server] { server.listen_after_bind(); });
  // Stopping a server that has not begun listening would leave its thread running for ever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server.is_running() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!server.is_running()) throw std::runtime_error("loopback server: the server did not start");
  return std::unique_ptr<LoopbackServer>(new LoopbackServer(std::move(impl)));
}

// Bound but not listening: connections are refused, and holding the port keeps another program
// from taking it.
std::unique_ptr<LoopbackServer> LoopbackServer::Refusing() {
  auto impl = std::make_unique<Impl>();
  impl->socket = std::make_unique<BoundSocket>(/*listening=*/false);
  impl->port = impl->socket->Port();
  return std::unique_ptr<LoopbackServer>(new LoopbackServer(std::move(impl)));
}

// The system completes connections into the listen queue, but nothing accepts them, so a client
// connects and then hears nothing.
std::unique_ptr<LoopbackServer> LoopbackServer::Silent() {
  auto impl = std::make_unique<Impl>();
  impl->socket = std::make_unique<BoundSocket>(/*listening=*/true);
  impl->port = impl->socket->Port();
  return std::unique_ptr<LoopbackServer>(new LoopbackServer(std::move(impl)));
}

// A network error has to show as a failed connection, not as an HTTP status, so status and body
// are ignored then.
std::unique_ptr<LoopbackServer> LoopbackServer::ForGeo(const GeoAnswer& answer) {
  if (answer.networkError) return Refusing();
  return Answering(answer.status, answer.body);
}

std::unique_ptr<LoopbackServer> LoopbackServer::Dripping(Drip part, std::chrono::milliseconds interval,
                                                         int maxDrips) {
  auto impl = std::make_unique<Impl>();
  impl->socket = std::make_unique<BoundSocket>(/*listening=*/true);
  impl->port = impl->socket->Port();
  Impl& running = *impl;
  impl->thread =
      std::thread([&running, part, interval, maxDrips] { running.Drip(part, interval, maxDrips); });
  return std::unique_ptr<LoopbackServer>(new LoopbackServer(std::move(impl)));
}

int LoopbackServer::Port() const { return impl_->port; }

// Only the dripping server counts connections; for the others this stays 0.
int LoopbackServer::ConnectionCount() const { return impl_->connections.load(); }

// The path is joined on as given, so it must bring its own leading slash.
std::string LoopbackServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

int LoopbackServer::AnsweredCount() const { return impl_->answered.load(); }

GeoAnswer ParseGeoAnswer(const nlohmann::json& value) {
  const std::string path = "geo";
  detail::RequireObject(value, path);
  GeoAnswer answer;
  if (value.contains("error")) {
    // "error" stands alone: giving "status" or "body" beside it is rejected as an unknown key.
    detail::RejectUnknownKeys(value, path, {"error"});
    const std::string key = detail::KeyPath(path, "error");
    if (detail::ReadText(value.at("error"), key) != "network") {
      detail::Fail(key, "expected \"network\", got " + value.at("error").dump());
    }
    answer.networkError = true;
    return answer;
  }
  detail::RejectUnknownKeys(value, path, {"status", "body"});
  if (value.contains("status")) {
    const std::string key = detail::KeyPath(path, "status");
    const long long status = detail::ReadInteger(value.at("status"), key);
    // Checked as long long before the narrowing to int, so a huge number is reported rather than
    // cut down to a plausible status.
    if (status < 100 || status > 599)
      detail::Fail(key, "expected an HTTP status from 100 to 599, got " + value.at("status").dump());
    answer.status = static_cast<int>(status);
  }
  if (value.contains("body")) answer.body = detail::ReadText(value.at("body"), detail::KeyPath(path, "body"));
  return answer;
}

}  // namespace engine::services
