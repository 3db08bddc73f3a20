/*
 * Drives the level editor the way a hand would, over the launched game. A test opens the editor on
 * a level, finds buttons, palette entries and cells by node path or grid position, turns them into
 * world points and sends touches there, stepping frames in between. The result is read from the
 * editor's grid, from the bubbles on its board, or from the stored and exported text. A palette
 * entry has to be chosen before a cell can be filled, and the choice lasts from tap to tap. The
 * later tests follow a saved grid through the store, a reload and the export.
 */
#include "editor/LayerMakeMission.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataCenter.h"
#include "data/LevelText.h"
#include "editor/LevelImporter.h"
#include "editor/MissionGenerators.h"
#include "engine/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/device/HostBridge.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/GameHarness.h"
#include "play/BBubble.h"
#include "services/DesktopHost.h"

namespace {

using TouchEventType = engine::ui::Widget::TouchEventType;

// The editor over the running game, as the level map opens it, on level 5 of the shipped
// levels unless a test says otherwise.
class LayerMakeMissionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
    }

    LayerMakeMission* openEditor(int level = 5) {
        // create() takes no level, so the play level must be set before it. Level 481 lies one
        // past the last level and gives an empty grid.
        DataCenter::getInstance()->setPlayLevelID(level);
        editor = LayerMakeMission::create();
        EXPECT_NE(editor, nullptr);
        runningScene()->addChild(editor);
        step();
        return editor;
    }

    // The board's own transform is applied, so the point stays right after the board has been
    // moved up or down.
    engine::Vec2 cellInWorld(int row, int cell) const {
        return editor->getBoard()->convertToWorldSpace(editor->getMarixBubblePosition({row, cell}));
    }
    static engine::Vec2 centreInWorld(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // The shown node the path names anywhere in the editor, or the hidden one at this exact
    // path from the editor.
    engine::Node* node(const std::string& path) const {
        engine::Node* found = engine::NodePath::findShownIn(editor, path);
        // Text_saved needs the second search: once the notice has been hidden again, findShownIn()
        // no longer returns it.
        if (found == nullptr) {
            found = findNode(editor, "MakeMission/Panel_popup/Panel_menu/" + path);
        }
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // Presses palette entry 1 to 12 (1 blue ... 12 the wheel's centre).
    void choose(int entry) { tap(centreInWorld(node("Image_palette" + std::to_string(entry)))); }
    void press(const std::string& button) { tap(centreInWorld(node(button))); }
    void tapCell(int row, int cell) { tap(cellInWorld(row, cell)); }

    static std::string storedCopy(int level) {
        return engine::KeyValueStore::getInstance().getStringForKey(
            DataCenter::editedCopyKey(level), "");
    }
    // Every bubble on the board lies on the centre of its own cell.
    void expectBubblesOnTheirCells() const {
        int onBoard = 0;
        for (engine::Node* child : editor->getBoard()->getChildren()) {
            onBoard += dynamic_cast<BBubble*>(child) != nullptr;
        }
        int inGrid = 0;
        for (int r = 0; r < MissionGrid::ROWS; ++r) {
            for (int c = 0; c < MissionGrid::CELLS; ++c) {
                if (const BBubble* bubble = editor->getBubble(r, c)) {
                    ++inGrid;
                    EXPECT_EQ(bubble->getParent(), editor->getBoard());
                    EXPECT_EQ(bubble->getPosition(), editor->getMarixBubblePosition({r, c}));
                }
            }
        }
        // Each bubble in the grid was checked to be a child of the board, so equal counts mean
        // that the board carries none besides them. A bubble left behind by a removal would make
        // onBoard larger.
        EXPECT_EQ(onBoard, inGrid);
    }

    // Not owned: the scene holds the editor, and closing it may delete it. openEditor() replaces
    // the pointer.
    LayerMakeMission* editor = nullptr;
};

TEST_F(LayerMakeMissionTest, ShowsTheLevelOnTheGridAndThePaletteInTwoRows) {
    openEditor(5);
    const LevelConfig::Matrix& matrix =
        DataCenter::getInstance()->getLevelConfig(5)->bubbleMatrix();
    ASSERT_FALSE(matrix.empty());
    EXPECT_EQ(editor->getGrid().toMatrix(), matrix);
    expectBubblesOnTheirCells();

    const float menuTop = node("Panel_menu")->getContentSize().height;
    for (int entry = 1; entry <= MissionPalette::COUNT; ++entry) {
        SCOPED_TRACE(entry);
        const engine::Node* image = node("Image_palette" + std::to_string(entry));
        // Six entries to a row, 70 points apart. Entry 8 gives column 1 and row 1, so it stands at
        // x 140 and 140 points below the menu's top.
        const int column = (entry - 1) % 6;
        const int row = (entry - 1) / 6;
        EXPECT_EQ(image->getPosition(),
                  engine::Vec2(70.0f * (column + 1), menuTop - 70.0f * (row + 1)));
    }
    // Eleven cells share 640 points, so the first centre lies half a cell, 640 / 22 = 29.09, from
    // the left.
    EXPECT_FLOAT_EQ(editor->getMarixBubblePosition({0, 0}).x, 640.0f / 22);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node("Text_level"))->getString(), "LEVEL 5");
}

