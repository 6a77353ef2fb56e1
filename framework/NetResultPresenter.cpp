/*
 * Turns the outcome of a network request into something on screen. Present closes the wait popup,
 * then takes one of two routes: a fatal result goes to ShowFatal and ends there, anything else is
 * decided by the notice it carries. The wording and the scene to go to come from the static
 * helpers FatalText and SceneFromServer, which show nothing themselves. The message services are
 * fetched on each use, and when one is null that step is skipped silently.
 */
#include "framework/NetResultPresenter.h"

#include "data/Admission.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "framework/InstanceMsg.h"
#include "framework/MsgBox.h"
#include "framework/PopupWait.h"
#include "framework/SceneDirector.h"
#include "framework/SceneRoot.h"
#include "framework/base/Log.h"
#include "network/DateTimeText.h"
#include "network/NetResult.h"
#include "network/WWWData.h"
#include "network/WebConnector.h"
#include "toolkit/UILabel.h"

namespace {

NetResultPresenter gPresenter;
// The comma expression registers the presenter during static initialisation and then yields true.
// gPresenter is defined above it because objects in one source file are initialised in order of
// definition.
[[maybe_unused]] const bool kRegistered = (NetPresenter::Register(&gPresenter), true);

// The block record's text for the fatal box.
std::string BlockText(const NetResult& result) {
    const BlockInfo& info = result.block;
    switch (result.kind) {
        case NetResult::Kind::UserKicked:
            return TableManager::String(WebConnector::FAILED_NET_LANG_ID);
        case NetResult::Kind::Maintenance:
            return Format(TableManager::String(WebConnector::MAINTERNANCE_LANG_ID),
                          DateTimeText::Format(info._dueDate));
        // The arguments fill the table text by position, the reason as {0} and the due date as
        // {1}, so their order must match that text.
        case NetResult::Kind::UserBlocked:
            return Format(TableManager::String(WebConnector::BLOCKED_USER_LANG_ID), info._reason,
                          DateTimeText::Format(info._dueDate));
        case NetResult::Kind::ForcedVersion:
            return TableManager::String(WebConnector::CHECK_VERSION_LANG_ID);
        default:
            return "";
    }
}

// Without the marker the back key could press the box's button. It is added once at most, and a
// null box is accepted.
void IgnoreBack(GameObject* shown) {
    if (shown && !shown->GetComponent<MsgBoxIgnoreBackButton>())
        shown->AddComponent<MsgBoxIgnoreBackButton>();
}

}  // namespace

// A blocked result has its own wording and leaves the error code out. Otherwise a code "E7" gives
// the connection text, a line break and " ErrorCode : E7", while an empty code gives the
// connection text alone.
std::string NetResultPresenter::FatalText(const NetResult& result) {
    if (result.blocked()) return BlockText(result);
    const std::string msg = TableManager::String(WebConnector::FAILED_NET_LANG_ID);
    return result.errorCode.empty() ? msg : Format("{0}\n ErrorCode : {1}", msg, result.errorCode);
}

std::string NetResultPresenter::SceneFromServer(const std::string& name) {
    if (name.empty()) return "Title";
    // "Loading" is refused even when it can be loaded, so it ends at "Title" like an unknown name.
    if (Engine::Current().scenes().CanLoad(name) && name != "Loading") return name;
    Log::Warning("The server asked for the scene \"" + Admission::Prefix(name, 64) +
                 "\", which this game does not have; going to \"Title\"");
    return "Title";
}

void NetResultPresenter::ShowPlain(GameObject* shown) {
    // The server's words as they stand: no colour, link or other markup.
    GameObject* msg = shown ? shown->Find("Msg") : nullptr;
    if (UILabel* label = msg ? msg->GetComponent<UILabel>() : nullptr) label->SetSupportEncoding(false);
}

void NetResultPresenter::Present(const NetResult& result) {
    // The wait popup sits at depth 300000 and message boxes start at 100000, so left open it would
    // cover a box shown next.
    PopupWait::Close();
    if (result.fatal) {
        ShowFatal(result);
        return;
    }
    const NetNotice& notice = result.notice;
    switch (notice.kind) {
        case NetNotice::Kind::ChangeScene:
            SceneDirector::ChangeScene(SceneFromServer(notice.text), SceneDirector::LoadingType::Fade);
            break;
        case NetNotice::Kind::InstantMessage:
            if (InstanceMsg* msg = InstanceMsg::Instance()) {
                const auto place = notice.place == NetNotice::Place::Top ? InstanceMsg::Position::Top
                                                                         : InstanceMsg::Position::Center;
                // A non-zero textId wins over the notice's own text and is looked up in the string
                // table.
                const std::string text = notice.textId ? TableManager::String(notice.textId) : notice.text;
                GameObject* shown = msg->AddMsg(text, place, notice.seconds);
                if (notice.plain) ShowPlain(shown);
            }
            break;
        case NetNotice::Kind::MessageBox:
            if (MsgBox* box = MsgBox::Instance()) {
                GameObject* shown = box->Show(MsgBox::MSGBOXTYPE::MsgBox_One, notice.text);
                if (notice.plain) ShowPlain(shown);
            }
            break;
        case NetNotice::Kind::None:
            break;
    }
}

void NetResultPresenter::ShowFatal(const NetResult& result) {
    MsgBox* box = MsgBox::Instance();
    if (!box) return;
    GameObject* shown = box->Show(
        MsgBox::MSGBOXTYPE::MsgBox_One, FatalText(result), [](GameObject* b, GameObject* /*button*/) {
            SceneDirector::ForceChangeScene("Title", SceneDirector::LoadingType::Fade);
            if (MsgBox* msg = MsgBox::Find()) msg->Close(b);
        });
    IgnoreBack(shown);
}

void NetResultPresenter::AskRetry(std::function<void()> retry) {
    MsgBox* box = MsgBox::Instance();
    if (!box) return;
    GameObject* shown = box->Show(MsgBox::MSGBOXTYPE::MsgBox_One, WebConnector::CHECK_NET_LANG_ID,
                                  [retry = std::move(retry)](GameObject* b, GameObject* /*button*/) {
                                      // An empty retry is allowed: the button then only closes the
                                      // box. The callback owns retry by move, since it runs after
                                      // AskRetry has returned.
                                      if (retry) retry();
                                      if (MsgBox* msg = MsgBox::Find()) msg->Close(b);
                                  });
    IgnoreBack(shown);
}

GameObject* NetResultPresenter::MakeIndicator() {
    GameObject* root = SceneRoot::Find();
    if (!root) {
        Log::Normal("Indicator: the scene has no Root");
        return nullptr;
    }
    return ResManager::GetObject_Inst(WWWData::kIndicatorPath, WWWData::kIndicatorName, root);
}
