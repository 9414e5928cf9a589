/*
 * Forwards each help command to the engine last installed by SetHelpEngine, which returns the one
 * it replaced; with none installed, every command does nothing.
 */
#include "shell/Help.h"

namespace kadrotch {

namespace {
THelpEngine* gEngine = nullptr;
}

THelpEngine* SetHelpEngine(THelpEngine* engine) {
  THelpEngine* previous = gEngine;
  gEngine = engine;
  return previous;
}

void ShowHelpTopic(int context) {
  if (gEngine) gEngine->Topic(context);
}

void ShowHelpOnHelp() {
  if (gEngine) gEngine->OnHelp();
}

void ShowHelpFinder() {
  if (gEngine) gEngine->Finder();
}

void QuitHelp() {
  if (gEngine) gEngine->Quit();
}

}  // namespace kadrotch
