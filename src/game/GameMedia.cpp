// The sound switch and the hangman pictures. The pictures are JPEG resources
// of brinmor.dll, read from the file on every call; nothing of it stays open.
#include "game/Game.h"

#include "controls/SpokenText.h"
#include "engine/GameRules.h"
#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/JpegImage.h"
#include "platform/PeResources.h"
#include "platform/Services.h"

#include <QAction>
#include <QLabel>
#include <QPixmap>

// A picture that is missing or damaged hides the gallows, says so once per run
// and lets the game go on.
void TForm1::ViewJpeg(int Stage)
{
    // The stage on screen is the misses that count, bonuses taken off.
    controls::SetDescription(Image1, QStringLiteral("Ошибок: %1 из %2").arg(Stage).arg(rules::kMissesToHang));
    if (Stage == 0) {
        Image1->hide();
        return;
    }
    QImage picture;
    try {
        const std::string library = FServices.game.data.Path("brinmor.dll");
        if (const auto bytes = platform::ReadRcDataResource(library, std::uint32_t(Stage)))
            picture = platform::DecodeJpeg(*bytes);
    } catch (const platform::Error&) {
        // The library was there at start-up; losing it since is one more damage.
    }
    if (picture.isNull()) {
        Image1->hide();
        if (!FPictureFaultReported) {
            FPictureFaultReported = true;
            FServices.dialogs.messageBox("Файл BRINMOR.DLL повреждён: нет рисунка "_cp + std::to_string(Stage),
                                         "Ошибка"_cp, platform::MsgIcon::Error);
        }
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->show();
}

void TForm1::MMZwukClick()
{
    MMZwuk->setChecked(!MMZwuk->isChecked());
    FPrefs.SetSoundOn(MMZwuk->isChecked());
}
