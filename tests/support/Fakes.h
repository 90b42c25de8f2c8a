#pragma once

#include "ServiceFakes.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Fakes for the platform seams of the desktop, which show windows: the boxes
// and the program's own modal windows, beside those of ServiceFakes.h, and all
// of them installed as the program's services.

struct FakeDialogs final : platform::IDialogs {
    struct Shown {
        std::string text;
        std::string caption;
        platform::MsgIcon icon;
    };
    struct Input {
        bool ok = true;          // OK or Cancel
        std::string typed;       // used only when ok and replace is true
        bool replace = false;    // false: OK with the starting text
    };
    std::vector<Shown> boxes;
    std::vector<std::string> prompts;       // starting texts of input boxes
    std::deque<Input> answers;              // consumed in order; empty: OK unchanged
    std::vector<std::string> windows;       // object names of the windows shown modally
    // Looks at a window while it is "up" (never really shown); returns its result
    // code. Unset: the window is closed at once with 0.
    std::function<int(QDialog&)> onWindow;
    std::function<void(const std::string& entry)> note;  // "box:<text>", "input:<start>", "window:<name>",
                                                         // "question:<text>", "open file:<caption>"

    void messageBox(const std::string& text, const std::string& caption, platform::MsgIcon icon) override;
    bool inputBox(const std::string& caption, const std::string& prompt, std::string& value,
                  int maxLength) override;
    int showModal(QDialog& window) override;

    std::vector<std::string> questions;             // texts of the questions asked
    std::deque<bool> questionAnswers;               // consumed in order; empty: "Нет"
    std::vector<std::string> fileDialogs;           // captions of the file dialogs opened
    std::deque<std::optional<std::string>> files;   // consumed in order; empty: Cancel
    bool question(const std::string& text, const std::string& caption) override;
    std::optional<std::string> openFile(const std::string& caption, const std::string& filter) override;
};

// The four fakes; the boxes, the shell and the clock are installed as the
// program's for the lifetime of the object, the sound is handed to its players.
struct FakeServices {
    FakeDialogs dialogs;
    FakeSound sound;
    FakeShell shell;
    FakeClock clock;
    platform::ScopedServices scope{&dialogs, &shell, &clock};
};
