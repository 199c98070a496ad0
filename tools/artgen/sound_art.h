#pragma once

#include "asset_sink.h"
#include "media_jobs.h"
#include "sound_synth.h"

#include <QStringList>

namespace quenlor::artgen {

// The pack's music, ambience loops and effects: synthesised here, WAV loops written as they are,
// everything else handed to ffmpeg (mp3, ogg) through `jobs`. Returns the paths that failed.
QStringList makeSounds(AssetSink& sink, MediaJobs& jobs, const QString& workFolder);

// The boss clip's soundtrack: a rumble, a low brass chord and two drum hits.
synth::Audio bossClipSound(double seconds);

} // namespace quenlor::artgen
