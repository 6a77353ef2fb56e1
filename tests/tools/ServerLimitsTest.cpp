// The server stays up: slow clients are cut at their deadline and capped per
// address while others are served, the body limit holds for every body
// kind, the listen backlog takes bursts, and the program links no SDL.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "tests/support/BuildPaths.h"

namespace {

using namespace server_test;
using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time can't disturb the limits checked
// below.
double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

TEST_F(ServerTest, SlowHeadersAreCutAtTheirDeadlineWhileOthersAreServed) {
    options.headerDeadlineMilliseconds = 1500;
    options.maxConnectionsPerAddress = 16;
    Start();
    // 64 clients of one address, each sending a header byte every 300 ms.
    std::vector<int> slow;
    // With a cap of 16, 48 of these are over the limit. Connect succeeds for them all the same,
    // because the kernel completes the handshake before the server accepts the connection.
    for (int i = 0; i < 64; ++i) {
        int fd = Connect(server.port(), "127.0.0.2");
        ASSERT_GE(fd, 0);
        slow.push_back(fd);
    }
    const auto start = Clock::now();
    // There is no blank line at the end, so the request stays unfinished however much of it is
    // sent. At one byte every 300 ms, about ten bytes go out in 3 s, which doesn't even complete
    // the request line.
    const std::string header =
        "GET /ping HTTP/1.1\r\nHost: x\r\nX-Pad: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    std::vector<bool> open(slow.size(), true);
    size_t sent = 0;
    bool othersServed = true;
    double slowestOther = 0;
    while (SecondsSince(start) < 3.0) {
        for (size_t i = 0; i < slow.size(); ++i)
            if (open[i] && !SendAll(slow[i], std::string(1, header[sent % header.size()]))) open[i] = false;
        ++sent;
        // Someone else is answered at once all the while.
        const auto t = Clock::now();
        // The time taken covers connecting, sending and reading the whole answer, so a server busy
        // with the slow clients would show up here.
        Answer ping = Exchange(server.port(), "GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        slowestOther = std::max(slowestOther, SecondsSince(t));
        othersServed = othersServed && ping.status == 200;
        // The extra one leaves room for the ping's own connection, which the server may not have
        // released yet.
        EXPECT_LE(server.openConnections(), 16 + 1) << "one address holds at most its cap";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_TRUE(othersServed);
    EXPECT_LT(slowestOther, 0.5);
    // Every slow connection was closed by the server, though each kept sending.
    int closed = 0;
    for (int fd : slow) {
        pollfd p{fd, POLLIN, 0};
        char c;
        // Zero from recv is an orderly close and a negative value here is a reset; both count as
        // closed. A readable byte would not, so a connection that was sent an answer fails the
        // count.
        if (poll(&p, 1, 100) == 1 && recv(fd, &c, 1, MSG_DONTWAIT) <= 0) ++closed;
        close(fd);
    }
    EXPECT_EQ(closed, 64);
    EXPECT_EQ(server.openConnections(), 0);
}

// One byte every 200 ms would take 20 s to fill the 100 announced. The gaps are far shorter than
// the 1 s deadline, so a limit that started again with each byte would not cut this client; the
// deadline has to cover the whole body.
TEST_F(ServerTest, ASlowBodyIsCutAtItsDeadline) {
    options.bodyDeadlineMilliseconds = 1000;
    Start();
    int fd = Connect(server.port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, "POST /api/X/ HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n"));
    const auto start = Clock::now();
    bool cut = false;
    while (!cut && SecondsSince(start) < 4.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The first send after the server closes can still succeed, so a failed send is not enough
        // to notice the cut; the recv below catches the close itself.
        cut = !SendAll(fd, "a");
        pollfd p{fd, POLLIN, 0};
        char c;
        if (!cut && poll(&p, 1, 0) == 1 && recv(fd, &c, 1, MSG_DONTWAIT) <= 0) cut = true;
    }
    close(fd);
    EXPECT_TRUE(cut);
    EXPECT_LT(SecondsSince(start), 2.5);
}

TEST_F(ServerTest, TheBodyLimitHoldsForEveryBodyKind) {
    options.maxBodyBytes = 1000000;
    Start();
    const std::string record = "inputParam=" + FormEscape(Crypto::AES::Encrypt("{}"));
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const std::string big(100000, 'x');
    const std::string huge(1100000, 'x');
    // Writes one HTTP chunk: the length in hexadecimal, the data, and a line end. 100000 bytes are
    // announced as 186a0. A chunked request carries no total length up front, so the server has to
    // count the bytes as they arrive.
    auto chunk = [](const std::string& data) {
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", data.size());
        return std::string(size) + data + "\r\n";
    };
    const std::vector<Case> cases = {
        {"a 100 kB form", PostRequest("/api/TestEcho/", record + "&pad=" + big), 200},
        {"a 1.1 MB form", PostRequest("/api/TestEcho/", record + "&pad=" + huge), 413},
        {"a 100 kB chunked form",
         "POST /api/TestEcho/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\n" +
             chunk(record + "&pad=") + chunk(big) + "0\r\n\r\n",
         200},
        {"a 1.1 MB chunked body",
         "POST /api/TestEcho/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\nTransfer-Encoding: "
         "chunked\r\n\r\n" +
             chunk(huge) + "0\r\n\r\n",
         413},
    };
    for (const Case& c : cases) EXPECT_EQ(Exchange(server.port(), c.request).status, c.status) << c.what;
}

TEST_F(ServerTest, TheListenBacklogTakesABurst) {
    options.maxConnectionsPerAddress = 1000;  // the burst comes from one address
    Start();
    int somaxconn = 4096;
    // If the file can't be opened, the value stays at 4096 and the expected backlog below is then
    // 4096.
    std::ifstream("/proc/sys/net/core/somaxconn") >> somaxconn;
    FILE* ss = popen(("ss -ltnH 'sport = :" + std::to_string(server.port()) + "' 2>/dev/null").c_str(), "r");
    ASSERT_TRUE(ss);
    char line[512] = {};
    const bool got = fgets(line, sizeof line, ss) != nullptr;
    pclose(ss);
    if (!got) GTEST_SKIP() << "ss (iproute2) is not installed";
    // "LISTEN 0 <backlog> 127.0.0.1:port ..."
    char state[32];
    // For a listening socket, ss prints the connections waiting to be accepted and then the
    // backlog limit.
    int queued = 0, backlog = 0;
    ASSERT_EQ(std::sscanf(line, "%31s %d %d", state, &queued, &backlog), 3) << line;
    // The kernel cuts the backlog down to somaxconn, so on a machine set to 128 the right answer
    // is 128.
    EXPECT_EQ(backlog, std::min(4096, somaxconn));

    // 300 connections at once, all answered without a SYN retransmission (1 s).
    const auto start = Clock::now();
    std::vector<int> fds;
    // All 300 are opened before the first request is sent, so they arrive as one burst instead of
    // being served one by one.
    for (int i = 0; i < 300; ++i) fds.push_back(Connect(server.port()));
    for (int fd : fds) {
        ASSERT_GE(fd, 0);
        SendAll(fd, "GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    }
    int answered = 0;
    for (int fd : fds) {
        answered += ReadAll(fd).rfind("HTTP/1.1 200", 0) == 0;
        close(fd);
    }
    EXPECT_EQ(answered, 300);
    EXPECT_LT(SecondsSince(start), 0.9);
}

TEST(ServerProgramTest, LinksNoSdl) {
    FILE* ldd = popen((std::string("ldd '") + ServerPath() + "' 2>&1").c_str(), "r");
    ASSERT_TRUE(ldd);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, ldd)) text += buf;
    pclose(ldd);
    // This proves that ldd really listed the libraries. Without it, an empty or failed listing
    // would pass the SDL check below.
    EXPECT_NE(text.find("libcrypto"), std::string::npos) << text;
    EXPECT_EQ(text.find("SDL"), std::string::npos) << text;
}

}  // namespace
