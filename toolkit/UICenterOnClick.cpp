/*
 * On a click, hands the object to a centring component found from its parent upwards, or else
 * works out the panel-local offset itself and springs the view along the axes it can move.
 */
#include "toolkit/UICenterOnClick.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UICenterOnChild.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"

QD_REGISTER_COMPONENT(UICenterOnClick)

void UICenterOnClick::OnClick() {
    GameObject* parent = gameObject()->parent();
    if (!parent) return;
    if (UICenterOnChild* center = parent->GetComponentInParent<UICenterOnChild>(true)) {
        center->CenterOn(gameObject());
        return;
    }
    // No centring component: spring the scroll view directly.
    UIScrollView* s = parent->GetComponentInParent<UIScrollView>(true);
    UIPanel* panel = s ? s->panel() : nullptr;
    if (!panel) return;
    const glm::vec4 r = panel->finalClipRegion();
    // An item at x 80 with the clip centre at x 20 gives -60.
    glm::vec3 offset =
        glm::vec3(r.x, r.y, 0) - panel->transform().InverseTransformPoint(transform().position());
    if (!s->canMoveHorizontally()) offset.x = 0;
    if (!s->canMoveVertically()) offset.y = 0;
    offset.z = 0;
    s->SpringBy(offset, 8.0f);
}
