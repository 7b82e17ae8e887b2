/*
 * Holds the identifier strings for rewarded-ad placements in one place, so that callers share a
 * constant instead of repeating a literal. The members are inline, so they need no source file.
 * Renaming a member affects code alone, but editing its text changes the identifier that callers
 * pass on.
 */
#pragma once
#include <string>

// Place names identifying a rewarded-ad button to the ad layer and to analytics.
class AwardAdParam {
public:
    static inline const std::string Ads_Shop_Ball_Diamond = "shop_ball_diamond";
    static inline const std::string Ads_Shop_Tail_Diamond = "shop_tail_diamond";
    static inline const std::string Ads_Shop_Ball_Unlock = "shop_ball_unlock";
    static inline const std::string Ads_Shop_Tail_Unlock = "shop_tail_unlock";
    static inline const std::string Ads_Stage_Ball = "stage_ball";
    static inline const std::string Ads_Stage_Tail = "stage_tail";
    static inline const std::string Win_Double = "win_double";
    static inline const std::string Game_Line = "game_line";
    static inline const std::string Game_Skill = "game_skill";
    static inline const std::string Game_Skip = "game_skip";
    static inline const std::string GameOver_Continue = "gameover_continue";
};
