/*
 * Checks keyframe animation from the single curve up to objects built from template files. Curves
 * are evaluated and clip time is wrapped on their own first; then clips are parsed and sampled
 * onto an object tree. The Animation and Animator fixtures add a clip, start it and step the app,
 * where 60 frames make one second, before reading the pose back from the transform. The last test
 * writes clips, a sound and a template as files and instantiates the result.
 */
#include <gtest/gtest.h>

#include "engine/AlphaTarget.h"
#include "engine/GameObject.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

namespace {

// Gives "alpha" curves something to drive: a component that is also an AlphaTarget and simply
// stores the value.
class FakeWidget : public Component, public AlphaTarget {
    QD_COMPONENT(FakeWidget)
  public:
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1.0f;
};

// position.x goes 0 -> 10 over one second, linearly.
std::shared_ptr<AnimationClip> Ramp(const std::string& name, WrapMode mode, float length = 1.0f) {
    auto clip = AnimationClip::Create(name, length, mode);
    // The last key sits at length, so a shorter clip covers the same 10 units faster. The empty
    // path addresses the object that plays the clip.
    clip->SetCurve("", "position.x", AnimationCurve({{0.0f, 0.0f}, {length, 10.0f}}));
    return clip;
}

TEST(AnimationCurveTest, InterpolationKinds) {
    struct Case {
        Interpolation interp;
        float t, expected;
    };
    // Outside the keys the nearest end value holds, so -1 gives 0 and 3 gives 10. Constant keeps
    // the left key until the next one is reached: still 0 at 0.99, then 10 at 1.
    const Case cases[] = {
        {Interpolation::Linear, 0.25f, 2.5f},    {Interpolation::Linear, -1.0f, 0.0f},
        {Interpolation::Linear, 3.0f, 10.0f},    {Interpolation::Smooth, 0.5f, 5.0f},
        {Interpolation::Smooth, 0.25f, 1.5625f},  // 3s^2 - 2s^3 eases in
        {Interpolation::Constant, 0.99f, 0.0f},  {Interpolation::Constant, 1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        // The interpolation of a key governs the stretch from it to the next key, so setting it on
        // the first key is enough.
        AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f, c.interp}, {1.0f, 10.0f}});
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4) << static_cast<int>(c.interp) << " at " << c.t;
    }
    // Tangents: a straight line's slope as tangents gives the line back.
    AnimationCurve line({{0.0f, 0.0f, 10.0f, 10.0f, Interpolation::Smooth}, {1.0f, 10.0f, 10.0f, 10.0f}});
    // The tangents equal the slope, 10 units over 1 second, so the smooth curve must run straight:
    // 2.5 at a quarter, not the 1.5625 of flat tangents.
    EXPECT_NEAR(line.Evaluate(0.25f), 2.5f, 1e-4);
}

