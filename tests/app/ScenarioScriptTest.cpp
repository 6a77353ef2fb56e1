/*
 * Checks how scenario text becomes a list of commands, calling the parser directly without
 * starting the program. Parse reports success by its return value and fills the command list and
 * the error text passed to it. Commands of different kinds share a few general fields, such as
 * count, seconds and text, so the tests pin down which field each argument lands in. They also
 * check which commands run frames, and the exact message for lines that are refused.
 */
#include <gtest/gtest.h>

#include "app/ScenarioScript.h"

namespace {

TEST(ScenarioScriptTest, ParsesEveryCommand) {
    const std::string text =
        "# a comment\n"
        "pref Option_Sound int 0\n"
        "setting ads.primary.ready false\n"
        "frames 10\n"
        "wait 0.5   # trailing comment\n"
        "until-settled\n"
        "until-settled 4\n"
        "tap 0 7\n"
        "tap-object UI Root/Root/Pause\n"
        "press Agree1/cb\n"
        "key escape\n"
        "pause\n"
        "resume\n"
        "pref Name string two words\n"
        "dump out.json\n"
        "pinch -40.5 8 UI Root/Root/Picture\n";
    std::vector<ScenarioCommand> cmds;
    std::string error;
    ASSERT_TRUE(ScenarioScript::Parse(text, cmds, error)) << error;
    ASSERT_EQ(cmds.size(), 15u);
    EXPECT_EQ(cmds[0].kind, ScenarioCommand::Kind::Pref);
    EXPECT_FALSE(cmds[0].RunsFrames());
    EXPECT_EQ(cmds[2].count, 10);
    // The trailing comment must be cut off before the number is read.
    EXPECT_FLOAT_EQ(cmds[3].seconds, 0.5f);
    // Without an argument until-settled gets a limit of 30 seconds; the next command gives its
    // own, 4.
    EXPECT_FLOAT_EQ(cmds[4].seconds, 30.0f);
    EXPECT_FLOAT_EQ(cmds[5].seconds, 4.0f);
    // A tap has no row field: the row goes into count and the column into col.
    EXPECT_EQ(cmds[6].count, 0);
    EXPECT_EQ(cmds[6].col, 7);
    // An object path may contain spaces, so the rest of the line is taken as one argument.
    EXPECT_EQ(cmds[7].text, "UI Root/Root/Pause");
    EXPECT_EQ(cmds[8].text, "Agree1/cb");
    EXPECT_EQ(cmds[12].value, "two words");
    EXPECT_EQ(cmds[13].text, "out.json");
    EXPECT_EQ(cmds[13].line, 15);
    EXPECT_EQ(cmds[14].kind, ScenarioCommand::Kind::Pinch);
    EXPECT_TRUE(cmds[14].RunsFrames());
    // A pinch keeps its spread in seconds and its number of frames in count. The spread may be
    // negative or fractional, but not zero.
    EXPECT_FLOAT_EQ(cmds[14].seconds, -40.5f);
    EXPECT_EQ(cmds[14].count, 8);
    EXPECT_EQ(cmds[14].text, "UI Root/Root/Picture");
}

TEST(ScenarioScriptTest, DragWheelAndScreenshotTakePathsWithSpaces) {
    std::vector<ScenarioCommand> cmds;
    std::string error;
    // Here the path comes first and may contain spaces, so the numbers have to be told from it at
    // the end of the line. The two spaces before the 0 must not stay on the end of the path.
    ASSERT_TRUE(
        ScenarioScript::Parse("drag UI Root/Page/Drag Area  0 -700.5 20\n"
                              "wheel Root/Page/Content/List/View -3\n"
                              "screenshot shots/one frame.png\n",
                              cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, ScenarioCommand::Kind::Drag);
    EXPECT_EQ(cmds[0].text, "UI Root/Page/Drag Area");
    EXPECT_FLOAT_EQ(cmds[0].dx, 0.0f);
    EXPECT_FLOAT_EQ(cmds[0].dy, -700.5f);
    EXPECT_EQ(cmds[0].count, 20);
    EXPECT_TRUE(cmds[0].RunsFrames());
    EXPECT_EQ(cmds[1].kind, ScenarioCommand::Kind::Wheel);
    EXPECT_EQ(cmds[1].text, "Root/Page/Content/List/View");
    // The wheel's steps go into count, where the sign is kept.
    EXPECT_EQ(cmds[1].count, -3);
    EXPECT_TRUE(cmds[1].RunsFrames());
    EXPECT_EQ(cmds[2].kind, ScenarioCommand::Kind::Screenshot);
    EXPECT_EQ(cmds[2].text, "shots/one frame.png");
    // Taking a screenshot runs no frames, unlike the drag and the wheel above.
    EXPECT_FALSE(cmds[2].RunsFrames());
}

TEST(ScenarioScriptTest, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"frames 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"frames x\n", "line 1: frames needs a number of frames"},
        {"frames -2\n", "line 1: frames needs a number of frames"},
        {"wait\n", "line 1: wait needs a number of seconds"},
        {"wait 1s\n", "line 1: wait needs a number of seconds"},
        {"tap 8 0\n", "line 1: tap needs a row and a column from 0 to 7"},
        {"tap 1\n", "line 1: tap needs a row and a column from 0 to 7"},
        {"key enter\n", "line 1: key takes 'escape'"},
        {"pref K bool 1\n", "line 1: pref kind must be int, float or string"},
        {"pref K int 1.5\n", "line 1: pref int needs a whole number"},
        {"pause now\n", "line 1: pause takes no argument"},
        {"\n\ndump\n", "line 3: dump needs a file name"},
        {"pinch 0 5 A\n", "line 1: pinch needs a non-zero spread, a number of frames and an object path"},
        {"pinch 20 0 A\n", "line 1: pinch needs a non-zero spread, a number of frames and an object path"},
        {"pinch 20 5\n", "line 1: pinch needs a non-zero spread, a number of frames and an object path"},
        {"drag A 1 2\n", "line 1: drag needs an object path, a distance DX DY and a number of frames"},
        {"drag A 1 2 0\n", "line 1: drag needs an object path, a distance DX DY and a number of frames"},
        {"drag A x 2 5\n", "line 1: drag needs an object path, a distance DX DY and a number of frames"},
        {"wheel A\n", "line 1: wheel needs an object path and a non-zero number of steps (at most 1000)"},
        {"wheel A 0\n", "line 1: wheel needs an object path and a non-zero number of steps (at most 1000)"},
        {"wheel A 1.5\n", "line 1: wheel needs an object path and a non-zero number of steps (at most 1000)"},
        {"screenshot\n", "line 1: screenshot needs a file name"},
    };
    for (const Case& c : cases) {
        // A fresh list and error for each case keep one case's result from passing for the next
        // one's.
        std::vector<ScenarioCommand> cmds;
        std::string error;
        EXPECT_FALSE(ScenarioScript::Parse(c.text, cmds, error)) << c.text;
        // The message is compared whole, so a change to its wording in the parser has to be made
        // here too.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
