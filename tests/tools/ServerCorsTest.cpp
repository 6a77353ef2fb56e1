// Browsers call the server from pages of another origin only when it says
// they may: with --cors-origin its answers carry Access-Control-Allow-Origin
// and it answers the preflight of a form post; without, it says nothing.
#include <unistd.h>

#include "ServerFixture.h"

namespace {

using namespace server_test;

// The whole raw answer to one request on its own connection.
std::string RawExchange(int port, const std::string& request) {
    int fd = Connect(port);
    if (fd < 0) return "";
    SendAll(fd, request);
    std::string answer = ReadAll(fd);
    close(fd);
    return answer;
}

std::string Request(const char* method, const char* origin) {
    std::string r = std::string(method) + " /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
    if (*origin) r += std::string("Origin: ") + origin + "\r\n";
    if (std::string(method) == "OPTIONS")
        r += "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: content-type\r\n";
    return r + "\r\n";
}

TEST_F(ServerTest, CrossOriginAnswersFollowTheAllowedOrigin) {
    struct Case {
        const char* allowed;  // --cors-origin
        const char* method;
        const char* origin;  // the page's
        const char* status;
        const char* allowHeader;  // "" where the answer must carry none
    };
    const Case cases[] = {
        {"", "GET", "http://127.0.0.1:8765", "HTTP/1.1 200", ""},
        {"", "OPTIONS", "http://127.0.0.1:8765", "HTTP/1.1 404", ""},
        {"http://127.0.0.1:8765", "GET", "http://127.0.0.1:8765", "HTTP/1.1 200",
         "Access-Control-Allow-Origin: http://127.0.0.1:8765"},
        {"http://127.0.0.1:8765", "OPTIONS", "http://127.0.0.1:8765", "HTTP/1.1 204",
         "Access-Control-Allow-Origin: http://127.0.0.1:8765"},
        {"http://127.0.0.1:8765", "GET", "http://evil.example", "HTTP/1.1 200", ""},
        {"http://127.0.0.1:8765", "OPTIONS", "http://evil.example", "HTTP/1.1 404", ""},
        {"*", "GET", "http://any.example", "HTTP/1.1 200", "Access-Control-Allow-Origin: *"},
        {"*", "GET", "", "HTTP/1.1 200", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.allowed) + " " + c.method + " from " + c.origin);
        options.corsOrigin = c.allowed;
        Start();
        const std::string answer = RawExchange(server.port(), Request(c.method, c.origin));
        server.Stop();
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer.substr(0, 200);
        if (*c.allowHeader) {
            EXPECT_NE(answer.find(c.allowHeader), std::string::npos) << answer.substr(0, 400);
        } else {
            EXPECT_EQ(answer.find("Access-Control-Allow-Origin"), std::string::npos) << answer.substr(0, 400);
        }
        if (std::string(c.method) == "OPTIONS" && *c.allowHeader) {
            EXPECT_NE(answer.find("Access-Control-Allow-Methods: GET, POST, OPTIONS"), std::string::npos);
            EXPECT_NE(answer.find("Access-Control-Allow-Headers: Content-Type"), std::string::npos);
        }
    }
}

}  // namespace
