// Screen fitting and the small display components.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/Camera.h"
#include "framework/base/Option.h"
#include "tests/widgets/WidgetsFixture.h"
#include "toolkit/UILineRenderer.h"
#include "widgets/AspectRatio43Converter.h"
#include "widgets/DrawBoxLine.h"
#include "widgets/DrawFPS.h"
#include "widgets/MultiScaleCamera.h"
#include "widgets/SelfDestroy.h"
#include "widgets/TickStopTimer.h"
#include "widgets/TownPerspective.h"
#include "widgets/TweenAxisRotation.h"

using namespace widgets_test;

// Sets public fields on screen-fitting and display components, advances the frame loop and
// compares the resulting numbers or drawn pixels. Tests that need a scene take root, app and
// headless from this fixture, while the camera and timer tests are plain TESTs that build their
// own objects. Sixty steps of app make 1.0 s, so durations can be checked as frame counts. The
// Option values and TickStopTimer::tickSource are static, so a test has to set them before the
// component reads them.
class SmallComponentsTest : public WidgetsFixture {};

// The base size is half the design height in units, 1280 / 100 / 2 = 6.4, and the design aspect is
// 720 / 1280 = 0.5625. A policy that corrects the size multiplies 6.4 by design aspect over screen
// aspect. At 1080 x 2340 the screen aspect is about 0.4615, so FIXED_WIDTH gives 1.21875 * 6.4 =
// 7.8. FIXED_HEIGHT corrects in the opposite case: at 1536 x 2048 the aspect is 0.75 and the size
// drops to 4.8.
TEST(MultiScaleCameraTest, FixedWidthOnATallPhoneGrowsTheOrthographicSize) {
    MultiScaleCamera m;
    m.desiredWidth = 720;
    m.desiredHeight = 1280;
    m.pixelsToUnits = 100;
    struct Case {
        MultiScaleCamera::ScalePolicy policy;
        float w, h, size;
    } cases[] = {
        {MultiScaleCamera::ScalePolicy::FIXED_WIDTH, 1080, 2340,
         0.5625f / (1080.0f / 2340.0f) * 6.4f},                          // ~7.8
        {MultiScaleCamera::ScalePolicy::FIXED_WIDTH, 1536, 2048, 6.4f},  // wider than the design: c
        {MultiScaleCamera::ScalePolicy::FIXED_HEIGHT, 1536, 2048, 0.5625f / 0.75f * 6.4f},
        {MultiScaleCamera::ScalePolicy::FIXED_HEIGHT, 1080, 2340, 6.4f},
        {MultiScaleCamera::ScalePolicy::EXACT_FIT, 1080, 2340, 6.4f},
        {MultiScaleCamera::ScalePolicy::NO_BORDER, 1080, 2340, 6.4f},
    };
    for (const Case& c : cases) {
        m.scalePolicy = c.policy;
        EXPECT_NEAR(m.OrthographicSizeFor(c.w, c.h), c.size, 1e-4f) << int(c.policy);
    }
    m.scalePolicy = MultiScaleCamera::ScalePolicy::FIXED_WIDTH;
    EXPECT_NEAR(m.OrthographicSizeFor(1080, 2340), 7.8f, 0.05f);
}

// The engine gets a 1080 x 2340 screen, so FIXED_WIDTH must reach the same 7.8 as the pure
// calculation. SHOW_ALL runs first, while the camera still has its own size, because a later
// policy would overwrite the value being checked.
TEST(MultiScaleCameraTest, SetTwoAppliesToTheMainCameraAndShowAllLeavesItAlone) {
    EngineConfig config;
    config.screenWidth = 1080;
    config.screenHeight = 2340;
    Engine engine(config);
    GameObject* go = GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<Camera>();
    auto* m = go->AddComponent<MultiScaleCamera>();
    m->scalePolicy = MultiScaleCamera::ScalePolicy::SHOW_ALL;
    m->Set2();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.4f);  // the camera's own
    m->scalePolicy = MultiScaleCamera::ScalePolicy::FIXED_WIDTH;
    m->Set2();
    EXPECT_NEAR(camera->orthographicSize, 7.8f, 0.05f);
    m->scalePolicy = MultiScaleCamera::ScalePolicy::STRETCH;
    // Starts from an aspect that differs from the result, so the check proves that Set() wrote
    // 0.5625 under STRETCH.
    camera->aspect = 2.0f;
    m->Set();
    EXPECT_FLOAT_EQ(camera->aspect, 0.5625f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f);
}

