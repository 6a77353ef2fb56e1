// One field of an application/x-www-form-urlencoded body ("a=1&b=%2F+x").
#pragma once

#include <optional>
#include <string>
#include <string_view>

class FormFields {
  public:
    // The decoded value of the first field named `name`; nullopt when the
    // body has none or its value is not valid percent-encoding.
    static std::optional<std::string> Get(std::string_view body, std::string_view name);
    static std::optional<std::string> Decode(std::string_view text);
};
