/*
 * Builds a drop-down list and reports the chosen index. InitComboBox runs Prepare, adds one row
 * per entry and ends with Finish, which needs the finished rows. A row's object name holds its
 * index; onListSel reads it back from the pressed button and passes it to SetItem, which closes
 * the list, updates the label and calls the delegate. Update closes an open list when a touch ends
 * elsewhere.
 */
#include "widgets/SimpleComboBox.h"

#include <charconv>

#include "data/TableManager.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "framework/SceneDirector.h"
#include "framework/SoundManager.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UICamera.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(SimpleComboBox)

namespace {
// The whole name must be a number: "12" gives 12, while "12a", an empty name or an overflowing
// number gives 0.
int ParseIndex(const std::string& name) {
    int v = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    return ec == std::errc() && end == name.data() + name.size() ? v : 0;
}
}  // namespace

void SimpleComboBox::Prepare(ComboBoxMessage callback, bool ids) {
    UIButton* button = gameObject()->GetComponentInChildren<UIButton>(true);
    _curButton = Handle<UIButton>(button);
    _curButtonLabel =
        Handle<UILabel>(button ? button->gameObject()->GetComponentInChildren<UILabel>(true) : nullptr);
    if (button) {
        // The callback holds a handle, not `this`, so a press after the component is gone does
        // nothing.
        Handle<SimpleComboBox> self(this);
        button->AddOnClick([self] {
            if (SimpleComboBox* c = self.Get()) c->onCurButton();
        });
    }
    // The template's collider height replaces the serialized `_height`, which stays in use only
    // when there is no collider. It must be known before the list root and the rows are placed.
    if (GameObject* prefab = _prefabObj.Get())
        if (BoxCollider* box = prefab->GetComponent<BoxCollider>()) _height = box->size.y;
    if (GameObject* old = _listRoot.Get()) GameObject::Destroy(old);
    GameObject* root = GameObject::Create("ComboList", gameObject());
    root->transform().localPosition = glm::vec3(0.0f, -_height, 0.0f);
    _listRoot = Handle<GameObject>(root);
    _list.clear();
    (ids ? static_cast<void>(_nameList.clear()) : static_cast<void>(_nameListString.clear()));
    _delegate = std::move(callback);
}

// Runs after all rows exist: the sounds are applied to the list root's tree, and the back panel is
// sized by the row count. SetItem then reports the initial choice through the delegate stored by
// Prepare.
void SimpleComboBox::Finish(int initIndex) {
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateButtonSound(_listRoot.Get());
    AddListBack();
    SetItem(initIndex);
    ShowList(false);
}

// With no entries the build stops after Prepare, so the list stays empty and the callback is not
// called.
void SimpleComboBox::InitComboBox(const std::vector<int>& languageIds, ComboBoxMessage callback,
                                  int initIndex) {
    Prepare(std::move(callback), true);
    if (languageIds.empty()) return;
    for (size_t i = 0; i < languageIds.size(); ++i) AddItem(static_cast<int>(i), languageIds[i]);
    Finish(initIndex);
}

void SimpleComboBox::InitComboBox(const std::vector<std::string>& texts, ComboBoxMessage callback,
                                  int initIndex) {
    Prepare(std::move(callback), false);
    if (texts.empty()) return;
    for (size_t i = 0; i < texts.size(); ++i) AddItem(static_cast<int>(i), texts[i]);
    Finish(initIndex);
}

// Returns null for an index already in the list, or when the template or list root is gone;
// AddItem then records no text either.
GameObject* SimpleComboBox::MakeRow(int index) {
    if (_list.count(index)) return nullptr;
    GameObject* prefab = _prefabObj.Get();
    GameObject* root = _listRoot.Get();
    if (!prefab || !root) return nullptr;
    GameObject* row = Instantiate(prefab, root);
    if (!row) return nullptr;
    row->SetName(std::to_string(index));
    row->SetActive(true);
    // The place follows the number of earlier rows, not the index: at height 40 the third row sits
    // at -80. The row must therefore enter `_list` only after this line.
    row->transform().localPosition = glm::vec3(0.0f, -_height * float(_list.size()), 0.0f);
    SceneDirector::BuildButtonMessage(row, this, &SimpleComboBox::onListSel);
    _list[index] = Handle<GameObject>(row);
    return row;
}

void SimpleComboBox::AddItem(int index, int languageID) {
    GameObject* row = MakeRow(index);
    if (!row) return;
    if (UILabel* label = row->GetComponentInChildren<UILabel>(true))
        label->SetText(TableManager::String(languageID));
    _nameList[index] = languageID;
}

