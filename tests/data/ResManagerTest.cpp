/*
 * Checks how assets are found, cached, released and pushed into widgets, using a temporary asset
 * tree and small zip bundles written by the tests themselves. A lookup passes through the
 * DataContainer cache, then a bundle named after the path's first folder, then the built-in tree,
 * then the ExcludeResource tree. Tests tell the places apart by giving each copy of a file a
 * different text. Time-driven work such as the unload countdown and preloading moves on only when
 * app.Step runs frames. ResManager and DataContainer are shared singletons, so tests that replace
 * a static hook put it back before they end.
 */
#include <gtest/gtest.h>

#include "data/DataContainer.h"
#include "data/ResManager.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/Font.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"
#include "tests/support/ZipWriter.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

namespace {

// Maps a null pointer to the string "(null)", so a miss can be compared like any other text and a
// failed lookup shows up as a readable mismatch instead of a null dereference.
std::string TextOf(const AssetPtr& a) {
    auto t = AssetCast<TextAsset>(a);
    return t ? t->text() : std::string("(null)");
}

// Members are initialised in declaration order, so app exists before the two singletons are
// fetched; keep it first. The pointers are borrowed and must not be deleted here.
class ResManagerTest : public ::testing::Test {
  protected:
    AssetTreeApp app;
    ResManager* res = ResManager::Instance();
    DataContainer* dc = DataContainer::Instance();

    // Registers ingame.zip (local mode) holding the given entries.
    void AddInGameBundle(const std::vector<std::pair<std::string, std::string>>& entries) {
        const std::string file = app.dataDir() + "/ingame.zip";
        // A fatal assertion inside a void helper returns from the helper alone, so the calling
        // test carries on without the bundle and then fails at its own expectations.
        ASSERT_TRUE(ZipWriter::Write(file, entries));
        dc->AddAssetBundleLocal("ingame.zip", AssetBundle::LoadFromFile(file));
    }
};

// One row of the lookup table: which of the three places hold the file, and the text that must
// come back. Since each place writes its own word, the expected text names the winner.
struct LookupCase {
    bool inBundle, inBuiltIn, inExcluded;
    const char* expected;
};

// ResManagerTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface rather than a second Test base.
class ResManagerLookupTest : public ResManagerTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ResManagerLookupTest, BundleThenBuiltInThenExcludedTree) {
    const LookupCase& c = GetParam();
    // The bundle entry leaves out the InGame folder, because that first folder has already chosen
    // ingame.zip. The two loose files need the full path.
    if (c.inBundle) AddInGameBundle({{"fx/Prefab_ComboFx.txt", "bundle"}});
    if (c.inBuiltIn) app.Write("InGame/Fx/Prefab_ComboFx.txt", "builtin");
    if (c.inExcluded) app.Write("ExcludeResource/InGame/Fx/Prefab_ComboFx.txt", "excluded");
    LogCapture log;
    AssetPtr a = ResManager::Get("InGame/Fx/", "Prefab_ComboFx");
    EXPECT_EQ(TextOf(a), c.expected);
    // Covers hits and misses at once: on a miss a is null, so the cache must hold nothing under
    // that name either.
    EXPECT_EQ(dc->GetData("InGame/Fx/Prefab_ComboFx"), a) << "cached under the full name when found";
    if (!a) {
        EXPECT_TRUE(log.Contains("Resource not found: InGame/Fx/Prefab_ComboFx"));
    }
}

// The second row, for example, has no bundle but both loose copies, so "builtin" proves that the
// built-in tree comes before the excluded one. The last row has no copy at all and also runs the
// log check.
INSTANTIATE_TEST_SUITE_P(Cases, ResManagerLookupTest,
                         ::testing::Values(LookupCase{true, true, true, "bundle"},
                                           LookupCase{false, true, true, "builtin"},
                                           LookupCase{false, false, true, "excluded"},
                                           LookupCase{true, false, false, "bundle"},
                                           LookupCase{false, false, false, "(null)"}));

