/*
 * Builds modal message boxes from templates, stacks them by panel depth and routes their button
 * clicks. Show makes a holder and a box, wires the buttons to Message and records the box in two
 * lists. Message hands a click to the box's callback, or closes the box when it has none; Close
 * drops the records, plays the close clip and destroys the holder. A MsgBoxBase on the box runs
 * the opening and holds back taps until it is done. Boxes are kept as handles, so a click or clip
 * end that comes after its box is gone does nothing.
 */
#include "framework/MsgBox.h"

#include <algorithm>

#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/DesignSize.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/TemplateAsset.h"
#include "framework/ClipSequence.h"
#include "framework/OverlayLook.h"
#include "framework/SceneRoot.h"
#include "framework/SoundManager.h"
#include "framework/base/Log.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UITexture.h"

QD_REGISTER_COMPONENT(MsgBoxIgnoreBackButton)

namespace {
constexpr const char* kRootName = "MsgBoxRoot";
}  // namespace

// The result becomes part of template and object names: MsgBox_Two loads "Prefab_MsgBox_Two" and
// names the box "Msg_MsgBox_Two". CloseTopMsg compares such a name, so a change here must be
// carried there and to the templates.
const char* MsgBox::TypeName(MSGBOXTYPE type) {
    switch (type) {
        case MSGBOXTYPE::None:
            return "None";
        case MSGBOXTYPE::MsgBox_One:
            return "MsgBox_One";
        case MSGBOXTYPE::MsgBox_Two:
            return "MsgBox_Two";
        case MSGBOXTYPE::MsgBox_One_Big:
            return "MsgBox_One_Big";
        default:
            return "Max";
    }
}

MsgBox* MsgBox::Find() {
    GameObject* o = SceneRoot::FindChild(kRootName);
    return o && !o->IsDestroyed() ? o->GetComponent<MsgBox>() : nullptr;
}

MsgBox* MsgBox::Instance() {
    return Services::Get<MsgBox>();
}

MsgBox* MsgBox::MakeInScene() {
    GameObject* o = GameObject::Create(kRootName, SceneRoot::Get());
    MsgBox* box = o->AddComponent<MsgBox>();
    // Loads the look up front, since Show takes both the holder and the clips from it.
    box->InitMsgBox();
    return box;
}

void MsgBox::InitMsgBox() {
    _look.Load();
}

std::shared_ptr<AnimationClip> MsgBox::GetClip(PopupAnimation animation) const {
    return _look.GetClip(animation);
}

// --- show ---------------------------------------------------------------------

GameObject* MsgBox::Show(MSGBOXTYPE type, int languageID) {
    return Show(type, TableManager::String(languageID), nullptr, PopupAnimation::Open);
}
GameObject* MsgBox::Show(MSGBOXTYPE type, const std::string& msg) {
    return Show(type, msg, nullptr, PopupAnimation::Open);
}
GameObject* MsgBox::Show(MSGBOXTYPE type, int languageID, PopupMessage callBack) {
    return Show(type, TableManager::String(languageID), std::move(callBack), PopupAnimation::Open);
}
GameObject* MsgBox::Show(MSGBOXTYPE type, const std::string& msg, PopupMessage callBack) {
    return Show(type, msg, std::move(callBack), PopupAnimation::Open);
}