TEST_F(LayerMakeMissionTest, TappingACellPlacesTheChosenTypeOrRemovesWhatIsThere) {
    openEditor(480 + 1);  // no level text: an empty grid
    tapCell(0, 0);
    EXPECT_EQ(editor->getBubble(0, 0), nullptr) << "nothing is chosen yet";

    struct Case {
        int entry;  // palette entry chosen before the tap
        int row, cell;
        int value;  // what the cell holds afterwards
    };
    // The cases build on each other, so their order matters. The eighth empties the cell the first
    // one filled, the ninth removes the bone of the fifth, and the tenth puts purple into that
    // cell.
    const Case cases[] = {
        {1, 0, 0, BUBBLE_BLUE},
        {5, 0, 10, BUBBLE_YELLOW},
        {6, 1, 0, BUBBLE_ORANGE},
        {7, 1, 9, BUBBLE_BOMB},
        {10, 7, 4, BUBBLE_BONE},
        {12, 6, 5, BUBBLE_STEERING},
        {11, 30, 3, BUBBLE_THUNDER},
        {2, 0, 0, 0},  // a full cell empties, whatever is chosen
        {3, 7, 4, 0},
        {3, 7, 4, BUBBLE_PURPLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " at " << c.row << "," << c.cell);
        // Choosing the selected entry again would switch it to ice. The last case reuses entry 3
        // and would then leave -BUBBLE_PURPLE in the cell.
        if (editor->getSelectedType() != MissionPalette::value(c.entry)) {
            choose(c.entry);
        }
        // Row 30 lies far down the board, so the board is raised by twelve presses of 100 points
        // each and brought back the same way afterwards; the next cases tap rows 0 and 7 at the
        // starting height.
        if (c.row > 12) {
            for (int i = 0; i < 12; ++i) press("Button_up");
        }
        tapCell(c.row, c.cell);
        EXPECT_EQ(editor->getGrid().at(c.row, c.cell), c.value);
        expectBubblesOnTheirCells();
        if (c.row > 12) {
            for (int i = 0; i < 12; ++i) press("Button_down");
        }
    }
    // Left of the first cell, and beyond the last cell of an odd row, there is nothing to edit.
    const MissionGrid before = editor->getGrid();
    tap(cellInWorld(0, 0) - engine::Vec2(640.0f / 22, 0.0f));
    // 58 points is about one cell (640 / 11 = 58.18), so this tap lands where an eleventh cell
    // would be; odd rows have ten.
    tap(cellInWorld(1, 9) + engine::Vec2(58.0f, 0.0f));
    EXPECT_EQ(editor->getGrid().toMatrix(), before.toMatrix());
}

