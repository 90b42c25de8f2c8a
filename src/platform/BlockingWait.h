#pragma once

class QObject;

// The game's blocking waits: a synchronous sound and the silent pause hold the
// user-interface thread, so that no timer ticks and no click or key is handled
// until they end. A screen reader is still answered meanwhile. Its questions
// reach Qt's accessibility bridge as calls posted to the bridge's one object,
// and those calls alone are delivered during a wait; a reader left unanswered
// for long takes the game for hung and drops what it was told. What a reader
// asks to be done (press a button, move the focus) is to be carried out after
// the wait, as a click made during it would be (see AnsweringDuringWait).
//
// Without a reader the wait only sleeps, as it always did. This part needs no
// window system: the bridge is found by what the desktop side hands it
// (ReaderBridge.h, set up with the application).
namespace platform {

// Finds the object that a screen reader's calls are posted to, or gives
// nullptr when no reader is there.
using ReaderBridgeFinder = QObject* (*)();
// The finder every wait asks; none at first, and then a wait only sleeps.
void AnswerReaderThrough(ReaderBridgeFinder find);

// Blocks for up to the given time; true when a request to close ended it early
// (the request is then delivered, see TerminationSignals).
bool BlockingWait(int milliseconds);

// The same, delivering the calls posted to answerer (the bridge in the
// program; a stand-in in tests). With nullptr it only sleeps.
bool BlockingWait(int milliseconds, QObject* answerer);

// True while a wait delivers the reader's calls: an action asked for now must
// be queued, to run once the thread handles events again.
bool AnsweringDuringWait();

}  // namespace platform
