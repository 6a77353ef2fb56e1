#include <string>
#include <vector>

#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/LabelMarkup.h"
#include "toolkit/UILabel.h"

using namespace toolkit_test;

namespace {
struct MarkupCase {
    const char* input;
    const char* plain;
    // One letter per character: '.' plain, 'c' coloured, 'b' bold, 'i' italic, 'u' underline, 'l' link
    // (the first style that applies, checked in the order c l b i u).
    const char* styles;
};

char StyleOf(const MarkupChar& c) {
    if (c.hasColor) return 'c';
    if (c.link >= 0) return 'l';
    if (c.bold) return 'b';
    if (c.italic) return 'i';
    if (c.underline) return 'u';
    return '.';
}
}  // namespace

TEST(LabelMarkupTest, ParsesTagsIntoStyledCharacters) {
    const MarkupCase cases[] = {
        {"plain", "plain", "....."},
        {"[FF0000]red[-] x", "red x", "ccc.."},
        {"[ff000080]a[-]b", "ab", "c."},
        {"[b]B[/b][i]I[/i][u]U[/u]", "BIU", "biu"},
        {"[I]12,345[-]", "12,345", "iiiiii"},  // an italic run closed by [-]
        {"[i]x[-]y", "xy", "i."},
        {"[b][00FF00]g[-]b[/b]n", "gbn", "cb."},  // [-] ends only the newest (the colour)
        {"[url=http://a]go[/url] x", "go x", "ll.."},
        {"[nope] [12345] [", "[nope] [12345] [", "................"},  // unknown brackets stay
        {"a[sub]2[/sub]", "a2", ".."},
        {"[-][/b]x", "x", "."},                             // closing with nothing open is harmless
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "..."},  // UTF-8 counts characters
    };
    for (const MarkupCase& c : cases) {
        const MarkupText t = MarkupText::Parse(c.input);
        EXPECT_EQ(t.plain, c.plain) << c.input;
        std::string styles;
        for (const MarkupChar& ch : t.chars) styles += StyleOf(ch);
        EXPECT_EQ(styles, c.styles) << c.input;
    }
}

TEST(LabelMarkupTest, ColoursLinksAndLiteralMode) {
    const MarkupText t = MarkupText::Parse("[FF8000]o[-][url=https://x.org/a]L[/url][url=b]M[/url]");
    ASSERT_EQ(t.chars.size(), 3u);
    EXPECT_NEAR(t.chars[0].color.r, 1.0f, 1e-6);
    EXPECT_NEAR(t.chars[0].color.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(t.chars[0].color.b, 0.0f, 1e-6);
    ASSERT_EQ(t.links.size(), 2u);
    EXPECT_EQ(t.links[t.chars[1].link], "https://x.org/a");
    EXPECT_EQ(t.links[t.chars[2].link], "b");
    EXPECT_EQ(MarkupText::Parse("[b]x[/b]", false).plain, "[b]x[/b]");
    EXPECT_EQ(MarkupText::Strip("[I]{0}[-]"), "{0}");
}

class LabelLayoutTest : public ToolkitFixture {
  protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        font = Font::LoadFile(kFontPath);
        ASSERT_TRUE(font);
        label = GameObject::Create("Label", root)->AddComponent<UILabel>();
        label->SetFont(font);
        label->SetFontSize(30);
    }
    std::shared_ptr<Font> font;
    UILabel* label = nullptr;
};

TEST_F(LabelLayoutTest, OverflowModes) {
    label->SetText("the quick brown fox jumps over the lazy dog");
    label->SetDimensions(200, 40);
    label->SetOverflowMethod(UILabel::Overflow::ShrinkContent);
    EXPECT_LT(label->finalFontSize(), 30);
    EXPECT_LE(label->printedSize().y, 40.5f);

    label->SetOverflowMethod(UILabel::Overflow::ClampContent);
    EXPECT_EQ(label->finalFontSize(), 30);
    EXPECT_EQ(label->lineCount(), 1);

    label->SetOverflowMethod(UILabel::Overflow::ResizeHeight);
    EXPECT_GT(label->lineCount(), 2);
    EXPECT_EQ(label->width(), 200);
    EXPECT_EQ(label->height(), int(std::ceil(label->printedSize().y)));

    label->SetOverflowMethod(UILabel::Overflow::ResizeFreely);
    EXPECT_EQ(label->lineCount(), 1);
    EXPECT_EQ(label->width(), int(std::ceil(label->printedSize().x)));
    EXPECT_GT(label->width(), 400);
}

// Shrinking to fit measures the sizes that do not fit without rasterising them:
// only the size drawn takes room in the glyph atlas.
TEST_F(LabelLayoutTest, ShrinkToFitRasterisesOnlyTheFinalSize) {
    label->SetFontSize(90);
    label->SetText("quick fox");
    label->SetDimensions(120, 40);
    label->SetOverflowMethod(UILabel::Overflow::ShrinkContent);
    const int final = label->finalFontSize();
    ASSERT_LT(final, 80);
    for (int size : {90, 80, final + 1, final}) {
        const FontGlyph* q = font->GetMetrics('q', size, Font::Normal);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->rasterised, size == final) << "size " << size;
    }
    EXPECT_EQ(font->texture()->width() * font->texture()->height(), 512 * 512) << "the atlas grew";
}

TEST_F(LabelLayoutTest, LinkAtPositionAndGlyphCacheReuse) {
    label->SetOverflowMethod(UILabel::Overflow::ResizeFreely);
    label->SetPivot(UIWidget::Pivot::Left);
    label->SetText("see [url=https://example.org]here[/url]");
    const glm::vec2 size = label->printedSize();
    // The link is the end of the line, plain text is at its start.
    EXPECT_EQ(label->GetUrlAtPosition({size.x - 5, 0, 0}), "https://example.org");
    EXPECT_EQ(label->GetUrlAtPosition({5, 0, 0}), "");
    EXPECT_EQ(label->GetUrlAtPosition({size.x - 5, 200, 0}), "");

    // Laying out the same characters again rasterises nothing new.
    const size_t glyphs = font->glyphCount();
    label->SetText("here see");
    label->UpdateLayout();
    EXPECT_EQ(font->glyphCount(), glyphs);
}