// The tap count flips between 1, plain, and 2, ice, while the same entry is chosen again, and the
// "?" label on the entry comes and goes with it. Ice is kept in the grid as the negated type.
TEST_F(LayerMakeMissionTest, ChoosingATypeAgainTogglesIceExceptForTheWheel) {
    openEditor(481);
    choose(1);
    EXPECT_EQ(editor->getTapCount(), 1);
    choose(1);
    EXPECT_EQ(editor->getTapCount(), 2);
    const engine::Node* blue = node("Image_palette1");
    ASSERT_EQ(blue->getChildrenCount(), 1u);
    EXPECT_EQ(dynamic_cast<const engine::BitmapLabel*>(blue->getChildren()[0])->getString(), "?");
    EXPECT_FLOAT_EQ(blue->getScale(), 1.5f);
    tapCell(0, 0);
    ASSERT_NE(editor->getBubble(0, 0), nullptr);
    EXPECT_TRUE(editor->getBubble(0, 0)->getICE());
    EXPECT_EQ(editor->getGrid().at(0, 0), -BUBBLE_BLUE);

    choose(1);  // a third time: plain blue again
    EXPECT_EQ(editor->getTapCount(), 1);
    EXPECT_EQ(blue->getChildrenCount(), 0u);
    tapCell(0, 1);
    EXPECT_EQ(editor->getGrid().at(0, 1), BUBBLE_BLUE);

    choose(8);  // another type: the blue goes back to its size
    EXPECT_FLOAT_EQ(blue->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(node("Image_palette8")->getScale(), 1.5f);

    choose(12);
    choose(12);
    EXPECT_EQ(editor->getTapCount(), 1) << "the game knows no iced wheel centre";
    EXPECT_EQ(node("Image_palette12")->getChildrenCount(), 0u);
    tapCell(6, 5);
    EXPECT_EQ(editor->getGrid().at(6, 5), BUBBLE_STEERING);
}

// What a node and everything under it cover on screen.
engine::Rect drawnBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // Boxes are taken in world space, so the 1.5 scale of a chosen entry enlarges its own box and
    // those of its children. The recursion adds each child's box, which lets a "?" that sticks out
    // count as well.
    engine::Rect box =
        node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    for (const engine::Node* child : node->getChildren()) {
        box = box.unionWithRect(drawnBox(child));
    }
    return box;
}

// Names the children's sprite frames in child order. A child that is no sprite, or has no frame,
// still gets an entry, so a comparison with the expected list also fails on a leftover "?" label.
std::vector<std::string> childFrames(const engine::Node* node) {
    std::vector<std::string> frames;
    for (const engine::Node* child : node->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        frames.push_back(sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName()
                                                            : "not a sprite");
    }
    return frames;
}

// Chosen (and chosen again, with its "?") or not, every palette entry stays inside its own
// 70-point slot, clear of its neighbours.
TEST_F(LayerMakeMissionTest, EveryPaletteEntryStaysInItsSlotWhenChosen) {
    openEditor(481);
    const engine::Node* menu = node("Panel_menu");
    for (int chosen = 1; chosen <= MissionPalette::COUNT; ++chosen) {
        for (int times = 1; times <= 2; ++times) {
            SCOPED_TRACE(testing::Message() << "entry " << chosen << " chosen " << times);
            choose(chosen);
            std::vector<engine::Rect> boxes;
            for (int entry = 1; entry <= MissionPalette::COUNT; ++entry) {
                const engine::Node* image = node("Image_palette" + std::to_string(entry));
                const engine::Vec2 slot = menu->convertToWorldSpace(image->getPosition());
                const engine::Rect box = drawnBox(image);
                // The slot is a 70 by 70 square around the entry's position. Cutting the box with
                // it gives the box back unchanged only when no edge lies outside.
                EXPECT_TRUE(engine::Rect(slot - engine::Vec2(35, 35), {70, 70})
                                .intersection(box) == box)
                    << "entry " << entry << " spills out of its slot";
                for (size_t other = 0; other < boxes.size(); ++other) {
                    EXPECT_FALSE(box.intersectsRect(boxes[other]))
                        << "entries " << other + 1 << " and " << entry << " meet";
                }
                boxes.push_back(box);
            }
        }
    }
}

