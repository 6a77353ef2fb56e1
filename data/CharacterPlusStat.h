// Stat bonuses a row adds to a character.
#pragma once

class CharacterPlusStat {
  public:
    int _hp = 0;
    int _attack = 0;
    int _attack_m = 0;
    int _defence = 0;
    int _defence_m = 0;
    int _attackSpeed = 0;
    int _accuracy = 0;
    int _dodge = 0;
    float _criticalChance = 0;
    float _criticalDamage = 0;
    float _countAttack = 0;
};
