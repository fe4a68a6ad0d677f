// The shipped tutorial content: both scene assets load cleanly and keep to what the director
// and its steps rely on, every text they show is in every language, the board steps that name
// fixed cells sit on levels whose maps hold those cells (played headless: the forced swap makes
// the line its condition asks), and the start-up chain still reaches the main menu with the
// director in it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "meta/ChainController.h"
#include "meta/MainMenuUIController.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/OwnEngineTest.h"
#include "tools/boardsim/BoardSim.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialData.h"
#include "ui/UIButton.h"

namespace {

namespace fs = std::filesystem;
using rw::board::BoardPos;
using rw::core::UIConsts;
using rw::tutorials::MainTutorialsDataSO;
using rw::tutorials::MainTutorialsManager;
using Node = rw::tutorials::TutorialNodeData;
using Action = Node::TutorialNodeSequenceData;
using ActionType = Node::TutorialActionType;
using BoardCondition = Node::TutorialGameBoardData::TutorialGameBoardCondition;
using Custom = Node::CustomActionType;
using UIType = Node::TutorialUIData::TutorialUIType;
using Requirement = Node::MainTutorialDataContainer::ActionRequirement;
using Additional = Node::MainTutorialDataContainer::AdditionalActionType;
using LinkedObject = Node::TutorialArrowData::LinkedObjectType;
using StartCondition = rw::tutorials::BaseTutorialNodeSO::TutorialStartCondition;
using Name = rw::profile::Consts::TutorialNames;

struct Scene {
    std::string_view path;
    bool board;
};
const Scene kScenes[] = {{MainTutorialsDataSO::GameBoardPath, true}, {MainTutorialsDataSO::MainMenuPath, false}};

std::string NodeName(const Node& node) {
    return "node " + std::to_string(static_cast<int>(node.tutorialName));
}

// Every text id a node's steps show.
std::vector<std::string> TextIds(const Node& node) {
    std::vector<std::string> ids;
    auto form = [&](const Node::TutorialUIFormData& f) {
        ids.push_back(f.textID);
        ids.push_back(f.characterText);
    };
    for (const Action& step : node.tutorialsActions) {
        switch (step.tutorialActionType) {
        case ActionType::ui:
            if (step.uiData.uiType == UIType::form) {
                form(step.uiData.formData);
            } else if (step.uiData.uiType == UIType::popUp) {
                ids.push_back(step.uiData.popUpData.textID);
            }
            break;
        case ActionType::gameBoard:
            form(step.gameBoardData.uiForm);
            ids.push_back(step.gameBoardData.tutorialPopUp.textID);
            break;
        case ActionType::custom: {
            const Node::CustomTutorialData& c = step.customTutorialData;
            if (c.form) {
                form(c.formData);
            } else if (c.popUp || c.arrow) {
                ids.push_back(c.tutorialPopUp.textID);
            }
            break;
        }
        case ActionType::none:
            break;
        }
    }
    ids.erase(std::remove(ids.begin(), ids.end(), std::string()), ids.end());
    return ids;
}

// The pop-ups whose text the director fills with a number at run time.
std::vector<const Node::TutorialPopUpData*> NumberedPopUps(const Node& node) {
    std::vector<const Node::TutorialPopUpData*> popUps;
    for (const Action& step : node.tutorialsActions) {
        if (step.tutorialActionType == ActionType::ui && step.uiData.uiType == UIType::popUp &&
            step.uiData.popUpData.parametrVariable != 0) {
            popUps.push_back(&step.uiData.popUpData);
        }
    }
    return popUps;
}

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

class TutorialContent : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }
    static MainTutorialsDataSO Load(const Scene& scene) {
        std::optional<MainTutorialsDataSO> data = MainTutorialsDataSO::Load(scene.path);
        EXPECT_TRUE(data.has_value()) << scene.path;
        return data.value_or(MainTutorialsDataSO{});
    }

private:
    fs::path _savedRoot;
};

