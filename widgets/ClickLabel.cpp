/*
 * Looks up the link under the last pointer position and hands it to one receiver: the component's
 * delegate, else the shared openUrl, else a log warning.
 */
#include "widgets/ClickLabel.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"
#include "toolkit/UICamera.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(ClickLabel)

void ClickLabel::OnClick() {
    UILabel* label = GetComponent<UILabel>();
    if (!label) return;
    const std::string url = label->GetUrlAtPosition(UICamera::lastWorldPosition());
    if (url.empty()) return;
    if (m_delegate)
        m_delegate(url);
    else if (openUrl)
        openUrl(url);
    else
        Log::Warning("ClickLabel: no way to open " + url);
}
