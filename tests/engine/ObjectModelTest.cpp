/*
 * Checks the object and component model by putting components on game objects, stepping the engine
 * and comparing what happened with what was expected. Recording components append each callback to
 * a log owned by the fixture, so a test can compare call order across objects with one vector.
 * Setup calls such as adding a component write to that log too, so tests clear it before the part
 * they measure. GoogleTest builds a new fixture for each test, so the log and engine start afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/TestApp.h"

namespace {

// Records its life-cycle calls into a shared log as "name:Call".
class Recorder : public Component {
    QD_COMPONENT(Recorder)
  public:
    Recorder(std::vector<std::string>* log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        Add("Update");
        // Runs after the Update entry is logged, so whatever the hook causes appears later in the
        // log than the Update that caused it.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnGUI() override { Add("OnGUI"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause" : "Resume"); }
    std::function<void()> onUpdate;

  private:
    void Add(const char* what) { _log->push_back(_tag + ":" + what); }
    // Not owned; it is written to as late as OnDestroy, so the vector must outlive the component.
    std::vector<std::string>* _log;
    std::string _tag;
};

// Overrides no callback, so it shows up in component counts and lookups but never in the log.
class Marker : public Component {
    QD_COMPONENT(Marker)
};

class ObjectModelTest : public ::testing::Test {
  protected:
    std::vector<std::string> log;                   // outlives the engine, whose shutdown still records
    TestApp app{12345, HarnessServices::NotBuilt};  // the object model alone
};

TEST_F(ObjectModelTest, LifeCycleRunsInOrderAndAddedDuringFrameRunsNextFrame) {
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Recorder>(&log, "a");
    // Both calls happen inside AddComponent, before any Step; Start waits for the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    log.clear();

    GameObject* b = nullptr;
    ra->onUpdate = [&] {
        // The hook runs again in the second Step; the null check keeps it from creating another B.
        if (!b) {
            b = GameObject::Create("B");
            b->AddComponent<Recorder>(&log, "b");
        }
    };
    app.Step();
    // B wakes in the middle of a's Update, yet gets no Start, Update, LateUpdate or OnGUI in this
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate",
                                             "a:OnGUI"}));
    log.clear();
    app.Step();
    // Start comes directly before a component's own first Update, after a:Update here, while
    // LateUpdate and OnGUI each run as a separate pass over both components.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "b:Start", "b:Update", "a:LateUpdate",
                                             "b:LateUpdate", "a:OnGUI", "b:OnGUI"}));
}

TEST_F(ObjectModelTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>(&log, "c");
    app.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    // Activating the parent wakes the child at once, without a Step.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent->SetActive(false);
    // OnDisable comes although Start never ran, as no Step followed the activation.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(ObjectModelTest, DestroyReadsAsGoneAtOnceAndReleasesAtEndOfFrame) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    child->AddComponent<Recorder>(&log, "c");
    Handle<GameObject> hRoot(root), hChild(child);
    Handle<Recorder> hRec(child->GetComponent<Recorder>());
    app.Step();
    log.clear();

    GameObject::Destroy(root);
    // Only the root was passed to Destroy, but handles to its child and the child's component read
    // as empty too.
    EXPECT_FALSE(hRoot);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hRec);
    EXPECT_EQ(GameObject::FindRoot("Root"), nullptr);
    EXPECT_TRUE(log.empty()) << "callbacks wait for the end of the frame";
    app.Step();
    // No c:Update precedes these, so a component already marked for destruction is not updated in
    // the frame that releases it.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_TRUE(app.engine().world().roots().empty());

    // A new object reusing the slot does not revive old handles.
    GameObject* fresh = GameObject::Create("Fresh");
    EXPECT_FALSE(hRoot);
    EXPECT_EQ(Handle<GameObject>(fresh).Get(), fresh);
}

TEST_F(ObjectModelTest, DestroyingChildAndParentInOneFrameIsSafe) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    child->AddComponent<Recorder>(&log, "c");
    GameObject::Destroy(child);
    GameObject::Destroy(root);
    app.Step();
    // The child is covered by both requests, its own and its parent's, and must still be told only
    // once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnDestroy"), 1);
}

// What goes in one frame may be old and new, an object and a lone component,
// and one that OnDestroy destroys in turn: each leaves the world's list, and
// everything else, older or newer, stays and keeps running in order.
TEST_F(ObjectModelTest, DestroyingOldAndNewComponentsTogetherKeepsTheRestInOrder) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(GameObject::Create("O" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>(&log, std::to_string(i));
    }
    objects[1]->AddComponent<Marker>();
    Marker* lone = objects[4]->AddComponent<Marker>();
    app.Step();
    const size_t before = app.engine().world().componentCount();

    GameObject::Destroy(objects[5]);
    GameObject::Destroy(lone);
    // Object 1 has already had its Update when object 2 runs this hook, so it is destroyed partway
    // through the frame.
    objects[2]->GetComponent<Recorder>()->onUpdate = [&] { GameObject::Destroy(objects[1]); };
    app.Step();  // objects 5 and the lone marker go; object 1 (and its marker) at the end of this frame
    // The four are the recorders of objects 5 and 1, the lone marker on 4 and the marker on 1.
    EXPECT_EQ(app.engine().world().componentCount(), before - 4);
    log.clear();
    // The vector still holds the old pointer to object 1, so the hook must not run again.
    objects[2]->GetComponent<Recorder>()->onUpdate = nullptr;
    app.Step();
    // Object 4 lost only its marker, so its recorder keeps running.
    const std::vector<std::string> updates = {"0:Update", "2:Update", "3:Update", "4:Update"};
    std::vector<std::string> seen;
    for (const std::string& line : log)
        if (line.find(":Update") != std::string::npos) seen.push_back(line);
    EXPECT_EQ(seen, updates);
}

TEST_F(ObjectModelTest, PathAndComponentLookups) {
    GameObject* root = GameObject::Create("UI Root");
    GameObject* bg = GameObject::Create("Background", root);
    GameObject* yes = GameObject::Create("Yes", bg);
    GameObject* label = GameObject::Create("Label", yes);
    label->AddComponent<Marker>();
    yes->SetActive(false);

    // The path starts below the object it is called on and passes through the inactive "Yes";
    // FindPath below starts with the root's own name.
    EXPECT_EQ(root->Find("Background/Yes/Label"), label);
    EXPECT_EQ(root->Find("Background/No"), nullptr);
    EXPECT_EQ(GameObject::FindPath("UI Root/Background/Yes"), yes);
    EXPECT_EQ(label->Path(), "UI Root/Background/Yes/Label");

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr) << "inactive subtree skipped";
    EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
    // The search begins at the label itself, not at its parent.
    EXPECT_EQ(label->GetComponentInParent<Marker>(true), label->GetComponent<Marker>());
    std::vector<Marker*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(ObjectModelTest, SiblingOrderAndReparenting) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    a->SetAsLastSibling();
    // Moving a to the end turns a, b, c into b, c, a.
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(p->GetChild(2), a);
    c->SetParent(nullptr);
    EXPECT_EQ(p->childCount(), 2u);
    EXPECT_EQ(GameObject::FindRoot("c"), c);
    p->SetParent(a);  // a cycle is refused
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(ObjectModelTest, WorldTransformsFollowTheParentChain) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", p);
    p->transform().localPosition = {100, 50, 0};
    p->transform().localScale = {2, 2, 1};
    p->transform().SetLocalEulerAngles({0, 0, 90});
    c->transform().localPosition = {10, 0, 0};
    // Scale applies first, then rotation, then translation: (10, 0, 0) doubles to (20, 0, 0),
    // turns 90 degrees to (0, 20, 0) and lands at (100, 70, 0).
    glm::vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 70, 1e-3);
    // The true keeps the world position, so the local y changes from 0 to 70 now that no parent
    // contributes.
    c->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().localPosition.y, 70, 1e-3);
}

TEST_F(ObjectModelTest, PauseReachesActiveComponents) {
    GameObject::Create("A")->AddComponent<Recorder>(&log, "a");
    log.clear();
    app.engine().SetPaused(true);
    // Repeating the current state sends no second Pause.
    app.engine().SetPaused(true);
    app.engine().SetPaused(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Pause", "a:Resume"}));
}

}  // namespace
