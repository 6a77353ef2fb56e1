// Base of the request and acknowledge records exchanged with the game
// server as JSON objects whose members are the fields under their own names.
// Each record class names itself with QD_RECORD; derived records extend
// ToJson/FromJson and call the base first.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#define QD_RECORD(Class)                             \
  public:                                            \
    static constexpr const char* kTypeName = #Class; \
    const char* ClassName() const override {         \
        return kTypeName;                            \
    }                                                \
                                                     \
  private:

class WWWParam {
  public:
    static constexpr const char* kTypeName = "WWWParam";
    virtual ~WWWParam() = default;
    virtual const char* ClassName() const { return kTypeName; }

    virtual void ToJson(nlohmann::json& j) const;
    // Members that are missing or of the wrong type keep the field's value.
    virtual void FromJson(const nlohmann::json& j);

    nlohmann::json ToJson() const {
        nlohmann::json j = nlohmann::json::object();
        ToJson(j);
        return j;
    }
    std::string Dump() const { return ToJson().dump(); }

    // A record of class T read from JSON text; nullopt when the text is not
    // a JSON object.
    template <class T>
    static std::shared_ptr<T> Parse(const std::string& text) {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return nullptr;
        auto t = std::make_shared<T>();
        t->FromJson(j);
        return t;
    }
    // The record as a T: itself when it is one, else a T read back from its JSON.
    template <class T, class Base>
    static std::shared_ptr<T> Convert(const std::shared_ptr<Base>& from) {
        if (!from) return std::make_shared<T>();
        if (auto same = std::dynamic_pointer_cast<T>(from)) return same;
        auto t = std::make_shared<T>();
        t->FromJson(from->ToJson());
        return t;
    }

    int64_t _time = 0;  // local milliseconds (UTC + 9 hours)
};
