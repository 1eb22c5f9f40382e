// The home screens as the game ships them (content/templates/screens/): each template builds, binds
// what its screen needs (four badges, 20 stage markers, three world pictures, the buttons) and works
// when pressed the way a finger presses it.
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/input.h"
#include "engine/media/animator.h"
#include "engine/media/media_resources.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/press_control.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/missions/missions_types.h"
#include "game/progress/save_manager.h"
#include "game/rewards/equip_gear_canvas.h"
#include "game/rewards/rewards_types.h"
#include "game/screens/level_display_manager.h"
#include "game/screens/scroll_rect_snap.h"
#include "game/screens/start_canvas.h"
#include "game/screens/tabs_canvas.h"
#include "game/screens/title_canvas.h"
#include "game/screens/tutorial_canvas.h"
#include "game/shops/golden_gun_canvas.h"
#include "game/shops/gun_canvas.h"
#include "game/shops/screen_helpers.h"
#include "game/shops/shops_types.h"
#include "game/world/horde_mode_controller.h"
#include "game/world/level_kinds_types.h"
#include "tests/game/home_screens/home_test_support.h"

namespace {

using Torvex::LevelManager;
using Torvex::SaveManager;

// Where the neighbouring tests build small templates of their own, these load the real ones. A
// renamed object, a lost reference or a changed picture in the content therefore fails here even
// when the code is unchanged.
class ShippedHomeScreensTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // Loaders and component types are registered before a test loads or builds its first screen,
    // as the templates refer to both by name.
    engine::RegisterMediaResourceLoaders();
    Torvex::RegisterMissionsTypes();  // the missions tab opens the shipped mission screen
    world->AddModule(std::make_unique<engine::EventSystem>());
    world->AddModule(
        std::make_unique<engine::SceneManager>(*world, std::filesystem::path(TORVEX_SOURCE_DIR) / "content"));
  }
  static std::shared_ptr<const engine::Template> Screen(const std::string& path) {
    return engine::LoadResource<engine::Template>(path);
  }
  // A level manager that creates the shipped home screens when it starts.
  LevelManager& ShippedLevel() {
    LevelManager& lm = AddLevelManager();
    // These lines assign templates and create nothing yet. The screens appear in the frames that
    // follow, so callers run Frames(2) before they read a Ref field, and may still add further
    // templates until then.
    lm.tabsCanvas = Screen("screens/TabsCanvas");
    lm.levelDisplayCanvas = Screen("screens/LevelDisplayCanvas");
    lm.titleCanvas = Screen("screens/TitleCanvas");
    lm.tutorialCanvas = Screen("screens/TutorialCanvas");
    return lm;
  }
  // The second argument lets the search find inactive objects too. A path that leads nowhere is
  // reported by name and gives false, so a test that wraps the call in ASSERT_TRUE stops there.
  bool Press(const std::string& path) {
    engine::GameObject* control = world->FindObject(path, true);
    EXPECT_NE(control, nullptr) << path;
    return control != nullptr && engine::PressControl(*control);
  }
};

