#!/bin/sh
# Runs every browser test file in this folder, one after the other (each
# starts its own server and Chromium). Exit 77 (the page is not built) from
# the first file skips the rest.
set -e
cd "$(dirname "$0")"
for file in *.test.mjs; do
  node "$file"
done
