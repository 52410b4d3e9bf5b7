// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cards to files and back, in four parts: preparing the canvas for a card
// (`canvas_preparation.h`), loading a card file onto it and reading a project's data, size
// and bleed (`card_loading.h`), saving the open card as a project or as the user's own
// template with its thumbnail, card and picture written as one pair (`card_saving.h`), and
// where card files live and what they are called (`card_names.h`). Nothing here reads or
// drives a widget: the main window passes in what the user chose and shows what comes back.
// Code that needs one part includes that part; this header brings all four.

#include "documents/canvas_preparation.h"
#include "documents/card_loading.h"
#include "documents/card_names.h"
#include "documents/card_saving.h"
