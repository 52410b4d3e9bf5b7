// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The generators of the shipped content. Each writes its part of a Data folder (`root`, ending
// in "/") and returns false when a file could not be written; the problems of a design that
// breaks a rule (see template_design.h) are counted in design::problemCount().

#include <QString>

namespace tisnar::generate {

/// The blanks of every kind, the default card (Blank/5) and the working-copy seeds.
bool writeShippedCards(const QString& root);

/// The sample contact database (Base/) and a saved project of every kind (Projects/).
bool writeSampleData(const QString& root);

/// The template catalogues of every kind (the user's own Z-Custom category is left as it is)
/// and the contact sheet of all their thumbnails, written to `contactSheet`.
bool writeTemplates(const QString& root, const QString& contactSheet);

/// The textures (Images/Textures) and the pictures (Images/Pictures).
bool writeTexturesAndPictures(const QString& root);

}  // namespace tisnar::generate
