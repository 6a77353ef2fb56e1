// The frame passes keep lists of the components that may run; these tests
// hold them to the plain rule: every enabled, active, not destroyed
// component, in creation order, started before its first update, and only
// classes that override a pass are kept on its list.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "tests/support/TestApp.h"

namespace {

std::vector<std::string>* g_log = nullptr;

void Log(const std::string& tag, const char* what) {
    if (g_log) g_log->push_back(tag + ":" + what);
}

// Start only: the passes must still start it, then drop it.
class Plain : public Component {
    QD_COMPONENT(Plain)
  public:
    explicit Plain(std::string tag) : tag(std::move(tag)) {}
    void Start() override { Log(tag, "S"); }
    std::string tag;
};

class Updating : public Plain {
    QD_COMPONENT(Updating)
  public:
    using Plain::Plain;
    void Update() override {
        Log(tag, "U");
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

class LateOnly : public Plain {
    QD_COMPONENT(LateOnly)
  public:
    using Plain::Plain;
    void LateUpdate() override { Log(tag, "L"); }
};

class Everything : public Updating {
    QD_COMPONENT(Everything)
  public:
    using Updating::Updating;
    void LateUpdate() override { Log(tag, "L"); }
    void OnGUI() override { Log(tag, "G"); }
};

class FramePassTest : public ::testing::Test {
  protected:
    FramePassTest() { g_log = &log; }
    ~FramePassTest() override { g_log = nullptr; }
    std::vector<std::string> log;
    TestApp app{12345, HarnessServices::NotBuilt};  // the object model alone
};

// What one frame must call, from the components as they stand before it.
struct Model {
    struct Entry {
        Plain* component;
        bool update, late, gui;
        bool started = false;
    };
    std::vector<Entry> entries;  // creation order

    template <class T>
    T* Add(GameObject* object, const std::string& tag) {
        T* c = object->AddComponent<T>(tag);
        entries.push_back({c, std::is_base_of_v<Updating, T>,
                           std::is_same_v<T, LateOnly> || std::is_same_v<T, Everything>,
                           std::is_same_v<T, Everything>});
        return c;
    }
    std::vector<std::string> Frame() {
        std::vector<std::string> out;
        for (Entry& e : entries) {
            if (!e.component->isActiveAndEnabled()) continue;
            if (!e.started) out.push_back(e.component->tag + ":S"), e.started = true;
            if (e.update) out.push_back(e.component->tag + ":U");
        }
        for (const Entry& e : entries)
            if (e.late && e.component->isActiveAndEnabled()) out.push_back(e.component->tag + ":L");
        for (const Entry& e : entries)
            if (e.gui && e.component->isActiveAndEnabled()) out.push_back(e.component->tag + ":G");
        return out;
    }
    size_t Running(bool Entry::*pass) const {
        size_t n = 0;
        for (const Entry& e : entries) n += e.*pass && e.component->isActiveAndEnabled();
        return n;
    }
};

// Random activations, enables, reparentings and new components between
// frames; each frame must call exactly what the model says, and the pass
// lists must hold no more than the running components of each pass.
TEST_F(FramePassTest, PassesFollowCreationOrderThroughActivationChanges) {
    std::mt19937 rng(7);
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    std::vector<GameObject*> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(
            GameObject::Create("O" + std::to_string(i), i < 3 ? nullptr : objects[pick(objects.size())]));
    Model model;
    int made = 0;
    auto addRandom = [&] {
        GameObject* o = objects[pick(objects.size())];
        const std::string tag = "c" + std::to_string(made++);
        switch (pick(4)) {
            case 0:
                model.Add<Plain>(o, tag);
                break;
            case 1:
                model.Add<Updating>(o, tag);
                break;
            case 2:
                model.Add<LateOnly>(o, tag);
                break;
            default:
                model.Add<Everything>(o, tag);
                break;
        }
    };
    for (int i = 0; i < 30; ++i) addRandom();

    const World& world = app.engine().world();
    for (int frame = 0; frame < 300; ++frame) {
        for (size_t ops = 1 + pick(3); ops > 0; --ops) {
            switch (pick(8)) {
                case 0:
                case 1:
                case 2: {
                    GameObject* o = objects[pick(objects.size())];
                    o->SetActive(!o->activeSelf());
                    break;
                }
                case 3:
                case 4: {
                    Plain* c = model.entries[pick(model.entries.size())].component;
                    c->SetEnabled(!c->enabled());
                    break;
                }
                case 5:
                case 6: {
                    GameObject* o = objects[pick(objects.size())];
                    o->SetParent(pick(4) == 0 ? nullptr : objects[pick(objects.size())]);
                    break;
                }
                default:
                    addRandom();
            }
        }
        const std::vector<std::string> expected = model.Frame();
        log.clear();
        app.Step();
        ASSERT_EQ(log, expected) << "frame " << frame;
        ASSERT_EQ(world.passListSize(0), model.Running(&Model::Entry::update)) << "frame " << frame;
        ASSERT_EQ(world.passListSize(1), model.Running(&Model::Entry::late)) << "frame " << frame;
        ASSERT_EQ(world.passListSize(2), model.Running(&Model::Entry::gui)) << "frame " << frame;
    }
}

// Changes made by an update during the pass: a later component that starts
// to run runs in this frame, an earlier one from the next; one that stops
// running, or is destroyed, is not called; one added runs from the next frame.
TEST_F(FramePassTest, ChangesDuringThePassTakeEffectByCreationOrder) {
    struct Case {
        const char* name;
        std::function<void(std::vector<GameObject*>&, std::vector<Updating*>&)> prepare, act;
        std::vector<std::string> first, second;
    };
    auto none = [](std::vector<GameObject*>&, std::vector<Updating*>&) {};
    // a, b, c, d on objects of their own (all started), b acts in its update.
    const std::vector<Case> cases = {
        {"later activated",
         [](auto& o, auto&) { o[2]->SetActive(false); },
         [](auto& o, auto&) { o[2]->SetActive(true); },
         {"a:U", "b:U", "c:U", "d:U"},
         {"a:U", "b:U", "c:U", "d:U"}},
        {"earlier activated",
         [](auto& o, auto&) { o[0]->SetActive(false); },
         [](auto& o, auto&) { o[0]->SetActive(true); },
         {"b:U", "c:U", "d:U"},
         {"a:U", "b:U", "c:U", "d:U"}},
        {"later deactivated",
         none,
         [](auto& o, auto&) { o[3]->SetActive(false); },
         {"a:U", "b:U", "c:U"},
         {"a:U", "b:U", "c:U"}},
        {"later disabled and enabled again",
         none,
         [](auto&, auto& c) {
             c[2]->SetEnabled(false);
             c[2]->SetEnabled(true);
         },
         {"a:U", "b:U", "c:U", "d:U"},
         {"a:U", "b:U", "c:U", "d:U"}},
        {"later destroyed",
         none,
         [](auto& o, auto&) { GameObject::Destroy(o[2]); },
         {"a:U", "b:U", "d:U"},
         {"a:U", "b:U", "d:U"}},
        {"later moved under an inactive object and back",
         none,
         [](auto& o, auto&) {
             o[3]->SetParent(o[4]);
             o[3]->SetParent(nullptr);
         },
         {"a:U", "b:U", "c:U", "d:U"},
         {"a:U", "b:U", "c:U", "d:U"}},
        {"added to the first object",
         none,
         [](std::vector<GameObject*>& o, auto&) { o[0]->AddComponent<Updating>("e"); },
         {"a:U", "b:U", "c:U", "d:U"},
         {"a:U", "b:U", "c:U", "d:U", "e:S", "e:U"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestApp fresh{12345, HarnessServices::NotBuilt};
        std::vector<GameObject*> objects;
        std::vector<Updating*> components;
        for (const char* tag : {"a", "b", "c", "d"}) {
            objects.push_back(GameObject::Create(tag));
            components.push_back(objects.back()->AddComponent<Updating>(tag));
        }
        objects.push_back(GameObject::Create("parked"));
        objects.back()->SetActive(false);
        fresh.Step();  // all started
        k.prepare(objects, components);
        fresh.Step();
        bool acted = false;
        components[1]->onUpdate = [&] {
            if (!acted) acted = true, k.act(objects, components);
        };
        log.clear();
        fresh.Step();
        EXPECT_EQ(log, k.first);
        log.clear();
        fresh.Step();
        EXPECT_EQ(log, k.second);
    }
}

}  // namespace
