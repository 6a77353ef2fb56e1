/*
 * Turns label text with bracket tags into a flat list of characters, each stamped with the styles
 * in force where it stands, plus the link addresses and the tag-free text. Parse walks the bytes
 * once, keeps the open styles on a stack and copies that stack's effect onto every character it
 * decodes. Strip runs the same parse and keeps only the plain text, so the two cannot disagree on
 * what a tag is.
 */
#include "toolkit/LabelMarkup.h"

#include <algorithm>
#include <cctype>

// Needs i < s.size(), as the lead byte is read unchecked. At least one byte is consumed on every
// path, even for invalid input, which is what lets Parse's loop end.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow: 0xE2 gives 2, while a stray 0x80
    // gives -1 and costs just itself.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, so cp runs 0x2,
    // 0x82, 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call reads it as a
        // character of its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Writes the shortest form for the value: 0xE9 becomes the two bytes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

namespace {
enum class Kind { Color, Bold, Italic, Underline, Strike, Link };

// One open tag. The colour counts only for Kind::Color and the link index only for Kind::Link.
struct Entry {
    Kind kind;
    glm::vec4 color{1.0f};
    int link = -1;
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Writes `out` only after all digits have proved valid. The length test comes first because it
// also keeps the loop inside v. "FF8000" gives 1, 0.502, 0 and alpha 1.
bool ParseColor(std::string_view tag, glm::vec4& out) {
    if (tag.size() != 6 && tag.size() != 8) return false;
    int v[8];
    for (size_t k = 0; k < tag.size(); ++k)
        if ((v[k] = Hex(tag[k])) < 0) return false;
    out.r = (v[0] * 16 + v[1]) / 255.0f;
    out.g = (v[2] * 16 + v[3]) / 255.0f;
    out.b = (v[4] * 16 + v[5]) / 255.0f;
    out.a = tag.size() == 8 ? (v[6] * 16 + v[7]) / 255.0f : 1.0f;
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Closes the innermost open style of this kind even when others were opened after it, so in
// "[b][i]x[/b]y" the y stays italic. Does nothing when none is open.
void RemoveLast(std::vector<Entry>& stack, Kind kind) {
    for (size_t k = stack.size(); k-- > 0;)
        if (stack[k].kind == kind) {
            stack.erase(stack.begin() + static_cast<long>(k));
            return;
        }
}
}  // namespace

MarkupText MarkupText::Parse(std::string_view text, bool encoding) {
    MarkupText out;
    // A character takes at least one byte, so the byte count is an upper bound.
    out.chars.reserve(text.size());
    std::vector<Entry> stack;
    size_t i = 0;
    while (i < text.size()) {
        if (encoding && text[i] == '[') {
            const size_t close = text.find(']', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view raw = text.substr(i + 1, close - i - 1);
                const std::string tag = Lower(raw);
                bool known = true;
                glm::vec4 color;
                if (tag == "-") {
                    // With nothing open, [-] still counts as a tag and vanishes from the text.
                    if (!stack.empty()) stack.pop_back();
                } else if (tag == "b")
                    stack.push_back({Kind::Bold});
                else if (tag == "i")
                    stack.push_back({Kind::Italic});
                else if (tag == "u")
                    stack.push_back({Kind::Underline});
                else if (tag == "s")
                    stack.push_back({Kind::Strike});
                else if (tag == "/b")
                    RemoveLast(stack, Kind::Bold);
                else if (tag == "/i")
                    RemoveLast(stack, Kind::Italic);
                else if (tag == "/u")
                    RemoveLast(stack, Kind::Underline);
                else if (tag == "/s")
                    RemoveLast(stack, Kind::Strike);
                else if (tag == "/url")
                    RemoveLast(stack, Kind::Link);
                else if (tag == "sub" || tag == "/sub" || tag == "sup" || tag == "/sup" || tag == "/c") {
                } else if (tag.rfind("url=", 0) == 0) {
                    // The address is cut from `raw` because `tag` has been lowercased; both have
                    // the same length, so offset 4 fits either.
                    Entry e{Kind::Link};
                    e.link = static_cast<int>(out.links.size());
                    out.links.emplace_back(raw.substr(4));
                    stack.push_back(e);
                } else if (ParseColor(tag, color)) {
                    Entry e{Kind::Color};
                    e.color = color;
                    stack.push_back(e);
                } else {
                    // Only the '[' then becomes a literal and scanning resumes right behind it, so
                    // in "[x[b]y" the inner [b] still works.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        MarkupChar c;
        c.codepoint = DecodeUtf8(text, i);
        // Runs from the oldest entry to the newest, so the innermost colour wins: in
        // "[FF0000]a[00FF00]b[-]c" a is red, b green and c red again.
        for (const Entry& e : stack) {
            switch (e.kind) {
                case Kind::Color:
                    c.hasColor = true, c.color = e.color;
                    break;
                case Kind::Bold:
                    c.bold = true;
                    break;
                case Kind::Italic:
                    c.italic = true;
                    break;
                case Kind::Underline:
                    c.underline = true;
                    break;
                case Kind::Strike:
                    c.strike = true;
                    break;
                case Kind::Link:
                    c.link = e.link;
                    break;
            }
        }
        // `plain` and `chars` grow together, one code point per entry; invalid bytes appear as
        // U+FFFD in both.
        AppendUtf8(out.plain, c.codepoint);
        out.chars.push_back(c);
    }
    return out;
}

std::string MarkupText::Strip(std::string_view text) {
    return Parse(text).plain;
}
