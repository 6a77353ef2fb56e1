#include "widgets/RadioGroup.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/SceneDirector.h"

QD_REGISTER_COMPONENT(RadioGroup)

void RadioGroup::Awake() {
    Collect();
}

void RadioGroup::Collect() {
    _radioStringList.clear();
    _radioIndexList.clear();
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* child = gameObject()->GetChild(i);
        // Of children with the same name, the last one wins here, and Select switches that one
        // only. The index map still holds them all.
        _radioStringList[child->name()] = Handle<GameObject>(child);
        _radioIndexList[static_cast<int>(i)] = Handle<GameObject>(child);
    }
}

void RadioGroup::Route() {
    // A scene component may set the group up before the group itself woke.
    if (_radioIndexList.empty()) Collect();
    SceneDirector::BuildButtonMessage(gameObject(), this, &RadioGroup::Message);
}

void RadioGroup::Init(int firstIndex, SelectDelegate callback) {
    _selectDelegate = std::move(callback);
    Route();
    // An index without an option leaves _curSelect as it was. If that is still empty, Select
    // reports an empty name.
    if (auto it = _radioIndexList.find(firstIndex); it != _radioIndexList.end())
        if (GameObject* option = it->second.Get()) _curSelect = option->name();
    Invoke(&RadioGroup::Select, 0.0f);
}

void RadioGroup::Init(const std::string& firstName, SelectDelegate callback) {
    _selectDelegate = std::move(callback);
    Route();
    if (auto it = _radioStringList.find(firstName); it != _radioStringList.end() && it->second.Get())
        _curSelect = firstName;
    Invoke(&RadioGroup::Select, 0.0f);
}

void RadioGroup::Message(GameObject* button) {
    if (!button || !button->parent()) return;
    // The option is taken to be the button's direct parent, so a button nested deeper would give a
    // name that matches no option.
    _curSelect = button->parent()->name();
    Invoke(&RadioGroup::Select, 0.0f);
}

void RadioGroup::ManualSelect(const std::string& name) {
    _curSelect = name;
    Invoke(&RadioGroup::Select, 0.0f);
}

void RadioGroup::FixMenu(const std::string& name) {
    _curSelect = name;
    // The other options stay hidden until ReleaseFixFilter shows them again.
    for (auto& [key, option] : _radioStringList)
        if (GameObject* o = option.Get(); o && key != name) o->SetActive(false);
    Invoke(&RadioGroup::Select, 0.0f);
}

void RadioGroup::ReleaseFixFilter() {
    for (auto& [key, option] : _radioStringList)
        if (GameObject* o = option.Get()) o->SetActive(true);
}

void RadioGroup::Select() {
    for (auto& [key, option] : _radioStringList) {
        GameObject* o = option.Get();
        if (!o) continue;
        if (GameObject* on = o->Find("On")) on->SetActive(key == _curSelect);
        if (GameObject* off = o->Find("Off")) off->SetActive(key != _curSelect);
    }
    // Runs even when the name has not changed, so choosing the same option twice reports it twice.
    if (_selectDelegate) _selectDelegate(_curSelect);
}
