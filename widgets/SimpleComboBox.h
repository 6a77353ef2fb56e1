// A drop-down choice: the first button under the object shows the current
// choice; pressing it shows a list of rows made from a row template (a
// button with a label and a box collider) under a child "ComboList", one row
// height below the button per row. Rows come from text ids or from plain
// texts; the choice is reported as the row's index.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class UIButton;
class UILabel;

class SimpleComboBox : public Component {
    QD_COMPONENT(SimpleComboBox)
  public:
    using ComboBoxMessage = std::function<void(int index)>;

    ComboBoxMessage _delegate;
    int _curIndex = -1;
    Handle<GameObject> _prefabObj;  // the row template (an object of the same tree, usually inactive)
    float _height = 0.0f;
    // A sprite of the row template's atlas drawn behind the open list (empty: none).
    std::string _listBackSprite;
    static constexpr int kListBackMargin = 8;
    Handle<UIButton> _curButton;
    Handle<UILabel> _curButtonLabel;
    bool _isListShow = false;
    Handle<GameObject> _listRoot;
    std::map<int, Handle<GameObject>> _list;
    std::map<int, int> _nameList;
    std::map<int, std::string> _nameListString;

    void InitComboBox(const std::vector<int>& languageIds, ComboBoxMessage callback, int initIndex);
    void InitComboBox(const std::vector<std::string>& texts, ComboBoxMessage callback, int initIndex);
    void AddItem(int index, int languageID);
    void AddItem(int index, const std::string& text);
    void SetItem(int index);
    void SetItem(const std::string& text);
    int GetItem(int index) const;
    void ShowList(bool isShow);
    void onCurButton();
    void onListSel(GameObject* button);

    void Update() override;
    void Serialize(FieldArchive& ar) override;

  private:
    void AddListBack();
    // Steps 1 to 4 of a build; false when the list is empty.
    void Prepare(ComboBoxMessage callback, bool ids);
    GameObject* MakeRow(int index);
    void Finish(int initIndex);
};