TEST_F(ShippedHomeScreensTest, TheTabBarShowsItsFourBadgesAndItsTabsClearThem) {
  // Three badges are raised through their stored flags. The gun's flag is left alone, so the badge
  // it shows can come only from the coins, and the save has to be ready before the tab bar starts.
  SaveManager::SetBulletNotification(1);
  SaveManager::SetLookNotification(1);
  SaveManager::SetMissionNotification(1);
  SaveManager::SetCoins(300);  // the pistol's first upgrade, as the shipped gun data prices it
  LevelManager& lm = ShippedLevel();
  Frames(2);
  ASSERT_TRUE(lm.tabsCanvasRef);
  auto* tabs = lm.tabsCanvasRef->GetComponent<Torvex::TabsCanvas>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->pistolCategory && tabs->sniperRifleCategory && tabs->assaultRifleCategory);
  for (const auto* category :
       {tabs->pistolCategory.get(), tabs->sniperRifleCategory.get(), tabs->assaultRifleCategory.get()}) {
    // Six costs lead a gun from level 1 to level 7, where nothing is left to buy.
    EXPECT_EQ(category->upgradeCosts.size(), 6u);
  }
  const engine::Ref<engine::GameObject> badges[] = {tabs->gunNotification, tabs->bulletNotification,
                                                    tabs->lookNotification, tabs->missionNotification};
  // Collecting the objects in a set catches two fields bound to the same badge: each field would
  // look right by itself, but the set would hold fewer than four.
  std::set<engine::GameObject*> distinct;
  for (const auto& badge : badges) {
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->activeInHierarchy());
    distinct.insert(badge.Get());
  }
  EXPECT_EQ(distinct.size(), 4u);
  EXPECT_EQ(SaveManager::GunNotification(), 1) << "an affordable upgrade raised the gun badge";
  EXPECT_FALSE(tabs->gunButtonBlock->activeSelf());
  ASSERT_TRUE(tabs->gunImg && tabs->gunImg->sprite);
  EXPECT_EQ(tabs->gunImg->sprite->path, "textures/ui/tab_gun.png");

  // The rows follow the order of the badges array above, because the loop uses one index for both.
  const struct {
    const char* tab;
    int (*flag)();
  } presses[] = {{"TabsCanvas/Bar/GunTab", SaveManager::GunNotification},
                 {"TabsCanvas/Bar/BulletTab", SaveManager::BulletNotification},
                 {"TabsCanvas/Bar/LookTab", SaveManager::LookNotification},
                 {"TabsCanvas/Bar/MissionsTab", SaveManager::MissionNotification}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(presses[i].tab);
    ASSERT_TRUE(Press(presses[i].tab));
    // Opening a tab has to clear the stored flag as well as hide the badge; with the flag still
    // set, the badge would be back the next time the tab bar starts.
    EXPECT_EQ(presses[i].flag(), 0);
    EXPECT_FALSE(badges[i]->activeSelf());
  }
}

TEST_F(ShippedHomeScreensTest, TheLevelDisplayHasTwentyMarkersAndThreeWorlds) {
  // Level 41 is the first of the third group of twenty: (41 - 1) / 20 = 2 groups are complete with
  // 0 left over. So marker 0 is the current one, marker 1 is not, and the third world is shown.
  SaveManager::SetHighestLevel(41);
  LevelManager& lm = ShippedLevel();
  Frames(2);
  ASSERT_TRUE(lm.levelDisplayCanvasRef);
  auto* display = lm.levelDisplayCanvasRef->GetComponent<Torvex::LevelDisplayManager>();
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->stageIcons.size(), 20u);
  // Each marker brings two objects, its fill and its current mark, so 20 markers must give 40
  // different ones. A mark shared by two markers would lower the count.
  std::set<engine::GameObject*> marks;
  for (const auto& icon : display->stageIcons) {
    ASSERT_TRUE(icon && icon->fill && icon->current);
    marks.insert(icon->fill.Get());
    marks.insert(icon->current.Get());
  }
  EXPECT_EQ(marks.size(), 40u) << "every marker has marks of its own";
  EXPECT_TRUE(display->stageIcons[0]->current->activeSelf());
  EXPECT_FALSE(display->stageIcons[1]->current->activeSelf());
  ASSERT_GE(display->worldSprites.size(), 3u);
  EXPECT_EQ(display->levelDisplay->text, "Level 41");
  EXPECT_EQ(display->currentWorld->sprite->path, "textures/worlds/snow.png");
  EXPECT_EQ(display->nextWorld->sprite->path, "textures/worlds/city.png");

  lm.OnBulletShot();
  // Asked of the hierarchy, so it holds whether the content itself or a parent was switched off.
  EXPECT_FALSE(display->content->activeInHierarchy());
}

TEST_F(ShippedHomeScreensTest, TheTitleShowsWithItsFlagAndLeavesOnTheShot) {
  LevelManager& lm = ShippedLevel();
  Frames(2);
  ASSERT_TRUE(lm.titleCanvasRef);
  auto* title = lm.titleCanvasRef->GetComponent<Torvex::TitleCanvas>();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(title->anim && title->button);
  // The "show" flag drives the title's animation: on once the screen has started, off at the shot.
  EXPECT_TRUE(title->anim->GetBool("show"));
  // No frame runs between the shot and the checks, so the title must react inside the call. The
  // title object is not expected to vanish; its flag goes off and its button is hidden.
  lm.OnBulletShot();
  EXPECT_FALSE(title->anim->GetBool("show"));
  EXPECT_FALSE(title->button->activeSelf());
}

