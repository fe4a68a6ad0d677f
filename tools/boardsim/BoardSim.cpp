/*
 * Plays one level's board without a window and writes what happens on it as lines of text. Start
 * builds an engine, the game's data and the board scene, then steps frames until the board is
 * ready and at rest; Play turns one script line into a swap, power-up, wait or reshuffle and waits
 * for rest again. The lines come from two sides, events sent by the board and a frame-by-frame
 * comparison of its cells, and meet in a shared Recorder. Start replaces process-wide state such
 * as the clock, asset root and board factory, which TearDown puts back, so two simulations cannot
 * run at once. BoardSimMain wraps this in a command line.
 */
#include "tools/boardsim/BoardSim.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "app/GameWiring.h"
#include "app/Scenes.h"
#include "board/BoardEvents.h"
#include "board/IBoardStrategy.h"
#include "board/LevelSession.h"
#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/actions/FallCellAction.h"
#include "board/input/BoardMousePowerUpState.h"
#include "board/model/Cell.h"
#include "board/model/MapLoader.h"
#include "board/model/Mapweave.h"
#include "board/powerups/PowerUpsBase.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "rules/strategies/ObstaclesStrategy.h"
#include "core/UIConsts.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "rules/BoardFactory.h"
#include "rules/Reshuffle.h"