// The bone is offered as the board shows it, inside its shell; choosing it twice marks it "?"
// over the shell, a third time takes only the mark away.
TEST_F(LayerMakeMissionTest, ThePaletteBoneWearsTheBoardsShell) {
    openEditor(481);
    const engine::Node* bone = node("Image_palette10");
    // Made by BBubble itself, so that the palette entry is compared with a bubble's actual
    // children and has to follow if those change.
    const BBubble* onBoard = BBubble::createBubble(BUBBLE_BONE, false);
    ASSERT_NE(onBoard, nullptr);
    EXPECT_EQ(childFrames(onBoard), std::vector<std::string>{BUBBLE_BONE_SHELL_IMG});
    ASSERT_EQ(childFrames(bone), childFrames(onBoard));
    EXPECT_EQ(drawnBox(bone->getChildren()[0]), drawnBox(bone)) << "the shell covers the bone";

    choose(10);
    choose(10);
    ASSERT_EQ(bone->getChildrenCount(), 2u);
    EXPECT_EQ(dynamic_cast<const engine::BitmapLabel*>(bone->getChildren()[1])->getString(), "?");
    choose(10);
    EXPECT_EQ(childFrames(bone), std::vector<std::string>{BUBBLE_BONE_SHELL_IMG});
}

// A press of a palette entry or a one-shot button acts once, however the hand moves before it
// lets go or slides off.
TEST_F(LayerMakeMissionTest, AMovingHandRunsAButtonOnce) {
    openEditor(481);
    // A press that begins on the button, shakes by one to four points, then slides 300 points up
    // and is let go there. Frames are stepped after each event, so a handler that ran again on
    // every move would have its chance to do so.
    auto wobble = [this](const std::string& path) {
        const engine::Vec2 at = centreInWorld(node(path));
        touchBegan(at);
        step();
        for (int i = 1; i <= 4; ++i) {
            touchMoved(at + engine::Vec2(static_cast<float>(i), 0.0f));
            step();
        }
        touchMoved(at + engine::Vec2(0.0f, 300.0f));
        step();
        touchEnded(at + engine::Vec2(0.0f, 300.0f));  // off the button: cancelled
        step();
    };
    wobble("Image_palette2");
    EXPECT_EQ(editor->getSelectedType(), BUBBLE_GREEN);
    EXPECT_EQ(editor->getTapCount(), 1);

    for (const char* generator :
         {"Button_random1", "Button_random2", "Button_random3", "Button_random4"}) {
        SCOPED_TRACE(generator);
        // The seed is set before the press and again before the direct call, so both draw the same
        // numbers. A generator run twice by one press would go on in the sequence and normally
        // leave a different grid.
        engine::Random::seed(77);
        wobble(generator);
        const std::string name(generator);
        engine::Random::seed(77);
        const MissionGrid once = name == "Button_random1"   ? MissionGenerators::random1()
                                 : name == "Button_random2" ? MissionGenerators::random2()
                                 : name == "Button_random3" ? MissionGenerators::random3()
                                                            : MissionGenerators::random4();
        EXPECT_EQ(editor->getGrid().toMatrix(), once.toMatrix());
        expectBubblesOnTheirCells();
    }

    const float start = editor->getBoard()->getPositionY();
    wobble("Button_up");
    EXPECT_FLOAT_EQ(editor->getBoard()->getPositionY(), start + 100.0f);
    wobble("Button_down");
    EXPECT_FLOAT_EQ(editor->getBoard()->getPositionY(), start);
}

TEST_F(LayerMakeMissionTest, DraggingPaintsEmptyCellsAndLeavesFullOnes) {
    openEditor(481);
    choose(4);
    tapCell(0, 2);
    choose(2);
    touchBegan(cellInWorld(0, 0));
    step();
    for (int c = 0; c <= 4; ++c) {
        touchMoved(cellInWorld(0, c));
        step();
    }
    // The release lands on a cell no move has touched, and that cell is painted too.
    touchEnded(cellInWorld(1, 4));
    step();
    const MissionGrid grid = editor->getGrid();
    EXPECT_EQ(grid.at(0, 0), BUBBLE_GREEN);
    EXPECT_EQ(grid.at(0, 1), BUBBLE_GREEN);
    EXPECT_EQ(grid.at(0, 2), BUBBLE_RED) << "a drag never removes";
    EXPECT_EQ(grid.at(0, 3), BUBBLE_GREEN);
    EXPECT_EQ(grid.at(0, 4), BUBBLE_GREEN);
    EXPECT_EQ(grid.at(1, 4), BUBBLE_GREEN);
    expectBubblesOnTheirCells();

    // A hand that stays on its cell is a tap: the bubble there goes.
    touchBegan(cellInWorld(0, 0));
    step();
    touchMoved(cellInWorld(0, 0) + engine::Vec2(3.0f, 2.0f));
    step();
    touchEnded(cellInWorld(0, 0) + engine::Vec2(3.0f, 2.0f));
    step();
    EXPECT_EQ(editor->getGrid().at(0, 0), 0);
}

