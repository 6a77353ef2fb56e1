/*
 * Checks that a singleton lookup searches the objects again whenever it holds no living instance,
 * logs a line when it finds none, and passes over inactive ones.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "framework/base/Singleton.h"
#include "tests/support/TestApp.h"

namespace {

class Manager : public Singleton<Manager> {
    QD_COMPONENT(Manager)
};

TEST(SingletonTest, FindsFirstActiveInstanceAndSearchesAgainWhenNone) {
    TestApp app;
    std::vector<std::string> lines;
    int sink = Debug::AddSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });

    EXPECT_EQ(Manager::GetInstance(), nullptr);
    EXPECT_EQ(Manager::GetInstance(), nullptr);
    ASSERT_EQ(lines.size(), 2u) << "searches again on every call";
    EXPECT_EQ(lines[0].rfind("Nothing", 0), 0u);

    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Manager>();
    off->SetActive(false);
    GameObject* root = GameObject::Create("Root");
    Manager* m = GameObject::Create("Child", root)->AddComponent<Manager>();
    EXPECT_EQ(Manager::GetInstance(), m) << "inactive ones are skipped";

    // Destroys the parent, not the object that carries the manager, so the lookup has to notice a
    // loss that comes down through the hierarchy.
    GameObject::Destroy(root);
    app.Step();
    EXPECT_EQ(Manager::GetInstance(), nullptr) << "a destroyed instance reads as empty";
    Debug::RemoveSink(sink);
}

}  // namespace
