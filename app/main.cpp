// Vintrel.exe's entry point: global state, the toolkit, the window, the loop.
//
// Declared without <windows.h>: only the platform layer and the toolkit include
// it, and WinMain's handles are never looked at here.
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "toolkit/skinkit_loader.h"
#include "workbench/main_window.h"
#include "workbench/settings.h"

namespace {

// Outlives WinMain: ExitCleanup runs after it returns.
SkinKitApi kit;

// Vintrel keeps everything in Data\ beside itself. Unpacked where it may not
// write (Program Files, a read-only medium) it would drop every change without
// a word; so where Data\ holds the shipped lists it writes one setting back as
// it is and, if that fails, says so once before the window opens. Without a
// Data folder it runs on its defaults and saves nothing, as it always has.
void WarnIfDataCannotBeWritten() {
  const std::string data = platform::ProgramFolder() + "\\Data";
  if (!platform::FileExists(data + "\\Basic.lst") && !platform::FileExists(workbench::ConfigPath())) return;
  const std::string page = workbench::ReadSetting("Window", "0");
  if (platform::WriteProfileString(workbench::kSettingsSection, "Window", page, workbench::ConfigPath())) return;
  platform::ShowWarning(
      "Vintrel 无法写入这个文件夹：\n" + data +
          "\n\n本次修改的正则、文本和选项都不会保存。\n"
          "请把整个 Vintrel 文件夹移到可以写入的位置（例如 D:\\Tools\\Vintrel）后再运行。",
      "Vintrel");
}

}  // namespace

extern "C" int __stdcall WinMain(struct HINSTANCE__*, struct HINSTANCE__*, char*, int) {
  workbench::InitGlobals();
  std::atexit(workbench::ExitCleanup);
  // Without the toolkit the loader has told the user; there is no window to show.
  if (!toolkit::LoadSkinKit(kit)) return 1;
  WarnIfDataCannotBeWritten();
  workbench::CreateMainWindow(&kit);
  return platform::RunMessageLoop();
}
