#pragma once

// What assistive technology (a screen reader, through Qt's accessibility
// bridge) learns about the custom-painted controls:
//   TGradBtn        a button named by its caption (accelerator marks removed),
//                   pressed while held, with a press action that clicks it;
//   TRxGIFAnimator  a picture named by its accessible name or hint, with a
//                   press action when something listens to its clicks;
//   TZtTitle        static text: its accessible name and description, the
//                   titles as its text (read on demand);
//   SpokenLabel     a notification named by its text, which it reports as it
//                   changes;
//   AlertWindow     an alert named by its message;
//   a menu item     named without the blanks its caption may end in.
// Captions and texts are read at the moment of asking, so they are never stale.
// An action asked for during one of the game's blocking waits (BlockingWait.h)
// is done when the wait is over.
namespace controls {

// Installs the interface factory once; the controls' constructors call it.
void InstallAccessibility();

}  // namespace controls
