// Fills texture widgets with pictures from web addresses, one download at a
// time with a 0.2 s pause between them. A picture is looked up in the
// resource cache under its address, then (when asked) in the file cache
// "<data folder>/downloadTexture", and only then downloaded; a failed or
// undecodable download gives the default picture "Common/" "default_friend",
// cached like a real one so the address is not tried again. Cached files are
// PNG whatever their name says, named by the SHA-256 of the address plus its
// extension, and are deleted once older than the environment setting
// "REMOVE_DOWNLOADTEXTURE_TERM" (seconds; 7 days when missing).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/assets/Texture.h"

class UITexture;

class DownLoadTexture : public Component {
    QD_COMPONENT(DownLoadTexture)
  public:
    struct DownLoadData {
        std::string _url;
        Handle<UITexture> _texture;
        bool _fileSave = false;
    };

    static constexpr float _coolDownTime = 0.2f;
    static constexpr const char* _downloadDir = "downloadTexture";
    static constexpr int64_t kDefaultRemoveTerm = 7 * 24 * 60 * 60;
    static constexpr float kFadeTime = 0.8f;

    // The one of the loaded scene, on "Root"/"DownLoadTexture": made there on the first ask, as the program
    // registered it (app/AppServices); null, with a warning, when nothing did.
    static DownLoadTexture* Instance();
    // The one on "Root"/"DownLoadTexture" (or a root object of that name); never makes one.
    static DownLoadTexture* Find();
    // Makes it in the loaded scene; the registry calls it when Find has none.
    static DownLoadTexture* MakeInScene();
    static void Remove();

    void InitDownLoadTexture();
    void Add(const std::string& url, UITexture* tex, bool fileSave);

    // The cache file of an address under `root`, and whether a file that has
    // not expired is there. An empty address gives "" and false.
    bool GetFullFileUrl(const std::string& root, const std::string& fullUrl, std::string& resultUrl);
    static bool RemoveImageWhereTerm(const std::string& filePath, int64_t removeTermSec);
    static void RemoveDirectoryWhereTerm(const std::string& dirPath, int64_t removeTermSec);
    static std::shared_ptr<Texture> LoadTexture(const std::string& filePath);
    // SHA-256 of the address in lowercase hex, plus the address's extension.
    static std::string CacheFileName(const std::string& url);
    static std::string CacheFolder();

    void Update() override;

    std::shared_ptr<Texture> _defaultImage;
    bool _isDownLoad = false;
    float _coolDown = 0.0f;
    std::deque<DownLoadData> _downLoadList;
    DownLoadData _curDownLoad;
    int64_t _removeTerm = kDefaultRemoveTerm;

  private:
    void Serve(DownLoadData request);
    Routine LoadAndFinish();
    void Finish(std::shared_ptr<Texture> texture, bool fade);
};
