#pragma once

class Notebook;

// The keys people expect of a notebook of pages: Ctrl+Tab and Ctrl+Page Down
// turn to the next page and Ctrl+Shift+Tab and Ctrl+Page Up to the one
// before, whatever control of the window has the focus (a drop-down list
// keeps them otherwise), each as a request the notebook may refuse; and
// Enter presses the push button of a page that has the focus, as Space does.
void AddPageKeys(Notebook& book);
