/*
 * Builds the support mail and the score message from settings, device details and the
 * application's name, and hands them to the platform's URL opener and share sheet. MailTo opens
 * what MailToUrl composes, and ShareTo sends what ShareText composes. The only state kept is the
 * last shared score.
 */
#include "services/Sender.h"

#include "engine/Format.h"
#include "engine/Settings.h"
#include "engine/http/HttpRequest.h"
#include "framework/base/Log.h"
#include "platform/DeviceInfo.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

namespace {

std::string AppName() {
    return Platform::Localize().ApplicationName("en");
}

// The search resumes behind the inserted text, so a `to` that contains `from` still ends: "a+b"
// becomes "a%20b" and goes on at index 4. `from` must not be empty, as it would match everywhere.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

std::string Sender::EscapeURL(const std::string& url) {
    // Only letters, digits and "-._~" stay as they are; a space becomes "%20"
    // and a "+" "%2B" already, so the "+" replacement keeps the text unchanged.
    std::string out = HttpRequest::Escape(url);
    ReplaceAll(out, "+", "%20");
    return out;
}

std::string Sender::MailToUrl() {
    // Subject and body are escaped separately before joining, so an "&" or a line break in them
    // cannot split the query.
    const std::string subject = EscapeURL(Format("[{0}] Report a problem", AppName()));
    const DeviceInfo& device = Platform::Device();
    const std::string body =
        EscapeURL("Please write here.\n\n________\n\nDevice Model : " + device.DeviceModel() +
                  "\n\nDevice OS : " + device.OperatingSystem() + "\n\n________");
    return "mailto:" + Settings::Get("support.mail") + "?subject=" + subject + "&body=" + body;
}

// A missing address only logs a warning; the mail still opens, without a recipient.
bool Sender::MailTo() {
    if (Settings::Get("support.mail").empty())
        Log::Warning("Sender: no support address is set (support.mail)");
    return Platform::Urls().OpenURL(MailToUrl());
}

std::string Sender::ShareText(int shareScore) {
    return Format("I scored {0:N0} points with {1}.\n", shareScore, AppName()) +
           "Can you beat this? Join this game and score high!\n\n________\n\nAndroid Link : " +
           Settings::Get("store.androidUrl") + "\n\nApple Link : " + Settings::Get("store.iosUrl") +
           "\n\n________";
}

ShareSheet::Outcome Sender::ShareTo(int shareScore) {
    score = shareScore;
    return Platform::Share().ShareText(ShareText(shareScore));
}
