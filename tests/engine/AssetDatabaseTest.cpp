/*
 * Checks loading of loose asset files and scene files from a folder tree. Most tests write files
 * through the app, load them by a path without ending plus a kind, and compare pointers to see
 * whether the cache answered. Work that spans frames, such as unloading or changing scenes,
 * returns an operation that finishes while the app is stepped. Failures are expected to give null
 * or a failed operation together with a log line. The last test loads the scenes named Title,
 * Loading and Game one after another.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

namespace {

class AssetDatabaseTest : public ::testing::Test {
  protected:
    AssetTreeApp app;
    // Looked up on each call, so the fixture keeps no reference of its own to whichever database
    // is current.
    AssetDatabase& db() { return AssetDatabase::Current(); }
};

TEST_F(AssetDatabaseTest, LoadsByPathAndKindAndCaches) {
    app.Write("Common/Notes.txt", "hello");
    app.Write("Common/Both.prefab.xml", "<Object/>");
    app.Write("Common/Both.txt", "text");
    // The path carries no ending; the kind decides that Notes.txt is the file to read.
    auto notes = AssetCast<TextAsset>(db().Load("Common/Notes", AssetKind::Text));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "hello");
    EXPECT_EQ(notes->name(), "Notes");
    EXPECT_EQ(notes->path(), "Common/Notes");
    // Pointer equality shows that the second load came from the cache.
    EXPECT_EQ(db().Load("Common/Notes", AssetKind::Text), notes);
    EXPECT_EQ(db().Load("Common/Both")->kind(), AssetKind::Template) << "any kind: template before text";
    EXPECT_EQ(db().Load("Common/Both", AssetKind::Text)->kind(), AssetKind::Text);
    // The file exists, but not as a template, so asking for the wrong kind finds nothing.
    EXPECT_EQ(db().TryLoad("Common/Notes", AssetKind::Template), nullptr);
}

TEST_F(AssetDatabaseTest, MissingAndBrokenFilesGiveNullWithALogLine) {
    // The tag is never closed, so the file is found but cannot be parsed. That must log a
    // different line from a file that is absent.
    app.Write("Common/Broken.prefab.xml", "<Object");
    LogCapture log;
    EXPECT_EQ(db().Load("Common/Missing", AssetKind::Text), nullptr);
    EXPECT_TRUE(log.Contains("Asset not found: Common/Missing"));
    EXPECT_EQ(db().Load("Common/Broken", AssetKind::Template), nullptr);
    EXPECT_TRUE(log.Contains("Common/Broken.prefab.xml is not valid XML"));
}

TEST_F(AssetDatabaseTest, PathsThatLeaveTheTreeAreRefused) {
    app.Write("Inside.txt", "in");
    for (const char* path : {"../Inside", "/etc/passwd", "Common/../../x", "Common\\..\\x", "C:/x", ".."}) {
        // Created anew for each path, so a refusal logged for an earlier path cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_EQ(db().Load(path, AssetKind::Text), nullptr) << path;
        EXPECT_TRUE(log.Contains("Refused resource path")) << path;
        EXPECT_FALSE(AssetDatabase::IsSafePath(path)) << path;
    }
    // A folder name may begin with two dots; only a part that is exactly ".." is a parent step.
    EXPECT_TRUE(AssetDatabase::IsSafePath("Common/..hidden/x"));
    // Loading a whole folder follows the same path rule and reports a refusal as an empty list.
    EXPECT_TRUE(db().LoadFolder("../", AssetKind::Text).empty());
}

TEST(AssetDatabaseNoTree, AnEmptyTreeFolderFindsNothing) {
    TempFolder dir;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loads below.
    std::ofstream(dir.file("a.txt")) << "x";
    // Dropping the leading slash makes the path relative, so it is not refused as an absolute one.
    const std::string fromRoot = dir.path().substr(1) + "/a";  // "tmp/quadrop-test-.../a"
    // Control case: with "/" as the tree the path does reach the file, so the null below comes
    // from the empty tree folder and not from a bad path.
    ASSERT_NE(AssetDatabase("/").TryLoad(fromRoot, AssetKind::Text), nullptr);
    AssetDatabase db("");
    // Simply joining "" and the path with a slash would give the absolute path of the same file.
    EXPECT_EQ(db.TryLoad(fromRoot, AssetKind::Text), nullptr) << "never read from the file system's root";
    EXPECT_FALSE(db.Exists(fromRoot, AssetKind::Text));
}

TEST_F(AssetDatabaseTest, UnloadUnusedAssetsCompletesLaterAndKeepsHeldAssets) {
    app.Write("A.txt", "a");
    app.Write("B.txt", "b");
    AssetPtr held = db().Load("A", AssetKind::Text);
    // The cache holds the reference that keeps B alive, so B expires once the cache lets go of it.
    // A is also held by the test and must survive.
    std::weak_ptr<Asset> dropped = db().Load("B", AssetKind::Text);
    ASSERT_EQ(db().cachedCount(), 2u);
    AsyncOperationPtr op = db().UnloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    // The call itself drops nothing; the count goes from 2 to 1 during the next Step.
    EXPECT_EQ(db().cachedCount(), 2u);
    app.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(db().cachedCount(), 1u);
    EXPECT_TRUE(dropped.expired());
    // The same pointer comes back, so A stayed cached and was not read again.
    EXPECT_EQ(db().Load("A", AssetKind::Text), held);
}

// A component of a scene file pointing at an object of another root.
class SceneProbe : public Component {
    QD_COMPONENT(SceneProbe)
  public:
    Handle<GameObject> _camera;
    int _depth = 0;
    // Remembers what the handle resolved to during Awake, since resolving it later in the test
    // would not reveal the order of building and waking.
    GameObject* cameraInAwake = nullptr;
    void Serialize(FieldArchive& ar) override {
        // The field names double as the attribute names in the scene file.
        ar.Field("_camera", _camera);
        ar.Field("_depth", _depth);
    }
    void Awake() override { cameraInAwake = _camera.Get(); }
};
// Registration lets the scene file create this component by its type name; NotAType has no such
// entry.
QD_REGISTER_COMPONENT(SceneProbe)

TEST_F(AssetDatabaseTest, SceneFileLoadsThroughTheSceneManager) {
    // Root comes first and points at a camera under the later root UI Root, so the reference can
    // be resolved only after both are built. The unknown component is logged and skipped while the
    // rest of its object loads.
    app.Write("Scenes/Test.scene.xml", R"(<Scene name="Test">
      <Object name="Root">
        <Component type="SceneProbe" _camera="UI Root/Camera" _depth="3"/>
        <Component type="NotAType"/>
      </Object>
      <Object name="UI Root"><Object name="Camera"/></Object>
    </Scene>)");
    // An object from before the load, which the scene change has to remove.
    GameObject::Create("Old");
    LogCapture log;
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Test");
    app.Step(2);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test");
    EXPECT_EQ(GameObject::FindRoot("Old"), nullptr);
    GameObject* root = GameObject::FindRoot("Root");
    ASSERT_NE(root, nullptr);
    auto* probe = root->GetComponent<SceneProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->_depth, 3);
    EXPECT_EQ(probe->cameraInAwake, GameObject::FindPath("UI Root/Camera"))
        << "a later root is built before Awake";
    EXPECT_TRUE(log.Contains("Unknown component type: NotAType"));

    AsyncOperationPtr missing = SceneManager::LoadSceneAsync("Nowhere");
    app.Step(2);
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(log.Contains("Scene file not found: Scenes/Nowhere.scene.xml"));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Test") << "an unknown scene leaves the current one";
    EXPECT_NE(GameObject::FindRoot("Root"), nullptr);
}

TEST(SceneFilesTest, ShippedScenesLoad) {
    TestApp app;
    for (const char* name : {"Title", "Loading", "Game"}) {
        AsyncOperationPtr op = SceneManager::LoadSceneAsync(name);
        app.Step(2);
        ASSERT_TRUE(op->isDone()) << name;
        // Needed besides the root checks: a failed load leaves the previous scene in place, and
        // its roots have the same names.
        EXPECT_FALSE(op->failed()) << name;
        EXPECT_NE(GameObject::FindRoot("UI Root"), nullptr) << name;
        EXPECT_NE(GameObject::FindRoot("Root"), nullptr) << name;
    }
}

}  // namespace
