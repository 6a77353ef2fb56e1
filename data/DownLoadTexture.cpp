/*
 * Fetches pictures by address, one at a time, and puts them on UI widgets. Add queues a request;
 * Update lets the cool-down run out, takes the oldest request and passes it to Serve. The picture
 * then comes from memory, from the cache folder if the request allows files, or from the network.
 * Each of these ways ends in Finish, which must run because it clears _isDownLoad; until then
 * Update takes nothing new.
 */
#include "data/DownLoadTexture.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/Admission.h"
#include "data/Config.h"
#include "data/DataContainer.h"
#include "data/ResManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/http/HttpRequest.h"
#include "framework/base/Crypto.h"
#include "framework/base/Log.h"
#include "toolkit/Tweens.h"
#include "toolkit/UITexture.h"

QD_REGISTER_COMPONENT(DownLoadTexture)

namespace fs = std::filesystem;

namespace {

// The text from the last "." on, when it is a plain extension (letters and
// digits only): an address such as "http://host/a" or "x.php?id=../../f" must
// not put folders or odd characters into a file name.
std::string Extension(const std::string& url) {
    const size_t dot = url.rfind('.');
    if (dot == std::string::npos) return "";
    const std::string ext = url.substr(dot);
    // The dot plus one to eight characters: ".png" passes, a lone "." does not.
    if (ext.size() < 2 || ext.size() > 9) return "";
    // A dot found elsewhere in the address fails here, as in ".php?id=1", because of the "?". The
    // cast is needed because isalnum is undefined for negative char values.
    for (size_t i = 1; i < ext.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(ext[i]))) return "";
    return ext;
}

}  // namespace

DownLoadTexture* DownLoadTexture::Instance() {
    return Services::Get<DownLoadTexture>();
}

DownLoadTexture* DownLoadTexture::Find() {
    GameObject* root = GameObject::FindRoot("Root");
    GameObject* holder = root ? root->Find("DownLoadTexture") : GameObject::FindRoot("DownLoadTexture");
    return holder ? holder->GetComponent<DownLoadTexture>() : nullptr;
}

DownLoadTexture* DownLoadTexture::MakeInScene() {
    GameObject* holder = GameObject::Create("DownLoadTexture", GameObject::FindRoot("Root"));
    auto* d = holder->AddComponent<DownLoadTexture>();
    // Reads the removal term from Config once, so the environment settings must be parsed before
    // this to have an effect.
    d->InitDownLoadTexture();
    return d;
}

void DownLoadTexture::Remove() {
    GameObject* root = GameObject::FindRoot("Root");
    GameObject* holder = root ? root->Find("DownLoadTexture") : GameObject::FindRoot("DownLoadTexture");
    if (holder) GameObject::Destroy(holder);
}

void DownLoadTexture::InitDownLoadTexture() {
    _defaultImage = AssetCast<Texture>(ResManager::GetTexture2D("Common/", "default_friend"));
    const std::string term = Config::GetEnvironmentConfig("REMOVE_DOWNLOADTEXTURE_TERM");
    // Set first, so a missing or malformed setting leaves the default in force.
    _removeTerm = kDefaultRemoveTerm;
    if (!term.empty()) {
        char* end = nullptr;
        const long long v = std::strtoll(term.c_str(), &end, 10);
        // The whole text must be a number: "3600" is taken, "3600s" is logged and ignored.
        if (end && *end == '\0')
            _removeTerm = v;
        else
            Log::Warning("REMOVE_DOWNLOADTEXTURE_TERM is not a number: " + term);
    }
}

void DownLoadTexture::Add(const std::string& url, UITexture* tex, bool fileSave) {
    if (url.empty()) return;
    // The widget may be gone by the time its turn comes, so a handle is kept and Finish asks it
    // again.
    _downLoadList.push_back(DownLoadData{url, Handle<UITexture>(tex), fileSave});
    // Each new request restarts the wait, so a burst of them is served only once the adding
    // pauses.
    _coolDown = _coolDownTime;
}

void DownLoadTexture::Update() {
    // _curDownLoad holds a single request, so a second one must not start before Finish has
    // emptied it.
    if (_isDownLoad) return;
    if (_coolDown > 0.0f) {
        // The frame that brings the wait down to 0 still returns; the next Update takes the
        // request.
        _coolDown = std::max(0.0f, _coolDown - Time::deltaTime());
        return;
    }
    if (_downLoadList.empty()) return;
    DownLoadData next = std::move(_downLoadList.front());
    _downLoadList.pop_front();
    Serve(std::move(next));
}

void DownLoadTexture::Serve(DownLoadData request) {
    _isDownLoad = true;
    _curDownLoad = std::move(request);
    // A picture already in memory is shown at once, without a routine and without the fade.
    if (auto cached = AssetCast<Texture>(ResManager::GetDownloadTexture(_curDownLoad._url))) {
        Finish(cached, false);
        return;
    }
    StartRoutine(LoadAndFinish());
}

