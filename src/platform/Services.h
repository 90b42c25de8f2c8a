#pragma once

#include <QDate>

#include <memory>
#include <optional>
#include <string>

class QDialog;
class QObject;

// Seams for what a test must not do for real: modal dialogs, sound, the desktop
// shell, the calendar and sleeping. The boxes, the shell and the clock are
// reached through the functions below, which tests swap for fakes with
// ScopedServices; the sound player, which owns a thread and a loaded module, is
// an object of the program's services (ProgramServices), handed to whoever plays.
namespace platform {

enum class MsgIcon { None, Information, Warning, Error };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Modal box with one OK button. Text and caption are Windows-1251.
    virtual void messageBox(const std::string& text, const std::string& caption, MsgIcon icon) = 0;
    // One-line input box; value holds the starting text (shown selected) and, on OK,
    // the text typed. Returns false on Cancel, leaving value unchanged.
    virtual bool inputBox(const std::string& caption, const std::string& prompt, std::string& value,
                          int maxLength) = 0;
    // One of the program's own windows, shown modally (the best players); returns
    // its result code once it is closed.
    virtual int showModal(QDialog& window) = 0;
    // Modal question with the buttons "Да" and "Нет" (the default, and what
    // closing the box gives); true for "Да".
    virtual bool question(const std::string& text, const std::string& caption) = 0;
    // The dialog that picks a file to open: the file's native path (as the file
    // system takes it, so no name is lost to the code page), or nullopt on
    // Cancel. The filter is in Qt's form ("Тексты (*.txt);;Все файлы (*)").
    virtual std::optional<std::string> openFile(const std::string& caption, const std::string& filter) = 0;
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays a wave file; with wait the call returns when it has ended, or at once
    // when the program is asked to close (the sound then stops). A new sound
    // stops the one still playing. False when the file cannot be played.
    virtual bool play(const std::string& path, bool wait) = 0;
    // Sounds will be asked for soon: get ready in the background, so that the
    // first one does not wait for the device. Nothing to do by default.
    virtual void prepare() {}
};

class IShell {
public:
    virtual ~IShell() = default;
    // Opens a document, URL or mailto: link with the desktop's default action.
    virtual void open(const std::string& target) = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDate today() = 0;
    // Blocks the calling (user-interface) thread, as the game's silent pause
    // does; a request to close the program ends it early.
    virtual void pause(int milliseconds) = 0;
};

IDialogs& Dialogs();
// Asks the player to get ready at the first key or pointer input the
// application receives: every sound of the game answers something the player
// did, and a window nobody touches needs no audio device. The watch lasts as
// long as the object returned (nullptr without an application), which must go
// before the player does.
std::unique_ptr<QObject> PrepareSoundOnFirstInput(ISoundPlayer& player);
IShell& Shell();
IClock& Clock();

// Installs replacements for the lifetime of the object; nullptr keeps the current one.
class ScopedServices {
public:
    ScopedServices(IDialogs* dialogs, IShell* shell, IClock* clock);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    IDialogs* FDialogs;
    IShell* FShell;
    IClock* FClock;
};

}  // namespace platform
