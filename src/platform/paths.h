// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tisnar {

/// System folders that `GetSpecialFolderPath` can give.
enum class SpecialFolder {
  sfAppData,    ///< the user's application-data folder ($XDG_DATA_HOME)
  sfDocuments,  ///< the user's documents
  sfPictures,   ///< the user's pictures
  sfDesktop,    ///< the user's desktop
};

/// Turns every "\" into "/" and ends the path with exactly one more "/" unless it ends with
/// one already. An empty path stays empty, so that it never turns into the file-system root.
QString NormalizeFolderPath(const QString& path);

/// The path of a system folder, created when missing, ending with "/". When the system has
/// no such folder the application-data folder is given instead.
QString GetSpecialFolderPath(SpecialFolder folder);

/// Creates every missing level of a folder path from the left; false at the first level
/// that cannot be made (or that exists as a file). True when the folder exists afterwards.
bool ForceFolders(const QString& path);

/// The name after the last "/" or "\" of a path, without its extension (the text from the
/// last "." on). Paths written on Windows are read the same as our own.
QString ExtractBareFileName(const QString& path);

/// The folder that holds the shipped `Data` tree, ending with "/": the environment variable
/// TISNAR_PROGRAM_FOLDER when it is set; else the folder of the executable when the tree is
/// beside it (the build tree); else the installed data folder ("../share/tisnar" from the
/// executable) when it holds the tree; else the folder of the executable. Nothing is ever
/// written here: once installed it belongs to the system.
QString ProgramFolder();

/// The root of everything the user makes, ending with "/": $XDG_DATA_HOME/Tisnar Cards/.
QString UserDataFolder();

/// The two data roots, computed once at start-up and held for the whole run.
struct DataRoots {
  QString programFolder;   ///< `ProgramFolder()`, ends with "/"
  QString userDataFolder;  ///< `UserDataFolder()`, ends with "/"
};

/// Both roots as the environment gives them now.
DataRoots CurrentDataRoots();

}  // namespace tisnar