// 2048 / 1536 is 4:3, and half of that is the factor 0.6667, which takes a y scale of 3 to 2. The
// shift is half the height difference, (853.3 - 1280) / 2 = -213.3. It is added below zero and
// subtracted above, so -300 becomes -513.3, 300 becomes 513.3 and 0 stays.
TEST_F(SmallComponentsTest, TheFourToThreeConverterStretchesAndMovesTowardsTheCentre) {
    Option::SetOption(Option::OptionType::Original_Screen_Width, 2048);
    Option::SetOption(Option::OptionType::Original_Screen_Height, 1536);
    struct Case {
        float y, expected;
    } cases[] = {{-300, -300 + (0.6666667f * 1280 - 1280) * 0.5f},
                 {300, 300 - (0.6666667f * 1280 - 1280) * 0.5f},
                 {0, 0}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Stretch", root);
        // Position and scale must be set before AddComponent, since the converted values are
        // expected straight after it, without a step.
        go->transform().localPosition.y = c.y;
        go->transform().localScale.y = 3.0f;
        go->AddComponent<AspectRatio43Converter>();
        EXPECT_NEAR(go->transform().localScale.y, 2.0f, 1e-4f);
        EXPECT_NEAR(go->transform().localPosition.y, c.expected, 0.01f) << c.y;
        // The two waits, 1.9 s and then 0.2 s, place the removal of the component at about two
        // seconds. Its object stays.
        app.RunSeconds(1.9f);
        EXPECT_TRUE(go->GetComponent<AspectRatio43Converter>());
        app.RunSeconds(0.2f);
        EXPECT_FALSE(go->GetComponent<AspectRatio43Converter>());
    }
    EXPECT_NEAR(-300 + (0.6666667f * 1280 - 1280) * 0.5f, -513.3f, 0.1f);
    // An aspect of 2 or more changes nothing.
    Option::SetOption(Option::OptionType::Original_Screen_Width, 2000);
    Option::SetOption(Option::OptionType::Original_Screen_Height, 1000);
    GameObject* wide = GameObject::Create("Wide", root);
    wide->transform().localPosition.y = -300;
    wide->AddComponent<AspectRatio43Converter>();
    EXPECT_FLOAT_EQ(wide->transform().localPosition.y, -300.0f);
    EXPECT_EQ(AspectRatio43Converter::GCD(2048, 1536), 512u);
}

TEST_F(SmallComponentsTest, DrawFpsCountsTheFramesOfEachSecondAndDrawsThemOnTheImmediatePass) {
    GameObject* go = GameObject::Create("FPS", root);
    auto* fps = go->AddComponent<DrawFPS>();
    // 1280 * 0.02 is 25.6, cut to 25 by the int conversion. The rectangle starts at x = 330, y =
    // 64, which is where the pixel loops below begin.
    EXPECT_EQ(fps->_text.fontSize, int(1280 * 0.02f));
    EXPECT_EQ(fps->_textRect, glm::vec4(360 - 30, 1280 * 0.05f, 30, 30));
    app.Step(60);  // exactly 1.0 s: not more than a second yet
    EXPECT_EQ(fps->_lastFPS, 0);
    app.Step();
    EXPECT_EQ(fps->_lastFPS, 61);  // counted including this frame
    EXPECT_EQ(fps->_fps, 0);
    for (int second = 0; second < 3; ++second) {
        app.Step(62);  // one whole window closes in these frames (60 or 61 of them, by rounding)
        EXPECT_GE(fps->_lastFPS, 60);
        EXPECT_LE(fps->_lastFPS, 61);
    }
    EXPECT_EQ(fps->line(), "FPS : " + std::to_string(fps->_lastFPS));

    // The text is drawn at the top, over everything, and goes when the component does.
    int lit = 0;
    headless->DrawNow();
    for (int y = 64; y < 90; ++y)
        for (int x = 330; x < 450; ++x) lit += (headless->canvas().Pixel(x, y) >> 24) > 128;
    EXPECT_GT(lit, 40);
    GameObject::Destroy(go);
    // Destroy needs steps to take effect, and the canvas must be drawn again before its pixels can
    // show that the text is gone.
    app.Step(2);
    headless->DrawNow();
    lit = 0;
    for (int y = 64; y < 90; ++y)
        for (int x = 330; x < 450; ++x) lit += (headless->canvas().Pixel(x, y) >> 24) > 128;
    EXPECT_EQ(lit, 0);
}

