// Help commands. The core and the forms call these; the application installs
// the help viewer as engine, tests install a recording fake.
#pragma once

namespace kadrotch {

class THelpEngine {
 public:
  virtual ~THelpEngine() = default;
  virtual void Topic(int context) = 0;  // the help-context command
  virtual void OnHelp() = 0;            // the help-on-help command
  virtual void Finder() = 0;            // contents, index and search
  virtual void Quit() = 0;              // close the viewer at the end of the run
};

THelpEngine* SetHelpEngine(THelpEngine* engine);

void ShowHelpTopic(int context);
void ShowHelpOnHelp();
void ShowHelpFinder();
void QuitHelp();

}  // namespace kadrotch
