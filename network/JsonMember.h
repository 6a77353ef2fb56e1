// Tolerant reading of the server records' JSON members: a member that is
// missing keeps the field's value, a member of the wrong type keeps it too
// and writes a log line, so a malformed answer never throws.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "framework/base/Log.h"
#include "network/DateTimeText.h"

namespace json_member {

inline void WrongType(const char* name, const nlohmann::json& value) {
    Log::Normal(std::string("JSON member ") + name + " has the wrong type (" + value.type_name() +
                "); its default is kept");
}

// Integers, enumerations (as their integer values), booleans and strings.
template <class T>
void Read(const nlohmann::json& j, const char* name, T& out) {
    if (!j.is_object()) return;
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    const nlohmann::json& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return WrongType(name, v);
        out = v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return WrongType(name, v);
        out = v.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> n = static_cast<std::underlying_type_t<T>>(out);
        Read(j, name, n);
        out = static_cast<T>(n);
    } else if constexpr (std::is_integral_v<T>) {
        if (!v.is_number_integer()) return WrongType(name, v);
        int64_t n = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
        if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
            return WrongType(name, v);
        out = static_cast<T>(n);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return WrongType(name, v);
        out = v.get<T>();
    } else {
        static_assert(sizeof(T) == 0, "no JSON reading for this field type");
    }
}

// A date-time member: ISO 8601 text, kept as local milliseconds.
inline void ReadTime(const nlohmann::json& j, const char* name, int64_t& out) {
    if (!j.is_object()) return;
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) return WrongType(name, *it);
    if (auto t = DateTimeText::Parse(it->get<std::string>()))
        out = *t;
    else
        Log::Normal(std::string("JSON member ") + name +
                    " is not an ISO 8601 date-time; its default is kept");
}

// A nested record: read when the member is an object.
template <class Record>
void ReadRecord(const nlohmann::json& j, const char* name, Record& out) {
    if (!j.is_object()) return;
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) return WrongType(name, *it);
    out.FromJson(*it);
}

}  // namespace json_member
