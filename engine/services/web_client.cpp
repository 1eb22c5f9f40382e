/*
 * Runs GET requests one at a time on a worker thread and hands the results back on the thread that
 * calls Pump(). Get() queues a job and starts the worker on first use; WorkerLoop() takes jobs in
 * order, Perform() does the blocking exchange, and Pump() runs the callbacks. mutex_ guards the
 * job and result queues, the stop flag and the pointer to the active client. pending_ and worker_
 * are touched outside it, so Get() and Pump() belong on one thread.
 */
#include "engine/services/web_client.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine::services {
namespace {
using Clock = std::chrono::steady_clock;

// Only `text` is folded to lower case, so `prefix` must already be lower case or it can never
// match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

WebResponse Failure(WebError error, std::string text) {
  WebResponse response;
  response.error = error;
  response.errorText = std::move(text);
  return response;
}

void SetTimeouts(httplib::Client& client, double seconds) {
  // The floor of one millisecond avoids a zero timeout. The client takes whole seconds and the
  // remaining microseconds separately: 2.5 becomes 2 and 500000.
  const auto total = std::chrono::microseconds(static_cast<long long>(std::max(seconds, 0.001) * 1e6));
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(total);
  const auto rest = total - whole;
  client.set_connection_timeout(whole.count(), rest.count());
  client.set_read_timeout(whole.count(), rest.count());
  client.set_write_timeout(whole.count(), rest.count());
}
}  // namespace

const char* ToString(WebError error) {
  switch (error) {
    case WebError::kNone:
      return "none";
    case WebError::kNetwork:
      return "network";
    case WebError::kTimeout:
      return "timeout";
  }
  return "?";
}

std::optional<HttpAddress> ParseHttpAddress(std::string_view url) {
  HttpAddress address;
  if (StartsWithNoCase(url, "https://")) {
    address.secure = true;
    address.port = 443;
    url.remove_prefix(8);
  } else if (StartsWithNoCase(url, "http://")) {
    url.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Refusing spaces and control characters keeps line breaks out of the request line. The
    // unsigned cast matters: where char is signed, bytes from 0x80 up would be negative and be
    // refused as well.
    if (byte <= 0x20 || byte == 0x7f) return std::nullopt;
  }
  if (const auto hash = url.find('#'); hash != std::string_view::npos) url = url.substr(0, hash);

  const std::size_t authorityEnd = url.find_first_of("/?");
  std::string_view authority = url.substr(0, authorityEnd);
  std::string_view target =
      authorityEnd == std::string_view::npos ? std::string_view() : url.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in addresses

  std::string_view portText;
  // A bracketed IPv6 host has colons of its own, so the port is looked for after the bracket:
  // "[::1]:8080" gives host "::1" and port 8080. Perform() puts the brackets back.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    address.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
      if (portText.empty()) return std::nullopt;
    }
  } else {
    const std::size_t colon = authority.find(':');
    address.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return std::nullopt;
    }
  }
  if (address.host.empty()) return std::nullopt;
  if (!portText.empty()) {
    int port = 0;
    for (char c : portText) {
      // Testing the running value before each further digit keeps it from overflowing: "999999" is
      // refused at its sixth digit, when port is already 99999. A five-digit excess such as
      // "70000" is caught after the loop.
      if (c < '0' || c > '9' || port > 65535) return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    address.port = port;
  }
  address.target = target.empty()          ? "/"
                   : target.front() == '?' ? std::string("/").append(target)
                                           : std::string(target);
  return address;
}

// Queued and undelivered requests are dropped without their callbacks being run. Stopping the
// active client cuts short the exchange that join() would otherwise wait for.
WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    if (current_ != nullptr) current_->stop();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void WebClient::Get(std::string url, double timeoutSeconds, Callback done) {
  ++pending_;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(url), timeoutSeconds, std::move(done)});
  }
  // The job is queued before the thread starts, so the worker finds it even if the notification
  // comes before it begins to wait.
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  wake_.notify_one();
}

void WebClient::Pump() {
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    delivering_.swap(finished_);
  }
  // Callbacks run outside the lock: they may send the next request.
  for (auto& finished : delivering_) {
    // Counted down before the callback, so a callback that looks at the count no longer sees its
    // own request.
    --pending_;
    if (finished.done) finished.done(finished.response);
  }
  delivering_.clear();
}

bool WebClient::HasFinished() {
  std::lock_guard lock(mutex_);
  return !finished_.empty();
}

