/*
 * Judges downloaded bytes against a Rule and shortens outside text for log lines. Limit lowers a
 * request's body cap and has to run before the request is sent; Check runs once the answer is
 * there. The Check overloads for a request and for a byte vector both end in the string_view one,
 * which tests size, then kind, then hash, and returns the first reason for refusal or an empty
 * string.
 */
#include "data/Admission.h"

#include "engine/Settings.h"
#include "engine/assets/ContentHash.h"
#include "engine/http/HttpRequest.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && bytes.substr(0, signature.size()) == signature;
}

// The bytes' own signature, whatever a Content-Type header claims.
bool IsKind(std::string_view bytes, Admission::Kind kind) {
    switch (kind) {
        case Admission::Kind::Any:
            return true;
        case Admission::Kind::Zip:
            // The second signature is that of an archive with no entries, which begins directly
            // with its end record.
            return StartsWith(bytes, std::string_view("PK\x03\x04", 4)) ||
                   StartsWith(bytes, std::string_view("PK\x05\x06", 4));
        case Admission::Kind::Png:
            return StartsWith(bytes, std::string_view("\x89PNG\r\n\x1a\n", 8));
        case Admission::Kind::Picture:
            return IsKind(bytes, Admission::Kind::Png) || StartsWith(bytes, "\xFF\xD8\xFF") ||
                   StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a");
        case Admission::Kind::Xml: {
            // `bytes` is a copy of the view, so skipping the byte order mark does not affect the
            // caller. Text that is blank after it finds no first character and is refused.
            if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
            const size_t first = bytes.find_first_not_of(" \t\r\n");
            return first != std::string_view::npos && bytes[first] == '<';
        }
        case Admission::Kind::QuotedText:
            // The length test stops a lone quote from counting as both the opening and the closing
            // one.
            return bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"';
    }
    return false;
}

const char* KindName(Admission::Kind kind) {
    switch (kind) {
        case Admission::Kind::Zip:
            return "a zip bundle";
        case Admission::Kind::Png:
            return "a PNG picture";
        case Admission::Kind::Picture:
            return "a PNG, JPEG or GIF picture";
        case Admission::Kind::Xml:
            return "an XML document";
        case Admission::Kind::QuotedText:
            return "a quoted answer";
        // Check does not get here for Any, since IsKind accepts all bytes of that kind.
        default:
            return "bytes";
    }
}

}  // namespace

int64_t Admission::AnswerBytes() {
    return Settings::GetInt("server.maxAnswerBytes", 256 * 1024, 1024, 16 * 1024 * 1024);
}

int64_t Admission::ContentBytes() {
    // The upper bound is 2047 MiB, not 2048, because 2048 * 1024 * 1024 would overflow a 32-bit
    // int.
    return Settings::GetInt("content.maxBytes", 512 * 1024 * 1024, 1024 * 1024, 2047 * 1024 * 1024);
}

int Admission::MaxBundles() {
    return Settings::GetInt("content.maxBundles", 256, 1, 10000);
}

void Admission::Limit(HttpRequest& request, const Rule& rule) {
    // Only ever tightens the request's cap; a rule with maxBytes 0 leaves it alone.
    if (rule.maxBytes > 0 && rule.maxBytes < request.limits.maxBodyBytes)
        request.limits.maxBodyBytes = rule.maxBytes;
}

std::string Admission::Check(const HttpRequest& request, const Rule& rule) {
    // A failed transfer reports its own error, and its body is not examined.
    if (request.failed()) return rule.what + ": " + request.error();
    const std::vector<uint8_t>& body = request.body();
    return Check(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), rule);
}

std::string Admission::Check(const std::vector<uint8_t>& bytes, const Rule& rule) {
    return Check(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), rule);
}

std::string Admission::Check(std::string_view bytes, const Rule& rule) {
    if (rule.maxBytes > 0 && static_cast<int64_t>(bytes.size()) > rule.maxBytes)
        return rule.what + ": " + std::to_string(bytes.size()) + " bytes, more than the " +
               std::to_string(rule.maxBytes) + " allowed";
    if (!IsKind(bytes, rule.kind)) return rule.what + ": not " + KindName(rule.kind);
    // The hash reads the whole body, so it runs only on bytes that passed the size and kind tests.
    if (!rule.md5.empty()) {
        const std::string actual = ContentHash::Md5Hex(bytes);
        if (!ContentHash::Same(actual, rule.md5))
            return rule.what + ": hash " + actual + " is not the published " + rule.md5;
    }
    return "";
}

std::string Admission::Prefix(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // The size shown is that of the full text, so the log tells how much was left out.
    return CapText(text, max) + " (" + std::to_string(text.size()) + " bytes)";
}

std::string Admission::CapText(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte dropped; while it is a continuation byte the cut would split a
    // character. For the bytes 61 C3 A9 and a maximum of 2, A9 moves the cut back to 1 and only
    // the "a" stays.
    size_t cut = maxBytes;
    // Back to the start of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The ellipsis adds three bytes after the cut.
    return std::string(text.substr(0, cut)) + "\xE2\x80\xA6";
}
