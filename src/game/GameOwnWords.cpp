// The player's own word list in the window: the file dialog, the question
// before a kept list is replaced, and the report of what was taken. Reading
// and keeping the list are the engine's.
#include "game/Game.h"

#include "engine/WordList.h"
#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/Services.h"

#include <QFile>

namespace {

std::string caption()
{
    return "Свой словарь"_cp;
}

}  // namespace

void TForm1::K100Click()
{
    const std::size_t kept = FServices.game.ownWords.Load().size();
    std::string title = caption() + ": файл со словами, одно слово в строке"_cp;
    if (kept > 0)
        title += " (Отмена: играть прежний, "_cp + words::CountedWords(kept) + ")";
    const auto file = FServices.dialogs.openFile(title, "Текстовые файлы (*.txt);;Все файлы (*)"_cp);
    if (file ? ImportWords(*file) : kept > 0) {
        FPrefs.SetCategory(words::kOwnCategory);
        tickCategory(words::kOwnCategory);
        FEngine.NewClassicGame();
    } else {
        // The tick stays where the category is.
        tickCategory(FPrefs.Category());
    }
}

bool TForm1::ImportWords(const std::string& nativePath)
{
    const std::string name = platform::ToCp1251(QFile::decodeName(QByteArray::fromStdString(nativePath)));
    const words::ListReport report = words::ReadWordListFile(nativePath, name);
    const std::string told = words::ReportText(report, name);
    if (!report.Taken()) {
        FServices.dialogs.messageBox(told, caption(), platform::MsgIcon::Warning);
        return false;
    }
    const std::vector<std::string> kept = FServices.game.ownWords.Load();
    const std::string replace = "Заменить свой словарь ("_cp + words::CountedWords(kept.size())
                                + ") словами из файла «"_cp + name + "» ("_cp
                                + words::CountedWords(report.words.size()) + ")?";
    if (!kept.empty() && kept != report.words && !FServices.dialogs.question(replace, caption()))
        return false;
    try {
        FEngine.TakeOwnWords(report.words);
    } catch (const std::exception& e) {
        platform::Application::ShowException(e);
        return false;
    }
    tickCategory(words::kOwnCategory);
    FServices.dialogs.messageBox(told, caption(), platform::MsgIcon::Information);
    return true;
}
