// A headless app with two plain scenes ("A", "B"), each with "UI Root/Root"
// and a TestScene, a fake wall clock, the back key and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataContainer.h"
#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/assets/Material.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/Texture.h"
#include "framework/PopupBase.h"
#include "framework/SceneBase.h"
#include "framework/SceneDirector.h"
#include "framework/base/Util.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIInput.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UITexture.h"

// Counts the calls the scene receives, so a test can check which steps of a scene change took
// place and how often. Init and enter keep the base class's start and end calls around the count.
class TestScene : public SceneBase {
    QD_COMPONENT(TestScene)
  public:
    void InitScene() override {
        InitSceneStart();
        ++inits;
        InitSceneEnd();
    }
    void EnterScene() override {
        EnterSceneStart();
        ++enters;
        EnterSceneEnd();
    }
    // Counted before the base class runs its own exit work.
    void ExitScene() override {
        ++exits;
        SceneBase::ExitScene();
    }
    void PauseScene() override { ++pauses; }
    void ResumeScene() override { ++resumes; }
    // The answer can be set by the test, to try both a scene that returns true for the back key
    // and one that returns false.
    bool AndroidBackButton() override {
        ++backCalls;
        return backAnswer;
    }
    int inits = 0, enters = 0, exits = 0, pauses = 0, resumes = 0, backCalls = 0;
    bool backAnswer = true;
};

// A popup that records the buttons it was given.
class PopupProbe : public PopupBase {
    QD_COMPONENT(PopupProbe)
  public:
    // A null button is recorded as an empty name. The base handler runs only when closeOnClick is
    // set; otherwise the click is just noted and the popup's own handling of it is skipped.
    void Message(GameObject* btn) override {
        clicked.push_back(btn ? btn->name() : "");
        if (closeOnClick) PopupBase::Message(btn);
    }
    void PopupOpenCall() override { ++openCalls; }
    void PopupCloseCall() override { ++*closeCalls; }
    std::vector<std::string> clicked;
    bool closeOnClick = false;
    int openCalls = 0;
    // Points at the popup's own counter by default. A test that must read the count after the
    // popup is destroyed can point it at an int of its own, which has to outlive the popup.
    int* closeCalls = &ownCloseCalls;
    int ownCloseCalls = 0;
};
// The derived popups add no behaviour; each is a separate component type, so that popups of
// different types can be open together or matched to different templates.
class PopupOther : public PopupProbe {
    QD_COMPONENT(PopupOther)
};
class PopupHidden : public PopupProbe {
    QD_COMPONENT(PopupHidden)
};
// SetUp registers no template for this type, unlike the other three.
class PopupMissing : public PopupProbe {
    QD_COMPONENT(PopupMissing)
};

// Setup order matters here: the clock comes first, then the services that read it, then scenes,
// input and templates. Tests move time by changing clockMs and drive the app frame by frame.
class FrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The source reads clockMs at each call, so a changed value is seen at once. It must be in
        // place before BuildServices, or the services would start on another clock.
        Util::SetClockSource([this] { return clockMs; });
        app.BuildServices();  // on the test's clock
        for (const char* name : {"A", "B", "C"})
            app.engine().scenes().Register(name, [] {
                GameObject* uiRoot = GameObject::Create("UI Root");
                GameObject::Create("Root", uiRoot);
                GameObject::Create("Scene")->AddComponent<TestScene>();
            });
        // The flag is cleared first and the key goes down and up in the same poll, so one
        // PressBack gives one press and later frames add none.
        app.engine().pollInput = [this](InputState& in) {
            if (!backPending) return;
            backPending = false;
            in.Key(KeyCode::Escape, true);
            in.Key(KeyCode::Escape, false);
        };
        // A popup template with every kind of button the back key looks for.
        RegisterTemplate("Popup/", "Prefab_Popup_Probe", ProbeTemplate(true, true, true, true));
        // This one has no Back button at all, while the Hidden template below has both Back and
        // Close but inactive. Together they separate a missing button from one that is present and
        // switched off.
        RegisterTemplate("Common/", "Prefab_Popup_Other", ProbeTemplate(false, true, true, true));
        RegisterTemplate("Popup/", "Prefab_Popup_Hidden", ProbeTemplate(true, false, true, false));
    }
    // The source holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { Util::SetClockSource({}); }

    // A template from text, found by the resource manager before any file
    // (its object cache keeps the first asset stored under a name).
    static void RegisterTemplate(const std::string& folder, const std::string& name, const std::string& xml) {
        auto t = TemplateAsset::Parse(std::vector<uint8_t>(xml.begin(), xml.end()), folder + name);
        ASSERT_NE(t, nullptr);
        t->SetIdentity(folder + name, name);
        // The key is the folder joined to the name, for example "Popup/Prefab_Popup_Probe".
        DataContainer::Instance()->AddData(folder + name, t);
    }
    // Memory class 2 (no blur layer) or 3.
    static void SetMemoryClass(int memoryClass) {
        ResManager::Instance()->SetUpDevice(true, true, memoryClass >= 3 ? 4096 : 1500);
    }

    // Builds a root panel with an inner panel of depth 3. Back sits inside the inner panel, while
    // Close and Other sit directly under the root. The "has" flags leave a button out; the
    // "active" flags keep it in the tree but may switch it off.
    static std::string ProbeTemplate(bool hasBack, bool backActive, bool hasClose, bool closeActive) {
        std::string xml = "<Object name=\"Probe\"><Component type=\"UIPanel\"/>";
        xml += "<Object name=\"Inner\"><Component type=\"UIPanel\" _depth=\"3\"/>";
        if (hasBack)
            xml += std::string("<Object name=\"Back\" active=\"") + (backActive ? "true" : "false") +
                   "\"><Component type=\"UIButton\"/></Object>";
        xml += "</Object>";
        if (hasClose)
            xml += std::string("<Object name=\"Close\" active=\"") + (closeActive ? "true" : "false") +
                   "\"><Component type=\"UIButton\"/></Object>";
        xml += "<Object name=\"Other\"><Component type=\"UIButton\"/></Object></Object>";
        return xml;
    }

    // Loads a scene directly and lets it start.
    void Open(const std::string& name) {
        // Goes straight to the scene manager, so the director's change of scene is not involved.
        SceneManager::LoadSceneAsync(name);
        app.Step(2);
    }
    // Looked up at each call, since a loaded scene brings its own "Scene" object; don't keep the
    // pointer across a change. Null when there is no such root.
    TestScene* Scene() const {
        GameObject* o = GameObject::FindRoot("Scene");
        return o ? o->GetComponent<TestScene>() : nullptr;
    }
    SceneDirector* Director() const { return SceneDirector::Instance(); }
    // Returns false when the change is still going after maxFrames, so callers should check the
    // result.
    bool RunChange(int maxFrames = 600) {
        return app.StepUntil([this] { return !Director()->IsChangeScene(); }, maxFrames);
    }
    void PressBack() {
        backPending = true;
        app.Step();
    }
    // Counts matching lines, not matches: a line that holds the text twice still adds one.
    int Lines(const std::string& part) const {
        int n = 0;
        for (const auto& line : log.lines) n += line.text.find(part) != std::string::npos;
        return n;
    }

    // Members are built in the order declared, so clockMs has no value yet while app is
    // constructed. Leaving the services for SetUp keeps them from reading it too soon.
    TestApp app{12345, HarnessServices::NotBuilt};  // built in SetUp
    LogCapture log;
    int64_t clockMs = 1'700'000'000'000LL;
    bool backPending = false;
};