TEST_F(ResManagerTest, CacheAnswersRepeatLookupsAndMissesAreNotCached) {
    app.Write("InGame/Fx/Prefab_ComboFx.prefab.xml", R"(<Object name="Combo"/>)");
    AssetPtr first = ResManager::Get("InGame/Fx/", "Prefab_ComboFx");
    ASSERT_NE(first, nullptr);
    // With the file gone a new read from disk cannot supply the template, and the comparison is by
    // pointer, so the second lookup has to return the very same object.
    std::filesystem::remove(app.assetsDir() + "/InGame/Fx/Prefab_ComboFx.prefab.xml");
    AssetDatabase::Current().DropUnused();
    EXPECT_EQ(ResManager::Get("InGame/Fx/", "Prefab_ComboFx"), first);

    EXPECT_EQ(ResManager::Get("InGame/Fx/", "Later"), nullptr);
    app.Write("InGame/Fx/Later.txt", "now here");
    EXPECT_EQ(TextOf(ResManager::Get("InGame/Fx/", "Later")), "now here") << "a miss searches again";
}

TEST_F(ResManagerTest, PathWithoutFolderNeverConsultsABundle) {
    // The name is the first folder in lower case plus ".zip": "InGame/Fx/" gives "ingame.zip".
    // Without a slash there is no folder, and the result is empty.
    EXPECT_EQ(ResManager::BundleNameOf("InGame/Fx/"), "ingame.zip");
    EXPECT_EQ(ResManager::BundleNameOf("Common/Patch/"), "common.zip");
    EXPECT_EQ(ResManager::BundleNameOf("Config"), "");
    EXPECT_EQ(ResManager::BundleNameOf(""), "");
    // A bundle under the name a folder-less path would make must stay unused.
    const std::string file = app.dataDir() + "/x.zip";
    ASSERT_TRUE(ZipWriter::Write(file, {{"Config.txt", "bundle"}}));
    // ".zip" is what an empty folder would produce and "config.zip" what "Config" would. Both
    // point at an archive whose text is "bundle", so a wrong turn in either lookup below shows in
    // the result.
    dc->AddAssetBundleLocal(".zip", AssetBundle::LoadFromFile(file));
    dc->AddAssetBundleLocal("config.zip", AssetBundle::LoadFromFile(file));
    app.Write("Config.txt", "builtin");
    EXPECT_EQ(TextOf(ResManager::Get("", "Config")), "builtin");
    EXPECT_EQ(TextOf(ResManager::Get("Config", "")), "builtin") << "the path alone names it, still no bundle";
}

TEST_F(ResManagerTest, TypedLookupsGiveNullForAnotherKind) {
    app.Write("Common/Prefab_LetterBox.prefab.xml", R"(<Object name="LetterBox"/>)");
    app.Write("Common/Notes.txt", "text");
    EXPECT_NE(ResManager::GetObject("Common/", "Prefab_LetterBox"), nullptr);
    // The name was just found as a template, so these calls meet an asset of another kind and must
    // answer null rather than hand over a wrongly typed pointer.
    EXPECT_EQ(ResManager::GetText("Common/", "Prefab_LetterBox"), nullptr);
    EXPECT_EQ(ResManager::GetAtlas("Common/", "Prefab_LetterBox"), nullptr);
    EXPECT_EQ(ResManager::GetTexture2D("Common/", "Notes"), nullptr);
    EXPECT_EQ(ResManager::GetObject("Common/", "Notes"), nullptr);
    ASSERT_NE(ResManager::GetText("Common/", "Notes"), nullptr);
    EXPECT_EQ(ResManager::GetText("Common/", "Notes")->text(), "text");
    // The address itself is the cache key. Nothing is stored under it yet, so this null means a
    // miss, while the one further down means a wrong kind.
    EXPECT_EQ(ResManager::GetDownloadTexture("http://x/notes"), nullptr);
    dc->AddData("http://x/notes", ResManager::GetText("Common/", "Notes"));
    EXPECT_EQ(ResManager::GetDownloadTexture("http://x/notes"), nullptr) << "a text is not a texture";
}