// Expected lifetimes are the duration times 60: 2.0 s gives 120 frames and 0.05 s gives 3. Zero
// and negative durations must remove the object in the first step, so they get no tolerance, while
// the positive ones may be one frame off.
TEST_F(SmallComponentsTest, SelfDestroyRemovesItsObjectAfterItsDuration) {
    struct Case {
        float duration;
        int framesAlive;
    } cases[] = {{2.0f, 120}, {0.0f, 0}, {-1.0f, 0}, {0.05f, 3}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Gone", root);
        GameObject::Create("Child", go);
        auto* d = go->AddComponent<SelfDestroy>();
        d->_duration = c.duration;
        Handle<GameObject> h(go);
        int frames = 0;
        // The handle yields null once the object is gone, so the raw pointer is not touched after
        // that. The limit of 500 ends the loop if the object never goes away.
        while (h.Get() && frames < 500) {
            app.Step();
            // Checked again after the step so that the frame which removes the object is not
            // counted.
            if (h.Get()) ++frames;
        }
        EXPECT_NEAR(frames, c.framesAlive, c.framesAlive > 0 ? 1 : 0)
            << c.duration;  // float rounding of the countdown
    }
    EXPECT_FLOAT_EQ(SelfDestroy()._duration, 2.0f);
}

// The angle itself is interpolated from 0 to 270, giving 135, 243 and 270 at factors 0.5, 0.9 and
// 1.0. Blending the end rotations directly would take the 90 degree way round instead.
TEST_F(SmallComponentsTest, TheAxisRotationFollowsTurnsPastHalfACircle) {
    GameObject* go = GameObject::Create("Spin", root);
    auto* t = TweenAxisRotation::Begin(go, 1.0f, glm::vec3(0, 0, 270));
    t->SetTweenFactor(0.5f);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 135.0f, 0.01f);  // the short way would be -45
    t->SetTweenFactor(0.9f);
    glm::vec3 e = go->transform().localEulerAngles();
    // The same rotation may be read back as a negative angle, such as -117 for 243, so it is
    // brought into 0 to 360 before comparing.
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 243.0f, 0.01f);
    t->SetTweenFactor(1.0f);
    e = go->transform().localEulerAngles();
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 270.0f, 0.01f);
}

// Ticks are milliseconds: 2250 - 1000 reads as 1.25 s. A reading stores the tick in _tickEnd but
// leaves the start alone, so the next one, 3500 - 1000, is 2.50 s. Start() sets _tickEnd back to
// 0.
TEST(TickStopTimerTest, ReadingsGrowAndTheLastTickIsKept) {
    int now = 1000;
    TickStopTimer::tickSource = [&] { return now; };
    TickStopTimer timer;
    EXPECT_EQ(timer._tickStart, 1000);
    EXPECT_EQ(timer._tickEnd, 0);
    now = 2250;
    EXPECT_FLOAT_EQ(timer.GetElapsedTime_Second(), 1.25f);
    EXPECT_EQ(timer._tickEnd, 2250);
    now = 3500;
    EXPECT_EQ(timer.GetElapsedTimeString(), "Elapsed Time : 2.50 Seconds");
    EXPECT_EQ(timer._tickEnd, 3500);
    timer.Start();
    EXPECT_EQ(timer._tickEnd, 0);
    // The source is static and captures the local variable now by reference, so it must be cleared
    // before this test returns.
    TickStopTimer::tickSource = nullptr;
    TickStopTimer real;
    const float a = real.GetElapsedTime_Second();
    EXPECT_GE(real.GetElapsedTime_Second(), a);
}

