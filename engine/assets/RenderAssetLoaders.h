// Loaders of the picture, atlas, font and material kinds. They register
// themselves at start-up; calling this again is harmless.
#pragma once

void RegisterRenderAssetLoaders();