TEST_F(ResManagerTest, FolderLookupTakesTheFirstPlaceThatHasAnyAndLeavesTheCache) {
    app.Write("XmlConvert/B.prefab.xml", R"(<Object/>)");
    app.Write("XmlConvert/A.prefab.xml", R"(<Object/>)");
    app.Write("XmlConvert/Sub/C.prefab.xml", R"(<Object/>)");
    app.Write("XmlConvert/Note.txt", "not a template");
    app.Write("ExcludeResource/XmlConvert/X.prefab.xml", R"(<Object/>)");
    app.Write("ExcludeResource/Common/XML/Only.prefab.xml", R"(<Object/>)");
    std::vector<std::string> names;
    for (auto& t : ResManager::Get<TemplateAsset>("XmlConvert/")) names.push_back(t->path());
    // B is written before A, so the expected order shows sorting by path. Subfolders are included,
    // Note.txt is filtered out by type, and X from the excluded tree is not merged in because the
    // built-in tree already had matches.
    EXPECT_EQ(names, (std::vector<std::string>{"XmlConvert/A", "XmlConvert/B", "XmlConvert/Sub/C"}));
    EXPECT_EQ(ResManager::Get<TemplateAsset>("Common/XML/").size(), 1u) << "falls back to the excluded tree";
    // Folder lookups bypass the by-name cache, so they neither fill it nor change what a later
    // single lookup finds.
    EXPECT_EQ(dc->cacheCount(), 0u);

    AddInGameBundle({{"One.prefab.xml", "<Object/>"}, {"Two.prefab.xml", "<Object/>"}, {"T.txt", "t"}});
    app.Write("InGame/Three.prefab.xml", R"(<Object/>)");
    // Two templates from the bundle, not three: once the bundle has a match, Three in the built-in
    // tree is not added.
    EXPECT_EQ(ResManager::Get<TemplateAsset>("InGame/").size(), 2u) << "the bundle's, not the built-in ones";
    EXPECT_EQ(ResManager::Get<TextAsset>("InGame/").size(), 1u);
}

TEST_F(ResManagerTest, InstanceInstantiatesTemplatesAndMissingOnesAreLogged) {
    app.Write("Common/Patch/Prefab_PatchState.prefab.xml",
              R"(<Object name="PatchState"><Object name="Progress"/><Object name="Slider"/></Object>)");
    GameObject* parent = GameObject::Create("PatchManager");
    GameObject* state = ResManager::GetObject_Inst("Common/Patch/", "Prefab_PatchState", parent);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->parent(), parent);
    EXPECT_NE(state->Find("Progress"), nullptr);
    LogCapture log;
    EXPECT_EQ(ResManager::GetObject_Inst("Common/Patch/", "Nope", parent), nullptr);
    EXPECT_TRUE(log.Contains("Common/Patch/Nope"));
}

TEST_F(ResManagerTest, FontUpdateSkipsIgnoredBitmapFontsAndReplacesTheRest) {
    // The toolkit draws dynamic fonts only; bitmap font names come from a stand-in here.
    ResManager::SetBitmapFontNameSource([](const UILabel* label) -> std::optional<std::string> {
        if (label->gameObject()->name() == "Number") return std::string("ImageNumber");
        if (label->gameObject()->name() == "Other") return std::string("SomeBitmapFont");
        return std::nullopt;
    });
    GameObject* root = GameObject::Create("UI");
    auto* plain = root->AddComponent<UILabel>();
    GameObject* number = GameObject::Create("Number", root);
    // Made inactive so the walk over the children has to reach hidden labels too. Its font staying
    // null must come from the ignore list, not from the object being skipped.
    number->SetActive(false);
    auto* numberLabel = number->AddComponent<UILabel>();
    auto* other = GameObject::Create("Other", root)->AddComponent<UILabel>();

    ResManager::UpdateUIFont(root);
    EXPECT_EQ(plain->font(), nullptr) << "no dynamic font found: labels unchanged";

    auto dynamicFont = Font::LoadFile(std::string(SourceDir()) + "/assets/Font/SeoulNamsanCEB_Dynamic.ttf");
    ASSERT_NE(dynamicFont, nullptr);
    // Stored under the full name, folder plus font name, which is the key the update looks up. The
    // font therefore comes from the cache and needs no file in the temporary tree.
    dc->AddData("Font/" + ResManager::DynamicFontName(), dynamicFont);
    ResManager::UpdateUIFont(root);
    EXPECT_EQ(plain->font(), dynamicFont);
    EXPECT_EQ(numberLabel->font(), nullptr) << "ImageNumber is left alone, inactive or not";
    EXPECT_EQ(other->font(), dynamicFont);
    EXPECT_EQ(ResManager::DynamicFontName(), "SeoulNamsanCEB_Dynamic");
    ResManager::SetBitmapFontNameSource(nullptr);
}

