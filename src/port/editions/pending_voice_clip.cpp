// Stand-in for the audio core's voice clip until it is built: a clip file that the core would
// take is accepted but plays silently at once, so no scene waits on it and no radio message is
// held. StartVoiceClip will call SdlPlayVoiceWav(path), StopVoiceClip SdlStopVoice() and
// VoiceClipPlaying SdlVoicePlaying(); SdlStopVoice below is the core's own, which the autosave
// prompt calls.
#include "port/editions/voice_clip.h"
#include "port/editions/voices.h"

int StartVoiceClip(const char* path) { return SdlVoiceFileUsable(path); }
void StopVoiceClip() {}
int VoiceClipPlaying() { return 0; }
void SdlStopVoice() { StopVoiceClip(); }
