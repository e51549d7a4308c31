// The desktop's folder chooser as the launcher calls it: initialise, show a folder chooser with
// an optional default folder, free the chosen path, the last error's text, shut down. The
// desktop's portal is asked first; without one, Qt's own folder dialog is shown.
#pragma once

#include <memory>
#include <string>

namespace zv1_launcher {

enum class PickerResult { Okay, Cancel, Error };

// True when a chooser can be shown.
bool FolderPickerInit();
// Blocks (input to the launcher's window included) until the user answers. On Okay *path is a
// new UTF-8 path to give back to FolderPickerFreePath; default_folder may be null.
PickerResult FolderPickerPickFolder(char** path, const char* default_folder);
void FolderPickerFreePath(char* path);
// The text of the last failure of the two calls above.
const char* FolderPickerError();
void FolderPickerQuit();

// What stands behind the five calls.
class FolderPickerBackend {
 public:
  virtual ~FolderPickerBackend() = default;
  virtual bool init(std::string* error) = 0;
  // default_folder is empty for none.
  virtual PickerResult pick_folder(const std::string& default_folder, std::string* path,
                                   std::string* error) = 0;
  virtual void quit() = 0;
};

// The desktop's chooser: the portal on the session bus (or on the bus at bus_address), else
// Qt's folder dialog when the program's application object has widgets.
FolderPickerBackend& DesktopFolderPicker();
// The portal client on a bus of its own address (tests give a private bus).
std::unique_ptr<FolderPickerBackend> MakePortalFolderPicker(const std::string& bus_address);
// Puts another backend behind the calls (null: the desktop's again); returns the one in force.
FolderPickerBackend* SetFolderPickerBackend(FolderPickerBackend* backend);

}  // namespace zv1_launcher