TEST_F(ResManagerTest, SoundVolumeReachesInactiveSourcesToo) {
    GameObject* root = GameObject::Create("Fx");
    auto* a = root->AddComponent<AudioSource>();
    GameObject* child = GameObject::Create("Child", root);
    child->SetActive(false);
    auto* b = child->AddComponent<AudioSource>();
    // The volume source is static and shared beyond this test, so it is saved here and restored at
    // the end.
    const ResManager::SoundEffectVolume saved = ResManager::SoundEffectVolumeSource();  // the sound layer's
    ResManager::SetSoundEffectVolumeSource(nullptr);
    ResManager::UpdateSoundVolume(root);
    EXPECT_FLOAT_EQ(a->volume(), 1.0f) << "no volume source: unchanged";
    ResManager::SetSoundEffectVolumeSource([] { return 0.25f; });
    ResManager::UpdateSoundVolume(root);
    EXPECT_FLOAT_EQ(a->volume(), 0.25f);
    EXPECT_FLOAT_EQ(b->volume(), 0.25f);
    ResManager::SetSoundEffectVolumeSource(saved);
}

TEST_F(ResManagerTest, WidgetSettersTakeAssetsOfTheirKindOnly) {
    // The cast gives the null argument a definite widget type, so the call resolves to the
    // UISprite overload.
    ResManager::SetAtlas(static_cast<UISprite*>(nullptr),
                         SpriteData{"Common/", "A", "x"});  // nothing, no crash
    ResManager::SetFont(nullptr, "Font/", "F");
    ResManager::SetTexture2D(nullptr, TextureData{"Common/", "T"});
    app.Write("Common/NotAnAtlas.txt", "text");
    auto* sprite = GameObject::Create("S")->AddComponent<UISprite>();
    ResManager::SetAtlas(sprite, SpriteData{"Common/", "NotAnAtlas", "Icon"});
    EXPECT_EQ(sprite->atlas(), nullptr);
    // The sprite name is set even though the atlas was refused, so a failed atlas lookup does not
    // leave the old name in place.
    EXPECT_EQ(sprite->spriteName(), "Icon");
}

TEST_F(ResManagerTest, MemoryClassAndIgnoredFontsAfterSetUp) {
    EXPECT_EQ(res->IsLowMemoryDevice(), 3) << "desktop";
    // Class 1 ends at 1029 MB and class 2 starts at 1030, so the two neighbouring values pin that
    // boundary. 1500 is still class 2 and 2050 is class 3.
    EXPECT_EQ(ResManager::MemoryClass(1000), 1);
    EXPECT_EQ(ResManager::MemoryClass(1029), 1);
    EXPECT_EQ(ResManager::MemoryClass(1030), 2);
    EXPECT_EQ(ResManager::MemoryClass(1500), 2);
    EXPECT_EQ(ResManager::MemoryClass(2050), 3);
    res->SetUpDevice(true, true, 1500);
    EXPECT_EQ(res->IsLowMemoryDevice(), 2);
    // 1000 MB would be class 1 if measured, yet the result is 3, and the class 2 left by the
    // previous call is overwritten too.
    res->SetUpDevice(false, false, 1000);
    EXPECT_EQ(res->IsLowMemoryDevice(), 3) << "the class is only measured on mobile platforms";
    // SetUpDevice has run twice in this test, so a count of exactly one shows that repeated set-up
    // does not append the ignored names again.
    EXPECT_EQ(
        std::count(ResManager::_ignoreFontName.begin(), ResManager::_ignoreFontName.end(), "ImageNumber"), 1);
    EXPECT_EQ(
        std::count(ResManager::_ignoreFontName.begin(), ResManager::_ignoreFontName.end(), "Piximisa_Number"),
        1);
}

// A device and the countdown in seconds it should get after a release request; 0 means that
// nothing was scheduled.
struct ScheduleCase {
    bool isAndroid;
    int memoryMB;
    float expected;
};

class ReleaseScheduleTest : public ResManagerTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ReleaseScheduleTest, SchedulingDependsOnPlatformAndMemoryClass) {
    // One flag fills both platform arguments, so the non-Android row is also not mobile. Its 1000
    // MB is then not measured, the class is 3, and the countdown starts at 5.
    res->SetUpDevice(GetParam().isAndroid, GetParam().isAndroid, GetParam().memoryMB);
    ResManager::UnloadUnusedAssets();
    EXPECT_FLOAT_EQ(res->unloadCountdown(), GetParam().expected);
}

