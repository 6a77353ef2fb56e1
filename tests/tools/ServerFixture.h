// The reference server in this process on an ephemeral port, and a client
// that speaks its wire format from a chosen loopback address (Linux answers
// all of 127.0.0.0/8, so 127.0.0.2 is "another machine" for the caps).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "GameServer.h"
#include "engine/Settings.h"
#include "framework/base/Crypto.h"
#include "network/RecordSignature.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempFolder.h"

namespace server_test {

// A connected TCP socket from `source` to 127.0.0.1:port; -1 when it cannot be made.
inline int Connect(int port, const char* source = "127.0.0.1") {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Everything until the peer closes (or the receive time-out).
inline std::string ReadAll(int fd) {
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

struct Answer {
    int status = 0;  // 0: no answer
    std::string body;
};

// One request on its own connection ("Connection: close").
inline Answer Exchange(int port, const std::string& request, const char* source = "127.0.0.1") {
    Answer a;
    int fd = Connect(port, source);
    if (fd < 0) return a;
    // A refusal may come before the whole request is sent: read it all the same.
    SendAll(fd, request);
    {
        const std::string text = ReadAll(fd);
        if (text.rfind("HTTP/1.1 ", 0) == 0) a.status = std::atoi(text.c_str() + 9);
        const size_t end = text.find("\r\n\r\n");
        if (end != std::string::npos) a.body = text.substr(end + 4);
    }
    close(fd);
    return a;
}

inline std::string PostRequest(const std::string& path, const std::string& body) {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

inline std::string FormEscape(const std::string& s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The acknowledge record of an answer; nullopt when it does not decode.
inline std::optional<nlohmann::json> Ack(const Answer& a) {
    if (a.status != 200 || a.body.size() < 2) return std::nullopt;
    std::string text;
    for (char c : a.body)
        if (c != '\\') text.push_back(c);
    auto plain = Crypto::AES::Decrypt(text.substr(1, text.size() - 2));
    if (!plain) return std::nullopt;
    auto j = nlohmann::json::parse(*plain, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Settings::Load(dir.path(), std::string(SourceDir()) + "/assets"));
        server.SetLogSink([](const std::string&) {});
        options.dataDir = dir.path();
        options.assetsDir = std::string(SourceDir()) + "/assets";
        // Authentication and limits are tried with bare scores; the replay tests turn this on.
        options.requireReplay = false;
    }
    void Start() { ASSERT_TRUE(server.Start(options)); }

    // The request record encrypted and posted to api/<name>/; the decoded answer.
    std::optional<nlohmann::json> Call(const std::string& name, const nlohmann::json& record,
                                       const char* source = "127.0.0.1") {
        const std::string body = "inputParam=" + FormEscape(Crypto::AES::Encrypt(record.dump()));
        return Ack(Exchange(server.port(), PostRequest("/api/" + name + "/", body), source));
    }
    struct Player {
        std::string id, secret;
    };
    Player Register(const char* source = "127.0.0.1") {
        auto ack = Call("LeaderboardRegister", nlohmann::json::object(), source);
        if (!ack || (*ack)["_result"] != 1) return {};
        return {(*ack)["_playerId"], (*ack)["_secret"]};
    }
    static nlohmann::json Signed(const Player& p, int64_t score,
                                 int64_t stamp = RecordSignature::NowSeconds()) {
        nlohmann::json r = {{"_playerId", p.id}, {"_score", score}};
        RecordSignature::Sign(r, p.secret, stamp);
        return r;
    }

    TempFolder dir;
    GameServer::Options options;
    GameServer server;
};

}  // namespace server_test
