/*
 * Supplies the time, from the engine clock or an installed source, and moves a scroll view onto an
 * object.
 */
#include "framework/base/Util.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"

namespace {
// Documented test seam: replaced only by tests, on the main thread.
Util::ClockSource& Source() {
    static Util::ClockSource source;
    return source;
}
}  // namespace

int64_t Util::UtcNowMilliseconds() {
    // Tested first, because calling an empty std::function throws.
    if (Source()) return Source()();
    return Clock::NowMilliseconds();
}

int64_t Util::gettimeof64bit() {
    return UtcNowMilliseconds() + kUtcOffsetMilliseconds;
}

void Util::SetClockSource(ClockSource source) {
    Source() = std::move(source);
}

void Util::MoveScrollView(UIScrollView* scrollView, GameObject* target) {
    if (!scrollView || !target) return;
    UIPanel* panel = scrollView->panel();
    if (!panel) return;
    const glm::vec3 local = panel->transform().InverseTransformPoint(target->transform().position());
    const glm::vec4 region = panel->finalClipRegion();
    // Both points are in the panel's local space: with the centre at x = 100 and the target at
    // 340, the content moves by -240.
    glm::vec3 offset(region.x - local.x, region.y - local.y, 0.0f);
    if (!scrollView->canMoveHorizontally()) offset.x = 0.0f;
    if (!scrollView->canMoveVertically()) offset.y = 0.0f;
    // A spring still running could carry the content away again after the jump.
    scrollView->CancelSpring();
    scrollView->MoveRelative(offset);
}
