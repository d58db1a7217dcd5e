// Where exported frames go: still files, a movie for each sheet, a disk recorder.
#pragma once

#include "render/export/export_state.h"

namespace movra {

/// Writes a still file of a number, or adds a frame to the sheet's movie, which it creates at the
/// first frame. A still that cannot be written moves on to the next folder in use. A failure
/// leaves the pending error.
bool cmExportHardDisk(MemHandle image, int fileNumber, const ExportInfo& info, bool pulldown);

/// Records an image on the disk recorder `count` times; a failure leaves the pending error.
bool cmExportDDR(MemHandle image, int count);

/// Ends the export: the recording, the movie, the images, then the end alert.
void cmFinishExport(const ExportInfo& info);

/// Completes the open movie, and gives it the sheet's sound if asked. A failure is reported.
void cmCloseExportMovie(bool withSound);

/// Drops the open movie, which leaves whatever file it was to replace as it was.
void cmAbandonExportMovie();

/// The number of a still file, with zeros before it up to `digits` digits.
std::string cmFormatFileNumber(int number, int digits);

/// A 64 x 48 picture of an image, or 0.
MemHandle cmMakeExportThumbnail(MemHandle image);
bool cmTagExportThumbnail(const std::string& path, MemHandle thumbnail);

/// The line of a batch log that tells what goes to the recorder.
std::string cmFormatDDRLog(int frameCount, bool pulldown, int inPoint);

/// A sheet's file name without its extension.
std::string ScoreStem(std::string_view name);

/// "[MM-DD hh-mm]", of the local time.
std::string cmFormatLogTime();

/// Writes the time stamp, a blank and the text into a log; a failure is not told.
void cmWriteExportLog(MvFile* log, std::string_view text);

} // namespace movra