TEST(AnimationClipTest, WrapModesMapPlayTimeToClipTime) {
    struct Case {
        WrapMode mode;
        float time, expected;
    };
    // PingPong runs back on the second pass, so 1.25 maps to 2 - 1.25 = 0.75, and a new cycle
    // starts at 2. Loop at exact multiples of the length gives the start, not the end.
    const Case cases[] = {
        {WrapMode::Once, 0.5f, 0.5f},         {WrapMode::Once, 1.7f, 1.0f},
        {WrapMode::ClampForever, 5.0f, 1.0f}, {WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::Loop, 3.0f, 0.0f},         {WrapMode::PingPong, 1.25f, 0.75f},
        {WrapMode::PingPong, 2.25f, 0.25f},   {WrapMode::PingPong, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AnimationClip::WrapTime(c.time, 1.0f, c.mode), c.expected, 1e-5)
            << static_cast<int>(c.mode) << " at " << c.time;
}

TEST(AnimationClipTest, ParsesTheFileFormat) {
    // Covers the path forms: empty for the root, a name for a child, and names joined by a slash
    // for a deeper one. The last curve names a property that does not exist.
    const char* xml = R"(
        <AnimationClip length="0.5" wrap="pingpong">
          <Curve path="" property="scale" interpolation="smooth">
            <Key time="0" value="0.5,0.5,1"/><Key time="0.5" value="1"/>
          </Curve>
          <Curve path="Panel/Title" property="rotation.z">
            <Key time="0" value="0"/><Key time="0.5" value="90"/>
          </Curve>
          <Curve path="Panel" property="alpha"><Key time="0" value="0"/><Key time="0.25" value="1"/></Curve>
          <Curve path="Star" property="active"><Key time="0" value="0"/><Key time="0.2" value="1"/></Curve>
          <Curve path="" property="colour"><Key time="0" value="1"/></Curve>
        </AnimationClip>)";
    LogCapture log;
    auto clip = AnimationClip::Parse(xml, "Open");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->wrapMode(), WrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // Five curves are in the file; the unknown one is dropped without spoiling the other four.
    EXPECT_EQ(clip->bindings().size(), 4u);
    EXPECT_TRUE(log.Contains("colour")) << "an unknown property is skipped with a warning";

    TestApp app;
    GameObject* root = GameObject::Create("Popup");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* title = GameObject::Create("Title", panel);
    GameObject* star = GameObject::Create("Star", root);
    auto* widget = panel->AddComponent<FakeWidget>();
    ClipTargets targets;
    clip->Sample(*root, 0.1f, targets);
    // At 0.1 the key that switches the star on, at 0.2, has not been reached.
    EXPECT_FALSE(star->activeSelf());
    // 0.1 of the 0.25 seconds between the keys is 0.4 of the way from 0 to 1; without an
    // interpolation attribute the curve is linear.
    EXPECT_NEAR(widget->alpha, 0.4f, 1e-5);
    clip->Sample(*root, 0.25f, targets);
    // 0.25 is halfway, where smooth easing also gives one half, so x lies midway between 0.5 and
    // 1. The single "1" of the second key stands for all three components, which is why z stays at
    // 1.
    EXPECT_NEAR(root->transform().localScale.x, 0.75f, 1e-5);
    EXPECT_NEAR(root->transform().localScale.z, 1.0f, 1e-5);
    EXPECT_NEAR(title->transform().localEulerAngles().z, 45.0f, 1e-3);
    EXPECT_TRUE(star->activeSelf());
    // The alpha curve ends at 0.25, before the clip does, and stays at its last value.
    EXPECT_FLOAT_EQ(widget->alpha, 1.0f);
}

