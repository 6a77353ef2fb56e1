// The window front end under SDL's dummy video driver: events pushed into
// SDL's queue reach the engine as the game would see them.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/Prefs.h"
#include "engine/backend/sdl/SdlWindowApp.h"
#include "engine/backend/sdl/SoftwareCanvas.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LogCapture.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "tests/toolkit/ToolkitSampleScreen.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"

using namespace toolkit_test;

// Puts an SdlWindowApp on top of the fixture's engine and toolkit. Tests push SDL events, call
// StepFrames to have them handled, and then look at the engine or the window's surface.
class WindowAppTest : public ToolkitFixture {
  protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // Removes any input hook the base fixture installed before the window front end takes over
        // the engine.
        app.engine().pollInput = nullptr;
        window = std::make_unique<SdlWindowApp>(app.engine(), toolkit.get());
        // Skipping in SetUp leaves out the test body but still runs TearDown, which copes with a
        // window that never opened.
        if (!window->Open()) GTEST_SKIP() << "no video driver";
        // A real display (under xvfb-run) sends its own first events: shown, focus, size.
        for (int i = 0; i < 5; ++i) {
            // About 100 ms in all for those events to arrive and be handled, so that a late focus
            // or size event does not mix with the ones a test pushes.
            SDL_Delay(20);
            window->StepFrames(1);
        }
    }
    void TearDown() override {
        // The window app was given the engine and a raw toolkit pointer, so it has to go before
        // the base fixture takes those down.
        window.reset();
        ToolkitFixture::TearDown();
    }
    // Takes window coordinates, not design ones, and serves for both press and release. SDL copies
    // the event into its queue, so a local is enough; nothing reaches the engine until the next
    // StepFrames.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(window->window());
        SDL_PushEvent(&e);
    }
    void PushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(window->window());
        SDL_PushEvent(&e);
    }
    // Since it captures from before Open, messages logged while opening can still be checked in a
    // test body.
    LogCapture log;  // before the window opens
    std::unique_ptr<SdlWindowApp> window;
};

TEST_F(WindowAppTest, MouseIsTouchZeroInDesignCoordinates) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    // A button at the top-left quarter of the design area.
    GameObject* panel = Panel("Panel", 1);
    UISprite* s = Sprite(panel, "Button", "White", 200, 200, glm::vec4(1), 0);
    s->transform().localPosition = {-180, 320, 0};
    s->gameObject()->AddComponent<BoxCollider>();
    int clicks = 0;
    s->gameObject()->AddComponent<UIButton>()->AddOnClick([&] { ++clicks; });

    const ViewportFit box = window->letterbox();
    // The design area is 720 x 1280 with its origin in the centre for sprites and at the bottom
    // left for touches. A quarter in from the left is 180, and a quarter down from the top is 1280
    // - 320 = 960. The sprite at (-180, 320) has its centre on that same point.
    const int x = int(box.x + box.width * 0.25f), y = int(box.y + box.height * 0.25f);
    const glm::vec2 touch = window->WindowToTouch(x, y);
    EXPECT_NEAR(touch.x, 180, 2);
    EXPECT_NEAR(touch.y, 960, 2);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    // Press and release are handled in separate frames, so the touch can be seen while it is held;
    // the click counts only after the release.
    window->StepFrames(1);
    ASSERT_EQ(app.engine().input().touches().size(), 1u);
    EXPECT_EQ(app.engine().input().touches()[0].fingerId, 0);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    window->StepFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowAppTest, FocusPausesEscapeIsBackAndCloseQuits) {
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    window->StepFrames(1);
    EXPECT_TRUE(app.engine().paused());
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->StepFrames(1);
    EXPECT_FALSE(app.engine().paused());
    // Minimising pauses on its own account: focus was regained above and is not lost again here.
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    window->StepFrames(1);
    EXPECT_TRUE(app.engine().paused());
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    window->StepFrames(1);
    EXPECT_FALSE(app.engine().paused());

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    window->StepFrames(1);
    EXPECT_TRUE(app.engine().input().keyDown(KeyCode::Escape));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Closing only raises a request. The engine stays alive for the check and for the fixture to
    // take down.
    window->StepFrames(1);
    EXPECT_TRUE(app.engine().quitRequested());
}

