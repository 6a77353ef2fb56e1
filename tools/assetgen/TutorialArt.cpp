#include "tools/assetgen/TutorialArt.h"

#include "tools/assetgen/BlockArt.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/TextPainter.h"

namespace assetgen {
namespace {

// The pages place their sprites with fixed numbers chosen for this size, so changing it resizes
// the card but leaves the artwork where it was.
constexpr int kW = 520, kH = 360;

Canvas Card() {
    Canvas c(kW, kH);
    Shape card = Shape::RoundRect(kW / 2.0f, kH / 2.0f, kW / 2.0f - 4, kH / 2.0f - 4, 36);
    c.Fill(card, VerticalGradient(0, Color::Rgb(84, 70, 200), kH, Color::Rgb(48, 36, 140)));
    c.FillSoft(Shape::Circle(kW / 2.0f, kH * 0.4f, 120), Solid(Color::White(0.12f)), 120);
    c.Fill(card.Outline(4), Color::White(0.85f));
    return c;
}

// The shaft stops 24 pixels before the tip while the head starts 30 pixels before it, so the two
// overlap and join without a gap. For 230 to 300 the shaft runs to 276 and the head begins at 270.
// The rounded tail reaches 10 pixels left of x0, and x1 must exceed x0 by more than 24 or the
// shaft would point backwards.
Shape ArrowShape(float x0, float y, float x1) {
    return Shape::Capsule(x0, y, x1 - 24, y, 10)
        .Union(Shape::Polygon({{x1, y}, {x1 - 30, y - 22}, {x1 - 30, y + 22}}).Offset(2));
}

void Arrow(Canvas& c, float x0, float y, float x1) {
    Shape a = ArrowShape(x0, y, x1);
    c.Fill(a.Offset(4).Translated(0, 4), Color::Black(0.2f));
    c.Fill(a.Offset(4), Color::White());
    c.Fill(a, VerticalGradient(y - 22, Color::Rgb(255, 230, 90), y + 22, Color::Rgb(255, 150, 30)));
}

void Put(Canvas& c, const Canvas& s, float cx, float cy, float scale = 1.0f, float rot = 0) {
    c.DrawTransformed(s, cx, cy, scale, rot);
}

void Sparkle(Canvas& c, float x, float y, float r) {
    c.FillSoft(Shape::Circle(x, y, r * 0.2f), Solid(Color::White(0.6f)), r * 0.5f);
    c.Fill(Shape::Star(x, y, r, r * 0.22f, 4), Color::White());
}

Canvas Basic() {
    Canvas c = Card();
    Canvas g = BlockArt::Block(BlockColor::Green, 76, false);
    // Column is i % 2 and row is i / 2, giving centres (100, 140), (176, 140), (100, 216) and
    // (176, 216). The step equals the block size, so the blocks touch, and their middle is y =
    // 178, the height of the arrow and of the merged block, which is 2 * 76 = 152 wide.
    for (int i = 0; i < 4; ++i) Put(c, g, 100.0f + (i % 2) * 76, 140.0f + (i / 2) * 76);
    Arrow(c, 230, 178, 300);
    Put(c, BlockArt::Block(BlockColor::Green, 152, true), 400, 178);
    Sparkle(c, 330, 90, 14);
    Sparkle(c, 470, 270, 10);
    // The hand is placed by its centre, not its fingertip. The ring drawn next marks the touch
    // point, so the two have to be moved together.
    Put(c, TutorialArt::Hand(110), 440, 250, 1.0f, -10);
    c.Fill(Shape::Circle(418, 196, 22).Outline(4), Color::White(0.9f));
    return c;
}

// A tap on a big block clears its linked group: the group before, then the
// cleared cells as bursts with the score they bring.
Canvas BasicClear() {
    Canvas c = Card();
    Canvas g = BlockArt::Block(BlockColor::Green, 64, false);
    Canvas b = BlockArt::Block(BlockColor::Blue, 64, false);
    Put(c, BlockArt::Block(BlockColor::Green, 128, true), 130, 196);
    Put(c, g, 226, 228);
    Put(c, g, 226, 164);
    Put(c, b, 98, 100);
    Put(c, g, 162, 100);
    Put(c, b, 226, 100);
    Put(c, TutorialArt::Hand(96), 160, 250, 1.0f, -10);
    c.Fill(Shape::Circle(140, 206, 20).Outline(4), Color::White(0.9f));
    Arrow(c, 280, 180, 340);
    for (int i = 0; i < 3; ++i) {
        const float x = 395.0f + (i % 2) * 58, y = 130.0f + i * 50;
        c.FillSoft(Shape::Circle(x, y, 26), Solid(Color::Rgb(255, 240, 160, 0.7f)), 18);
        Sparkle(c, x, y, 18);
    }
    TextPainter::Instance().DrawCentered(c, "+SCORE", 420, 300, 30, Color::White(), 3,
                                         Color::Rgb(40, 120, 60));
    return c;
}

Canvas Balloon() {
    Canvas c = Card();
    Canvas star = BlockArt::StarBlock(70, false);
    Put(c, star, 110, 100);
    Arrow(c, 160, 100, 230);
    Put(c, BlockArt::Block(BlockColor::Red, 70, false), 280, 100);
    Put(c, BlockArt::Block(BlockColor::Red, 70, false), 350, 100);
    Put(c, BlockArt::Block(BlockColor::Red, 70, false), 420, 100);
    // Scaled by 0.94 a 70 pixel star block is 65.8 wide, which just fits the 66 pixel step. The
    // merged star block below is 132, twice that step.
    for (int i = 0; i < 4; ++i) Put(c, star, 80.0f + (i % 2) * 66, 210.0f + (i / 2) * 66, 0.94f);
    Arrow(c, 200, 243, 270);
    c.FillSoft(Shape::Circle(370, 243, 70), Solid(Color::Rgb(255, 240, 160, 0.6f)), 40);
    Put(c, BlockArt::StarBlock(132, true), 370, 243);
    Sparkle(c, 450, 190, 14);
    Sparkle(c, 300, 300, 10);
    return c;
}

Canvas Hearts() {
    Canvas c = Card();
    Put(c, BlockArt::Block(BlockColor::Red, 150, true), 140, 200);
    Canvas small = BlockArt::Block(BlockColor::Red, 75, false);
    Put(c, small, 252, 238);
    Canvas heart = BlockArt::Heart(28, true);
    Put(c, heart, 240, 260);
    Put(c, heart, 264, 260);
    Canvas big = BlockArt::Heart(64, true);
    Put(c, big, 300, 150, 0.7f, -10);
    Put(c, big, 350, 110, 0.85f, 6);
    c.Fill(Shape::Circle(440, 96, 46), Color::Rgb(30, 24, 80, 0.6f));
    Put(c, big, 440, 92, 1.0f, 0);
    TextPainter::Instance().DrawCentered(c, "+1", 440, 160, 30, Color::White(), 3, Color::Rgb(200, 30, 80));
    return c;
}

Canvas Lock() {
    Canvas c = Card();
    Put(c, BlockArt::Block(BlockColor::Blue, 110, false), 110, 180);
    Put(c, BlockArt::Ice(110, false), 110, 180);
    Arrow(c, 180, 180, 240);
    Put(c, BlockArt::Block(BlockColor::Blue, 110, false), 310, 180);
    Put(c, BlockArt::Ice(110, true), 310, 180);
    Canvas mask = Icons::Mask("hammer", 120);
    Canvas ring(150, 150);
    // Enlarging the 120 pixel mask by 1.12 gives about 134 pixels, so a rim of roughly 7 shows
    // around the orange hammer. The hammer is assembled on its own canvas so that shadow, rim and
    // face rotate as one; the offset 15 is (150 - 120) / 2 and keeps the face centred.
    ring.DrawTransformed(mask, 75, 75, 1.12f, 0);
    Canvas hammer(150, 150);
    hammer.DrawSilhouette(ring, 0, 4, Color::Black(0.25f));
    hammer.DrawSilhouette(ring, 0, 0, Color::White());
    hammer.DrawSilhouette(mask, 15, 15, Color::Rgb(255, 140, 30));
    Put(c, hammer, 410, 130, 1.0f, -20);
    Canvas chunk = BlockArt::Ice(40, false);
    Put(c, chunk, 380, 250, 0.6f, 30);
    Put(c, chunk, 420, 280, 0.5f, -20);
    Sparkle(c, 360, 110, 12);
    return c;
}

}  // namespace

Canvas TutorialArt::Hand(int size) {
    Canvas c(size, size);
    float s = size / 110.0f;
    // The hand is laid out on a 110 unit grid. Radii and stroke widths go through P as well as
    // positions, so the proportions hold at other sizes.
    auto P = [s](float v) { return v * s; };
    Shape finger = Shape::Capsule(P(40), P(14), P(40), P(60), P(10));
    Shape palm = Shape::RoundRect(P(56), P(74), P(28), P(24), P(14));
    Shape folded = Shape::Capsule(P(56), P(52), P(56), P(62), P(9))
                       .Union(Shape::Capsule(P(74), P(56), P(74), P(66), P(8.5f)));
    Shape thumb = Shape::Capsule(P(28), P(78), P(20), P(62), P(8));
    // Merging the parts first gives one continuous rim and gradient, but it also hides the edges
    // of the folded fingers. These are stroked again further down with the same capsule numbers,
    // which must be kept in step with the ones above.
    Shape hand = finger.Union(palm).Union(folded).Union(thumb);
    c.Fill(hand.Offset(P(4)).Translated(P(3), P(4)), Color::Black(0.25f));
    c.Fill(hand.Offset(P(4)), Color::Rgb(70, 50, 120));
    c.Fill(hand, VerticalGradient(0, Color::White(), float(size), Color::Rgb(226, 228, 240)));
    c.Fill(Shape::Capsule(P(56), P(52), P(56), P(62), P(9)).Outline(P(1.5f)), Color::Rgb(150, 150, 175));
    c.Fill(Shape::Capsule(P(74), P(56), P(74), P(66), P(8.5f)).Outline(P(1.5f)), Color::Rgb(150, 150, 175));
    c.Fill(Shape::RoundRect(P(56), P(96), P(24), P(5), P(3)), Color::Rgb(255, 120, 90));
    return c;
}

void TutorialArt::FillAtlas(AtlasBuilder& atlas) {
    atlas.Add("tutorial_basic", Basic());
    atlas.Add("tutorial_basic_clear", BasicClear());
    atlas.Add("tutorial_balloon", Balloon());
    atlas.Add("tutorial_heart", Hearts());
    atlas.Add("tutorial_lock", Lock());
    atlas.Add("tutorial_hand", Hand(110));
    Canvas arrow(120, 64);
    Shape a = ArrowShape(16, 32, 108);
    arrow.Fill(a.Offset(4), Color::White());
    arrow.Fill(a, VerticalGradient(8, Color::Rgb(255, 230, 90), 56, Color::Rgb(255, 150, 30)));
    atlas.Add("tutorial_arrow", std::move(arrow));
    Canvas on(24, 24), off(24, 24);
    on.Fill(Shape::Circle(12, 12, 9), Color::White());
    off.Fill(Shape::Circle(12, 12, 8), Color::White(0.4f));
    atlas.Add("tutorial_dot_on", std::move(on));
    atlas.Add("tutorial_dot_off", std::move(off));
}

}  // namespace assetgen
