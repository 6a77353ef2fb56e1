// quadrop-server starts only on a key made for the deployment: not on the
// development key every copy of the game ships with, not on a key of the
// wrong length, unless local testing is asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/BuildPaths.h"
#include "tests/support/TempFolder.h"

namespace {

struct ServerRun {
    int status = -1;  // exit status; 124 when it was still serving after the time-out
    std::string output;
};

ServerRun Server(const std::string& args) {
    ServerRun r;
    const std::string cmd = "timeout 2 '" + std::string(ServerPath()) + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[1024];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void WriteKey(const TempFolder& dir, const std::string& key) {
    std::ofstream(dir.file("settings.xml"))
        << "<settings><setting key=\"crypto.aesKey\" value=\"" << key << "\" secret=\"true\"/></settings>\n";
}

TEST(ServerKeyTest, StartsOnlyOnAKeyMadeForTheDeployment) {
    const ServerRun made = Server("--make-key");
    ASSERT_EQ(made.status, 0) << made.output;
    std::string key = made.output.substr(0, made.output.find('\n'));
    ASSERT_EQ(key.size(), 32u) << made.output;
    for (char c : key) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || std::isdigit(c)) << key;
    EXPECT_NE(Server("--make-key").output.substr(0, 32), key) << "each key is new";

    struct Case {
        const char* what;
        std::string key;  // "" : no settings.xml in the data folder (the shipped key)
        std::string flags;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"the shipped key", "", "", 1, "--make-key"},
        {"a 5-character key", "abcde", "", 1, "32 characters"},
        {"a 5-character key, even for local testing", "abcde", "--allow-shipped-key", 1, "--make-key"},
        {"the shipped key for local testing", "", "--allow-shipped-key", 124,
         "quadrop-server on http://127.0.0.1:"},
        {"a made key", key, "", 124, "quadrop-server on http://127.0.0.1:"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        if (!c.key.empty()) WriteKey(dir, c.key);
        const ServerRun r = Server("--port 0 --data '" + dir.path() + "' " + c.flags);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
        if (!c.key.empty()) EXPECT_EQ(r.output.find(c.key), std::string::npos) << "the key is never shown";
    }
}

}  // namespace