// Loading logs no warning (the fixture fails on one), keeps every node, and every node is one
// the director can run to its end: it has steps, none of a kind that never completes, its
// steps belong to its scene, and what the director writes into it at run time lands on a step
// that reads it.
TEST_F(TutorialContent, BothShippedAssetsLoadCleanlyAndEveryNodeCanRunToItsEnd) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(std::string(scene.path));
        const nlohmann::json raw =
            ReadJson(fs::path(RUNEWICK_SOURCE_ASSETS) / (std::string(scene.path) + ".json"));
        const MainTutorialsDataSO data = Load(scene);
        ASSERT_FALSE(data.tutorials.empty());
        EXPECT_EQ(data.tutorials.size(), raw["tutorials"].size()) << "a node was left out";

        std::set<Name> names;
        for (const Node& node : data.tutorials) {
            SCOPED_TRACE(NodeName(node));
            // A lookup by name takes the first node: a second one of the name would never run.
            EXPECT_TRUE(names.insert(node.tutorialName).second) << "named twice";
            EXPECT_FALSE(node.tutorialsActions.empty());
            // No scan ever considers a node without levels; only the slot machine's is asked by name.
            if (node.levelNumbers.empty()) {
                EXPECT_EQ(node.tutorialName, Name::UI_TUTORIAL_3);
            }
            bool guidesAnUpgrade = false;
            for (const Action& step : node.tutorialsActions) {
                guidesAnUpgrade |= step.tutorialActionType == ActionType::custom &&
                                   step.customTutorialData.customActionType == Custom::UpgradePurchasing &&
                                   !step.customTutorialData.upgradeName.empty();
            }
            for (size_t i = 0; i < node.tutorialsActions.size(); ++i) {
                const Action& step = node.tutorialsActions[i];
                SCOPED_TRACE("step " + std::to_string(i));
                EXPECT_NE(step.tutorialActionType, ActionType::none) << "a step of type none never ends";
                if (step.tutorialActionType == ActionType::gameBoard) {
                    EXPECT_TRUE(scene.board) << "a board step outside the board scene";
                    EXPECT_NE(step.gameBoardData.condition, BoardCondition::MatchNearFog) << "never ends by itself";
                }
                if (step.tutorialActionType == ActionType::custom) {
                    const Custom kind = step.customTutorialData.customActionType;
                    EXPECT_TRUE(kind != Custom::TutorialBattle && kind != Custom::GemIntroduction &&
                                kind != Custom::GemCollected)
                        << "a custom step without behaviour";
                    const bool boardOnly = kind == Custom::BombTutorial || kind == Custom::LightingTutorial;
                    EXPECT_EQ(boardOnly, boardOnly && scene.board) << "a power-up tutorial outside the board";
                }
                if (step.actionRequirement == Requirement::TriggeredUpgradeUIElement) {
                    EXPECT_TRUE(guidesAnUpgrade) << "the requirement has no upgrade to trigger";
                }
                for (const Node::TutorialUIFormData* form :
                     {&step.uiData.formData, &step.gameBoardData.uiForm, &step.customTutorialData.formData}) {
                    EXPECT_NE(form->additionalActionType, Additional::ShowChestReward) << "a button that does nothing";
                }
            }
        }
    }
}

// The director writes the login bonus into the first step of the sign-in tutorial and the free
// bingo cards into the second step of the bingo one: those steps must be the numbered pop-ups.
TEST_F(TutorialContent, NumbersTheDirectorFillsInLandOnNumberedPopUps) {
    const MainTutorialsDataSO menu = Load(kScenes[1]);
    const struct {
        Name name;
        size_t step;
    } cases[] = {{Name::TUTORIAL_45, 0}, {Name::TUTORIAL_51, 1}};
    for (const auto& c : cases) {
        const Node* node = menu.Find(c.name);
        ASSERT_NE(node, nullptr) << static_cast<int>(c.name);
        ASSERT_GT(node->tutorialsActions.size(), c.step);
        const Action& step = node->tutorialsActions[c.step];
        EXPECT_EQ(step.tutorialActionType, ActionType::ui);
        EXPECT_EQ(step.uiData.uiType, UIType::popUp);
        EXPECT_NE(step.uiData.popUpData.parametrVariable, 0) << "the text would show without its number";
    }
}