// Only the first row stays at 0: Android with 1000 MB is memory class 1. 1500 MB is class 2 and
// 4000 MB class 3, and both schedule.
INSTANTIATE_TEST_SUITE_P(Cases, ReleaseScheduleTest,
                         ::testing::Values(ScheduleCase{true, 1000, 0.0f}, ScheduleCase{true, 1500, 5.0f},
                                           ScheduleCase{true, 4000, 5.0f}, ScheduleCase{false, 1000, 5.0f}));

TEST_F(ResManagerTest, CountdownRestartsRunsOutAndReleasesUnreferencedAssets) {
    app.Write("Common/Unused.txt", "x");
    // The returned pointer is not kept, so no reference from the test protects the asset and a
    // release is free to drop it. Storing it in a variable would break the final count of 0.
    ASSERT_NE(AssetDatabase::Current().Load("Common/Unused", AssetKind::Text), nullptr);
    ASSERT_EQ(AssetDatabase::Current().cachedCount(), 1u);

    res->SetUnloadUnusedAssets();
    // Sixty steps make one second, so the countdown goes from 5 to 4. The tolerance absorbs the
    // rounding of sixty small subtractions.
    app.Step(60);  // 1 s
    EXPECT_NEAR(res->unloadCountdown(), 4.0f, 1e-3);
    res->SetUnloadUnusedAssets();
    EXPECT_FLOAT_EQ(res->unloadCountdown(), 5.0f) << "a pending countdown restarts at 5";
    res->CancelUnloadUnusedAssets();
    EXPECT_FLOAT_EQ(res->unloadCountdown(), 0.0f);
    // 400 steps are about 6.7 seconds, longer than the full 5-second countdown, so a cancel that
    // failed would have released the asset by now.
    app.Step(400);
    EXPECT_EQ(AssetDatabase::Current().cachedCount(), 1u) << "cancelled: nothing released";

    res->SetUnloadUnusedAssets();
    bool sawReleasing = false;
    // Steps one frame at a time because the releasing state lasts only a few frames and a larger
    // jump could pass over it. It is due after about 300 steps; the limit of 400 keeps a broken
    // countdown from looping forever.
    for (int i = 0; i < 400 && !sawReleasing; ++i) {
        app.Step();
        sawReleasing = res->releasing();
    }
    ASSERT_TRUE(sawReleasing);
    res->SetUnloadUnusedAssets();
    res->CancelUnloadUnusedAssets();
    EXPECT_FLOAT_EQ(res->unloadCountdown(), 0.0f) << "neither schedules nor cancels while releasing";
    app.Step(3);
    EXPECT_FALSE(res->releasing());
    EXPECT_EQ(AssetDatabase::Current().cachedCount(), 0u);
}

TEST_F(ResManagerTest, ReleaseDuringTheLoadingSceneIsDropped) {
    // An empty scene is enough, since the active scene's name is what matters. The load is
    // asynchronous, so two steps pass before it is checked as active.
    app.engine().scenes().Register("Loading", [] {});
    app.engine().scenes().LoadAsync("Loading");
    app.Step(2);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "Loading");
    res->SetUnloadUnusedAssets();
    // 330 steps are 5.5 seconds, just past the countdown, so it runs out while the loading scene
    // is still active.
    app.Step(330);
    EXPECT_FALSE(res->releasing());
    EXPECT_FLOAT_EQ(res->unloadCountdown(), 0.0f) << "dropped, not deferred";
    // A direct start is refused in this scene as well, not only one that comes from the countdown.
    res->StartUnloadUnusedAssets();
    EXPECT_FALSE(res->releasing());
}

TEST_F(ResManagerTest, ClearResourceCallsBackOnceAfterTheRelease) {
    int calls = 0;
    // A countdown is left pending on purpose: ClearResource must cancel it, or a second release
    // would follow a few seconds later.
    res->SetUnloadUnusedAssets();
    ResManager::ClearResource([&] { ++calls; });
    EXPECT_FLOAT_EQ(res->unloadCountdown(), 0.0f);
    EXPECT_FALSE(res->releasing()) << "a requested clear is not the countdown's release";
    // The callback must not run inside ClearResource itself; it arrives within the next four
    // frames, and the ten extra steps afterwards would expose a second call.
    EXPECT_EQ(calls, 0);
    app.Step(4);
    EXPECT_EQ(calls, 1);
    app.Step(10);
    EXPECT_EQ(calls, 1);
}

