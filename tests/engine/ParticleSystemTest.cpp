/*
 * Checks what a particle system emits, how its particles age and move, and the quads built from
 * them for drawing. The fixture prepares a system on an inactive object; a test adjusts the
 * settings and then activates the object, which starts playing unless play on awake is off.
 * Settings therefore have to be written before activation. Time passes through the engine's
 * frames, so counts and values near a frame boundary are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/TemplateAsset.h"
#include "tests/support/TestApp.h"

namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    TestApp app;
    GameObject* object = GameObject::Create("GlassCrash");
    ParticleSystem* ps = nullptr;

    void SetUp() override {
        // Must come before AddComponent: on an active object the system would wake at once and
        // play with its defaults, before the settings below are written.
        object->SetActive(false);
        ps = object->AddComponent<ParticleSystem>();
        ps->_burstCount = 12;
        // Ranges are given as minimum and maximum; equal ends, as for the size, give a constant.
        ps->_startLifetime = {0.5f, 1.0f};
        ps->_startSpeed = {2.0f, 4.0f};
        ps->_startSize = {0.5f, 0.5f};
    }
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountAndParticlesDieWithinTheirLifetime) {
    object->SetActive(true);  // plays on awake
    EXPECT_TRUE(ps->isPlaying());
    // The burst comes with activation itself, before a frame has run.
    EXPECT_EQ(ps->particleCount(), 12);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
    }
    app.RunSeconds(0.45f);
    EXPECT_EQ(ps->particleCount(), 12) << "none older than the shortest lifetime";
    // In total 1.05 s have passed, more than the longest lifetime of 1.0 s.
    app.RunSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "one cycle, not looping";
}

TEST_F(ParticleSystemTest, LoopingBurstsEveryCycleAndRateAddsSteadily) {
    ps->_playOnAwake = false;
    ps->_looping = true;
    ps->_duration = 0.5f;
    // Ten seconds outlast the test, so no particle dies and the count equals what was emitted.
    ps->_startLifetime = {10.0f, 10.0f};
    ps->_rateOverTime = 10.0f;
    object->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    app.RunSeconds(1.0f);
    // 3 bursts (0, 0.5, 1.0 s) and 10 per second from the rate.
    EXPECT_NEAR(ps->particleCount(), 3 * 12 + 10, 1);
    // A plain Stop ends emission only; another second at the old settings would have added two
    // bursts and ten particles.
    ps->Stop();
    app.RunSeconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 46, 1) << "stopping leaves the living particles";
    ps->Stop(true);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, MaximumCapsEmission) {
    // The burst of 12 is cut to 5, and Emit on a full system adds nothing.
    ps->_maxParticles = 5;
    object->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, GravityPullsDown) {
    ps->_burstCount = 1;
    // With no start speed the velocity comes from gravity alone: -9.81 after one second, and a
    // fall of about 4.9 units, checked loosely because motion advances in frame steps.
    ps->_startSpeed = {0.0f, 0.0f};
    ps->_gravityModifier = 1.0f;
    ps->_startLifetime = {5.0f, 5.0f};
    object->SetActive(true);
    app.RunSeconds(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-3);
    EXPECT_LT(ps->particles()[0].position.y, -4.0f);
}

TEST_F(ParticleSystemTest, QuadsFollowTheScalingModeAndFadeOut) {
    GameObject* parent = GameObject::Create("Holder");
    parent->transform().localScale = glm::vec3(2.0f);
    parent->transform().localPosition = glm::vec3(100.0f, 0.0f, 0.0f);
    object->SetParent(parent);
    object->transform().localScale = glm::vec3(3.0f);
    ps->_burstCount = 1;
    ps->_startSpeed = {0.0f, 0.0f};
    ps->_startColor = {1.0f, 0.2f, 0.2f, 1.0f};
    ps->_startLifetime = {1.0f, 1.0f};
    object->SetActive(true);
    struct Case {
        ParticleSystem::ScalingMode mode;
        float size;
    };
    // The start size is 0.5, the object's own scale 3 and its parent's 2. Hierarchy uses both, 0.5
    // * 3 * 2 = 3; Local uses its own, 0.5 * 3 = 1.5; Shape leaves the size at 0.5.
    const Case cases[] = {{ParticleSystem::ScalingMode::Hierarchy, 3.0f},
                          {ParticleSystem::ScalingMode::Local, 1.5f},
                          {ParticleSystem::ScalingMode::Shape, 0.5f}};
    std::vector<ParticleQuad> quads;
    for (const Case& c : cases) {
        ps->SetScalingMode(c.mode);
        // The vector is reused between cases, so the size of 1 below also shows that old quads are
        // replaced, not added to.
        ps->BuildQuads(quads);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].size.x, c.size, 1e-4) << static_cast<int>(c.mode);
        // The mode affects size but not place: the particle stays at the emitter's world position.
        EXPECT_NEAR(quads[0].center.x, 100.0f, 1e-4);
        EXPECT_EQ(quads[0].color, ps->startColor());
    }
    app.RunSeconds(0.85f);  // lifetime 1.0: 15 % left, half of the fade
    ps->BuildQuads(quads);
    ASSERT_EQ(quads.size(), 1u);
    // If 15 % is half of the fade, the fade spans the last 30 % of the lifetime, and a start alpha
    // of 1 is down to about 0.5.
    EXPECT_NEAR(quads[0].color.a, 0.5f, 0.05f);
}

TEST_F(ParticleSystemTest, SettingsComeFromTemplateFiles) {
    const std::string xml = R"(<Object name="Fx"><Object name="GlassCrash">
        <Component type="ParticleSystem" _burstCount="7" _startColor="0,0.5,1,1" _scalingMode="1"
                   _velocityScale="0.25"/></Object></Object>)";
    auto tmpl = TemplateAsset::Parse(std::vector<uint8_t>(xml.begin(), xml.end()), "fx.prefab.xml");
    GameObject* fx = Instantiate(tmpl);
    ASSERT_NE(fx, nullptr);
    auto* made = fx->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(made, nullptr);
    // Seven particles right after Instantiate, with no frame run, show that the attributes are
    // applied before the system wakes and plays.
    EXPECT_EQ(made->particleCount(), 7);
    EXPECT_EQ(made->startColor(), glm::vec4(0.0f, 0.5f, 1.0f, 1.0f));
    // Enumerations are written as numbers in the file; 1 reads as Local.
    EXPECT_EQ(made->scalingMode(), ParticleSystem::ScalingMode::Local);
    EXPECT_FLOAT_EQ(made->renderer.velocityScale, 0.25f);
}

}  // namespace
