// Keeps the one-time tutorial pages apart: a page the board asks for within
// the spacing (setting "tutorial.spacingSeconds", kSpacing by default) of the
// last page closing waits, and opens once that time
// has passed and the board has come to rest (nothing covering it, plays left).
// The pages still open on the subjects that ask for them, one at a time, in
// the order asked. Sits on the game scene's object; idle while nothing waits.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "game/Tutorial.h"

class TutorialPacer : public Component {
    QD_COMPONENT(TutorialPacer)
  public:
    static constexpr double kSpacing = 20.0;

    void Awake() override;

    // The pacer of the game scene, or null (outside a game every page opens at once).
    static TutorialPacer* Find();

    // True when `page` must wait (and now waits); false: it may open now.
    bool Hold(Tutorial::eTutorial page);
    // A page closed: the spacing counts from now.
    void NoteClosed();

    const std::vector<Tutorial::eTutorial>& waiting() const { return _waiting; }

    void Update() override;

  private:
    bool TooSoon() const;

    double _spacing = kSpacing;
    double _lastClosedAt = -1e30;
    std::vector<Tutorial::eTutorial> _waiting;
};
