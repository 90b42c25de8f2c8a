#pragma once

#include "platform/Services.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

// Fakes for the platform seams that need no window: the sound player, the
// clock and the desktop shell. Each records what the program asked for, as
// Windows-1251 text, and hands each request to note (when set) as one entry of
// a journal, so that tests can compare whole sequences.

struct FakeSound final : platform::ISoundPlayer {
    struct Played {
        std::string path;
        bool wait;
    };
    std::vector<Played> played;
    bool accept = true;  // what play() answers
    int prepared = 0;    // calls of prepare()
    std::function<void(const std::string& entry)> note;  // "sound:<name>"

    bool play(const std::string& path, bool wait) override;
    void prepare() override { ++prepared; }
    // File names without directory or ".wav", in order.
    std::vector<std::string> names() const;
};

struct FakeShell final : platform::IShell {
    std::vector<std::string> opened;
    void open(const std::string& target) override { opened.push_back(target); }
};

struct FakeClock final : platform::IClock {
    QDate date{2026, 12, 15};
    std::vector<int> pauses;
    std::function<void(const std::string& entry)> note;  // "pause:<ms>"

    QDate today() override { return date; }
    void pause(int milliseconds) override;
};

// An environment variable set for the lifetime of the object, such as the
// player's data folder of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : FName(name), FOld(qgetenv(name)), FWasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (FWasSet)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* FName;
    QByteArray FOld;
    bool FWasSet;
};
