// The tuning values of GameFactor by field name, read from and written to the
// component through its own Serialize(FieldArchive&), so every field the
// scene file can set is reachable here without a list of our own.
#pragma once

#include <string>
#include <vector>

class GameFactor;

class FactorFields {
  public:
    enum class Kind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Other };

    struct Field {
        std::string name;
        Kind kind = Kind::Other;
        std::string value;  // as text, the way Set reads it
    };

    // Every field in declaration order with its current value.
    static std::vector<Field> List(GameFactor& factor);
    // The kind of a field; false when GameFactor has no such field.
    static bool Find(GameFactor& factor, const std::string& name, Field& out);
    // Sets one field from text ("10", "0.25", "true", "0.3,0.3,0.4"). False
    // with a reason in `error` for an unknown name or a value of the wrong kind.
    static bool Set(GameFactor& factor, const std::string& name, const std::string& value,
                    std::string& error);
    // Numeric fields (int or float) can be swept over a range.
    static bool IsNumeric(Kind kind) { return kind == Kind::Int || kind == Kind::Float; }
    static const char* KindName(Kind kind);
};
