// Remote pictures: resource cache, file cache with expiry, default picture,
// against a local server.
#ifdef QD_HAVE_HTTPLIB

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "data/Config.h"
#include "data/DataContainer.h"
#include "data/DownLoadTexture.h"
#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestApp.h"
#include "toolkit/Tweens.h"
#include "toolkit/UITexture.h"

namespace {

namespace fs = std::filesystem;

// Runs the picture loader against a local server. The count of server hits tells whether a picture
// was downloaded or came from a cache, so most checks come down to whether that count moved.
class DownLoadTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto red = Texture::Create(4, 3, 0xFF0000FFu);
        png = red->EncodePng();
        ASSERT_FALSE(png.empty());
        http.server().Get(R"(/(\w+)\.(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the branches, so failed answers are hits as well.
            ++hits;
            if (req.matches[1] == "missing") {
                res.status = 404;
            } else if (req.matches[1] == "text") {
                // The answer succeeds and claims to be a picture, so the failure shows up only
                // when the bytes are decoded.
                res.set_content("not a picture", "image/png");
            } else {
                res.set_content(std::string(png.begin(), png.end()), "image/png");
            }
        });
        // Root has to exist before the loader is first asked for, as the loader's object is
        // expected to be its child.
        GameObject::Create("Root");
        loader = DownLoadTexture::Instance();
        widget = GameObject::Create("Pic")->AddComponent<UITexture>();
    }
    // The environment configuration is static, so a term set by one test would otherwise carry
    // over to the next.
    void TearDown() override { Config::InitEnvironmentConfig("<Root/>"); }

    // Steps until nothing waits or runs (at most 5 s).
    void RunIdle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Steps at least once before looking. After that the loop needs both signs of rest, no
        // running download and an empty queue, because either one alone can hold between two
        // pictures.
        do {
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } while ((loader->_isDownLoad || !loader->_downLoadList.empty()) &&
                 std::chrono::steady_clock::now() < until);
    }
    std::string CacheFile(const std::string& url) {
        return DownLoadTexture::CacheFolder() + "/" + DownLoadTexture::CacheFileName(url);
    }

    TestApp app;
    LocalHttpServer http;
    std::vector<uint8_t> png;
    std::atomic<int> hits{0};
    DownLoadTexture* loader = nullptr;
    UITexture* widget = nullptr;
};

// Two requests for one address are queued, but the second finds the picture that the first left in
// the resource cache, so the server is hit once. A request without a widget is allowed and still
// takes its place in the queue.
TEST_F(DownLoadTextureTest, SecondRequestComesFromTheResourceCache) {
    ASSERT_EQ(loader->gameObject()->parent()->name(), "Root");
    const std::string url = http.url("/friend.png");
    loader->Add(url, widget, false);
    loader->Add(url, nullptr, false);
    loader->Add("", widget, false);  // ignored
    EXPECT_EQ(loader->_downLoadList.size(), 2u);
    RunIdle();
    EXPECT_EQ(hits, 1);
    ASSERT_NE(widget->mainTexture(), nullptr);
    EXPECT_EQ(widget->mainTexture()->width(), 4);
    EXPECT_EQ(widget->mainTexture()->GetPixel(0, 0), 0xFF0000FFu);
    // The widget and the cache share one texture object; this compares pointers, not pixels.
    EXPECT_EQ(ResManager::GetDownloadTexture(url), widget->mainTexture());
    TweenAlpha* fade = widget->gameObject()->GetComponent<TweenAlpha>();
    ASSERT_NE(fade, nullptr) << "a downloaded picture fades in";
    EXPECT_FLOAT_EQ(fade->from, 0.0f);
    EXPECT_FLOAT_EQ(fade->duration, 0.8f);
    EXPECT_FALSE(fs::exists(DownLoadTexture::CacheFolder())) << "no file cache unless asked";
}

