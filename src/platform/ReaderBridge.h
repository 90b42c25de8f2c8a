#pragma once

class QObject;

namespace platform {

// Qt's AT-SPI bridge, where a screen reader's calls arrive: the object that
// answers every path of the application's tree on the accessibility bus, or
// nullptr while no reader is there (Qt's accessibility inactive). The waits
// are handed it by the application (see BlockingWait.h).
QObject* ReaderBridge();

}  // namespace platform
