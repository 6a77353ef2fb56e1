/*
 * Paints the interface sprites as stacks of simple shapes and registers them by name in an atlas.
 * The widget functions work from back to front: typically a soft shadow, a darker base, a gradient
 * face set slightly higher, a gloss over the upper part and an outline. FillAtlas is the entry
 * point and drives them from small tables of names, icons and colours, adding slice borders to
 * sprites meant to stretch. Where a control has an off state, the same function draws it as a
 * second sprite of equal size, so the two can be exchanged in place.
 */
#include "tools/assetgen/UiArt.h"

#include <cmath>

#include "tools/assetgen/Icons.h"
#include "tools/assetgen/TextPainter.h"

namespace assetgen {

Canvas UiArt::Button(int width, int height, const Color& color) {
    Canvas c(width, height);
    float w = float(width), h = float(height), r = std::min(w, h) * 0.32f;
    // This is the height of the darker lip that makes the button look raised. At 120 x 96 it is
    // 8.64 and the corner radius is 96 * 0.32 = 30.72.
    float depth = h * 0.09f;
    Shape outer = Shape::RoundRect(w / 2, h / 2, w / 2 - 3, h / 2 - 3, r);
    c.FillSoft(outer.Translated(0, 3), Solid(Color::Black(0.25f)), 2.5f);
    c.Fill(outer, color.Darker(0.35f));
    // Moving the centre up by depth / 2 and shrinking the half height by the same amount keeps the
    // top edge at 5 and lifts only the bottom. At height 96 the face spans 5 to 82.36 while the
    // base reaches 93, and the gradient ends on that same lower edge.
    Shape face = Shape::RoundRect(w / 2, h / 2 - depth / 2, w / 2 - 5, h / 2 - 5 - depth / 2, r - 2);
    c.Fill(face, VerticalGradient(5, color.Lighter(0.35f), h - 5 - depth, color));
    // Cutting the shrunken face with a rectangle keeps the rounded corners at the top and gives
    // the gloss a straight lower edge at 45 percent of the height.
    Shape gloss = face.Offset(-4).Intersect(Shape::RectXYWH(0, 0, w, h * 0.45f));
    c.Fill(gloss, VerticalGradient(5, Color::White(0.5f), h * 0.45f, Color::White(0.08f)));
    c.Fill(outer.Outline(2.2f), color.Darker(0.6f).WithAlpha(0.9f));
    return c;
}

Canvas UiArt::RoundButton(int size, const Color& color, const std::string& icon, bool off) {
    Canvas c(size, size);
    float s = float(size), cx = s / 2, r = s / 2 - 4;
    // The colour is replaced before anything is painted, so the base, face, outline and icon edge
    // derived from it turn grey together.
    Color col = off ? Color::Rgb(168, 172, 184) : color;
    c.FillSoft(Shape::Circle(cx, cx + 4, r), Solid(Color::Black(0.28f)), 2.5f);
    c.Fill(Shape::Circle(cx, cx, r), col.Darker(0.35f));
    c.Fill(Shape::Circle(cx, cx - 2.5f, r - 3.5f), VerticalGradient(cx - r, col.Lighter(0.4f), cx + r, col));
    c.Fill(Shape::Circle(cx, cx - 2.5f, r - 7).Intersect(Shape::RectXYWH(0, 0, s, cx - 4)),
           VerticalGradient(cx - r, Color::White(0.45f), cx - 4, Color::White(0.05f)));
    c.Fill(Shape::Circle(cx, cx, r).Outline(2.2f), col.Darker(0.6f));
    Canvas mask = Icons::Mask(icon, int(s * 0.58f));
    Icons::DrawIcon(c, mask, cx, cx - 2, off ? Color::Rgb(245, 245, 248) : Color::White(), 3,
                    col.Darker(0.5f).WithAlpha(0.6f));
    if (off) {
        Canvas slash = Icons::Slash(int(s * 0.7f));
        // Draw takes a top left corner, so half the slash size is subtracted to centre it on the
        // icon, which sits 2 pixels above the middle. It must follow DrawIcon, or the icon would
        // cover it.
        c.Draw(slash, int(cx - slash.width() / 2.0f), int(cx - 2 - slash.height() / 2.0f));
    }
    return c;
}

Canvas UiArt::ItemTile(int size, const Color& color, const std::string& icon, bool off) {
    Canvas c(size, size);
    float s = float(size), half = s / 2, r = s * 0.26f;
    Color col = off ? Color::Rgb(150, 154, 166) : color;
    Shape outer = Shape::RoundRect(half, half, half - 4, half - 4, r);
    c.FillSoft(outer.Translated(0, 4), Solid(Color::Black(0.3f)), 3);
    c.Fill(outer, off ? Color::Rgb(214, 216, 222) : Color::White());
    Shape inner = Shape::RoundRect(half, half - 2, half - 10, half - 12, r - 6);
    // This darker plate goes down before the coloured face and reaches lower. In a 128 pixel tile
    // the plate ends at y = 119 and the face at 114, so a 5 pixel lip stays visible under the
    // face, inside the frame.
    c.Fill(Shape::RoundRect(half, half + 1, half - 10, half - 10, r - 6), col.Darker(0.35f));
    c.Fill(inner, VerticalGradient(10, col.Lighter(0.4f), s - 12, col));
    c.Fill(inner.Offset(-3).Intersect(Shape::RectXYWH(0, 0, s, half - 4)),
           VerticalGradient(10, Color::White(0.45f), half - 4, Color::White(0.05f)));
    c.Fill(outer.Outline(2.2f), (off ? Color::Rgb(110, 112, 122) : col.Darker(0.55f)));
    Canvas mask = Icons::Mask(icon, int(s * 0.6f));
    Icons::DrawIcon(c, mask, half, half - 2, off ? Color::Rgb(236, 236, 240) : Color::White(), 3,
                    col.Darker(0.55f).WithAlpha(0.65f));
    // The veil covers the whole tile, frame and icon included, so it has to come last to dull them
    // evenly.
    if (off) c.Fill(outer, Color::Rgb(60, 62, 72, 0.18f));
    return c;
}

Canvas UiArt::Panel(int size, int radius, const Color& top, const Color& bottom, const Color& border,
                    bool shadow) {
    Canvas c(size, size);
    // A shadow needs a wider margin. At size 160 the panel is inset by 8 and raised by 2, so it
    // spans 6 to 150; its shadow, moved down by 5, ends at 155 and has 5 pixels left to fade.
    // Without a shadow, 3 pixels suffice.
    float s = float(size), half = s / 2, m = shadow ? 8.0f : 3.0f;
    Shape outer = Shape::RoundRect(half, half - (shadow ? 2 : 0), half - m, half - m, float(radius));
    if (shadow) c.FillSoft(outer.Translated(0, 5), Solid(Color::Black(0.35f)), 5);
    // The border colour fills the whole outer shape, and the body then covers all but a 5 pixel
    // ring. With translucent colours the border therefore also shows through the body and affects
    // its tint.
    c.Fill(outer, border);
    Shape body = outer.Offset(-5);
    c.Fill(body, VerticalGradient(m, top, s - m, bottom));
    c.Fill(body.Outline(1.5f), border.Darker(0.15f).WithAlpha(0.35f));
    return c;
}

Canvas UiArt::Ribbon(int width, int height, const Color& color) {
    Canvas c(width, height);
    float w = float(width), h = float(height);
    Shape band = Shape::RoundRect(w / 2, h / 2, w / 2 - 4, h / 2 - 6, h * 0.34f);
    c.FillSoft(band.Translated(0, 4), Solid(Color::Black(0.3f)), 3);
    c.Fill(band, color.Darker(0.3f));
    // At height 96 the band spans 6 to 90 and this face 8 to 82, so the darker band shows 2 pixels
    // above and 8 below, which gives the ribbon its thickness.
    Shape face = Shape::RoundRect(w / 2, h / 2 - 3, w / 2 - 7, h / 2 - 11, h * 0.3f);
    c.Fill(face, VerticalGradient(6, color.Lighter(0.3f), h - 12, color));
    c.Fill(face.Offset(-3).Intersect(Shape::RectXYWH(0, 0, w, h * 0.42f)),
           VerticalGradient(6, Color::White(0.45f), h * 0.42f, Color::White(0.05f)));
    // Stitched line along the band.
    c.Fill(face.Offset(-5).Outline(1.4f), Color::White(0.35f));
    c.Fill(band.Outline(2), color.Darker(0.6f));
    return c;
}

namespace {

Canvas CheckBox(bool on) {
    Canvas c(64, 64);
    Shape box = Shape::RoundRect(32, 32, 26, 26, 10);
    c.FillSoft(box.Translated(0, 3), Solid(Color::Black(0.25f)), 2);
    c.Fill(box, Color::Rgb(120, 110, 150));
    c.Fill(box.Offset(-3), VerticalGradient(6, Color::Rgb(236, 234, 244), 58, Color::White()));
    if (on) {
        Canvas mask = Icons::Mask("check", 52);
        // The mask size, centre and colours are the same as for the separate "check" sprite in
        // FillAtlas. Keeping them equal lets that sprite lie over the empty box and match this
        // one.
        Icons::DrawIcon(c, mask, 33, 30, Color::Rgb(60, 196, 80), 2, Color::Rgb(20, 90, 30, 0.5f));
    }
    return c;
}

Canvas Gauge(bool fill) {
    Canvas c(64, 36);
    Shape cap = Shape::RoundRect(32, 18, 30, 15, 15);
    if (!fill) {
        c.Fill(cap, Color::Rgb(30, 26, 60, 0.85f));
        c.Fill(Shape::RoundRect(32, 19.5f, 28, 12.5f, 12.5f).Outline(2), Color::Black(0.25f));
        c.Fill(cap.Outline(2), Color::White(0.55f));
    } else {
        // The bar is inset within the trough drawn by the other branch: 4 to 60 against 2 to 62
        // across, and 6 to 30 against 3 to 33 down. Laid over each other at the same size, the
        // fill leaves the rim of the trough visible.
        Shape bar = Shape::RoundRect(32, 18, 28, 12, 12);
        c.Fill(bar, VerticalGradient(6, Color::Rgb(170, 255, 110), 30, Color::Rgb(40, 196, 80)));
        c.Fill(Shape::RoundRect(32, 13, 24, 4.5f, 4.5f), Color::White(0.55f));
        c.Fill(bar.Outline(1.5f), Color::Rgb(20, 120, 50, 0.8f));
    }
    return c;
}

Canvas TouchRing(int size) {
    Canvas c(size, size);
    float s = float(size), h = s / 2;
    // The wide blue stroke is blurred and forms a halo; the white stroke of half its width then
    // runs along the same radius. Staying at 0.7 of the half size leaves room for the blur.
    c.FillSoft(Shape::Circle(h, h, h * 0.7f).Outline(h * 0.16f), Solid(Color::Rgb(160, 230, 255, 0.7f)),
               h * 0.1f);
    c.Fill(Shape::Circle(h, h, h * 0.7f).Outline(h * 0.08f), Color::White(0.95f));
    return c;
}

Canvas Spinner(int size) {
    Canvas c(size, size);
    float s = float(size), h = s / 2;
    for (int i = 0; i < 10; ++i) {
        // The ten dots are 36 degrees apart and start at the top, running clockwise because y
        // grows downward. Opacity climbs from 0.2 to 1.0 and the radius from 0.08 to 0.14 of the
        // half size, so the ring looks like a trail behind its brightest dot when turned
        // clockwise.
        float a = (-90 + i * 36) * 3.14159265f / 180.0f;
        float alpha = 0.2f + 0.8f * i / 9.0f;
        c.Fill(Shape::Circle(h + std::cos(a) * h * 0.68f, h + std::sin(a) * h * 0.68f,
                             h * (0.08f + 0.06f * i / 9.0f)),
               Color::White(alpha));
    }
    return c;
}

Canvas Badge(int size, const Color& color) {
    Canvas c(size, size);
    float s = float(size), h = s / 2;
    c.FillSoft(Shape::Circle(h, h + 2, h - 3), Solid(Color::Black(0.3f)), 1.5f);
    // The coloured disc drawn next is 3 pixels smaller in radius, which leaves a white rim of that
    // width.
    c.Fill(Shape::Circle(h, h, h - 3), Color::White());
    c.Fill(Shape::Circle(h, h, h - 6), VerticalGradient(6, color.Lighter(0.3f), s - 6, color));
    c.Fill(Shape::Ellipse(h, h - s * 0.2f, h * 0.5f, h * 0.22f), Color::White(0.28f));
    return c;
}

Canvas OpenGlow(int size) {
    Canvas c(size, size);
    float s = float(size), h = s / 2;
    for (int i = 0; i < 16; ++i) {
        // Sixteen rays at 22.5 degree steps fill the circle. Each is 8 degrees wide, which leaves
        // gaps of 14.5, and 0.0174533 converts degrees to radians. The gradient reaches zero
        // opacity at the canvas edge, so the rays fade out instead of ending abruptly.
        float a0 = i * 22.5f;
        Shape ray = Shape::Polygon(
            {{h, h},
             {h + std::cos((a0 - 4) * 0.0174533f) * h, h + std::sin((a0 - 4) * 0.0174533f) * h},
             {h + std::cos((a0 + 4) * 0.0174533f) * h, h + std::sin((a0 + 4) * 0.0174533f) * h}});
        c.Fill(ray, RadialGradient(h, h, h, Color::Rgb(255, 240, 150, 0.7f), Color::Rgb(255, 220, 80, 0.0f)));
    }
    c.FillSoft(Shape::Circle(h, h, h * 0.35f), Solid(Color::Rgb(255, 250, 200, 0.8f)), h * 0.3f);
    return c;
}

Canvas NewRecord() {
    Canvas c(320, 96);
    Canvas ribbon = UiArt::Ribbon(320, 96, Color::Rgb(255, 70, 110));
    c.Draw(ribbon, 0, 0);
    // The text is centred at y = 44, not 48, because the ribbon's face sits above the middle of
    // the canvas. The stars share that line and stand 132 pixels to either side of x = 160.
    TextPainter::Instance().DrawCentered(c, "NEW RECORD!", 160, 44, 30, Color::White(), 2,
                                         Color::Rgb(150, 20, 60), 2, Color::Rgb(120, 10, 40, 0.5f));
    c.Fill(Shape::Star(28, 44, 13, 5, 5), Color::Rgb(255, 230, 90));
    c.Fill(Shape::Star(292, 44, 13, 5, 5), Color::Rgb(255, 230, 90));
    return c;
}

Canvas Padlock(int size) {
    Canvas c(size, size);
    Canvas mask = Icons::Mask("lock", size);
    Canvas outline = Icons::Mask("lock", size);
    c.DrawSilhouette(outline, 0, 2, Color::Black(0.35f));
    c.DrawTransformed(outline, size / 2.0f, size / 2.0f, 1.12f, 0);
    // Multiply tints everything painted so far, turning the enlarged silhouette into a brown
    // backing. The golden lock must be drawn afterwards, or it would be darkened too.
    c.Multiply(Color::Rgb(90, 70, 40));
    Icons::DrawIcon(c, mask, size / 2.0f, size / 2.0f, Color::Rgb(255, 204, 60), 0);
    return c;
}

}  // namespace

void UiArt::FillAtlas(AtlasBuilder& atlas) {
    // Item buttons: the in-game "Item" buttons and the gift popup ("Item{0}_on").
    struct ItemDef {
        const char* name;
        const char* icon;
        Color color;
    };
    // The first string becomes part of the sprite name and the second selects the icon mask, so
    // the third row yields "ItemBreakLock_on" and "ItemBreakLock_off" with a hammer.
    const ItemDef items[] = {{"Refresh", "refresh", Color::Rgb(30, 190, 220)},
                             {"MakeBigBlock", "makebig", Color::Rgb(150, 90, 240)},
                             {"BreakLock", "hammer", Color::Rgb(255, 140, 30)},
                             {"HeartPlus", "heartplus", Color::Rgb(255, 80, 130)}};
    for (const ItemDef& it : items) {
        atlas.Add(std::string("Item") + it.name + "_on", ItemTile(128, it.color, it.icon, false));
        atlas.Add(std::string("Item") + it.name + "_off", ItemTile(128, it.color, it.icon, true));
    }
    // Pause-menu switches: eMenu name + "_on"/"_off"; the advertisement switch is "ads"/"ads_off".
    struct SwitchDef {
        const char* on;
        const char* off;
        const char* icon;
        Color color;
    };
    // Both names are written out in full because "ads" has no "_on" suffix and so does not fit a
    // common pattern.
    const SwitchDef switches[] = {{"sound_on", "sound_off", "sound", Color::Rgb(40, 160, 255)},
                                  {"wave_on", "wave_off", "wave", Color::Rgb(255, 136, 40)},
                                  {"noti_on", "noti_off", "noti", Color::Rgb(240, 170, 20)},
                                  {"ads", "ads_off", "ad", Color::Rgb(70, 196, 90)}};
    for (const SwitchDef& sw : switches) {
        atlas.Add(sw.on, RoundButton(112, sw.color, sw.icon, false));
        atlas.Add(sw.off, RoundButton(112, sw.color, sw.icon, true));
    }
    atlas.Add("btn_pause", RoundButton(88, Color::Rgb(120, 100, 240), "pause", false));
    atlas.Add("btn_close", RoundButton(76, Color::Rgb(246, 70, 80), "close", false));
    // Round icon buttons for popups.
    const std::pair<const char*, const char*> roundIcons[] = {
        {"btn_share", "share"},     {"btn_review", "star"}, {"btn_help", "help"}, {"btn_restart", "restart"},
        {"btn_restore", "restore"}, {"btn_home", "home"},   {"btn_mail", "mail"}, {"btn_play", "play"}};
    // Colours are matched to roundIcons by position. The loop counts roundIcons, so an entry added
    // there needs a colour at the same place here, or the loop would read past the end.
    const Color roundColors[] = {Color::Rgb(60, 170, 255),  Color::Rgb(255, 176, 30),
                                 Color::Rgb(150, 110, 240), Color::Rgb(70, 196, 90),
                                 Color::Rgb(60, 190, 200),  Color::Rgb(120, 100, 240),
                                 Color::Rgb(255, 110, 90),  Color::Rgb(70, 196, 90)};
    for (size_t i = 0; i < std::size(roundIcons); ++i)
        atlas.Add(roundIcons[i].first, RoundButton(96, roundColors[i], roundIcons[i].second, false));

    // Nine-slice buttons.
    const std::pair<const char*, Color> buttons[] = {
        {"btn_green", Color::Rgb(70, 200, 80)},    {"btn_blue", Color::Rgb(40, 150, 255)},
        {"btn_orange", Color::Rgb(255, 150, 30)},  {"btn_red", Color::Rgb(245, 70, 80)},
        {"btn_purple", Color::Rgb(140, 100, 240)}, {"btn_gray", Color::Rgb(160, 164, 178)}};
    // The borders must enclose the rounded corners, which would otherwise stretch. Here a corner
    // takes 3 + 30.72 = 33.72 pixels, just inside the smallest border of 34, and 120 - 80 = 40
    // columns and 96 - 78 = 18 rows remain to stretch.
    for (const auto& [name, color] : buttons) atlas.Add(name, Button(120, 96, color), {40, 40, 34, 44});

    // Popup frames.
    atlas.Add("popup_panel",
              Panel(160, 48, Color::Rgb(255, 252, 244), Color::Rgb(246, 236, 218), Color::White(), true),
              SliceBorder::All(64));
    atlas.Add(
        "popup_inner",
        Panel(96, 24, Color::Rgb(236, 226, 210), Color::Rgb(244, 236, 224), Color::Rgb(222, 208, 188), false),
        SliceBorder::All(34));
    // The corner needs the 8 pixel shadow margin plus the radius, 8 + 44 = 52, which lies within
    // the border of 62. A larger radius would call for a larger border.
    atlas.Add("msgbox_panel",
              Panel(160, 44, Color::Rgb(246, 250, 255), Color::Rgb(222, 234, 252), Color::White(), true),
              SliceBorder::All(62));
    atlas.Add("popup_titlebar", Ribbon(200, 96, Color::Rgb(255, 120, 70)), {52, 52, 40, 48});
    atlas.Add("popup_titlebar_blue", Ribbon(200, 96, Color::Rgb(60, 150, 255)), {52, 52, 40, 48});
    atlas.Add("hud_panel",
              Panel(96, 30, Color::Rgb(50, 40, 110, 0.8f), Color::Rgb(36, 28, 84, 0.8f),
                    Color::Rgb(255, 255, 255, 0.45f), false),
              SliceBorder::All(36));
    atlas.Add("spare_bg",
              Panel(96, 28, Color::Rgb(255, 255, 255, 0.22f), Color::Rgb(255, 255, 255, 0.12f),
                    Color::Rgb(255, 255, 255, 0.5f), false),
              SliceBorder::All(36));
    atlas.Add("toast_bg",
              Panel(96, 44, Color::Rgb(30, 30, 50, 0.88f), Color::Rgb(20, 20, 36, 0.88f),
                    Color::Rgb(255, 255, 255, 0.3f), false),
              SliceBorder::All(44));
    Canvas divider(64, 8);
    divider.Fill(Shape::Capsule(4, 4, 60, 4, 2), Color::Rgb(210, 196, 176));
    // Only the rounded ends are protected from stretching; the zeros leave the height without a
    // fixed part.
    atlas.Add("divider", std::move(divider), {8, 8, 0, 0});

    atlas.Add("checkbox_off", CheckBox(false));
    atlas.Add("checkbox_on", CheckBox(true));
    Canvas check(64, 64);
    Icons::DrawIcon(check, Icons::Mask("check", 52), 33, 30, Color::Rgb(60, 196, 80), 2,
                    Color::Rgb(20, 90, 30, 0.5f));
    atlas.Add("check", std::move(check));

    // The end caps finish 17 pixels in for the trough and 16 for the fill, so a border of 18 keeps
    // both round while the middle stretches.
    atlas.Add("gauge_bg", Gauge(false), {18, 18, 16, 16});
    atlas.Add("gauge_fill", Gauge(true), {18, 18, 14, 14});
    Canvas thumb(44, 44);
    thumb.FillSoft(Shape::Circle(22, 24, 18), Solid(Color::Black(0.3f)), 2);
    thumb.Fill(Shape::Circle(22, 22, 18), VerticalGradient(4, Color::White(), 40, Color::Rgb(220, 220, 235)));
    thumb.Fill(Shape::Circle(22, 22, 18).Outline(2), Color::Rgb(120, 110, 170));
    atlas.Add("gauge_thumb", std::move(thumb));

    atlas.Add("touch_ring", TouchRing(96));
    Canvas dot(32, 32);
    dot.FillSoft(Shape::Circle(16, 16, 7), Solid(Color::White(0.95f)), 5);
    atlas.Add("touch_dot", std::move(dot));
    atlas.Add("indicator_spinner", Spinner(96));

    atlas.Add("item_count_badge", Badge(48, Color::Rgb(246, 60, 80)));
    atlas.Add("level_badge", Badge(96, Color::Rgb(255, 170, 30)));
    atlas.Add("item_lock", Padlock(56));
    // The border is fully transparent and its fill adds nothing, so the dark body starts 3 + 5 = 8
    // pixels in from the edges.
    atlas.Add("item_condition_bg", Panel(128, 30, Color::Rgb(20, 20, 40, 0.72f), Color::Rgb(20, 20, 40, 0.8f),
                                         Color::Rgb(0, 0, 0, 0.0f), false));
    atlas.Add("item_open_glow", OpenGlow(180));
    atlas.Add("newrecord_badge", NewRecord());

    // HUD icons.
    const std::pair<const char*, Color> hudIcons[] = {{"icon_heart", Color::Rgb(255, 70, 110)},
                                                      {"icon_trophy", Color::Rgb(255, 196, 40)},
                                                      {"icon_star", Color::Rgb(255, 210, 50)},
                                                      {"icon_video", Color::White()},
                                                      {"icon_gift", Color::Rgb(255, 120, 90)},
                                                      {"icon_lock", Color::Rgb(255, 204, 60)},
                                                      {"icon_plus", Color::White()}};
    // These masks pair with hudIcons by position, so both lists must keep the same order and
    // length.
    const char* hudMasks[] = {"heart", "trophy", "star", "video", "gift", "lock", "plus"};
    for (size_t i = 0; i < std::size(hudIcons); ++i) {
        Canvas icon(64, 64);
        Canvas mask = Icons::Mask(hudMasks[i], 56);
        // Dark outline ring keeps the icon readable on any background.
        Canvas ring(64, 64);
        // At 1.14 the 56 pixel mask grows to 63.84, which only just fits the 64 pixel canvas; a
        // larger factor could cut the ring off.
        ring.DrawTransformed(mask, 32, 32, 1.14f, 0);
        icon.DrawSilhouette(ring, 0, 3, Color::Black(0.25f));
        icon.DrawSilhouette(ring, 0, 0, hudIcons[i].second.Darker(0.55f));
        Icons::DrawIcon(icon, mask, 32, 32, hudIcons[i].second, 0);
        atlas.Add(hudIcons[i].first, std::move(icon));
    }

    // The square is filled to its edges without a margin or outline, so it stays an even white
    // area when stretched.
    Canvas white(8, 8);
    white.Fill(Shape::RectXYWH(0, 0, 8, 8), Color::White());
    atlas.Add("white", std::move(white), SliceBorder::All(3));
}

}  // namespace assetgen
