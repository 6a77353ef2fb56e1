// The one gate for bytes that come from outside (content server, game
// server, picture addresses): every downloader states what it expects as a
// Rule and lets the gate cap the transfer and judge the bytes.
//
//   Admission::Rule rule{"bundle ingame.zip", Admission::BundleBytes(), hash, Admission::Kind::Zip};
//   Admission::Limit(*request, rule);          // before Send: the transfer stops at the cap
//   ...
//   std::string refused = Admission::Check(*request, rule);
//   if (!refused.empty()) Log::Warning(refused);   // names what and why; never the bytes
//
// A rule checks the size (at most maxBytes), the MD5 when one is given (the
// manifest's hash of a bundle) and the kind by the bytes' own signature.
// Log lines quote outside text only through Prefix(), never whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class HttpRequest;

class Admission {
  public:
    enum class Kind { Any, Zip, Png, Picture, Xml, QuotedText };  // Picture: PNG, JPEG or GIF

    struct Rule {
        std::string what;  // for the log line: "manifest", "bundle ingame.zip", ...
        int64_t maxBytes = 0;
        std::string md5;  // 32 hex digits, or "" for no hash check
        Kind kind = Kind::Any;
    };

    // Caps of the settings, each read and checked to its range where it is used.
    // "server.maxAnswerBytes": an answer of the game server (256 KiB).
    static int64_t AnswerBytes();
    // "content.maxBytes": one bundle, and all bundles of one update (512 MiB).
    static int64_t ContentBytes();
    // "content.maxBundles": bundles one manifest may name (256).
    static int MaxBundles();
    // The manifest bundle, a configuration document, a downloaded picture.
    static constexpr int64_t kManifestBytes = 4ll * 1024 * 1024;
    static constexpr int64_t kDocumentBytes = 1024ll * 1024;
    static constexpr int64_t kPictureBytes = 16ll * 1024 * 1024;
    static constexpr size_t kLogPrefix = 200;

    static void Limit(HttpRequest& request, const Rule& rule);
    // "" when the request succeeded and its body passes the rule; else why not.
    static std::string Check(const HttpRequest& request, const Rule& rule);
    static std::string Check(std::string_view bytes, const Rule& rule);
    static std::string Check(const std::vector<uint8_t>& bytes, const Rule& rule);

    // The first `max` bytes of outside text for a log line, with the size when cut.
    static std::string Prefix(std::string_view text, size_t max = kLogPrefix);
    // At most `maxBytes` of UTF-8 text, cut at a character boundary, with "…" when cut.
    static std::string CapText(std::string_view text, size_t maxBytes);
};
