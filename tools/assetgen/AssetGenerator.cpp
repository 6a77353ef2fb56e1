/*
 * Fills five atlases and writes each one, then hands the asset root to the widget, texture, sound
 * and font writers. Run keeps one success flag: a failed step turns it false, but later steps
 * still run, so one pass reports as many problems as possible. A non-empty sheets directory also
 * turns on contact sheets and the game preview.
 */
#include "tools/assetgen/AssetGenerator.h"

#include <cstdio>
#include <filesystem>

#include "tools/assetgen/AtlasBuilder.h"
#include "tools/assetgen/BlockArt.h"
#include "tools/assetgen/FontInstaller.h"
#include "tools/assetgen/FxArt.h"
#include "tools/assetgen/PreviewArt.h"
#include "tools/assetgen/SoundArt.h"
#include "tools/assetgen/TextPainter.h"
#include "tools/assetgen/TextureArt.h"
#include "tools/assetgen/TutorialArt.h"
#include "tools/assetgen/UiArt.h"
#include "tools/assetgen/WidgetArt.h"

namespace assetgen {

bool AssetGenerator::WriteAtlas(AtlasBuilder& atlas) {
    bool ok = atlas.Write(_assets);
    if (!_sheets.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(_sheets, ec);
        // The call stands left of && so the sheet is still written when the atlas itself failed.
        ok = atlas.WriteContactSheet(_sheets + "/" + atlas.name() + ".png") && ok;
    }
    return ok;
}

bool AssetGenerator::Run() {
    bool ok = true;
    AtlasBuilder blocks("InGame/Block/", "Prefab_Battle_Block");
    BlockArt::FillAtlas(blocks);
    ok = WriteAtlas(blocks) && ok;
    AtlasBuilder ui("Common/", "Prefab_Common_UI");
    UiArt::FillAtlas(ui);
    ok = WriteAtlas(ui) && ok;
    AtlasBuilder fx("InGame/Fx/", "Prefab_InGame_Fx");
    FxArt::FillAtlas(fx);
    ok = WriteAtlas(fx) && ok;
    AtlasBuilder tutorial("Tutorial/", "Prefab_Tutorial");
    TutorialArt::FillAtlas(tutorial);
    ok = WriteAtlas(tutorial) && ok;
    AtlasBuilder widgets("Widgets/", "Prefab_Widgets_UI");
    WidgetArt::FillAtlas(widgets);
    ok = WriteAtlas(widgets) && ok;
    ok = WidgetArt::WriteAll(_assets) && ok;
    // Reads the drawings held by these three builders, so it must follow their FillAtlas calls.
    // Its outcome does not affect ok.
    if (!_sheets.empty()) PreviewArt::WriteGameScreen(blocks, ui, fx, _sheets + "/Preview_Game.png");
    ok = TextureArt::WriteAll(_assets, _sheets) && ok;
    ok = SoundArt::WriteAll(_assets) && ok;
    ok = FontInstaller::WriteAll(_assets, TextPainter::Instance().FontPath()) && ok;
    return ok;
}

}  // namespace assetgen