Routine DownLoadTexture::LoadAndFinish() {
    const std::string url = _curDownLoad._url;
    if (_curDownLoad._fileSave) {
        std::string path;
        // False for a file that does not exist or was just deleted for its age; the routine then
        // goes on to the network.
        if (GetFullFileUrl(CacheFolder(), url, path))
            if (auto texture = LoadTexture(path)) {
                Finish(texture, true);
                co_return;
            }
    }
    HttpRequestPtr request = HttpRequest::Get(url);
    const Admission::Rule rule{"picture " + url, Admission::kPictureBytes, "", Admission::Kind::Picture};
    Admission::Limit(*request, rule);
    request->Send();
    WaitFor wait(request);
    co_await wait;
    std::shared_ptr<Texture> texture;
    // Failed and empty answers are not checked against the rule. The chain below logs a failure
    // and passes over an empty body in silence.
    const std::string refused =
        request->failed() || request->body().empty() ? "" : Admission::Check(*request, rule);
    if (request->failed())
        Log::Normal("Download Fail URL - " + url);
    else if (!refused.empty())
        Log::Warning(refused);
    else if (!request->body().empty())
        texture = Texture::Decode(request->body(), url);
    // The default image stands in when nothing usable came. It can be null itself, which AddData
    // ignores and Finish passes on without saving.
    if (!texture) texture = _defaultImage;
    DataContainer::Instance()->AddData(url, texture);
    Finish(texture, true);
}

void DownLoadTexture::Finish(std::shared_ptr<Texture> texture, bool fade) {
    if (UITexture* widget = _curDownLoad._texture.Get()) {
        widget->SetMainTexture(texture);
        if (fade) {
            GameObject* object = widget->gameObject();
            // Removes the tween of an earlier picture, so that two fades do not work on the same
            // widget.
            if (TweenAlpha* old = object->GetComponent<TweenAlpha>()) GameObject::Destroy(old);
            TweenAlpha* tween = object->AddComponent<TweenAlpha>();
            tween->from = 0.0f;
            tween->to = 1.0f;
            tween->duration = kFadeTime;
            tween->style = UITweener::Style::Once;
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
    if (_curDownLoad._fileSave && texture) {
        std::string path;
        // The return value does not matter here: path is filled in even when no file exists yet,
        // and that is the case when a new one is to be written.
        GetFullFileUrl(CacheFolder(), _curDownLoad._url, path);
        const std::vector<uint8_t> png = texture->EncodePng();
        if (!path.empty() && !png.empty()) {
            // Written under another name and renamed when complete, so an interrupted write leaves
            // no partial picture under the name that LoadTexture reads.
            const std::string tmp = path + ".tmp";
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            out.close();
            std::error_code ec;
            // Tested after close(), so an error in flushing the last bytes counts as well.
            if (out)
                fs::rename(tmp, path, ec);
            else
                fs::remove(tmp, ec);
            if (!out || ec) Log::Warning("Could not write the picture cache file " + path);
            // A picture read from the cache folder enters the memory cache here. For a downloaded
            // one the key is already taken and AddData keeps the first object.
            DataContainer::Instance()->AddData(_curDownLoad._url, Texture::Decode(png, _curDownLoad._url));
        }
    }
    // Frees the slot and starts the cool-down again, which puts a pause between two pictures.
    _isDownLoad = false;
    _curDownLoad = DownLoadData{};
    _coolDown = _coolDownTime;
}

std::string DownLoadTexture::CacheFolder() {
    return Engine::Current().config().dataDir + "/" + _downloadDir;
}

std::string DownLoadTexture::CacheFileName(const std::string& url) {
    // The hash gives 64 hex digits whatever the length or characters of the address; an address
    // ending in ".png" keeps that ending.
    return Crypto::Sha256Hex(url) + Extension(url);
}

bool DownLoadTexture::GetFullFileUrl(const std::string& root, const std::string& fullUrl,
                                     std::string& resultUrl) {
    resultUrl.clear();
    if (fullUrl.empty()) return false;
    std::error_code ec;
    fs::create_directories(root, ec);
    // Set before the file is tested, so for a non-empty address the caller gets the path even when
    // the result is false.
    resultUrl = root + "/" + CacheFileName(fullUrl);
    if (!fs::is_regular_file(resultUrl, ec)) return false;
    // An outdated file that could not be deleted still counts as usable, because the call reports
    // true only after a deletion.
    return !RemoveImageWhereTerm(resultUrl, _removeTerm);
}

bool DownLoadTexture::RemoveImageWhereTerm(const std::string& filePath, int64_t removeTermSec) {
    std::error_code ec;
    if (filePath.empty() || !fs::is_regular_file(filePath, ec)) return false;
    const auto written = fs::last_write_time(filePath, ec);
    if (ec) return false;
    const auto age =
        std::chrono::duration_cast<std::chrono::seconds>(fs::file_time_type::clock::now() - written);
    // With a term of 3600 a file 3599 seconds old stays and one 3600 seconds old goes.
    if (age.count() < removeTermSec) return false;
    return fs::remove(filePath, ec);
}

void DownLoadTexture::RemoveDirectoryWhereTerm(const std::string& dirPath, int64_t removeTermSec) {
    std::error_code ec;
    // Names are collected first, so that no file is deleted while the iterator walks the folder. A
    // folder that cannot be opened sets ec and leaves the list empty; subfolders are not entered.
    std::vector<std::string> files;
    for (auto it = fs::directory_iterator(dirPath, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path().string());
    for (const std::string& f : files) RemoveImageWhereTerm(f, removeTermSec);
}

std::shared_ptr<Texture> DownLoadTexture::LoadTexture(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file counts as none, so LoadAndFinish downloads the picture instead.
    if (bytes.empty()) return nullptr;
    return Texture::Decode(bytes, filePath);
}
