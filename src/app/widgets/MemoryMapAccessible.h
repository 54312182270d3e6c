#pragma once
// The memory map as a screen reader sees it: a list of cells, each named by
// what it holds; the cell the arrow keys move is the focused child.

class MemoryMapView;

namespace accessibility {

// Installs the map's accessible interface (once).
void InstallMemoryMapInterface();
// The reader's focus goes to the map's current cell, and so it speaks it.
void TellCurrentCell(MemoryMapView* map);

} // namespace accessibility
