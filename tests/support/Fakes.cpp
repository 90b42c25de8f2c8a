/*
 * Scripted dialogs for tests that must not wait for a user. Each call records what it was asked
 * and sends a note, then takes its result from the front of the matching queue, or falls back to a
 * default when that queue is empty. Modal windows go to the test's callback instead, and message
 * boxes need no answer.
 */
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
    // Cancel leaves value untouched, even if the scripted answer carries typed text.
    if (!answer.ok)
        return false;
    // Cut as an input field would cut it: "abcdef" with maxLength 4 becomes "abcd".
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

bool FakeDialogs::question(const std::string& text, const std::string&)
{
    questions.push_back(text);
    if (note)
        note("question:" + text);
    if (questionAnswers.empty())
        return false;
    const bool yes = questionAnswers.front();
    questionAnswers.pop_front();
    return yes;
}

std::optional<std::string> FakeDialogs::openFile(const std::string& caption, const std::string&)
{
    fileDialogs.push_back(caption);
    if (note)
        note("open file:" + caption);
    if (files.empty())
        return std::nullopt;
    // A queued empty optional is a Cancel too, which lets a test place one between two chosen
    // files.
    std::optional<std::string> file = files.front();
    files.pop_front();
    return file;
}