TEST_F(TutorialContent, EveryTextIsInEveryLanguageWithItsPlaceholder) {
    std::map<std::string, bool> ids; // id -> needs a "{0}"
    for (const Scene& scene : kScenes) {
        for (const Node& node : Load(scene).tutorials) {
            for (const std::string& id : TextIds(node)) {
                ids.emplace(id, false);
            }
            for (const Node::TutorialPopUpData* popUp : NumberedPopUps(node)) {
                ids[popUp->textID] = true;
            }
        }
    }
    ASSERT_FALSE(ids.empty());
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(RUNEWICK_SOURCE_ASSETS) / "Data" / "Locales")) {
        ++languages;
        const std::string language = entry.path().stem().string();
        const nlohmann::json file = ReadJson(entry.path());
        const nlohmann::json& texts = file["Texts"];
        std::map<std::string, std::string> table;
        for (size_t i = 0; i < texts["keys"].size(); ++i) {
            table[texts["keys"][i].get<std::string>()] = texts["values"][i].get<std::string>();
        }
        for (const auto& [id, numbered] : ids) {
            auto found = table.find(id);
            ASSERT_TRUE(found != table.end()) << language << " has no text " << id;
            EXPECT_FALSE(found->second.empty()) << language << " " << id;
            EXPECT_EQ(found->second.find("{0}") != std::string::npos, numbered) << language << " " << id;
        }
    }
    EXPECT_EQ(languages, 22);
}

// A dependency on a name the scene does not hold can never be met: the node would wait at the
// head of the queue for good. The castle element the first purchase guides must exist.
TEST_F(TutorialContent, DependenciesAndTheGuidedUpgradeNameWhatExists) {
    std::set<std::string> upgrades;
    const nlohmann::json castle = ReadJson(fs::path(RUNEWICK_SOURCE_ASSETS) / "Data" / "Castles" / "Castle_0.json");
    for (const nlohmann::json& item : castle["castleUpgradeItems"]) {
        upgrades.insert(item["upgradeName"].get<std::string>());
    }
    for (const Scene& scene : kScenes) {
        const MainTutorialsDataSO data = Load(scene);
        for (const Node& node : data.tutorials) {
            SCOPED_TRACE(NodeName(node));
            for (Name dependency : node.dependsOnTutorials) {
                EXPECT_NE(dependency, node.tutorialName) << "depends on itself";
                EXPECT_NE(data.Find(dependency), nullptr)
                    << "depends on " << static_cast<int>(dependency) << ", which " << scene.path << " lacks";
            }
            for (const Action& step : node.tutorialsActions) {
                if (step.customTutorialData.customActionType == Custom::UpgradePurchasing &&
                    step.tutorialActionType == ActionType::custom) {
                    EXPECT_EQ(upgrades.count(step.customTutorialData.upgradeName), 1u)
                        << step.customTutorialData.upgradeName;
                }
            }
        }
    }
}

// --- the board steps on their levels, played headless

// The cells a board step names by fixed coordinates, and for the forced swaps the length of
// the line that swapping the first two makes (the rest of the cells).
struct FixedCells {
    std::vector<BoardPos> cells;
    size_t line = 0;
};

