// The voices' calls into the audio core's voice clip, one function each.
#pragma once

// Starts the WAV file at path as the voice clip (any earlier clip stops): 1 when it plays.
int StartVoiceClip(const char* path);
// Stops the voice clip.
void StopVoiceClip();
// 1 while the listener has not yet heard the whole clip.
int VoiceClipPlaying();
