// The patch progress display over the title scene, compared with its
// reference image. QD_UPDATE_REFERENCE=1 rewrites the reference.
#include <gtest/gtest.h>

#include "data/PatchManager.h"
#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestApp.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISlider.h"
#include "toolkit/UIToolkit.h"

namespace {

TEST(PatchScreenshotTest, ProgressDisplayOverTheTitle) {
    TestApp app;
    UIToolkit toolkit{app.engine()};
    HeadlessApp headless{app.engine(), &toolkit};
    SceneManager::LoadSceneAsync("Title");
    app.Step(2);
    GameObject* touch = GameObject::FindPath("Root/Touch");
    if (touch) touch->SetActive(false);  // as while an update runs

    // Two of four bundles done, the third at half: 62.5 %.
    PatchManager* patch = PatchManager::Instance();
    GameObject* display =
        ResManager::GetObject_Inst("Common/Patch/", "Prefab_PatchState", patch->gameObject());
    ASSERT_NE(display, nullptr);
    patch->_patchState = display;
    patch->_patchProgress = display->Find("Progress")->GetComponent<UILabel>();
    patch->_patchSlider = display->Find("Slider")->GetComponent<UISlider>();
    patch->_downloadList.resize(4);
    patch->_curPatchCount = 2;
    patch->_currentWWW = HttpRequest::Get("http://127.0.0.1:1/");
    patch->_currentWWW->SetProgress(0.5f);
    patch->_state = PatchManager::PATCH_STATE::UPDATE_PATCH;
    headless.StepFrames(1);
    const std::string out = ScreenshotPath("PatchState");
    ASSERT_TRUE(headless.SaveScreenshot(out));
    ExpectMatchesReference(out, "PatchState", 2.0);
}

}  // namespace
