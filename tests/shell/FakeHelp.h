// A help engine that records the commands it gets, for form tests.
#pragma once

#include <string>
#include <vector>

#include "shell/Help.h"

namespace kadrotch::test {

class TFakeHelp : public THelpEngine {
 public:
  TFakeHelp() : previous_(SetHelpEngine(this)) {}
  ~TFakeHelp() override { SetHelpEngine(previous_); }
  void Topic(int context) override { commands.push_back("topic " + std::to_string(context)); }
  void OnHelp() override { commands.push_back("onhelp"); }
  void Finder() override { commands.push_back("finder"); }
  void Quit() override { commands.push_back("quit"); }

  std::vector<std::string> commands;

 private:
  THelpEngine* previous_;
};

}  // namespace kadrotch::test
