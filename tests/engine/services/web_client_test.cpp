/*
 * Checks the web client against loopback servers on real sockets, and the address parser without
 * any network. Requests go out through Get, and their answers come back only while Pump runs, so
 * the tests alternate pumping with short sleeps until a condition holds or a limit passes. Fetch
 * wraps that cycle for the tests that need a single answer; the others call Get themselves to look
 * at the time before, during or after delivery.
 */
#include "engine/services/web_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/services/loopback_server.h"
#include "service_test_support.h"

namespace engine::services {
namespace {
using testing::PumpUntil;

// Sends one GET and pumps (with short bounded waits: real sockets) until its answer is delivered.
std::optional<WebResponse> Fetch(WebClient& client, const std::string& url, double timeoutSeconds = 5.0) {
  // Stays empty when the pump limit of 5 s passes without a callback, so callers assert
  // has_value() before they read the answer.
  std::optional<WebResponse> answer;
  client.Get(url, timeoutSeconds, [&](const WebResponse& response) { answer = response; });
  PumpUntil([&] { client.Pump(); }, [&] { return answer.has_value(); });
  return answer;
}

TEST(WebClientTest, GetsStatusAndBodyFromTheLoopbackServer) {
  auto server = LoopbackServer::Answering(200, R"({"country": "China"})");
  WebClient client;
  const auto answer = Fetch(client, server->Url("/json/?fields=country"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error, WebError::kNone);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, R"({"country": "China"})");
  EXPECT_EQ(server->AnsweredCount(), 1);
  EXPECT_EQ(client.Pending(), 0u);
}

TEST(WebClientTest, AnErrorStatusIsStillACompletedRequest) {
  auto server = LoopbackServer::Answering(503, "busy", "text/plain");
  WebClient client;
  const auto answer = Fetch(client, server->Url("/"));
  ASSERT_TRUE(answer.has_value());
  // The error field tells whether an exchange took place, not whether the server was content: a
  // 503 has no error, and its body is still handed over.
  EXPECT_EQ(answer->error, WebError::kNone);
  EXPECT_EQ(answer->status, 503);
  EXPECT_EQ(answer->body, "busy");
}

TEST(WebClientTest, TheAnswerArrivesOnlyThroughPump) {
  auto server = LoopbackServer::Answering(200, "{}");
  WebClient client;
  bool delivered = false;
  client.Get(server->Url("/"), 5.0, [&](const WebResponse&) { delivered = true; });
  // Wait (bounded) until the answer is in, without pumping.
  ASSERT_TRUE(PumpUntil([] {}, [&] { return client.HasFinished(); }));
  // HasFinished() turned true under an empty pump, so the answer is in, yet the request counts as
  // pending until Pump has delivered it.
  EXPECT_FALSE(delivered);
  EXPECT_EQ(client.Pending(), 1u);
  PumpUntil([&] { client.Pump(); }, [&] { return delivered; });
  EXPECT_TRUE(delivered);
}

TEST(WebClientTest, AClosedPortIsANetworkError) {
  auto server = LoopbackServer::Refusing();
  WebClient client;
  const auto answer = Fetch(client, server->Url("/json/"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error, WebError::kNetwork);
  // No HTTP answer came, so there is no status to report and 0 stands in its place.
  EXPECT_EQ(answer->status, 0);
  EXPECT_FALSE(answer->errorText.empty());
}

TEST(WebClientTest, AServerThatNeverAnswersRunsIntoTheTimeout) {
  auto server = LoopbackServer::Silent();
  WebClient client;
  // The 0.2 s are far below the 5 s that Fetch keeps pumping, so it is the client's timeout that
  // ends the wait and not the helper's.
  const auto answer = Fetch(client, server->Url("/json/"), 0.2);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error, WebError::kTimeout);
}

TEST(WebClientTest, AnAnswerTooLargeIsRefused) {
  // One byte over the limit is the smallest body that must be refused. The part already read is
  // not passed on, hence the empty body below.
  auto server = LoopbackServer::Answering(200, std::string(WebClient::kMaxBodyBytes + 1, 'x'), "text/plain");
  WebClient client;
  const auto answer = Fetch(client, server->Url("/"));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error, WebError::kNetwork);
  EXPECT_TRUE(answer->body.empty());
}

TEST(WebClientTest, MalformedAddressesFailAsNetworkErrors) {
  WebClient client;
  // Bad addresses fail through the callback like any other request, so a caller needs one error
  // path only. The list has an empty string, a foreign scheme, a missing host, a port above 65535
  // and a user part.
  for (const char* url : {"", "ftp://example.com/", "http://", "http://host:99999/", "http://user@host/"}) {
    const auto answer = Fetch(client, url);
    ASSERT_TRUE(answer.has_value()) << url;
    EXPECT_EQ(answer->error, WebError::kNetwork) << url;
  }
}

TEST(WebClientTest, ACallbackMaySendTheNextRequest) {
  auto server = LoopbackServer::Answering(200, "again");
  WebClient client;
  int answers = 0;
  client.Get(server->Url("/1"), 5.0, [&](const WebResponse&) {
    ++answers;
    // This Get runs inside Pump, while the first answer is being delivered, so the client must
    // accept new requests at that point. The count reaches 2 only if the nested request is
    // delivered too.
    client.Get(server->Url("/2"), 5.0, [&](const WebResponse&) { ++answers; });
  });
  PumpUntil([&] { client.Pump(); }, [&] { return answers == 2; });
  EXPECT_EQ(answers, 2);
}

TEST(WebClientTest, DestroyingTheClientAbandonsARequestInFlight) {
  auto server = LoopbackServer::Dripping(LoopbackServer::Drip::kHeaders, std::chrono::milliseconds(20));
  bool called = false;
  {
    WebClient client;
    // With 30 s to go and headers that arrive in drips, the request is still open when the client
    // is destroyed at the end of the block. The flag lives outside the block so that it can be
    // read afterwards.
    client.Get(server->Url("/"), 30.0, [&](const WebResponse&) { called = true; });
    // Without this wait the client could be gone before it had connected, and no request in flight
    // would be tested.
    ASSERT_TRUE(PumpUntil([] {}, [&] { return server->ConnectionCount() == 1; }));
  }
  EXPECT_FALSE(called);
}

TEST(WebClientTest, TheTimeoutBoundsTheWholeRequestHoweverSlowlyTheAnswerDrips) {
  using Drip = LoopbackServer::Drip;
  constexpr double kTimeout = 0.3;
  auto answering = LoopbackServer::Answering(200, "next");
  for (Drip part : {Drip::kHeaders, Drip::kBody}) {
    SCOPED_TRACE(part == Drip::kHeaders ? "headers" : "body");
    // A piece every 40 ms: no single wait for data comes near the timeout.
    auto server = LoopbackServer::Dripping(part, std::chrono::milliseconds(40));
    WebClient client;
    const auto start = std::chrono::steady_clock::now();
    const auto answer = Fetch(client, server->Url("/json/"), kTimeout);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(answer.has_value()) << "the request never ended";
    EXPECT_EQ(answer->error, WebError::kTimeout);
    // The 2 s of slack are for slow machines. The bound of 2.3 s still lies below the 5 s pump
    // limit, so a request that ignored its timeout would not pass.
    EXPECT_LT(took, kTimeout + 2.0);
    // The client is free again for the next request.
    const auto next = Fetch(client, answering->Url("/"), 5.0);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->body, "next");
  }
}

