/*
 * Walks the Android permission flow with faked permissions and message boxes. With storage granted
 * and the option already set, InitPermission leads to the callback without a box. Otherwise a box
 * explains first, and its answer starts the requests for storage and camera. If storage is still
 * refused, a second box leads to the settings page or back to the start. The steps are spaced by
 * short delays, so the tests run the app for fractions of a second between checks.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "framework/base/Option.h"
#include "services/AndroidPermissionUtil.h"
#include "tests/services/ServiceFixture.h"

namespace {

// The fakes are keyed by these platform names, so they must equal what ConvertPerMissionString
// makes of the enum values.
const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
const std::string kCamera = "android.permission.CAMERA";

class AndroidPermissionUtilTest : public ServiceFixture {
  protected:
    AndroidPermissionUtilTest() {
        // Boxes are collected instead of shown, oldest first, and the flow stands still until
        // Press runs an answer.
        ServiceHooks::Get().showMessageBox = [this](const MessageBoxRequest& box) { boxes.push_back(box); };
        util = GameObject::Create("Permissions")->AddComponent<AndroidPermissionUtil>();
    }
    void Init() {
        // Counts the callbacks instead of setting a flag, so a second call would show as 2.
        util->InitPermission([this] { ++granted; });
    }
    // Answers the newest box, as its button would.
    void Press() {
        // Calling back() on an empty vector is undefined, so Press returns here first. The ASSERT
        // leaves only this helper: the test is marked as failed but runs on.
        ASSERT_FALSE(boxes.empty());
        boxes.back().onAnswer();
    }

    AndroidPermissionUtil* util = nullptr;
    std::vector<MessageBoxRequest> boxes;
    int granted = 0;
};

TEST_F(AndroidPermissionUtilTest, NamesAndKeys) {
    EXPECT_EQ(AndroidPermissionUtil::ConvertPerMissionString(AndroidPermissionUtil::Permission::CAMERA),
              kCamera);
    EXPECT_EQ(AndroidPermissionUtil::ConvertPerMissionDeniedString(
                  AndroidPermissionUtil::Permission::WRITE_EXTERNAL_STORAGE),
              "NecessaryPerMissionDenied_WRITE_EXTERNAL_STORAGE");
    EXPECT_EQ(util->_necessaryPermission, std::vector<AndroidPermissionUtil::Permission>{
                                              AndroidPermissionUtil::Permission::WRITE_EXTERNAL_STORAGE});
    // With nothing necessary, the check is met by an empty list and no refusal can be found.
    util->_necessaryPermission.clear();
    EXPECT_TRUE(util->CheckNecessaryPerMission());
    EXPECT_FALSE(util->CheckNecessaryPerMissionDenied());
}

TEST_F(AndroidPermissionUtilTest, AlreadyGrantedAndAskedCallsBackAfterTwoStepsWithoutABox) {
    fakes.permissions->granted = {kStorage};
    // The short way needs both the grant and this option, which an earlier walk leaves behind.
    Option::SetOption(Option::OptionType::Android_Permission, "TRUE");
    Init();
    // Nothing yet at 0.12 s, one callback at 0.22 s: the two delays run one after the other.
    app.RunSeconds(0.12f);
    EXPECT_EQ(granted, 0);
    app.RunSeconds(0.1f);
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(fakes.permissions->requests.empty());
}

TEST_F(AndroidPermissionUtilTest, FirstWalkExplainsRequestsEachAndCallsBack) {
    fakes.permissions->answers = {{kStorage, Permissions::RequestResult::Granted},
                                  {kCamera, Permissions::RequestResult::DeniedForever}};
    Init();
    app.RunSeconds(0.15f);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "MsgBox_One_Big");
    EXPECT_EQ(boxes[0].textId, 100023);
    EXPECT_EQ(boxes[0].buttonTextIds, (std::vector<int>{100012, 100011}));
    Press();
    // Long enough for both requests and the delays around them.
    app.RunSeconds(0.6f);
    EXPECT_EQ(fakes.permissions->requests, (std::vector<std::string>{kStorage, kCamera}));
    EXPECT_EQ(Option::GetOption(Option::OptionType::Android_Permission, "FALSE"), "TRUE");
    // The camera is not necessary: its refusal is not remembered and the walk succeeds.
    EXPECT_EQ(Option::GetOption("NecessaryPerMissionDenied_CAMERA", "FALSE"), "FALSE");
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(log.Contains(kCamera + " is Result DeniedForever"));
}

TEST_F(AndroidPermissionUtilTest, APermanentRefusalLeadsToTheSettingsPageAndResumesOnReturn) {
    fakes.permissions->answers = {{kStorage, Permissions::RequestResult::DeniedForever},
                                  {kCamera, Permissions::RequestResult::Granted}};
    Init();
    app.RunSeconds(0.15f);
    Press();
    app.RunSeconds(0.6f);
    // Storage is necessary, so its permanent refusal is kept as an option under its own key.
    EXPECT_EQ(Option::GetOption("NecessaryPerMissionDenied_WRITE_EXTERNAL_STORAGE", "FALSE"), "TRUE");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].kind, "MsgBox_One");
    EXPECT_EQ(boxes[1].textId, 100029);
    Press();
    EXPECT_EQ(fakes.permissions->settingsOpened, 1);
    EXPECT_TRUE(util->_isPermissionSetting);

    // The player grants it in the settings and comes back.
    fakes.permissions->granted.insert(kStorage);
    // Pausing and resuming stands for leaving the game and coming back. The resume clears the flag
    // and checks again, so the callback follows without another Press.
    app.engine().SetPaused(true);
    app.engine().SetPaused(false);
    EXPECT_FALSE(util->_isPermissionSetting);
    app.RunSeconds(0.15f);
    EXPECT_EQ(granted, 1);
}

TEST_F(AndroidPermissionUtilTest, ARefusalThatMayBeAskedAgainStartsTheWalkOver) {
    Init();  // no answers: every request may be asked again
    app.RunSeconds(0.15f);
    Press();
    app.RunSeconds(0.6f);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].textId, 100029);
    Press();  // ask again
    EXPECT_EQ(fakes.permissions->settingsOpened, 0);
    // The box text is the same as after a permanent refusal, but here the answer sets the count
    // back to 0, so the walk begins again at the first permission.
    EXPECT_EQ(util->_permissionCount, 0);
    app.RunSeconds(0.15f);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].textId, 100023);  // explained again, since storage is still missing
    EXPECT_EQ(granted, 0);
}

}  // namespace