TEST_F(LayerMakeMissionTest, UpAndDownMoveTheBoardWithinItsRows) {
    openEditor(481);
    const float start = editor->getBoard()->getPositionY();
    press("Button_down");
    EXPECT_FLOAT_EQ(editor->getBoard()->getPositionY(), start) << "already at the top";
    press("Button_up");
    press("Button_up");
    press("Button_down");
    EXPECT_FLOAT_EQ(editor->getBoard()->getPositionY(), start + 100.0f);

    // The board rises until its last row has come into view, and no further.
    const float lift = editor->getBoardLift();
    EXPECT_GT(lift, 0.0f);
    // The handler is called directly, without touches or frames. 400 runs of 100 points would come
    // to 40000 if nothing stopped the board.
    for (int i = 0; i < 400; ++i) {
        editor->upButtoncallback(nullptr, TouchEventType::BEGAN);
    }
    const float top = editor->getBoard()->getPositionY();
    // The board rises in whole steps of 100 until the lift is reached, so it may pass it by less
    // than one step: a lift of 250 would end at 300.
    EXPECT_GE(top - start, lift);
    EXPECT_LT(top - start, lift + 100.0f);
    const engine::Vec2 lastRow = cellInWorld(MissionGrid::ROWS - 1, 0);
    // 29 points is about half a cell, which takes the centre of the last row down to its lower
    // edge.
    EXPECT_GE(lastRow.y - 29.0f, start) << "the last row shows above the tool board";
    for (int i = 0; i < 400; ++i) {
        editor->downButtoncallback(nullptr, TouchEventType::BEGAN);
    }
    EXPECT_FLOAT_EQ(editor->getBoard()->getPositionY(), start);
}

TEST_F(LayerMakeMissionTest, SavingMakesTheGridTheLevelsMatrixNowAndInTheNextRun) {
    openEditor(5);
    const LevelConfig* config = DataCenter::getInstance()->getLevelConfig(5);
    // Copied out before the reset below, to be compared with the definition loaded afterwards:
    // saving the grid must leave the shots and the way to win alone.
    const int shots = config->getMaxUseBubble();
    const _BUBBLE_WIN_WAY winWay = config->getWinWay();
    const size_t rows = config->bubbleMatrix().size();
    const int below = static_cast<int>(rows);  // the first row under the level's bubbles
    choose(6);
    tapCell(below, 4);
    tapCell(below, 5);
    choose(2);
    choose(2);
    tapCell(below + 1, 3);
    const LevelConfig::Matrix expected = editor->getGrid().toMatrix();
    // The matrix ends with the last row in use. Orange went into the first row below the level and
    // iced green into the one after, which makes two more.
    ASSERT_EQ(expected.size(), rows + 2);
    EXPECT_EQ(expected[rows][4], BUBBLE_ORANGE);
    EXPECT_EQ(expected[rows + 1][3], -BUBBLE_GREEN);
    harness::LogCapture quiet;
    press("Button_create");

    EXPECT_EQ(config->bubbleMatrix(), expected) << "the cached definition at once";
    EXPECT_TRUE(node("Text_saved")->isVisible());
    stepSeconds(1.6f);
    EXPECT_FALSE(node("Text_saved")->isVisible());
    const std::string text = storedCopy(5);
    EXPECT_EQ(text, DataCenter::writeLevelText(5, *config));

    // Stands in for a new run: the data layer starts afresh, while the key-value store keeps the
    // text saved above.
    DataCenter::resetForTests();
    DataCenter::getInstance()->loadData();
    const LevelConfig* reloaded = DataCenter::getInstance()->getLevelConfig(5);
    EXPECT_EQ(reloaded->bubbleMatrix(), expected);
    EXPECT_EQ(reloaded->getMaxUseBubble(), shots);
    EXPECT_EQ(reloaded->getWinWay(), winWay);
    // The old editor leaves the scene first; otherwise two modal layers would lie over each other,
    // and the fixture would have lost its pointer to the first.
    editor->removeFromParent();
    openEditor(5);
    EXPECT_EQ(editor->getGrid().toMatrix(), expected);
    expectBubblesOnTheirCells();
}

