// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few sentences the platform layer says to the user (a picture that cannot be read, a
// file that cannot be written). The platform lies below the named texts, so it asks for each
// sentence by number: the named texts install themselves as the source at start-up (the
// user's language file), and until then, and in programs without them, each sentence is the
// built-in Russian one, which is the named text's own default.

#include <QString>

#include <functional>

namespace tisnar {

enum class PlatformText {
  ImageFileNotFound,   ///< %1 file name
  ImageUnreadable,     ///< %1 file name
  ImageTooLarge,       ///< %1 file name, %2 × %3 pixels, %4 millions of pixels allowed
  VectorFileTooLarge,  ///< %1 file name
  ImageFileFilter,     ///< %1 the patterns
  FileNotSaved,        ///< %1 path
  UnknownFileFormat,
  FileNotOpened,  ///< %1 path
  FileTooLarge,   ///< %1 path
  NoPressProfile,  ///< %1 path
  NoPagesToWrite,
};
inline constexpr int kPlatformTextCount = int(PlatformText::NoPagesToWrite) + 1;

/// The sentence in the user's language.
QString platformText(PlatformText id);
/// The built-in Russian sentence.
QString builtInPlatformText(PlatformText id);
/// Makes `source` the giver of every sentence (the named texts do, at start-up); an empty
/// function brings back the built-in ones.
void setPlatformTextSource(std::function<QString(PlatformText)> source);

}  // namespace tisnar
