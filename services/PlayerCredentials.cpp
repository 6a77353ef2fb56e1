/*
 * Keeps the player's id and secret as a pair in one accepted form: 32 characters for the id, 64
 * for the secret, drawn from 0-9 and a-f. Id and Secret hand back what is stored unchecked; Has
 * applies the form test.
 */
#include "services/PlayerCredentials.h"

#include "engine/Prefs.h"
#include "framework/UserData.h"

namespace {

bool IsHex(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

bool PlayerCredentials::Has() {
    return IsHex(Id(), 32) && IsHex(Secret(), 64);
}

std::string PlayerCredentials::Id() {
    return UserData::GetString(kIdKey);
}

std::string PlayerCredentials::Secret() {
    return UserData::GetString(kSecretKey);
}

// Both values are checked before anything is touched, so a malformed answer leaves the stored pair
// and the old id as they were.
bool PlayerCredentials::Store(const std::string& id, const std::string& secret) {
    if (!IsHex(id, 32) || !IsHex(secret, 64)) return false;
    if (Prefs::HasKey(kOldIdKey)) Prefs::DeleteKey(kOldIdKey);
    UserData::SetString(kIdKey, id);
    UserData::SetString(kSecretKey, secret);  // flushes the store
    return true;
}

void PlayerCredentials::Forget() {
    UserData::DeleteKey(kIdKey);
    UserData::DeleteKey(kSecretKey);
    Prefs::Save();
}
