/*
 * Checks the path of packed assets, from a zip archive through the bundle that serves them to the
 * manifest and the cache that manage versions. The tests write small archives into the data folder
 * of the test app, open them from file or memory, and look assets up by name and kind. A manifest
 * pairs each bundle name with an MD5 hash, and the cache uses such a hash as the version under
 * which it stores and verifies an archive. Failures are expected as null or false, mostly with a
 * log line that the tests capture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ZipWriter.h"

namespace {

// A null asset or one of another kind gives "(null)", so a failed lookup shows up as a text
// mismatch and not as a crash.
std::string TextOf(const AssetPtr& a) {
    auto t = AssetCast<TextAsset>(a);
    return t ? t->text() : std::string("(null)");
}

class AssetBundleTest : public ::testing::Test {
  protected:
    AssetTreeApp app;
    std::string File(const std::string& name) const { return app.dataDir() + "/" + name; }
};

TEST_F(AssetBundleTest, FindsAssetsByNameFromFileAndMemory) {
    ASSERT_TRUE(
        ZipWriter::Write(File("ingame.zip"), {{"fx/Prefab_ComboFx.prefab.xml", R"(<Object name="Combo"/>)"},
                                              {"Hello.txt", "from bundle"},
                                              {"Hello.prefab.xml", R"(<Object name="H"/>)"},
                                              {"fx/", ""}}));
    // Both ways of opening must behave alike. Opening from memory needs the name passed in, while
    // opening from a file takes it from the path.
    for (AssetBundlePtr bundle :
         {AssetBundle::LoadFromFile(File("ingame.zip")),
          AssetBundle::LoadFromMemory(ZipWriter::Read(File("ingame.zip")), "ingame.zip")}) {
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->name(), "ingame.zip");
        // The archive has four entries, and "fx/" is a folder, which leaves three.
        EXPECT_EQ(bundle->GetAllAssetNames().size(), 3u) << "folders are not assets";
        AssetPtr combo = bundle->LoadAsset("Prefab_ComboFx");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->kind(), AssetKind::Template);
        EXPECT_EQ(combo->name(), "Prefab_ComboFx");
        EXPECT_EQ(bundle->LoadAsset("Prefab_ComboFx"), combo) << "loaded once";
        // "Hello" exists as text and as template. Asking without a kind picks the template, so
        // code that wants the text must name the kind.
        EXPECT_EQ(bundle->LoadAsset("Hello")->kind(), AssetKind::Template) << "any kind: template first";
        EXPECT_EQ(TextOf(bundle->LoadAsset("Hello", AssetKind::Text)), "from bundle");
        EXPECT_EQ(bundle->LoadAsset("Prefab_ComboFx", AssetKind::Text), nullptr);
        EXPECT_EQ(bundle->LoadAllAssets(AssetKind::Template).size(), 2u);
        std::vector<uint8_t> bytes;
        // The archive has no such folder; only the last part, Hello.txt, is compared.
        EXPECT_TRUE(bundle->ReadEntry("Other/Folder/Hello.txt", bytes)) << "companions match by file name";
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "from bundle");
    }
}

// Covers parent steps, absolute paths, drive letters and backslashes, the last because some
// platforms treat them as separators.
TEST_F(AssetBundleTest, EntriesThatWouldLeaveTheBundleAreRefused) {
    const char* refused[] = {"../evil.txt", "/abs.txt", "a/../../b.txt", "..\\win.txt",
                             "C:/x.txt",    "a/..",     "x\\y.txt"};
    // The two dots inside "dots..name.txt" are part of a file name and not a path step, so this
    // entry has to stay.
    std::vector<std::pair<std::string, std::string>> entries = {{"dir/ok.txt", "ok"},
                                                                {"dots..name.txt", "fine"}};
    for (const char* name : refused) entries.push_back({name, "bad"});
    ASSERT_TRUE(ZipWriter::Write(File("evil.zip"), entries));
    LogCapture log;
    AssetBundlePtr bundle = AssetBundle::LoadFromFile(File("evil.zip"));
    ASSERT_NE(bundle, nullptr);
    // One refused entry does not spoil the archive; the others stay usable.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"dir/ok.txt", "dots..name.txt"}));
    for (const char* name : refused) {
        EXPECT_TRUE(log.Contains(std::string("refused entry \"") + name)) << name;
        EXPECT_FALSE(AssetBundle::IsSafeEntryName(name)) << name;
    }
    // Lookups go by bare name, so "evil" would find "../evil.txt" if the entry had been indexed.
    EXPECT_EQ(bundle->LoadAsset("evil"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("b"), nullptr);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(bundle->ReadEntry("../evil.txt", bytes));
}

TEST_F(AssetBundleTest, BrokenOrMissingArchivesGiveNullWithALogLine) {
    LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromFile(File("missing.zip")), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromMemory({'n', 'o', 't', 'z', 'i', 'p'}, "junk.zip"), nullptr);
    EXPECT_TRUE(log.Contains("missing.zip could not be opened"));
    EXPECT_TRUE(log.Contains("junk.zip could not be opened"));
}

TEST_F(AssetBundleTest, UnloadClosesAndOptionallyDropsLoadedAssets) {
    ASSERT_TRUE(ZipWriter::Write(File("b.zip"), {{"A.txt", "a"}, {"B.txt", "b"}}));
    AssetBundlePtr bundle = AssetBundle::LoadFromFile(File("b.zip"));
    AssetPtr a = bundle->LoadAsset("A");
    // The returned pointer is dropped at the end of this statement, so from here on only the
    // bundle keeps B alive.
    std::weak_ptr<Asset> weakB = bundle->LoadAsset("B");
    EXPECT_EQ(bundle->loadedAssetCount(), 2u);
    // With false the archive closes but the loaded assets stay with the bundle. The later call
    // with true still drops them, although the bundle is closed already.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->loaded());
    EXPECT_EQ(bundle->LoadAsset("A"), nullptr) << "an unloaded bundle loads nothing";
    EXPECT_EQ(bundle->loadedAssetCount(), 2u);
    bundle->Unload(true);
    EXPECT_EQ(bundle->loadedAssetCount(), 0u);
    EXPECT_TRUE(weakB.expired());
    EXPECT_EQ(TextOf(a), "a") << "a holder keeps its asset";
}

TEST_F(AssetBundleTest, AsyncLoadsCompleteOnALaterFrame) {
    ASSERT_TRUE(ZipWriter::Write(File("b.zip"), {{"A.txt", "a"}}));
    auto create = AssetBundle::LoadFromFileAsync(File("b.zip"));
    // The request must not be done in the frame that made it, so callers can rely on having time
    // to wait on it.
    EXPECT_FALSE(create->isDone());
    app.Step();
    ASSERT_TRUE(create->isDone());
    ASSERT_NE(create->assetBundle, nullptr);
    auto load = create->assetBundle->LoadAssetAsync("A");
    // A name that does not exist also ends on a later frame, and reports failed.
    auto missing = create->assetBundle->LoadAssetAsync("Nope");
    EXPECT_FALSE(load->isDone());
    app.Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(TextOf(load->asset), "a");
    EXPECT_TRUE(missing->failed());
}

struct ManifestCase {
    // Only points to the text and does not own it, so the cases below have to use string literals.
    const char* text;
    std::vector<std::string> names;
    // One warning is expected per skipped line; comments and blank lines give none.
    int warnings;
};

class BundleManifestTest : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(BundleManifestTest, ParsesGoodLinesAndSkipsBadOnes) {
    LogCapture log;
    BundleManifest m = BundleManifest::Parse(GetParam().text);
    std::vector<std::string> names;
    // Names are collected in file order, so the comparison also checks that the manifest keeps it.
    for (auto& e : m.entries()) names.push_back(e.name);
    EXPECT_EQ(names, GetParam().names);
    EXPECT_EQ(log.Count(LogLevel::Warning), GetParam().warnings);
}

// 32 hex digits, the second half with upper case letters, so that the change to lower case can be
// seen.
const std::string kHash = "0123456789abcdef0123456789ABCDEF";
// The bad lines are a repeated name, names with a path, a hash that is too short, one ending in
// "g", a missing hash and a surplus field.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleManifestTest,
    ::testing::Values(
        ManifestCase{"ingame.zip 0123456789abcdef0123456789abcdef\n", {"ingame.zip"}, 0},
        ManifestCase{"# comment\n\n  common.zip   0123456789abcdef0123456789abcdef  \n", {"common.zip"}, 0},
        ManifestCase{"a.zip 0123456789abcdef0123456789abcdef\na.zip "
                     "ffffffffffffffffffffffffffffffff\n",
                     {"a.zip"},
                     1},
        ManifestCase{"../x.zip 0123456789abcdef0123456789abcdef\n", {}, 1},
        ManifestCase{"dir/x.zip 0123456789abcdef0123456789abcdef\n", {}, 1},
        ManifestCase{"x.zip 0123\n", {}, 1}, ManifestCase{"x.zip 0123456789abcdef0123456789abcdeg\n", {}, 1},
        ManifestCase{"x.zip\n", {}, 1},
        ManifestCase{"x.zip 0123456789abcdef0123456789abcdef extra\n", {}, 1}));

TEST(BundleManifestRoundTrip, WritesWhatItReadsWithLowerCaseHashes) {
    BundleManifest m;
    ASSERT_TRUE(m.Add("ingame.zip", kHash));
    EXPECT_EQ(m.Find("ingame.zip")->hash, "0123456789abcdef0123456789abcdef");
    // Parsing the written text shows that Write produces lines that Parse accepts.
    BundleManifest again = BundleManifest::Parse(m.Write());
    ASSERT_EQ(again.entries().size(), 1u);
    EXPECT_EQ(again.entries()[0].hash, m.entries()[0].hash);
}

TEST_F(AssetBundleTest, ManifestComesFromItsBundle) {
    // The manifest travels as a text asset named AssetBundleManifest inside a bundle of its own.
    ASSERT_TRUE(ZipWriter::Write(
        File("manifest.zip"),
        {{"AssetBundleManifest.txt", "ingame.zip " + kHash + "\ncommon.zip " + kHash + "\n"}}));
    BundleManifest m = BundleManifest::FromBundle(AssetBundle::LoadFromFile(File("manifest.zip")));
    ASSERT_EQ(m.entries().size(), 2u);
    EXPECT_EQ(m.entries()[1].name, "common.zip");
}

TEST_F(AssetBundleTest, CacheKeepsOneVersionPerBundleInsideItsFolder) {
    ASSERT_TRUE(ZipWriter::Write(File("v1.zip"), {{"A.txt", "v1"}}));
    ASSERT_TRUE(ZipWriter::Write(File("v2.zip"), {{"A.txt", "v2"}}));
    BundleCache cache(app.dataDir());
    // The version is the MD5 of the whole archive file, not of the assets in it.
    const std::string h1 = ContentHash::Md5Hex(ZipWriter::Read(File("v1.zip")));
    const std::string h2 = ContentHash::Md5Hex(ZipWriter::Read(File("v2.zip")));
    EXPECT_FALSE(cache.IsVersionCached("ingame.zip", h1));
    ASSERT_TRUE(cache.Store("ingame.zip", h1, ZipWriter::Read(File("v1.zip"))));
    EXPECT_TRUE(cache.IsVersionCached("ingame.zip", h1));
    EXPECT_EQ(TextOf(cache.Load("ingame.zip", h1)->LoadAsset("A")), "v1");
    ASSERT_TRUE(cache.Store("ingame.zip", h2, ZipWriter::Read(File("v2.zip"))));
    EXPECT_FALSE(cache.IsVersionCached("ingame.zip", h1)) << "the older version goes";
    AssetBundlePtr b = cache.Load("ingame.zip", h2);
    // The bundle carries its logical name and not the path of the cached file, which depends on
    // the hash.
    EXPECT_EQ(b->name(), "ingame.zip");
    EXPECT_EQ(TextOf(b->LoadAsset("A")), "v2");

    LogCapture log;
    // The name and the hash both become part of a file path, so each is checked for leaving the
    // cache folder.
    EXPECT_FALSE(cache.Store("../escape.zip", h1, {1, 2, 3}));
    EXPECT_FALSE(cache.Store("ok.zip", "../../../../tmp/x", {1, 2, 3}));
    // An empty path is the sign of a refused name, so callers have to test for it before using the
    // result.
    EXPECT_EQ(cache.PathOf("../escape.zip", h1), "");
    EXPECT_FALSE(std::filesystem::exists(app.dataDir() + "/escape.zip"));
}

// Only bytes that hash to their version enter the cache, and a cached file
// that stopped matching (cut short, one byte changed) is dropped when it is
// next checked or opened, so that it is fetched again rather than kept for good.
TEST_F(AssetBundleTest, CacheTakesAndKeepsOnlyBytesOfTheirHash) {
    ASSERT_TRUE(ZipWriter::Write(File("v1.zip"), {{"A.txt", std::string(3000, 'a')}}));
    const std::vector<uint8_t> bytes = ZipWriter::Read(File("v1.zip"));
    const std::string hash = ContentHash::Md5Hex(bytes);
    BundleCache cache(app.dataDir());
    LogCapture log;

    std::vector<uint8_t> flipped = bytes;
    // Flipping the lowest bit always changes the byte and keeps the length, so a size check alone
    // would miss it.
    flipped[flipped.size() / 2] ^= 0x01;
    EXPECT_FALSE(cache.Store("ingame.zip", hash, flipped));
    EXPECT_TRUE(log.Contains("not stored"));
    EXPECT_FALSE(cache.IsVersionCached("ingame.zip", hash));
    // A refused Store must not leave its temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(cache.PathOf("ingame.zip", hash) + ".tmp"));

    using Spoil = std::function<void(const std::string& path)>;
    const std::vector<std::pair<const char*, Spoil>> spoilers = {
        {"cut to half",
         [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2); }},
        {"one byte flipped",
         [](const std::string& p) {
             // Opening for both reading and writing keeps the existing content; opening for output
             // alone would empty the file.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites the single byte at offset 40 and leaves the file length as it was.
             f.seekp(40);
             f.put('\x7f');
         }},
    };
    // Each kind of damage is tried twice, once found by Load and once by IsVersionCached, because
    // either may be the first to touch a damaged file.
    for (const auto& [what, spoil] : spoilers) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(cache.Store("ingame.zip", hash, bytes));
        ASSERT_TRUE(cache.IsVersionCached("ingame.zip", hash));
        spoil(cache.PathOf("ingame.zip", hash));
        EXPECT_EQ(cache.Load("ingame.zip", hash), nullptr);
        EXPECT_TRUE(log.Contains("does not match its hash"));
        EXPECT_FALSE(std::filesystem::exists(cache.PathOf("ingame.zip", hash)));
        // Load has just deleted the file, so it is stored anew before the second round of damage.
        ASSERT_TRUE(cache.Store("ingame.zip", hash, bytes));
        spoil(cache.PathOf("ingame.zip", hash));
        EXPECT_FALSE(cache.IsVersionCached("ingame.zip", hash));
    }
}

}  // namespace