TEST_F(WindowAppTest, WindowCannotBeMadeUnreadablySmallAndCarriesTheIcon) {
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(window->window(), &minW, &minH);
    EXPECT_EQ(minW, SdlWindowApp::kMinWidth);
    EXPECT_EQ(minH, SdlWindowApp::kMinHeight);
    // Asks for less than the minimum in both directions. The checks accept anything from the
    // minimum up, since a window manager may choose a larger size.
    SDL_SetWindowSize(window->window(), 200, 300);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    EXPECT_GE(w, SdlWindowApp::kMinWidth);
    EXPECT_GE(h, SdlWindowApp::kMinHeight);
    // The icon is read while SetUp opens the window, so this looks back at lines logged before the
    // test body began.
    EXPECT_FALSE(log.Contains("Window icon")) << "the icon was read";
}

TEST_F(WindowAppTest, LaunchPictureShowsUntilTheGameDrawsAPictureOfItsOwn) {
    // A window that shows the game's background while the game's frame is one
    // colour, from its very first frame, then the game's frames only.
    window.reset();
    WindowConfig config;
    config.remember = false;
    config.launchPicture = true;
    // The configuration goes in through the constructor, so the window from SetUp cannot be reused
    // and had to be closed first.
    window = std::make_unique<SdlWindowApp>(app.engine(), toolkit.get(), config);
    ASSERT_TRUE(window->Open());
    // Counts the distinct colours on a grid of every seventh pixel and reads one pixel in the
    // middle of the upper half. The pitch is in bytes, so rows are found with byte arithmetic
    // before the cast to 32-bit pixels. The mask drops the top byte, which is not part of the
    // colour.
    auto windowPixels = [&](int& colours, uint32_t& at) {
        SDL_Surface* s = SDL_GetWindowSurface(window->window());
        std::set<uint32_t> seen;
        for (int y = 0; y < s->h; y += 7)
            for (int x = 0; x < s->w; x += 7)
                seen.insert(
                    reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] &
                    0xFFFFFFu);
        colours = int(seen.size());
        at = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                               (s->h / 4) * s->pitch)[s->w / 2] &
             0xFFFFFFu;
    };
    int colours = 0;
    uint32_t top = 0;
    window->StepFrames(1);  // nothing drawn by the game yet: its frame is all black
    EXPECT_EQ(window->presentedFrames(), 1u) << "the first frame is shown at once";
    windowPixels(colours, top);
    EXPECT_GT(colours, 20) << "the background picture, not one colour";
    window->StepFrames(2);
    EXPECT_EQ(window->presentedFrames(), 1u) << "an unchanged launch picture is not sent again";

    GameObject* panel = Panel("Panel", 1);
    // 640 high and centred at 320, the sprite covers exactly the upper half, so the sample a
    // quarter of the way down is red and the lower half stays black.
    Sprite(panel, "Red", "White", 720, 640, glm::vec4(1, 0, 0, 1), 0)->transform().localPosition = {0, 320,
                                                                                                    0};
    window->StepFrames(1);
    windowPixels(colours, top);
    EXPECT_EQ(colours, 2) << "the game's own frame: red over black";
    EXPECT_EQ(top, 0xFF0000u);
    // From now on the game's frames, one colour or not.
    GameObject::Destroy(panel);
    // The frame is back to plain black, just as before the game drew anything, but now it must be
    // shown instead of the launch picture.
    window->StepFrames(2);
    windowPixels(colours, top);
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(top, 0u);
}

