// Inline markup of labels, parsed into characters with their styles:
//   [RRGGBB] or [RRGGBBAA]   colour until the matching [-]
//   [b] [/b]  bold    [i] [/i]  italic (also [I])    [u] [/u]  underline
//   [s] [/s]  strike-through    [url=address] text [/url]  a link
//   [-]       ends the most recent colour or style that was opened
// Tags are not case-sensitive; a bracket that is no known tag stays as text.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

struct MarkupChar {
    uint32_t codepoint = 0;
    bool hasColor = false;
    glm::vec4 color{1.0f};
    bool bold = false, italic = false, underline = false, strike = false;
    int link = -1;  // index into MarkupText::links
};

struct MarkupText {
    std::vector<MarkupChar> chars;
    std::vector<std::string> links;
    std::string plain;  // the text without tags, UTF-8

    // Parses `text`; with `encoding` false every character is literal.
    static MarkupText Parse(std::string_view text, bool encoding = true);
    // Removes the tags: "[FF0000]red[-]" -> "red".
    static std::string Strip(std::string_view text);
};

// Next code point of UTF-8 text at `i` (advanced); invalid bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, uint32_t cp);
