#pragma once
// Web GET requests. A request runs on the client's worker thread; its completion is handed back on
// the main thread by Pump(), in the order the requests finished, so callers see it in a later frame
// like every other platform result. A network failure (nothing answers, a malformed address) and a
// timeout are reported apart; an HTTP answer of any status is a completed request. Chunked transfer
// is off: the request carries no body and the answer is read whole, up to kMaxBodyBytes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Client;
}

namespace engine::services {

enum class WebError {
  kNone,     // an answer arrived (any status)
  kNetwork,  // no answer: refused, unreachable, unsupported or malformed address, broken answer
  kTimeout,  // no answer within the time allowed
};

struct WebResponse {
  WebError error = WebError::kNone;
  int status = 0;  // the HTTP status when error is kNone
  std::string body;
  std::string errorText;  // developer detail when error is not kNone
};

const char* ToString(WebError error);

// An http(s) address split for the request line.
struct HttpAddress {
  bool secure = false;
  std::string host;
  int port = 80;
  std::string target;  // path and query, starting with '/'
};
std::optional<HttpAddress> ParseHttpAddress(std::string_view url);

class WebClient {
 public:
  using Callback = std::function<void(const WebResponse&)>;
  static constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;

  WebClient() = default;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;
  // Stops the worker; a request in flight is abandoned and no callback runs any more.
  ~WebClient();

  // The timeout bounds the whole request, from connecting to the last byte of the answer; 0 or less
  // (or not a number) means 10 s.
  void Get(std::string url, double timeoutSeconds, Callback done);
  // Runs the callbacks of the requests that have finished.
  void Pump();
  // Requests whose callback has not run yet.
  std::size_t Pending() const { return pending_; }
  // Whether an answer is waiting for the next Pump().
  bool HasFinished();

 private:
  struct Job {
    std::string url;
    double timeoutSeconds;
    Callback done;
  };
  struct Finished {
    WebResponse response;
    Callback done;
  };

  void WorkerLoop();
  WebResponse Perform(const Job& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<Finished> finished_;
  std::vector<Finished> delivering_;  // main thread only
  httplib::Client* current_ = nullptr;
  bool stopping_ = false;
  std::thread worker_;
  std::size_t pending_ = 0;  // main thread only
};

}  // namespace engine::services