// The golden gun offer stands before the shot in every ordinary level, the tutorial panel beside it;
// the armory and the look screen hide it while open and show it again when they close, until the
// shot ends the offer. A horde level never offers it.
class GoldenGunOfferTest : public ShippedHomeScreensTest {
 protected:
  // The offer, the armory, the look screen and the horde controller need the component types of
  // these groups, so they are registered before the first of those templates is built.
  void SetUp() override {
    ShippedHomeScreensTest::SetUp();
    Torvex::RegisterShopsTypes();
    Torvex::RegisterRewardsTypes();
    Torvex::RegisterLevelKindsTypes();
  }
  // Opens the tab's screen and closes it again: true when the offer was hidden meanwhile.
  bool OpenAndClose(const std::string& tab) {
    SCOPED_TRACE(tab);
    // Checks in here use EXPECT, since googletest's ASSERT macros return without a value and
    // cannot be used in a function that returns bool.
    EXPECT_TRUE(Press(tab));
    Frames(1);
    // Read while the screen is still open. This needs a level made by LevelWithOffer that has
    // already run its first frames, for otherwise there is no instance to ask. In a horde level
    // the offer is hidden all along, so the result says nothing there.
    const bool hidden = !Torvex::GoldenGunCanvas::instance->gameObject().activeSelf();
    // Which screen the tab opened is found by its type, so one helper serves both the gun tab and
    // the look tab.
    if (auto* armory = world->Find<Torvex::GunCanvas>()) {
      armory->CloseCanvas();
    } else if (auto* look = world->Find<Torvex::EquipGearCanvas>()) {
      look->CloseCanvas();
    } else {
      ADD_FAILURE() << "the tab opened no screen";
    }
    // The closing gets a frame to take effect before the caller looks at the level's screens
    // again.
    Frames(1);
    return hidden;
  }
  LevelManager& LevelWithOffer() {
    LevelManager& lm = ShippedLevel();
    // Assigning the template after ShippedLevel has returned is early enough, as the level has not
    // run a frame yet.
    lm.goldenGunCanvas = Screen("screens/GoldenGunCanvas");
    return lm;
  }
};

TEST_F(GoldenGunOfferTest, TheOfferStandsBesideTheTutorialAndComesBackAfterTheArmoryAndLookScreen) {
  LevelManager& lm = LevelWithOffer();
  Frames(2);
  ASSERT_TRUE(lm.tutorialCanvasRef && lm.tutorialCanvasRef->activeSelf());
  ASSERT_TRUE(lm.goldenGunCanvasRef);
  // The same object is followed through the whole test: the offer has to be hidden and shown
  // again, not destroyed and created anew.
  engine::GameObject& offer = *lm.goldenGunCanvasRef;
  EXPECT_TRUE(offer.activeSelf());
  for (const char* tab : {"TabsCanvas/Bar/GunTab", "TabsCanvas/Bar/LookTab"}) {
    EXPECT_TRUE(OpenAndClose(tab)) << tab << ": hidden under the open screen";
    EXPECT_TRUE(lm.tutorialCanvasRef->activeSelf());
    EXPECT_TRUE(offer.activeSelf()) << tab << ": back with the level's screens";
  }
  // The shot ends the offer: a screen closing afterwards does not bring it back.
  lm.OnBulletShot();
  EXPECT_FALSE(offer.activeSelf());
  // No tab is pressed here; the step that shows the level's screens again is called by itself,
  // with the overlays found at that moment.
  Torvex::shop_screens::ToggleLevelScreens(true, Torvex::shop_screens::FindOverlays());
  EXPECT_FALSE(offer.activeSelf());
}

TEST_F(GoldenGunOfferTest, AHordeLevelNeverOffersIt) {
  // The controller is put in the world before the level's first frame, so it is there when the
  // level starts and the offer is set up.
  world->CreateObject("HordeCanvas").AddComponent<Torvex::HordeModeController>();
  LevelManager& lm = LevelWithOffer();
  Frames(2);
  // The offer object is created in a horde level too and merely kept inactive, so the reference
  // has to be set before its state can be checked.
  ASSERT_TRUE(lm.goldenGunCanvasRef);
  EXPECT_FALSE(lm.goldenGunCanvasRef->activeSelf());
  // Opening and closing the look screen is what brings the offer back in an ordinary level, so the
  // same round trip is made here.
  OpenAndClose("TabsCanvas/Bar/LookTab");
  EXPECT_FALSE(lm.goldenGunCanvasRef->activeSelf()) << "not even after the look screen closes";
}