namespace rw::tools {

namespace {

namespace fs = std::filesystem;
using rw::board::BoardPauseType;
using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::GameBoardState;
using rw::board::MatchBoard;
using rw::board::MatchManager;
using rw::board::RefreshType;
using rw::profile::ChipType;

// The macro makes each case return its enumerator's own spelling, so the trace text follows a
// rename by itself. A value without a case here is traced as BVT_?.
const char* BoardValueName(BoardValueType type) {
    switch (type) {
#define RW_BVT_CASE(name)                                                                                    \
    case BoardValueType::name:                                                                               \
        return #name;
        RW_BVT_CASE(BVT_Null)
        RW_BVT_CASE(BVT_OnMouseDown)
        RW_BVT_CASE(BVT_CheckGems)
        RW_BVT_CASE(BVT_OnCellMouseLeave)
        RW_BVT_CASE(BVT_OnCellMouseEnter)
        RW_BVT_CASE(BVT_AllLevelStuffCleared)
        RW_BVT_CASE(BVT_CascadesFinished)
        RW_BVT_CASE(BVT_OutOfMoves)
        RW_BVT_CASE(BVT_ChipGet)
        RW_BVT_CASE(BVT_ChipFall)
        RW_BVT_CASE(BVT_TileGet)
        RW_BVT_CASE(BVT_CheckLevel)
        RW_BVT_CASE(BVT_CheckCrate)
        RW_BVT_CASE(BVT_CameraMoves)
        RW_BVT_CASE(BVT_GlowChipExplosion)
        RW_BVT_CASE(BVT_HiddenItemFound)
        RW_BVT_CASE(BVT_CollectItem)
        RW_BVT_CASE(BVT_CellBecomeVisibleOnMap)
        RW_BVT_CASE(BVT_RevealVeinsOnMap)
        RW_BVT_CASE(BVT_NewAreaUnlocked)
        RW_BVT_CASE(BVT_ObstacleEyeButtonPress)
        RW_BVT_CASE(BVT_FlyUsingPortal)
        RW_BVT_CASE(BVT_UnlockObstacle)
        RW_BVT_CASE(BVT_UnlockPortalLockedArea)
        RW_BVT_CASE(BVT_UnlockTreasureChest)
        RW_BVT_CASE(BVT_MouseLeaveOnUI)
        RW_BVT_CASE(BVT_ReceiveResource)
        RW_BVT_CASE(BVT_CaveLevelFinished)
        RW_BVT_CASE(BVT_NoMoreMove)
        RW_BVT_CASE(BVT_AllChipsCleared)
        RW_BVT_CASE(BVT_PowerUpUsed)
        RW_BVT_CASE(BVT_UpdateGoldBarsCounter)
        RW_BVT_CASE(BVT_EndBonus)
        RW_BVT_CASE(BVT_OnUIClicked)
        RW_BVT_CASE(BVT_AllLevelTilesCleared)
        RW_BVT_CASE(BVT_CollectPortalGem)
        RW_BVT_CASE(BVT_QuickReloadLevel)
        RW_BVT_CASE(BVT_MouseLeaveFromUI)
        RW_BVT_CASE(BVT_UnloadLevel)
        RW_BVT_CASE(BVT_ShineLevelTiles)
        RW_BVT_CASE(BVT_SaveLevel)
        RW_BVT_CASE(BVT_RestoreLevel)
        RW_BVT_CASE(BVT_UnlockTreasureChestByCheat)
        RW_BVT_CASE(BVT_DepleteVeinByCheat)
        RW_BVT_CASE(BVT_MovingToNewBoard)
        RW_BVT_CASE(BVT_ShowPortalSlots)
        RW_BVT_CASE(BVT_OnMouseDownOnCell)
        RW_BVT_CASE(BVT_BattleLevelFinished)
        RW_BVT_CASE(BVT_CollectGemBlockerKey)
        RW_BVT_CASE(BVT_CheckGemBlockerKey)
        RW_BVT_CASE(BVT_CameraMovesToBoard)
        RW_BVT_CASE(BVT_PowerUpCollected)
        RW_BVT_CASE(BVT_ClearFogOnCell)
        RW_BVT_CASE(BVT_ReturnPowerUp)
        RW_BVT_CASE(BVT_CameraMovedToBoard)
        RW_BVT_CASE(BVT_WonGold)
        RW_BVT_CASE(BVT_LastValue)
#undef RW_BVT_CASE
    }
    return "BVT_?";
}

// The switches of this and the next two functions have no default; a value outside the listed ones
// drops out of the switch and gets the name ending in a question mark.
const char* RefreshName(RefreshType type) {
    switch (type) {
    case RefreshType::RT_None:
        return "RT_None";
    case RefreshType::RT_Normal:
        return "RT_Normal";
    case RefreshType::RT_Humman:
        return "RT_Humman";
    }
    return "RT_?";
}

const char* StateName(GameBoardState state) {
    switch (state) {
    case GameBoardState::GBS_Normal:
        return "GBS_Normal";
    case GameBoardState::GBS_LevelTilesCleared:
        return "GBS_LevelTilesCleared";
    case GameBoardState::GBS_Failed:
        return "GBS_Failed";
    case GameBoardState::GBS_Win:
        return "GBS_Win";
    case GameBoardState::GBS_PlayStartAnim:
        return "GBS_PlayStartAnim";
    case GameBoardState::GBS_BlowingAllBeforeFinish:
        return "GBS_BlowingAllBeforeFinish";
    case GameBoardState::GBS_StartLevelAnimation:
        return "GBS_StartLevelAnimation";
    case GameBoardState::GBS_Unloading:
        return "GBS_Unloading";
    }
    return "GBS_?";
}

const char* PauseName(BoardPauseType pause) {
    switch (pause) {
    case BoardPauseType::BPT_None:
        return "BPT_None";
    case BoardPauseType::BPT_Input:
        return "BPT_Input";
    case BoardPauseType::BPT_Strategys:
        return "BPT_Strategys";
    case BoardPauseType::BPT_Actions:
        return "BPT_Actions";
    }
    return "BPT_?";
}

std::string Pos(BoardPos pos) {
    return std::to_string(pos.x) + "," + std::to_string(pos.y);
}

std::string Pos(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// The number is cast to ChipType unchecked; Compare and TracePicture pass kinds read from cells
// that hold a piece.
std::string KindName(int kind) {
    return rw::profile::EnumName(static_cast<ChipType>(kind));
}

// What the trace is written into; shared with the recording strategy and the bus handler,
// which the board and the bus may keep after the BoardSim is gone.
struct Recorder {
    // Grows by whole lines, each ended by a newline, and is not cleared during a run.
    std::string trace;
    // Follows the record option at first; TearDown turns it off so that destroying the board adds
    // nothing to the trace.
    bool on = true;
    // Raised by the OnUsedMove handler even while the trace is off, because Swap and UsedMoves
    // read it.
    int usedMoves = 0;
    // The level being played, as the board got it; its score is the one the trace shows.
    std::weak_ptr<rw::board::LevelSession> level;

    // The session is held weakly, so the recorder does not keep a finished level alive. Before
    // OnInit, or once the session is gone, the score reads 0.
    int Score() const {
        const std::shared_ptr<rw::board::LevelSession> session = level.lock();
        return session ? session->Score() : 0;
    }

    void Line(const std::string& text) {
        if (on) {
            trace += text;
            trace += '\n';
        }
    }
};

// First in the board's strategy list: sees every board event in the order it is sent.
class TraceStrategy final : public rw::board::IBoardStrategy {
public:
    explicit TraceStrategy(std::shared_ptr<Recorder> recorder) : _rec(std::move(recorder)) {}

    // Writes one line per match with the cells sorted by row, then by column, so the text does not
    // depend on the order in which the board lists them. Cells 3,1 2,1 and 5,0 are written as 5,0
    // 2,1 3,1. Null entries are skipped.
    void OnMatch(MatchBoard&, RefreshType type, BoardPos lastCell, const std::vector<Cell*>& aCell) override {
        if (!_rec->on) {
            return; // no trace: the line would be thrown away
        }
        std::vector<BoardPos> cells;
        for (const Cell* cell : aCell) {
            if (cell) {
                cells.push_back(cell->BoardPos);
            }
        }
        std::sort(cells.begin(), cells.end(),
                  [](BoardPos a, BoardPos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        std::string line = std::string("match ") + RefreshName(type) + " last " + Pos(lastCell) + ":";
        for (BoardPos pos : cells) {
            line += " " + Pos(pos);
        }
        _rec->Line(line);
    }
    void Update(MatchBoard&, float) override {}
    // Runs with or without a trace, as Score needs the session in both cases.
    void OnInit(MatchBoard& board) override { _rec->level = board.SessionPtr(); }
    void OnUnInit() override {}
    // Fields equal to zero are left out to keep the lines short. An event for cell 0,0 therefore
    // reads the same as one without a position.
    void OnSetValue(MatchBoard&, BoardValueType type, int id, float value, BoardPos boardPos) override {
        if (!_rec->on) {
            return;
        }
        std::ostringstream line;
        line << "event " << BoardValueName(type);
        if (id != 0) {
            line << " id " << id;
        }
        if (value != 0.0f) {
            line << " value " << value;
        }
        if (boardPos.x != 0 || boardPos.y != 0) {
            line << " at " << Pos(boardPos);
        }
        _rec->Line(line.str());
    }
    void OnLevelComplete(MatchBoard&) override {}

private:
    std::shared_ptr<Recorder> _rec;
};

// A cell as the frame comparison sees it.
struct CellState {
    // The ChipType as a number; 0 stands for no piece, including the placeholder and a missing
    // cell.
    int kind = 0;
    uint64_t object = 0; // the piece's art object, 0 without one
};

// Packs the object's id into one number, index in the upper 32 bits and generation in the lower.
// Index 5 with generation 2 gives 21474836482. With the generation in the key, two objects that
// share an index but differ in generation count as different pieces.
uint64_t ObjectKey(const Cell& cell) {
    const eng::GameObject* piece = cell.ChipObject.Get();
    if (!piece) {
        return 0;
    }
    const eng::ObjectId id = piece->GetObjectId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Reads the file as raw bytes, without newline translation. When it cannot be opened, text keeps
// its old content; an empty file succeeds with an empty string.
bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// A temporary folder for the overlay asset root.
fs::path MakeTempFolder() {
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("boardsim-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false for a folder that already exists, so a returned folder
        // was made by this call and may be deleted whole later. After 100 failed names the result
        // is an empty path, which callers have to test for.
        if (fs::create_directory(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

// Accepts a text only when it is a number to its last character: "12" gives 12, while "12a" stops
// after two of three characters and gives nothing. A number too large for int makes stoi throw,
// which also ends as nothing.
std::optional<int> ParseInt(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        size_t used = 0;
        const std::string copy(text);
        const int value = std::stoi(copy, &used);
        if (used != copy.size()) {
            return std::nullopt;
        }
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Splits at any run of white space, so a blank line gives an empty list and a carriage return at
// the line's end disappears.
std::vector<std::string> Words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

} // namespace

// Holds everything one simulation owns. The flags and saved values next to the global settings
// record which of them Start has already replaced, so that TearDown can undo a start that stopped
// halfway.
struct BoardSim::Impl {
    BoardSimOptions options;
    // Shared by copies of the pointer with the log sink, the two event handlers and the
    // TraceStrategy, so none of them can outlive what it writes to.
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    std::string error;
    bool started = false;

    std::unique_ptr<eng::Engine> ownEngine;
    bool clockSet = false;
    fs::path savedRoot;
    bool rootChanged = false;
    fs::path overlay;
    MatchManager::BoardFactory savedFactory;
    bool factorySet = false;
    // Negative while no sink has been added; TearDown tests for that before removing it.
    int logSink = -1;
    bool scoreSubscribed = false;

    eng::Handle<MatchManager> manager;
    eng::Handle<rw::board::MapLoader> loader;

    // The board as the last compared frame left it, row after row: cell x,y is at y * width + x.
    std::vector<CellState> cells;
    int width = 0;
    int height = 0;
    GameBoardState lastState = GameBoardState::GBS_Normal;
    BoardPauseType lastPause = BoardPauseType::BPT_None;
    // Frames in a row with nothing moving and nothing changed.
    int quietFrames = 0;
    // The rest line was written and nothing has happened since.
    bool restReported = false;
    int frames = 0;

    // The game time of one frame. The fast option wins over frameStep; otherwise a positive
    // frameStep is used up to a third of a second, and zero or a negative value means the default.
    float Step() const {
        if (options.fast) {
            return FastStep;
        }
        return options.frameStep > 0 ? std::min(options.frameStep, 1.0f / 3.0f) : FrameStep;
    }
    // Turns the limit on game time into a number of frames, so a longer step gives fewer frames
    // and the same limit in seconds.
    int MaxFrames() const { return static_cast<int>(MaxWaitSeconds / Step()); }

    // Keeps the reason and returns false, so a caller can fail with a single return statement. A
    // later failure overwrites an earlier reason.
    bool Fail(std::string reason) {
        error = std::move(reason);
        return false;
    }

    // Null until Start has found the manager and the manager has its board. It is looked up again
    // on each call because the handle can lose its object.
    MatchBoard* Board() const {
        MatchManager* mm = manager.Get();
        return mm ? mm->GetBoard() : nullptr;
    }

    rw::board::Mapweave::Map* Map() const {
        MatchManager* mm = manager.Get();
        return mm ? mm->LoadedMap() : nullptr;
    }

    // One frame of the engine, then what changed on the board.
    void Frame() {
        ++frames;
        eng::Engine& engine = eng::Engine::Current();
        engine.Step(Step());
        engine.input().EndFrame();
        if (options.record) {
            // Compare ends by calling Quiet itself, so the quiet count advances once per frame on
            // either branch.
            Compare();
        } else {
            // Without a trace no snapshot is taken, so rest is judged by falling pieces and camera
            // movement alone.
            Quiet(false);
        }
    }

    // Counts the frames in which nothing moved and nothing changed.
    void Quiet(bool changed) {
        MatchBoard* board = Board();
        const bool moving = rw::board::FallCellAction::FallCount() > 0 || (board && board->IsCameraMoving);
        if (changed || moving) {
            quietFrames = 0;
            // Movement ends the earlier rest, so the next one gets a rest line of its own.
            restReported = false;
        } else {
            ++quietFrames;
        }
    }

    // Reads the whole map into plain values, so that two frames can be compared after the cells
    // themselves have changed. The result is empty when there is no map; a null cell stays at kind
    // 0 and object 0.
    std::vector<CellState> Snapshot() const {
        std::vector<CellState> now;
        const rw::board::Mapweave::Map* map = Map();
        if (!map) {
            return now;
        }
        now.resize(static_cast<size_t>(map->Width) * static_cast<size_t>(map->Height));
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                if (const Cell* cell = map->GetCell(x, y)) {
                    // On a map 9 wide, cell 4,2 goes to index 2 * 9 + 4 = 22.
                    CellState& state = now[static_cast<size_t>(y * map->Width + x)];
                    // The map's placeholder is no piece yet.
                    const bool piece =
                        cell->ChipType > ChipType::None && cell->ChipType != ChipType::AvailableForPlacement;
                    state.kind = piece ? static_cast<int>(cell->ChipType) : 0;
                    state.object = piece ? ObjectKey(*cell) : 0;
                }
            }
        }
        return now;
    }

    // The pieces' moves since the last frame. A piece keeps its art object when it falls or is
    // swapped, so an object found elsewhere has moved there; an object seen nowhere before is a
    // new piece, unless its cell kept its kind (the art was only rebuilt).
    void Compare() {
        MatchBoard* board = Board();
        std::vector<CellState> now = Snapshot();
        // Taken from the map before comparing, because the helper below divides indices by width.
        if (const rw::board::Mapweave::Map* map = Map()) {
            width = map->Width;
            height = map->Height;
        }
        bool changed = false;
        // The first snapshot, or one of another size, has nothing to be compared with: it only
        // becomes the new baseline and no piece lines are written.
        if (now.size() == cells.size() && !now.empty()) {
            // Both tables lead from an art object to its cell index, one for the last frame and
            // one for this frame. Object 0 is left out, as it means that there is no object to
            // follow.
            std::unordered_map<uint64_t, size_t> before;
            for (size_t i = 0; i < cells.size(); ++i) {
                if (cells[i].object != 0) {
                    before[cells[i].object] = i;
                }
            }
            std::unordered_map<uint64_t, size_t> after;
            for (size_t i = 0; i < now.size(); ++i) {
                if (now[i].object != 0) {
                    after[now[i].object] = i;
                }
            }
            // The way back from an index to column and row: with width 9, 22 gives 22 % 9 = 4 and
            // 22 / 9 = 2, written 4,2.
            auto at = [this](size_t i) {
                return Pos(static_cast<int>(i) % width, static_cast<int>(i) / width);
            };
            // Collected apart and written group by group at the end, so the lines of a frame have
            // a fixed order by sort and, within a sort, by cell index.
            std::vector<std::string> removed, moved, swapped, added, kinds;
            for (size_t i = 0; i < now.size(); ++i) {
                const CellState& was = cells[i];
                const CellState& is = now[i];
                if (is.object != 0) {
                    auto from = before.find(is.object);
                    if (from != before.end() && from->second != i) {
                        const size_t j = from->second;
                        // It is a swap when the piece that stood here now stands where the new one
                        // came from. With A in cell 3 and B in cell 4 one frame, and B in 3 and A
                        // in 4 the next, cell 3 finds B's old place 4 and A now there.
                        const bool exchange = was.object != 0 && now[j].object == was.object;
                        if (exchange) {
                            // The same pair comes up from both of its cells; only the lower index
                            // writes it, so cells 3 and 4 give one line.
                            if (j > i) {
                                swapped.push_back("swap " + at(i) + " " + at(j));
                            }
                        } else {
                            // Any move that is not an exchange is written as a fall, whatever its
                            // direction.
                            moved.push_back("fall " + at(j) + ">" + at(i) + " " + KindName(is.kind));
                        }
                        // The kind is compared with the cell the piece came from, not with this
                        // cell's former piece, so a piece that changes while moving gets both
                        // lines.
                        if (is.kind != cells[j].kind) {
                            kinds.push_back("changed " + at(i) + " " + KindName(cells[j].kind) + ">" +
                                            KindName(is.kind));
                        }
                        continue;
                    }
                    // The same object in the same place: only its kind can have changed.
                    if (from != before.end()) {
                        if (is.kind != was.kind) {
                            kinds.push_back("changed " + at(i) + " " + KindName(was.kind) + ">" +
                                            KindName(is.kind));
                        }
                        continue;
                    }
                }
                // No known object here now: a new piece, a rebuilt one, or none.
                const bool wasHereAndStayed =
                    was.kind > 0 && (was.object == 0 || !after.contains(was.object));
                if (is.kind > 0) {
                    // The old piece's object is nowhere on the board and an unknown one stands
                    // here with the same kind. This counts as the same piece with rebuilt art, so
                    // nothing is written.
                    if (wasHereAndStayed && was.kind == is.kind) {
                        continue;
                    }
                    // The same case with another kind is taken as the piece turning into something
                    // else, not as a removal followed by a new piece.
                    if (wasHereAndStayed) {
                        kinds.push_back("changed " + at(i) + " " + KindName(was.kind) + ">" +
                                        KindName(is.kind));
                        continue;
                    }
                    // Reached when the cell was empty before or when its old piece has moved to
                    // another cell; the piece now here is then a new arrival.
                    added.push_back("new " + at(i) + " " + KindName(is.kind));
                }
            }
            // Removals need a second pass that starts from the old cells, since a piece that is
            // gone does not show up in the new snapshot.
            for (size_t i = 0; i < cells.size(); ++i) {
                const CellState& was = cells[i];
                if (was.kind <= 0) {
                    continue;
                }
                // A piece with an object is gone when the object is nowhere on the board. One
                // without an object can only be judged by its cell being empty now.
                const bool gone = was.object != 0 ? !after.contains(was.object) : now[i].kind <= 0;
                // A piece whose art was rebuilt in place is still there.
                const bool stillHere = now[i].kind > 0 && !before.contains(now[i].object);
                // If a known piece has dropped into the cell, its object is in the earlier table,
                // so the old piece is still reported as removed. An unknown object there has
                // already been handled above as a rebuilt or changed piece.
                if (gone && !stillHere) {
                    removed.push_back("removed " + at(i) + " " + KindName(was.kind));
                }
            }
            for (auto* group : {&swapped, &removed, &moved, &added, &kinds}) {
                for (const std::string& line : *group) {
                    rec->Line(line);
                }
                changed = changed || !group->empty();
            }
        }
        // Has to come after the comparison, which still reads the old cells. It also happens when
        // the sizes differ, so the next frame compares with the current map.
        cells = std::move(now);
        if (board) {
            // Only differences from the last seen value are written, so a state that lasts many
            // frames gives one line.
            if (board->BoardState != lastState) {
                lastState = board->BoardState;
                rec->Line(std::string("state ") + StateName(lastState));
            }
            if (board->PauseType != lastPause) {
                lastPause = board->PauseType;
                rec->Line(std::string("pause ") + PauseName(lastPause));
            }
        }
        // Only the piece groups set the flag. A new state or pause writes its line but does not by
        // itself hold off the rest.
        Quiet(changed);
    }

    bool AtRest() const {
        MatchManager* mm = manager.Get();
        // Two quiet frames: the refresh a last landing schedules runs in the frame after it.
        return mm && mm->MapInitialized() && Board() && quietFrames >= 2;
    }

    // Tests before it runs a frame, so a board already at rest costs no game time. The wait is
    // bounded by MaxFrames, so a board that keeps moving ends in an error instead of an endless
    // loop.
    bool WaitForRest() {
        for (int frame = 0; frame < MaxFrames(); ++frame) {
            if (AtRest()) {
                // Several waits can fall into one rest, such as the end of one command and the
                // start of the next; the flag keeps that to one line.
                if (!restReported) {
                    const rw::profile::MatchLevelData& level = Board()->MatchBoardData();
                    rec->Line("rest moves " + std::to_string(level.MoveCount) + " used " +
                              std::to_string(level.MovesUsed));
                    restReported = true;
                }
                return true;
            }
            Frame();
        }
        return Fail("the board did not come to rest within " +
                    std::to_string(static_cast<int>(MaxWaitSeconds)) + " s of game time");
    }

    // Draws the map with one character per cell and one line per row. The tests run in order, so a
    // piece hides the ground under it, and only a cell without a piece shows as edge, empty or
    // blank.
    std::string Picture() const {
        std::string out;
        const rw::board::Mapweave::Map* map = Map();
        if (!map) {
            return out;
        }
        for (int y = 0; y < map->Height; ++y) {
            std::string row;
            for (int x = 0; x < map->Width; ++x) {
                const Cell* cell = map->GetCell(x, y);
                if (!cell) {
                    row += ' ';
                } else if (cell->ChipType > ChipType::None &&
                           cell->ChipType != ChipType::AvailableForPlacement) {
                    row += KindLetter(static_cast<int>(cell->ChipType));
                } else if (cell->IsBorder() && !cell->Enabled) {
                    row += '#';
                } else if (cell->Enabled) {
                    row += '.';
                } else {
                    row += ' ';
                }
            }
            // Blanks at the right end are cut, so a row's length tells nothing about the map's
            // width.
            while (!row.empty() && row.back() == ' ') {
                row.pop_back();
            }
            out += row + "\n";
        }
        return out;
    }

    // Writes a legend of the kinds now on the board, sorted by letter, and then the picture.
    void TracePicture() {
        std::map<char, int> present;
        const rw::board::Mapweave::Map* map = Map();
        if (map) {
            for (int y = 0; y < map->Height; ++y) {
                for (int x = 0; x < map->Width; ++x) {
                    const Cell* cell = map->GetCell(x, y);
                    if (cell && cell->ChipType > ChipType::None &&
                        cell->ChipType != ChipType::AvailableForPlacement) {
                        // The letter is the key, so a kind found on many cells appears once. Kinds
                        // that share the question mark leave a single entry, that of the last one
                        // scanned.
                        present[KindLetter(static_cast<int>(cell->ChipType))] =
                            static_cast<int>(cell->ChipType);
                    }
                }
            }
        }
        std::string legend = "picture";
        for (const auto& [letter, kind] : present) {
            legend += std::string(" ") + letter + "=" + KindName(kind);
        }
        rec->Line(legend);
        std::istringstream rows(Picture());
        for (std::string row; std::getline(rows, row);) {
            // Rows are indented to set them apart from other trace lines; an empty row stays empty
            // instead of becoming two blanks.
            rec->Line(row.empty() ? row : "  " + row);
        }
    }

    // The real asset root seen through a temporary one whose Levels folder also holds the map.
    bool MakeOverlay(const fs::path& mapFile, const std::string& name) {
        const fs::path real = eng::Assets::Root();
        overlay = MakeTempFolder();
        if (overlay.empty()) {
            return Fail("cannot make a temporary asset folder");
        }
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(real, ec)) {
            const std::string entryName = entry.path().filename().string();
            // The Levels folder is not linked but made anew below, because a link added inside a
            // linked folder would land in the real one.
            if (entryName == "Levels") {
                continue;
            }
            // The path is made absolute because a relative link target is resolved from the link's
            // own folder, not from the working folder.
            fs::create_symlink(fs::absolute(entry.path()), overlay / entryName, ec);
        }
        if (ec) {
            return Fail("cannot link the asset folder " + real.string() + ": " + ec.message());
        }
        const fs::path levels = overlay / "Levels";
        fs::create_directory(levels, ec);
        for (const fs::directory_entry& entry : fs::directory_iterator(real / "Levels", ec)) {
            // A level of the same name is left out whatever its extension, so that the given map
            // takes its place.
            if (entry.path().stem().string() != name) {
                fs::create_symlink(fs::absolute(entry.path()), levels / entry.path().filename(), ec);
            }
        }
        fs::create_symlink(fs::absolute(mapFile), levels / (name + mapFile.extension().string()), ec);
        if (ec) {
            return Fail("cannot link the map into the asset folder: " + ec.message());
        }
        // The old root is noted before the switch. If an earlier step failed, rootChanged stays
        // false and TearDown deletes the overlay without touching the root.
        savedRoot = real;
        rootChanged = true;
        eng::Assets::SetRoot(overlay);
        return true;
    }

    // Builds everything the board needs, in an order that matters: engine, clock and seeds first,
    // then the overlay, game data and player, then the factory and handlers, and the scene last.
    // Returns false with the reason in error; what was set up until then is left for TearDown.
    bool Start() {
        if (started) {
            return Fail("already started");
        }
        // Set before anything can fail, so a failed start cannot be tried again on the same
        // object.
        started = true;
        std::string mapName;
        if (!options.mapFile.empty()) {
            const fs::path file(options.mapFile);
            std::string text;
            // Reads the file only to report an unreadable one early; the text is not used further.
            // Of the path just the stem is kept as the level's name, so maps/foo.tmx becomes foo.
            if (!ReadFile(file, text)) {
                return Fail("cannot read " + options.mapFile);
            }
            mapName = file.stem().string();
        }
        if (eng::Engine::HasCurrent()) {
            // The root object is a one-per-engine singleton: once gone, an engine never gets
            // another, so every board gets an engine of its own.
            return Fail("an engine is already running; the board runs on an engine of its own");
        }
        ownEngine = std::make_unique<eng::Engine>();
        // A clock with a fixed start keeps the board from depending on the day or time of the run.
        eng::Clock::Set(std::make_shared<eng::ManualClock>(eng::DateTime::FromDate(2026, 1, 1)));
        clockSet = true;
        eng::Engine& engine = eng::Engine::Current();
        // Both streams are seeded before the data and the board are made, so what they give comes
        // from the seed and not from earlier use in the same process.
        eng::Random::Rules().Seed(options.seed);
        eng::Random::Cosmetic().Seed(options.seed);
        if (options.fast) {
            // A whole second per frame must not be clamped.
            engine.time().maximumDeltaTime = FastStep;
        }
        // The sink holds its own share of the recorder. Info messages are dropped; messages of
        // other levels enter the trace in the order they occur.
        logSink = eng::Log::AddSink([rec = rec](eng::LogLevel level, const std::string& text) {
            if (level != eng::LogLevel::Info) {
                rec->Line(std::string(eng::LogLevelName(level)) + " " + text);
            }
        });

        // The root must be switched before the steps below load game data and the scene through
        // it.
        if (!mapName.empty() && !MakeOverlay(options.mapFile, mapName)) {
            return false;
        }

        // The board's art comes from templates whose component types the game registers at start.
        rw::app::RegisterComponentTypes();
        // No window opens on the simulated board, so its puzzle obstacles know of no puzzle level
        // and open as their item lands.
        rw::rules::ObstaclesStrategy::MinigameLevelsCount = nullptr;

        // The root object as the start point makes it, with the game's data and a new player.
        eng::GameObject* rootGo = engine.CreateGameObject("GameManager");
        // The scene is loaded further down, and the root object has to survive that.
        engine.DontDestroyOnLoad(rootGo);
        auto* gm = rootGo->AddComponent<rw::core::GameManager>();
        // The hooks are wired before Initialize and before loadGameData is called through them.
        // The missing game data is caught right after, because the level table is read from it.
        rw::app::WireGameManager(*gm, {});
        gm->Initialize();
        gm->hooks.loadGameData();
        if (!gm->GameData) {
            return Fail("the game data did not load");
        }
        rw::profile::GameData& data = *gm->GameData;
        if (!mapName.empty()) {
            auto& rows = data.LevelsData.dataArray;
            // Levels count from 1 and rows from 0, so level 12 uses rows[11]. The range is tested
            // first because the row is written to.
            if (options.level < 1 || options.level > static_cast<int>(rows.size())) {
                return Fail("level " + std::to_string(options.level) +
                            " has no row in the balance table (1 to " + std::to_string(rows.size()) + ")");
            }
            rw::profile::Match3BalanceData& row = rows[static_cast<size_t>(options.level - 1)];
            // The row keeps its other balance values; only the map's name and its flip are
            // replaced, so the given map is played under that level's rules.
            row.filename = mapName;
            row.flipped = false;
            data.LevelTestingEnabled = false;
        } else if (options.level < 1) {
            return Fail("level " + std::to_string(options.level) + " is not a level number");
        }
        gm->Player().CurrentLevelNumber = options.level;
        // Called after the level number is set and before the board exists, so the callback sees
        // the chosen level and its changes are there when the board is built.
        if (options.preparePlayer) {
            options.preparePlayer(gm->Player());
        }

        // The rules' factory, with the recorder in front of the twenty strategies.
        savedFactory = MatchManager::GetBoardFactory();
        factorySet = true;
        MatchManager::BoardFactory factory = rw::rules::MakeBoardFactory();
        auto strategies = factory.strategies;
        // The rules' own function was copied out first, as this assignment replaces it. The
        // wrapper calls that copy and moves its strategies in behind the recorder with their order
        // kept.
        factory.strategies = [strategies, rec = rec](const MatchManager::StrategySetup& setup) {
            std::vector<std::unique_ptr<rw::board::IBoardStrategy>> list;
            list.push_back(std::make_unique<TraceStrategy>(rec));
            for (auto& strategy : strategies(setup)) {
                list.push_back(std::move(strategy));
            }
            return list;
        };
        // Must be in place before the scene is loaded, since the board is built from it during the
        // frames that follow.
        MatchManager::SetBoardFactory(std::move(factory));

        // The recorder's address serves as the key of both subscriptions; TearDown removes them
        // with the same address and an empty function.
        rw::core::EventManager::OnAddScorePoints += rw::core::MethodContainer(
            rec.get(),
            std::function<void(const rw::core::EventDataPtr&)>([rec = rec](const rw::core::EventDataPtr& d) {
                const rw::core::EventValue* points = d ? d->Find(rw::core::EventKeys::points) : nullptr;
                // An event without data, or without an int under the points key, is written as 0
                // points.
                const int value = points ? points->TryAs<int>().value_or(0) : 0;
                // The board has added the points to the level before it reports them.
                if (rec->on) {
                    rec->Line("score +" + std::to_string(value) + " total " + std::to_string(rec->Score()));
                }
            }));
        rw::core::EventManager::OnUsedMove += rw::core::MethodContainer(
            rec.get(),
            std::function<void(const rw::core::EventDataPtr&)>([rec = rec](const rw::core::EventDataPtr& d) {
                ++rec->usedMoves;
                if (!rec->on) {
                    return;
                }
                std::string line = "move used";
                for (std::string_view key :
                     {rw::core::EventKeys::firstCell, rw::core::EventKeys::secondCell}) {
                    // A missing or null cell is written as a question mark, so the line still has
                    // two places after its words.
                    const rw::core::EventValue* value = d ? d->Find(key) : nullptr;
                    const Cell* cell = value ? value->TryAs<Cell*>().value_or(nullptr) : nullptr;
                    line += cell ? " " + Pos(cell->BoardPos) : " ?";
                }
                rec->Line(line);
            }));
        scoreSubscribed = true;

        // The board scene; of its interface only the canvas the manager waits for.
        rw::app::SceneOptions scenes;
        scenes.buildSceneInterface = [](eng::Engine& e, rw::core::UIConsts::SCENE_ID id) {
            if (id == rw::core::UIConsts::SCENE_ID::MATCH3 &&
                !e.Find(rw::board::MatchManager::CanvasObjectName)) {
                e.CreateGameObject(rw::board::MatchManager::CanvasObjectName)->AddComponent<eng::Canvas>();
            }
        };
        rw::app::RegisterScenes(engine, scenes);
        const auto sceneIndex = static_cast<size_t>(rw::core::UIConsts::SCENE_ID::MATCH3);
        engine.LoadScene(std::string(rw::core::UIConsts::SCENE_NAMES[sceneIndex]));

        std::ostringstream header;
        header << "boardsim "
               << (mapName.empty() ? "level " + std::to_string(options.level)
                                   : "map " + mapName + " as level " + std::to_string(options.level))
               << " seed " << options.seed << (options.fast ? " fast" : "");
        rec->Line(header.str());

        for (int frame = 0; frame < MaxFrames(); ++frame) {
            Frame();
            // The manager is looked for after each frame until it turns up, because it comes into
            // being with the scene. Its loader is kept too, for the error test below.
            if (!manager) {
                if (auto* found = engine.FindObjectOfType<MatchManager>()) {
                    manager = found;
                    loader = found->Map;
                }
            }
            const rw::board::MapLoader* mapLoader = loader.Get();
            // A load error ends the start at once, instead of letting the wait run to its time
            // limit.
            if (mapLoader && !mapLoader->LoadError.empty()) {
                return Fail("the map failed to load: " + mapLoader->LoadError);
            }
            if (manager && manager->MapInitialized() && Board()) {
                break;
            }
        }
        MatchBoard* board = Board();
        // The loop also ends when its frames run out, so the conditions are tested again here.
        if (!manager || !manager->MapInitialized() || !board) {
            return Fail("the board was not built within " + std::to_string(static_cast<int>(MaxWaitSeconds)) +
                        " s of game time");
        }
        if (options.fast) {
            // Nothing of the board runs in fixed steps, so one per frame spares the engine seven
            // idle walks over every component. Not before: the map's build paces itself by the
            // fixed step.
            engine.time().fixedDeltaTime = FastStep;
        }
        // The handle is filled only after Frame has returned, so Compare may not have looked at
        // this board yet. Taking its state and pause as the baseline keeps the starting values
        // from being traced as changes.
        lastState = board->BoardState;
        lastPause = board->PauseType;
        if (!WaitForRest()) {
            return false;
        }
        // After the first rest: what the set-up and the first frames did is done by then, in
        // whatever frame step.
        const rw::profile::MatchLevelData& level = board->MatchBoardData();
        const rw::board::BoardRect& rect = board->ActiveRect;
        std::ostringstream info;
        // The size comes from Compare, which runs only while recording; without recording this
        // line is dropped by the recorder anyway.
        info << "board " << width << "x" << height << " area " << level.ActiveArea << " rect " << rect.left
             << "," << rect.top << ".." << rect.right << "," << rect.bottom << " moves " << level.MoveCount;
        rec->Line(info.str());
        TracePicture();
        return true;
    }

    // Starts a swap and returns without waiting; Play does the waiting. Needs a running board,
    // which Play has tested. Whether the two cells may be swapped is left to SwapCell, whose
    // refusal becomes an error.
    bool Swap(BoardPos a, BoardPos b) {
        MatchBoard* board = Board();
        Cell* first = board->GetCell(a);
        Cell* second = board->GetCell(b);
        if (!first || !second) {
            return Fail("swap " + Pos(a) + " " + Pos(b) + ": no cell there");
        }
        // Read before SwapCell, because the OnUsedMove handler can raise the count during that
        // call.
        const int used = rec->usedMoves;
        if (!board->SwapCell(first, second)) {
            return Fail("swap " + Pos(a) + " " + Pos(b) + " refused by the board");
        }
        // An accepted swap is announced to the HUD at once; one that matches nothing goes
        // there and back without touching the cells, so the trace would not show it otherwise.
        if (rec->usedMoves == used) {
            rec->Line("swap and back " + Pos(a) + " " + Pos(b));
        }
        return true;
    }

    // Fires a power-up as the player does: a targeted kind through the targeting input state
    // (the count spent there; one is granted first when the profile holds none, and the trace
    // says so), a kind without a target started at once as its button or charger does. Then
    // lets it run out, and the area refresh it schedules after its end.
    bool UsePowerUp(const std::string& name, BoardPos pos) {
        using rw::profile::PowerUpType;
        MatchBoard* board = Board();
        std::optional<PowerUpType> type;
        // The word is compared with the lower-cased enum names of kinds 1 to 6, so commands have
        // to be written in lower case.
        for (int k = 1; k <= 6; ++k) {
            std::string kind = rw::profile::EnumName(static_cast<PowerUpType>(k));
            std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
            if (kind == name) {
                type = static_cast<PowerUpType>(k);
            }
        }
        const std::string what = "power " + name + " " + Pos(pos);
        if (!type) {
            return Fail(what + ": no such power-up (boots, bomb, lightning, tornado, morningstar, fire)");
        }
        rw::profile::UserData* player = board->Session().Player();
        const bool targeted = *type == PowerUpType::Bomb || *type == PowerUpType::Lightning;
        if (*type == PowerUpType::Morningstar) {
            Cell* cell = board->GetCell(pos);
            // The cell is tested before a star is created, so a bad target leaves nothing running
            // on the board.
            if (!rw::board::PowerUpsBase::TargetTest(*type, *board, cell)) {
                return Fail(what + ": not a target for it");
            }
            auto running = rw::board::PowerUpsBase::RunningOn(*board);
            // A star from an earlier command may still have hits left and is then used again; only
            // without one is a new star created. It has to be on the board's worker before it gets
            // the tap.
            if (running.empty()) {
                auto star = rw::board::PowerUpsBase::Create(*type, BoardPos{0, 0}, board);
                if (!star) {
                    return Fail(what + ": refused by the board");
                }
                board->PowerUpWorker.AddParalelAction(star);
                running.push_back(star);
            }
            running.front()->OnMouseDown(cell);
        } else if (targeted) {
            int owned = 0;
            // One is granted only when the profile has no entry or a count of zero or less, so a
            // prepared player spends his own first.
            if (player && (!player->PowerUpCounter.TryGetValue(*type, owned) || owned <= 0)) {
                player->AddPowerup(*type, 1);
                rec->Line("granted 1 " + name);
            }
            // The active kind is set before the input state is made and asked to highlight, so
            // both already find it on the board.
            board->ActivePowerUp = *type;
            board->IsPowerupDragging = false;
            auto state = std::make_shared<rw::board::BoardMousePowerUpState>(board);
            board->MouseState = state;
            state->HighlightCells(board->GetCell(pos));
            // No highlighted cell means the position is no target. The input state is put back
            // before failing, or the board would stay in targeting mode.
            if (!state->HighlightedCell()) {
                state->ReturnToMatchingState();
                return Fail(what + ": not a target for it");
            }
            state->UsePowerUp();
            // A kind still active after the call is read as a refusal, and the board is returned
            // to matching here too.
            if (board->ActivePowerUp != PowerUpType::None) {
                state->ReturnToMatchingState();
                return Fail(what + ": refused by the board");
            }
        } else {
            // These kinds take no target: the given position appears only in the error text.
            auto powerUp = rw::board::PowerUpsBase::Create(*type, BoardPos{0, 0}, board);
            if (!powerUp) {
                return Fail(what + ": refused by the board");
            }
            board->PowerUpWorker.AddParalelAction(powerUp);
        }
        if (*type == PowerUpType::Morningstar) {
            // A morning star with hits left waits for the next tap: the script goes on once
            // this tap's smash is done.
            const int smash = static_cast<int>(0.2f / Step() + 0.5f);
            // The 0.2 seconds are rounded to whole frames: 12 at 1/60 s, and none at 1 s, since
            // 0.2 + 0.5 is cut to 0. Waiting for the worker to empty would not do here, as a star
            // with hits left stays on it.
            for (int frame = 0; frame < smash; ++frame) {
                Frame();
            }
        } else {
            for (int frame = 0; frame < MaxFrames() && board->PowerUpWorker.HasActions(); ++frame) {
                Frame();
            }
        }
        // Rounded the same way: 0.7 seconds are 42 frames at 1/60 s and one frame at 1 s.
        const int refresh = static_cast<int>(0.7f / Step() + 0.5f);
        for (int frame = 0; frame < refresh; ++frame) {
            Frame();
        }
        return true;
    }

    // Plays one script line from rest to rest. Blank lines and lines that hold only a comment
    // succeed without touching the board, even before Start.
    bool Play(std::string_view raw) {
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string_view line = raw.substr(0, raw.find('#'));
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            return true;
        }
        if (!started || !Board()) {
            return Fail("the board is not running");
        }
        // Waits before the command is written, so whatever was still moving is traced above it.
        if (!WaitForRest()) {
            return false;
        }
        std::string command;
        // The words are joined again with single spaces, so the trace shows the command without
        // its comment and spacing.
        for (const std::string& word : words) {
            command += (command.empty() ? "" : " ") + word;
        }
        rec->Line("> " + command);
        MatchBoard* board = Board();
        if (words.size() == 1 && words[0] == "hint") {
            std::vector<Cell*> found;
            board->MatchCore->GetCanMatch(*board, found, board->ActiveRect, false, true);
            // The second search differs only in its last flag and runs when the first finds fewer
            // than two cells; the list is emptied first so that no leftover cell is taken for part
            // of a move.
            if (found.size() < 2) {
                found.clear();
                board->MatchCore->GetCanMatch(*board, found, board->ActiveRect, false, false);
            }
            if (found.size() < 2 || !found[0] || !found[1]) {
                return Fail("hint: no possible move on the board");
            }
            // Written before the swap is tried, so the chosen cells are in the trace even when the
            // board refuses them.
            rec->Line("hint " + Pos(found[0]->BoardPos) + " " + Pos(found[1]->BoardPos));
            if (!Swap(found[0]->BoardPos, found[1]->BoardPos)) {
                return false;
            }
        } else if (words.size() == 1 && words[0] == "reshuffle") {
            // The level's answer to no more moves, played by hand: its statistics strategy
            // calls the same operation once the reshuffle notice shows.
            rec->Line("reshuffle rolls " + std::to_string(rw::rules::Reshuffle(*board)));
        } else if (words.size() == 2 && words[0] == "wait") {
            float seconds = 0.0f;
            try {
                seconds = std::stof(words[1]);
            } catch (const std::exception&) {
                seconds = -1.0f;
            }
            // The negated test also turns away NaN, which stof can return and which fails every
            // comparison. An unreadable text has become -1 and ends here as well; 0 is allowed and
            // runs no frames of its own.
            if (!(seconds >= 0.0f) || seconds > MaxWaitSeconds) {
                return Fail("wait: not a number of seconds up to " +
                            std::to_string(static_cast<int>(MaxWaitSeconds)) + ": " + words[1]);
            }
            // Rounded to the nearest frame: 3.5 seconds are 210 frames at 1/60 s and 4 frames at 1
            // s.
            const int frames = static_cast<int>(seconds / Step() + 0.5f);
            for (int frame = 0; frame < frames; ++frame) {
                Frame();
            }
        } else if (words.size() == 4 && words[0] == "power") {
            // This branch has to stand before the swap, which is also four words long.
            const std::optional<int> x = ParseInt(words[2]);
            const std::optional<int> y = ParseInt(words[3]);
            if (!x || !y) {
                return Fail("cannot read '" + command + "': a power-up is 'power KIND x y'");
            }
            if (!UsePowerUp(words[1], {*x, *y})) {
                return false;
            }
        } else if (words.size() == 4) {
            int v[4];
            for (size_t i = 0; i < 4; ++i) {
                const std::optional<int> n = ParseInt(words[i]);
                if (!n) {
                    return Fail("cannot read '" + command + "': a swap is four numbers, x1 y1 x2 y2");
                }
                v[i] = *n;
            }
            if (!Swap({v[0], v[1]}, {v[2], v[3]})) {
                return false;
            }
        } else {
            return Fail("cannot read '" + command +
                        "': expected 'x1 y1 x2 y2', 'hint', 'wait S', 'power KIND x y' or 'reshuffle'");
        }
        // What the command started has not been seen by a frame yet.
        quietFrames = 0;
        // Clearing both makes the wait run at least two more frames and write a new rest line,
        // even after a command that moved nothing.
        restReported = false;
        return WaitForRest();
    }

    // Undoes what Start did, testing for each part whether it was reached, so it also works after
    // a failed start or none at all.
    void TearDown() {
        // Comes first because destroying the engine can still send events and log messages to the
        // recorder.
        rec->on = false;
        if (scoreSubscribed) {
            const std::function<void(const rw::core::EventDataPtr&)> none =
                [](const rw::core::EventDataPtr&) {};
            rw::core::EventManager::OnAddScorePoints -= rw::core::MethodContainer(rec.get(), none);
            rw::core::EventManager::OnUsedMove -= rw::core::MethodContainer(rec.get(), none);
        }
        if (ownEngine) {
            // Destroys the scene and the root object, with the board's own tear-down.
            ownEngine.reset();
            rw::core::EventManager::ClearAllSubscriptions();
        }
        if (factorySet) {
            MatchManager::SetBoardFactory(savedFactory);
        }
        if (logSink >= 0) {
            eng::Log::RemoveSink(logSink);
        }
        if (rootChanged) {
            // The root is switched back before the overlay it points to is deleted.
            eng::Assets::SetRoot(savedRoot);
        }
        if (!overlay.empty()) {
            std::error_code ec;
            // remove_all deletes the links themselves and does not follow them, so the real assets
            // stay. Errors are ignored, as this runs from the destructor.
            fs::remove_all(overlay, ec);
        }
        if (clockSet) {
            eng::Clock::Set(nullptr);
        }
    }
};

// Only stores the options and sets the recorder; no global state is touched before Start.
BoardSim::BoardSim(BoardSimOptions options) : _impl(std::make_unique<Impl>()) {
    _impl->options = std::move(options);
    _impl->rec->on = _impl->options.record;
}

BoardSim::~BoardSim() {
    _impl->TearDown();
}

bool BoardSim::Start() {
    return _impl->Start();
}

bool BoardSim::Play(std::string_view line) {
    return _impl->Play(line);
}

// Plays the script line by line and stops at the first failure. Blank and comment lines are
// counted too, so the number put before the error is the line's place in the script, from 1.
bool BoardSim::PlayScript(std::string_view script) {
    size_t at = 0;
    int number = 0;
    while (at <= script.size()) {
        // The last line may lack a newline: find then gives npos and the minimum turns it into the
        // script's end. For "hint\nwait 1" the pieces are 0 to 4 and 5 to 11, and the next start,
        // 12, ends the loop.
        const size_t end = std::min(script.find('\n', at), script.size());
        ++number;
        if (!_impl->Play(script.substr(at, end - at))) {
            _impl->error = "line " + std::to_string(number) + ": " + _impl->error;
            return false;
        }
        at = end + 1;
    }
    return true;
}

bool BoardSim::WaitForRest() {
    return _impl->WaitForRest();
}

// Adds the final score and picture to the trace, or nothing when there is no board. It does not
// wait for rest.
void BoardSim::Finish() {
    if (_impl->Board()) {
        _impl->rec->Line("end score " + std::to_string(_impl->rec->Score()));
        _impl->TracePicture();
    }
}

rw::board::MatchBoard* BoardSim::Board() const {
    return _impl->Board();
}

rw::board::MatchManager* BoardSim::Manager() const {
    return _impl->manager.Get();
}

// The reference is to the live text: it grows with further frames and is valid only as long as
// this object.
const std::string& BoardSim::Trace() const {
    return _impl->rec->trace;
}

const std::string& BoardSim::Error() const {
    return _impl->error;
}

std::string BoardSim::Picture() const {
    return _impl->Picture();
}

int BoardSim::Score() const {
    return _impl->rec->Score();
}

int BoardSim::UsedMoves() const {
    return _impl->rec->usedMoves;
}

// Includes the frames Start needed to build the board and bring it to rest.
int BoardSim::Frames() const {
    return _impl->frames;
}

// Kinds 1 to 13 map onto A to M, so 1 gives A and 13 gives M. The other listed kinds have a sign
// of their own, and the rest share the question mark.
char BoardSim::KindLetter(int chipType) {
    if (chipType >= 1 && chipType <= 13) {
        return static_cast<char>('A' + chipType - 1);
    }
    switch (static_cast<ChipType>(chipType)) {
    case ChipType::Amphora:
        return '@';
    case ChipType::Bomb:
        return '*';
    case ChipType::PortalGem:
        return '$';
    case ChipType::BlueGemBlocker:
        return 'w';
    case ChipType::OrangeGemBlocker:
        return 'x';
    case ChipType::RedGemBlocker:
        return 'y';
    case ChipType::GreenGemBlocker:
        return 'z';
    default:
        return '?';
    }
}

// Runs a whole script on a simulation of its own. Trace and error are copied before it is
// destroyed, also after a failure, so the caller sees how far it came; the closing score and
// picture are added only to a successful run.
BoardSimRun RunBoardSim(const BoardSimOptions& options, std::string_view script) {
    BoardSimRun run;
    BoardSim sim(options);
    run.ok = sim.Start() && sim.PlayScript(script);
    if (run.ok) {
        sim.Finish();
    }
    run.trace = sim.Trace();
    run.error = sim.Error();
    return run;
}

namespace {

// Printed as it stands. Commands, defaults and picture letters are repeated here by hand, so a
// change to Play, KindLetter or the options has to be made here too.
constexpr const char* kUsage =
    R"(usage: boardsim (--map FILE | --level N) [options]

Plays one level's board headless and prints what happened, frame by frame.

  --map FILE      the level map to play (.tmx); it is played under the balance row of
                  --level (default 12)
  --level N       the player's level; without --map, the balance table's map of level N
  --seed N        seed of the rules' and the cosmetic random streams (default 1)
  --script FILE   the moves, one per line ("-" reads standard input):
                    x1 y1 x2 y2   swap two neighbouring cells (columns and rows from 0)
                    hint          play the move the hint would show
                    wait S        let S seconds pass (the move search runs after 3.5 s)
                    reshuffle     reshuffle the board, as the level does when no move
                                  is left
                    power KIND x y
                                  fire a power-up (boots, bomb, lightning, tornado,
                                  morningstar, fire) at the cell
                  each is played when the board rests; '#' starts a comment
  --swap "x1 y1 x2 y2" | --hint | --wait S
                  one move, after the script's; may be repeated
  --fast          frames of 1 s instead of 1/60 s: no waiting for animations
  --assets DIR    the asset folder (default: found as the game finds it)
  --help          this text

The trace: event (board events), match, score, move used, swap and back, swap, removed,
fall, new, changed (pieces), state and pause (board changes), rest (moves left and used),
reshuffle, and pictures of the board with
one letter per piece kind (A Food .. M GreenBottle, @ amphora, * bomb, $ portal gem, w x y z
gem keys; # edge, . empty cell). Warnings and errors of the game's log are part of it.

Exit status: 0 when the script was played; 1 when the map fails, a move is refused or has no
rest (the trace up to there is printed, the reason goes to standard error); 2 for a bad
command line.
)";

} // namespace

// Reads the options, joins the script with the moves from the command line, runs them and prints
// the trace. Returns 2 for a bad command line and 1 for an unreadable script or a failed run.
int BoardSimMain(int argc, char** argv) {
    BoardSimOptions options;
    bool levelGiven = false;
    std::string scriptFile;
    // The single moves in the order given, each as a script line; they are played after the script
    // file.
    std::string moves;
    std::string assets;
    // Converts to whatever type the target has and leaves the target unchanged when the text is no
    // number.
    auto number = [](const char* text, auto& out) {
        const std::optional<int> n = ParseInt(text);
        if (!n) {
            return false;
        }
        out = static_cast<std::remove_reference_t<decltype(out)>>(*n);
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option at the end without its value matches no branch below and ends in the error for
        // unknown or incomplete options.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--hint") {
            moves += "hint\n";
        } else if (arg == "--map" && hasValue) {
            options.mapFile = argv[++i];
        } else if (arg == "--level" && hasValue) {
            if (!number(argv[++i], options.level)) {
                std::cerr << "boardsim: --level needs a number\n";
                return 2;
            }
            levelGiven = true;
        } else if (arg == "--seed" && hasValue) {
            const std::optional<int> n = ParseInt(argv[++i]);
            // Negative seeds are refused before the cast, which would turn -1 into the largest
            // unsigned 64-bit value.
            if (!n || *n < 0) {
                std::cerr << "boardsim: --seed needs a number\n";
                return 2;
            }
            options.seed = static_cast<uint64_t>(*n);
        } else if (arg == "--script" && hasValue) {
            scriptFile = argv[++i];
        } else if (arg == "--swap" && hasValue) {
            moves += std::string(argv[++i]) + "\n";
        } else if (arg == "--wait" && hasValue) {
            moves += "wait " + std::string(argv[++i]) + "\n";
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else {
            std::cerr << "boardsim: unknown or incomplete option '" << arg << "'\n" << kUsage;
            return 2;
        }
    }
    // The default level counts only as the balance row for a map; without a map the level has to
    // be named.
    if (options.mapFile.empty() && !levelGiven) {
        std::cerr << "boardsim: give a map (--map FILE) or a level (--level N)\n" << kUsage;
        return 2;
    }
    std::string script;
    if (scriptFile == "-") {
        std::ostringstream in;
        in << std::cin.rdbuf();
        script = in.str();
    } else if (!scriptFile.empty() && !ReadFile(scriptFile, script)) {
        std::cerr << "boardsim: cannot read " << scriptFile << "\n";
        return 1;
    }
    // Without this newline the first move from the command line would join the script's last line,
    // "hint" and "wait 1" becoming "hintwait 1".
    if (!script.empty() && script.back() != '\n') {
        script += '\n';
    }
    script += moves;

    // Set before the run, because the overlay for a map is built from the root that is current
    // then.
    eng::Assets::SetRoot(assets.empty() ? eng::Assets::FindDefaultRoot(argc > 0 ? argv[0] : nullptr)
                                        : fs::path(assets));
    // Never the user's own settings or saves: a fresh player in a folder of its own.
    const fs::path data = MakeTempFolder();
    if (!data.empty()) {
        // The variables are set before Prefs is reset and the game starts, so folders looked up
        // from them afterwards lie in the temporary one.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CACHE_HOME", (data / "cache").c_str(), 1);
    }
    eng::Prefs::Reset();
    const BoardSimRun run = RunBoardSim(options, script);
    // The preferences are reset once more before their folder is deleted.
    eng::Prefs::Reset();
    if (!data.empty()) {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // Printed before the result is looked at, so a failed run also shows its trace; the reason
    // goes to standard error and does not mix with it.
    std::cout << run.trace;
    if (!run.ok) {
        std::cerr << "boardsim: " << run.error << "\n";
        return 1;
    }
    return 0;
}

} // namespace rw::tools
