// A requirement or counter of a row: its kind, a condition and a value.
#pragma once

// Carries one criterion as three plain integers that start at zero, with named constants for the
// kinds; it holds no logic and checks nothing.
class CriteriaData {
  public:
    enum TYPE : int {
        Enchant = 1,
        Lv = 2,
        Grade = 3,
        Pub_Use = 1001,
        Bank_Use = 1011,
        Fruit_Buy = 1021,
        Fruit_Support = 1022,
        Fruit_Support_Job = 1023,
        Fruit_Support_Grade = 1024,
        Forge_Enchant_Success = 1031,
        Forge_Enchant_Fail = 1032,
        Tower_Battle = 1041,
        Tower_Battle_Win = 1042,
        Tower_Battle_Lose = 1043,
        Dungeon_Report = 1501,
        Dungeon_Clear_All = 1502,
        Dungeon_Clear_All_Title = 1503,
        Character_Enchant = 2001,
        Character_Combine = 2011,
        Character_Sell = 2021,
        Character_LevelUp = 2031,
        Character_Upgrade = 2041,
        Character_Support = 2051,
        Character_Inventory_Expansion = 2061,
        Item_Inventory_Expansion = 2501,
        Character_Recurit = 2701,
    };

    // Held as int rather than TYPE, so a number without a constant, such as the default 0, can be
    // stored too.
    int _type = 0;
    int _condition = 0;
    int _value = 0;
};
