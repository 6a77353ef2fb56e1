// Reading files whole: what is not a regular file or is too large is refused
// with a reason, never thrown; the resource loaders and settings go through it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileReader.h"
#include "engine/Settings.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Atlas.h"
#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioClip.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

TEST(FileReaderTest, RefusesWhatIsNotARegularFileOrTooLarge) {
    TempFolder dir;
    std::ofstream(dir.file("ten.txt"), std::ios::binary) << "0123456789";
    fs::create_directory(dir.file("folder"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // look at the file type first would hang here. /dev/zero in the table is similar: it never
    // reaches an end.
    mkfifo(dir.file("fifo").c_str(), 0600);
    struct Case {
        std::string path;
        // The largest size accepted, inclusive: the ten-byte file passes with 10 and is refused
        // with 9.
        size_t cap;
        bool ok;
        const char* says;
    } cases[] = {
        {dir.file("ten.txt"), 10, true, ""},
        {dir.file("ten.txt"), 9, false, "is larger than 9 bytes"},
        {dir.file("folder"), 100, false, "is a folder"},
        {dir.file("fifo"), 100, false, "is not a regular file"},
        {dir.file("missing"), 100, false, "is missing"},
        {"/dev/zero", 100, false, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, error;
        EXPECT_EQ(FileReader::Read(c.path, text, error, c.cap), c.ok);
        if (c.ok) {
            EXPECT_EQ(text, "0123456789");
        } else {
            // A refusal must leave no partial content behind, even where the file itself could be
            // read, as with the cap of 9.
            EXPECT_TRUE(text.empty());
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

TEST(FileReaderTest, LoadersGiveNullForAFolderInsteadOfAborting) {
    AssetTreeApp app;
    app.Write("Common/Sheet.atlas.xml",
              "<Atlas texture=\"Sheet.png\" width=\"4\" height=\"4\">"
              "<Sprite name=\"a\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></Atlas>");
    // The atlas above names Sheet.png, so putting a folder at that path lets the XML load while
    // its texture cannot.
    fs::create_directories(app.assetsDir() + "/Common/Sheet.png");
    fs::create_directories(app.dataDir() + "/folder.ttf");
    LogCapture log;
    AssetDatabase::Current().Load("Common/Sheet", AssetKind::Atlas);
    EXPECT_TRUE(log.Contains("Sheet.png is a folder")) << "the atlas says why its texture is missing";
    EXPECT_EQ(Font::LoadFile(app.dataDir() + "/folder.ttf"), nullptr);
    EXPECT_EQ(Texture::LoadFile(app.dataDir()), nullptr);
    EXPECT_EQ(AudioClip::LoadFile(app.dataDir(), "x"), nullptr);
}

TEST(FileReaderTest, SettingsFileThatIsAFolderOrHugeIsIgnored) {
    TempFolder assets, data;
    // The value from the assets folder is the fallback; the data folder's file would override it
    // if it were accepted.
    std::ofstream(assets.file("settings.xml")) << "<settings><setting key=\"a\" value=\"1\"/></settings>";
    fs::create_directory(data.file("settings.xml"));
    LogCapture log;
    Settings::Load(data.path(), assets.path());
    EXPECT_EQ(Settings::Get("a"), "1");
    EXPECT_TRUE(log.Contains("is a folder"));

    // The folder has to go before a file can take its name.
    fs::remove(data.file("settings.xml"));
    {
        std::ofstream big(data.file("settings.xml"));
        // Carries a different value, so that reading this file by mistake would change the result
        // from "1" to "2".
        big << "<settings><setting key=\"a\" value=\"2\"/>";
        // Pads with 3 MiB of spaces inside otherwise well-formed XML, which leaves the size as the
        // reason for refusal. The enclosing scope closes the stream, so the whole text is on disk
        // before Load.
        big << std::string(3u << 20, ' ') << "</settings>";
    }
    Settings::Load(data.path(), assets.path());
    EXPECT_EQ(Settings::Get("a"), "1") << "a settings file far larger than any real one is refused";
    EXPECT_TRUE(log.Contains("is larger than"));
    // Settings are static, so the value of "a" would otherwise carry over into later tests.
    Settings::Reset();
}
