// quadrop-loadgen: signed leaderboard submissions against a quadrop-server,
// for the server benchmark (scripts/bench-server.sh).
//
//   quadrop-loadgen --port N --data DIR [--connections C] [--seconds S] [--warmup S] [--score N]
//                   [--replay]
//
// Each connection registers a player of its own, then submits signed scores
// back to back on one keep-alive connection for S seconds: random scores
// below 10^7, or always N (so the player's best, and its rank, stay put).
// With --replay each connection plays one whole game greedily on a board
// value (with the tuning defaults, which are the game's) and submits that
// game's score with its replay every time, for a server that replays them.
// --replay-cost measures, in this process, what the server's check of such a
// replay costs: the time to read the replay file and play it again, averaged
// over the games of 64 seeds; prints one line (microseconds, steps, bytes). The cipher key is
// the server's (settings.xml in DIR). Prints one line: connections,
// submissions, errors, submissions per second, p50 and p99 in milliseconds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/core/BoardCore.h"
#include "board/core/GreedyReplay.h"
#include "board/core/Replay.h"
#include "engine/Settings.h"
#include "framework/base/Crypto.h"
#include "network/RecordSignature.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string FormEscape(const std::string& s) {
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

// One keep-alive HTTP/1.1 connection to 127.0.0.1.
class Connection {
  public:
    explicit Connection(int port) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        int one = 1;
        setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (connect(_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(_fd);
            _fd = -1;
        }
    }
    ~Connection() {
        if (_fd >= 0) close(_fd);
    }
    bool ok() const { return _fd >= 0; }

