/*
 * Runs a tutorial page that advances by presses of its "Close" button. Awake gathers the step
 * objects and dots and shows the first step, then Start connects the buttons to Message. Each
 * counted press either moves the page one step on through UpdateStep or, at touchCount, asks the
 * Tutorial layer to close it. The lists of objects and of numbers run in parallel, so they must
 * grow together.
 */
#include "game/CompTutorial.h"

#include <charconv>
#include <string_view>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIButton.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(CompTutorial)

namespace {
// The number after `prefix` in `name` ("Step2" -> 2); 0 when the name is not of that form.
int NumberAfter(std::string_view name, std::string_view prefix) {
    // The bare prefix does not count: "Step" gives 0, as do "Step0" and "Step2b", and callers take
    // 0 as no match.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    int n = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, n);
    return ec == std::errc() && end == last && n > 0 ? n : 0;
}
}  // namespace

void CompTutorial::Serialize(FieldArchive& ar) {
    ar.Field("touchCount", touchCount);
    ar.Enum("tutorial", tutorial);
}

void CompTutorial::Awake() {
    _steps.clear();
    _stepNumbers.clear();
    _dots.clear();
    _dotNumbers.clear();
    CollectSteps(gameObject());
    UpdateStep();
}

void CompTutorial::CollectSteps(GameObject* object) {
    for (size_t i = 0; i < object->childCount(); ++i) {
        GameObject* child = object->GetChild(i);
        if (int n = NumberAfter(child->name(), "Step")) {
            _steps.emplace_back(child);
            _stepNumbers.push_back(n);
        } else if (int d = NumberAfter(child->name(), "Dot")) {
            // The number is stored only together with a sprite, which keeps both dot lists at the
            // same index.
            if (UISprite* sprite = child->GetComponent<UISprite>()) {
                _dots.emplace_back(sprite);
                _dotNumbers.push_back(d);
            }
        }
        // Goes into matched objects as well, so dots placed inside a step are found.
        CollectSteps(child);
    }
}

void CompTutorial::Start() {
    std::vector<UIButton*> buttons;
    gameObject()->GetComponentsInChildren(buttons, true);
    for (UIButton* button : buttons) {
        Handle<GameObject> btn(button->gameObject());
        // Handles instead of raw pointers, so a click that arrives after the page or button is
        // gone does nothing.
        Handle<CompTutorial> self(this);
        button->AddOnClick([self, btn] {
            if (CompTutorial* page = self.Get())
                if (GameObject* b = btn.Get()) page->Message(b);
        });
    }
}

void CompTutorial::Message(GameObject* btn) {
    if (btn && btn->name() == kSkipName && !isClose) {
        Tutorial* layer = gameObject()->GetComponentInParent<Tutorial>(true);
        if (!layer) layer = Tutorial::Instance();
        layer->Skip();
        return;
    }
    if (!btn || btn->name() != kCloseName) return;
    ++accumTouchCount;
    // With touchCount 2, the first press makes the count 1 and shows Step2; the second reaches 2
    // and closes. Further presses stop at isClose, so Close is requested once.
    if (accumTouchCount >= touchCount) {
        if (isClose) return;
        isClose = true;
        Tutorial* layer = gameObject()->GetComponentInParent<Tutorial>(true);
        if (!layer) layer = Tutorial::Instance();
        layer->Close(gameObject());
        return;
    }
    UpdateStep();
}

void CompTutorial::UpdateStep() {
    const int step = CurrentStep();
    for (size_t i = 0; i < _steps.size(); ++i)
        if (GameObject* o = _steps[i].Get()) o->SetActive(_stepNumbers[i] == step);
    for (size_t i = 0; i < _dots.size(); ++i)
        if (UISprite* s = _dots[i].Get()) s->SetSpriteName(_dotNumbers[i] == step ? kDotOn : kDotOff);
}