void WebClient::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Perform() blocks on the network and takes mutex_ itself, so it must be called unlocked;
    // Get() and Pump() stay usable meanwhile.
    lock.unlock();
    WebResponse response = Perform(job);
    lock.lock();
    if (stopping_) return;
    finished_.push_back({std::move(response), std::move(job.done)});
  }
}

WebResponse WebClient::Perform(const Job& job) {
  const auto address = ParseHttpAddress(job.url);
  if (!address) return Failure(WebError::kNetwork, "not a well-formed http or https address");
  // A zero, negative or non-finite timeout falls back to 10 seconds.
  const double timeout =
      std::isfinite(job.timeoutSeconds) && job.timeoutSeconds > 0.0 ? job.timeoutSeconds : 10.0;

  const bool bracketHost = address->host.find(':') != std::string::npos;
  const std::string origin = std::string(address->secure ? "https://" : "http://") +
                             (bracketHost ? "[" : "") + address->host + (bracketHost ? "]" : "") + ":" +
                             std::to_string(address->port);
  httplib::Client client(origin);
  if (!client.is_valid()) return Failure(WebError::kNetwork, "the address cannot be reached by this client");
  client.enable_server_certificate_verification(true);
  SetTimeouts(client, timeout);
  client.set_keep_alive(false);
  // A redirect is therefore delivered as an ordinary response with its 3xx status.
  client.set_follow_location(false);
  {
    // Checking stopping_ and publishing current_ under one lock leaves no gap: either the
    // destructor finds the client and stops it, or this request sees the flag and never starts.
    std::lock_guard lock(mutex_);
    if (stopping_) return Failure(WebError::kNetwork, "stopped");
    current_ = &client;
  }

  const auto start = Clock::now();
  const auto deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  bool pastDeadline = false;
  bool tooLarge = false;
  std::string body;
  auto receive = [&](const char* data, std::size_t length) {
    // Checked before appending, so the body never grows past the limit; returning false makes the
    // client abandon the transfer.
    if (body.size() + length > kMaxBodyBytes) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  };
  auto progress = [&](std::uint64_t, std::uint64_t) {
    pastDeadline = Clock::now() > deadline;
    return !pastDeadline;
  };
  // The socket timeouts bound each wait for data, not the request: a server that sends a header line
  // now and then would hold it for ever. The watchdog stops the client once the whole request is late.
  std::mutex watchMutex;
  std::condition_variable watchWake;
  bool finished = false;
  bool expired = false;
  std::thread watchdog([&] {
    std::unique_lock lock(watchMutex);
    // Returns false when the deadline passes with `finished` still unset; a request that ends in
    // time wakes it early and leaves `expired` false.
    if (!watchWake.wait_until(lock, deadline, [&] { return finished; })) {
      expired = true;
      client.stop();
    }
  });
  httplib::Result result = client.Get(address->target, httplib::Headers{}, receive, progress);
  {
    // Setting the flag under watchMutex keeps the wake-up from falling between the watchdog's
    // check and its wait. The join that follows makes `expired` readable without the lock and ends
    // the watchdog's use of `client` before that is destroyed.
    std::lock_guard lock(watchMutex);
    finished = true;
  }
  watchWake.notify_one();
  watchdog.join();
  pastDeadline = pastDeadline || expired;
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  {
    // Cleared while `client` is still alive, so the destructor can never call stop() on a dead
    // object.
    std::lock_guard lock(mutex_);
    current_ = nullptr;
  }

  // An answer that completes just as the watchdog fires still counts as a timeout. Any HTTP
  // status, 404 or 500 included, is a response and not an error.
  if (result && !expired) {
    WebResponse response;
    response.status = result->status;
    response.body = std::move(body);
    return response;
  }
  const httplib::Error error = result.error();
  if (tooLarge) return Failure(WebError::kNetwork, "the answer is larger than the client accepts");
  // A socket wait that runs out can be reported as a plain connection, read or write error, so the
  // elapsed time tells the cases apart. With a 10 second timeout, a failure after 9.5 seconds or
  // more is a timeout, while a connection refused at once is a network error.
  const bool slowFailure = (error == httplib::Error::Connection || error == httplib::Error::Read ||
                            error == httplib::Error::Write) &&
                           elapsed >= timeout * 0.95;
  if (pastDeadline || error == httplib::Error::ConnectionTimeout || slowFailure) {
    return Failure(WebError::kTimeout, "no answer in time");
  }
  return Failure(WebError::kNetwork, httplib::to_string(error));
}

}  // namespace engine::services
