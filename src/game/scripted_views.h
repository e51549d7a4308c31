// Scripted views of scenes, as the eye's per-frame placement calls them.
#pragma once

// One step of the running view script.
void update_scripted_view();
