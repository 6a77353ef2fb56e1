// What the game scene asks of the sound layer: load the clips, start the game
// music. Goes to the sound manager when the program has one; until then the
// requests are logged once and nothing plays.
#pragma once

class GameSound {
  public:
    static void LoadSound();
    static void PlayBackgroundMusic();
};
