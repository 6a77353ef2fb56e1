/*
 * Forwards preference calls to whichever store is current at the time of the call. Each function
 * asks Store() anew and keeps no pointer, so the store may be opened, closed or replaced between
 * calls. Without one, reads give the caller's default or an empty result and writes do nothing.
 */
#include "engine/Prefs.h"

#include "engine/Debug.h"

namespace {

bool g_reportedMissing = false;

PrefsStore* Store() {
    PrefsStore* store = PrefsStore::Current();
    if (store) {
        // Finding a store arms the report again. A gap without a store is therefore logged once,
        // however many calls fall into it, and a later gap gets its own line.
        g_reportedMissing = false;
    } else if (!g_reportedMissing) {
        g_reportedMissing = true;
        Debug::LogError("Prefs: no preference store is open; reads give defaults and writes are lost");
    }
    return store;
}

}  // namespace

void Prefs::SetInt(std::string_view key, int32_t value) {
    if (PrefsStore* s = Store()) s->SetInt(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (PrefsStore* s = Store()) s->SetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string value) {
    if (PrefsStore* s = Store()) s->SetString(key, std::move(value));
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    PrefsStore* s = Store();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    PrefsStore* s = Store();
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string defaultValue) {
    PrefsStore* s = Store();
    // The default is moved only when there is a store, so the other branch can still return it.
    return s ? s->GetString(key, std::move(defaultValue)) : defaultValue;
}

// False means that the key is absent or that no store is open.
bool Prefs::HasKey(std::string_view key) {
    PrefsStore* s = Store();
    return s && s->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
    if (PrefsStore* s = Store()) s->DeleteKey(key);
}

void Prefs::DeleteAll() {
    if (PrefsStore* s = Store()) s->DeleteAll();
}

// Without a store this reports failure, not an empty success.
bool Prefs::Save() {
    PrefsStore* s = Store();
    return s && s->Save();
}

void Prefs::MarkGrowOnly(std::string_view key) {
    if (PrefsStore* s = Store()) s->MarkGrowOnly(key);
}

std::vector<std::string> Prefs::Keys() {
    PrefsStore* s = Store();
    return s ? s->Keys() : std::vector<std::string>{};
}

std::optional<PrefValue> Prefs::Get(std::string_view key) {
    PrefsStore* s = Store();
    return s ? s->Get(key) : std::nullopt;
}
