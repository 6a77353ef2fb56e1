// One-of-many choice: each child of the object is an option with an "On" and
// an "Off" child; exactly the chosen one shows "On". Buttons inside an option
// choose it. The choice takes effect (and is reported) on a later frame.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

class RadioGroup : public Component {
    QD_COMPONENT(RadioGroup)
  public:
    using SelectDelegate = std::function<void(const std::string& name)>;

    SelectDelegate _selectDelegate;
    std::map<std::string, Handle<GameObject>> _radioStringList;
    std::map<int, Handle<GameObject>> _radioIndexList;
    std::string _curSelect;

    void Init(int firstIndex, SelectDelegate callback);
    void Init(const std::string& firstName, SelectDelegate callback);
    void Message(GameObject* button);
    void ManualSelect(const std::string& name);
    void FixMenu(const std::string& name);
    void ReleaseFixFilter();
    void Select();

    void Awake() override;

  private:
    void Collect();
    void Route();
};