// The other overloads end here. On a missing template or a failed instantiation it returns null
// and records nothing, so the callback is not kept.
GameObject* MsgBox::Show(MSGBOXTYPE type, const std::string& msg, PopupMessage callBack,
                         PopupAnimation openAnimation) {
    const std::string typeName = TypeName(type);
    auto prefab = ResManager::GetObject("Common/", "Prefab_" + typeName);
    if (!prefab) {
        Log::Error("Message box template Prefab_" + typeName + " is missing from Common/");
        return nullptr;
    }
    const int depth = GetNextPopupDepth();

    GameObject* holder = _look.MakeHolder(gameObject(), "Popup_" + typeName + "_Parent", depth,
                                          glm::vec3(DesignSize::kWidthF, DesignSize::kHeightF, 0.0f));

    GameObject* box = ResManager::Instantiate(prefab, holder);
    if (!box) {
        // The holder is already in the scene at this point and would stay there without a box or a
        // record to close it by.
        GameObject::Destroy(holder);
        return nullptr;
    }
    box->SetName("Msg_" + typeName);
    OverlayLook::PanelOf(box)->SetDepth(depth);
    if (GameObject* label = box->Find("Msg"))
        if (UILabel* text = label->GetComponent<UILabel>()) text->SetText(msg);

    // The open and close clips are played by name on the box, so they have to be on it before
    // OpenPopup runs.
    _look.AddClips(box);

    MsgBoxBase* base = box->AddComponent<MsgBoxBase>();
    std::vector<UIButton*> buttons;
    box->GetComponentsInChildren(buttons, true);
    // The button handlers capture handles rather than pointers because they can outlive the box or
    // this component.
    Handle<MsgBox> self(this);
    Handle<GameObject> boxHandle(box);
    Handle<MsgBoxBase> opener(base);
    for (UIButton* button : buttons) {
        Handle<GameObject> btn(button->gameObject());
        button->onClick.push_back([self, boxHandle, btn] {
            if (MsgBox* m = self.Get()) m->Message(boxHandle.Get(), btn.Get());
        });
        button->acceptsTaps = [opener] {
            const MsgBoxBase* b = opener.Get();
            return b && b->AcceptsTaps();
        };
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateButtonSound(box);

    // Recorded even when the callback is empty; Message then falls through to Close. _msgList
    // keeps the order shown, which CloseTopMsg relies on.
    _delegateList.push_back(Callback{boxHandle, std::move(callBack)});
    _msgList.push_back(boxHandle);

    base->OpenPopup(openAnimation);
    return box;
}

// --- buttons and closing ------------------------------------------------------

void MsgBox::Message(GameObject* obj, GameObject* btn) {
    if (!obj) return;
    // A box with a callback is not closed here: the callback gets every button and has to call
    // Close itself.
    for (const Callback& c : _delegateList)
        if (c.box.Get() == obj && c.callBack) {
            PopupMessage call = c.callBack;  // the callback may close the box
            // Close erases the entry from _delegateList, which would destroy the function while it
            // runs and upset the loop; hence the copy above and the return right after the call.
            call(obj, btn);
            return;
        }
    Close(obj, false, PopupAnimation::Close);
}

void MsgBox::Close(GameObject* popup, bool isImmediately, PopupAnimation closeAnimation) {
    if (!popup || popup->IsDestroyed()) return;
    // The records go before the clip starts, so a closing box no longer counts as open, for the
    // depth of the next box or for the back key. The same pass sweeps out entries whose box is
    // already gone.
    std::erase_if(_delegateList, [popup](const Callback& c) { return c.box.Get() == popup || !c.box; });
    std::erase_if(_msgList, [popup](const Handle<GameObject>& h) { return h.Get() == popup || !h; });
    // Normally the holder goes, and the box with it. If the popup sits directly under this object,
    // the parent is the service itself and must survive, so only the popup is destroyed.
    GameObject* holder = popup->parent() && popup->parent() != gameObject() ? popup->parent() : popup;
    if (isImmediately) {
        GameObject::Destroy(holder);
        return;
    }
    Handle<GameObject> target(holder);
    ClipSequence::Play(popup, AnimationName(closeAnimation), [target] {
        if (GameObject* o = target.Get()) GameObject::Destroy(o);
    });
}

bool MsgBox::CloseTopMsg() {
    GameObject* top = nullptr;
    // Searches from the newest entry back, passing over boxes destroyed without Close.
    for (auto it = _msgList.rbegin(); it != _msgList.rend() && !top; ++it) top = it->Get();
    if (!top) return false;
    if (top->GetComponent<MsgBoxIgnoreBackButton>()) return false;
    GameObject* button = top->Find(top->name() == "Msg_MsgBox_One" ? "Background/Yes" : "Background/Close");
    if (!button) return false;
    UIButton* b = button->GetComponent<UIButton>();
    if (!b || b->onClick.empty()) return false;
    // Copied before the call, since the handler may close the box that owns the button and its
    // list. It is called directly, so AcceptsTaps is not asked.
    auto handler = b->onClick.front();
    handler();
    return true;
}

int MsgBox::CheckOpenPopupCount() const {
    return static_cast<int>(
        std::count_if(_msgList.begin(), _msgList.end(), [](const Handle<GameObject>& h) { return h.Get(); }));
}

// The first box gets 100000, one over it 100010. Depths set by ChangeDepth count too: with a box
// raised to 100200 the next gets 100210, while one lowered below BaseDepth does not pull the
// result down.
int MsgBox::GetNextPopupDepth() const {
    if (!CheckOpenPopup()) return BaseDepth;
    int best = BaseDepth;
    for (const auto& h : _msgList)
        if (GameObject* o = h.Get())
            if (UIPanel* panel = o->GetComponent<UIPanel>()) best = std::max(best, panel->depth());
    return best + DepthStep;
}

// --- labels -------------------------------------------------------------------

std::string MsgBox::CommonOrString(int languageID) {
    // The common table wins; the string table is asked only when that has no text.
    std::string text = TableManager::CommonString(languageID);
    return text.empty() ? TableManager::String(languageID) : text;
}

void MsgBox::SetLabel(GameObject* popup, const char* path, const std::string& text) {
    if (!popup) return;
    if (GameObject* o = popup->Find(path))
        if (UILabel* label = o->GetComponent<UILabel>()) label->SetText(text);
}

void MsgBox::ChangeLabelYes(GameObject* popup, int languageID) {
    SetLabel(popup, "Background/Yes/Label", CommonOrString(languageID));
}
void MsgBox::ChangeLabelNo(GameObject* popup, int languageID) {
    if (popup && popup->Find("Background/Close"))
        SetLabel(popup, "Background/Close/Label", CommonOrString(languageID));
}
void MsgBox::ChangeNotice(GameObject* popup, int languageID) {
    SetLabel(popup, "Background/Notice", CommonOrString(languageID));
}
void MsgBox::ChangeLabelYes(GameObject* popup, const std::string& text) {
    SetLabel(popup, "Background/Yes/Label", text);
}
void MsgBox::ChangeLabelNo(GameObject* popup, const std::string& text) {
    if (popup && popup->Find("Background/Close")) SetLabel(popup, "Background/Close/Label", text);
}
void MsgBox::ChangeLabelButton(GameObject* popup, int yes, int no) {
    ChangeLabelYes(popup, yes);
    ChangeLabelNo(popup, no);
}
void MsgBox::ChangeLabelButton(GameObject* popup, const std::string& yes, const std::string& no) {
    ChangeLabelYes(popup, yes);
    ChangeLabelNo(popup, no);
}

void MsgBox::ChangeDepth(GameObject* popup, int depth) {
    if (!popup) return;
    // The holder goes one below the box to stay behind it: depth 500 puts it at 499. A popup
    // directly under this object has no holder, and the service's own panel is left alone.
    OverlayLook::PanelOf(popup)->SetDepth(depth);
    if (GameObject* holder = popup->parent(); holder && holder != gameObject())
        OverlayLook::PanelOf(holder)->SetDepth(depth - 1);
}

// --- opening ------------------------------------------------------------------

void MsgBoxBase::OpenPopup(MsgBox::PopupAnimation openAnimation) {
    _shownFrame = Time::frameCount();
    _placed = false;
    // Out of sight until the routine starts the clip; otherwise the box would show in place before
    // its opening begins.
    transform().localPosition = glm::vec3(0.0f, 5000.0f, 0.0f);
    StartRoutine(Open(openAnimation));
}

Routine MsgBoxBase::Open(MsgBox::PopupAnimation openAnimation) {
    // Waits out the frame of the Show call, then moves the box back and starts the clip in one go.
    co_await EndOfFrame{};
    transform().localPosition = glm::vec3(0.0f);
    // Remembered so that AcceptsTaps asks about this clip alone and not about another one playing
    // on the box.
    _openClip = MsgBox::AnimationName(openAnimation);
    if (Animation* animation = gameObject()->GetComponent<Animation>()) animation->Play(_openClip);
    _placed = true;
}

bool MsgBoxBase::AcceptsTaps() const {
    // _placed can already be true at the end of the opening frame, so the frame number is checked
    // as well: a box shown in frame 100 refuses taps until 101. From then on the open clip
    // decides, and a box without an Animation accepts at once.
    if (!_placed || Time::frameCount() <= _shownFrame) return false;
    const Animation* animation = gameObject()->GetComponent<Animation>();
    return !animation || !animation->IsPlaying(_openClip);
}
QD_REGISTER_COMPONENT(MsgBoxBase)
