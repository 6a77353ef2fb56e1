/*
 * Works out where a configuration document lies, downloads it in a coroutine and reports its text
 * through a callback. GetDownLoadConfig builds the address and starts DownLoadConfig, which hands
 * its outcome to End. End either answers the callback or counts the failure and starts the routine
 * again with the same address, so the two alternate until a result is final.
 */
#include "data/ConfigLoader.h"

#include <pugixml.hpp>

#include "data/Admission.h"
#include "data/ResManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/Services.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/TextAsset.h"
#include "engine/http/HttpRequest.h"
#include "framework/base/Log.h"

QD_REGISTER_COMPONENT(ConfigLoader)

ConfigLoader* ConfigLoader::Instance() {
    return Services::Get<ConfigLoader>();
}

const char* ConfigLoader::TypeName(eType type) {
    switch (type) {
        case eType::Envrionment:
            return "Envrionment";
        case eType::Connect:
            return "Connect";
        case eType::ParticialConnect:
            return "ParticialConnect";
    }
    return "?";
}

void ConfigLoader::ClientVersion(int& major, int& middle, int& minor) {
    // Zeroed first because sscanf leaves the parts it does not find untouched: "1.2" gives 1, 2
    // and 0.
    major = middle = minor = 0;
    std::sscanf(Application::version().c_str(), "%d.%d.%d", &major, &middle, &minor);
}

std::string ConfigLoader::GetConfigURL(eType type, int majorVer, int middleVer, int minorVer) const {
    auto attribute = _strConfig.find(type);
    if (attribute == _strConfig.end()) return "";
    std::shared_ptr<TextAsset> text = ResManager::GetText("", "Config");
    if (!text) return "";
    pugi::xml_document doc;
    if (!doc.load_buffer(text->text().data(), text->text().size())) {
        Log::Warning("ConfigLoader: the built-in Config could not be read");
        return "";
    }
    // The first element with the right name decides; later ones of the same name are not looked
    // at.
    for (pugi::xml_node node : doc.select_nodes("/Root").first().node().children("Config")) {
        if (std::string(node.attribute("ConfigName").as_string()) != GetConfigString()) continue;
        return Format(node.attribute(attribute->second.c_str()).as_string(), majorVer, middleVer, minorVer);
    }
    return "";
}

void ConfigLoader::GetDownLoadConfig(eType type, ResultDownLoadConfig callback) {
    int major, middle, minor;
    ClientVersion(major, middle, minor);
    const std::string url = GetConfigURL(type, major, middle, minor);
    // Without an address nothing is started and the callback is not called.
    if (url.empty()) return;
    Log::Format("Start Download connectConfig - {0}", url);
    StartRoutine(DownLoadConfig(type, url, std::move(callback)));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned.
Routine ConfigLoader::DownLoadConfig(eType type, std::string url, ResultDownLoadConfig callback) {
    EndOfFrame end;
    co_await end;
    HttpRequestPtr request = HttpRequest::Get(url);
    request->SetHeader("Cache-Control", "no-store");
    const Admission::Rule rule{"configuration " + url, Admission::kDocumentBytes, "", Admission::Kind::Xml};
    Admission::Limit(*request, rule);
    request->Send();
    WaitFor wait(request);
    co_await wait;
    const std::string refused = Admission::Check(*request, rule);
    if (refused.empty()) {
        End(type, true, std::move(callback), url, request->text());
    } else {
        Log::Normal(refused);
        // The comparison turns a failed partial document into a success; the other two types go on
        // to the failure count in End.
        End(type, type == eType::ParticialConnect, std::move(callback), url, "");
    }
}

void ConfigLoader::End(eType type, bool isResult, ResultDownLoadConfig callback, const std::string& url,
                       const std::string& strResult) {
    Debug::Log(Format("End() {0} : {1}", TypeName(type), isResult));
    if (isResult) {
        if (callback) callback(true, strResult);
        return;
    }
    if (type == _lastType) {
        ++_failedCount;
    } else {
        _lastType = type;
        _failedCount = 1;
    }
    Debug::Log(Format("End() {0} : {1} / {2}", TypeName(type), _failedCount, _failedMaxCount));
    // Counting from 0, failures 1 to 20 each start another download and the 21st reports false.
    // The callback moves along with each retry.
    if (_failedCount <= _failedMaxCount)
        StartRoutine(DownLoadConfig(type, url, std::move(callback)));
    else if (callback)
        callback(false, "");
}
