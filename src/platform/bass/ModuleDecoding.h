// The module decoder's settings, in one place: the skin builder measures the tune's loudness with
// the same decoding the audio layer plays it with.
#pragma once
#include <libmodplug/modplug.h>

namespace bass {

// 16-bit stereo at Frequency, oversampled, linear resampling; LoopCount -1 loops for ever.
inline void SetModuleDecoding(int Frequency, int LoopCount) {
  ModPlug_Settings Settings;
  ModPlug_GetSettings(&Settings);
  Settings.mFlags = MODPLUG_ENABLE_OVERSAMPLING;
  Settings.mChannels = 2;
  Settings.mBits = 16;
  Settings.mFrequency = Frequency;
  Settings.mResamplingMode = MODPLUG_RESAMPLE_LINEAR;
  Settings.mLoopCount = LoopCount;
  ModPlug_SetSettings(&Settings);
}

} // namespace bass
