// Moving the focus so that a screen reader hears it, also around modal
// dialogs. When a dialog closes, the browser puts the focus back on the
// element it came from, but a screen reader says nothing of it: the element
// that had the focus went with the dialog, and the reader takes the move for
// a side effect of that. So a dialog opens with nothing to go back to (see
// leaveFocus), and the focus moves on a moment after the dialog closed, once
// the reader has caught up (moveFocus): then it is heard.

// How long a screen reader's view of the page may lag the page: kCatchUpMs
// and the live region's pause in main.js are the page's only waits on
// another program's timing.
const kCatchUpMs = 300;
let lastClose = -Infinity;
let intended = null; // where the last move sends the focus

// Call before a modal dialog opens: takes the focus off the element it is
// on (or is on its way to), which the browser then does not put it back on
// by itself, and returns that element.
export function leaveFocus() {
  const active = document.activeElement;
  // An element in a dialog just closed keeps the focus until the browser's
  // next rendering: then the focus is on its way elsewhere.
  const gone = !active || active === document.body || active.closest('dialog:not([open])');
  const left = gone ? intended : active;
  active?.blur?.();
  return left;
}

// Call as a modal dialog closes.
export function dialogClosed() {
  lastClose = performance.now();
}

// Resolves once a screen reader has caught up with the last dialog's close:
// a dialog opened sooner would take the focus unheard.
export function caughtUp() {
  const wait = lastClose + kCatchUpMs - performance.now();
  return wait > 0 ? new Promise((resolve) => { setTimeout(resolve, wait); }) : Promise.resolve();
}

// Moves the focus to element (a later move wins over one still waiting);
// resolves when the move is done.
export async function moveFocus(element) {
  intended = element;
  await caughtUp();
  if (intended !== element) return;
  if (element?.isConnected && typeof element.focus === 'function') element.focus();
}
