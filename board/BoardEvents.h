#pragma once
// The board's own event vocabulary, apart from the global event bus: a board event is a
// BoardValueType with an id, a value and a board position, delivered by MatchBoard to every
// board strategy in list order (see MatchBoard::SetBoardValue). The numbers are fixed: 34 has
// no member, and strategies and tools compare the values as integers.

namespace rw::board {

enum class BoardValueType : int {
    BVT_Null = 0,
    BVT_OnMouseDown = 1,
    BVT_CheckGems = 2,
    BVT_OnCellMouseLeave = 3,
    BVT_OnCellMouseEnter = 4,
    BVT_AllLevelStuffCleared = 5,
    BVT_CascadesFinished = 6,
    BVT_OutOfMoves = 7,
    BVT_ChipGet = 8,
    BVT_ChipFall = 9,
    BVT_TileGet = 10,
    BVT_CheckLevel = 11,
    BVT_CheckCrate = 12,
    BVT_CameraMoves = 13,
    BVT_GlowChipExplosion = 14,
    BVT_HiddenItemFound = 15,
    BVT_CollectItem = 16,
    BVT_CellBecomeVisibleOnMap = 17,
    BVT_RevealVeinsOnMap = 18,
    BVT_NewAreaUnlocked = 19,
    BVT_ObstacleEyeButtonPress = 20,
    BVT_FlyUsingPortal = 21,
    BVT_UnlockObstacle = 22,
    BVT_UnlockPortalLockedArea = 23,
    BVT_UnlockTreasureChest = 24,
    BVT_MouseLeaveOnUI = 25,
    BVT_ReceiveResource = 26,
    BVT_CaveLevelFinished = 27,
    BVT_NoMoreMove = 28,
    BVT_AllChipsCleared = 29,
    BVT_PowerUpUsed = 30,
    BVT_UpdateGoldBarsCounter = 31,
    BVT_EndBonus = 32,
    BVT_OnUIClicked = 33,
    BVT_AllLevelTilesCleared = 35,
    BVT_CollectPortalGem = 36,
    BVT_QuickReloadLevel = 37,
    BVT_MouseLeaveFromUI = 38,
    BVT_UnloadLevel = 39,
    BVT_ShineLevelTiles = 40,
    BVT_SaveLevel = 41,
    BVT_RestoreLevel = 42,
    BVT_UnlockTreasureChestByCheat = 43,
    BVT_DepleteVeinByCheat = 44,
    BVT_MovingToNewBoard = 45,
    BVT_ShowPortalSlots = 46,
    BVT_OnMouseDownOnCell = 47,
    BVT_BattleLevelFinished = 48,
    BVT_CollectGemBlockerKey = 49,
    BVT_CheckGemBlockerKey = 50,
    BVT_CameraMovesToBoard = 51,
    BVT_PowerUpCollected = 52,
    BVT_ClearFogOnCell = 53,
    BVT_ReturnPowerUp = 54,
    BVT_CameraMovedToBoard = 55,
    BVT_WonGold = 56,
    BVT_LastValue = 57,
};

// Why a group of cells left the board; passed with every match broadcast.
enum class RefreshType : int {
    RT_None = 0,   // a power-up or a line blast, outside a board refresh
    RT_Normal = 1, // a cascade, a landing or an effect asked for the refresh
    RT_Humman = 2, // the player's own swap asked for it
};

} // namespace rw::board
