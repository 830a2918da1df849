#pragma once

// Every kind of button the game shows, numbered from 0. Unscoped so that both MenuPlay and
// MyMenuItemType::MenuPlay read naturally at the call sites.
enum MyMenuItemType : int {
    MenuPlay = 0,
    MenuShop,
    MenuLeaders,
    MenuSettings,
    MenuSound,
    SelectGamePlay,
    SelectGameBuy,
    SelectGameAddCoins,
    DialogBack,
    PauseBack,
    PauseRestart,
    PauseExit,
    ShopFree,
    GamePause,
    GameHint,
    GameBuyHint,
    GameUndo,
    EndLevelNext,
    EndLevelShare,
    HelpOk,
    Left,
    Right,
    // One past the last kind: the number of kinds.
    MyMenuItemTypeCount
};
