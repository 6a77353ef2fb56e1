// The remote settings of the tuning values, taken into the GameFactor beside them.
#include <gtest/gtest.h>

#include "board/GameFactor.h"
#include "engine/GameObject.h"
#include "game/GameFactorRemote.h"
#include "platform/FakePlatform.h"
#include "platform/FakeRemoteSettings.h"
#include "platform/Platform.h"
#include "tests/support/TestApp.h"

namespace {

// Puts a GameFactorRemote beside a GameFactor and answers its fetch by hand through the fake
// remote settings. A Cached answer must change nothing, while a Remote one sets the assignment id
// and the event switch and leaves the play count alone. The desktop platform is put back at the
// end of each test, after the last use of the fakes.
TEST(GameFactorRemoteTest, RemoteSettingsOnlyChangeTheAssignmentAndEventSwitch) {
    TestApp app(12345);
    FakePlatform& fakes = Platform::UseFakes();
    GameObject* object = GameObject::Create("GameFactor");
    GameFactor* f = object->AddComponent<GameFactor>();
    object->AddComponent<GameFactorRemote>();
    EXPECT_EQ(fakes.remote->fetchCount, 1);
    EXPECT_FALSE(fakes.remote->lastUser.expansionFlag);
    EXPECT_EQ(fakes.remote->lastApp.level, 0);

    fakes.remote->Complete(RemoteSettings::ConfigOrigin::Cached, "cached-id", {{"Event1", true}});
    EXPECT_TRUE(f->assignmentId.empty());
    EXPECT_FALSE(f->_isEvent1);

    const int playCount = f->_playCount;
    fakes.remote->Complete(RemoteSettings::ConfigOrigin::Remote, "a-17", {{"Event1", true}});
    EXPECT_EQ(f->assignmentId, "a-17");
    EXPECT_TRUE(f->_isEvent1);
    EXPECT_EQ(f->_playCount, playCount);

    // The handler count is read one step after Destroy; a handler left registered would outlive
    // its component.
    GameObject::Destroy(object);
    app.Step();
    EXPECT_EQ(fakes.remote->handlerCount(), 0u);
    Platform::UseDesktop();
}

TEST(GameFactorRemoteTest, WithoutAFactorBesideItARemoteAnswerIsLoggedAndSkipped) {
    TestApp app(12345);
    FakePlatform& fakes = Platform::UseFakes();
    GameObject::Create("Alone")->AddComponent<GameFactorRemote>();
    // No GameFactor sits on this object, so getting through the answer and one step is the whole
    // check.
    fakes.remote->Complete(RemoteSettings::ConfigOrigin::Remote, "a-17", {{"Event1", true}});
    app.Step();
    Platform::UseDesktop();
}

}  // namespace
