// The four-digit error code of a request class: its group number and its
// position within the group, two digits each ("0203"). The numbers come from
// the table the request classes' layer registers with the normal connector
// (the game's own sits beside its request classes); a class without an
// entry gets "0000".
#pragma once

#include <string>
#include <unordered_map>

class WWWErrorCode {
  public:
    struct Number {
        int group = 0;     // 1-based
        int position = 0;  // 1-based within the group
    };
    using Table = std::unordered_map<std::string, Number>;

    static std::string GetErrorCode(const std::string& className);
    // Adds the entries of `table` to the normal connector's numbering.
    static void Register(const Table& table);
};
