#pragma once
// Every place where the program waits on the window system, in one place.
//
// As a dialog closes, X11 window managers hand the activation around in
// steps of their own: the window whose dialog went may be activated, then
// lose the activation again a moment later (the focus then lands nowhere
// and typing goes unseen), or Qt refuses the activation while the dialog is
// still modal and never tells the widgets once it has gone. Nothing the
// program sends orders those steps, so it looks again a little later,
// within a short time after the dialog, and only where the activation
// really went nowhere. These are the waits, measured under Openbox and
// Xvfb with a screen reader listening; each use names its reason.

namespace window_timing {

// How long after a file dialog closed a lost activation of the main window
// is asked back (later losses are the person's own doing).
inline constexpr int kFileDialogAftermathMs = 2000;
// The pause before asking back an activation lost within that time: the
// window manager's own activation steps are over by then.
inline constexpr int kReactivateDelayMs = 50;
// The password dialog, still open after a refused code's message box: the
// message box hands the activation to the main window as it goes, so the
// dialog takes it back at once and once more after this pause.
inline constexpr int kSecondActivationMs = 300;

} // namespace window_timing
