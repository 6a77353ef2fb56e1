// The program's long-lived services and managers, built once at start-up in one
// visible order and handed to the engine's registry (engine/ServiceRegistry.h),
// where their users find them (`SoundManager::Instance()`, ...). The program,
// the test harness and the tools build them here, so a test runs what the
// program runs.
//
// The order, each one after what it needs:
//   1. AudioSystem                - the sound output (a recorder headless).
//   2. PlatformTimer              - the clock the desktop stand-ins answer on.
//   3. ConfigLoader               - the configuration: environment, server addresses.
//   4. DataContainer              - content addresses and downloaded data.
//   5. ResManager                 - resource lookup in bundles and the built-in tree.
//   6. TableManager               - the tables and localised texts.
//   7. SoundManager               - music and effects, with its two players.
//   8. SceneDirector              - scene changes with their loading screens.
//   9. PushHandler                - notifications, on the scene director's object.
//  10. ContentUpdate              - the content update before the first game.
//  11. CrashReportIntegration     - crash reports.
//  12. AnalyticsAgentIntegration  - the analytics agent.
//  13. AnalyticsIntegration       - the analytics fan-out.
//  14. AppPlatformManager         - the application platform's dependency check.
//  15. AdsIntegration             - advertisement mediation.
//  16. SocialManager              - the social sign-in.
//  17. Leaderboard                - the leaderboard and unsent best scores.
//  18. LinkOpener                 - links opened in the browser, and their failures.
// Then the managers made on the first ask, each where its users need it (found
// in the loaded scene first, made there when it has none):
//  19. Loading          - the loading screen, kept across loads; its look is the
//                         content of the moment it is first shown (an updated bundle's).
//  20. PatchManager     - the bundle patcher, a root object of the scene that asks.
//  21. DownLoadTexture  - downloaded pictures, "DownLoadTexture" on the scene's "Root".
//  22. PopupManager     - the popup stack, "PopupRoot" under the scene's "Root".
//  23. MsgBox           - the message boxes, "MsgBoxRoot" under "Root".
//  24. InstanceMsg      - the instant messages, "InstanceMsg" under "Root".
//  25. InstanceInput    - the hidden text input, "InstantInput" under "Root".
//  26. Tutorial         - the tutorial pages, "Tutorial" under "Root".
#pragma once

#include <string>
#include <vector>

class Engine;

class AppServices {
  public:
    // Builds every service in the order above on `engine`, the current engine.
    explicit AppServices(Engine& engine);
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The documented order, as class names.
    static const std::vector<std::string>& Order();
};
