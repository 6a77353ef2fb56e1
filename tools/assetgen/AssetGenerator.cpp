#include "tools/assetgen/AssetGenerator.h"

#include <cstdio>
#include <filesystem>

#include "tools/assetgen/AtlasBuilder.h"
#include "tools/assetgen/BlockArt.h"
#include "tools/assetgen/FontInstaller.h"
#include "tools/assetgen/FxArt.h"
#include "tools/assetgen/SoundArt.h"
#include "tools/assetgen/TextPainter.h"
#include "tools/assetgen/TextureArt.h"
#include "tools/assetgen/UiArt.h"

namespace assetgen {

bool AssetGenerator::WriteAtlas(AtlasBuilder& atlas) {
    bool ok = atlas.Write(_assets);
    if (!_sheets.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(_sheets, ec);
        ok = atlas.WriteContactSheet(_sheets + "/" + atlas.name() + ".png") && ok;
    }
    return ok;
}

bool AssetGenerator::Run() {
    bool ok = true;
    {
        AtlasBuilder atlas("InGame/Block/", "Prefab_Battle_Block");
        BlockArt::FillAtlas(atlas);
        ok = WriteAtlas(atlas) && ok;
    }
    {
        AtlasBuilder atlas("Common/", "Prefab_Common_UI");
        UiArt::FillAtlas(atlas);
        ok = WriteAtlas(atlas) && ok;
    }
    {
        AtlasBuilder atlas("InGame/Fx/", "Prefab_InGame_Fx");
        FxArt::FillAtlas(atlas);
        ok = WriteAtlas(atlas) && ok;
    }
    ok = TextureArt::WriteAll(_assets, _sheets) && ok;
    ok = SoundArt::WriteAll(_assets) && ok;
    ok = FontInstaller::WriteAll(_assets, TextPainter::Instance().FontPath()) && ok;
    return ok;
}

}  // namespace assetgen
