// The folder chooser's five calls over the backend in force.
#include "launcher/folder_picker.h"

#include <cstring>

namespace zv1_launcher {
namespace {

// Forwards each call to the backend set through SetFolderPickerBackend, or to the desktop's when
// that is null. A failed init or pick stores its text in gError, and later successes leave it
// there, so the text means something only right after a failure.
FolderPickerBackend* gBackend = nullptr;  // null: the desktop's
std::string gError;

FolderPickerBackend& Active() { return gBackend != nullptr ? *gBackend : DesktopFolderPicker(); }

}  // namespace

bool FolderPickerInit() {
  std::string error;
  if (Active().init(&error)) return true;
  gError = error;
  return false;
}

PickerResult FolderPickerPickFolder(char** path, const char* default_folder) {
  *path = nullptr;
  std::string chosen;
  std::string error;
  const PickerResult result =
      Active().pick_folder(default_folder != nullptr ? default_folder : "", &chosen, &error);
  if (result == PickerResult::Error) gError = error;
  if (result == PickerResult::Okay) {
    *path = new char[chosen.size() + 1];
    std::memcpy(*path, chosen.c_str(), chosen.size() + 1);
  }
  return result;
}

void FolderPickerFreePath(char* path) { delete[] path; }

// The pointer aims into gError, so a later failure can invalidate it.
const char* FolderPickerError() { return gError.c_str(); }

void FolderPickerQuit() { Active().quit(); }

FolderPickerBackend* SetFolderPickerBackend(FolderPickerBackend* backend) {
  FolderPickerBackend* previous = gBackend;
  gBackend = backend;
  return previous;
}

}  // namespace zv1_launcher