TEST_F(SmallComponentsTest, TheWireBoxTracesTheTwelveEdgesOfTheCollider) {
    GameObject* target = GameObject::Create("Box", root);
    target->transform().localPosition = glm::vec3(100, 50, 0);
    auto* box = target->AddComponent<BoxCollider>();
    box->size = glm::vec3(200, 100, 40);
    GameObject* go = GameObject::Create("Wire", root);
    auto* wire = go->AddComponent<DrawBoxLine>();
    wire->DrawLine(box);
    UILineRenderer* line = wire->lineRenders.Get();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->positionCount(), 16);
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.2f);
    // Corners are the centre (100, 50, 0) plus or minus half the size (100, 50, 20), with the
    // front at negative z.
    EXPECT_EQ(wire->v3FrontTopLeft, glm::vec3(0, 100, -20));
    EXPECT_EQ(wire->v3BackBottomRight, glm::vec3(200, 0, 20));
    // Every one of the 12 edges is walked (some twice), no diagonal.
    std::set<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>> edges;
    // Sixteen points give fifteen segments. Three edges meet at each corner, so one unbroken line
    // cannot cover all twelve without repeating some. Exactly one coordinate may change per
    // segment, which rules out both diagonals and zero-length steps.
    for (int i = 0; i + 1 < 16; ++i) {
        glm::vec3 a = line->GetPosition(i), b = line->GetPosition(i + 1);
        const int differing = (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
        EXPECT_EQ(differing, 1) << i;
        auto ta = std::make_tuple(a.x, a.y, a.z), tb = std::make_tuple(b.x, b.y, b.z);
        // Ordering the two ends makes an edge walked in both directions count once.
        edges.insert(ta < tb ? std::make_pair(ta, tb) : std::make_pair(tb, ta));
    }
    EXPECT_EQ(edges.size(), 12u);
    // Green on screen along the top edge.
    EXPECT_EQ(PixelAtWorld(100, 100) >> 8, 0x00FF00u);
    wire->ShowLine(false);
    EXPECT_NE(PixelAtWorld(100, 100) >> 8, 0x00FF00u);
}

TEST_F(SmallComponentsTest, TheTownLayerMovesLeftInProportionToTheTarget) {
    GameObject* town = GameObject::Create("Town", root);
    // The town stays inactive until its three 500-wide parts and the layer are in place, so the
    // range checked after activation covers all 1500 units: 1500 - 720 - 14 = 766.
    town->SetActive(false);
    for (int i = 0; i < 3; ++i) Sprite(town, "Part", "White", 500, 100, glm::vec4(1));
    auto* layer = town->AddComponent<TownPerspective>();
    town->SetActive(true);
    EXPECT_FLOAT_EQ(layer->_possibleMoveSizeX, 1500 - 720 - 14);
    GameObject* target = GameObject::Create("Target", root);
    target->AddComponent<BoxCollider>()->size = glm::vec3(1720, 100, 0);
    layer->SetTarget(target);
    // The target is 1720 wide, so it can move 1720 - 720 = 1000. At -500 it is halfway, and the
    // layer goes to half of its own range, -383.
    target->transform().localPosition.x = -500;  // half its range
    app.Step();
    EXPECT_FLOAT_EQ(town->transform().localPosition.x, -(1500 - 720 - 14) * 0.5f);
    // With the target at +500 the layer is still expected at -383, not at +383.
    target->transform().localPosition.x = 500;
    app.Step();
    EXPECT_FLOAT_EQ(town->transform().localPosition.x, -(1500 - 720 - 14) * 0.5f);
}
