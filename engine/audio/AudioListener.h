// The listener's master volume over every sound (0 mutes, 1 is full).
#pragma once

class AudioListener {
  public:
    static float volume();
    static void SetVolume(float volume);
};
