// The scene "Game" loaded from its scene file in a headless engine with the
// toolkit attached: a fresh data folder and a fixed seed, frames of 1/60 s,
// touches fed to the engine's input, screenshots through the software renderer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "framework/base/Option.h"
#include "game/GameScene.h"
#include "game/GameSceneProbe.h"
#include "game/Global.h"
#include "game/PopupPause.h"
#include "game/Tutorial.h"
#include "platform/FakePlatform.h"
#include "platform/Platform.h"
#include "tests/support/TestApp.h"
#include "toolkit/UIToolkit.h"

class GameSceneFixture : public ::testing::Test {
  protected:
    explicit GameSceneFixture(uint32_t seed = 12345) : app(seed) {}

    void SetUp() override {
        PopupPause::ReloadOption();
        Global::Instance()._gamePause = false;
        fakes = &Platform::UseFakes();
        toolkit = std::make_unique<UIToolkit>(app.engine());
        headless = std::make_unique<HeadlessApp>(app.engine(), toolkit.get());
        app.engine().pollInput = [this](InputState& in) {
            auto pending = std::move(_pending);
            _pending.clear();
            for (auto& f : pending) f(in);
        };
    }
    void TearDown() override {
        app.engine().pollInput = nullptr;
        headless.reset();
        toolkit.reset();
        PopupPause::ReloadOption();
        Platform::UseDesktop();
    }

    // Accepts the terms and marks every tutorial page cleared: the start gate goes
    // straight to the game and no page covers the board when a star, heart or ice
    // block is placed.
    void SkipTutorial() {
        Option::SetOption(Option::OptionType::ServicesPolicy, short(GameScene::kTermsVersion));
        for (int i = 0; i < Tutorial::kCount; ++i)
            Option::SetOption(std::string_view(Tutorial::Name(static_cast<Tutorial::eTutorial>(i))), 1);
    }

    void LoadGame() {
        SceneManager::LoadSceneAsync("Game");
        app.Step(2);
    }
    GameScene* Scene() const { return GameSceneProbe::Scene(); }
    BoardManager* Board() const {
        GameScene* s = Scene();
        return s ? s->boardManager() : nullptr;
    }
    // Loads the game and steps until the first fill has settled and the scene handled it.
    bool StartAndSettle() {
        LoadGame();
        return app.StepUntil(
            [this] { return Scene() && Scene()->IsFirstEndDrop() && GameSceneProbe::IsBoardSettled(); },
            1200);
    }
    bool StepUntilSettled(int maxFrames = 1200) {
        return app.StepUntil([] { return GameSceneProbe::IsBoardSettled(); }, maxFrames);
    }

    // A touch at window pixels (origin bottom-left), pressed and released on two frames.
    void Tap(glm::vec2 p) {
        _pending.push_back([=](InputState& in) { in.TouchDown(0, p); });
        app.Step();
        _pending.push_back([=](InputState& in) { in.TouchUp(0, p); });
        app.Step();
    }

    // A key pressed and released on two frames.
    void PressKey(KeyCode key) {
        _pending.push_back([=](InputState& in) { in.Key(key, true); });
        app.Step();
        _pending.push_back([=](InputState& in) { in.Key(key, false); });
        app.Step();
    }

    // The mouse pointer moved to window pixels (origin bottom-left), on the next frame.
    void MoveMouse(glm::vec2 p) {
        _pending.push_back([=](InputState& in) { in.MouseMove(p); });
        app.Step();
    }

    // Index of the first active big normal block on the board, or -1.
    int FindBigNormalBlock() const {
        BoardManager* board = Board();
        if (!board) return -1;
        for (int i = 0; i < board->_maxBlockCount; ++i)
            if (const Block* b = board->FindBlock(i); b && b->_blockData._isBig && b->_blockData._active &&
                                                      b->_blockData._type == BlockData::Type::Normal &&
                                                      b->_blockData._iceBlockCount <= 0)
                return i;
        return -1;
    }
    // Index of the first active small normal block without ice, or -1.
    int FindSmallNormalBlock() const {
        BoardManager* board = Board();
        if (!board) return -1;
        for (int i = 0; i < board->_maxBlockCount; ++i)
            if (const Block* b = board->FindBlock(i);
                b && !b->_blockData._isBig && b->_blockData._active && b->_blockData._bigLinkIndex < 0 &&
                b->_blockData._type == BlockData::Type::Normal && b->_blockData._iceBlockCount <= 0)
                return i;
        return -1;
    }
    // A counter of the board value changed in place, as a game that has come
    // that far would hold it (JSON names: plays, score, combo, countedTaps,
    // continuesUsed); the game's counters and labels follow.
    void SetCounter(const char* name, int value) {
        BoardManager* board = Board();
        ASSERT_TRUE(board && board->hasValue());
        nlohmann::json j = board->core().ToJson();
        j["counters"][name] = value;
        BoardCore changed = board->core();
        std::string error;
        ASSERT_TRUE(BoardCore::FromJson(j, changed, error)) << error;
        ASSERT_TRUE(board->ReplaceCounters(changed));
        Scene()->SyncCounters();
        Scene()->UpdateUI();
    }
    // Taps the block of a cell where it is drawn.
    void TapCell(int index) {
        glm::vec2 p;
        ASSERT_TRUE(GameSceneProbe::CellScreenPosition(index, p));
        Tap(p);
    }

    TestApp app;
    FakePlatform* fakes = nullptr;
    std::unique_ptr<UIToolkit> toolkit;
    std::unique_ptr<HeadlessApp> headless;

  private:
    std::vector<std::function<void(InputState&)>> _pending;
};