TEST_F(DownLoadTextureTest, FileCacheHitsExpiresAndNamesByHashAndExtension) {
    const std::string url = http.url("/face.jpg");
    const std::string file = CacheFile(url);
    // The name is a 64-character hash followed by the extension with its dot: 64 + 4 for .jpg.
    EXPECT_EQ(fs::path(file).filename().string().size(), 64u + 4u);
    EXPECT_EQ(fs::path(file).extension(), ".jpg");
    loader->Add(url, widget, true);
    RunIdle();
    ASSERT_TRUE(fs::is_regular_file(file));
    std::ifstream in(file, std::ios::binary);
    char signature[4] = {};
    in.read(signature, 4);
    // PNG data opens with one non-text byte and then the letters PNG, so the comparison starts at
    // the second byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "the file holds PNG whatever its name says";
    EXPECT_EQ(hits, 1);

    // A fresh resource cache: the file serves it.
    DataContainer::Instance()->ClearData();
    // Clearing the container dropped the texture from memory, so the picture has to come from the
    // file. The hit count staying at 1 proves it.
    loader->Add(url, widget, true);
    RunIdle();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(widget->mainTexture()->GetPixel(3, 2), 0xFF0000FFu);

    // Older than the term: deleted and fetched again.
    DataContainer::Instance()->ClearData();
    loader->_removeTerm = 60;
    // Moving the write time back 61 s puts the file just past the 60 s term without any waiting.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(61));
    loader->Add(url, widget, true);
    RunIdle();
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(fs::is_regular_file(file));

    // At an age of 30 s the file survives a term of 60 but not one of 10, so the first call
    // reports that nothing was removed and the folder sweep then deletes it.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(30));
    EXPECT_FALSE(DownLoadTexture::RemoveImageWhereTerm(file, 60));
    DownLoadTexture::RemoveDirectoryWhereTerm(DownLoadTexture::CacheFolder(), 10);
    EXPECT_FALSE(fs::exists(file));
}

// A 404 and a body that does not decode end the same way: the default picture goes to the widget,
// into the resource cache and into the file cache under the failed address.
TEST_F(DownLoadTextureTest, FailedOrUndecodableDownloadGivesTheDefaultPicture) {
    ASSERT_NE(loader->_defaultImage, nullptr);
    for (const char* path : {"/missing.png", "/text.png"}) {
        const std::string url = http.url(path);
        loader->Add(url, widget, true);
        RunIdle();
        EXPECT_EQ(widget->mainTexture(), loader->_defaultImage) << path;
        EXPECT_EQ(ResManager::GetDownloadTexture(url), loader->_defaultImage) << path;
        EXPECT_TRUE(fs::is_regular_file(CacheFile(url))) << "the default is written too: " << path;
    }
    // One hit for each of the two addresses, so a failure is not retried by itself either.
    EXPECT_EQ(hits, 2);
    loader->Add(http.url("/missing.png"), widget, true);
    RunIdle();
    EXPECT_EQ(hits, 2) << "a failed address is not tried again while the cache lives";
}

TEST_F(DownLoadTextureTest, TermFromTheEnvironmentAndSafeFileNames) {
    EXPECT_EQ(loader->_removeTerm, DownLoadTexture::kDefaultRemoveTerm);
    Config::InitEnvironmentConfig(
        R"(<Root><S Environment="REMOVE_DOWNLOADTEXTURE_TERM" Value="3600"/></Root>)");
    // Each new configuration is followed by this call, which takes the term over. A value that is
    // not a number brings back the default instead of keeping the earlier 3600.
    loader->InitDownLoadTexture();
    EXPECT_EQ(loader->_removeTerm, 3600);
    Config::InitEnvironmentConfig(
        R"(<Root><S Environment="REMOVE_DOWNLOADTEXTURE_TERM" Value="soon"/></Root>)");
    loader->InitDownLoadTexture();
    EXPECT_EQ(loader->_removeTerm, DownLoadTexture::kDefaultRemoveTerm);

    // The text after the last dot contains a slash, so it is not taken as an extension and the
    // name is the bare hash.
    EXPECT_EQ(DownLoadTexture::CacheFileName("http://example.org/a").size(), 64u)
        << "\".org/a\" is no extension";
    // The name is appended to the cache folder, so a slash taken over from the address would turn
    // it into a path to another folder.
    EXPECT_EQ(DownLoadTexture::CacheFileName("http://h/x.php?f=../../etc/passwd").find('/'),
              std::string::npos);
    // The extension keeps its letter case.
    EXPECT_EQ(DownLoadTexture::CacheFileName("http://h/p.PNG").substr(64), ".PNG");
    std::string path;
    // An empty address gives no path: the call returns false and the output stays empty.
    EXPECT_FALSE(loader->GetFullFileUrl(DownLoadTexture::CacheFolder(), "", path));
    EXPECT_EQ(path, "");
}

}  // namespace

#endif
