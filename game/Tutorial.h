// The one-time tutorial pages. For now the part the board asks for: whether a
// page is cleared, and a request to show it (refused while a page is open or
// when it is cleared, or when its template cannot be loaded).
#pragma once

#include <vector>

#include "engine/Component.h"

class Tutorial : public Component {
    QD_COMPONENT(Tutorial)
public:
    enum class eTutorial : int {
        Prefab_Tutorial_Basic = 0,
        Prefab_Tutorial_Balloon = 1,
        Prefab_Tutorial_Heart = 2,
        Prefab_Tutorial_Lock = 3,
    };
    static constexpr int BaseDepth = 10000;

    static const char* Name(eTutorial tutorial);
    static Tutorial* Instance();
    static bool IsClear(eTutorial tutorial);
    bool Show(eTutorial tutorial);

    std::vector<eTutorial> shows;
    // Requests per page, shown or not (read by tests).
    int requestCount[4] = {0, 0, 0, 0};
};