    // Posts the record to api/<name>/; the decrypted acknowledge record, or nullopt.
    std::optional<nlohmann::json> Call(const std::string& name, const nlohmann::json& record, bool decode) {
        const std::string body = "inputParam=" + FormEscape(Crypto::AES::Encrypt(record.dump()));
        std::string req =
            "POST /api/" + name +
            "/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body;
        if (send(_fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size()))
            return std::nullopt;
        // Header, then Content-Length bytes.
        size_t end;
        while ((end = _in.find("\r\n\r\n")) == std::string::npos)
            if (!Fill()) return std::nullopt;
        const size_t cl = _in.find("Content-Length: ");
        if (_in.compare(0, 12, "HTTP/1.1 200") != 0 || cl == std::string::npos || cl > end)
            return std::nullopt;
        const size_t length = std::strtoul(_in.c_str() + cl + 16, nullptr, 10);
        while (_in.size() < end + 4 + length)
            if (!Fill()) return std::nullopt;
        std::string answer = _in.substr(end + 4, length);
        _in.erase(0, end + 4 + length);
        if (!decode) return nlohmann::json::object();
        std::string text;
        for (char c : answer)
            if (c != '\\') text.push_back(c);
        if (text.size() < 2) return std::nullopt;
        auto plain = Crypto::AES::Decrypt(text.substr(1, text.size() - 2));
        if (!plain) return std::nullopt;
        auto j = nlohmann::json::parse(*plain, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }

  private:
    bool Fill() {
        char buf[8192];
        ssize_t n = recv(_fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        _in.append(buf, static_cast<size_t>(n));
        return true;
    }
    int _fd = -1;
    std::string _in;
};

}  // namespace

int main(int argc, char** argv) {
    int port = 0, connections = 1;
    int64_t fixedScore = -1;
    bool withReplay = false, replayCost = false;
    double seconds = 5, warmup = 1;
    std::string data;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--port")
            port = std::atoi(next().c_str());
        else if (arg == "--connections")
            connections = std::atoi(next().c_str());
        else if (arg == "--seconds")
            seconds = std::atof(next().c_str());
        else if (arg == "--warmup")
            warmup = std::atof(next().c_str());
        else if (arg == "--data")
            data = next();
        else if (arg == "--score")
            fixedScore = std::atoll(next().c_str());
        else if (arg == "--replay")
            withReplay = true;
        else if (arg == "--replay-cost")
            replayCost = true;
        else {
            std::fprintf(stderr,
                         "usage: quadrop-loadgen --port N --data DIR [--connections C] [--seconds S]\n");
            return 2;
        }
    }
    if (replayCost) {
        std::vector<std::string> files;
        size_t steps = 0, bytes = 0;
        for (uint32_t seed = 1; seed <= 64; ++seed) {
            const Replay game = GreedyReplay(CoreTuning{}, seed);
            steps += game.steps.size();
            files.push_back(game.ToJson().dump());
            bytes += files.back().size();
        }
        const CoreTuning tuning;
        int64_t checked = 0;
        const auto begin = Clock::now();
        for (int round = 0; round < 20; ++round)
            for (const std::string& file : files) {
                Replay replay;
                BoardCore board;
                std::string error;
                if (!Replay::FromJson(nlohmann::json::parse(file), replay, error) ||
                    !replay.Play(tuning, board, error) || board.counters().score != replay.score)
                    return 1;
                ++checked;
            }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count() / checked;
        std::printf("replay_us %.1f steps %zu bytes %zu\n", us, steps / files.size(), bytes / files.size());
        return 0;
    }
    if (!Settings::Load(data, QD_SOURCE_DIR "/assets")) return 1;
    std::atomic<int64_t> errors{0};
    std::vector<std::vector<double>> latencies(static_cast<size_t>(connections));
    const auto start = Clock::now() + std::chrono::milliseconds(200 + 20 * connections);
    const auto measureFrom =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(warmup));
    const auto stop =
        measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&, c] {
            Connection conn(port);
            auto made =
                conn.ok() ? conn.Call("LeaderboardRegister", nlohmann::json::object(), true) : std::nullopt;
            if (!made || (*made)["_result"] != 1) {
                std::fprintf(stderr, "quadrop-loadgen: no player for connection %d\n", c);
                ++errors;
                return;
            }
            const std::string id = (*made)["_playerId"], secret = (*made)["_secret"];
            std::mt19937_64 random(static_cast<uint64_t>(c) * 7919 + 1);
            const Replay game =
                withReplay ? GreedyReplay(CoreTuning{}, static_cast<uint32_t>(c) + 1) : Replay();
            const nlohmann::json replay = withReplay ? game.ToJson() : nlohmann::json();
            std::this_thread::sleep_until(start);
            auto& mine = latencies[static_cast<size_t>(c)];
            int64_t n = 0;
            for (;;) {
                const auto t = Clock::now();
                if (t >= stop) break;
                nlohmann::json r = {
                    {"_playerId", id},
                    {"_score", fixedScore >= 0 ? fixedScore : static_cast<int64_t>(random() % 10000000)}};
                if (withReplay) {
                    r["_score"] = game.score;
                    r["_replay"] = replay;
                }
                RecordSignature::Sign(r, secret, RecordSignature::NowSeconds());
                // Every 64th answer is decrypted and checked; the rest by status alone.
                auto ack = conn.Call("LeaderboardSubmit", r, ++n % 64 == 0);
                const auto done = Clock::now();
                if (!ack || (n % 64 == 0 && (*ack)["_result"] != 1)) {
                    ++errors;
                    if (!ack) return;
                }
                if (t >= measureFrom)
                    mine.push_back(std::chrono::duration<double, std::milli>(done - t).count());
            }
        });
    for (auto& t : threads) t.join();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) { return all.empty() ? 0.0 : all[static_cast<size_t>(p * (all.size() - 1))]; };
    std::printf("connections %d submissions %zu errors %lld per_second %.0f p50_ms %.3f p99_ms %.3f\n",
                connections, all.size(), static_cast<long long>(errors.load()), all.size() / seconds,
                pct(0.50), pct(0.99));
    return errors.load() == 0 ? 0 : 1;
}
