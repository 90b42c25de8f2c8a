#include "Fakes.h"

#include <QDialog>

void FakeDialogs::messageBox(const std::string& text, const std::string& caption, platform::MsgIcon icon)
{
    boxes.push_back({text, caption, icon});
    if (note)
        note("box:" + text);
}

bool FakeDialogs::inputBox(const std::string&, const std::string&, std::string& value, int maxLength)
{
    prompts.push_back(value);
    if (note)
        note("input:" + value);
    if (answers.empty())
        return true;
    Input answer = answers.front();
    answers.pop_front();
    if (!answer.ok)
        return false;
    if (answer.replace)
        value = answer.typed.substr(0, std::size_t(maxLength));
    return true;
}

int FakeDialogs::showModal(QDialog& window)
{
    const std::string name = window.objectName().toStdString();
    windows.push_back(name);
    if (note)
        note("window:" + name);
    return onWindow ? onWindow(window) : 0;
}

bool FakeSound::play(const std::string& path, bool wait)
{
    played.push_back({path, wait});
    if (note)
        note("sound:" + names().back());
    return accept;
}

std::vector<std::string> FakeSound::names() const
{
    std::vector<std::string> result;
    for (const Played& p : played) {
        std::string name = p.path.substr(p.path.find_last_of('/') + 1);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
            name.resize(name.size() - 4);
        result.push_back(name);
    }
    return result;
}

void FakeClock::pause(int milliseconds)
{
    pauses.push_back(milliseconds);
    if (note)
        note("pause:" + std::to_string(milliseconds));
}