// An address and the parts it must split into.
struct AddressCase {
  const char* url;
  bool secure;
  const char* host;
  int port;
  const char* target;
};

TEST(HttpAddressTest, SplitsHostPortAndTarget) {
  for (const AddressCase& c :
       {AddressCase{"http://127.0.0.1:8080/json/", false, "127.0.0.1", 8080, "/json/"},
        AddressCase{"https://ip.example.com", true, "ip.example.com", 443, "/"},
        AddressCase{"HTTP://example.com?q=1", false, "example.com", 80, "/?q=1"},
        AddressCase{"http://example.com/a?b=c#frag", false, "example.com", 80, "/a?b=c"},
        AddressCase{"http://[::1]:81/x", false, "::1", 81, "/x"}}) {
    // The table covers the defaults and the clean-up: port 443 for https and 80 for http, a target
    // of "/" without a path, "?q=1" turned into "/?q=1", the fragment dropped, the brackets taken
    // off an IPv6 host and the scheme read in either case.
    const auto address = ParseHttpAddress(c.url);
    ASSERT_TRUE(address.has_value()) << c.url;
    EXPECT_EQ(address->secure, c.secure) << c.url;
    EXPECT_EQ(address->host, c.host) << c.url;
    EXPECT_EQ(address->port, c.port) << c.url;
    EXPECT_EQ(address->target, c.target) << c.url;
  }
  // Ports 0 and 65536 sit just outside the accepted range, and a colon with no number after it is
  // refused rather than read as the default port.
  for (const char* bad : {"", "example.com", "http://", "http://:80/", "http://host:/", "http://host:0/",
                          "http://host:65536/", "http://a b/", "http://u:p@host/", "http://[::1/"}) {
    EXPECT_FALSE(ParseHttpAddress(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace engine::services