TEST_F(LayerMakeMissionTest, ClearEmptiesTheBoardAndAnEmptySaveStaysWithinTheBoard) {
    openEditor(5);
    press("Button_clear");
    EXPECT_TRUE(editor->getGrid().empty());
    expectBubblesOnTheirCells();
    harness::LogCapture quiet;
    press("Button_create");
    const LevelConfig::Matrix& matrix =
        DataCenter::getInstance()->getLevelConfig(5)->bubbleMatrix();
    // An empty grid isn't kept as an empty matrix: after the save the level has MAX_ROWS rows.
    // Wrapping the stored copy in a "levels" list makes it a document the importer can judge.
    EXPECT_EQ(matrix.size(), static_cast<size_t>(LevelConfig::MAX_ROWS));
    const LevelImporter::Result check =
        LevelImporter::check("{\"levels\":[" + storedCopy(5) + "]}");
    EXPECT_EQ(check.taken.size(), 1u) << (check.refused.empty() ? "" : check.refused[0].reason);
}

TEST_F(LayerMakeMissionTest, CloseTakesTheEditorAwayAndTheEditorTakesEveryTouch) {
    openEditor(5);
    EXPECT_TRUE(editor->isModal());
    // Held here: leaving the scene would otherwise delete it before it can be looked at.
    const engine::RefPtr<LayerMakeMission> held(editor);
    press("Button_close");
    EXPECT_EQ(editor->getParent(), nullptr);
}

// The export the map's share button sends: one document of every level, the edited one as it
// was saved, written by the desktop host into the outbox.
TEST_F(LayerMakeMissionTest, ExportedDocumentHoldsEveryLevelAsWritten) {
    DesktopHost::install();
    openEditor(7);
    choose(3);
    tapCell(9, 1);
    harness::LogCapture quiet;
    press("Button_create");
    DataCenter* data = DataCenter::getInstance();
    data->sendInfoToEmail();

    const std::string file = DesktopHost::getLastOutboxFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::filesystem::path(file).parent_path(), dataDir() / "outbox");
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string exported = content.str();

    rapidjson::Document doc;
    doc.Parse(exported.c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("levels") && doc["levels"].IsArray());
    EXPECT_EQ(doc.MemberCount(), 1u);
    ASSERT_EQ(doc["levels"].Size(), static_cast<rapidjson::SizeType>(DataCenter::LEVEL_COUNT));

    std::vector<std::string> bodies;
    for (int level = 1; level <= DataCenter::LEVEL_COUNT; ++level) {
        bodies.push_back(DataCenter::writeLevelBody(level, *data->getLevelConfig(level)));
    }
    EXPECT_EQ(exported, LevelText::combined(bodies));
    // The last seven characters of the stored copy are left out of the search; only the text
    // before them has to appear in the export.
    EXPECT_NE(exported.find(storedCopy(7).substr(0, storedCopy(7).size() - 7)), std::string::npos)
        << "the edited level as it was saved";
    const LevelImporter::Result back = LevelImporter::check(exported);
    EXPECT_EQ(back.taken.size(), static_cast<size_t>(DataCenter::LEVEL_COUNT));
    EXPECT_TRUE(back.refused.empty());
}

TEST_F(LayerMakeMissionTest, WithoutTheHostMethodTheExportIsOnlyLogged) {
    // With the bridge emptied, nothing can receive the export. The call then has to end in one log
    // line, before the document is built or the outbox folder made.
    engine::HostBridge::getInstance().clear();
    harness::LogCapture log;
    DataCenter::getInstance()->sendInfoToEmail();
    EXPECT_EQ(log.count("Java static function is not live"), 1u);
    EXPECT_EQ(engine::KeyValueStore::getInstance().getStringForKey("LEVELCONFIG", ""), "")
        << "no document is built for nobody";
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "outbox"));
}

}  // namespace
