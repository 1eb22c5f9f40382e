#pragma once

namespace Torvex {

// Registers the home screens for content and scenarios: TabsCanvas, TitleCanvas, StartCanvas,
// TutorialCanvas, TutorialTextHandler, InstructionCanvasManager, the level progress display
// (LevelDisplayManager, StageIcon) and the snap carousel ScrollRectSnap. Safe to call more than once.
void RegisterHomeScreensTypes();

}  // namespace Torvex