// Adds bundles that are cached and listed by hash, as remote mode needs. The base fixture starts
// in local mode, so tests of remote behaviour call InitAssetBundleURL first.
class DataContainerTest : public ResManagerTest {
  protected:
    const std::string kHash = "0123456789abcdef0123456789abcdef";
    // Puts a bundle version into the bundle cache and lists it in the manifest.
    void CacheBundle(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
        const std::string file = app.dataDir() + "/src-" + name;
        ASSERT_TRUE(ZipWriter::Write(file, entries));
        // Reads the archive back from disk so that the hash covers the exact bytes handed to the
        // cache.
        const std::vector<uint8_t> bytes = ZipWriter::Read(file);
        const std::string hash = ContentHash::Md5Hex(bytes);  // the cache takes only the published bytes
        ASSERT_TRUE(BundleCache::Current().Store(name, hash, bytes));
        // Storing and listing are separate steps, and remote mode needs both under the same hash:
        // the list says which version is wanted, the cache supplies it.
        ASSERT_TRUE(dc->AddAssetBundleData(name, hash));
    }
};

TEST_F(DataContainerTest, AddressesAndFirstEntryWins) {
    dc->InitAssetBundleURL("https://cdn.example/", "android/", "manifest.zip", false);
    // The address is plain joining of base, platform folder and file name, so the first two must
    // bring their own trailing slashes.
    EXPECT_EQ(dc->MakeAssetBundleURL("ingame.zip"), "https://cdn.example/android/ingame.zip");
    EXPECT_EQ(dc->MakeAssetBundleManifestURL(), "https://cdn.example/android/manifest.zip");
    EXPECT_FALSE(dc->IsLocalResource());
    auto a = std::make_shared<TextAsset>(std::vector<uint8_t>{'a'});
    auto b = std::make_shared<TextAsset>(std::vector<uint8_t>{'b'});
    dc->AddData("k", a);
    dc->AddData("k", b);
    // The second AddData under the same key is ignored, so code that already holds the first asset
    // keeps matching the cache.
    EXPECT_EQ(dc->GetData("k"), a);
    EXPECT_TRUE(dc->AddAssetBundleData("ingame.zip", kHash));
    EXPECT_FALSE(dc->AddAssetBundleData("ingame.zip", kHash));
    // A name that climbs out of its folder is refused, whatever its hash; the line above is
    // refused as a duplicate.
    EXPECT_FALSE(dc->AddAssetBundleData("../x.zip", kHash));
}

TEST_F(DataContainerTest, RemoteModeUsesListedCachedBundlesAndClearAssetBundleUnloadsOne) {
    dc->InitAssetBundleURL("https://cdn.example/", "android/", "manifest.zip", false);
    // The entry has no fx folder, yet the lookup for "InGame/Fx/" below still finds it by file
    // name.
    CacheBundle("ingame.zip", {{"Prefab_ComboFx.txt", "remote"}});
    app.Write("InGame/Fx/Prefab_ComboFx.txt", "builtin");
    app.Write("Common/Prefab_X.txt", "builtin common");
    EXPECT_EQ(dc->GetAssetBundle("common.zip"), nullptr) << "not listed";
    AssetPtr combo = ResManager::Get("InGame/Fx/", "Prefab_ComboFx");
    EXPECT_EQ(TextOf(combo), "remote");
    EXPECT_EQ(TextOf(ResManager::Get("Common/", "Prefab_X")), "builtin common");

    // Holding this pointer keeps the old bundle alive after it is cleared. loaded() can then still
    // be asked, and a newly opened bundle cannot reuse its address and spoil the inequality check.
    AssetBundlePtr bundle = dc->GetAssetBundle("ingame.zip");
    ASSERT_NE(bundle, nullptr);
    // Takes a resource path, not a bundle name; the first folder leads to ingame.zip as in a
    // lookup.
    ResManager::ClearAssetBundle("InGame/Fx/");
    EXPECT_FALSE(bundle->loaded());
    EXPECT_EQ(ResManager::Get("InGame/Fx/", "Prefab_ComboFx"), combo) << "cached objects stay";
    EXPECT_NE(dc->GetAssetBundle("ingame.zip"), bundle) << "forgotten, opened again on demand";

    dc->ClearAssetBundleDataList();
    EXPECT_EQ(dc->cacheCount(), 0u);
    // The bytes are still in the bundle cache, but the bundle is no longer listed, so it cannot be
    // opened.
    EXPECT_EQ(dc->GetAssetBundle("ingame.zip"), nullptr);
}

