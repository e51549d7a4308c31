// What assistive technology is told of the window's choosers (the markup's Chooser).
#pragma once

namespace zv1_launcher {

// Puts the choosers' accessibility in place of the toolkit's, which leaves a combo box of the
// markup without a name or a value, neither expandable nor openable. Once per program, before
// the first window's markup is loaded.
void InstallChooserAccessibility();

}  // namespace zv1_launcher