void SimpleComboBox::AddItem(int index, const std::string& text) {
    GameObject* row = MakeRow(index);
    if (!row) return;
    if (UILabel* label = row->GetComponentInChildren<UILabel>(true)) label->SetText(text);
    _nameListString[index] = text;
}

void SimpleComboBox::SetItem(int index) {
    ShowList(false);
    // Choosing the current index again only closes the list; the callback is not called.
    if (index == _curIndex) return;
    _curIndex = index;
    if (UILabel* label = _curButtonLabel.Get()) {
        // Text ids are looked up before plain texts. An index in neither map leaves the label as
        // it is but is still reported.
        if (auto id = _nameList.find(index); id != _nameList.end())
            label->SetText(TableManager::String(id->second));
        else if (auto text = _nameListString.find(index); text != _nameListString.end())
            label->SetText(text->second);
    }
    if (_delegate) _delegate(index);
}

// Takes the lowest index whose plain text matches. An unknown text leaves the label alone and
// reports 0.
void SimpleComboBox::SetItem(const std::string& text) {
    ShowList(false);
    int index = 0;
    for (const auto& [i, t] : _nameListString) {
        if (t != text) continue;
        index = i;
        if (UILabel* label = _curButtonLabel.Get()) label->SetText(t);
        break;
    }
    if (_delegate) _delegate(index);
}

// Gives -1 when there is no such row or its object has been destroyed.
int SimpleComboBox::GetItem(int index) const {
    auto it = _list.find(index);
    GameObject* row = it == _list.end() ? nullptr : it->second.Get();
    return row ? ParseIndex(row->name()) : -1;
}

void SimpleComboBox::ShowList(bool isShow) {
    _isListShow = isShow;
    if (GameObject* root = _listRoot.Get()) root->SetActive(isShow);
}

void SimpleComboBox::onCurButton() {
    ShowList(!_isListShow);
}

void SimpleComboBox::onListSel(GameObject* button) {
    if (button) SetItem(ParseIndex(button->name()));
}

void SimpleComboBox::Update() {
    if (!_isListShow) return;
    bool ended = false;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Ended) ended = true;
    if (!ended) return;
    GameObject* hit = UICamera::lastHit();
    UIButton* button = _curButton.Get();
    // The main button is told apart by name and left out, because its own press already toggles
    // the list; closing here as well could make that press open it again.
    if (hit && hit->GetComponent<BoxCollider>() && (!button || hit->name() != button->gameObject()->name()))
        ShowList(false);
}

void SimpleComboBox::Serialize(FieldArchive& ar) {
    ar.Field("_prefabObj", _prefabObj);
    ar.Field("_height", _height);
    ar.Field("_listBackSprite", _listBackSprite);
}

void SimpleComboBox::AddListBack() {
    GameObject* root = _listRoot.Get();
    GameObject* prefab = _prefabObj.Get();
    const UISprite* rowSprite = prefab ? prefab->GetComponent<UISprite>() : nullptr;
    // Without a template sprite there is no atlas, width or depth to copy, so no back panel is
    // made.
    if (_listBackSprite.empty() || !root || !rowSprite || _list.empty()) return;
    // One panel behind the rows, so the list reads as one piece over what lies below.
    GameObject* back = GameObject::Create("ListBack", root);
    back->SetSiblingIndex(0);
    const float rows = float(_list.size());
    // The middle of the rows: 3 rows of height 40 lie at 0, -40 and -80, so the centre is -40. The
    // panel's height is then 120 + 2 * 8 = 136.
    back->transform().localPosition = glm::vec3(0.0f, -_height * (rows - 1.0f) / 2.0f, 0.0f);
    auto* sprite = back->AddComponent<UISprite>();
    sprite->SetAtlas(rowSprite->atlas());
    sprite->SetSpriteName(_listBackSprite);
    sprite->SetType(UISprite::Type::Sliced);
    sprite->SetDimensions(rowSprite->width() + 2 * kListBackMargin,
                          int(_height * rows) + 2 * kListBackMargin);
    // One below the template's depth, so the rows are drawn over it.
    sprite->SetDepth(rowSprite->depth() - 1);
    // It takes the taps between the rows, so they do not reach what lies below.
    auto* box = back->AddComponent<BoxCollider>();
    box->size = glm::vec3(float(sprite->width()), float(sprite->height()), 0.0f);
}