TEST_F(DataContainerTest, LocalModeIgnoresTheManifest) {
    CacheBundle("ingame.zip", {{"Prefab_ComboFx.txt", "remote"}});
    EXPECT_TRUE(dc->IsLocalResource());
    // The bundle is both cached and listed, so the null comes from the mode alone: local mode
    // answers from bundles registered with AddAssetBundleLocal.
    EXPECT_EQ(dc->GetAssetBundle("ingame.zip"), nullptr);
}

TEST_F(DataContainerTest, PreloadSkipsFailuresAndCallsBackOnce) {
    dc->InitAssetBundleURL("https://cdn.example/", "android/", "manifest.zip", false);
    CacheBundle("common.zip", {{"A.txt", "a"}});
    const std::string file = app.dataDir() + "/dl.zip";
    ASSERT_TRUE(ZipWriter::Write(file, {{"B.txt", "downloaded"}}));
    const std::string downloaded = ContentHash::Md5Hex(ZipWriter::Read(file));
    // Listed under the hash of the archive the downloader will serve. Since the cache accepts only
    // matching bytes, any other hash here would make the preload fail.
    ASSERT_TRUE(dc->AddAssetBundleData("ingame.zip", downloaded));  // not cached
    std::vector<std::string> asked;
    // The download is completed before it is returned, so no network or waiting is involved. The
    // addresses are recorded to show which bundles were requested.
    dc->SetBundleDownloader([&](const std::string& url) {
        asked.push_back(url);
        auto d = std::make_shared<BundleDownload>();
        d->bytes = ZipWriter::Read(file);
        d->Complete();
        return d;
    });
    int calls = 0;
    dc->PreLoadAssetBundleStart([&] { ++calls; });
    app.Step(5);
    EXPECT_EQ(calls, 1);
    // common.zip is missing from the requests because its listed version is already cached.
    EXPECT_EQ(asked, (std::vector<std::string>{"https://cdn.example/android/ingame.zip"}));
    EXPECT_TRUE(BundleCache::Current().IsVersionCached("ingame.zip", downloaded));
    EXPECT_EQ(TextOf(ResManager::Get("InGame/", "B")), "downloaded");

    // Failed downloads are skipped and the callback still comes.
    dc->ClearAssetBundleDataList();
    // The list was just emptied, so other.zip is the one bundle left to preload and its failure
    // cannot be hidden by a success.
    ASSERT_TRUE(dc->AddAssetBundleData("other.zip", "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"));
    dc->SetBundleDownloader([](const std::string&) {
        auto d = std::make_shared<BundleDownload>();
        d->Fail("404");
        return d;
    });
    LogCapture log;
    dc->PreLoadAssetBundleStart([&] { ++calls; });
    app.Step(5);
    // The counter goes from 1 to 2: one call per start, even though this run obtained nothing.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.Contains("Bundle preload failed: other.zip"));
}

}  // namespace

namespace {

// Runs on the real asset tree through TestApp instead of a temporary one, so it fails if a shipped
// atlas or the dynamic font is moved or renamed.
TEST(ResManagerShippedTreeTest, FindsTheShippedAtlasAndFonts) {
    TestApp app;
    // This must come before the texture lookup, because the first successful lookup decides which
    // kind is cached under the name.
    auto atlas = ResManager::GetAtlas("InGame/Block/", "Prefab_Battle_Block");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->kind(), AssetKind::Atlas);
    EXPECT_EQ(ResManager::GetTexture2D("InGame/Block/", "Prefab_Battle_Block"), nullptr)
        << "the name is cached as the atlas; a typed lookup of another kind gives null";
    EXPECT_NE(ResManager::GetUIFont("Font/", ResManager::DynamicFontName()), nullptr);
}

}  // namespace
