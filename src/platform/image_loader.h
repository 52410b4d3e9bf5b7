// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Loading picture files safely: raster formats through QImageReader with the picture's
// size checked before anything is decoded, SVG through Qt SVG and Windows metafiles through
// libwmf, both rendered at the size the caller needs so that they stay sharp.

#include "platform/status.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace tisnar {

/// Largest picture, in pixels, that is decoded or rendered (400 MB as 32-bit pixels).
/// Anything larger is refused before decoding: a hostile file cannot exhaust memory.
constexpr qint64 kMaxImagePixels = 100'000'000;
/// Largest side of a rendered vector picture.
constexpr int kMaxVectorSide = 20'000;
/// Vector files larger than this are not parsed at all.
constexpr qint64 kMaxVectorFileBytes = 32 * 1024 * 1024;

/// Whether the file is a vector picture (".svg", ".svgz", ".wmf"), rendered at a chosen size.
bool isVectorImageFile(const QString& path);

/// Loads a picture file into a 32-bit premultiplied ARGB image, alpha kept.
///
/// Vector pictures are rendered at `vectorWidth` × `vectorHeight` pixels; a height of 0 or
/// less follows the picture's aspect ratio, and a width of 0 or less gives the picture's
/// own size (at 96 dpi for metafiles). Raster pictures ignore both.
///
/// A missing, unreadable or oversized file gives a failure whose message names the file;
/// `*out` is then left as it was.
Status loadImageFile(const QString& path, QImage* out, int vectorWidth = 0, int vectorHeight = 0);

/// The picture's size without decoding it; an invalid size when it cannot be told.
QSize imageFileSize(const QString& path);

/// The extensions (lower case, without dot) of every format loadImageFile reads.
QStringList readableImageSuffixes();

/// The filter of the open dialogs: "Изображения (*.bmp *.jpg ...)" and "Все файлы (*)".
QString imageFileDialogFilter();

}  // namespace tisnar