std::optional<FixedCells> FixedCellsOf(const Action& step) {
    const Node::TutorialGameBoardData& b = step.gameBoardData;
    switch (b.condition) {
    case BoardCondition::Match4:
        return FixedCells{{{2, 5}, {3, 5}, {3, 4}, {3, 6}, {3, 7}}, 4};
    case BoardCondition::Match5:
        return FixedCells{{{10, 6}, {11, 6}, {11, 4}, {11, 5}, {11, 7}, {11, 8}}, 5};
    case BoardCondition::BattleMatch4:
        return FixedCells{{{53, 4}, {54, 4}, {54, 3}, {54, 5}, {54, 6}}, 4};
    case BoardCondition::PortalUnlocked:
        if (b.uiForm.containsArrow && b.tutorialArrowData.linkedObjectType == LinkedObject::Portal) {
            return FixedCells{{{40, 14}}, 0};
        }
        return std::nullopt;
    case BoardCondition::TreasureChest:
        if (b.arrow && b.tutorialArrowData.linkedObjectType == LinkedObject::TreasureChest) {
            return FixedCells{{{10, 4}}, 0};
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::string Pos(BoardPos p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// The cells of the match lines that the trace shows after the swap `move` ("x1 y1 x2 y2").
std::vector<std::set<std::string>> MatchesAfter(const std::string& trace, const std::string& move) {
    std::vector<std::set<std::string>> matches;
    std::istringstream lines(trace.substr(trace.find("> " + move)));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("rest ", 0) != 0) {
        if (line.rfind("match ", 0) != 0) {
            continue;
        }
        std::istringstream cells(line.substr(line.find(':') + 1));
        std::set<std::string> match;
        for (std::string cell; cells >> cell;) {
            match.insert(cell);
        }
        matches.push_back(match);
    }
    return matches;
}

class TutorialLevels : public rwtest::OwnEngineTest {
protected:
    static MainTutorialsDataSO BoardAsset() {
        const fs::path saved = eng::Assets::Root();
        std::optional<MainTutorialsDataSO> data = MainTutorialsDataSO::Load(MainTutorialsDataSO::GameBoardPath);
        eng::Assets::SetRoot(saved);
        EXPECT_TRUE(data.has_value());
        return data.value_or(MainTutorialsDataSO{});
    }
};

TEST_F(TutorialLevels, FixedCellStepsSitOnLevelsWhoseSwapMakesTheirLine) {
    int checked = 0;
    for (const Node& node : BoardAsset().tutorials) {
        for (const Action& step : node.tutorialsActions) {
            if (step.tutorialActionType != ActionType::gameBoard) {
                continue;
            }
            const std::optional<FixedCells> fixed = FixedCellsOf(step);
            const bool levelTenFix =
                step.gameBoardData.condition == BoardCondition::ObstacleUnlock && step.gameBoardData.fader;
            if (!fixed && !levelTenFix) {
                continue;
            }
            for (int level : node.levelNumbers) {
                SCOPED_TRACE(NodeName(node) + " level " + std::to_string(level));
                ASSERT_GT(level, 0) << "fixed cells hold on one level's map, not on every level";
                for (uint64_t seed : {1u, 2u, 3u}) {
                    SCOPED_TRACE("seed " + std::to_string(seed));
                    rw::tools::BoardSimOptions options;
                    options.level = level;
                    options.seed = seed;
                    options.fast = true;
                    rw::tools::BoardSim sim(options);
                    ASSERT_TRUE(sim.Start()) << sim.Error();
                    rw::board::MatchBoard* board = sim.Board();
                    std::vector<BoardPos> cells = fixed ? fixed->cells : std::vector<BoardPos>{};
                    if (levelTenFix && level == 10) {
                        cells.push_back({16, 5});
                    }
                    if (levelTenFix) {
                        // The step lifts the cells of its obstacle: the level must have it.
                        EXPECT_TRUE(rw::core::GameManager::Instance()->Player().MatchBoardData->ObstaclesData.ContainsKey(
                            step.gameBoardData.obstacleID));
                    }
                    for (BoardPos p : cells) {
                        const rw::board::Cell* cell = board->GetCell(p);
                        EXPECT_TRUE(cell && cell->Enabled) << "no cell at " << Pos(p);
                    }
                    if (!fixed || fixed->line == 0) {
                        continue;
                    }
                    const BoardPos a = fixed->cells[0];
                    const BoardPos b = fixed->cells[1];
                    const std::string move = std::to_string(a.x) + " " + std::to_string(a.y) + " " +
                                             std::to_string(b.x) + " " + std::to_string(b.y);
                    ASSERT_TRUE(sim.Play(move)) << sim.Error();
                    std::set<std::string> line;
                    for (size_t i = 1; i < fixed->cells.size(); ++i) {
                        line.insert(Pos(fixed->cells[i]));
                    }
                    ASSERT_EQ(line.size(), fixed->line);
                    const std::vector<std::set<std::string>> matches = MatchesAfter(sim.Trace(), move);
                    EXPECT_TRUE(std::find(matches.begin(), matches.end(), line) != matches.end())
                        << "the swap " << move << " does not line up exactly its " << fixed->line << " cells";
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// The first forced board step of a level's first tutorial finds its cells on the board as the
// level starts: a level without the piece, chain or rock it teaches would skip the step.
TEST_F(TutorialLevels, EachLevelsFirstBoardStepFindsItsCellsAtTheStart) {
    int checked = 0;
    for (const Node& node : BoardAsset().tutorials) {
        if (node.tutorialStartCondition != StartCondition::AtStart || !node.dependsOnTutorials.empty()) {
            continue;
        }
        auto first = std::find_if(node.tutorialsActions.begin(), node.tutorialsActions.end(), [](const Action& s) {
            return s.tutorialActionType == ActionType::gameBoard;
        });
        if (first == node.tutorialsActions.end() ||
            (!first->gameBoardData.fader && first->gameBoardData.condition != BoardCondition::GemOnBoard)) {
            continue;
        }
        const BoardCondition condition = first->gameBoardData.condition;
        if (condition == BoardCondition::ObstaclePopUp || condition == BoardCondition::ObstacleUnlock) {
            continue; // the obstacle's own cells; checked with the fixed cells
        }
        for (int level : node.levelNumbers) {
            SCOPED_TRACE(NodeName(node) + " level " + std::to_string(level));
            rw::tools::BoardSimOptions options;
            options.level = level;
            options.fast = true;
            rw::tools::BoardSim sim(options);
            ASSERT_TRUE(sim.Start()) << sim.Error();
            rw::board::MatchBoard* board = sim.Board();
            auto* rules = dynamic_cast<rw::rules::MatchStrategy*>(board->MatchCore.get());
            ASSERT_NE(rules, nullptr);
            rw::rules::CellList cells;
            rules->GetCellsByTutorialCondition(
                *board, cells, board->ActiveRect,
                static_cast<rw::rules::MatchStrategy::TutorialGameBoardCondition>(condition));
            EXPECT_FALSE(cells.empty()) << "condition " << static_cast<int>(condition) << " finds no cells";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// --- the director in the scenes

// The objects a node's UI steps point at, as paths under the UI root.
std::vector<std::string> TargetPaths(const Node& node) {
    std::vector<std::string> paths;
    for (const Action& step : node.tutorialsActions) {
        switch (step.tutorialActionType) {
        case ActionType::ui:
            if (step.uiData.uiType == UIType::arrow) {
                paths.push_back(step.uiData.arrowData.linkedGameObjectName);
            } else if (step.uiData.uiType == UIType::popUp) {
                paths.push_back(step.uiData.popUpData.targetName);
                paths.push_back(step.uiData.popUpData.targetCallbackName);
            } else if (step.uiData.uiType == UIType::form && step.uiData.formData.containsArrow) {
                paths.push_back(step.uiData.formData.linkedArrow.linkedGameObjectName);
            }
            break;
        case ActionType::custom: {
            const Node::CustomTutorialData& c = step.customTutorialData;
            if (c.form) {
                break;
            }
            if (c.customActionType == Custom::ShopItemPurchasing) {
                // The pop-up goes to the slot of the item under the named container.
                paths.push_back(c.tutorialPopUp.targetName + "/" +
                                rw::profile::EnumName(static_cast<rw::profile::ShopItemType>(c.shopItemName)));
            } else if (c.popUp || c.arrow) {
                paths.push_back(c.tutorialPopUp.targetName);
            }
            break;
        }
        case ActionType::gameBoard:
            if (step.gameBoardData.uiForm.containsArrow) {
                paths.push_back(step.gameBoardData.uiForm.linkedArrow.linkedGameObjectName);
            }
            break;
        case ActionType::none:
            break;
        }
    }
    paths.erase(std::remove(paths.begin(), paths.end(), std::string()), paths.end());
    return paths;
}

// Tutorials of features the game has not got yet (the donkey, sign-in, the mine cart, the
// minigames): their nodes wait for the feature's event, and their targets come with it.
bool FeatureMissing(Name name) {
    switch (name) {
    case Name::UI_TUTORIAL_2:
    case Name::TUTORIAL_50:
    case Name::TUTORIAL_45:
    case Name::TUTORIAL_46:
    case Name::TUTORIAL_47:
    case Name::TUTORIAL_51:
    case Name::TUTORIAL_52:
    case Name::TUTORIAL_53:
        return true;
    default:
        return false;
    }
}

class TutorialDirectorInTheGame : public rwtest::ShippedGameTest {
protected:
    static MainTutorialsManager* Director() { return Root().projectHelper->tutorialsManager.Get(); }
    // Every target of the running director's asset is an object under the UI root.
    static void ExpectTargetsExist() {
        eng::GameObject* root = Root().GameFlow->GetUICanvas();
        ASSERT_NE(root, nullptr);
        int checked = 0;
        for (const Node& node : Director()->mainTutorialsDataSO->tutorials) {
            if (FeatureMissing(node.tutorialName)) {
                continue;
            }
            for (const std::string& path : TargetPaths(node)) {
                EXPECT_NE(root->FindChild(path), nullptr) << NodeName(node) << " points at " << path;
                ++checked;
            }
        }
        EXPECT_GT(checked, 0);
    }
};

// The chain takes the menu's director as its tutorials link and still ends; the board has a
// director of its own; and what the steps of each scene point at is in that scene.
TEST_F(TutorialDirectorInTheGame, TheStartUpChainReachesTheMainMenuWithTheDirectorInIt) {
    // Level 4: no main-menu tutorial is due, so nothing holds the chain.
    SavePlayer(4, true);
    StartInTheMainMenu();
    MainTutorialsManager* director = Director();
    ASSERT_NE(director, nullptr);
    EXPECT_TRUE(director->inited) << "the main menu's asset was not loaded";
    EXPECT_TRUE(director->mainTutorialsDataSO && director->mainTutorialsDataSO->Find(Name::UI_TUTORIAL_1));
    EXPECT_EQ(Root().ChainController->TutorialsHandler.Get(), director);
    ASSERT_TRUE(RunUntil(
        [&] {
            rw::ui::UIButton* play = Root().mainMenuUIController->PlayNextButton();
            return !Root().ChainController->isWorking && play && play->GetButton() &&
                   play->GetButton()->interactable();
        },
        600, "the chain's end"));
    EXPECT_EQ(director->GetCurrentTutorialName(), Name::none);
    ExpectTargetsExist();

    // The board has a director of its own, with the board's asset.
    Root().GameFlow->TransitToScene(UIConsts::SCENE_ID::MATCH3);
    ASSERT_TRUE(RunUntil(
        [&] {
            return engine().ActiveSceneName() == "GameBoardScene" && Director() && Director() != director &&
                   Director()->inited;
        },
        300, "the board's director"));
    EXPECT_TRUE(Director()->mainTutorialsDataSO->Find(Name::TUTORIAL_27));
    ASSERT_TRUE(RunUntil(
        [&] {
            eng::GameObject* canvas = Root().GameFlow->GetUICanvas();
            return canvas && canvas->FindChild("match_3_main_menu");
        },
        300, "the board's interface"));
    ExpectTargetsExist();
}

} // namespace