TEST_F(ShippedHomeScreensTest, TheTutorialPanelClosesFromItsButton) {
  ShippedLevel();
  Frames(2);
  ASSERT_TRUE(Torvex::TutorialCanvas::instance);
  EXPECT_TRUE(world->FindObject("TutorialCanvas/TutorialText")->activeSelf());
  ASSERT_TRUE(Press("TutorialCanvas/TutorialText/Close"));
  Frames(1);
  // Closing ends the panel for good: a frame later the static reference reads empty, which is more
  // than the panel being hidden.
  EXPECT_FALSE(Torvex::TutorialCanvas::instance);
}

TEST_F(ShippedHomeScreensTest, TheStartScreenStartsTheLevel) {
  SaveManager::SetHighestLevel(3);
  // A plain level manager without screen templates is enough, as the start screen is built by the
  // test itself.
  AddLevelManager();
  engine::Instantiate(*world, *Screen("screens/StartCanvas"));
  Frames(2);
  EXPECT_EQ(world->FindObject("StartCanvas/Display")->GetComponent<engine::Text>()->text, "Level 3");
  ASSERT_TRUE(Press("StartCanvas/StartButton"));
  Frames(1);
  // The start of the game is read from the recorded events after one more frame.
  EXPECT_EQ(trace.Count("event", "onGameStart"), 1);
  // The press has switched the start screen off, so the search must include inactive objects to
  // find it.
  EXPECT_FALSE(world->FindObject("StartCanvas", true)->activeSelf());
}

TEST_F(ShippedHomeScreensTest, TheCarouselWidgetSnapsToItsSevenPages) {
  auto& canvas = world->CreateObject("Armory");
  canvas.AddComponent<engine::Canvas>();
  // The widget is a part for other screens, so the test gives it a canvas to stand under.
  auto& carousel = engine::Instantiate(*world, *Screen("screens/widgets/SnapCarousel"), &canvas);
  auto* snap = carousel.GetComponent<Torvex::ScrollRectSnap>();
  ASSERT_NE(snap, nullptr);
  ASSERT_EQ(snap->points.size(), 7u);
  ASSERT_EQ(snap->circles.size(), 7u);
  Frames(1);

  // A swipe to the left across the middle of the screen.
  input->FeedPointerDown({700, 1000});
  Frames(1);
  // The first move of 50 px turns the press into a drag, and the second carries it a further 200
  // px to the left.
  input->FeedPointerMove({650, 1000});
  Frames(1);
  input->FeedPointerMove({450, 1000});
  Frames(1);
  input->FeedPointerUp({450, 1000});
  Frames(1);
  EXPECT_EQ(snap->currentScreenIndex, 1);
  ASSERT_TRUE(StepUntil([&] { return !snap->LerpH; }, 5));
  // Seven pages have six gaps, so page 1 rests at 1 / 6, about 0.1667.
  EXPECT_NEAR(snap->scroll->horizontalNormalizedPosition(), 1.0f / 6.0f, 1e-4f);
}

