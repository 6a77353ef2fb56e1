/*
 * Fills a page of widget samples with entries and callbacks, then shows on labels what those
 * widgets report. InitScene finds each control by its path and hooks it up, and a control that is
 * not found is skipped while the rest still work. After that, control arrives in two ways: widget
 * callbacks and button presses write their result at once, while Update polls the stopwatch, the
 * wire box and the picture's scale. Update keeps the last value shown for each, so labels and
 * lines are redone only on a change.
 */
#include "widgets/WidgetGallery.h"

#include <cstdio>

#include "engine/FieldArchive.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "framework/SceneDirector.h"
#include "framework/base/Log.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIScrollView.h"
#include "widgets/DrawBoxLine.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScaleOnCenter.h"
#include "widgets/SimpleComboBox.h"
#include "widgets/TextLink.h"
#include "widgets/UIWrapContentReBase.h"

QD_REGISTER_COMPONENT(WidgetGallery)

const char* const WidgetGallery::kLanguages[4] = {"English", "Korean", "Japanese", "Chinese"};

// Callers must handle a null result; the warning carries the path, so a renamed scene object shows
// up in the log.
GameObject* WidgetGallery::Page(const char* path) const {
    GameObject* o = gameObject()->Find(path);
    if (!o) Log::Warning(std::string("WidgetGallery: no object ") + path);
    return o;
}

// A missing object is logged by Page, but an object without a UILabel is passed over silently.
void WidgetGallery::SetText(const char* path, const std::string& text) const {
    if (GameObject* o = Page(path))
        if (UILabel* l = o->GetComponent<UILabel>()) l->SetText(text);
}

void WidgetGallery::InitScene() {
    InitSceneStart();
    if (GameObject* o = Page("Page/Content/Combo/Box"))
        if (auto* combo = o->GetComponent<SimpleComboBox>())
            combo->InitComboBox(
                std::vector<std::string>(std::begin(kLanguages), std::end(kLanguages)),
                [this](int i) {
                    // The index fits kLanguages because the entries were handed over in that same
                    // order.
                    SetText("Page/Content/Combo/Status", std::string("Chosen: ") + kLanguages[i]);
                },
                0);
    if (GameObject* o = Page("Page/Content/Radio/Group"))
        if (auto* radio = o->GetComponent<RadioGroup>())
            radio->Init(1, [this](const std::string& name) {
                SetText("Page/Content/Radio/Status", "Level: " + name);
            });
    if (GameObject* grid = Page("Page/Content/Centre/View/Grid"))
        ScaleOnCenter::UpdateScaleOnCenter(grid, true);
    GameObject* view = Page("Page/Content/List/View");
    GameObject* row = Page("Templates/ListRow");
    if (view && row)
        UIWrapContentReBase::SetupWrapContentItem(
            view->GetComponent<UIScrollView>(), row, _listRows, [](GameObject* item, int, int real) {
                // The label counts up as the real index goes down: 0 gives "Row 1" and -4 gives
                // "Row 5".
                if (GameObject* l = item->Find("Label"))
                    if (UILabel* label = l->GetComponent<UILabel>())
                        label->SetText("Row " + std::to_string(1 - real));
            });
    if (GameObject* o = Page("Page/Content/Link/Text"))
        if (auto* link = o->GetComponent<TextLink>())
            link->_callback = [this](const std::string& url) {
                SetText("Page/Content/Link/Status", url.empty() ? "Tap a blue link" : "Link: " + url);
            };
    if (GameObject* o = Page("Page/Content/Small/Buttons"))
        SceneDirector::BuildButtonMessage(o, this, &WidgetGallery::Message);
    // Both handles may stay empty when the scene lacks the object, so Update tests what Get
    // returns on every call.
    _picture = Handle<GameObject>(Page("Page/Content/Pinch/View/Picture"));
    if (GameObject* wire = Page("Page/Content/Fun/Wire"))
        _wire = Handle<DrawBoxLine>(wire->GetComponent<DrawBoxLine>());
    InitSceneEnd();
}

void WidgetGallery::EnterScene() {
    EnterSceneStart();
    EnterSceneEnd();
}

// Buttons are told apart by object name, so renaming one in the scene cuts it off from its action.
// "Lap" does nothing unless the stopwatch is running.
void WidgetGallery::Message(GameObject* button) {
    if (!button) return;
    const std::string& name = button->name();
    if (name == "Again") {
        SpawnVanishing();
    } else if (name == "Start") {
        // One button: Start, and Stop while the stopwatch runs.
        _running = !_running;
        if (_running) {
            _stopwatch.Start();
            _laps = 0;
            // No tenths count equals -1, so the next Update writes the display even at zero.
            _shownTenths = -1;
            SetText(kLapPath, "");
        }
        // Runs on both presses. After a stop this text stays, because Update refreshes it only
        // while _running is set.
        SetText(kStopwatchPath, _stopwatch.GetElapsedTimeString());
        SetText("Page/Content/Small/Buttons/Start/Label", _running ? "Stop" : "Start");
    } else if (name == "Lap" && _running) {
        // The lap time shows beside the display, which runs on.
        SetText(kLapPath, Format("Lap {0}: {1:F2} s", ++_laps, _stopwatch.GetElapsedTime_Second()));
    }
}

void WidgetGallery::SpawnVanishing() {
    GameObject* place = Page("Page/Content/Small/Vanishing");
    GameObject* tmpl = Page("Templates/Vanishing");
    if (!place || !tmpl) return;
    for (size_t i = 0; i < place->childCount(); ++i) GameObject::Destroy(place->GetChild(i));
    // The copy is switched on explicitly, so the template itself may be kept inactive.
    if (GameObject* o = Instantiate(tmpl, place)) {
        o->SetActive(true);
        o->transform().localPosition = glm::vec3(0.0f);
    }
}

void WidgetGallery::Update() {
    // The running stopwatch shows its time ten times a second, so one sees it run.
    if (_running) {
        // The cast drops the fraction: 1.27 s gives 12 and 1.31 s gives 13, so the label is
        // rewritten once per tenth, not once per frame.
        const int tenths = int(_stopwatch.GetElapsedTime_Second() * 10.0f);
        if (tenths != _shownTenths) {
            _shownTenths = tenths;
            SetText(kStopwatchPath, _stopwatch.GetElapsedTimeString());
        }
    }
    // The wire box is drawn in world space: it is traced again when the page moved its collider.
    if (DrawBoxLine* wire = _wire.Get())
        if (BoxCollider* box = wire->_collider.Get(); box && box->transform().position() != _wireAt) {
            // _wireAt starts at 1e9 on each axis, far from any normal position, so the first pass
            // with a live collider draws the box. Only position is compared; a change of size
            // alone does not trigger a new trace.
            _wireAt = box->transform().position();
            wire->DrawLine(box);
        }
    GameObject* picture = _picture.Get();
    // This return ends the whole update, so work that does not need the picture belongs above it.
    if (!picture) return;
    const float s = picture->transform().localScale.x;
    // Exact comparison is enough here, as an untouched scale keeps the same bits. _shownScale
    // starts at 0, so any other initial scale is shown on the first pass.
    if (s == _shownScale) return;
    _shownScale = s;
    char text[32];
    std::snprintf(text, sizeof text, "Scale %.2f", s);
    SetText("Page/Content/Pinch/Status", text);
}

void WidgetGallery::Serialize(FieldArchive& ar) {
    // InitScene reads the row count once to build the list, so a value loaded later does not
    // change the rows.
    ar.Field("_listRows", _listRows);
}
