#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Stands in for a program when help2man reads it: runs $TISNAR_MAN_PROGRAM with the same
# arguments and passes its output on, naming each command's "Options:" and "Example(s):"
# headings after the command ("Options of export:"), so that help2man keeps every command's
# options and examples under that command rather than moving them into one section.
set -eu
"$TISNAR_MAN_PROGRAM" "$@" | awk '
  /^Usage: [^ ]+ [a-z]/ { command = $3 }
  /^(Options|Examples?):$/ && command != "" && command != "COMMAND" {
    sub(/:$/, " of " command ":")
  }
  { print }'
