#pragma once

#include "asset_sink.h"
#include "media_jobs.h"

#include <QStringList>

// The generator's parts, one per family of pictures. Each draws into the sink; failures are
// collected by the sink itself.
namespace quenlor::artgen {

void drawHud(AssetSink& sink);         // icon, background, orb, potions, banners, frames, buttons, markers
void drawEffectIcons(AssetSink& sink); // effect and aura icons, ability icons
void drawCreatures(AssetSink& sink);   // monster, pet, player and camp portraits
void drawItems(AssetSink& sink);       // equipment and essence icons
void drawTiles(AssetSink& sink);       // map tiles and log pictures of the pack

// The program icon drawn for one size in pixels (small sizes leave out the fine detail).
QImage programIcon(int size);
// The same emblem as an SVG document, for scalable use.
QByteArray programIconSvg();
// The program icon into `folder`: quenlor_<size>.png for 16 to 256 pixels, quenlor.ico with the six
// sizes of the Windows resource, and quenlor.svg.
// Returns the files that could not be written.
QStringList writeProgramIcons(const QString& folder);

// The travel clip (built in) and the boss clip (pack), encoded by ffmpeg. Returns failed paths.
QStringList makeClips(AssetSink& sink, MediaJobs& jobs, const QString& workFolder);

// Every picture under the output folder in a labelled grid, each at 100 px and at 30 px.
bool writeContactSheet(const QString& outputFolder, const QString& sheetPath);

} // namespace quenlor::artgen
