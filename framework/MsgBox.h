// Modal message boxes above every popup: one button, two buttons, or one
// button on a large box, with an optional callback that receives every
// button click. Lives on "MsgBoxRoot" under the scene's "Root".
//
//   MsgBox::Instance()->Show(MsgBox::MSGBOXTYPE::MsgBox_Two, "Leave the game?",
//       [](GameObject* box, GameObject* btn) { ...; MsgBox::Instance()->Close(box); });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/OverlayLook.h"

class AnimationClip;
class Material;
class Texture;

class MsgBox : public Component {
    QD_COMPONENT(MsgBox)
  public:
    enum class MSGBOXTYPE : int { None = 0, MsgBox_One = 1, MsgBox_Two = 2, MsgBox_One_Big = 3, Max = 4 };
    using PopupAnimation = OverlayLook::PopupAnimation;
    // Receives the box and the clicked button.
    using PopupMessage = std::function<void(GameObject* box, GameObject* btn)>;

    static constexpr int BaseDepth = 100000;
    static constexpr int DepthStep = 10;

    static const char* TypeName(MSGBOXTYPE type);
    static const char* AnimationName(PopupAnimation animation) {
        return OverlayLook::AnimationName(animation);
    }

    // The one of the loaded scene: made there on the first ask, as the program
    // registered it (app/AppServices); null, with a warning, when nothing did.
    static MsgBox* Instance();
    // Makes it in the loaded scene; the registry calls it when Find has none.
    static MsgBox* MakeInScene();
    static MsgBox* Find();

    GameObject* Show(MSGBOXTYPE type, int languageID);
    GameObject* Show(MSGBOXTYPE type, const std::string& msg);
    GameObject* Show(MSGBOXTYPE type, int languageID, PopupMessage callBack);
    GameObject* Show(MSGBOXTYPE type, const std::string& msg, PopupMessage callBack);
    GameObject* Show(MSGBOXTYPE type, const std::string& msg, PopupMessage callBack,
                     PopupAnimation openAnimation);

    void Message(GameObject* obj, GameObject* btn);
    void Close(GameObject* popup) { Close(popup, false, PopupAnimation::Close); }
    void Close(GameObject* popup, PopupAnimation closeAnimation) { Close(popup, false, closeAnimation); }
    void Close(GameObject* popup, bool isImmediately, PopupAnimation closeAnimation);
    // The back key: presses the newest box's "Yes" (one button) or "Close".
    bool CloseTopMsg();

    void ChangeLabelYes(GameObject* popup, int languageID);
    void ChangeLabelNo(GameObject* popup, int languageID);
    void ChangeNotice(GameObject* popup, int languageID);
    void ChangeLabelYes(GameObject* popup, const std::string& text);
    void ChangeLabelNo(GameObject* popup, const std::string& text);
    void ChangeLabelButton(GameObject* popup, int yes, int no);
    void ChangeLabelButton(GameObject* popup, const std::string& yes, const std::string& no);
    void ChangeDepth(GameObject* popup, int depth);

    bool CheckOpenPopup() const { return CheckOpenPopupCount() > 0; }
    bool IsMsgBoxOpen() const { return CheckOpenPopup(); }
    int CheckOpenPopupCount() const;
    int GetNextPopupDepth() const;
    const std::vector<Handle<GameObject>>& openBoxes() const { return _msgList; }

    void InitMsgBox();
    std::shared_ptr<AnimationClip> GetClip(PopupAnimation animation) const;

    OverlayLook _look;  // the clips and the holder's textures, shared in form with the popups

  private:
    struct Callback {
        Handle<GameObject> box;
        PopupMessage callBack;
    };
    static std::string CommonOrString(int languageID);
    void SetLabel(GameObject* popup, const char* path, const std::string& text);

    std::vector<Callback> _delegateList;
    std::vector<Handle<GameObject>> _msgList;  // in the order shown
};

// Opens a box: out of sight at first, back in place at the end of the frame with its clip.
class MsgBoxBase : public Component {
    QD_COMPONENT(MsgBoxBase)
  public:
    void OpenPopup(MsgBox::PopupAnimation openAnimation);

    // Taps reach the box's buttons once it is in place and its open clip has
    // finished, and never in the frame it was shown (the tap that opened it).
    // The back key and direct handler calls are not held back.
    bool AcceptsTaps() const;

  private:
    Routine Open(MsgBox::PopupAnimation openAnimation);
    uint64_t _shownFrame = 0;
    bool _placed = false;
    std::string _openClip;
};

// Marker: the back key leaves a box carrying it alone.
class MsgBoxIgnoreBackButton : public Component {
    QD_COMPONENT(MsgBoxIgnoreBackButton)
};