TEST_F(WindowAppTest, F11AndAltEnterToggleFullScreenWhichIsRemembered) {
    // Queues press and release together and handles both in one frame, so that no key stays held
    // for the next shortcut.
    auto push = [&](SDL_Keycode sym, Uint16 mod) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event key{};
            key.type = type;
            key.key.keysym.sym = sym;
            key.key.keysym.mod = mod;
            key.key.windowID = SDL_GetWindowID(window->window());
            SDL_PushEvent(&key);
        }
        window->StepFrames(1);
    };
    // SDL's desktop full screen flag contains the bit of ordinary full screen, so a non-zero
    // result means either kind.
    auto full = [&] { return (SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    push(SDLK_F11, KMOD_NONE);
    EXPECT_TRUE(full());
    EXPECT_EQ(Prefs::GetInt(SdlWindowApp::kPrefFullScreen), 1);
    // The other shortcut undoes what F11 did, so both must work on one shared state, and the
    // preference must follow each change.
    push(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(full());
    EXPECT_EQ(Prefs::GetInt(SdlWindowApp::kPrefFullScreen), 0);
    EXPECT_FALSE(app.engine().input().keyDown(KeyCode::Return))
        << "Alt+Enter is the window's, not the game's";
    // The next window opens as the last one was left.
    push(SDLK_F11, KMOD_NONE);
    // The third toggle left the preference at 1. The old window is closed before the new one is
    // built, and nothing but the stored value tells the new one to open full screen.
    window.reset();
    window = std::make_unique<SdlWindowApp>(app.engine(), toolkit.get());
    ASSERT_TRUE(window->Open());
    EXPECT_TRUE(full());
}

TEST_F(WindowAppTest, ScreenshotOfTheDesignArea) {
    GameObject* panel = Panel("Panel", 1);
    Sprite(panel, "Red", "White", 720, 640, glm::vec4(1, 0, 0, 1), 0)->transform().localPosition = {0, 320,
                                                                                                    0};
    window->StepFrames(1);
    // The picture goes into the test's own data directory.
    const std::string path = app.dataDir().path() + "/window.png";
    ASSERT_TRUE(window->SaveScreenshot(path));
    auto shot = Texture::LoadFile(path);
    ASSERT_TRUE(shot);
    // The size is that of the design area, whatever size the window has.
    EXPECT_EQ(shot->width(), 720);
    EXPECT_EQ(shot->height(), 1280);
    // Rows count from the top, so the red upper half is rows 0 to 639: row 100 is red and row 1000
    // is opaque black.
    EXPECT_EQ(shot->GetPixel(360, 100), 0xFF0000FFu);
    EXPECT_EQ(shot->GetPixel(360, 1000), 0x000000FFu);
}

TEST_F(WindowAppTest, SampleScreenLooksLikeTheHeadlessOne) {
    auto font = Font::LoadFile(kFontPath);
    ASSERT_TRUE(font);
    BuildSampleScreen(root, atlas, font);
    window->StepFrames(2);
    const std::string path = std::filesystem::temp_directory_path() / "quadrop_window_sample.png";
    ASSERT_TRUE(window->SaveScreenshot(path));
    auto shot = Texture::LoadFile(path);
    auto ref = Texture::LoadFile(std::string(SourceDir()) + "/tests/reference/ToolkitSample.png");
    ASSERT_TRUE(shot && ref);
    double sum = 0;
    for (int y = 0; y < 1280; y += 2)
        for (int x = 0; x < 720; x += 2) {
            const uint32_t a = shot->GetPixel(x, y), b = ref->GetPixel(x, y);
            // Shifts of 8, 16 and 24 pick blue, green and red; the alpha in the lowest byte is
            // left out.
            for (int c = 8; c < 32; c += 8) sum += std::abs(int((a >> c) & 255) - int((b >> c) & 255));
        }
    // Another renderer filters and blurs a little differently; the picture is the same.
    EXPECT_LT(sum / (360.0 * 640 * 3), 6.0) << path;
}

TEST_F(WindowAppTest, WindowShowsPartsOfFramesAsIfEachWereDrawnWhole) {
    // Stripes, then a disc sliding over them and a label changing: the window
    // surface, put together from parts redrawn at the window's resolution,
    // equals the last frame drawn whole at that resolution, at every size the
    // window takes.
    ASSERT_EQ(window->rendererName(), "software");
    auto font = Font::LoadFile(kFontPath);
    ASSERT_TRUE(font);
    GameObject* back = Panel("Back", 1);
    // The stripes stand 60 apart from -330 to 330 and let 30 percent of what is behind them
    // through. Redrawing a part without first clearing it would blend them twice and change their
    // colour.
    for (int i = 0; i < 12; ++i)
        AddSprite(back, "Stripe" + std::to_string(i), atlas, "White", {-330 + i * 60.0f, 0}, {24, 1280},
                  glm::vec4(1, 0.3f + 0.05f * i, 0.3f, 0.7f), 1);
    GameObject* panel = Panel("Top", 50);
    UISprite* disc = Sprite(panel, "Disc", "Disc", 90, 90, glm::vec4(0.2f, 0.9f, 0.3f, 0.8f), 0);
    // The first text holds all ten digits because the later ones are made of digits only.
    UILabel* label = AddLabel(panel, "Count", font, "0123456789", {0, -500}, {300, 60}, 40, 1);
    // Not reset between sizes, so the label shows a new number in each of the 24 frames, from 0 to
    // 161.
    int step = 0;
    // 450 x 800 and 720 x 1280 have the design's shape of 9 to 16. 517 x 700 is wider, so the
    // picture is only 393.75 wide and leaves bars at the sides, which tests both the offset and
    // the rounding.
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{517, 700}, std::pair{720, 1280}}) {
        SDL_SetWindowSize(window->window(), w, h);
        for (int i = 0; i < 4; ++i) {
            SDL_Delay(10);
            window->StepFrames(1);  // the resize arrives; every digit is in the font's texture
        }
        // A resize makes the earlier surface invalid, so the pointer is fetched afresh for each
        // size and again after the frames below.
        SDL_Surface* shown = SDL_GetWindowSurface(window->window());
        ASSERT_TRUE(shown && window->canvas());
        ASSERT_EQ(shown->w, w);
        ASSERT_EQ(shown->h, h);
        const ViewportFit box = ViewportFit::Fit(shown->w, shown->h);
        // The box can have fractions, 393.75 for instance, and is rounded to whole pixels here;
        // the canvas checks below hold only if the window rounds to the same size.
        const int bx = int(std::lround(box.x)), by = int(std::lround(box.y));
        const int bw = int(std::lround(box.width)), bh = int(std::lround(box.height));
        EXPECT_EQ(window->canvas()->width(), bw) << "drawn at the window's size, not resampled";
        EXPECT_EQ(window->canvas()->height(), bh);
        const uint64_t before = window->presentedFrames(), partBefore = window->partialFrames();
        for (int i = 1; i <= 8; ++i, ++step) {
            // The odd steps put the disc at fractions of a pixel, and each move means that both
            // the place it left and the place it reached must be redrawn.
            disc->transform().localPosition = {-300.0f + 47.3f * i, 100.0f + 11.7f * i + step, 0};
            label->SetText(std::to_string(step * 7));
            window->StepFrames(1);
        }
        EXPECT_EQ(window->presentedFrames() - before, 8u);
        EXPECT_EQ(window->partialFrames() - partBefore, 8u) << "each frame changed a small part";

        shown = SDL_GetWindowSurface(window->window());
        // A new canvas has no earlier frame to build on, so it draws the whole list at the same
        // size and scale and serves as the expected picture.
        SoftwareCanvas whole(bw, bh, box.scale);
        whole.Draw(toolkit->CurrentDrawList());
        int differing = 0;
        for (int y = 0; y < bh; ++y) {
            // The row offset is counted in bytes before the cast and the column offset in pixels
            // after it, which skips the bars around the picture.
            const auto* a = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(shown->pixels) +
                                                              (by + y) * shown->pitch) +
                            bx;
            const auto* b = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(whole.surface()->pixels) +
                                                              y * whole.surface()->pitch);
            // Only the three colour bytes count, and there is no tolerance: a single differing
            // pixel fails the size being tested.
            for (int x = 0; x < bw; ++x) differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
        }
        EXPECT_EQ(differing, 0) << w << " x " << h;
    }
}