TEST(AnimationClipTest, UnreadableFilesGiveNoClip) {
    LogCapture log;
    // Text that is not well-formed and a wrong root element both give a null clip, with one error
    // each.
    EXPECT_EQ(AnimationClip::Parse("<AnimationClip", "Broken"), nullptr);
    EXPECT_EQ(AnimationClip::Parse("<Clip/>", "Other"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Members are initialised in the order written, so the app exists before the object and its
// component are created. Each test gets a fresh set.
class AnimationTest : public ::testing::Test {
  protected:
    TestApp app;
    GameObject* object = GameObject::Create("Fx");
    Animation* anim = object->AddComponent<Animation>();
    float x() const { return object->transform().localPosition.x; }
};

TEST_F(AnimationTest, SampledEachFrameForEveryWrapMode) {
    struct Case {
        WrapMode mode;
        int frames;
        float x;
        bool playing;
        float normalized;
    };
    // Ramp lasts one second, so 75 frames are 1.25 passes: Loop shows x at 0.25 of the way,
    // PingPong at 0.75 on its way back. Normalised time counts on past 1. Once ends by itself and
    // resets its time to 0, whereas ClampForever holds the last pose and stays enabled.
    const Case cases[] = {
        {WrapMode::Once, 30, 5.0f, true, 0.5f},
        {WrapMode::Once, 60, 10.0f, false, 0.0f},  // ended: last pose kept, state off
        {WrapMode::Loop, 75, 2.5f, true, 1.25f},
        {WrapMode::PingPong, 75, 7.5f, true, 1.25f},
        {WrapMode::ClampForever, 90, 10.0f, true, 1.5f},
    };
    for (const Case& c : cases) {
        // Every round adds a clip of the same name with another wrap mode. Stopping first makes
        // Play start from the beginning rather than carry on with the clip from the round before.
        anim->Stop();
        anim->AddClip(Ramp("Ramp", c.mode));
        anim->Play("Ramp");
        // Play applies the pose itself, before a frame has passed; otherwise x would still show
        // where the last round ended.
        EXPECT_FLOAT_EQ(x(), 0.0f) << "first pose at once";
        app.Step(c.frames);
        const AnimationState* s = anim->GetState("Ramp");
        EXPECT_NEAR(x(), c.x, 1e-3) << static_cast<int>(c.mode);
        EXPECT_EQ(s->enabled, c.playing) << static_cast<int>(c.mode);
        EXPECT_NEAR(s->normalizedTime(), c.normalized, 1e-3) << static_cast<int>(c.mode);
    }
}

TEST_F(AnimationTest, PlayStopsOtherClipsOnItsLayerOnly) {
    anim->AddClip(Ramp("A", WrapMode::Loop));
    anim->AddClip(Ramp("B", WrapMode::Loop));
    anim->AddClip(Ramp("C", WrapMode::Loop));
    // A and B stay on the default layer, so starting B stops A and rewinds it to 0, while C plays
    // on.
    anim->GetState("C")->layer = 1;
    anim->Play("A");
    anim->Play("C");
    app.Step(10);
    anim->Play("B");
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_FLOAT_EQ(anim->GetState("A")->time, 0.0f);
    EXPECT_TRUE(anim->IsPlaying("B"));
    EXPECT_TRUE(anim->IsPlaying("C"));
    const float before = anim->GetState("B")->time;
    anim->Play("B");
    EXPECT_FLOAT_EQ(anim->GetState("B")->time, before) << "a playing clip goes on";
    // Without a name, Stop ends the clips on both layers.
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, SpeedAndTimeScale) {
    anim->AddClip(Ramp("Ramp", WrapMode::Once));
    // 15 frames are 0.25 seconds; at double speed the clip reaches 0.5 and x is 5.
    anim->GetState("Ramp")->speed = 2.0f;
    anim->Play("Ramp");
    app.Step(15);
    EXPECT_NEAR(x(), 5.0f, 1e-3);
    // Animation follows scaled time, so at scale 0 the pose stays put however many frames pass.
    Time::SetTimeScale(0.0f);
    app.Step(30);
    EXPECT_NEAR(x(), 5.0f, 1e-3);
}

TEST_F(AnimationTest, UnknownClipIsRefused) {
    LogCapture log;
    EXPECT_FALSE(anim->Play("Missing"));
    // Counted before the next call, so the single warning belongs to the unknown name.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(anim->Play()) << "no default clip";
}

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyOnEachActivation) {
    GameObject* other = GameObject::Create("Auto");
    // The object is inactive while the component is added and given its clip, so the automatic
    // start is seen to come from the activation below.
    other->SetActive(false);
    auto* a = other->AddComponent<Animation>();
    a->SetClip(Ramp("Show", WrapMode::Once));
    other->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Show"));
    // 70 frames outlast the one-second clip. It has ended by itself, so the next activation must
    // start it anew from its first pose.
    app.Step(70);
    EXPECT_FALSE(a->IsPlaying("Show"));
    other->SetActive(false);
    other->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Show"));
    EXPECT_FLOAT_EQ(other->transform().localPosition.x, 0.0f);
}

TEST_F(AnimationTest, ClipsNamedByPathComeThroughTheAssetDatabase) {
    // Serves one clip and answers null for anything else. The path reaches it split into a folder,
    // with its trailing slash, and a name, together with the kind of asset wanted.
    AssetDatabase::Current().SetResolver(
        [](const std::string& folder, const std::string& name, std::optional<AssetKind> kind) -> AssetPtr {
            if (folder == "InGame/Fx/" && name == "Spin" && kind == AssetKind::AnimationClip)
                return Ramp("Spin", WrapMode::Loop);
            return nullptr;
        });
    LogCapture log;
    GameObject* other = GameObject::Create("Loaded");
    other->SetActive(false);
    auto* a = other->AddComponent<Animation>();
    // Acts as a loader. Fields arrive by reference, so the archive can fill in the list of clip
    // paths; the other overrides leave their fields as they are.
    struct Writer : FieldArchive {
        void Field(const char*, bool&) override {}
        void Field(const char*, int&) override {}
        void Field(const char*, float&) override {}
        void Field(const char*, std::string&) override {}
        void Field(const char*, glm::vec2&) override {}
        void Field(const char*, glm::vec3&) override {}
        void Field(const char*, glm::vec4&) override {}
        void Field(const char*, std::vector<int>&) override {}
        void Field(const char*, std::vector<float>&) override {}
        void Field(const char* name, std::vector<std::string>& v) override {
            if (std::string(name) == "_clips") v = {"InGame/Fx/Spin", "InGame/Fx/Gone"};
        }
        void Field(const char*, AssetRef&) override {}
        void Field(const char*, Handle<GameObject>&) override {}
        void Field(const char*, std::vector<Handle<GameObject>>&) override {}
        void ComponentField(const char*, ObjectId&, const char*) override {}
    } archive;
    a->Serialize(archive);
    // The paths were stored while the object was inactive; after activation the clip that resolves
    // must be there. The one that does not is logged by its path and left out of the count.
    other->SetActive(true);
    EXPECT_NE(a->GetState("Spin"), nullptr);
    EXPECT_EQ(a->GetClipCount(), 1);
    EXPECT_TRUE(log.Contains("InGame/Fx/Gone"));
}

// Same set-up as for Animation, with the app created first, but driving named states through an
// Animator.
class AnimatorTest : public ::testing::Test {
  protected:
    TestApp app;
    GameObject* object = GameObject::Create("Fx");
    Animator* animator = object->AddComponent<Animator>();
};

TEST_F(AnimatorTest, NormalizedTimeOfLoopingAndOneShotStates) {
    // The last argument makes the state loop. The clip itself is set to Once, so the looping seen
    // below comes from the state and not from the wrap mode of the clip.
    animator->AddState("Idle", Ramp("IdleClip", WrapMode::Once), true);
    animator->AddState("Show", Ramp("ShowClip", WrapMode::Once, 0.5f), false);
    animator->Play("Idle", 0, 0.0f);
    app.Step(90);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.loop);
    // 90 frames over a one-second clip are 1.5 passes; the fraction 0.5 puts x at 5.
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-3) << "not wrapped";
    EXPECT_NEAR(object->transform().localPosition.x, 5.0f, 1e-3) << "but the pose loops";

    // The third argument is normalised time: 0.5 of a half-second clip is 0.25 seconds in, and the
    // pose is applied at once.
    animator->Play("Show", 0, 0.5f);
    info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Show");
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Show"));
    EXPECT_FALSE(info.loop);
    EXPECT_NEAR(object->transform().localPosition.x, 5.0f, 1e-3);
    app.Step(60);
    // 60 frames are two lengths of this clip, added to the start at 0.5. The time of a one-shot
    // goes on counting after its end.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-3);
    EXPECT_NEAR(object->transform().localPosition.x, 10.0f, 1e-3) << "a one-shot holds its last pose";
}

