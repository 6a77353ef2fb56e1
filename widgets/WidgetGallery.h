// The scene "Widgets": one scrolling page that shows each widget component
// at work, for designers. The page is laid out in its scene file; this
// component gives the controls that need code their entries and callbacks,
// and shows what they report.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/Object.h"
#include "framework/SceneBase.h"
#include "widgets/TickStopTimer.h"

class UILabel;
class DrawBoxLine;

class WidgetGallery : public SceneBase {
    QD_COMPONENT(WidgetGallery)
  public:
    static constexpr int kListRows = 10000;
    static const char* const kLanguages[4];

    int _listRows = kListRows;

    void InitScene() override;
    void EnterScene() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;

    // Puts a fresh self-destroying object in place of the old one.
    void SpawnVanishing();

  private:
    GameObject* Page(const char* path) const;
    void SetText(const char* path, const std::string& text) const;
    void Message(GameObject* button);

    static constexpr const char* kStopwatchPath = "Page/Content/Small/Stopwatch";
    static constexpr const char* kLapPath = "Page/Content/Small/LapTime";
    TickStopTimer _stopwatch;
    bool _running = false;
    int _laps = 0;
    int _shownTenths = -1;
    Handle<GameObject> _picture;
    Handle<DrawBoxLine> _wire;
    glm::vec3 _wireAt{1e9f};
    float _shownScale = 0.0f;
};