// The armory's page dots show the gun shown, whichever way the carousel got there: opening on the
// equipped gun, the next and previous buttons, a swipe.
TEST_F(ShippedHomeScreensTest, TheArmorysPageDotsShowTheGunShownHoweverItWasReached) {
  Torvex::RegisterShopsTypes();
  SaveManager::SetHighestLevel(4);
  std::vector<int> guns(21, 0);
  // The first three guns are owned and the rest are not, yet the buttons below go on to pages 3
  // and 4: a gun can be looked at before it is owned.
  for (int i = 0; i < 3; ++i) guns[static_cast<std::size_t>(i)] = 1;
  SaveManager::SetGuns(guns);
  // Gun IDs count from 1 while pages count from 0, so gun 3 is shown at dot 2.
  SaveManager::SetCurrentGunID(3);
  engine::Instantiate(*world, *Screen("screens/GunCanvas"));
  Frames(3);
  auto* snap = world->FindObject("GunCanvas/PistolModels")->GetComponent<Torvex::ScrollRectSnap>();
  ASSERT_NE(snap, nullptr);
  // Compares with the component's own selected colour, so restyling the template does not break
  // the test. Gives -1 if no dot is lit and fails if two are.
  auto shownDot = [&] {
    int shown = -1;
    for (std::size_t i = 0; i < snap->circles.size(); ++i) {
      if (snap->circles[i]->color == snap->selectedScreenColor) {
        EXPECT_EQ(shown, -1) << "one dot at a time";
        shown = static_cast<int>(i);
      }
    }
    return shown;
  };
  EXPECT_EQ(shownDot(), 2) << "opened on the equipped third pistol";

  ASSERT_TRUE(Press("GunCanvas/NextButton"));
  Frames(1);
  EXPECT_EQ(shownDot(), 3);
  ASSERT_TRUE(Press("GunCanvas/NextButton"));
  Frames(1);
  EXPECT_EQ(shownDot(), 4);
  ASSERT_TRUE(Press("GunCanvas/PrevButton"));
  Frames(1);
  EXPECT_EQ(shownDot(), 3);
  // The last glide is left to finish, so the swipe starts with the carousel at rest on page 3.
  ASSERT_TRUE(StepUntil([&] { return !snap->LerpH; }, 5));

  // A swipe to the left across the carousel.
  input->FeedPointerDown({700, 1000});
  Frames(1);
  input->FeedPointerMove({650, 1000});
  Frames(1);
  input->FeedPointerMove({450, 1000});
  Frames(1);
  input->FeedPointerUp({450, 1000});
  Frames(1);
  EXPECT_EQ(snap->currentScreenIndex, 4);
  EXPECT_EQ(shownDot(), 4);
  // The carousel and the armory each keep an index, and a swipe has to move both.
  EXPECT_EQ(Torvex::GunCanvas::instance->currentDisplayedGunIndex, 4) << "the armory follows the swipe";
  // This shows that the buttons go on from the swiped page: 4 - 1 = 3. An armory still holding the
  // old index 3 would have gone to 2.
  ASSERT_TRUE(Press("GunCanvas/PrevButton"));
  Frames(1);
  EXPECT_EQ(shownDot(), 3);
}

// A shipped button gives under the finger: pressed, its animator's "pressed" flag goes on and what it
// shows shrinks, in real time even in slow motion; released, it is whole again. Its own rectangle
// keeps its size, so a press let go just inside its edge still counts.
TEST_F(ShippedHomeScreensTest, AShippedButtonShrinksUnderTheFingerAndStillClicksAtItsEdge) {
  SaveManager::SetHighestLevel(3);
  AddLevelManager();
  engine::Instantiate(*world, *Screen("screens/StartCanvas"));
  Frames(2);
  engine::GameObject* button = world->FindObject("StartCanvas/StartButton");
  ASSERT_NE(button, nullptr);
  auto* anim = button->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  ASSERT_GT(button->childCount(), 0u);
  // What shrinks is the child that carries the label, so the test watches that object and the
  // button separately.
  engine::GameObject* label = button->Child(0);
  const engine::Vec3 rest = label->transform().localScale();
  // Measured before the press, so the release point below refers to the button at its resting
  // size.
  const engine::Rect rect = engine::ScreenRectOf(*button);
  // At this scale the six frames below last 0.1 s in real time but only 0.012 s in game time, so a
  // press animated in game time would still be near its beginning.
  world->SetTimeScale(0.12f);

  input->FeedPointerDown(rect.center());
  Frames(1);
  EXPECT_TRUE(anim->GetBool("pressed"));
  Frames(6);  // a tenth of a real second
  EXPECT_NEAR(label->transform().localScale().x, rest.x * 0.9f, 1e-4f) << "fully pressed";
  EXPECT_EQ(button->transform().localScale(), (engine::Vec3{1, 1, 1}));
  // Two pixels inside the right edge. If the button itself shrank to 0.9 about its centre, each
  // side would move in by 5% of the width, 10 px for a width of 200, and this release would miss
  // it.
  input->FeedPointerMove({rect.max().x - 2, rect.center().y});
  Frames(1);
  input->FeedPointerUp({rect.max().x - 2, rect.center().y});
  Frames(1);
  EXPECT_FALSE(anim->GetBool("pressed"));
  EXPECT_EQ(trace.Count("event", "onGameStart"), 1) << "the press at the edge counted";
  Frames(6);
  // The scale has to return exactly to the saved value, so repeated presses cannot leave the label
  // a little smaller each time.
  EXPECT_EQ(label->transform().localScale(), rest);
}

}  // namespace