TEST_F(AnimatorTest, FinishedStateMovesToItsNextStateAfterShowingItsEnd) {
    // The fourth argument names the state to go to at the end. Idle is added one line later, so
    // the name need not exist yet at this point.
    animator->AddState("Show", Ramp("ShowClip", WrapMode::Once, 0.5f), false, "Idle");
    animator->AddState("Idle", Ramp("IdleClip", WrapMode::Once), true);
    animator->Play("Show");
    // 30 frames are exactly the half second of the clip. The state must still be Show here, so
    // that its final pose is seen for a frame; the next step moves on.
    app.Step(30);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Show");
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    app.Step(1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    // One frame of a one-second clip is about 0.017, so this bound shows that Idle began near its
    // start and did not inherit the time of Show.
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);
}

TEST_F(AnimatorTest, PlayKeepsTheCurrentStateUnlessATimeIsGiven) {
    LogCapture log;
    animator->AddState("Idle", Ramp("IdleClip", WrapMode::Once), true);
    animator->Play("Idle");
    app.Step(30);
    // Without a time, playing the current state again changes nothing; giving 0 explicitly, as
    // below, restarts it.
    animator->Play("Idle");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3);
    animator->Play("Idle", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    animator->Play("Nope");
    // An unknown name warns and leaves the current state in place.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace

#include "engine/Instantiate.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/AssetTreeApp.h"

namespace {

// Clips and sounds named in a template file load from the resource tree.
TEST(AnimationTemplateTest, TemplateFilesNameClipsAndSounds) {
    // The files have to be written before the template is instantiated, because the names inside
    // it are resolved from this tree.
    AssetTreeApp app;
    app.Write("InGame/Fx/Show.anim.xml", R"(<AnimationClip wrap="once">
        <Curve path="Label" property="position.y"><Key time="0" value="0"/><Key time="0.5" value="40"/></Curve>
      </AnimationClip>)");
    app.Write("InGame/Fx/Spin.anim.xml", R"(<AnimationClip wrap="loop" length="1">
        <Curve path="" property="rotation.z"><Key time="0" value="0"/><Key time="1" value="360"/></Curve>
      </AnimationClip>)");
    // A generated silent clip supplies valid sound bytes, and its length of 0.25 seconds is
    // checked again after loading.
    auto beep = AudioClip::CreateSilent("Beep", 0.25f);
    app.Write("Sound/Beep.wav", std::string(beep->bytes().begin(), beep->bytes().end()));
    // _clip names the default clip, with a colon between folder and name, while the items of
    // _clips are plain paths. Together they give the component two clips.
    app.Write("InGame/Fx/Prefab_Fx.prefab.xml", R"(<Object name="Prefab_Fx">
        <Component type="Animation" _clip="InGame/Fx/:Show" _playAutomatically="true">
          <List field="_clips"><Item>InGame/Fx/Spin</Item></List>
        </Component>
        <Component type="AudioSource" _clip="Sound/:Beep" _volume="0.5" _loop="true"/>
        <Object name="Label"/>
      </Object>)");
    GameObject* fx = Instantiate(AssetDatabase::Current().Load("InGame/Fx/Prefab_Fx", AssetKind::Template));
    ASSERT_NE(fx, nullptr);
    auto* anim = fx->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetClipCount(), 2);
    // Already playing straight after Instantiate, since the template switches on automatic play.
    EXPECT_TRUE(anim->IsPlaying("Show"));
    ASSERT_NE(anim->GetState("Spin"), nullptr);
    // The mode comes from the wrap attribute in the clip file, as nothing in the template sets it.
    EXPECT_EQ(anim->ModeOf(*anim->GetState("Spin")), WrapMode::Loop);
    app.Step(15);
    // 15 frames are 0.25 seconds, half of the way from 0 to 40. It also shows that the path
    // "Label" is found among the children of the new object.
    EXPECT_NEAR(fx->Find("Label")->transform().localPosition.y, 20.0f, 1e-3);

    auto* source = fx->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_FLOAT_EQ(source->clip()->length(), 0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(source->loop());

    // This copies the live object rather than the template, so the loaded clips have to be carried
    // over.
    GameObject* copy = Instantiate(fx);
    auto* copied = copy->GetComponent<Animation>();
    EXPECT_EQ(copied->GetClipCount(), 2);
    // Both sources must refer to the same clip; the sound is shared, not duplicated.
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), source->clip());
}

}  // namespace
