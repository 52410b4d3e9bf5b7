// Written by the disabled test WindowTextList.DISABLED_RewriteFromWindows from the real
// windows; WindowTextList.MatchesEveryWindow fails when a window and this list disagree.
#include "shell/window_texts.h"

namespace tisnar {

namespace {

using enum TextProperty;

constexpr WindowText kTexts[] = {
    {u"Form1", u"", Caption, -1, u"Тиснар"},
};

}  // namespace

std::span<const WindowText> windowTexts() { return kTexts; }

}  // namespace tisnar
